#pragma once
// The songs an ".m3u" (".m3u8") playlist names: every line that is not empty, not a comment ("#...") and names an
// MP3 file, as a path (entries relative to the playlist's folder, backslashes read as '/'). Lines end at CR LF, LF
// or CR. Entries are UTF-8, their bytes kept where they are not (names as the file system has them); a leading
// byte-order mark is skipped.
#include <QStringList>

namespace M3uPlaylist {

struct Contents {
    QStringList songs;
    QString error;  // why the playlist could not be read, naming it; empty when it was read
    QStringList playlists;  // lines that name playlists, which are not read
};

Contents songs(const QString& path);

}  // namespace M3uPlaylist
