#include "mpeg/MpegAudioFile.h"

#include "mpeg/BinaryFile.h"
#include "mpeg/FrameTables.h"
#include "mpeg/PumpMessages.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"


#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

constexpr qint64 PumpInterval = 300;  // bytes of header search between two pumps
constexpr qint64 TagSize = 128;

MpegAudioFile::ReadErrorHandler& DefaultReadErrorHandler()
{
    static MpegAudioFile::ReadErrorHandler handler;
    return handler;
}

QString Fit(const QString& text, int width)
{
    return text.left(width);
}

quint32 BigEndian32(const unsigned char* bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

bool HasFrameSync(quint32 header)
{
    return (header & 0xFFE00000u) == 0xFFE00000u;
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

// Samples one frame carries: 384 in layer I, 1152 in layer II, 1152 in MPEG-1 layer III and 576 in MPEG-2 and
// MPEG-2.5 layer III.
int SamplesPerFrame(int version, int layer)
{
    if (layer == 1)
        return 384;
    return layer == 3 && version != 1 ? 576 : 1152;
}

// Bytes of one frame: layer I counts in 4-byte slots, layers II and III in bytes; a padded frame has one slot
// more.
quint16 FrameLengthOf(int version, int layer, int bitRate, int sampleRate, bool padding)
{
    if (sampleRate <= 0)
        return 0;
    const int slotBytes = layer == 1 ? 4 : 1;
    const int bytesPerKbit = SamplesPerFrame(version, layer) * 1000 / 8 / slotBytes;
    return quint16(std::trunc(double(bitRate * bytesPerKbit) / sampleRate + (padding ? 1 : 0)) * slotBytes);
}

bool IsRegularFile(const QString& path)
{
    return NativePath::Stat(path).isFile;
}

QString Latin1(const unsigned char* bytes, int count)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), count);
}

void PutLatin1(QByteArray& block, int offset, const QString& text, int width)
{
    const QByteArray bytes = text.toLatin1().left(width);
    std::memcpy(block.data() + offset, bytes.constData(), size_t(bytes.size()));
}

// The error code of a failed operation on an open file; a read that ran past the end has none of its own.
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

qint32 IoFailure(BinaryFile& file)
{
    const int code = file.Error() != 0 ? file.Error() : EIO;
    file.Close();
    return code;
}

}  // namespace

void MpegAudioFile::SetDefaultOnReadError(ReadErrorHandler handler)
{
    DefaultReadErrorHandler() = std::move(handler);
}

MpegAudioFile::ReadErrorHandler MpegAudioFile::DefaultOnReadError()
{
    return DefaultReadErrorHandler();
}

MpegAudioFile::MpegAudioFile() : OnReadError(DefaultReadErrorHandler()) {}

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

qint32 MpegAudioFile::ReadData()
{
    const QString rememberedName = data_.FileName;
    ResetData();
    audioStart_ = 0;
    data_.FileName = Paths::FullPath(rememberedName);
    for (;;) {
        qint32 result = ReadAttempt(rememberedName);
        if (OnReadError && result != 0) {
            result = OnReadError(data_);
            if (result == AnswerRetry)
                continue;
        }
        return result;
    }
}

qint32 MpegAudioFile::ReadAttempt(const QString& rememberedName)
{
    if (!IsRegularFile(data_.FileName)) {
        data_.Title = Fit(QStringLiteral("[not found: ") + NativePath::Readable(Paths::FileNamePart(rememberedName)) + u']',
                          AudioDataWidth::Text);
        return -1;
    }
    BinaryFile file;
    if (const int error = file.Open(data_.FileName, BinaryFile::Access::ReadOnly))
        return error;
    if (file.Size() <= 5)
        return 0;
    data_.FileDate = PackDosDateTime(file.ModificationTime());
    data_.Length = file.Size();
    return SearchHeader(file, FileFacts{data_.FileName, data_.FileDate, data_.Length});
}

qint32 MpegAudioFile::SearchHeader(BinaryFile& file, const FileFacts& facts)
{
    const qint64 length = facts.length;
    unsigned char word[4];
    // The file position just behind the four bytes of the current header h. A leading tag is not audio; its
    // picture data would only offer false headers.
    audioStart_ = Id3v2TagEnd(file, length);
    qint64 pos = audioStart_;
    for (;;) {
        if (!file.ReadAt(pos, word, 4))
            return -1;
        pos += 4;
        quint32 header = BigEndian32(word);

        // Slide a 4-byte window over the file until a header is accepted. Only windows that start with the
        // frame sync can be accepted, so the scan jumps from one such window to the next, pumping at every
        // multiple of the pump interval that it passes.
        while (!(HasFrameSync(header) && DecodeHeader(header))) {
            if (pos >= length) {
                DecodeHeader(header);
                break;
            }
            const qint64 next = NextSyncCandidateEnd(file, pos);
            for (qint64 mark = (pos / PumpInterval + 1) * PumpInterval; mark <= next; mark += PumpInterval)
                PumpMessages();
            pos = next;
            if (!file.ReadAt(pos - 4, word, 4))
                return -1;
            header = BigEndian32(word);
        }

        const qint64 frameStart = pos - 4;
        const qint64 room = length - frameStart - data_.FrameLength + ((header & 0x10000u) ? 2 : 0);
        if (!IsValid() || room <= 0) {
            Reject(facts);  // the search goes on behind the candidate's four bytes
        } else {
            if (!file.ReadAt(frameStart + data_.FrameLength, word, 4))
                return -1;
            if (DecodeHeader(BigEndian32(word))) {
                if (!ReadXingHeader(file, frameStart) || !ReadId3v1Tag(file))
                    return -1;
                return 0;
            }
            Reject(facts);
            pos = frameStart + 1;  // the search goes on at the byte after the candidate's first byte
        }
        if (pos >= length)
            return -1;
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

bool MpegAudioFile::DecodeHeader(quint32 header)
{
    data_.Version = data_.LayerNr = data_.Mode = 0;
    data_.SampleRate = data_.BitRate = 0;
    data_.Copyright = data_.Original = data_.ErrorProt = data_.Padding = false;
    data_.FrameLength = 0;
    if (!HasFrameSync(header))
        return false;

    static constexpr quint8 VersionCodes[4] = {3, 0, 2, 1};
    data_.Version = VersionCodes[(header >> 19) & 3];
    if (data_.Version == 0)
        return IsValid();
    const quint32 layerBits = (header >> 17) & 3;
    data_.LayerNr = layerBits == 0 ? 0 : quint8(4 - layerBits);
    data_.SampleRate = SampleRateTable[data_.Version - 1][(header >> 10) & 3];
    data_.ErrorProt = (header & 0x10000u) == 0;
    data_.Copyright = (header & 0x8u) != 0;
    data_.Original = (header & 0x4u) != 0;
    data_.Mode = quint8((header >> 6) & 3);
    data_.Padding = (header & 0x200u) != 0;
    if (data_.LayerNr != 0)
        data_.BitRate = BitRateTable[data_.Version - 1][data_.LayerNr - 1][(header >> 12) & 15];
    data_.Duration = data_.BitRate == 0 ? 0 : Clamp16(double((data_.Length - audioStart_) * 8 / (data_.BitRate * 1000)));
    data_.FrameLength = FrameLengthOf(data_.Version, data_.LayerNr, data_.BitRate, data_.SampleRate, data_.Padding);
    return IsValid();
}

bool MpegAudioFile::IsValid() const
{
    return data_.Length > 5 && data_.Version > 0 && data_.LayerNr > 0 && data_.FileDate != 0 && data_.BitRate != 0
        && data_.BitRate >= -1 && data_.SampleRate > 0;
}

bool MpegAudioFile::ReadXingHeader(BinaryFile& file, qint64 frameStart)
{
    const bool singleChannel = data_.Mode == 3;
    const qint64 offset = data_.Version == 1 ? (singleChannel ? 21 : 36) : (singleChannel ? 13 : 21);
    unsigned char id[4];
    if (!file.ReadAt(frameStart + offset, id, 4))
        return false;
    if (std::memcmp(id, "Xing", 4) != 0)
        return true;
    data_.BitRate = -1;

    unsigned char block[116];
    if (!file.ReadAt(frameStart + offset + 4, block, sizeof block))
        return false;
    const quint32 flags = BigEndian32(block);
    const quint32 frames = (flags & 1) ? BigEndian32(block + 4) : 0;  // byte count, table, quality: unused
    data_.Duration = Clamp16(std::nearbyint(double(SamplesPerFrame(data_.Version, data_.LayerNr)) / data_.SampleRate * frames));
    if (frames == 0)
        return false;
    data_.FrameLength = quint16(data_.Length / frames);
    return true;
}

bool MpegAudioFile::ReadId3v1Tag(BinaryFile& file)
{
    if (data_.Length <= TagSize)
        return true;
    unsigned char tag[TagSize];
    if (!file.ReadAt(data_.Length - TagSize, tag, TagSize))
        return false;
    if (std::memcmp(tag, "TAG", 3) != 0) {
        data_.Title = Fit(NativePath::Readable(Paths::FileNamePart(data_.FileName)), AudioDataWidth::Text);
        return true;
    }
    data_.TagId = TrimTagText(Latin1(tag, 3));
    data_.Title = TrimTagText(Latin1(tag + 3, 30));
    data_.Artist = TrimTagText(Latin1(tag + 33, 30));
    data_.Album = TrimTagText(Latin1(tag + 63, 30));
    data_.Year = Latin1(tag + 93, 4);
    data_.Comment = TrimTagText(Latin1(tag + 97, 30));
    data_.Track = tag[126];
    data_.GenreNr = tag[127];
    return true;
}

QString MpegAudioFile::Title() const
{
    return IsTagged() || unknownTitle_.isEmpty() ? data_.Title : unknownTitle_;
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

QString MpegAudioFile::TrimTagText(const QString& text)
{
    QString trimmed = text.left(text.indexOf(QChar(0)));
    qsizetype end = trimmed.size();
    while (end > 0 && (trimmed[end - 1] == u' ' || trimmed[end - 1] == QChar(0)))
        --end;
    trimmed.truncate(end);
    return trimmed;
}

qint32 MpegAudioFile::WriteTag()
{
    if (!IsRegularFile(data_.FileName))
        return -1;
    QByteArray tag(TagSize, '\0');
    std::memcpy(tag.data(), "TAG", 3);
    PutLatin1(tag, 3, data_.Title, 30);
    PutLatin1(tag, 33, data_.Artist, 30);
    PutLatin1(tag, 63, data_.Album, 30);
    PutLatin1(tag, 93, data_.Year, 4);
    PutLatin1(tag, 97, data_.Comment, 30);
    tag[126] = char(data_.Track);
    tag[127] = char(data_.GenreNr);

    const qint32 result = StoreTag(tag);
    // The object then describes the file on disk. A save asks nobody anything halfway: no retry box here.
    const ReadErrorHandler handler = std::exchange(OnReadError, nullptr);
    ReadData();
    OnReadError = handler;
    return result;
}

// Puts the tag in place of the file's last tag, or behind its audio when it has none: the same bytes as cutting
// the old tag off and appending the new one, in one open. Whatever fails after the open, the file is given back
// its old bytes and length, so a failed save never leaves a half-written tag or lost audio.
qint32 MpegAudioFile::StoreTag(const QByteArray& tag)
{
    BinaryFile file;
    if (const qint32 error = file.Open(data_.FileName, BinaryFile::Access::ReadWrite))
        return error;
    const qint64 size = file.Size();
    qint64 at = size;
    char old[TagSize];
    if (size > TagSize) {
        if (!file.ReadAt(size - TagSize, old, TagSize))
            return IoFailure(file);
        if (std::memcmp(old, "TAG", 3) == 0)
            at = size - TagSize;
    }
    if (file.WriteAt(at, tag.constData(), TagSize) && file.Sync())
        return file.Close();
    const qint32 error = file.Error() != 0 ? file.Error() : EIO;
    if (at < size)
        file.WriteAt(at, old, TagSize);
    else
        file.Truncate(size);
    file.Sync();
    file.Close();
    return error;
}

qint32 MpegAudioFile::RemoveTag()
{
    if (!IsRegularFile(data_.FileName))
        return -1;
    BinaryFile file;
    qint32 result = file.Open(data_.FileName, BinaryFile::Access::ReadWrite);
    if (result == 0) {
        if (file.Size() > TagSize) {
            char last[TagSize];
            if (!file.ReadAt(file.Size() - TagSize, last, TagSize))
                return IoFailure(file);
            if (std::memcmp(last, "TAG", 3) == 0 && !file.Truncate(file.Size() - TagSize))
                return IoFailure(file);
        }
        if ((result = file.Close()) != 0)
            return result;
    }
    ReadData();
    return result;
}
