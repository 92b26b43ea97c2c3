#pragma once
// Float samples (full scale at ±1.0) after a rate change or for a gain, brought to the WAV file's samples: the
// gain applied, then 16 bits with TPDF dither (noise of two uniform steps added before rounding, so that sound
// below the last bit stays sound in noise instead of being cut to silence; from a fixed seed, so a song gives the
// same file every time), 24 bits rounded, or float as they are. Also keeps the largest magnitude it gave, which
// says how far past full scale clipped samples went.
#include <cstdint>
#include <vector>

class Quantizer {
public:
    // Ready for a song from its start: the seed again, no peak.
    void restart();
    // The factor the samples are multiplied by (1: none).
    void setGain(float gain) { gain_ = gain; }
    float gain() const { return gain_; }
    // Replaces the float samples in `pcm` with samples of `encoding` (16-bit, 24-bit or float).
    void convert(std::vector<unsigned char>* pcm, int encoding);
    // The largest magnitude since the start, the gain applied (1.0: full scale).
    float peak() const { return peak_; }

private:
    float noise();

    static constexpr uint32_t Seed = 0x2545F491u;
    uint32_t state_ = Seed;
    float peak_ = 0;
    float gain_ = 1;
};
