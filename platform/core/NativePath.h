#pragma once
// File names as the bytes on disk. Linux names are bytes; Qt's file classes read and write them as UTF-8 and put
// U+FFFD for bytes that are not, so that such a file (common in collections copied from other systems) cannot be
// found again by its name. Here a name is held in a QString with each byte that is not part of UTF-8 as a lone
// surrogate U+DC80..U+DCFF (which no decoded text holds), so that it goes back to the same bytes; the files are
// looked up by those bytes.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace NativePath {

// The bytes of a name on disk (an argument, a listing, a playlist line) as a path.
QString fromNative(const QByteArray& bytes);
// The program's arguments after its name (what the application object left of them), as paths.
QStringList arguments(int argc, char* argv[]);
// A path's bytes on disk.
QByteArray toNative(const QString& path);
// A path as shown to the user: U+FFFD for each byte that is not UTF-8.
QString readable(const QString& path);

// What a path names, looked up by its bytes; links are followed.
struct Info {
    bool exists = false;
    bool isFile = false;
    bool isFolder = false;
    qint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;
};
Info stat(const QString& path);
// Both paths name one existing file (through links too).
bool sameFile(const QString& a, const QString& b);
// A song's file: a regular file (a folder, a FIFO or a device is never read as one).
bool isSongFile(const QString& path);
bool remove(const QString& path);
// Opens `file` on `path` for reading: empty, or the system's reason.
QString openToRead(QFile* file, const QString& path);
// The entries of a folder in the order the system gives, without "." and ".."; empty when it cannot be read.
struct Entry {
    QString name;
    bool isFolder = false;  // a folder, or a link to one
};
// `progress`, when given, is called now and then in a long listing.
QList<Entry> list(const QString& folder, const std::function<void()>& progress = {});

// A path that came through something that put U+FFFD for bytes that are not UTF-8 (Qt's file dialog), as the
// name on disk whose readable form it is, when one name is; else the path as it is.
QString resolve(const QString& path);

}  // namespace NativePath
