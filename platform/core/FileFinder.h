#pragma once
// Lists the files of one folder whose names match a pattern (letters in any case), on the calling thread:
// execute() reports every match through onFound, in name order, then fires onComplete once, before it returns.
// Names are read as bytes (NativePath), so that names that are not UTF-8 are found and open as they are.
// A second execute() while one runs returns at once. A location with '*' or '?' is refused when set.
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
    QString location() const { return location_; }
    // Throws FileFinderError for a location with a wildcard.
    void setLocation(const QString& location);
    void setFilename(const QString& pattern) { filename_ = pattern; }
    void setSubfolders(bool subfolders) { subfolders_ = subfolders; }

    void execute();

    // The folder (without a trailing '/', except for the root) and the file's name.
    std::function<void(const QString& folder, const QString& fileName)> onFound;
    std::function<void()> onComplete;
    // Now and then while a long folder is listed, before its matches are reported.
    std::function<void()> onProgress;

private:
    void search(const QString& folder);
    struct Listing {
        QStringList files;  // matching the pattern
        QStringList folders;
    };
    Listing list(const QString& folder) const;

    QString location_;
    QString filename_ = QStringLiteral("*");
    bool subfolders_ = false;
    bool busy_ = false;
};
