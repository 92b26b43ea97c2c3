#include "platform/core/FileFinder.h"

#include "platform/core/NativePath.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

void FileFinder::SetLocation(const QString& location)
{
    if (location.contains(u'*') || location.contains(u'?'))
        throw FileFinderError(QStringLiteral("Invalid folder: %1").arg(location).toStdString());
    location_ = location;
}

void FileFinder::Execute()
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

// The folder's entries in name order (letters in any case).
FileFinder::Listing FileFinder::List(const QString& folder) const
{
    Listing listing;
    const QRegularExpression pattern = QRegularExpression::fromWildcard(filename_, Qt::CaseInsensitive);
    for (const NativePath::Entry& entry : NativePath::List(folder, OnProgress)) {
        if (entry.isFolder)
            listing.folders << entry.name;
        else if (pattern.match(NativePath::Readable(entry.name)).hasMatch())  // regular expressions want valid text
            listing.files << entry.name;
    }
    const auto byName = [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    };
    std::sort(listing.files.begin(), listing.files.end(), byName);
    std::sort(listing.folders.begin(), listing.folders.end(), byName);
    return listing;
}

void FileFinder::Search(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    const Listing listing = List(cleaned);
    if (OnFound)
        for (const QString& name : listing.files)
            OnFound(cleaned, name);
    if (subfolders_)
        for (const QString& sub : listing.folders)
            Search(QDir(cleaned).filePath(sub));
}
