#include "session/SongIntake.h"

#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

namespace SongIntake {

Kind KindOf(const QString& path)
{
    if (NativePath::Stat(NativePath::Resolve(path)).isFolder)
        return Kind::Folder;
    if (Paths::HasExtension(path, QLatin1StringView(".mp3")))
        return Kind::Song;
    if (Paths::IsPlaylist(path))
        return Kind::Playlist;
    return Kind::Neither;
}

}  // namespace SongIntake
