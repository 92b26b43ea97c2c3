/*
 * Measures integrated loudness after BS.1770, and the sample peak. Samples pass through two
 * filters for each channel, and their squares are summed over steps of a tenth of a second; four
 * steps in a row make a block, kept as its mean square. The filters' memory and the unfinished
 * step carry over between calls of add, so a song can come in pieces of any length. The blocks are
 * gated and averaged only when the loudness is asked for; an unfinished last step counts for the
 * peak but not for the loudness.
 */
#include "engine/library/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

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
constexpr double RelativeGateFactor = 0.1;  // 10 LU below the loudness of the blocks past the absolute gate

double lufsOf(double meanSquare)
{
    return BlockOffset + 10.0 * std::log10(meanSquare);
}

}  // namespace

// The step is rounded to whole frames: 4,410 at 44,100 Hz, 1,103 at 11,025 Hz. It is at least 1,
// since add would never get through its input with steps of 0.
LoudnessMeter::LoudnessMeter(int channels, int rate)
    : channels_(std::max(channels, 1)),
      state_(size_t(channels_)),
      stepFrames_(size_t(std::max((rate + 5) / 10, 1)))
{
    double k = std::tan(M_PI * ShelfHz / rate);
    // About 1.585, the shelf's gain at the top of the spectrum; at the bottom its gain is 1.
    const double vh = std::pow(10.0, ShelfGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / ShelfQ + k * k;
    shelf_ = {(vh + vb * k / ShelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / ShelfQ + k * k) / a0,
              2.0 * (k * k - 1.0) / a0, (1.0 - k / ShelfQ + k * k) / a0};
    k = std::tan(M_PI * HighPassHz / rate);
    a0 = 1.0 + k / HighPassQ + k * k;
    // The first three coefficients sum to zero, so a constant offset in the samples adds nothing
    // to the loudness once the filter has settled.
    highPass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / HighPassQ + k * k) / a0};
}

void LoudnessMeter::add(const float* samples, size_t frames)
{
    while (frames > 0) {
        // A run never crosses the end of a step. With steps of 4,410 frames, 10,000 frames go as
        // 4,410, 4,410 and 1,180, and the last step waits for the next call.
        const size_t run = std::min(frames, stepFrames_ - framesInStep_);
        // Mono and stereo get code with a fixed channel count, which the compiler can unroll; 0
        // means the count is known only at run time.
        if (channels_ == 2)
            filter<2>(samples, run);
        else if (channels_ == 1)
            filter<1>(samples, run);
        else
            filter<0>(samples, run);
        samples += run * size_t(channels_);
        frames -= run;
        framesInStep_ += run;
        if (framesInStep_ == stepFrames_)
            endStep();
    }
}

template <int Channels>
void LoudnessMeter::filter(const float* samples, size_t frames)
{
    const size_t channels = Channels > 0 ? size_t(Channels) : size_t(channels_);
    const Biquad s = shelf_;
    const Biquad h = highPass_;
    // Each channel's filters, sum of squares and peak apart, so that the channels' work overlaps.
    for (size_t c = 0; c < channels; c += (Channels > 0 ? Channels : 1)) {
        // With a fixed count one pass takes all channels side by side as lanes; otherwise each
        // channel gets a pass of its own over the samples.
        constexpr size_t Lanes = Channels > 0 ? size_t(Channels) : 1;
        ChannelState state[Lanes];
        double squares[Lanes] = {};
        float peak[Lanes] = {};
        for (size_t lane = 0; lane < Lanes; ++lane)
            state[lane] = state_[c + lane];
        for (size_t i = 0; i < frames; ++i) {
            for (size_t lane = 0; lane < Lanes; ++lane) {
                const float sample = samples[i * channels + c + lane];
                // Taken before the filters, so it is the peak of the samples as they came.
                peak[lane] = std::max(peak[lane], std::fabs(sample));
                ChannelState& z = state[lane];
                const double x = sample;
                // Both filters keep two stored values. The order matters: the output needs the old
                // first value, and the new first value needs the old second one.
                const double shelved = s.b0 * x + z.shelf1;
                z.shelf1 = s.b1 * x - s.a1 * shelved + z.shelf2;
                z.shelf2 = s.b2 * x - s.a2 * shelved;
                const double weighted = h.b0 * shelved + z.highPass1;
                z.highPass1 = h.b1 * shelved - h.a1 * weighted + z.highPass2;
                z.highPass2 = h.b2 * shelved - h.a2 * weighted;
                squares[lane] += weighted * weighted;
            }
        }
        for (size_t lane = 0; lane < Lanes; ++lane) {
            // Without this the next run would start from stale filter memory, and the result would
            // depend on how the input was cut.
            state_[c + lane] = state[lane];
            stepSquares_ += squares[lane];
            peak_ = std::max(peak_, peak[lane]);
        }
    }
}

void LoudnessMeter::endStep()
{
    // A ring of four: the fifth step overwrites the first, and its block covers steps two to five.
    // Blocks are thus 400 ms long and start 100 ms apart.
    lastSteps_[steps_ % 4] = stepSquares_;
    ++steps_;
    stepSquares_ = 0;
    framesInStep_ = 0;
    // Less than four full steps give no block, so the loudness of so short a sound is minus
    // infinity.
    if (steps_ >= 4) {
        const double squares = lastSteps_[0] + lastSteps_[1] + lastSteps_[2] + lastSteps_[3];
        // Divided by frames, not by samples: a block is the sum of its channels' mean squares.
        blocks_.push_back(float(squares / double(4 * stepFrames_)));
    }
}

double LoudnessMeter::integrated() const
{
    return integrated({this});
}

// The blocks of all meters are pooled and gated together, so a long song weighs more than a short
// one.
double LoudnessMeter::integrated(const std::vector<const LoudnessMeter*>& meters)
{
    // The inverse of lufsOf, about 1.17e-7, so that blocks are compared as mean squares without a
    // logarithm for each.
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
    // A mean of 0.01 is -20.69 LUFS and puts the gate at 0.001, or -30.69 LUFS. For very quiet
    // sound the absolute gate is the higher one and stays in force.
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
    // `count` cannot be 0 here: the loudest block is no lower than the mean, so it passes both
    // gates.
    return lufsOf(sum / double(count));
}
