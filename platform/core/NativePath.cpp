/*
 * Converts between the bytes of Linux file names and QStrings without losing bytes that are not
 * UTF-8, and does the file work on those bytes. fromNative turns each such byte into a lone
 * surrogate and toNative turns it back; stat, remove, openToRead and list pass paths through
 * toNative before each system call. Names from list are in the escaped form, so readable must be
 * applied before they are shown or compared with text from Qt. resolve goes the other way and
 * searches folders for the name behind a readable form.
 */
#include "platform/core/NativePath.h"

#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NativePath {

namespace {

// The byte 0xE9 becomes U+DCE9, for example.
constexpr char16_t EscapeBase = 0xDC00;  // + a byte of 0x80..0xFF

// Low halves of real surrogate pairs can fall in this range too, so callers must also look at the
// unit before.
bool isEscape(char16_t c)
{
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF;
}

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong forms, no surrogates, at most
// U+10FFFF), or 0.
int sequenceLength(const unsigned char* bytes, qsizetype at, qsizetype size)
{
    const unsigned char lead = bytes[at];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrower ranges of the second byte rule out overlong forms after 0xE0 and 0xF0,
        // surrogates after 0xED and values above U+10FFFF after 0xF4.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // The length is tested first, so that no byte behind the end is read.
    if (at + length > size || bytes[at + 1] < low || bytes[at + 1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (bytes[at + i] < 0x80 || bytes[at + i] > 0xBF)
            return 0;
    return length;
}

// UTF-8 as it stands: a leading byte-order mark is kept (QString::fromUtf8 drops it, and a name may start so).
QString utf8(const char* data, qsizetype size)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(data, size));
}

}  // namespace

QString fromNative(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    QString path;
    qsizetype from = 0;  // the start of the UTF-8 since the last escape
    // Valid sequences are only passed over and decoded in one run when an escape or the end comes.
    // For the bytes 'a', 0xE9, 'b', the run "a" is written at index 1, then U+DCE9, and "b" is
    // left for the return.
    for (qsizetype at = 0; at < bytes.size();) {
        if (const int length = sequenceLength(data, at, bytes.size())) {
            at += length;
            continue;
        }
        path += utf8(bytes.constData() + from, at - from);
        path += QChar(char16_t(EscapeBase + data[at]));
        from = ++at;
    }
    return path + utf8(bytes.constData() + from, bytes.size() - from);
}

QStringList arguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << fromNative(QByteArray(argv[i]));
    return arguments;
}

QByteArray toNative(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype from = 0;  // the start of the text since the last escape
    for (qsizetype i = 0; i < path.size(); ++i) {
        // U+1F480 is stored as D83D DC80: its second unit looks like the escape of byte 0x80 and
        // is told apart only by the unit before it.
        const char16_t c = path[i].unicode();
        // A low surrogate right after a high one is half of a pair, not an escape.
        if (isEscape(c) && !(i > 0 && QChar::isHighSurrogate(path[i - 1].unicode()))) {
            bytes += QStringView(path).mid(from, i - from).toUtf8();
            bytes += char(c - EscapeBase);
            from = i + 1;
        }
    }
    bytes += QStringView(path).mid(from).toUtf8();
    return bytes;
}

QString readable(const QString& path)
{
    QString readable = path;
    // Each escape is swapped for one unit, so length and positions stay the same.
    for (qsizetype i = 0; i < readable.size(); ++i)
        if (isEscape(readable[i].unicode()) && !(i > 0 && readable[i - 1].isHighSurrogate()))
            readable[i] = QChar::ReplacementCharacter;
    return readable;
}

Info stat(const QString& path)
{
    // "struct stat" and "::stat" name the system's type and call, which this namespace's own stat
    // would otherwise hide.
    struct stat status {};
    // Any failure, a dangling link included, reads as not existing.
    if (path.isEmpty() || ::stat(toNative(path).constData(), &status) != 0)
        return {};
    const bool folder = S_ISDIR(status.st_mode);
    return {true, S_ISREG(status.st_mode), folder, folder ? 0 : qint64(status.st_size), quint64(status.st_dev),
            quint64(status.st_ino)};
}

bool sameFile(const QString& a, const QString& b)
{
    const Info first = stat(a), second = stat(b);
    // Inode numbers are unique only within one device, so both must match. Two missing paths are
    // never the same file, even when spelled alike.
    return first.exists && second.exists && first.device == second.device && first.inode == second.inode;
}

bool isSongFile(const QString& path)
{
    return stat(path).isFile;
}

bool remove(const QString& path)
{
    // unlink refuses folders, and for a link it removes the link and not its target.
    return ::unlink(toNative(path).constData()) == 0;
}

QString openToRead(QFile* file, const QString& path)
{
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int descriptor = ::open(toNative(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // Once opened, the QFile owns the descriptor and closes it; when this fails, it must be closed
    // here.
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return file->errorString();
    }
    return {};
}

QList<Entry> list(const QString& folder, const std::function<void()>& progress)
{
    constexpr int ProgressEvery = 512;
    QList<Entry> entries;
    DIR* dir = ::opendir(toNative(folder).constData());
    if (dir == nullptr)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat target {};
        // The entry type usually settles this without another system call. Links and unknown types
        // need fstatat, which follows links and takes the raw name relative to the open folder.
        const bool isFolder = entry->d_type == DT_DIR
            || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) && ::fstatat(::dirfd(dir), entry->d_name, &target, 0) == 0
                && S_ISDIR(target.st_mode));
        entries.append({fromNative(QByteArray(entry->d_name)), isFolder});
        if (progress && entries.size() % ProgressEvery == 0)
            progress();
    }
    ::closedir(dir);
    return entries;
}

QString resolve(const QString& path)
{
    // Only an absolute path that holds U+FFFD and names nothing on disk needs the search; a name
    // that really contains U+FFFD is found as it is.
    if (!path.startsWith(u'/') || !path.contains(QChar::ReplacementCharacter) || stat(path).exists)
        return path;
    QString resolved;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        const QString folder = resolved.isEmpty() ? QStringLiteral("/") : resolved;
        QString found = resolved + u'/' + part;
        // Parts that exist are taken over unchanged, so only folders with a doubtful part are
        // listed.
        if (part.contains(QChar::ReplacementCharacter) && !stat(found).exists) {
            QStringList matches;
            // A name held as "Caf" and U+DCE9 matches the part "Caf" and U+FFFD.
            for (const Entry& entry : list(folder))
                if (readable(entry.name) == part)
                    matches << entry.name;
            // With no match or several, the right name cannot be told, so the whole path is
            // returned as it came.
            if (matches.size() != 1)
                return path;
            found = resolved + u'/' + matches.first();
        }
        resolved = found;
    }
    return resolved;
}

}  // namespace NativePath
