/*
 * Names the configuration folder and carries the files of the older "tunmill" folder over to it; a
 * file the new folder already has is kept.
 */
#include "shell/ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ConfigFolder {

namespace {

QString oldPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/tunmill");
}

}  // namespace

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tunmill");
}

void moveOldFolder()
{
    const QFileInfo old(oldPath());
    // On a file system that ignores case the two names are one folder.
    if (!old.isDir() || old.canonicalFilePath() == QFileInfo(path()).canonicalFilePath())
        return;
    // Renaming does not create folders, so the target must exist first.
    QDir().mkpath(path());
    QDir folder(old.filePath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QString target = QDir(path()).filePath(name);
        if (!QFileInfo::exists(target))
            QFile::rename(folder.filePath(name), target);
        QFile::remove(folder.filePath(name));
    }
    // Removes only an empty folder: subfolders are not moved, and one left inside keeps the old
    // folder in place.
    QDir().rmdir(old.filePath());
}

}  // namespace ConfigFolder
