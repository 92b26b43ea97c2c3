#pragma once
// A playing time as people write it: the minutes, as many as there are, and two-digit seconds ("0:29",
// "165:00"). Plain C++, so that the engine's notes and the status bar's totals write times alike.
#include <cstdint>
#include <string>

inline std::string minutesSeconds(int64_t seconds)
{
    const std::string twoDigits = std::to_string(100 + seconds % 60).substr(1);
    return std::to_string(seconds / 60) + ":" + twoDigits;
}
