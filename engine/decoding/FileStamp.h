#pragma once
// What tells a file's content apart from a later one without reading it: its identity on disk, size, and last
// change and modification times. Two stamps of one path differ when the file was cut, written or replaced
// between them.
#include <string>
#include <sys/stat.h>
#include <tuple>

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified {};
    timespec changed {};

    static FileStamp of(const std::string& path)
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return {};
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    }

    bool operator==(const FileStamp& other) const
    {
        const auto fields = [](const FileStamp& s) {
            return std::tuple(s.device, s.inode, s.size, s.modified.tv_sec, s.modified.tv_nsec, s.changed.tv_sec, s.changed.tv_nsec);
        };
        return fields(*this) == fields(other);
    }
};
