#include "shell/ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ConfigFolder {

namespace {

QString OldPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/tunmill");
}

}  // namespace

QString Path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tunmill");
}

void MoveOldFolder()
{
    const QFileInfo old(OldPath());
    // On a file system that ignores case the two names are one folder.
    if (!old.isDir() || old.canonicalFilePath() == QFileInfo(Path()).canonicalFilePath())
        return;
    QDir().mkpath(Path());
    QDir folder(old.filePath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QString target = QDir(Path()).filePath(name);
        if (!QFileInfo::exists(target))
            QFile::rename(folder.filePath(name), target);
        QFile::remove(folder.filePath(name));
    }
    QDir().rmdir(old.filePath());
}

}  // namespace ConfigFolder
