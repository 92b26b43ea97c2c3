#include "engine/WavNames.h"

#include "engine/library/NumberedNames.h"
#include "engine/library/PartFiles.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QDir>


WavNames::WavNames(const QString& folder, ExistingFiles existing) : folder_(folder), existing_(existing) {}

std::optional<QString> WavNames::For(const QString& song)
{
    const QString name = Paths::WavFileName(song);
    if (existing_ == ExistingFiles::Skip && !given_.contains(name) && NativePath::Stat(QDir(folder_).filePath(name)).exists)
        return std::nullopt;
    QString candidate = name;
    for (int number = 2;; ++number) {
        const bool taken = given_.contains(candidate)
            || (existing_ != ExistingFiles::Replace && NativePath::Stat(QDir(folder_).filePath(candidate)).exists);
        if (!taken)
            break;
        candidate = NativePath::FromNative(QByteArray::fromStdString(
            NumberedNames::Numbered(NativePath::ToNative(name).toStdString(), number)));
    }
    given_.insert(candidate);
    return QDir(folder_).filePath(candidate);
}

void WavNames::RemoveStaleParts(const QString& folder)
{
    for (const NativePath::Entry& entry : NativePath::List(folder)) {
        const QString path = QDir(folder).filePath(entry.name);
        if (PartFiles::IsStale(NativePath::ToNative(path).toStdString(), NativePath::ToNative(entry.name).toStdString()))
            NativePath::Remove(path);
    }
}

std::optional<QString> WavFolders::For(const QString& folder, const QString& song)
{
    auto found = folders_.find(folder);
    if (found == folders_.end()) {
        QDir().mkpath(folder);
        WavNames::RemoveStaleParts(folder);
        found = folders_.emplace(folder, WavNames(folder, existing_)).first;
    }
    return found->second.For(song);
}
