/*
 * Splits and joins paths as text, with '/' as the separator; only fullPath depends on the process,
 * through its current folder. The extension rules build on fileNamePart.
 */
#include "platform/core/Paths.h"

#include <QDir>

namespace Paths {

QString fileNamePart(const QString& path)
{
    // Without a '/', lastIndexOf gives -1 and the whole path is returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString folderPart(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString extension(const QString& path)
{
    // Only the file name is searched, so the dot in "a.b/Track" is no extension.
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool hasExtension(const QString& path, QLatin1StringView wanted)
{
    return extension(path).compare(wanted, Qt::CaseInsensitive) == 0;
}

bool isPlaylist(const QString& path)
{
    return hasExtension(path, QLatin1StringView(".m3u")) || hasExtension(path, QLatin1StringView(".m3u8"))
        || hasExtension(path, QLatin1StringView(".pls"));
}

QString changeExtension(const QString& path, const QString& newExtension)
{
    return path.left(path.size() - extension(path).size()) + newExtension;
}

QString wavFileName(const QString& song)
{
    return changeExtension(fileNamePart(song), QStringLiteral(".wav"));
}

QString fullPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString resolvePlaylistEntry(const QString& playlistPath, const QString& entry)
{
    QString slashed = entry;
    slashed.replace(u'\\', u'/');
    if (slashed.startsWith(u'/'))
        return slashed;
    // With "/music/list.pls", the entry "CD1\01.mp3" gives "/music/CD1/01.mp3".
    return folderPart(playlistPath) + slashed;
}

}  // namespace Paths
