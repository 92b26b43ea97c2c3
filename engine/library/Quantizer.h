#pragma once
// Float samples (full scale at ±1.0) reduced to 16 bits after a rate change, with TPDF dither: noise of two
// uniform steps added before rounding, so that sound below the last bit stays sound in noise instead of being cut
// to silence. The noise comes from a fixed seed: a song gives the same file every time. Also keeps the largest
// magnitude it was given, which says how far past full scale clipped samples went.
#include <cstdint>
#include <vector>

class Quantizer {
public:
    // Ready for a song from its start: the seed again, no peak.
    void restart();
    // Replaces the float samples in `pcm` with 16-bit ones.
    void convert(std::vector<unsigned char>* pcm);
    // The largest magnitude given since the start (1.0: full scale).
    float peak() const { return peak_; }

private:
    float noise();

    static constexpr uint32_t Seed = 0x2545F491u;
    uint32_t state_ = Seed;
    float peak_ = 0;
};
