#include "engine/decoding/SampleFile.h"

#include <algorithm>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr char Magic[8] = {'T', 'M', 'S', 'A', 'M', 'P', 'L', '1'};
constexpr uint64_t LookEvery = uint64_t(64) << 20;  // bytes between looks at the free space

}  // namespace

SampleFile::Header SampleFile::headerOf(const FileStamp& song)
{
    Header header {};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.device = int64_t(song.device);
    header.inode = int64_t(song.inode);
    header.size = song.size;
    header.modifiedSeconds = song.modified.tv_sec;
    header.modifiedNanoseconds = song.modified.tv_nsec;
    header.changedSeconds = song.changed.tv_sec;
    header.changedNanoseconds = song.changed.tv_nsec;
    return header;
}

SampleFile::SampleFile(std::string path, const FileStamp& song) : path_(std::move(path)), header_(headerOf(song))
{
    file_ = std::fopen(path_.c_str(), "wbx");
    failed_ = file_ == nullptr || song.size < 0;
}

SampleFile::~SampleFile()
{
    if (file_ != nullptr)
        drop();
}

void SampleFile::drop()
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    ::unlink(path_.c_str());
    failed_ = true;
}

// Free space is looked at every LookEvery bytes: enough to keep the reserve, few calls.
bool SampleFile::roomFor(size_t bytes)
{
    if (bytes <= roomLeft_) {
        roomLeft_ -= bytes;
        return true;
    }
    struct statvfs space {};
    if (::fstatvfs(::fileno(file_), &space) != 0)
        return false;
    const uint64_t free = uint64_t(space.f_bavail) * space.f_frsize;
    const uint64_t reserve = std::max(ReserveBytes, uint64_t(space.f_blocks) * space.f_frsize / 20);
    if (free < reserve + LookEvery + bytes)
        return false;
    roomLeft_ = LookEvery;
    return true;
}

bool SampleFile::keep(const float* samples, size_t count, const PcmFormat& format)
{
    if (failed_)
        return false;
    const size_t bytes = count * sizeof(float);
    if (!started_) {
        header_.rate = uint32_t(format.rate);
        header_.channels = uint32_t(format.channels);
        started_ = std::fwrite(&header_, sizeof header_, 1, file_) == 1;
    }
    if (!started_ || !roomFor(bytes) || std::fwrite(samples, 1, bytes, file_) != bytes) {
        drop();
        return false;
    }
    header_.sampleBytes += bytes;
    return true;
}

bool SampleFile::finish()
{
    if (failed_ || !started_)
        return drop(), false;
    header_.notesBytes = notes_.size();
    const bool written = std::fwrite(notes_.data(), 1, notes_.size(), file_) == notes_.size() && std::fseek(file_, 0, SEEK_SET) == 0
                      && std::fwrite(&header_, sizeof header_, 1, file_) == 1;
    if (!written || std::fclose(std::exchange(file_, nullptr)) != 0)
        return drop(), false;
    return true;
}

SampleFileSource::~SampleFileSource()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool SampleFileSource::open(const std::string& path, const FileStamp& song, const PcmFormat& format)
{
    file_ = std::fopen(path.c_str(), "rb");
    SampleFile::Header header {};
    if (file_ == nullptr || std::fread(&header, sizeof header, 1, file_) != 1)
        return false;
    SampleFile::Header expected = SampleFile::headerOf(song);
    expected.rate = uint32_t(format.rate);
    expected.channels = uint32_t(format.channels);
    expected.sampleBytes = header.sampleBytes;
    expected.notesBytes = header.notesBytes;
    struct stat status {};
    const uint64_t frame = uint64_t(std::max(format.channels, 1)) * sizeof(float);
    if (std::memcmp(&header, &expected, sizeof header) != 0 || song.size < 0 || header.sampleBytes % frame != 0
        || ::fstat(::fileno(file_), &status) != 0 || uint64_t(status.st_size) != sizeof header + header.sampleBytes + header.notesBytes
        || header.notesBytes > (uint64_t(1) << 20))
        return false;
    notes_.resize(header.notesBytes);
    if (std::fseek(file_, long(sizeof header + header.sampleBytes), SEEK_SET) != 0
        || std::fread(notes_.data(), 1, notes_.size(), file_) != notes_.size() || std::fseek(file_, long(sizeof header), SEEK_SET) != 0)
        return false;
    format_ = {format.rate, format.channels, MPG123_ENC_FLOAT_32};
    left_ = header.sampleBytes;
    return true;
}

PcmSource::Step SampleFileSource::next(std::vector<unsigned char>* pcm, std::string* reason)
{
    pcm->resize(size_t(std::min<uint64_t>(StepBytes, left_)));
    if (std::fread(pcm->data(), 1, pcm->size(), file_) != pcm->size()) {
        *reason = "cannot read the samples kept of the song";
        pcm->clear();
        return Step::Error;
    }
    left_ -= pcm->size();
    position_ += int64_t(pcm->size() / (size_t(format_.channels) * sizeof(float)));
    return left_ > 0 ? Step::Data : Step::Done;
}
