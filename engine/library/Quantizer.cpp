#include "engine/library/Quantizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

void Quantizer::convert(std::vector<unsigned char>* pcm)
{
    const size_t count = pcm->size() / sizeof(float);
    float peak = peak_;
    for (size_t i = 0; i < count; ++i) {
        float sample = 0;
        std::memcpy(&sample, pcm->data() + i * sizeof(float), sizeof(float));
        peak = std::max(peak, std::fabs(sample));
        const float dithered = sample * 32768.0f + (noise() - noise());
        const auto rounded = int16_t(std::clamp(std::floor(dithered + 0.5f), -32768.0f, 32767.0f));
        std::memcpy(pcm->data() + i * sizeof(int16_t), &rounded, sizeof(int16_t));
    }
    peak_ = peak;
    pcm->resize(count * sizeof(int16_t));
}
