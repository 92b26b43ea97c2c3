#pragma once
// The true peak of a signal as ITU-R BS.1770-4 defines it: the highest magnitude of the signal oversampled four
// times (at rates under 96 kHz), where a sample peak misses what lies between the samples.
#include "engine/samples/InterSamplePeaks.h"

#include <algorithm>
#include <cstddef>

class TruePeakMeter {
public:
    TruePeakMeter(int channels, long rate) : peaks_(channels, rate) {}

    // `frames` frames of float samples (full scale at ±1.0) in the meter's channels.
    void add(const float* samples, size_t frames) { peak_ = std::max(peak_, peaks_.add(samples, frames, peak_)); }
    // The highest true peak of any channel so far (1.0: full scale).
    double peak() const { return peak_; }

private:
    InterSamplePeaks peaks_;
    float peak_ = 0;
};
