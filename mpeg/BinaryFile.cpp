/*
 * Serves positioned reads and in-place writes on one regular file through its descriptor.
 * windowAt() gives a byte-wise search a view into a block that fill() loads; readAt() copies from
 * that block when it covers the range and otherwise asks the system. writeAt() and truncate() drop
 * the block, so that later reads see the new bytes. open() has to succeed first, and failed reads
 * and writes leave their errno in error_.
 */
#include "mpeg/BinaryFile.h"

#include "platform/core/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BinaryFile::~BinaryFile()
{
    close();
}

int BinaryFile::open(const QString& path, Access access)
{
    close();
    // Never waits on a FIFO: only a regular file is read.
    const int flags = (access == Access::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    fd_ = ::open(NativePath::toNative(path).constData(), flags);
    if (fd_ < 0)
        return error_ = errno;
    struct stat info {};
    // A directory can be opened for reading without complaint, so the type is checked on the open
    // descriptor: a directory gives EISDIR, a FIFO or device ENODEV.
    const int code = ::fstat(fd_, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : !S_ISREG(info.st_mode) ? ENODEV : 0;
    if (code != 0) {
        close();
        return error_ = code;
    }
    size_ = info.st_size;
    modificationTime_ = info.st_mtime;
    // A block of the file opened before must not answer for this one.
    bufferStart_ = bufferCount_ = 0;
    return error_ = 0;
}

int BinaryFile::close()
{
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_) == 0 ? 0 : errno;
    // Forgotten even when the close failed, as the number may soon belong to another file and must
    // not be closed twice.
    fd_ = -1;
    return result;
}

bool BinaryFile::fill(qint64 pos)
{
    buffer_.resize(BlockSize);
    bufferStart_ = pos;
    bufferCount_ = 0;
    while (bufferCount_ < BlockSize) {
        const ssize_t got = ::pread(fd_, buffer_.data() + bufferCount_, size_t(BlockSize - bufferCount_),
                                    off_t(pos + bufferCount_));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
            return false;
        }
        // The end of the file leaves a short or empty block, which still counts as success.
        if (got == 0)
            break;
        bufferCount_ += got;
    }
    return true;
}

BinaryFile::Window BinaryFile::windowAt(qint64 pos)
{
    // Two bytes are wanted, so a pair straddling the block's end brings a reload. With 32768 bytes
    // buffered from 0, position 32766 is served as it is, while 32767 loads a new block starting
    // there.
    const bool buffered = pos >= bufferStart_ && pos + 2 <= bufferStart_ + bufferCount_;
    if (!buffered && !fill(pos))
        return {};
    const qint64 offset = pos - bufferStart_;
    if (offset < 0 || offset >= bufferCount_)
        return {};
    // Points into buffer_, so the view holds only until the next reload.
    return {buffer_.data() + offset, bufferCount_ - offset};
}

bool BinaryFile::readAt(qint64 pos, void* destination, qint64 n)
{
    auto* out = static_cast<unsigned char*>(destination);
    if (pos >= bufferStart_ && pos + n <= bufferStart_ + bufferCount_) {
        std::memcpy(out, buffer_.data() + (pos - bufferStart_), size_t(n));
        return true;
    }
    // A few bytes elsewhere (a confirmation header, a tag) are read directly, keeping the block the search
    // is working in.
    while (n > 0) {
        const ssize_t got = ::pread(fd_, out, size_t(n), off_t(pos));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                error_ = errno;
            return false;  // the file ends early, or the read failed (error() tells)
        }
        out += got;
        pos += got;
        n -= got;
    }
    return true;
}

bool BinaryFile::writeAt(qint64 pos, const void* source, qint64 n)
{
    bufferCount_ = 0;
    const auto* in = static_cast<const unsigned char*>(source);
    while (n > 0) {
        const ssize_t put = ::pwrite(fd_, in, size_t(n), off_t(pos));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
            return false;
        }
        in += put;
        pos += put;
        n -= put;
    }
    return true;
}

bool BinaryFile::truncate(qint64 size)
{
    bufferCount_ = 0;
    if (::ftruncate(fd_, off_t(size)) != 0) {
        error_ = errno;
        return false;
    }
    size_ = size;
    return true;
}

bool BinaryFile::sync()
{
    if (::fdatasync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}
