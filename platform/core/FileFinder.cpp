#include "platform/core/FileFinder.h"

#include "platform/core/NativePath.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

void FileFinder::setLocation(const QString& location)
{
    if (location.contains(u'*') || location.contains(u'?'))
        throw FileFinderError(QStringLiteral("Invalid folder: %1").arg(location).toStdString());
    location_ = location;
}

void FileFinder::execute()
{
    if (busy_)
        return;
    busy_ = true;
    try {
        search(location_);
    } catch (...) {
        busy_ = false;
        throw;
    }
    busy_ = false;
    if (onComplete)
        onComplete();
}

// The folder's entries in name order (letters in any case).
FileFinder::Listing FileFinder::list(const QString& folder) const
{
    Listing listing;
    const QRegularExpression pattern = QRegularExpression::fromWildcard(filename_, Qt::CaseInsensitive);
    for (const NativePath::Entry& entry : NativePath::list(folder, onProgress)) {
        if (entry.isFolder)
            listing.folders << entry.name;
        else if (pattern.match(NativePath::readable(entry.name)).hasMatch())  // regular expressions want valid text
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

void FileFinder::search(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    const Listing listing = list(cleaned);
    if (onFound)
        for (const QString& name : listing.files)
            onFound(cleaned, name);
    if (subfolders_)
        for (const QString& sub : listing.folders)
            search(QDir(cleaned).filePath(sub));
}
