#include "engine/WavNames.h"

#include "engine/library/PartFiles.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <signal.h>

WavNames::WavNames(const QString& folder, ExistingFiles existing) : folder_(folder), existing_(existing) {}

QString WavNames::For(const QString& song)
{
    const QString name = Paths::WavFileName(song);
    const QString base = Paths::ChangeExtension(name, QString());
    QString candidate = name;
    for (int number = 2;; ++number) {
        const bool taken = given_.contains(candidate)
            || (existing_ == ExistingFiles::KeepBoth && QFileInfo::exists(QDir(folder_).filePath(candidate)));
        if (!taken)
            break;
        candidate = QStringLiteral("%1 (%2).wav").arg(base).arg(number);
    }
    given_.insert(candidate);
    const QString path = QDir(folder_).filePath(candidate);
    if (candidate != name)
        renames_ << Renamed{song, path};
    return path;
}

QStringList WavNames::Existing(const QString& folder, const QStringList& songs)
{
    QStringList found;
    for (const QString& song : songs)
        if (QFileInfo(QDir(folder).filePath(Paths::WavFileName(song))).isFile())
            found << song;
    return found;
}

void WavNames::RemoveStaleParts(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const pid_t writer = PartFiles::WriterOf(QFile::encodeName(name).toStdString());
        // A writer that runs, or that is not ours to ask about, keeps its file.
        if (writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH)
            QFile::remove(dir.filePath(name));
    }
}
