/*
 * Asks the disk only whether the path is a folder; otherwise the extension decides, so a missing
 * "x.mp3" still counts as Song.
 */
#include "session/SongIntake.h"

#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

namespace SongIntake {

Kind kindOf(const QString& path)
{
    if (NativePath::stat(NativePath::resolve(path)).isFolder)
        return Kind::Folder;
    if (Paths::hasExtension(path, QLatin1StringView(".mp3")))
        return Kind::Song;
    if (Paths::isPlaylist(path))
        return Kind::Playlist;
    return Kind::Neither;
}

}  // namespace SongIntake
