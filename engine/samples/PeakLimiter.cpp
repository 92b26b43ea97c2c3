#include "engine/samples/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double LookAheadSeconds = 0.002;
constexpr double ReleaseSeconds = 0.1;

}  // namespace

void PeakLimiter::start(int channels, long rate, float gain, float ceiling)
{
    channels_ = std::max(channels, 1);
    rate_ = rate;
    gain_ = gain;
    ceiling_ = ceiling;
    lookAhead_ = std::max<size_t>(1, size_t(std::lround(LookAheadSeconds * double(rate))));
    release_ = float(1 - std::exp(-1.0 / (ReleaseSeconds * double(rate))));
    restart();
}

void PeakLimiter::restart()
{
    if (rate_ == 0)
        return;
    peaks_.emplace(channels_, rate_);
    seen_ = 0;
    lowest_.clear();
    released_ = 1;
    ramp_.assign(lookAhead_, 1.0f);
    rampAt_ = 0;
    rampSum_ = double(lookAhead_);
    delayed_.clear();
    lowestGain_ = 1;
}

double PeakLimiter::deepestDb() const
{
    return lowestGain_ < 1 ? -20 * std::log10(double(lowestGain_)) : 0.0;
}

void PeakLimiter::convert(std::vector<unsigned char>* pcm, bool last)
{
    if (!isActive())
        return;
    const size_t frames = pcm->size() / sizeof(float) / size_t(channels_);
    const size_t before = delayed_.size();
    delayed_.resize(before + frames * size_t(channels_));
    float* in = delayed_.data() + before;
    std::memcpy(in, pcm->data(), frames * size_t(channels_) * sizeof(float));
    for (size_t i = 0; i < frames * size_t(channels_); ++i)
        in[i] *= gain_;
    bounds_.resize(frames);
    peaks_->add(in, frames, ceiling_, bounds_.data());
    gains_.clear();
    settle(bounds_.data(), frames, &gains_);
    if (last) {
        // The last frames' peaks, then the silence after the song: nothing more to hold down.
        bounds_.assign(InterSamplePeaks::Latency, 0.0f);
        peaks_->flush(bounds_.data());
        bounds_.resize(InterSamplePeaks::Latency + lookAhead_ + 2 * Hold, 0.0f);
        settle(bounds_.data(), bounds_.size(), &gains_);
    }
    // The frames settled, with their gains, go out; the rest wait for the peaks after them.
    const size_t out = std::min(gains_.size(), delayed_.size() / size_t(channels_));
    pcm->resize(out * size_t(channels_) * sizeof(float));
    auto* samples = reinterpret_cast<float*>(pcm->data());
    if (std::all_of(gains_.begin(), gains_.begin() + long(out), [](float gain) { return gain == 1.0f; }))
        std::memcpy(samples, delayed_.data(), out * size_t(channels_) * sizeof(float));
    else
        for (size_t frame = 0; frame < out; ++frame)
            for (int channel = 0; channel < channels_; ++channel) {
                const size_t i = frame * size_t(channels_) + size_t(channel);
                samples[i] = delayed_[i] * gains_[frame];
            }
    delayed_.erase(delayed_.begin(), delayed_.begin() + long(out * size_t(channels_)));
}

// A frame m's gain: the lowest bound ceiling / peak of the frames m - Hold to m + lookAhead - 1 + Hold, let back up no
// faster than the release, then averaged over the frames m - lookAhead + 1 to m. Every frame within Hold of a peak
// averages gains that each looked at that peak: none passes its bound.
void PeakLimiter::settle(const float* bounds, size_t count, std::vector<float>* out)
{
    const int64_t reach = int64_t(lookAhead_) - 1 + int64_t(Hold);  // how far the window looks ahead
    // Nothing held down, nothing to hold down in these frames: the whole gain for as many frames, at once.
    if (idle() && seen_ >= int64_t(InterSamplePeaks::Latency) + reach
        && std::all_of(bounds, bounds + count, [this](float bound) { return bound <= ceiling_; })) {
        seen_ += int64_t(count);
        out->insert(out->end(), count, 1.0f);
        return;
    }
    for (size_t k = 0; k < count; ++k, ++seen_) {
        const int64_t frame = seen_ - int64_t(InterSamplePeaks::Latency);  // the frame this bound belongs to
        if (frame < 0)
            continue;
        // Frames under the ceiling allow the whole gain: only the others are kept for the window's lowest.
        if (bounds[k] > ceiling_) {
            const float allowed = ceiling_ / bounds[k];
            while (!lowest_.empty() && lowest_.back().second >= allowed)
                lowest_.pop_back();
            lowest_.emplace_back(frame, allowed);
        }
        const int64_t settled = frame - reach;
        if (settled < 0)
            continue;
        while (!lowest_.empty() && lowest_.front().first < settled - int64_t(Hold))
            lowest_.pop_front();
        if (idle()) {
            out->push_back(1.0f);
            continue;
        }
        released_ = std::min(lowest_.empty() ? 1.0f : lowest_.front().second, released_ + (1 - released_) * release_);
        rampSum_ += double(released_) - double(ramp_[rampAt_]);
        ramp_[rampAt_] = released_;
        rampAt_ = (rampAt_ + 1) % lookAhead_;
        const auto gain = float(rampSum_ / double(lookAhead_));
        lowestGain_ = std::min(lowestGain_, gain);
        out->push_back(gain);
    }
}
