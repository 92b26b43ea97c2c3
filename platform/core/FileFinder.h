#pragma once
// Lists the files of one folder whose names match a pattern (letters in any case), on the calling thread:
// Execute reports every match through OnFound, in name order, then fires OnComplete once, before it returns.
// Names are read as bytes (NativePath), so that names that are not UTF-8 are found and open as they are.
// A second Execute while one runs returns at once. A location with '*' or '?' is refused when set.
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class FileFinderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileFinder {
public:
    QString Location() const { return location_; }
    // Throws FileFinderError for a location with a wildcard.
    void SetLocation(const QString& location);
    void SetFilename(const QString& pattern) { filename_ = pattern; }
    void SetSubfolders(bool subfolders) { subfolders_ = subfolders; }

    void Execute();

    // The folder (without a trailing '/', except for the root) and the file's name.
    std::function<void(const QString& folder, const QString& fileName)> OnFound;
    std::function<void()> OnComplete;
    // Now and then while a long folder is listed, before its matches are reported.
    std::function<void()> OnProgress;

private:
    void Search(const QString& folder);
    struct Listing {
        QStringList files;  // matching the pattern
        QStringList folders;
    };
    Listing List(const QString& folder) const;

    QString location_;
    QString filename_ = QStringLiteral("*");
    bool subfolders_ = false;
    bool busy_ = false;
};
