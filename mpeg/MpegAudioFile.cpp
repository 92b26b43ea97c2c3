#include "mpeg/MpegAudioFile.h"

#include "mpeg/BinaryFile.h"
#include "mpeg/FrameHeader.h"
#include "mpeg/FrameTables.h"
#include "mpeg/Id3v1Tag.h"
#include "mpeg/Id3v2Edit.h"
#include "mpeg/XingHeader.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/tags/BoundedTags.h"

#include <taglib/id3v2tag.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

namespace {

constexpr qint64 ProgressInterval = 300;  // bytes of header search between two progress reports

QString Fit(const QString& text, int width)
{
    return text.left(width);
}

quint32 BigEndian32(const unsigned char* bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

quint16 Clamp16(double value)
{
    return quint16(std::clamp(value, 0.0, 65535.0));
}

// The stamp in local time, packed as a DOS date (high 16 bits) and time (low 16 bits). Stamps that form cannot
// hold (before 1980, after 2107) give -1, like a failed conversion, so that such files still count as stamped.
qint32 PackDosDateTime(std::time_t stamp)
{
    std::tm local {};
    if (localtime_r(&stamp, &local) == nullptr)
        return -1;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return -1;
    const quint32 date = quint32(year - 1980) << 9 | quint32(local.tm_mon + 1) << 5 | quint32(local.tm_mday);
    const quint32 time = quint32(local.tm_hour) << 11 | quint32(local.tm_min) << 5 | quint32(local.tm_sec / 2);
    return qint32(date << 16 | time);
}

bool IsRegularFile(const QString& path)
{
    return NativePath::Stat(path).isFile;
}

// Where the audio starts behind a leading ID3v2 tag ("ID3", version, revision, flags, a 28-bit size in four
// 7-bit bytes that counts the bytes behind the 10-byte header; flag 0x10 adds a 10-byte footer). 0 when the
// file starts with no such tag, or with one that claims more bytes than the file has: its own search decides.
qint64 Id3v2TagEnd(BinaryFile& file, qint64 length)
{
    unsigned char header[10];
    if (length < 10 || !file.ReadAt(0, header, sizeof header) || std::memcmp(header, "ID3", 3) != 0)
        return 0;
    if (header[3] == 0xFF || header[4] == 0xFF || (header[6] | header[7] | header[8] | header[9]) & 0x80)
        return 0;
    const qint64 size = qint64(header[6]) << 21 | qint64(header[7]) << 14 | qint64(header[8]) << 7 | header[9];
    const qint64 end = 10 + size + ((header[5] & 0x10) ? 10 : 0);
    return end < length ? end : 0;
}

// The bytes between a file's leading ID3v2 tag and its trailing ID3v1 tag.
QByteArray AudioBetweenTags(const QByteArray& bytes, qint64 start)
{
    const bool id3v1 = bytes.size() - start >= Id3v1Tag::Size && bytes.sliced(bytes.size() - Id3v1Tag::Size).startsWith("TAG");
    return bytes.sliced(start, bytes.size() - start - (id3v1 ? Id3v1Tag::Size : 0));
}

// Whether the file at `path` holds the audio of `before` (whose audio started at `start`) between its tags.
bool AudioKept(const QByteArray& before, qint64 start, const QString& path)
{
    BinaryFile file;
    if (file.Open(path, BinaryFile::Access::ReadOnly) != 0)
        return false;
    QByteArray after(file.Size(), Qt::Uninitialized);
    const qint64 afterStart = Id3v2TagEnd(file, file.Size());
    return file.ReadAt(0, after.data(), after.size()) && afterStart > 0
        && AudioBetweenTags(after, afterStart) == AudioBetweenTags(before, start);
}

// Puts a file's earlier bytes back in place, into the same file.
void PutBack(const QString& path, const QByteArray& bytes)
{
    BinaryFile file;
    if (file.Open(path, BinaryFile::Access::ReadWrite) == 0 && file.WriteAt(0, bytes.constData(), bytes.size())
        && file.Truncate(bytes.size()))
        file.Sync();
}

}  // namespace

void MpegAudioFile::SetFileName(const QString& fileName)
{
    data_.FileName = fileName;
    if (autoLoad_)
        ReadData();
}

void MpegAudioFile::SetUnknownArtist(const QString& text)
{
    unknownArtist_ = Fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::SetUnknownTitle(const QString& text)
{
    unknownTitle_ = Fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::ResetData()
{
    data_ = AudioData{};
    data_.TagId = QStringLiteral("BAD");
    data_.Title = data_.Artist = data_.Album = data_.Comment = QStringLiteral("[notag]");
    data_.Year = QStringLiteral("    ");
    data_.GenreNr = 255;
}

void MpegAudioFile::Reject(const FileFacts& facts)
{
    ResetData();
    data_.FileName = facts.fileName;
    data_.FileDate = facts.fileDate;
    data_.Length = facts.length;
}

FileStatus MpegAudioFile::ReadData()
{
    const QString rememberedName = data_.FileName;
    ResetData();
    audioStart_ = 0;
    id3v2Title_.clear();
    data_.FileName = Paths::FullPath(rememberedName);
    for (;;) {
        const FileStatus result = ReadAttempt(rememberedName);
        // A file that is there and holds no MPEG audio reads the same again: nobody is asked to retry it; the
        // owner names it.
        if (result.Ok() || !hooks_.onError || (result.Type() == FileStatus::Kind::NotMpeg && IsRegularFile(data_.FileName)))
            return result;
        if (hooks_.onError(data_, result) != ReadAnswer::Retry)
            return FileStatus::Cancelled();
    }
}

FileStatus MpegAudioFile::ReadAttempt(const QString& rememberedName)
{
    if (!IsRegularFile(data_.FileName)) {
        data_.Title = Fit(QStringLiteral("[not found: ") + NativePath::Readable(Paths::FileNamePart(rememberedName)) + u']',
                          AudioDataWidth::Text);
        return FileStatus::NotMpeg();
    }
    BinaryFile file;
    if (const int error = file.Open(data_.FileName, BinaryFile::Access::ReadOnly))
        return FileStatus::SystemError(error);
    if (file.Size() <= 5)
        return {};
    data_.FileDate = PackDosDateTime(file.ModificationTime());
    data_.Length = file.Size();
    return SearchHeader(file, FileFacts{data_.FileName, data_.FileDate, data_.Length});
}

FileStatus MpegAudioFile::SearchHeader(BinaryFile& file, const FileFacts& facts)
{
    const qint64 length = facts.length;
    unsigned char word[4];
    // The file position just behind the four bytes of the current header h. A leading tag is not audio; its
    // picture data would only offer false headers.
    audioStart_ = Id3v2TagEnd(file, length);
    qint64 pos = audioStart_;
    for (;;) {
        if (!file.ReadAt(pos, word, 4))
            return FileStatus::NotMpeg();
        pos += 4;
        quint32 header = BigEndian32(word);

        // Slide a 4-byte window over the file until a header is accepted. Only windows that start with the
        // frame sync can be accepted, so the scan jumps from one such window to the next, reporting progress at
        // every multiple of the progress interval that it passes.
        while (!(FrameHeader::HasSync(header) && DecodeHeader(header))) {
            if (pos >= length) {
                DecodeHeader(header);
                break;
            }
            const qint64 next = NextSyncCandidateEnd(file, pos);
            if (hooks_.onProgress && next / ProgressInterval > pos / ProgressInterval)
                hooks_.onProgress();
            pos = next;
            if (!file.ReadAt(pos - 4, word, 4))
                return FileStatus::NotMpeg();
            header = BigEndian32(word);
        }

        const qint64 frameStart = pos - 4;
        const qint64 room = length - frameStart - data_.FrameLength + ((header & 0x10000u) ? 2 : 0);
        if (!IsValid() || room <= 0) {
            Reject(facts);  // the search goes on behind the candidate's four bytes
        } else {
            if (!file.ReadAt(frameStart + data_.FrameLength, word, 4))
                return FileStatus::NotMpeg();
            if (DecodeHeader(BigEndian32(word))) {
                if (!ReadXingHeader(file, frameStart) || !ReadId3v1Tag(file))
                    return FileStatus::NotMpeg();
                // Where the ID3v1 tag's title may not be the whole title (none, cut at its width, or characters
                // Latin-1 cannot hold), the ID3v2 tag's is read.
                if (!IsTagged() || data_.Title.size() == AudioDataWidth::Text || data_.Title.contains(u'?'))
                    ReadId3v2Title();
                return {};
            }
            Reject(facts);
            pos = frameStart + 1;  // the search goes on at the byte after the candidate's first byte
        }
        if (pos >= length)
            return FileStatus::NotMpeg();
    }
}

qint64 MpegAudioFile::NextSyncCandidateEnd(BinaryFile& file, qint64 pos) const
{
    const qint64 length = data_.Length;
    qint64 start = pos - 3;  // first byte of the window that ends one byte behind pos
    while (start + 1 < length) {
        const BinaryFile::Window window = file.WindowAt(start);
        if (window.count < 2)
            break;
        const unsigned char* const first = window.bytes;
        const unsigned char* const last = window.bytes + window.count - 1;  // a sync byte needs a successor
        for (auto* hit = static_cast<const unsigned char*>(std::memchr(first, 0xFF, size_t(last - first)));
             hit != nullptr;
             hit = static_cast<const unsigned char*>(std::memchr(hit + 1, 0xFF, size_t(last - hit - 1)))) {
            if ((hit[1] & 0xE0) == 0xE0)
                return std::min(start + (hit - first) + 4, length);
        }
        start += window.count - 1;
    }
    return length;
}

bool MpegAudioFile::DecodeHeader(quint32 word)
{
    header_ = FrameHeader::Decode(word);
    const FrameHeader& header = header_;
    data_.Version = header.Version();
    data_.LayerNr = header.Layer();
    data_.SampleRate = header.SampleRate();
    data_.BitRate = header.BitRate();
    data_.Mode = header.Mode();
    data_.Copyright = header.Copyright();
    data_.Original = header.Original();
    data_.ErrorProt = header.ErrorProtection();
    data_.Padding = header.Padding();
    data_.FrameLength = header.Version() == 0 ? 0 : header.FrameLength();
    if (header.Version() != 0)
        data_.Duration = data_.BitRate == 0 ? 0 : Clamp16(double((data_.Length - audioStart_) * 8 / (data_.BitRate * 1000)));
    return IsValid();
}

bool MpegAudioFile::IsValid() const
{
    return data_.Length > 5 && data_.Version > 0 && data_.LayerNr > 0 && data_.FileDate != 0 && data_.BitRate != 0
        && data_.BitRate >= -1 && data_.SampleRate > 0;
}

bool MpegAudioFile::ReadXingHeader(BinaryFile& file, qint64 frameStart)
{
    // The header that confirmed the frame is the one decoded last.
    XingHeader xing;
    const bool read = xing.Read(file, frameStart, header_);
    if (xing.Found())
        data_.BitRate = -1;
    if (!read || !xing.Found())
        return read;
    data_.Duration = Clamp16(std::nearbyint(double(header_.SamplesPerFrame()) / data_.SampleRate * xing.Frames()));
    if (xing.Frames() == 0)
        return false;
    data_.FrameLength = quint16(data_.Length / xing.Frames());
    return true;
}

bool MpegAudioFile::ReadId3v1Tag(BinaryFile& file)
{
    if (data_.Length <= Id3v1Tag::Size)
        return true;
    unsigned char bytes[Id3v1Tag::Size];
    if (!file.ReadAt(data_.Length - Id3v1Tag::Size, bytes, Id3v1Tag::Size))
        return false;
    const std::optional<Id3v1Tag> tag = Id3v1Tag::Parse(bytes);
    if (!tag) {
        data_.Title = Fit(NativePath::Readable(Paths::FileNamePart(data_.FileName)), AudioDataWidth::Text);
        return true;
    }
    data_.TagId = QStringLiteral("TAG");
    data_.Title = tag->title;
    data_.Artist = tag->artist;
    data_.Album = tag->album;
    data_.Year = tag->year;
    data_.Comment = tag->comment;
    data_.Track = tag->track;
    data_.GenreNr = tag->genre;
    return true;
}

// Called only where the list needs it (no ID3v1 title, or one that may not be whole); reads only where there is a
// leading tag, so that the folder scan of other files reads nothing more.
void MpegAudioFile::ReadId3v2Title()
{
    if (audioStart_ == 0)
        return;
    BoundedTags tags(NativePath::ToNative(data_.FileName).toStdString());
    TagLib::MPEG::File& file = tags.File();
    if (const TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag() : nullptr) {
        id3v2Title_ = QString::fromStdString(BoundedTags::Text(tag->title()).value_or(std::string()));
    }
}

QString MpegAudioFile::Title() const
{
    if (!id3v2Title_.isEmpty())
        return id3v2Title_;
    if (IsTagged())
        return data_.Title;
    return unknownTitle_.isEmpty() ? data_.Title : unknownTitle_;
}

QString MpegAudioFile::Artist() const
{
    return IsTagged() || unknownArtist_.isEmpty() ? data_.Artist : unknownArtist_;
}

QTime MpegAudioFile::DurationTime() const
{
    const int hours = data_.Duration / 3600;
    const int minutes = (data_.Duration - hours * 3600) / 60;
    return QTime(hours, minutes, data_.Duration % 60);
}

QString MpegAudioFile::ModeText() const
{
    return QString::fromLatin1(ModeNames[data_.Mode & 3]);
}

QString MpegAudioFile::VersionText() const
{
    return data_.Version == 3 ? QStringLiteral("2.5") : QString::number(data_.Version);
}

QString MpegAudioFile::BitRateText(QStringView unit) const
{
    return data_.BitRate == -1 ? QStringLiteral("VBR") : QString::number(data_.BitRate) + unit.toString();
}

bool MpegAudioFile::IsTagged() const
{
    return data_.TagId == QLatin1StringView("TAG");
}

void MpegAudioFile::SetTitle(const QString& text)
{
    data_.Title = Fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::SetArtist(const QString& text)
{
    data_.Artist = Fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::SetAlbum(const QString& text)
{
    data_.Album = Fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::SetComment(const QString& text)
{
    data_.Comment = Fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::SetYear(const QString& text)
{
    data_.Year = Fit(text, AudioDataWidth::Year);
}

FileStatus MpegAudioFile::WriteTag(const Id3v2Edit& id3v2)
{
    if (!IsRegularFile(data_.FileName))
        return FileStatus::NotMpeg();
    // Two writes, one by TagLib that may move the audio: the file's bytes are kept to put back if either fails.
    std::optional<QByteArray> before;
    if (!id3v2.IsEmpty() && (audioStart_ > 0 || id3v2.addTag)) {
        BinaryFile file;
        if (const int error = file.Open(data_.FileName, BinaryFile::Access::ReadWrite); error != 0)
            return FileStatus::SystemError(error);
        before.emplace(file.Size(), Qt::Uninitialized);
        if (!file.ReadAt(0, before->data(), file.Size()))
            return FileStatus::SystemError(file.Error() != 0 ? file.Error() : EIO);
    }
    FileStatus result = before ? id3v2.ApplyTo(data_.FileName) : FileStatus();
    if (result.Ok())
        result = Id3v1TagOfData().WriteTo(data_.FileName);
    // TagLib does not report every failed write: the audio between the tags is compared with what it was.
    if (result.Ok() && before && !AudioKept(*before, audioStart_, data_.FileName))
        result = FileStatus::SystemError(EIO);
    if (!result.Ok() && before)
        PutBack(data_.FileName, *before);
    // The object then describes the file on disk. A save asks nobody anything halfway: no retry box here.
    const ReadErrorHandler ask = std::exchange(hooks_.onError, nullptr);
    ReadData();
    hooks_.onError = ask;
    return result;
}

Id3v1Tag MpegAudioFile::Id3v1TagOfData() const
{
    Id3v1Tag tag;
    tag.title = data_.Title;
    tag.artist = data_.Artist;
    tag.album = data_.Album;
    tag.year = data_.Year;
    tag.comment = data_.Comment;
    tag.track = data_.Track;
    tag.genre = data_.GenreNr;
    return tag;
}

FileStatus MpegAudioFile::RemoveTag()
{
    if (!IsRegularFile(data_.FileName))
        return FileStatus::NotMpeg();
    const FileStatus result = Id3v1Tag::RemoveFrom(data_.FileName);
    ReadData();
    return result;
}
