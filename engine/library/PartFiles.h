#pragma once
// The hidden name a WAV file is written under until it is complete: ".tunmill-PID-N.part" in the folder of its
// final name. It is short whatever the final name is, so any name the file system takes as the final one can be
// written. The engine names its files so; a batch finds the ones whose process has gone by the same rule (also
// in the form of earlier versions, ".NAME.part-PID-N").
#include <cstdlib>
#include <string>
#include <sys/types.h>

namespace PartFiles {

inline std::string Name(pid_t pid, unsigned counter)
{
    return ".tunmill-" + std::to_string(pid) + "-" + std::to_string(counter) + ".part";
}

namespace Detail {

// "PID-N" with both numbers in decimal: the PID, or 0.
inline pid_t PidOf(const std::string& pidDashNumber)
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
inline pid_t WriterOf(const std::string& name)
{
    const std::string prefix = ".tunmill-", suffix = ".part";
    if (name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return Detail::PidOf(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    if (name.size() < 2 || name[0] != '.')
        return 0;
    const size_t mark = name.rfind(".part-");
    return mark == std::string::npos || mark < 2 ? 0 : Detail::PidOf(name.substr(mark + 6));
}

}  // namespace PartFiles
