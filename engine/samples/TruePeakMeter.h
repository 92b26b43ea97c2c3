#pragma once
// The true peak of a signal as ITU-R BS.1770-4 defines it: the highest magnitude of the signal oversampled four
// times (at rates under 96 kHz), where a sample peak misses what lies between the samples. Measured by libebur128.
#include <cstddef>
#include <memory>

class TruePeakMeter {
public:
    TruePeakMeter(int channels, long rate);
    TruePeakMeter(TruePeakMeter&&) noexcept;
    TruePeakMeter& operator=(TruePeakMeter&&) noexcept;
    ~TruePeakMeter();

    // `frames` frames of float samples (full scale at ±1.0) in the meter's channels.
    void add(const float* samples, size_t frames);
    // The highest true peak of any channel so far (1.0: full scale).
    double peak() const;

private:
    struct State;  // libebur128's
    std::unique_ptr<State> state_;
    int channels_ = 0;
};
