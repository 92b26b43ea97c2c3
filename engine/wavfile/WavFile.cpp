#include "engine/wavfile/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

void put16(std::string& out, uint32_t value)
{
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void put64(std::string& out, uint64_t value)
{
    put32(out, uint32_t(value));
    put32(out, uint32_t(value >> 32));
}

constexpr int64_t Ds64SizesOffset = 20;  // riff size, data size and sample count of an RF64 file
constexpr uint32_t SizeInDs64 = 0xFFFFFFFF;

// The "fmt " chunk of `format`: plain (PCM, float, mu-law or A-law, never the extensible form, which players and DJ
// equipment refuse and two channels never need); every format but PCM has a "fact" chunk after it, its count to be
// filled in.
std::string formatChunks(const PcmFormat& format, bool* hasFact)
{
    const uint16_t tag = wavFormatTag(format);
    const bool pcm = tag == 1;
    std::string chunk = "fmt ";
    put32(chunk, pcm ? 16 : 18);
    put16(chunk, tag);
    put16(chunk, uint32_t(format.channels));
    put32(chunk, uint32_t(format.rate));
    put32(chunk, uint32_t(format.rate * format.blockAlign()));
    put16(chunk, uint32_t(format.blockAlign()));
    put16(chunk, uint32_t(format.bytesPerSample() * 8));
    if (!pcm) {
        put16(chunk, 0);  // no extra format bytes
        chunk += "fact";
        put32(chunk, 4);
        put32(chunk, 0);
    }
    *hasFact = !pcm;
    return chunk;
}

}  // namespace

uint16_t wavFormatTag(const PcmFormat& format)
{
    switch (format.encoding) {
    case MPG123_ENC_FLOAT_32:
        return 3;
    case MPG123_ENC_ALAW_8:
        return 6;
    case MPG123_ENC_ULAW_8:
        return 7;
    default:
        return 1;
    }
}

WavFile::~WavFile()
{
    abandon();
}

void WavFile::attach(int fd, std::string path)
{
    abandon();
    fd_ = fd;
    path_ = std::move(path);
}

std::string WavFile::failure(const char* what)
{
    return std::string(what) + " " + path_ + ": " + std::strerror(errno);
}

std::string WavFile::start(const PcmFormat& format, int64_t expectedFrames, uint32_t roomBytes)
{
    format_ = format;
    bool hasFact = false;
    const std::string chunks = formatChunks(format, &hasFact);
    // RIFF's size counts all but its first eight bytes: "WAVE", the format chunks, "data", its size and a pad byte.
    largestRiffData_ = 0xFFFFFFFFull - (4 + chunks.size() + 8) - 1;
    rf64_ = uint64_t(expectedFrames) * uint64_t(format.blockAlign()) > largestRiffData_;
    dataBytes_ = 0;
    written_ = 0;
    std::string header;
    if (rf64_) {
        header += "RF64";
        put32(header, SizeInDs64);
        header += "WAVE";
        header += "ds64";
        put32(header, 28);
        put64(header, 0);  // riff size, data size, sample count: at the end
        put64(header, 0);
        put64(header, 0);
        put32(header, 0);  // no table of other chunks' sizes
    } else {
        header += "RIFF";
        put32(header, 0);  // at the end
        header += "WAVE";
    }
    header += chunks;
    factOffset_ = hasFact ? int64_t(header.size()) - 4 : 0;
    // The room: its chunk header, the room itself and the data chunk's header are written at Finish.
    roomBytes_ = rf64_ ? 0 : roomBytes;
    roomStart_ = roomBytes_ > 0 ? int64_t(header.size()) : 0;
    tail_.clear();
    if (roomBytes_ > 0) {
        header += "JUNK";
        put32(header, roomBytes_);
        header.append(roomBytes_, '\0');
    }
    header += "data";
    put32(header, rf64_ ? SizeInDs64 : 0);
    if (std::string error = writeAt(header, 0); !error.empty())
        return error;
    headerBytes_ = int64_t(header.size());
    started_ = true;
    return rewind();
}

// The samples are written again over the old ones; a file that then ends sooner is cut at Finish. A new file is
// never truncated: some file systems (FUSE mounts, phones, network shares) refuse that.
std::string WavFile::rewind()
{
    written_ = std::max(written_, headerBytes_ + int64_t(dataBytes_));
    dataBytes_ = 0;
    tail_.clear();
    if (::lseek(fd_, off_t(headerBytes_), SEEK_SET) < 0)
        return failure("cannot write");
    return {};
}

std::string WavFile::write(const unsigned char* bytes, size_t size)
{
    if (roomBytes_ > 0) {
        const size_t kept = std::min<size_t>(size, roomBytes_);
        tail_.append(reinterpret_cast<const char*>(bytes) + size - kept, kept);
        if (tail_.size() > roomBytes_)
            tail_.erase(0, tail_.size() - roomBytes_);
    }
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failure("cannot write");
        }
        bytes += written;
        size -= size_t(written);
        dataBytes_ += uint64_t(written);
    }
    return {};
}

std::string WavFile::finish(const std::string& front, uint64_t cutBytes)
{
    std::string error;
    if (started_ && (front.size() > roomBytes_ || cutBytes > std::min<uint64_t>(roomBytes_, dataBytes_)))
        error = "no room for the samples carried into " + path_;
    // The samples: `front` in the room's end, those written, less the cut. The room left is one chunk, the cut another.
    const int64_t dataStart = headerBytes_ - int64_t(front.size());
    if (error.empty() && roomBytes_ > 0) {
        std::string room = "JUNK";
        put32(room, uint32_t(roomBytes_ - front.size()));
        std::string data = "data";
        put32(data, 0);
        error = writeAt(room, roomStart_);
        if (error.empty())
            error = writeAt(data + front, dataStart - 8);
        dataBytes_ = dataBytes_ - cutBytes + front.size();
    }
    // A chunk of an odd size is followed by a pad byte (24-bit mono songs of an odd length).
    const uint64_t pad = dataBytes_ & 1;
    const uint64_t frames = dataBytes_ / uint64_t(std::max(1, format_.blockAlign()));
    const int64_t end = dataStart + int64_t(dataBytes_);
    // Cut samples are the data of a chunk behind it (at least its header: a cut of one frame leaves 4 bytes).
    const uint64_t cutChunk = cutBytes > 0 ? std::max<uint64_t>(8, cutBytes) : 0;
    if (error.empty() && cutChunk > 0) {
        std::string cut = "JUNK";
        put32(cut, uint32_t(cutChunk - 8));
        error = writeAt(cut, end + int64_t(pad));
    }
    const int64_t fileEnd = end + int64_t(pad + cutChunk);
    if (!error.empty()) {
    } else if (!started_) {
        error = "no sound was decoded into " + path_;
    } else if (rf64_) {
        std::string sizes;
        put64(sizes, uint64_t(fileEnd) - 8);
        put64(sizes, dataBytes_);
        put64(sizes, frames);
        error = writeAt(sizes, Ds64SizesOffset);
        if (error.empty() && factOffset_ != 0)
            error = writeAt(std::string(4, '\xFF'), factOffset_);
    } else if (dataBytes_ > largestRiffData_) {
        error = "the song is longer than its stream announced: " + path_;
    } else {
        std::string riffSize, dataSize, factCount;
        put32(riffSize, uint32_t(uint64_t(fileEnd) - 8));
        put32(dataSize, uint32_t(dataBytes_));
        put32(factCount, uint32_t(frames));
        error = writeAt(riffSize, 4);
        if (error.empty())
            error = writeAt(dataSize, dataStart - 4);
        if (error.empty() && factOffset_ != 0)
            error = writeAt(factCount, factOffset_);
    }
    if (error.empty() && pad != 0)
        error = writeAt(std::string(1, '\0'), end);
    if (error.empty() && written_ > fileEnd && ::ftruncate(fd_, off_t(fileEnd)) != 0)
        error = failure("cannot write");
    if (::close(std::exchange(fd_, -1)) != 0 && error.empty())
        error = failure("cannot complete");
    started_ = false;
    return error;
}

void WavFile::abandon()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    started_ = false;
}

std::string WavFile::writeAt(const std::string& bytes, int64_t offset)
{
    const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), off_t(offset));
    if (written != ssize_t(bytes.size())) {
        if (written >= 0)
            errno = ENOSPC;  // a short write: the device is full
        return failure("cannot write");
    }
    return {};
}
