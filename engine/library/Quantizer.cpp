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

// TPDF noise of under a step either way: the difference of two uniform values, the two halves of one step of a
// 32-bit xorshift generator (whose low bits are as good as its high ones, and whose period is 2^32 - 1). Plenty for
// dither, and cheap.
float Quantizer::noise()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(int(state_ & 0xFFFF) - int(state_ >> 16)) * (1.0f / 65536.0f);
}

void Quantizer::convert(std::vector<unsigned char>* pcm, int encoding)
{
    const size_t count = pcm->size() / sizeof(float);
    const size_t width = encoding == MPG123_ENC_SIGNED_16 ? 2 : encoding == MPG123_ENC_SIGNED_24 ? 3 : 4;
    float peak = peak_;
    if (encoding == MPG123_ENC_SIGNED_16) {  // the hot path: every sample of an Audio CD file after a rate change
        unsigned char* bytes = pcm->data();
        for (size_t i = 0; i < count; ++i) {
            float sample = 0;
            std::memcpy(&sample, bytes + i * sizeof(float), sizeof sample);
            sample *= gain_;
            peak = std::max(peak, std::fabs(sample));
            // Rounded half up: +32768.5 makes every value positive, where truncation is the floor.
            const float dithered = std::clamp(sample * 32768.0f + noise(), -32768.0f, 32767.0f);
            const auto rounded = int16_t(int(dithered + 32768.5f) - 32768);
            std::memcpy(bytes + i * sizeof rounded, &rounded, sizeof rounded);  // never past the sample just read
        }
        peak_ = peak;
        pcm->resize(count * width);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        float sample = 0;
        std::memcpy(&sample, pcm->data() + i * sizeof(float), sizeof(float));
        sample *= gain_;
        peak = std::max(peak, std::fabs(sample));
        unsigned char* out = pcm->data() + i * width;  // never past the sample just read
        if (encoding == MPG123_ENC_SIGNED_24) {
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
