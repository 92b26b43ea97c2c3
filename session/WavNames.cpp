#include "session/WavNames.h"

#include "engine/wavfile/NumberedNames.h"
#include "engine/wavfile/PartFiles.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFileInfo>


WavNames::WavNames(const QString& folder, ExistingFiles existing) : folder_(folder), existing_(existing) {}

std::optional<QString> WavNames::nameFor(const QString& song, const QString& baseName)
{
    const QString name = baseName.isEmpty() ? Paths::wavFileName(song) : baseName + QStringLiteral(".wav");
    if (existing_ == ExistingFiles::Skip && !given_.contains(name) && NativePath::stat(QDir(folder_).filePath(name)).exists)
        return std::nullopt;
    QString candidate = name;
    for (int number = 2;; ++number) {
        const bool taken = given_.contains(candidate)
            || (existing_ != ExistingFiles::Replace && NativePath::stat(QDir(folder_).filePath(candidate)).exists);
        if (!taken)
            break;
        candidate = NativePath::fromNative(QByteArray::fromStdString(
            NumberedNames::numbered(NativePath::toNative(name).toStdString(), number)));
    }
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

NamePattern::Name WavFolders::patternName(const QString& song) const
{
    auto known = patternNames_.constFind(song);
    if (known == patternNames_.cend())
        known = patternNames_.insert(song, pattern_.nameOf(NamePattern::fieldsOf(song, pattern_.usesTags())));
    return *known;
}

QString WavFolders::plannedPath(const QString& folder, const QString& song) const
{
    if (pattern_.isDefault())
        return QDir(folder).filePath(Paths::wavFileName(song));
    return QDir(folder).filePath(patternName(song).path + QStringLiteral(".wav"));
}

std::optional<QString> WavFolders::nameFor(const QString& folder, const QString& song)
{
    // The default names are the songs' own, byte for byte.
    const NamePattern::Name name = pattern_.isDefault() ? NamePattern::Name{Paths::wavFileName(song).chopped(4), false} : patternName(song);
    const QString planned = QDir(folder).filePath(name.path);
    const QString target = QFileInfo(planned).path();
    auto found = folders_.find(target);
    if (found == folders_.end()) {
        QDir().mkpath(target);
        WavNames::removeStaleParts(target);
        found = folders_.emplace(target, WavNames(target, existing_)).first;
    }
    std::optional<QString> given = found->second.nameFor(song, QFileInfo(planned).fileName());
    if (given)
        plannedNames_.insert(*given, QFileInfo(planned).fileName() + QStringLiteral(".wav"));
    if (given && name.changedForDevices)
        changedForDevices_ << QDir(folder).relativeFilePath(*given);
    return given;
}
