#include "platform/core/FindFile.h"

#include <QDir>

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
        busy_ = false;
        throw;
    }
    busy_ = false;
    if (OnComplete)
        OnComplete();
}

void TFindFile::Search(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    QDir dir(cleaned);
    dir.setNameFilters({filename_});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dir.entryList())
        if (OnFound)
            OnFound(cleaned, name);
    if (subfolders_)
        for (const QString& sub : QDir(cleaned).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            Search(QDir(cleaned).filePath(sub));
}
