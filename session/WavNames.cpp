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
    // Skipping applies only to names this batch has not given: a second song of the same name is
    // numbered instead, since the file found may be the batch's own.
    if (existing_ == ExistingFiles::Skip && !given_.contains(name) && NativePath::stat(QDir(folder_).filePath(name)).exists)
        return std::nullopt;
    QString candidate = name;
    for (int number = 2;; ++number) {
        // Replace ignores the disk but not the batch: two songs named "x" get "x.wav" and "x
        // (2).wav".
        const bool taken = given_.contains(candidate)
            || (existing_ != ExistingFiles::Replace && NativePath::stat(QDir(folder_).filePath(candidate)).exists);
        if (!taken)
            break;
        // Numbers the original name, not the last candidate, so numbers do not pile up behind each
        // other.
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

// The folder `levels` below `base`, each level numbered past a file of its name where it meets one.
QString WavFolders::folderFor(const QString& base, const QString& levels)
{
    QString made = base;
    for (const QString& level : levels.split(u'/', Qt::SkipEmptyParts)) {
        const QString planned = QDir(made).filePath(level);
        // The key is the level below its parent as made, so later songs reuse the first song's
        // choice.
        if (const auto known = madeFolders_.constFind(planned); known != madeFolders_.cend()) {
            made = *known;
            continue;
        }
        QString name = level;
        // An existing folder is shared; only a file in the way makes the loop try 2, then 3, and
        // so on.
        for (long number = 2; isFile(made, name); ++number)
            name = NativePath::fromNative(QByteArray::fromStdString(NumberedNames::numbered(NativePath::toNative(level).toStdString(), number)));
        made = madeFolders_.insert(planned, QDir(made).filePath(name)).value();
    }
    return made;
}

// A file of `name` in `folder`: on disk, or given to a WAV file of this batch.
bool WavFolders::isFile(const QString& folder, const QString& name) const
{
    const NativePath::Info there = NativePath::stat(QDir(folder).filePath(name));
    if (there.exists && !there.isFolder)
        return true;
    const auto naming = folders_.find(folder);
    return naming != folders_.end() && naming->second.gave(name);
}

NamePattern::Name WavFolders::patternName(const QString& folder, const QString& song) const
{
    auto known = patternNames_.constFind(song);
    if (known == patternNames_.cend()) {
        const QString below = root_.isEmpty() ? QString() : QDir(root_).relativeFilePath(folder);
        const qsizetype prefix = below.isEmpty() || below == QLatin1StringView(".") ? 0 : below.toUtf8().size() + 1;
        known = patternNames_.insert(song, pattern_.nameOf(NamePattern::fieldsOf(song, pattern_.usesTags()), prefix));
    }
    return *known;
}

QString WavFolders::plannedPath(const QString& folder, const QString& song) const
{
    if (pattern_.isDefault())
        return QDir(folder).filePath(Paths::wavFileName(song));
    return QDir(folder).filePath(patternName(folder, song).path + QStringLiteral(".wav"));
}

std::optional<QString> WavFolders::nameFor(const QString& folder, const QString& song)
{
    // The default names are the songs' own, byte for byte.
    const NamePattern::Name name = pattern_.isDefault() ? NamePattern::Name{Paths::wavFileName(song).chopped(4)} : patternName(folder, song);
    const QString levels = QFileInfo(name.path).path();
    const QString target = folderFor(folder, levels == QLatin1StringView(".") ? QString() : levels);
    const QString planned = QDir(target).filePath(QFileInfo(name.path).fileName());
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
    if (given && name.changedForPlainNames)
        changedForPlainNames_ << QDir(root_).relativeFilePath(*given);
    return given;
}
