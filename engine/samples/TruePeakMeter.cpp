#include "engine/samples/TruePeakMeter.h"

#include <ebur128.h>

#include <algorithm>

struct TruePeakMeter::State {
    explicit State(ebur128_state* meter) : meter(meter) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { ebur128_destroy(&meter); }
    ebur128_state* meter;
};

TruePeakMeter::TruePeakMeter(int channels, long rate)
    : state_(std::make_unique<State>(ebur128_init(unsigned(channels), static_cast<unsigned long>(rate), EBUR128_MODE_TRUE_PEAK))),
      channels_(channels)
{
}

TruePeakMeter::TruePeakMeter(TruePeakMeter&&) noexcept = default;
TruePeakMeter& TruePeakMeter::operator=(TruePeakMeter&&) noexcept = default;
TruePeakMeter::~TruePeakMeter() = default;

void TruePeakMeter::add(const float* samples, size_t frames)
{
    if (state_ && state_->meter != nullptr && frames > 0)
        ebur128_add_frames_float(state_->meter, samples, frames);
}

double TruePeakMeter::peak() const
{
    double highest = 0;
    for (int channel = 0; state_ && state_->meter != nullptr && channel < channels_; ++channel) {
        double peak = 0;
        if (ebur128_true_peak(state_->meter, unsigned(channel), &peak) == EBUR128_SUCCESS)
            highest = std::max(highest, peak);
    }
    return highest;
}
