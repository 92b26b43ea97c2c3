#pragma once
// What a path given to the program is, by what it is on disk and then by its name: a folder (whatever its name),
// an MP3 song, a playlist (.m3u, .m3u8, .pls), or none of these. One rule for the command line, the file manager's
// verb, drops and the file dialogs.
#include <QString>

namespace SongIntake {

enum class Kind { Song, Playlist, Folder, Neither };

Kind kindOf(const QString& path);

}  // namespace SongIntake
