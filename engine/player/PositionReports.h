#pragma once
// When a player tells where its song is: the position in steps of the song's length and the clock in tenths of a
// second, each when it moved. A song decoded into a file passes all its steps in a fraction of a second, and
// reporting each would keep the receiving window busy painting: at most one report per display frame, and always
// the end.
#include "engine/player/EngineCommands.h"

#include <chrono>
#include <cstdint>
#include <optional>

class PositionReports {
public:
    struct Report {
        std::optional<uint32_t> offset;        // of EnginePositionRange
        std::optional<uint32_t> milliseconds;  // whole tenths of a second
    };

    // A song of `rate` samples per second: its first report is made whatever it says.
    void restart(long rate);
    // What to report at `position` of `length` samples (`always`: all of it, moved or not).
    Report next(int64_t position, int64_t length, bool always);

private:
    uint32_t lastOffset_ = UINT32_MAX;
    uint32_t lastTenths_ = UINT32_MAX;
    long rate_ = 1;
    std::chrono::steady_clock::time_point lastReport_;
};
