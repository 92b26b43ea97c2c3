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

QString fit(const QString& text, int width)
{
    return text.left(width);
}

quint32 bigEndian32(const unsigned char* bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

quint16 clamp16(double value)
{
    return quint16(std::clamp(value, 0.0, 65535.0));
}

// The stamp in local time, packed as a DOS date (high 16 bits) and time (low 16 bits). Stamps that form cannot
// hold (before 1980, after 2107) give -1, like a failed conversion, so that such files still count as stamped.
qint32 packDosDateTime(std::time_t stamp)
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

bool isRegularFile(const QString& path)
{
    return NativePath::stat(path).isFile;
}

// Where the audio starts behind a leading ID3v2 tag ("ID3", version, revision, flags, a 28-bit size in four
// 7-bit bytes that counts the bytes behind the 10-byte header; flag 0x10 adds a 10-byte footer). 0 when the
// file starts with no such tag, or with one that claims more bytes than the file has: its own search decides.
qint64 id3v2TagEnd(BinaryFile& file, qint64 length)
{
    unsigned char header[10];
    if (length < 10 || !file.readAt(0, header, sizeof header) || std::memcmp(header, "ID3", 3) != 0)
        return 0;
    if (header[3] == 0xFF || header[4] == 0xFF || (header[6] | header[7] | header[8] | header[9]) & 0x80)
        return 0;
    const qint64 size = qint64(header[6]) << 21 | qint64(header[7]) << 14 | qint64(header[8]) << 7 | header[9];
    const qint64 end = 10 + size + ((header[5] & 0x10) ? 10 : 0);
    return end < length ? end : 0;
}

// The bytes between a file's leading ID3v2 tag and its trailing ID3v1 tag.
QByteArray audioBetweenTags(const QByteArray& bytes, qint64 start)
{
    const bool id3v1 = bytes.size() - start >= Id3v1Tag::Size && bytes.sliced(bytes.size() - Id3v1Tag::Size).startsWith("TAG");
    return bytes.sliced(start, bytes.size() - start - (id3v1 ? Id3v1Tag::Size : 0));
}

// Whether the file at `path` holds the audio of `before` (whose audio started at `start`) between its tags.
bool audioKept(const QByteArray& before, qint64 start, const QString& path)
{
    BinaryFile file;
    if (file.open(path, BinaryFile::Access::ReadOnly) != 0)
        return false;
    QByteArray after(file.size(), Qt::Uninitialized);
    const qint64 afterStart = id3v2TagEnd(file, file.size());
    return file.readAt(0, after.data(), after.size()) && afterStart > 0
        && audioBetweenTags(after, afterStart) == audioBetweenTags(before, start);
}

// Puts a file's earlier bytes back in place, into the same file.
void putBack(const QString& path, const QByteArray& bytes)
{
    BinaryFile file;
    if (file.open(path, BinaryFile::Access::ReadWrite) == 0 && file.writeAt(0, bytes.constData(), bytes.size())
        && file.truncate(bytes.size()))
        file.sync();
}

}  // namespace

void MpegAudioFile::setFileName(const QString& fileName)
{
    data_.fileName = fileName;
    if (autoLoad_)
        readData();
}

void MpegAudioFile::setUnknownArtist(const QString& text)
{
    unknownArtist_ = fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::setUnknownTitle(const QString& text)
{
    unknownTitle_ = fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::resetData()
{
    data_ = AudioData{};
    data_.tagId = QStringLiteral("BAD");
    data_.title = data_.artist = data_.album = data_.comment = QStringLiteral("[notag]");
    data_.year = QStringLiteral("    ");
    data_.genreNr = 255;
}

void MpegAudioFile::reject(const FileFacts& facts)
{
    resetData();
    data_.fileName = facts.fileName;
    data_.fileDate = facts.fileDate;
    data_.length = facts.length;
}

FileStatus MpegAudioFile::readData()
{
    const QString rememberedName = data_.fileName;
    resetData();
    audioStart_ = 0;
    id3v2Title_.clear();
    data_.fileName = Paths::fullPath(rememberedName);
    for (;;) {
        const FileStatus result = readAttempt(rememberedName);
        // A file that is there and holds no MPEG audio reads the same again: nobody is asked to retry it; the
        // owner names it.
        if (result.ok() || !hooks_.onError || (result.type() == FileStatus::Kind::NotMpeg && isRegularFile(data_.fileName)))
            return result;
        if (hooks_.onError(data_, result) != ReadAnswer::Retry)
            return FileStatus::cancelled();
    }
}

FileStatus MpegAudioFile::readAttempt(const QString& rememberedName)
{
    if (!isRegularFile(data_.fileName)) {
        data_.title = fit(QStringLiteral("[not found: ") + NativePath::readable(Paths::fileNamePart(rememberedName)) + u']',
                          AudioDataWidth::Text);
        return FileStatus::notMpeg();
    }
    BinaryFile file;
    if (const int error = file.open(data_.fileName, BinaryFile::Access::ReadOnly))
        return FileStatus::systemError(error);
    if (file.size() <= 5)
        return {};
    data_.fileDate = packDosDateTime(file.modificationTime());
    data_.length = file.size();
    return searchHeader(file, FileFacts{data_.fileName, data_.fileDate, data_.length});
}

FileStatus MpegAudioFile::searchHeader(BinaryFile& file, const FileFacts& facts)
{
    const qint64 length = facts.length;
    unsigned char word[4];
    // The file position just behind the four bytes of the current header h. A leading tag is not audio; its
    // picture data would only offer false headers.
    audioStart_ = id3v2TagEnd(file, length);
    qint64 pos = audioStart_;
    for (;;) {
        if (!file.readAt(pos, word, 4))
            return FileStatus::notMpeg();
        pos += 4;
        quint32 header = bigEndian32(word);

        // Slide a 4-byte window over the file until a header is accepted. Only windows that start with the
        // frame sync can be accepted, so the scan jumps from one such window to the next, reporting progress at
        // every multiple of the progress interval that it passes.
        while (!(FrameHeader::hasSync(header) && decodeHeader(header))) {
            if (pos >= length) {
                decodeHeader(header);
                break;
            }
            const qint64 next = nextSyncCandidateEnd(file, pos);
            if (hooks_.onProgress && next / ProgressInterval > pos / ProgressInterval)
                hooks_.onProgress();
            pos = next;
            if (!file.readAt(pos - 4, word, 4))
                return FileStatus::notMpeg();
            header = bigEndian32(word);
        }

        const qint64 frameStart = pos - 4;
        const qint64 room = length - frameStart - data_.frameLength + ((header & 0x10000u) ? 2 : 0);
        if (!isValid() || room <= 0) {
            reject(facts);  // the search goes on behind the candidate's four bytes
        } else {
            if (!file.readAt(frameStart + data_.frameLength, word, 4))
                return FileStatus::notMpeg();
            if (decodeHeader(bigEndian32(word))) {
                if (!readXingHeader(file, frameStart) || !readId3v1Tag(file))
                    return FileStatus::notMpeg();
                // Where the ID3v1 tag's title may not be the whole title (none, cut at its width, or characters
                // Latin-1 cannot hold), the ID3v2 tag's is read.
                if (!isTagged() || data_.title.size() == AudioDataWidth::Text || data_.title.contains(u'?'))
                    readId3v2Title();
                return {};
            }
            reject(facts);
            pos = frameStart + 1;  // the search goes on at the byte after the candidate's first byte
        }
        if (pos >= length)
            return FileStatus::notMpeg();
    }
}

qint64 MpegAudioFile::nextSyncCandidateEnd(BinaryFile& file, qint64 pos) const
{
    const qint64 length = data_.length;
    qint64 start = pos - 3;  // first byte of the window that ends one byte behind pos
    while (start + 1 < length) {
        const BinaryFile::Window window = file.windowAt(start);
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

bool MpegAudioFile::decodeHeader(quint32 word)
{
    header_ = FrameHeader::decode(word);
    const FrameHeader& header = header_;
    data_.version = header.version();
    data_.layerNr = header.layer();
    data_.sampleRate = header.sampleRate();
    data_.bitRate = header.bitRate();
    data_.mode = header.mode();
    data_.copyright = header.copyright();
    data_.original = header.original();
    data_.errorProt = header.errorProtection();
    data_.padding = header.padding();
    data_.frameLength = header.version() == 0 ? 0 : header.frameLength();
    if (header.version() != 0)
        data_.duration = data_.bitRate == 0 ? 0 : clamp16(double((data_.length - audioStart_) * 8 / (data_.bitRate * 1000)));
    return isValid();
}

bool MpegAudioFile::isValid() const
{
    return data_.length > 5 && data_.version > 0 && data_.layerNr > 0 && data_.fileDate != 0 && data_.bitRate != 0
        && data_.bitRate >= -1 && data_.sampleRate > 0;
}

bool MpegAudioFile::readXingHeader(BinaryFile& file, qint64 frameStart)
{
    // The header that confirmed the frame is the one decoded last.
    XingHeader xing;
    const bool read = xing.read(file, frameStart, header_);
    if (xing.found())
        data_.bitRate = -1;
    if (!read || !xing.found())
        return read;
    data_.duration = clamp16(std::nearbyint(double(header_.samplesPerFrame()) / data_.sampleRate * xing.frames()));
    if (xing.frames() == 0)
        return false;
    data_.frameLength = quint16(data_.length / xing.frames());
    return true;
}

bool MpegAudioFile::readId3v1Tag(BinaryFile& file)
{
    if (data_.length <= Id3v1Tag::Size)
        return true;
    unsigned char bytes[Id3v1Tag::Size];
    if (!file.readAt(data_.length - Id3v1Tag::Size, bytes, Id3v1Tag::Size))
        return false;
    const std::optional<Id3v1Tag> tag = Id3v1Tag::parse(bytes);
    if (!tag) {
        data_.title = fit(NativePath::readable(Paths::fileNamePart(data_.fileName)), AudioDataWidth::Text);
        return true;
    }
    data_.tagId = QStringLiteral("TAG");
    data_.title = tag->title;
    data_.artist = tag->artist;
    data_.album = tag->album;
    data_.year = tag->year;
    data_.comment = tag->comment;
    data_.track = tag->track;
    data_.genreNr = tag->genre;
    return true;
}

// Called only where the list needs it (no ID3v1 title, or one that may not be whole); reads only where there is a
// leading tag, so that the folder scan of other files reads nothing more.
void MpegAudioFile::readId3v2Title()
{
    if (audioStart_ == 0)
        return;
    BoundedTags tags(NativePath::toNative(data_.fileName).toStdString());
    TagLib::MPEG::File& file = tags.file();
    if (const TextRecovery::Recovered* recovered = tags.recovered("TIT2"))
        id3v2Title_ = QString::fromStdString(recovered->text).trimmed();
    else if (const TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag() : nullptr)
        id3v2Title_ = QString::fromStdString(BoundedTags::text(tag->title()).value_or(std::string()));
}

QString MpegAudioFile::title() const
{
    if (!id3v2Title_.isEmpty())
        return id3v2Title_;
    if (isTagged())
        return data_.title;
    return unknownTitle_.isEmpty() ? data_.title : unknownTitle_;
}

QString MpegAudioFile::artist() const
{
    return isTagged() || unknownArtist_.isEmpty() ? data_.artist : unknownArtist_;
}

QTime MpegAudioFile::durationTime() const
{
    const int hours = data_.duration / 3600;
    const int minutes = (data_.duration - hours * 3600) / 60;
    return QTime(hours, minutes, data_.duration % 60);
}

QString MpegAudioFile::modeText() const
{
    return QString::fromLatin1(ModeNames[data_.mode & 3]);
}

QString MpegAudioFile::versionText() const
{
    return data_.version == 3 ? QStringLiteral("2.5") : QString::number(data_.version);
}

QString MpegAudioFile::bitRateText(QStringView unit) const
{
    return data_.bitRate == -1 ? QStringLiteral("VBR") : QString::number(data_.bitRate) + unit.toString();
}

bool MpegAudioFile::isTagged() const
{
    return data_.tagId == QLatin1StringView("TAG");
}

void MpegAudioFile::setTitle(const QString& text)
{
    data_.title = fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::setArtist(const QString& text)
{
    data_.artist = fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::setAlbum(const QString& text)
{
    data_.album = fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::setComment(const QString& text)
{
    data_.comment = fit(text, AudioDataWidth::Text);
}

void MpegAudioFile::setYear(const QString& text)
{
    data_.year = fit(text, AudioDataWidth::Year);
}

FileStatus MpegAudioFile::writeTag(const Id3v2Edit& id3v2)
{
    if (!isRegularFile(data_.fileName))
        return FileStatus::notMpeg();
    // Two writes, one by TagLib that may move the audio: the file's bytes are kept to put back if either fails.
    std::optional<QByteArray> before;
    if (!id3v2.isEmpty() && (audioStart_ > 0 || id3v2.addTag)) {
        BinaryFile file;
        if (const int error = file.open(data_.fileName, BinaryFile::Access::ReadWrite); error != 0)
            return FileStatus::systemError(error);
        before.emplace(file.size(), Qt::Uninitialized);
        if (!file.readAt(0, before->data(), file.size()))
            return FileStatus::systemError(file.error() != 0 ? file.error() : EIO);
    }
    FileStatus result = before ? id3v2.applyTo(data_.fileName) : FileStatus();
    if (result.ok())
        result = id3v1TagOfData().writeTo(data_.fileName);
    // TagLib does not report every failed write: the audio between the tags is compared with what it was.
    if (result.ok() && before && !audioKept(*before, audioStart_, data_.fileName))
        result = FileStatus::systemError(EIO);
    if (!result.ok() && before)
        putBack(data_.fileName, *before);
    // The object then describes the file on disk. A save asks nobody anything halfway: no retry box here.
    const ReadErrorHandler ask = std::exchange(hooks_.onError, nullptr);
    readData();
    hooks_.onError = ask;
    return result;
}

Id3v1Tag MpegAudioFile::id3v1TagOfData() const
{
    Id3v1Tag tag;
    tag.title = data_.title;
    tag.artist = data_.artist;
    tag.album = data_.album;
    tag.year = data_.year;
    tag.comment = data_.comment;
    tag.track = data_.track;
    tag.genre = data_.genreNr;
    return tag;
}

FileStatus MpegAudioFile::removeTag()
{
    if (!isRegularFile(data_.fileName))
        return FileStatus::notMpeg();
    const FileStatus result = Id3v1Tag::removeFrom(data_.fileName);
    readData();
    return result;
}
