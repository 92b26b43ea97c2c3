#include "session/PlaylistImport.h"

#include "mpeg/M3uPlaylist.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QFile>

namespace PlaylistImport {

namespace {

using Begin = std::function<void(int)>;
using Song = std::function<void(const MpegAudioFile&, int)>;

Result LoadPls(const QString& path, const MpegAudioFile::ReadHooks& songHooks, const PlsPlaylist::ListErrorHandler& onListError,
               const Begin& begin, const Song& song)
{
    // The loader reads a file it cannot open as an empty playlist; the user is told instead.
    QFile file;
    if (const QString reason = NativePath::OpenToRead(&file, path); !reason.isEmpty())
        return {false, QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath::Readable(path), reason), {}, {}};
    PlsPlaylist list(songHooks, onListError);
    if (list.LoadPlaylist(path) == PlsPlaylist::Loaded::Unreadable)
        return {};
    begin(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        song(list.Items(i), i);
    return {true, {}, list.SkippedPlaylists(), list.MissingSongs()};
}

Result LoadM3u(const QString& path, const MpegAudioFile::ReadHooks& songHooks, const Begin& begin, const Song& song)
{
    const M3uPlaylist::Contents contents = M3uPlaylist::Songs(path);
    if (!contents.error.isEmpty())
        return {false, contents.error, {}, {}};
    Result result{true, {}, contents.playlists, {}};
    QStringList present;
    for (const QString& entry : contents.songs) {
        if (NativePath::SameFile(entry, path))
            result.skippedPlaylists << entry;
        else
            (NativePath::IsSongFile(entry) ? present : result.missing) << entry;
    }
    begin(int(present.size()));
    for (int i = 0; i < present.size(); ++i) {
        MpegAudioFile file(songHooks);
        file.SetFileName(present[i]);
        if (file.IsValid())
            song(file, i);
    }
    return result;
}

}  // namespace

Result Load(const QString& given, const MpegAudioFile::ReadHooks& songHooks, const PlsPlaylist::ListErrorHandler& onListError,
            const Begin& begin, const Song& song)
{
    const QString path = NativePath::Resolve(given);
    if (!NativePath::Stat(path).isFile)
        return {};
    if (Paths::HasExtension(path, QLatin1StringView(".pls")))
        return LoadPls(path, songHooks, onListError, begin, song);
    if (Paths::IsPlaylist(path))  // .m3u, .m3u8
        return LoadM3u(path, songHooks, begin, song);
    return {};
}

}  // namespace PlaylistImport
