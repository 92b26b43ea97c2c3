#include "platform/core/FileFinder.h"

#include "platform/core/NativePath.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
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

// The folder's entries in the order a file manager shows them: letters in any case, numbers by their value
// ("s2" before "s10"), so that an album numbered 1 to 12 is listed, decoded and burned in its order.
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
    // The C locale's collation compares code points and knows no numbers: English's stands in for it.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byName = [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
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
