#pragma once
// The hidden name a WAV file is written under until it is complete: ".tunmill-PID-N.part" in the folder of its
// final name. It is short whatever the final name is, so any name the file system takes as the final one can be
// written. The engine names its files so, and holds a lock on each (flock) until it has its final name; a batch
// finds the ones left by writers that were killed by the same rules (also in the form of earlier versions,
// ".NAME.part-PID-N").
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace PartFiles {

inline std::string name(pid_t pid, unsigned counter)
{
    return ".tunmill-" + std::to_string(pid) + "-" + std::to_string(counter) + ".part";
}

namespace Detail {

// "PID-N" with both numbers in decimal: the PID, or 0.
inline pid_t pidOf(const std::string& pidDashNumber)
{
    const size_t dash = pidDashNumber.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == pidDashNumber.size()
        || pidDashNumber.find_first_not_of("0123456789-") != std::string::npos
        || pidDashNumber.find('-', dash + 1) != std::string::npos)
        return 0;
    const long pid = std::strtol(pidDashNumber.substr(0, dash).c_str(), nullptr, 10);
    return pid > 0 && pid <= 0x7FFFFFFF ? pid_t(pid) : 0;
}

}  // namespace Detail

// The writing process of a file named by Name (or by the earlier form), or 0 for any other name.
inline pid_t writerOf(const std::string& name)
{
    const std::string prefix = ".tunmill-", suffix = ".part";
    if (name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return Detail::pidOf(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    if (name.size() < 2 || name[0] != '.')
        return 0;
    const size_t mark = name.rfind(".part-");
    return mark == std::string::npos || mark < 2 ? 0 : Detail::pidOf(name.substr(mark + 6));
}

// The writer's mark on its part file, held for as long as any descriptor of `fd`'s open file is open; false when
// it cannot be taken (a file system without locks).
inline bool hold(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A part file at `path` named by `name` that no writer works on any more: nobody holds its lock, and its writer's
// process has ended, or the file has not changed for a minute (the process number may live again in another
// program, after a restart or by chance). A file a writer has just made, before it takes the lock, is fresh.
inline bool isStale(const std::string& path, const std::string& name)
{
    const pid_t writer = writerOf(name);
    if (writer <= 0)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    const bool changedLately = ::fstat(fd, &info) != 0 || std::time(nullptr) - info.st_mtime < 60;
    ::close(fd);
    const bool ended = ::kill(writer, 0) != 0 && errno == ESRCH;
    return !held && (ended || !changedLately);
}

}  // namespace PartFiles
