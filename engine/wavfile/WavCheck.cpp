#include "engine/wavfile/WavCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Goes from the last byte to the first, as the lowest comes first in the file: 44 AC 00 00 gives
// 0xAC44, 44100.
uint64_t little(const unsigned char* bytes, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// A short read counts as a failure, so callers never look at bytes that were not filled.
bool readAt(int fd, uint64_t offset, unsigned char* bytes, size_t size)
{
    return ::pread(fd, bytes, size, off_t(offset)) == ssize_t(size);
}

std::string readHeader(int fd, uint64_t fileSize, WavHeader* header)
{
    unsigned char start[12];
    if (!readAt(fd, 0, start, sizeof start))
        return "the file is shorter than a WAV header";
    const bool rf64 = std::memcmp(start, "RF64", 4) == 0;
    if ((!rf64 && std::memcmp(start, "RIFF", 4) != 0) || std::memcmp(start + 8, "WAVE", 4) != 0)
        return "the file does not start as a WAV file";
    header->riffSize = little(start + 4, 4);
    uint64_t ds64Data = 0;
    uint64_t ds64Frames = 0;
    for (uint64_t at = 12; at + 8 <= fileSize;) {
        unsigned char chunk[8];
        if (!readAt(fd, at, chunk, sizeof chunk))
            return "cannot read the chunk at byte " + std::to_string(at);
        uint64_t size = little(chunk + 4, 4);
        const uint64_t body = at + 8;
        header->chunks.emplace_back(reinterpret_cast<const char*>(chunk), 4);
        if (std::memcmp(chunk, "ds64", 4) == 0 && at == 12 && size >= 24) {
            unsigned char sizes[24];
            if (!readAt(fd, body, sizes, sizeof sizes))
                return "cannot read the ds64 chunk";
            header->riffSize = little(sizes, 8);
            ds64Data = little(sizes + 8, 8);
            ds64Frames = little(sizes + 16, 8);
        } else if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char bytes[40] = {};
            if (!readAt(fd, body, bytes, std::min<uint64_t>(size, sizeof bytes)))
                return "cannot read the fmt chunk";
            WavHeader::Format format;
            format.tag = uint16_t(little(bytes, 2));
            format.channels = uint16_t(little(bytes + 2, 2));
            format.rate = uint32_t(little(bytes + 4, 4));
            format.byteRate = uint32_t(little(bytes + 8, 4));
            format.blockAlign = uint16_t(little(bytes + 12, 2));
            format.bits = uint16_t(little(bytes + 14, 2));
            if (size >= 40 && little(bytes + 16, 2) >= 22) {
                format.validBits = uint16_t(little(bytes + 18, 2));
                format.subFormat = uint16_t(little(bytes + 24, 2));
            }
            header->format = format;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
            unsigned char count[4];
            if (!readAt(fd, body, count, sizeof count))
                return "cannot read the fact chunk";
            header->factFrames = rf64 && little(count, 4) == 0xFFFFFFFF ? ds64Frames : little(count, 4);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (rf64 && size == 0xFFFFFFFF)
                size = ds64Data;
            header->dataBytes = size;
            header->dataStart = body;
        }
        at = body + size + (size & 1);
    }
    return {};
}

std::string mismatch(const WavHeader& header, uint64_t fileSize, const WavContents& written)
{
    const PcmFormat& expected = written.format;
    if (header.riffSize != fileSize - 8)
        return "its RIFF size is " + std::to_string(header.riffSize) + " bytes, the file has "
            + std::to_string(fileSize - 8) + " after it";
    if (!header.format)
        return "it has no format chunk";
    const WavHeader::Format& format = *header.format;
    const int bits = expected.bytesPerSample() * 8;
    const bool isFloat = expected.encoding == MPG123_ENC_FLOAT_32;
    const bool isMuLaw = expected.encoding == MPG123_ENC_ULAW_8;
    const bool isALaw = expected.encoding == MPG123_ENC_ALAW_8;
    const uint16_t tag = format.tag == 0xFFFE ? format.subFormat : format.tag;
    if (tag != wavFormatTag(expected) || format.bits != bits || (format.tag == 0xFFFE && format.validBits != bits))
        return "its format is not the " + std::to_string(bits)
            + (isFloat ? "-bit float" : isMuLaw ? "-bit mu-law" : isALaw ? "-bit A-law" : "-bit integer") + " samples written";
    if (format.channels != expected.channels || format.rate != uint32_t(expected.rate))
        return "it says " + std::to_string(format.rate) + " Hz in " + std::to_string(format.channels)
            + " channel(s), the samples are " + std::to_string(expected.rate) + " Hz in "
            + std::to_string(expected.channels);
    if (format.blockAlign != expected.blockAlign() || format.byteRate != uint32_t(expected.rate * expected.blockAlign()))
        return "its block size or byte rate is wrong";
    if (!header.dataBytes)
        return "it has no data chunk";
    if (*header.dataBytes != written.dataBytes)
        return "its data chunk says " + std::to_string(*header.dataBytes) + " bytes, "
            + std::to_string(written.dataBytes) + " were written";
    if (written.dataBytes % uint64_t(expected.blockAlign()) != 0)
        return "its samples do not end with a whole frame";
    if (header.dataStart + *header.dataBytes > fileSize)
        return "its data chunk runs past the end of the file";
    const uint64_t frames = written.dataBytes / uint64_t(expected.blockAlign());
    if ((isFloat || isMuLaw || isALaw) && header.factFrames != frames)
        return "its fact chunk does not count the " + std::to_string(frames) + " frames written";
    return {};
}

}  // namespace

std::string readWavHeader(int fd, WavHeader* header)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::strerror(errno);
    header->fileBytes = uint64_t(status.st_size);
    return readHeader(fd, header->fileBytes, header);
}

std::string checkWavFile(const std::string& path, const WavContents& written)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot read it back: ") + std::strerror(errno);
    WavHeader header;
    std::string problem = readWavHeader(fd, &header);
    ::close(fd);
    // Compared only after a complete walk, as a broken one leaves fields at their defaults and
    // would hide the real reason.
    if (problem.empty())
        problem = mismatch(header, header.fileBytes, written);
    return problem;
}
