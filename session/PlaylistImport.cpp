/*
 * Turns a playlist into one call of `begin` followed by calls of `song`. `load` resolves the path,
 * requires a regular file and picks a loader by extension; each loader collects the entries it
 * left out in the Result. A Result with `read` false means that neither callback was called, and
 * its error may be empty, as it is for a path that is no file.
 */
#include "session/PlaylistImport.h"

#include "mpeg/M3uPlaylist.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QFile>

namespace PlaylistImport {

namespace {

using Begin = std::function<void(int)>;
using Song = std::function<void(const MpegAudioFile&, int)>;

Result loadPls(const QString& path, const MpegAudioFile::ReadHooks& songHooks, const PlsPlaylist::ListErrorHandler& onListError,
               const Begin& begin, const Song& song)
{
    // The loader reads a file it cannot open as an empty playlist; the user is told instead.
    QFile file;
    if (const QString reason = NativePath::openToRead(&file, path); !reason.isEmpty())
        return {false, QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath::readable(path), reason), {}, {}};
    PlsPlaylist list(songHooks, onListError);
    if (list.loadPlaylist(path) == PlsPlaylist::Loaded::Unreadable)
        return {};
    begin(list.count());
    for (int i = 0; i < list.count(); ++i)
        song(list.items(i), i);
    return {true, {}, list.skippedPlaylists(), list.missingSongs()};
}

Result loadM3u(const QString& path, const MpegAudioFile::ReadHooks& songHooks, const Begin& begin, const Song& song)
{
    const M3uPlaylist::Contents contents = M3uPlaylist::songs(path);
    if (!contents.error.isEmpty())
        return {false, contents.error, {}, {}};
    Result result{true, {}, contents.playlists, {}};
    QStringList present;
    for (const QString& entry : contents.songs) {
        // A playlist that lists itself counts as skipped, not as missing; the test comes first
        // because the playlist does exist on disk.
        if (NativePath::sameFile(entry, path))
            result.skippedPlaylists << entry;
        else
            (NativePath::isSongFile(entry) ? present : result.missing) << entry;
    }
    // Only entries that passed isSongFile count: of five songs with one missing and one naming the
    // playlist itself, `begin` gets 3.
    begin(int(present.size()));
    for (int i = 0; i < present.size(); ++i) {
        MpegAudioFile file(songHooks);
        file.setFileName(present[i]);
        // A file without valid audio is passed over but uses up its index: when the second of
        // three is invalid, `song` gets 0 and 2.
        if (file.isValid())
            song(file, i);
    }
    return result;
}

}  // namespace

Result load(const QString& given, const MpegAudioFile::ReadHooks& songHooks, const PlsPlaylist::ListErrorHandler& onListError,
            const Begin& begin, const Song& song)
{
    const QString path = NativePath::resolve(given);
    if (!NativePath::stat(path).isFile)
        return {};
    if (Paths::hasExtension(path, QLatin1StringView(".pls")))
        return loadPls(path, songHooks, onListError, begin, song);
    if (Paths::isPlaylist(path))  // .m3u, .m3u8
        return loadM3u(path, songHooks, begin, song);
    return {};
}

}  // namespace PlaylistImport
