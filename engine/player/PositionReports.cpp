/*
 * Turns sample positions into throttled progress reports by comparing each one with the last
 * reported.
 */
#include "engine/player/PositionReports.h"

#include <algorithm>

void PositionReports::restart(long rate)
{
    // next() caps its tenths far below this value, so the first call after a restart sees a move.
    lastOffset_ = lastTenths_ = UINT32_MAX;
    rate_ = std::max<long>(rate, 1);
}

PositionReports::Report PositionReports::next(int64_t position, int64_t length, bool always)
{
    // Rounded to the nearest step, so that a seek to offset/range reports that offset again.
    const uint32_t offset = length > 0
        ? uint32_t(std::min<int64_t>((position * EnginePositionRange + length / 2) / length, EnginePositionRange))
        : 0;
    // The cap keeps tenths * 100 within 32 bits; at rate 44100, position 66150 gives 15 tenths,
    // reported as 1500 ms.
    const uint32_t tenths = uint32_t(std::min<int64_t>(position * 10 / rate_, UINT32_MAX / 100));
    constexpr auto MinReportInterval = std::chrono::milliseconds(15);
    const auto now = std::chrono::steady_clock::now();
    const bool moved = offset != lastOffset_ || tenths != lastTenths_;
    // A report held back leaves the last values as they were, so the move still counts at a later
    // call.
    if (!always && (!moved || (offset != EnginePositionRange && now - lastReport_ < MinReportInterval)))
        return {};
    lastReport_ = now;
    Report report;
    if (always || offset != lastOffset_)
        report.offset = offset;
    if (always || tenths != lastTenths_)
        report.milliseconds = tenths * 100;
    lastOffset_ = offset;
    lastTenths_ = tenths;
    return report;
}
