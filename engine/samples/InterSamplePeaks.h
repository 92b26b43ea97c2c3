#pragma once
// The peaks between samples, as ITU-R BS.1770-4 finds true peak: the signal oversampled four times (twice from
// 96 kHz, not at all from 192 kHz) by a Hann-windowed sinc of 49 taps, the magnitudes of the oversampled points
// taken with the samples'. Blocks that cannot reach a level the caller names (their samples' magnitude times the
// most the filter can add up) are not oversampled: a meter whose peak is already high, or a limiter on a stretch
// well under its ceiling, costs little.
#include <array>
#include <cstddef>
#include <vector>

class InterSamplePeaks {
public:
    // A frame's peak takes in the oversampled points up to its neighbours, which the filter reaches this many
    // frames later: frame peaks come that far behind their frames.
    static constexpr size_t Latency = 6;

    InterSamplePeaks(int channels, long rate);

    // The next `frames` frames of interleaved float samples (full scale at ±1.0). Returns the highest magnitude
    // among them and the oversampled points between them, or, where that cannot pass `level`, their highest
    // sample. `framePeaks`, where given, gets one value per frame: the highest magnitude of the frame Latency
    // frames earlier and of the points between it and its neighbours, in any channel (at most `level`, where a
    // block cannot pass it: a bound then, not a measure).
    float add(const float* samples, size_t frames, float level, float* framePeaks = nullptr);
    // The frames still to come after the last, as silence: the last Latency frames' peaks into `framePeaks`.
    void flush(float* framePeaks);

    // The interpolating phases (the first, the sample itself, aside), of Taps taps each (zeros where one has fewer).
    static constexpr size_t Taps = 12;
    using Phases = std::array<std::array<float, Taps>, 3>;

private:
    static constexpr size_t History = 12;  // frames the filter reaches back
    static constexpr size_t Block = 512;
    float addBlock(const float* samples, size_t frames, float level, float* framePeaks);

    int channels_;
    int factor_;
    Phases phases_ {};
    float filterGain_ = 1;                    // the largest sum of a phase's coefficients' magnitudes
    std::vector<std::vector<float>> lines_;   // each channel's history, then the block's samples
    std::vector<float> between_;              // per frame of a block: the highest oversampled point before it
    std::vector<float> pointsOfChannel_;      // the same, of one channel
    float lastBetween_ = 0;                   // that of the last frame of the block before
};
