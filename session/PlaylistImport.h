#pragma once
// A playlist's songs, ".pls" and ".m3u" alike: every entry read as an MPEG audio file, in the playlist's order.
// A .pls keeps the entries whose file could be read; an .m3u every line that names an MP3 file.
#include "mpeg/MpegAudioFile.h"
#include "mpeg/PlsPlaylist.h"

#include <QString>

#include <functional>

namespace PlaylistImport {

bool IsPlaylist(const QString& path);

// The owner's answers when a song or the playlist's entry count cannot be read.
struct ErrorAnswers {
    MpegAudioFile::ReadErrorHandler song;
    PlsPlaylist::ListErrorHandler playlist;
};

// Reads the playlist: when it can be read, `begin` is told the number of songs, then `song` receives each one
// with its index. False when it cannot be read: nothing was handed over. Throws std::runtime_error naming the
// playlist when it cannot be opened.
bool Load(const QString& path, const ErrorAnswers& answers, const std::function<void(int count)>& begin,
          const std::function<void(const MpegAudioFile& song, int index)>& song);

}  // namespace PlaylistImport
