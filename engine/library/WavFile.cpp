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

constexpr int Bits = 16;
constexpr int64_t Ds64SizesOffset = 20;  // riff size, data size and sample count of an RF64 file
constexpr uint32_t SizeInDs64 = 0xFFFFFFFF;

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

std::string WavFile::Start(long rate, int channels, int64_t expectedFrames)
{
    blockAlign_ = channels * Bits / 8;
    rf64_ = uint64_t(expectedFrames) * uint64_t(blockAlign_) > LargestRiffData;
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
    header += "fmt ";
    Put32(header, 16);
    Put16(header, 1);  // integer PCM
    Put16(header, uint32_t(channels));
    Put32(header, uint32_t(rate));
    Put32(header, uint32_t(rate * blockAlign_));
    Put16(header, uint32_t(blockAlign_));
    Put16(header, Bits);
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
    if (!started_) {
        error = "no sound was decoded into " + path_;
    } else if (rf64_) {
        std::string sizes;
        Put64(sizes, dataBytes_ + 72);  // the file less its first eight bytes
        Put64(sizes, dataBytes_);
        Put64(sizes, dataBytes_ / uint64_t(blockAlign_));
        error = WriteAt(sizes, Ds64SizesOffset);
    } else if (dataBytes_ > LargestRiffData) {
        error = "the song is longer than its stream announced: " + path_;
    } else {
        std::string riffSize, dataSize;
        Put32(riffSize, uint32_t(dataBytes_ + 36));
        Put32(dataSize, uint32_t(dataBytes_));
        error = WriteAt(riffSize, 4);
        if (error.empty())
            error = WriteAt(dataSize, 40);
    }
    const int64_t end = headerBytes_ + int64_t(dataBytes_);
    if (error.empty() && written_ > end && ::ftruncate(fd_, off_t(end)) != 0)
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
