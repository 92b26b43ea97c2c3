#pragma once
// A file opened through the operating system, read at given positions through a block buffer (so that a
// byte-wise search costs no system call per byte) and written in place. Failures report the system's error
// code (errno). The file is closed when the object goes.
#include <QString>
#include <QtGlobal>

#include <ctime>
#include <vector>

class BinaryFile {
public:
    enum class Access { ReadOnly, ReadWrite };

    BinaryFile() = default;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    ~BinaryFile();

    // 0, or the error code of the failed open.
    int open(const QString& path, Access access);
    // 0, or the error code of the failed close.
    int close();

    qint64 size() const { return size_; }
    std::time_t modificationTime() const { return modificationTime_; }

    // Copies n bytes at pos; false when the file ends before them or a read fails (error() is then set).
    bool readAt(qint64 pos, void* destination, qint64 n);
    // The buffered bytes from pos on, at least 2 of them unless the file ends sooner; count 0 at the end.
    struct Window {
        const unsigned char* bytes = nullptr;
        qint64 count = 0;
    };
    Window windowAt(qint64 pos);

    bool writeAt(qint64 pos, const void* source, qint64 n);
    bool truncate(qint64 size);
    // Waits until the written data is on the device, so that a late failure (a full disk) shows here.
    bool sync();

    int error() const { return error_; }

private:
    bool fill(qint64 pos);

    static constexpr qint64 BlockSize = 32 * 1024;
    int fd_ = -1;
    int error_ = 0;
    qint64 size_ = 0;
    std::time_t modificationTime_ = 0;
    std::vector<unsigned char> buffer_;
    qint64 bufferStart_ = 0;
    qint64 bufferCount_ = 0;
};
