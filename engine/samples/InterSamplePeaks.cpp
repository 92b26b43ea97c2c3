#include "engine/samples/InterSamplePeaks.h"

#include "engine/samples/Cpu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef TUNMILL_X86_DISPATCH
#include <immintrin.h>
#endif

namespace {

using Phases = InterSamplePeaks::Phases;
constexpr size_t Taps = InterSamplePeaks::Taps;

// The largest magnitude of the points of `phases` (the first `count` of them) between the frames of `line` (frames
// 0 to `frames`, rounded up to a multiple of eight, with the filter's history before them) into `between`, frame by
// frame: each tap's samples loaded once for all phases. The same sums in the same order on every path, so that every
// processor finds the same peaks.
#ifndef __SSE2__
void pointsPlain(const float* line, size_t frames, const Phases& phases, int count, float* between)
{
    for (size_t i = 0; i < frames; ++i) {
        float highest = 0;
        for (int p = 0; p < count; ++p) {
            float sum = 0;
            for (size_t tap = 0; tap < Taps; ++tap)
                sum += phases[size_t(p)][tap] * line[i - tap];
            highest = std::max(highest, std::abs(sum));
        }
        between[i] = highest;
    }
}
#endif

#ifdef __SSE2__
void pointsSse2(const float* line, size_t frames, const Phases& phases, int count, float* between)
{
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(INT32_MAX));
    for (size_t i = 0; i < frames; i += 4) {
        __m128 sums[3] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
        for (size_t tap = 0; tap < Taps; ++tap) {
            const __m128 x = _mm_loadu_ps(line + i - tap);
            for (int p = 0; p < 3; ++p)
                sums[p] = _mm_add_ps(sums[p], _mm_mul_ps(_mm_set1_ps(phases[size_t(p)][tap]), x));
        }
        __m128 highest = _mm_setzero_ps();
        for (int p = 0; p < count; ++p)
            highest = _mm_max_ps(highest, _mm_and_ps(sums[p], magnitude));
        _mm_storeu_ps(between + i, highest);
    }
}
#endif

#ifdef TUNMILL_X86_DISPATCH
__attribute__((target("avx2"))) void pointsAvx2(const float* line, size_t frames, const Phases& phases, int count, float* between)
{
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(INT32_MAX));
    for (size_t i = 0; i < frames; i += 8) {
        __m256 sums[3] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
        for (size_t tap = 0; tap < Taps; ++tap) {
            const __m256 x = _mm256_loadu_ps(line + i - tap);
            for (int p = 0; p < 3; ++p)
                sums[p] = _mm256_add_ps(sums[p], _mm256_mul_ps(_mm256_set1_ps(phases[size_t(p)][tap]), x));
        }
        __m256 highest = _mm256_setzero_ps();
        for (int p = 0; p < count; ++p)
            highest = _mm256_max_ps(highest, _mm256_and_ps(sums[p], magnitude));
        _mm256_storeu_ps(between + i, highest);
    }
}
#endif

// The largest magnitude among `count` samples, in vectors of four where there are (no chain of one sample waiting
// for the one before).
float highestMagnitude(const float* samples, size_t count)
{
    size_t i = 0;
    float highest = 0;
#ifdef __SSE2__
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(INT32_MAX));
    __m128 first = _mm_setzero_ps(), second = _mm_setzero_ps();
    for (; i + 8 <= count; i += 8) {
        first = _mm_max_ps(first, _mm_and_ps(_mm_loadu_ps(samples + i), magnitude));
        second = _mm_max_ps(second, _mm_and_ps(_mm_loadu_ps(samples + i + 4), magnitude));
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, _mm_max_ps(first, second));
    highest = std::max({lanes[0], lanes[1], lanes[2], lanes[3]});
#endif
    for (; i < count; ++i)
        highest = std::max(highest, std::abs(samples[i]));
    return highest;
}

void points(const float* line, size_t frames, const Phases& phases, int count, float* between)
{
#ifdef TUNMILL_X86_DISPATCH
    if (HasAvx2)
        return pointsAvx2(line, frames, phases, count, between);
#endif
#ifdef __SSE2__
    pointsSse2(line, frames, phases, count, between);
#else
    pointsPlain(line, frames, phases, count, between);
#endif
}

}  // namespace

InterSamplePeaks::InterSamplePeaks(int channels, long rate)
    : channels_(std::max(channels, 1)), factor_(rate < 96000 ? 4 : rate < 192000 ? 2 : 1),
      lines_(size_t(channels_), std::vector<float>(History + Block + 8))
{
    // A sinc cut off at the original rate's half, its taps spread over the phases; the middle tap (and every
    // factor-th from it, zeros) is the first phase: the sample itself, Latency frames back.
    const int taps = factor_ == 4 ? 49 : 25;
    const double middle = (taps - 1) / 2.0;
    for (int tap = 0; tap < taps; ++tap) {
        const int phase = tap % factor_;
        if (phase == 0)
            continue;
        const double x = (tap - middle) * std::numbers::pi / factor_;
        const double window = 0.5 * (1 - std::cos(2 * std::numbers::pi * tap / (taps - 1)));
        phases_[size_t(phase - 1)][size_t(tap / factor_)] = float(std::sin(x) / x * window);
    }
    for (const std::array<float, Taps>& phase : phases_) {
        float sum = 0;
        for (const float c : phase)
            sum += std::abs(c);
        filterGain_ = std::max(filterGain_, sum);
    }
    between_.resize(Block + 8);
    pointsOfChannel_.resize(Block + 8);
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
        reach = std::max(reach, highestMagnitude(line, History));
        for (size_t i = 0; i < frames; ++i)
            line[History + i] = samples[i * size_t(channels_) + size_t(channel)];
        newest = std::max(newest, highestMagnitude(line + History, frames));
    }
    reach = std::max(reach, newest);
    float peak = newest;
    const bool oversampled = factor_ > 1 && reach * filterGain_ > level;
    // The loops below run over whole blocks (what lies past `frames` is left unused), which the compiler makes
    // vector code of.
    float* between = between_.data();
    std::fill_n(between, Block, oversampled ? 0.0f : reach * filterGain_);
    if (oversampled) {
        // The points between frames n - Latency and n - Latency + 1, channel by channel.
        float* points = pointsOfChannel_.data();
        for (int channel = 0; channel < channels_; ++channel) {
            ::points(lines_[size_t(channel)].data() + History, frames, phases_, factor_ - 1, points);
            for (size_t i = 0; i < Block; ++i)
                between[i] = std::max(between[i], points[i]);
        }
        for (size_t i = 0; i < frames; ++i)
            peak = std::max(peak, between[i]);
    }
    // A frame's peak: its own samples and the points on both sides of it (a bound, where the block cannot reach the
    // level).
    if (framePeaks != nullptr && !oversampled) {
        std::fill_n(framePeaks, frames, std::max(reach * filterGain_, lastBetween_));
    } else if (framePeaks != nullptr) {
        float* own = pointsOfChannel_.data();
        std::fill_n(own, Block, 0.0f);
        for (int channel = 0; channel < channels_; ++channel) {
            const float* line = lines_[size_t(channel)].data() + History - Latency;
            for (size_t i = 0; i < Block; ++i)
                own[i] = std::max(own[i], std::abs(line[i]));
        }
        framePeaks[0] = std::max({own[0], lastBetween_, between[0]});
        for (size_t i = 1; i < frames; ++i)
            framePeaks[i] = std::max({own[i], between[i - 1], between[i]});
    }
    lastBetween_ = between[frames - 1];
    for (std::vector<float>& line : lines_)
        std::copy_n(line.begin() + long(frames), History, line.begin());
    return peak;
}
