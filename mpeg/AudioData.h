#pragma once
// The record one read of an MPEG audio file fills: ID3v1 tag fields, playing time, file facts and the fields
// of the accepted frame header. Tag texts hold the tag's bytes as Latin-1 characters, so they go back to the
// file byte for byte.
#include <QString>
#include <QtGlobal>

struct AudioData {
    QString tagId;
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;
    quint8 genreNr = 0;
    quint8 track = 0;
    quint16 duration = 0;     // seconds, at most 65535
    qint64 length = 0;        // bytes of the whole file, tags included
    quint8 version = 0;       // 0 none, 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
    quint8 layerNr = 0;       // 0 none, 1..3
    qint32 sampleRate = 0;    // Hz
    qint32 bitRate = 0;       // kbit/s; -1 for a file with a Xing header
    quint8 mode = 0;          // index into ModeNames
    bool copyright = false;
    bool original = false;
    bool errorProt = false;   // the frames carry a CRC
    bool padding = false;
    quint16 frameLength = 0;  // bytes of the accepted frame; the average for a Xing file
    QString fileName;         // full path
    qint32 fileDate = 0;      // last write, local time packed in DOS date-time form
};

// Capacities of the record's texts; a longer text keeps its first characters.
namespace AudioDataWidth {
constexpr int TagId = 3;
constexpr int Text = 30;  // Title, Artist, Album, Comment, and the fall-back texts
constexpr int Year = 4;
}  // namespace AudioDataWidth
