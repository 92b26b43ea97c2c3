/*
 * Expands the inputs, in the order given, into one flat song list; a single FileFinder serves the
 * folders in turn, and its callback appends what it finds. A failing input adds a line to problems
 * and the loop goes on. Duplicates stay: a file named twice is listed twice.
 */
#include "cli/InputSongs.h"

#include "platform/core/FileFinder.h"
#include "platform/core/NativePath.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace InputSongs {

QList<Conversion::Song> find(const QStringList& inputs, bool recursive, WavFormat format, QStringList* problems)
{
    QList<Conversion::Song> songs;
    FileFinder finder;
    finder.setFilename(QStringLiteral("*.mp3"));
    finder.setSubfolders(recursive);
    for (const QString& input : inputs) {
        struct stat info {};
        if (::stat(NativePath::toNative(input).constData(), &info) != 0) {
            *problems << input + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        } else if (S_ISDIR(info.st_mode)) {
            // Both sides absolute: a relative input ("music", "./music", "music/") is not a folder below itself.
            const QDir root(QDir(input).absolutePath());
            // Set anew for each folder, since it refers to this pass's root. With root
            // /data/music, a song in /data/music/live gets "live"; one directly in the root gives
            // ".", passed on as an empty subfolder.
            finder.onFound = [&](const QString& folder, const QString& name) {
                const QString sub = root.relativeFilePath(QDir(folder).absolutePath());
                songs << Conversion::songAt(QDir(folder).filePath(name), sub == QLatin1StringView(".") ? QString() : sub, format);
            };
            try {
                finder.setLocation(input);
                finder.execute();
            } catch (const FileFinderError& error) {
                *problems << QString::fromStdString(error.what());
            }
        } else {
            songs << Conversion::songAt(input, {}, format);
        }
    }
    return songs;
}

}  // namespace InputSongs
