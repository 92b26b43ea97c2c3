#pragma once
// Integrated loudness by ITU-R BS.1770 (the measure of EBU R128 and ReplayGain 2.0): the sound K-weighted (a high
// shelf near 1.7 kHz, then a high-pass near 38 Hz), its mean square taken over 400 ms blocks every 100 ms, the
// blocks below -70 LUFS gated out, then those 10 LU below the rest, and what remains averaged. Channels weigh 1
// each (left, right, or the one of mono). Also keeps the sample peak. Written for speed: it runs over every sample
// of a song beside its decoding, in double precision for the filters' poles near the unit circle.
#include <cstddef>
#include <vector>

class LoudnessMeter {
public:
    LoudnessMeter(int channels, int rate);

    // The next `frames` frames of interleaved samples (full scale at ±1.0).
    void add(const float* samples, size_t frames);

    // The integrated loudness in LUFS; -infinity for silence or less than one block.
    double integrated() const;
    // Of several meters' sound taken as one programme (an album).
    static double integrated(const std::vector<const LoudnessMeter*>& meters);
    // The largest magnitude of a sample so far (1.0: full scale).
    float peak() const { return peak_; }

private:
    // y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2] (direct form I: of its terms only the last
    // output's waits for the sample before, which keeps the chain from sample to sample short).
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };
    // A channel's last two samples, shelved samples and weighted samples.
    struct ChannelState {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
    };
    void filter(const float* samples, size_t frames);
    // Both channels of stereo at once, in the two lanes of a vector.
    void filterStereo(const float* samples, size_t frames);
    void endStep();

    int channels_;
    Biquad shelf_{};
    Biquad highPass_{};
    std::vector<ChannelState> state_;
    size_t stepFrames_;         // 100 ms
    size_t framesInStep_ = 0;
    double stepSquares_ = 0;    // of the step under way, all channels
    double lastSteps_[4] = {};  // the last four steps' sums of squares, a ring
    size_t steps_ = 0;
    std::vector<float> blocks_;  // each block's mean square, weighted channels summed
    float peak_ = 0;
};
