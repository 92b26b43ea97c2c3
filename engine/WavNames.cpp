/*
 * Chooses the WAV path for each song of a batch. WavFolders keeps one WavNames per target folder,
 * made when the folder first comes up, and WavNames remembers the names it has given out. Both
 * therefore have to last as long as the batch.
 */
#include "engine/WavNames.h"

#include "engine/library/NumberedNames.h"
#include "engine/library/PartFiles.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QDir>


WavNames::WavNames(const QString& folder, ExistingFiles existing) : folder_(folder), existing_(existing) {}

std::optional<QString> WavNames::nameFor(const QString& song)
{
    const QString name = Paths::wavFileName(song);
    // Only a file not named by this batch causes a skip. A second song with the same WAV name is
    // numbered instead.
    if (existing_ == ExistingFiles::Skip && !given_.contains(name) && NativePath::stat(QDir(folder_).filePath(name)).exists)
        return std::nullopt;
    QString candidate = name;
    for (int number = 2;; ++number) {
        const bool taken = given_.contains(candidate)
            || (existing_ != ExistingFiles::Replace && NativePath::stat(QDir(folder_).filePath(candidate)).exists);
        if (!taken)
            break;
        // Numbers the original name each time, so x.wav is followed by x (2).wav and x (3).wav,
        // not by a number on a number.
        candidate = NativePath::fromNative(QByteArray::fromStdString(
            NumberedNames::numbered(NativePath::toNative(name).toStdString(), number)));
    }
    // The file may not exist yet, so only this entry keeps the next song off the name.
    given_.insert(candidate);
    return QDir(folder_).filePath(candidate);
}

void WavNames::removeStaleParts(const QString& folder)
{
    for (const NativePath::Entry& entry : NativePath::list(folder)) {
        const QString path = QDir(folder).filePath(entry.name);
        if (PartFiles::isStale(NativePath::toNative(path).toStdString(), NativePath::toNative(entry.name).toStdString()))
            NativePath::remove(path);
    }
}

std::optional<QString> WavFolders::nameFor(const QString& folder, const QString& song)
{
    auto found = folders_.find(folder);
    if (found == folders_.end()) {
        // Creation and clearing happen once per folder, before its first name is given.
        QDir().mkpath(folder);
        WavNames::removeStaleParts(folder);
        found = folders_.emplace(folder, WavNames(folder, existing_)).first;
    }
    return found->second.nameFor(song);
}
