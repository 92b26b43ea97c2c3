#pragma once
// A song's ID3v2 tag for the tag editor: its fields as read (Id3v2Fields), and the fields of an edit that go
// into it (Id3v2Edit), so that players that read ID3v2 show them too: only the fields the user changed, written
// with TagLib in the tag's own version (2.3 or 2.4; 2.2 tags become 2.3, which TagLib writes) and in Unicode. A
// file without an ID3v2 tag gets one only for text that its ID3v1 tag cannot hold (Latin-1 holds no more).
#include "mpeg/FileStatus.h"

#include <QString>

#include <optional>

struct Id3v2Fields {
    QString title;
    QString artist;
    QString album;
    QString comment;
    QString genre;  // by name
    unsigned year = 0;
    unsigned track = 0;

    // The fields of the ID3v2 tag of the file at `path` (each empty where the tag has none, or one longer than a
    // text may be); none when the file has no ID3v2 tag.
    static std::optional<Id3v2Fields> readFrom(const QString& path);
};

struct Id3v2Edit {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> comment;
    std::optional<QString> genre;  // by name
    std::optional<unsigned> year;  // 0 removes it
    // A file without an ID3v2 tag is given one.
    bool addTag = false;

    bool isEmpty() const { return !title && !artist && !album && !comment && !genre && !year; }
    // Writes the fields into the ID3v2 tag of the file at `path`; a file without one is left as it is unless
    // `addTag` is set.
    FileStatus applyTo(const QString& path) const;
};

// The characters of `text` that Latin-1 (an ID3v1 tag) cannot hold, each once, in order.
QString charactersOutsideLatin1(const QString& text);
