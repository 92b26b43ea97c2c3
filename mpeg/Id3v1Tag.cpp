#include "mpeg/Id3v1Tag.h"

#include "mpeg/BinaryFile.h"

#include <cerrno>
#include <cstring>

namespace {

QString latin1(const unsigned char* bytes, int count)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), count);
}

void putLatin1(QByteArray& block, int offset, const QString& text, int width)
{
    const QByteArray bytes = text.toLatin1().left(width);
    std::memcpy(block.data() + offset, bytes.constData(), size_t(bytes.size()));
}

FileStatus opened(BinaryFile& file, const QString& path)
{
    const int error = file.open(path, BinaryFile::Access::ReadWrite);
    return error == 0 ? FileStatus() : FileStatus::systemError(error);
}

// A failed operation on an open file; a read that ran past the end has no error code of its own.
FileStatus ioFailure(BinaryFile& file)
{
    const int code = file.error() != 0 ? file.error() : EIO;
    file.close();
    return FileStatus::systemError(code);
}

FileStatus closed(BinaryFile& file)
{
    const int error = file.close();
    return error == 0 ? FileStatus() : FileStatus::systemError(error);
}

}  // namespace

std::optional<Id3v1Tag> Id3v1Tag::parse(const unsigned char* bytes)
{
    if (std::memcmp(bytes, "TAG", 3) != 0)
        return std::nullopt;
    Id3v1Tag tag;
    tag.title = trimText(latin1(bytes + 3, 30));
    tag.artist = trimText(latin1(bytes + 33, 30));
    tag.album = trimText(latin1(bytes + 63, 30));
    tag.year = latin1(bytes + 93, 4);
    tag.comment = trimText(latin1(bytes + 97, 30));
    tag.track = bytes[126];
    tag.genre = bytes[127];
    return tag;
}

QByteArray Id3v1Tag::bytes() const
{
    QByteArray bytes(Size, '\0');
    std::memcpy(bytes.data(), "TAG", 3);
    putLatin1(bytes, 3, title, 30);
    putLatin1(bytes, 33, artist, 30);
    putLatin1(bytes, 63, album, 30);
    putLatin1(bytes, 93, year, 4);
    putLatin1(bytes, 97, comment, 30);
    bytes[126] = char(track);
    bytes[127] = char(genre);
    return bytes;
}

QString Id3v1Tag::trimText(const QString& text)
{
    QString trimmed = text.left(text.indexOf(QChar(0)));
    qsizetype end = trimmed.size();
    while (end > 0 && (trimmed[end - 1] == u' ' || trimmed[end - 1] == QChar(0)))
        --end;
    trimmed.truncate(end);
    return trimmed;
}

// The same bytes as cutting the old tag off and appending the new one, in one open. Whatever fails after the
// open, the file is given back its old bytes and length, so a failed save never leaves a half-written tag or
// lost audio.
FileStatus Id3v1Tag::writeTo(const QString& path) const
{
    BinaryFile file;
    if (const FileStatus status = opened(file, path); !status.ok())
        return status;
    const qint64 size = file.size();
    qint64 at = size;
    char old[Size];
    if (size > Size) {
        if (!file.readAt(size - Size, old, Size))
            return ioFailure(file);
        if (std::memcmp(old, "TAG", 3) == 0)
            at = size - Size;
    }
    const QByteArray tag = bytes();
    if (file.writeAt(at, tag.constData(), Size) && file.sync())
        return closed(file);
    const int error = file.error() != 0 ? file.error() : EIO;
    if (at < size)
        file.writeAt(at, old, Size);
    else
        file.truncate(size);
    file.sync();
    file.close();
    return FileStatus::systemError(error);
}

FileStatus Id3v1Tag::removeFrom(const QString& path)
{
    BinaryFile file;
    if (const FileStatus status = opened(file, path); !status.ok())
        return status;
    if (file.size() > Size) {
        char last[Size];
        if (!file.readAt(file.size() - Size, last, Size))
            return ioFailure(file);
        if (std::memcmp(last, "TAG", 3) == 0 && !file.truncate(file.size() - Size))
            return ioFailure(file);
    }
    return closed(file);
}
