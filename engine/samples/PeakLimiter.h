#pragma once
// A look-ahead true-peak limiter: the samples get a gain (equal loudness's), and where the signal oversampled
// (InterSamplePeaks) would then pass the ceiling, the gain is lowered ahead of the peak, in a ramp over the
// look-ahead, and let back up after it, so that a song brought up to a loudness target reaches it and no point
// between its samples passes the ceiling. The gain at every frame within a few frames of a peak is at most what that
// peak allows: the lowest the peaks ahead and around allow, then held from rising fast (release), then averaged over
// the look-ahead, which keeps it under each peak's bound and smooth. The sound comes out the look-ahead late (a few
// milliseconds); the song's last samples give the rest, so that no frame is lost or added.
#include "engine/samples/InterSamplePeaks.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class PeakLimiter {
public:
    // Ready for a song of `channels` at `rate`, its samples multiplied by `gain` and held under `ceiling` (1.0: full
    // scale, as linear factors).
    void start(int channels, long rate, float gain, float ceiling);
    void stop()
    {
        peaks_.reset();
        rate_ = 0;
    }
    bool isActive() const { return peaks_.has_value(); }
    // The same song again from its start.
    void restart();

    // Replaces the float frames in `pcm` with those limited so far (fewer than given until `last`: the song ends
    // with them, and every frame is given out).
    void convert(std::vector<unsigned char>* pcm, bool last);
    // How far the limiter took the gain down at most, in dB (0: it never had to).
    double deepestDb() const;

private:
    // The frames' bounds in; the gains of the frames they settle out.
    void settle(const float* bounds, size_t count, std::vector<float>* out);
    // Nothing to hold down in the window, nothing held: the whole gain.
    bool idle() const { return lowest_.empty() && released_ == 1.0f && rampSum_ == double(lookAhead_); }

    std::optional<InterSamplePeaks> peaks_;
    int channels_ = 0;
    long rate_ = 0;
    float gain_ = 1;
    float ceiling_ = 1;
    size_t lookAhead_ = 1;  // frames of the ramp down to a peak
    float release_ = 0;     // the share of the way back up to no reduction each frame takes
    static constexpr size_t Hold = 6;  // frames on either side of a peak kept under its bound

    int64_t seen_ = 0;               // bounds taken so far (frames, once InterSamplePeaks' latency is past)
    std::deque<std::pair<int64_t, float>> lowest_;  // rising bounds in the window, the lowest first
    float released_ = 1;             // the gain after release, of the last frame settled
    std::vector<float> ramp_;        // the last lookAhead_ released gains, a ring
    size_t rampAt_ = 0;
    double rampSum_ = 0;
    std::vector<float> delayed_;     // frames given, not yet given out (with the gain applied)
    float lowestGain_ = 1;
    std::vector<float> bounds_, gains_;
};
