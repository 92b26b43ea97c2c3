#include "mpeg/M3uPlaylist.h"

#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QFile>

namespace M3uPlaylist {

Contents songs(const QString& path)
{
    QFile file;
    if (const QString reason = NativePath::openToRead(&file, path); !reason.isEmpty())
        return {{}, QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath::readable(path), reason), {}};
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("Cannot read file \"%1\". %2").arg(NativePath::readable(path), file.errorString()), {}};
    // .m3u8 playlists are UTF-8 and often start with its byte-order mark, which is no part of the first entry.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    content.replace("\r\n", "\n").replace('\r', '\n');
    if (content.endsWith('\n'))  // a final line end adds no empty line
        content.chop(1);
    const QList<QByteArray> entries = content.isEmpty() ? QList<QByteArray>() : content.split('\n');
    QStringList songs;
    QStringList playlists;
    for (const QByteArray& entry : entries) {
        const QString line = NativePath::fromNative(entry);  // names that are not UTF-8 keep their bytes
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString resolved = Paths::resolvePlaylistEntry(path, line);
        if (Paths::hasExtension(resolved, QLatin1StringView(".mp3")))
            songs << resolved;
        else if (Paths::isPlaylist(resolved))
            playlists << resolved;
    }
    return {songs, {}, playlists};
}

}  // namespace M3uPlaylist
