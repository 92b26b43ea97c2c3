#pragma once
// The program's path rules on Linux, in one place: file-name part, extension, folder part, full path and the
// resolution of playlist entries (which may come from playlists written on Windows).
#include <QString>

namespace Paths {

// What follows the last '/'.
QString fileNamePart(const QString& path);
// Everything up to and including the last '/'; empty when the path has none.
QString folderPart(const QString& path);
// The part of the file-name part from its last dot on (".mp3"); empty when it has no dot.
QString extension(const QString& path);
// Whether the extension is `wanted` (".mp3", ".m3u", ".pls" ...), without regard to case: song.MP3 is an MP3
// file wherever it is named.
bool hasExtension(const QString& path, QLatin1StringView wanted);
// Whether the path names a playlist by its extension: ".m3u", ".m3u8" (an .m3u in UTF-8) or ".pls".
bool isPlaylist(const QString& path);
// The path with its extension replaced by `newExtension`, or with it appended when its file-name part has
// no dot: ("Song.mp3", ".wav") gives "Song.wav", "a.b.mp3" gives "a.b.wav", "Track" gives "Track.wav".
QString changeExtension(const QString& path, const QString& newExtension);
// The name of a song's WAV file: its file-name part with the extension ".wav".
QString wavFileName(const QString& song);
// The absolute form of a path, taken against the current folder, with "." and ".." steps and doubled
// separators resolved by text alone (links are not followed). Empty stays empty.
QString fullPath(const QString& path);
// A playlist entry as a path: backslashes read as '/', an entry starting with '/' is absolute, any other
// entry is put behind the playlist's folder unchanged.
QString resolvePlaylistEntry(const QString& playlistPath, const QString& entry);

}  // namespace Paths
