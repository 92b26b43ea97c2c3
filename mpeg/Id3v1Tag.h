#pragma once
// The ID3v1 tag: the last 128 bytes of a file, starting "TAG", with fixed-width Latin-1 texts, the track in the
// comment's last byte and a genre code. Read from its bytes, written as bytes, and put into or cut off a file
// so that a failure leaves the file as it was.
#include "mpeg/FileStatus.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Id3v1Tag {
public:
    static constexpr int Size = 128;

    // The tag in the 128 bytes at `bytes`; none when they do not start with "TAG".
    static std::optional<Id3v1Tag> parse(const unsigned char* bytes);
    // The 128 bytes; each text is cut or padded with zero bytes to its width.
    QByteArray bytes() const;

    // Puts the tag in place of the file's last tag, or behind its audio when it has none.
    FileStatus writeTo(const QString& path) const;
    // Cuts the file's tag off; a file without one is left alone.
    static FileStatus removeFrom(const QString& path);

    // Cuts a fixed-width tag text at its first NUL and drops trailing blanks and NULs.
    static QString trimText(const QString& text);

    QString title;
    QString artist;
    QString album;
    QString year;  // as stored: four characters, not trimmed
    QString comment;
    quint8 track = 0;
    quint8 genre = 0;
};
