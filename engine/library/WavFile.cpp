#include "engine/library/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

void Put16(std::string& out, uint32_t value)
{
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Put64(std::string& out, uint64_t value)
{
    Put32(out, uint32_t(value));
    Put32(out, uint32_t(value >> 32));
}

constexpr int64_t Ds64SizesOffset = 20;  // riff size, data size and sample count of an RF64 file
constexpr uint32_t SizeInDs64 = 0xFFFFFFFF;
constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatIeeeFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;
// The GUID of integer PCM in an extensible format chunk, less its first two bytes (the format number).
constexpr char PcmGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
constexpr uint32_t SpeakerFrontLeftRight = 0x3;
constexpr uint32_t SpeakerFrontCenter = 0x4;

// The "fmt " chunk (and for float samples the "fact" chunk after it, its count to be filled in) of `format`.
std::string FormatChunks(const PcmFormat& format, bool* hasFact)
{
    const int bits = format.BytesPerSample() * 8;
    const bool extensible = format.encoding == MPG123_ENC_SIGNED_24;
    const bool isFloat = format.encoding == MPG123_ENC_FLOAT_32;
    std::string chunk = "fmt ";
    Put32(chunk, extensible ? 40 : isFloat ? 18 : 16);
    Put16(chunk, extensible ? FormatExtensible : isFloat ? FormatIeeeFloat : FormatPcm);
    Put16(chunk, uint32_t(format.channels));
    Put32(chunk, uint32_t(format.rate));
    Put32(chunk, uint32_t(format.rate * format.BlockAlign()));
    Put16(chunk, uint32_t(format.BlockAlign()));
    Put16(chunk, uint32_t(bits));
    if (extensible) {
        Put16(chunk, 22);
        Put16(chunk, uint32_t(bits));  // all bits valid
        Put32(chunk, format.channels == 1 ? SpeakerFrontCenter : SpeakerFrontLeftRight);
        Put16(chunk, FormatPcm);
        chunk.append(PcmGuidTail, sizeof PcmGuidTail - 1);
    } else if (isFloat) {
        Put16(chunk, 0);
        chunk += "fact";
        Put32(chunk, 4);
        Put32(chunk, 0);
    }
    *hasFact = isFloat;
    return chunk;
}

}  // namespace

WavFile::~WavFile()
{
    Abandon();
}

void WavFile::Attach(int fd, std::string path)
{
    Abandon();
    fd_ = fd;
    path_ = std::move(path);
}

std::string WavFile::Failure(const char* what)
{
    return std::string(what) + " " + path_ + ": " + std::strerror(errno);
}

std::string WavFile::Start(const PcmFormat& format, int64_t expectedFrames)
{
    format_ = format;
    bool hasFact = false;
    const std::string formatChunks = FormatChunks(format, &hasFact);
    // RIFF's size counts all but its first eight bytes: "WAVE", the format chunks, "data", its size and a pad byte.
    largestRiffData_ = 0xFFFFFFFFull - (4 + formatChunks.size() + 8) - 1;
    rf64_ = uint64_t(expectedFrames) * uint64_t(format.BlockAlign()) > largestRiffData_;
    dataBytes_ = 0;
    written_ = 0;
    std::string header;
    if (rf64_) {
        header += "RF64";
        Put32(header, SizeInDs64);
        header += "WAVE";
        header += "ds64";
        Put32(header, 28);
        Put64(header, 0);  // riff size, data size, sample count: at the end
        Put64(header, 0);
        Put64(header, 0);
        Put32(header, 0);  // no table of other chunks' sizes
    } else {
        header += "RIFF";
        Put32(header, 0);  // at the end
        header += "WAVE";
    }
    header += formatChunks;
    factOffset_ = hasFact ? int64_t(header.size()) - 4 : 0;
    header += "data";
    Put32(header, rf64_ ? SizeInDs64 : 0);
    if (std::string error = WriteAt(header, 0); !error.empty())
        return error;
    headerBytes_ = int64_t(header.size());
    started_ = true;
    return Rewind();
}

// The samples are written again over the old ones; a file that then ends sooner is cut at Finish. A new file is
// never truncated: some file systems (FUSE mounts, phones, network shares) refuse that.
std::string WavFile::Rewind()
{
    written_ = std::max(written_, headerBytes_ + int64_t(dataBytes_));
    dataBytes_ = 0;
    if (::lseek(fd_, off_t(headerBytes_), SEEK_SET) < 0)
        return Failure("cannot write");
    return {};
}

std::string WavFile::Write(const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Failure("cannot write");
        }
        bytes += written;
        size -= size_t(written);
        dataBytes_ += uint64_t(written);
    }
    return {};
}

std::string WavFile::Finish()
{
    std::string error;
    // A chunk of an odd size is followed by a pad byte (24-bit mono songs of an odd length).
    const uint64_t pad = dataBytes_ & 1;
    const uint64_t frames = dataBytes_ / uint64_t(std::max(1, format_.BlockAlign()));
    if (!started_) {
        error = "no sound was decoded into " + path_;
    } else if (rf64_) {
        std::string sizes;
        Put64(sizes, uint64_t(headerBytes_) - 8 + dataBytes_ + pad);
        Put64(sizes, dataBytes_);
        Put64(sizes, frames);
        error = WriteAt(sizes, Ds64SizesOffset);
        if (error.empty() && factOffset_ != 0)
            error = WriteAt(std::string(4, '\xFF'), factOffset_);
    } else if (dataBytes_ > largestRiffData_) {
        error = "the song is longer than its stream announced: " + path_;
    } else {
        std::string riffSize, dataSize, factCount;
        Put32(riffSize, uint32_t(uint64_t(headerBytes_) - 8 + dataBytes_ + pad));
        Put32(dataSize, uint32_t(dataBytes_));
        Put32(factCount, uint32_t(frames));
        error = WriteAt(riffSize, 4);
        if (error.empty())
            error = WriteAt(dataSize, headerBytes_ - 4);
        if (error.empty() && factOffset_ != 0)
            error = WriteAt(factCount, factOffset_);
    }
    const int64_t end = headerBytes_ + int64_t(dataBytes_);
    if (error.empty() && pad != 0)
        error = WriteAt(std::string(1, '\0'), end);
    if (error.empty() && written_ > end + int64_t(pad) && ::ftruncate(fd_, off_t(end + int64_t(pad))) != 0)
        error = Failure("cannot write");
    if (::close(std::exchange(fd_, -1)) != 0 && error.empty())
        error = Failure("cannot complete");
    started_ = false;
    return error;
}

void WavFile::Abandon()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    started_ = false;
}

std::string WavFile::WriteAt(const std::string& bytes, int64_t offset)
{
    const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), off_t(offset));
    if (written != ssize_t(bytes.size())) {
        if (written >= 0)
            errno = ENOSPC;  // a short write: the device is full
        return Failure("cannot write");
    }
    return {};
}
