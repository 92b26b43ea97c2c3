#pragma once
// The fields of a tag edit that go into the ID3v2 tag a file already has, so that players that read ID3v2 show
// them too: only the fields the user changed, written with TagLib in the tag's own version (2.3 or 2.4; 2.2 tags
// become 2.3, which TagLib writes). A file without an ID3v2 tag never gets one.
#include "mpeg/FileStatus.h"

#include <QString>

#include <optional>

struct Id3v2Edit {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> comment;
    std::optional<QString> genre;  // by name
    std::optional<unsigned> year;  // 0 removes it

    bool IsEmpty() const { return !title && !artist && !album && !comment && !genre && !year; }
    // Writes the fields into the ID3v2 tag of the file at `path`; a file without one is left as it is.
    FileStatus ApplyTo(const QString& path) const;
};
