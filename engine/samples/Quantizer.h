#pragma once
// Float samples (full scale at ±1.0) after a rate change or for a gain, brought to the WAV file's samples: the
// gain applied, then 16 bits with TPDF dither (noise of two uniform steps added before rounding, so that sound
// below the last bit stays sound in noise instead of being cut to silence; from a fixed seed, so a song gives the
// same file every time), 8 bits with dither as well, 24 or 32 bits rounded, G.711 mu-law or A-law from the dithered
// 16 bits, or float as they are. Also keeps the largest magnitude it gave, which
// says how far past full scale clipped samples went.
#include <cstddef>
#include <cstdint>
#include <vector>

class Quantizer {
public:
    // Ready for a song from its start: the seed again, no peak.
    void restart();
    // The factor the samples are multiplied by (1: none).
    void setGain(float gain) { gain_ = gain; }
    float gain() const { return gain_; }
    // Replaces the float samples in `pcm` with samples of `encoding` (any of PcmFormat's).
    void convert(std::vector<unsigned char>* pcm, int encoding);
    // The largest magnitude since the start, the gain applied (1.0: full scale).
    float peak() const { return peak_; }

    // Eight generators of noise, one for each sample of eight in a row of the song (whatever pieces its samples come
    // in), so that eight samples are dithered at once: two vectors of four, whose steps do not wait for each other.
    static constexpr int Lanes = 8;
    static constexpr uint32_t Seeds[Lanes] = {0x2545F491u, 0x9E3779B9u, 0x7F4A7C15u, 0xBF58476Du,
                                              0x94D049BBu, 0x369DEA0Fu, 0xDB4F0B91u, 0x1B873593u};

private:
    // The next generator's noise.
    float noise();
    // The hot path, 16 bits: of the `count` samples in `bytes`, those from `from` (the first generator's) on, eight
    // at a time; where it stopped (the rest, under eight, are left to the caller).
    size_t toSixteenBits(unsigned char* bytes, size_t from, size_t count, float* peak);

    uint32_t state_[Lanes] = {Seeds[0], Seeds[1], Seeds[2], Seeds[3], Seeds[4], Seeds[5], Seeds[6], Seeds[7]};
    int lane_ = 0;  // the next sample's generator
    float peak_ = 0;
    float gain_ = 1;
};
