/*
 * Searches a folder, and its subfolders if wanted, for files matching a wildcard pattern and
 * reports them through callbacks. Execute guards against re-entry and runs Search, which joins
 * Qt's listing with names that only a raw directory read can tell are not valid UTF-8.
 */
#include "platform/core/FindFile.h"

#include <QDir>
#include <QRegularExpression>

#include <dirent.h>

void TFindFile::SetLocation(const QString& location)
{
    if (location.contains(u'*') || location.contains(u'?'))
        throw EFindFileError(QStringLiteral("Invalid folder: %1").arg(location).toStdString());
    location_ = location;
}

void TFindFile::Execute()
{
    if (busy_)
        return;
    busy_ = true;
    try {
        Search(location_);
    } catch (...) {
        // Without this reset, a callback that throws would block every later search.
        busy_ = false;
        throw;
    }
    // Cleared before OnComplete, so that its handler can start another search.
    busy_ = false;
    if (OnComplete)
        OnComplete();
}

QStringList TFindFile::UndecodableNames(const QString& folder) const
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        return names;
    const QRegularExpression pattern = QRegularExpression::fromWildcard(filename_, Qt::CaseInsensitive);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        const QString name = QString::fromUtf8(raw);
        // Some file systems give no entry type, so unknown ones are let through, as are links.
        const bool file = entry->d_type == DT_REG || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        // Bytes that are not UTF-8 decode to U+FFFD and encode back differently, which singles
        // these names out.
        if (file && name.toUtf8() != raw && pattern.match(name).hasMatch())
            names << name;
    }
    ::closedir(dir);
    names.sort(Qt::CaseInsensitive);
    return names;
}

void TFindFile::Search(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    QDir dir(cleaned);
    dir.setNameFilters({filename_});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    if (OnFound) {
        // The undecodable names follow the sorted list and are not merged into it.
        for (const QString& name : dir.entryList() + UndecodableNames(cleaned))
            OnFound(cleaned, name);
    }
    if (subfolders_)
        for (const QString& sub : QDir(cleaned).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            Search(QDir(cleaned).filePath(sub));
}
