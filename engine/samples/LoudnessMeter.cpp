/*
 * Runs each channel through two filters, sums the squared results over 100 ms steps, and joins
 * every four successive steps into a block, storing its mean square. add cuts its input at step
 * boundaries and carries filter state and partial sums over, so callers may pass blocks of any
 * length. integrated only reads the stored blocks, so it can be asked midway or across several
 * meters. A step left unfinished at the end enters no block, though its samples count for the
 * peak.
 */
#include "engine/samples/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The K-weighting's two stages as analogue prototypes, brought to the sample rate by the bilinear transform with
// the frequency prewarped: at 48 kHz they are the coefficients BS.1770 lists.
constexpr double ShelfHz = 1681.974450955533;
constexpr double ShelfGainDb = 3.999843853973347;
constexpr double ShelfQ = 0.7071752369554196;
constexpr double HighPassHz = 38.13547087602444;
constexpr double HighPassQ = 0.5003270373238773;

constexpr double BlockOffset = -0.691;  // LUFS of a block: this plus 10 log10 of its mean square
constexpr double AbsoluteGateLufs = -70.0;
// A factor on mean squares, 10^(-10/10), so blocks are compared with the gate without taking
// logarithms.
constexpr double RelativeGateFactor = 0.1;  // 10 LU below the loudness of the blocks past the absolute gate

double lufsOf(double meanSquare)
{
    // A mean square of 1.0 gives -0.691 LUFS, and 0.1 gives -10.691.
    return BlockOffset + 10.0 * std::log10(meanSquare);
}

}  // namespace

// A step is a tenth of the rate to the nearest frame: 4410 at 44100 Hz, 1103 at 11025 Hz. It is at
// least 1, as a step of no frames would keep add looping forever.
LoudnessMeter::LoudnessMeter(int channels, int rate)
    : channels_(std::max(channels, 1)),
      state_(size_t(channels_)),
      stepFrames_(size_t(std::max((rate + 5) / 10, 1)))
{
    double k = std::tan(M_PI * ShelfHz / rate);
    const double vh = std::pow(10.0, ShelfGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / ShelfQ + k * k;
    // In the order b0, b1, b2, a1, a2, divided by a0 here so that the filter loops need not
    // divide.
    shelf_ = {(vh + vb * k / ShelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / ShelfQ + k * k) / a0,
              2.0 * (k * k - 1.0) / a0, (1.0 - k / ShelfQ + k * k) / a0};
    k = std::tan(M_PI * HighPassHz / rate);
    a0 = 1.0 + k / HighPassQ + k * k;
    // The first three stay undivided by a0, as in BS.1770's own table; dividing them would shift
    // every loudness.
    highPass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / HighPassQ + k * k) / a0};
}

void LoudnessMeter::add(const float* samples, size_t frames)
{
    while (frames > 0) {
        // framesInStep_ is below stepFrames_ whenever this is reached, so a run has at least one
        // frame and ends at the step's boundary at the latest.
        const size_t run = std::min(frames, stepFrames_ - framesInStep_);
#ifdef __SSE2__
        if (channels_ == 2)
            filterStereo(samples, run);
        else
#endif
            filter(samples, run);
        samples += run * size_t(channels_);
        frames -= run;
        framesInStep_ += run;
        if (framesInStep_ == stepFrames_)
            endStep();
    }
}

void LoudnessMeter::filter(const float* samples, size_t frames)
{
    const size_t channels = size_t(channels_);
    const Biquad s = shelf_;
    const Biquad h = highPass_;
    for (size_t c = 0; c < channels; ++c) {
        // Each channel goes through the whole run on a local copy of its state, stored back
        // afterwards so that the next run continues the filters without a break.
        ChannelState z = state_[c];
        double squares = 0;
        float peak = peak_;
        for (size_t i = 0; i < frames; ++i) {
            const float sample = samples[i * channels + c];
            peak = std::max(peak, std::fabs(sample));
            const double x = sample;
            // filterStereo subtracts its terms in this same order, the a1 term last; change both
            // together.
            const double y = s.b0 * x + s.b1 * z.x1 + s.b2 * z.x2 - s.a2 * z.y2 - s.a1 * z.y1;
            const double w = h.b0 * y + h.b1 * z.y1 + h.b2 * z.y2 - h.a2 * z.z2 - h.a1 * z.z1;
            // The list is built from the old values before it is assigned, so each sample moves
            // one place back without temporaries.
            z = {x, z.x1, y, z.y1, w, z.z1};
            squares += w * w;
        }
        state_[c] = z;
        // Channels are added, not averaged: the same sound on two channels measures about 3 dB
        // louder than on one.
        stepSquares_ += squares;
        peak_ = peak;
    }
}

#ifdef __SSE2__
void LoudnessMeter::filterStereo(const float* samples, size_t frames)
{
    const auto both = [](double value) { return _mm_set1_pd(value); };
    const __m128d sb0 = both(shelf_.b0), sb1 = both(shelf_.b1), sb2 = both(shelf_.b2);
    const __m128d sa1 = both(shelf_.a1), sa2 = both(shelf_.a2);
    const __m128d hb0 = both(highPass_.b0), hb1 = both(highPass_.b1), hb2 = both(highPass_.b2);
    const __m128d ha1 = both(highPass_.a1), ha2 = both(highPass_.a2);
    // _mm_set_pd takes the high lane first, so channel 0 lies in the low lane, where `store` below
    // expects it.
    const auto lanes = [&](double ChannelState::*field) { return _mm_set_pd(state_[1].*field, state_[0].*field); };
    __m128d x1 = lanes(&ChannelState::x1), x2 = lanes(&ChannelState::x2);
    __m128d y1 = lanes(&ChannelState::y1), y2 = lanes(&ChannelState::y2);
    __m128d z1 = lanes(&ChannelState::z1), z2 = lanes(&ChannelState::z2);
    __m128d squares = _mm_setzero_pd();
    __m128d peak = _mm_set1_pd(double(peak_));
    // All bits but the sign, so the AND gives the absolute value.
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
    for (size_t i = 0; i < frames; ++i) {
        // Loads one frame, two floats in eight bytes with no alignment needed, and widens it to
        // doubles.
        const __m128d x = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples + 2 * i))));
        peak = _mm_max_pd(peak, _mm_and_pd(x, magnitude));
        const __m128d shelfInputs = _mm_add_pd(_mm_add_pd(_mm_mul_pd(sb0, x), _mm_mul_pd(sb1, x1)), _mm_mul_pd(sb2, x2));
        const __m128d y = _mm_sub_pd(_mm_sub_pd(shelfInputs, _mm_mul_pd(sa2, y2)), _mm_mul_pd(sa1, y1));
        const __m128d highPassInputs = _mm_add_pd(_mm_add_pd(_mm_mul_pd(hb0, y), _mm_mul_pd(hb1, y1)), _mm_mul_pd(hb2, y2));
        const __m128d z = _mm_sub_pd(_mm_sub_pd(highPassInputs, _mm_mul_pd(ha2, z2)), _mm_mul_pd(ha1, z1));
        squares = _mm_add_pd(squares, _mm_mul_pd(z, z));
        // The older value is overwritten first; the other way round both would hold the newest
        // sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        z2 = z1;
        z1 = z;
    }
    const auto store = [&](double ChannelState::*field, __m128d value) {
        state_[0].*field = _mm_cvtsd_f64(value);
        state_[1].*field = _mm_cvtsd_f64(_mm_unpackhi_pd(value, value));
    };
    store(&ChannelState::x1, x1);
    store(&ChannelState::x2, x2);
    store(&ChannelState::y1, y1);
    store(&ChannelState::y2, y2);
    store(&ChannelState::z1, z1);
    store(&ChannelState::z2, z2);
    stepSquares_ += _mm_cvtsd_f64(squares) + _mm_cvtsd_f64(_mm_unpackhi_pd(squares, squares));
    // Each lane holds a value that began as a float, so narrowing it loses nothing.
    peak_ = float(std::max(_mm_cvtsd_f64(peak), _mm_cvtsd_f64(_mm_unpackhi_pd(peak, peak))));
}
#endif

void LoudnessMeter::endStep()
{
    // The fifth step lands in slot 0 again, over the oldest one.
    lastSteps_[steps_ % 4] = stepSquares_;
    ++steps_;
    stepSquares_ = 0;
    framesInStep_ = 0;
    // The first block comes with the fourth step, then one with each step, so blocks overlap by
    // three steps: ten steps give seven blocks.
    if (steps_ >= 4) {
        const double squares = lastSteps_[0] + lastSteps_[1] + lastSteps_[2] + lastSteps_[3];
        blocks_.push_back(float(squares / double(4 * stepFrames_)));
    }
}

double LoudnessMeter::integrated() const
{
    return integrated({this});
}

double LoudnessMeter::integrated(const std::vector<const LoudnessMeter*>& meters)
{
    // The gate turned back from LUFS into a mean square, about 1.17e-7.
    const double absoluteGate = std::pow(10.0, (AbsoluteGateLufs - BlockOffset) / 10.0);
    double sum = 0;
    size_t count = 0;
    for (const LoudnessMeter* meter : meters) {
        for (const float block : meter->blocks_) {
            if (block > absoluteGate) {
                sum += block;
                ++count;
            }
        }
    }
    if (count == 0)
        return -HUGE_VAL;
    // Blocks averaging -20 LUFS put the gate at -30. At an average of -65 it would fall to -75, so
    // the absolute gate holds instead.
    const double gate = std::max(absoluteGate, RelativeGateFactor * sum / double(count));
    sum = 0;
    count = 0;
    for (const LoudnessMeter* meter : meters) {
        for (const float block : meter->blocks_) {
            if (block > gate) {
                sum += block;
                ++count;
            }
        }
    }
    // `count` cannot be 0 here: the loudest block is at least the average and past the absolute
    // gate, so it passes both.
    return lufsOf(sum / double(count));
}
