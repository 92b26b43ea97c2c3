#include "engine/library/Quantizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mpg123.h>

void Quantizer::restart()
{
    state_ = Seed;
    peak_ = 0;
}

// Uniform in [0, 1), from a 32-bit linear congruential generator: plenty for dither, and cheap.
float Quantizer::noise()
{
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) * (1.0f / 16777216.0f);
}

void Quantizer::convert(std::vector<unsigned char>* pcm, int encoding)
{
    const size_t count = pcm->size() / sizeof(float);
    const size_t width = encoding == MPG123_ENC_SIGNED_16 ? 2 : encoding == MPG123_ENC_SIGNED_24 ? 3 : 4;
    float peak = peak_;
    for (size_t i = 0; i < count; ++i) {
        float sample = 0;
        std::memcpy(&sample, pcm->data() + i * sizeof(float), sizeof(float));
        sample *= gain_;
        peak = std::max(peak, std::fabs(sample));
        unsigned char* out = pcm->data() + i * width;  // never past the sample just read
        if (encoding == MPG123_ENC_SIGNED_16) {
            const float dithered = sample * 32768.0f + (noise() - noise());
            const auto rounded = int16_t(std::clamp(std::floor(dithered + 0.5f), -32768.0f, 32767.0f));
            std::memcpy(out, &rounded, sizeof rounded);
        } else if (encoding == MPG123_ENC_SIGNED_24) {
            const auto rounded = int32_t(std::clamp(std::floor(sample * 8388608.0f + 0.5f), -8388608.0f, 8388607.0f));
            for (int byte = 0; byte < 3; ++byte)
                out[byte] = (unsigned char)(uint32_t(rounded) >> (8 * byte));
        } else {
            std::memcpy(out, &sample, sizeof sample);
        }
    }
    peak_ = peak;
    pcm->resize(count * width);
}
