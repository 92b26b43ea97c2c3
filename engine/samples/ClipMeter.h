#pragma once
// Counts the samples of a WAV file at full scale, in 16 or 24 bits: sound louder than the format holds ends
// there, clipped (the decoder clips, as every decoder does, and the dither's rounding after a rate change does).
// Float samples are never clipped and are not counted.
#include "engine/decoding/Decoder.h"
#include "engine/decoding/SampleFormat.h"

#include <cstdint>
#include <string>

class ClipMeter {
public:
    void restart() { clipped_ = 0; }
    // Counts the full-scale samples among `size` bytes of samples in `format`.
    void count(const unsigned char* bytes, size_t size, const PcmFormat& format);
    int64_t clipped() const { return clipped_; }

    // The largest magnitude of `path`'s samples decoded in float with `layout`'s channels (1.0: full scale): how
    // far past full scale a song goes that was clipped in 16 or 24 bits. Negative when it cannot be decoded.
    static float peakOf(const std::string& path, const DecodedLayout& layout);
    // `peak` in decibels of full scale.
    static double decibels(float peak);

private:
    int64_t clipped_ = 0;
};
