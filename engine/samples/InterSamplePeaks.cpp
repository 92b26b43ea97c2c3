#include "engine/samples/InterSamplePeaks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

InterSamplePeaks::InterSamplePeaks(int channels, long rate)
    : channels_(std::max(channels, 1)), factor_(rate < 96000 ? 4 : rate < 192000 ? 2 : 1),
      lines_(size_t(channels_), std::vector<float>(History + Block))
{
    // A sinc cut off at the original rate's half, its taps spread over the phases; the middle tap (and every
    // factor-th from it, zeros) is the first phase: the sample itself, Latency frames back.
    const int taps = factor_ == 4 ? 49 : 25;
    const double middle = (taps - 1) / 2.0;
    phases_.assign(size_t(factor_ - 1), {});
    for (int tap = 0; tap < taps; ++tap) {
        const int phase = tap % factor_;
        if (phase == 0)
            continue;
        const double x = (tap - middle) * std::numbers::pi / factor_;
        const double window = 0.5 * (1 - std::cos(2 * std::numbers::pi * tap / (taps - 1)));
        phases_[size_t(phase - 1)].push_back(float(std::sin(x) / x * window));
    }
    for (const std::vector<float>& phase : phases_) {
        float sum = 0;
        for (const float c : phase)
            sum += std::abs(c);
        filterGain_ = std::max(filterGain_, sum);
    }
    between_.resize(Block);
}

float InterSamplePeaks::add(const float* samples, size_t frames, float level, float* framePeaks)
{
    float peak = 0;
    for (size_t done = 0; done < frames;) {
        const size_t block = std::min(Block, frames - done);
        peak = std::max(peak, addBlock(samples + done * size_t(channels_), block, level, framePeaks ? framePeaks + done : nullptr));
        done += block;
    }
    return peak;
}

void InterSamplePeaks::flush(float* framePeaks)
{
    const std::vector<float> silence(Latency * size_t(channels_));
    addBlock(silence.data(), Latency, 0, framePeaks);
}

float InterSamplePeaks::addBlock(const float* samples, size_t frames, float level, float* framePeaks)
{
    // The block's samples behind each channel's history; their highest magnitude, and the history's.
    float newest = 0, reach = 0;
    for (int channel = 0; channel < channels_; ++channel) {
        float* line = lines_[size_t(channel)].data();
        for (size_t i = 0; i < History; ++i)
            reach = std::max(reach, std::abs(line[i]));
        for (size_t i = 0; i < frames; ++i) {
            line[History + i] = samples[i * size_t(channels_) + size_t(channel)];
            newest = std::max(newest, std::abs(line[History + i]));
        }
    }
    reach = std::max(reach, newest);
    float peak = newest;
    const bool oversampled = factor_ > 1 && reach * filterGain_ > level;
    std::fill_n(between_.begin(), frames, oversampled ? 0.0f : reach * filterGain_);
    if (oversampled) {
        // Each phase over the whole block at once: the points between frames n - Latency and n - Latency + 1.
        for (int channel = 0; channel < channels_; ++channel) {
            const float* line = lines_[size_t(channel)].data() + History;
            for (const std::vector<float>& phase : phases_) {
                float sums[Block] = {};
                for (size_t tap = 0; tap < phase.size(); ++tap) {
                    const float c = phase[tap];
                    const float* from = line - tap;
                    for (size_t i = 0; i < frames; ++i)
                        sums[i] += c * from[i];
                }
                for (size_t i = 0; i < frames; ++i)
                    between_[i] = std::max(between_[i], std::abs(sums[i]));
            }
        }
        for (size_t i = 0; i < frames; ++i)
            peak = std::max(peak, between_[i]);
    }
    // A frame's peak: its own samples and the points on both sides of it.
    if (framePeaks != nullptr)
        for (size_t i = 0; i < frames; ++i) {
            float own = 0;
            for (int channel = 0; channel < channels_; ++channel)
                own = std::max(own, std::abs(lines_[size_t(channel)][History + i - Latency]));
            const float before = i == 0 ? lastBetween_ : between_[i - 1];
            framePeaks[i] = std::max({own, before, between_[i]});
        }
    lastBetween_ = between_[frames - 1];
    for (std::vector<float>& line : lines_)
        std::copy_n(line.begin() + long(frames), History, line.begin());
    return peak;
}
