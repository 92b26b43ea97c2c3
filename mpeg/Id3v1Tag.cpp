#include "mpeg/Id3v1Tag.h"

#include "mpeg/BinaryFile.h"

#include <cerrno>
#include <cstring>

namespace {

QString Latin1(const unsigned char* bytes, int count)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), count);
}

void PutLatin1(QByteArray& block, int offset, const QString& text, int width)
{
    const QByteArray bytes = text.toLatin1().left(width);
    std::memcpy(block.data() + offset, bytes.constData(), size_t(bytes.size()));
}

FileStatus Opened(BinaryFile& file, const QString& path)
{
    const int error = file.Open(path, BinaryFile::Access::ReadWrite);
    return error == 0 ? FileStatus() : FileStatus::SystemError(error);
}

// A failed operation on an open file; a read that ran past the end has no error code of its own.
FileStatus IoFailure(BinaryFile& file)
{
    const int code = file.Error() != 0 ? file.Error() : EIO;
    file.Close();
    return FileStatus::SystemError(code);
}

FileStatus Closed(BinaryFile& file)
{
    const int error = file.Close();
    return error == 0 ? FileStatus() : FileStatus::SystemError(error);
}

}  // namespace

std::optional<Id3v1Tag> Id3v1Tag::Parse(const unsigned char* bytes)
{
    if (std::memcmp(bytes, "TAG", 3) != 0)
        return std::nullopt;
    Id3v1Tag tag;
    tag.title = TrimText(Latin1(bytes + 3, 30));
    tag.artist = TrimText(Latin1(bytes + 33, 30));
    tag.album = TrimText(Latin1(bytes + 63, 30));
    tag.year = Latin1(bytes + 93, 4);
    tag.comment = TrimText(Latin1(bytes + 97, 30));
    tag.track = bytes[126];
    tag.genre = bytes[127];
    return tag;
}

QByteArray Id3v1Tag::Bytes() const
{
    QByteArray bytes(Size, '\0');
    std::memcpy(bytes.data(), "TAG", 3);
    PutLatin1(bytes, 3, title, 30);
    PutLatin1(bytes, 33, artist, 30);
    PutLatin1(bytes, 63, album, 30);
    PutLatin1(bytes, 93, year, 4);
    PutLatin1(bytes, 97, comment, 30);
    bytes[126] = char(track);
    bytes[127] = char(genre);
    return bytes;
}

QString Id3v1Tag::TrimText(const QString& text)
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
FileStatus Id3v1Tag::WriteTo(const QString& path) const
{
    BinaryFile file;
    if (const FileStatus opened = Opened(file, path); !opened.Ok())
        return opened;
    const qint64 size = file.Size();
    qint64 at = size;
    char old[Size];
    if (size > Size) {
        if (!file.ReadAt(size - Size, old, Size))
            return IoFailure(file);
        if (std::memcmp(old, "TAG", 3) == 0)
            at = size - Size;
    }
    const QByteArray bytes = Bytes();
    if (file.WriteAt(at, bytes.constData(), Size) && file.Sync())
        return Closed(file);
    const int error = file.Error() != 0 ? file.Error() : EIO;
    if (at < size)
        file.WriteAt(at, old, Size);
    else
        file.Truncate(size);
    file.Sync();
    file.Close();
    return FileStatus::SystemError(error);
}

FileStatus Id3v1Tag::RemoveFrom(const QString& path)
{
    BinaryFile file;
    if (const FileStatus opened = Opened(file, path); !opened.Ok())
        return opened;
    if (file.Size() > Size) {
        char last[Size];
        if (!file.ReadAt(file.Size() - Size, last, Size))
            return IoFailure(file);
        if (std::memcmp(last, "TAG", 3) == 0 && !file.Truncate(file.Size() - Size))
            return IoFailure(file);
    }
    return Closed(file);
}
