#pragma once
// The record one read of an MPEG audio file fills: ID3v1 tag fields, playing time, file facts and the fields
// of the accepted frame header. Tag texts hold the tag's bytes as Latin-1 characters, so they go back to the
// file byte for byte.
#include <QString>
#include <QtGlobal>

struct AudioData {
    QString TagId;
    QString Title;
    QString Artist;
    QString Album;
    QString Year;
    QString Comment;
    quint8 GenreNr = 0;
    quint8 Track = 0;
    quint16 Duration = 0;     // seconds, at most 65535
    qint64 Length = 0;        // bytes of the whole file, tags included
    quint8 Version = 0;       // 0 none, 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
    quint8 LayerNr = 0;       // 0 none, 1..3
    qint32 SampleRate = 0;    // Hz
    qint32 BitRate = 0;       // kbit/s; -1 for a file with a Xing header
    quint8 Mode = 0;          // index into ModeNames
    bool Copyright = false;
    bool Original = false;
    bool ErrorProt = false;   // the frames carry a CRC
    bool Padding = false;
    quint16 FrameLength = 0;  // bytes of the accepted frame; the average for a Xing file
    QString FileName;         // full path
    qint32 FileDate = 0;      // last write, local time packed in DOS date-time form
};

// Capacities of the record's texts; a longer text keeps its first characters.
namespace AudioDataWidth {
constexpr int TagId = 3;
constexpr int Text = 30;  // Title, Artist, Album, Comment, and the fall-back texts
constexpr int Year = 4;
}  // namespace AudioDataWidth
