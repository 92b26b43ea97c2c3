#pragma once
// The hidden name a WAV file is written under until it is complete: ".NAME.part-PID-N" beside its final name.
// The engine names its files so; a batch finds the ones whose process has gone by the same rule.
#include <cstdlib>
#include <string>
#include <sys/types.h>

namespace PartFiles {

inline std::string Name(const std::string& finalName, pid_t pid, unsigned counter)
{
    return "." + finalName + ".part-" + std::to_string(pid) + "-" + std::to_string(counter);
}

// The writing process of a file named by Name, or 0 for any other name.
inline pid_t WriterOf(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.')
        return 0;
    const size_t mark = name.rfind(".part-");
    if (mark == std::string::npos || mark < 2)
        return 0;
    const std::string rest = name.substr(mark + 6);  // PID-N
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()
        || rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos)
        return 0;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    return pid > 0 && pid <= 0x7FFFFFFF ? pid_t(pid) : 0;
}

}  // namespace PartFiles
