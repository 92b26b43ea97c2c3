#include "platform/core/Paths.h"

#include <QDir>

namespace Paths {

QString FileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString FolderPart(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString Extension(const QString& path)
{
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool HasExtension(const QString& path, QLatin1StringView extension)
{
    return Extension(path).compare(extension, Qt::CaseInsensitive) == 0;
}

bool IsPlaylist(const QString& path)
{
    return HasExtension(path, QLatin1StringView(".m3u")) || HasExtension(path, QLatin1StringView(".m3u8"))
        || HasExtension(path, QLatin1StringView(".pls"));
}

QString ChangeExtension(const QString& path, const QString& extension)
{
    return path.left(path.size() - Extension(path).size()) + extension;
}

QString WavFileName(const QString& song)
{
    return ChangeExtension(FileNamePart(song), QStringLiteral(".wav"));
}

QString FullPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString ResolvePlaylistEntry(const QString& playlistPath, const QString& entry)
{
    QString slashed = entry;
    slashed.replace(u'\\', u'/');
    if (slashed.startsWith(u'/'))
        return slashed;
    return FolderPart(playlistPath) + slashed;
}

}  // namespace Paths
