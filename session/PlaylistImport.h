#pragma once
// A playlist's songs, ".pls" and ".m3u" (".m3u8") alike: every entry whose file holds MPEG audio, in the
// playlist's order. Entries whose file does not exist or is not a regular file, and entries that name playlists
// (the playlist itself, or others) are not read, and named.
#include "mpeg/MpegAudioFile.h"
#include "mpeg/PlsPlaylist.h"

#include <QString>

#include <functional>

namespace PlaylistImport {

struct Result {
    bool read = false;  // the songs were handed over
    QString error;      // why the playlist could not be opened, naming it; empty otherwise
    QStringList skippedPlaylists;  // entries that name playlists
    QStringList missing;           // entries whose file does not exist or is not a regular file
};

// Reads the playlist: when it can be read, `begin` is told the number of entries to read, then `song` receives
// each song with its index. Otherwise nothing is handed over. `songHooks` are the reads' hooks; `onListError` is asked
// when a .pls playlist's entry count cannot be read.
Result load(const QString& path, const MpegAudioFile::ReadHooks& songHooks, const PlsPlaylist::ListErrorHandler& onListError,
            const std::function<void(int count)>& begin, const std::function<void(const MpegAudioFile& song, int index)>& song);

}  // namespace PlaylistImport
