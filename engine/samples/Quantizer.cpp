#include "engine/samples/Quantizer.h"

#include "engine/decoding/SampleFormat.h"
#include "engine/samples/Cpu.h"
#include "engine/samples/G711.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mpg123.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef TUNMILL_X86_DISPATCH
#include <immintrin.h>

namespace {

// The 16-bit hot path in one vector of eight, where the processor has AVX2: the same steps, lane for lane, as the
// two vectors of four below (and so the same samples), from sample `from` on. Returns where it stopped.
__attribute__((target("avx2"))) size_t toSixteenBitsAvx2(unsigned char* bytes, size_t from, size_t count, float gain, uint32_t* states,
                                                         float* peak)
{
    __m256i state = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(states));
    __m256 peaks = _mm256_set1_ps(*peak);
    const __m256 gains = _mm256_set1_ps(gain);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(INT32_MAX));
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    size_t i = from;
    for (; i + 8 <= count; i += 8) {
        state = _mm256_xor_si256(state, _mm256_slli_epi32(state, 13));
        state = _mm256_xor_si256(state, _mm256_srli_epi32(state, 17));
        state = _mm256_xor_si256(state, _mm256_slli_epi32(state, 5));
        const __m256i halves = _mm256_sub_epi32(_mm256_and_si256(state, low), _mm256_srli_epi32(state, 16));
        const __m256 noise = _mm256_mul_ps(_mm256_cvtepi32_ps(halves), _mm256_set1_ps(1.0f / 65536.0f));
        const __m256 sample = _mm256_mul_ps(_mm256_loadu_ps(reinterpret_cast<const float*>(bytes + i * sizeof(float))), gains);
        peaks = _mm256_max_ps(_mm256_and_ps(sample, magnitude), peaks);
        __m256 dithered = _mm256_add_ps(_mm256_mul_ps(sample, _mm256_set1_ps(32768.0f)), noise);
        dithered = _mm256_min_ps(_mm256_max_ps(dithered, _mm256_set1_ps(-32768.0f)), _mm256_set1_ps(32767.0f));
        const __m256i rounded =
            _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_add_ps(dithered, _mm256_set1_ps(32768.5f))), _mm256_set1_epi32(32768));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i * sizeof(int16_t)),
                         _mm_packs_epi32(_mm256_castsi256_si128(rounded), _mm256_extracti128_si256(rounded, 1)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(states), state);
    alignas(32) float lanes[8];
    _mm256_store_ps(lanes, peaks);
    *peak = *std::max_element(std::begin(lanes), std::end(lanes));
    return i;
}

}  // namespace
#endif

void Quantizer::restart()
{
    std::copy(std::begin(Seeds), std::end(Seeds), state_);
    lane_ = 0;
    peak_ = 0;
}

// TPDF noise of under a step either way: the difference of two uniform values, the two halves of one step of a
// 32-bit xorshift generator (whose low bits are as good as its high ones, and whose period is 2^32 - 1). Plenty for
// dither, and cheap.
float Quantizer::noise()
{
    uint32_t& state = state_[lane_];
    lane_ = (lane_ + 1) % Lanes;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(int(state & 0xFFFF) - int(state >> 16)) * (1.0f / 65536.0f);
}

size_t Quantizer::toSixteenBits(unsigned char* bytes, size_t from, size_t count, float* peak)
{
#ifdef TUNMILL_X86_DISPATCH
    if (HasAvx2)
        return toSixteenBitsAvx2(bytes, from, count, gain_, state_, peak);
#endif
    size_t i = from;
#ifdef __SSE2__
    // The same steps as below, lane by lane: samples i to i + 3 from the first four generators, the next four from
    // the others.
    __m128i states[2] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(state_)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(state_ + 4))};
    __m128 peaks = _mm_set1_ps(*peak);
    const __m128 gain = _mm_set1_ps(gain_);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(INT32_MAX));
    const __m128i low = _mm_set1_epi32(0xFFFF);
    const auto four = [&](__m128i& state, size_t at) {
        state = _mm_xor_si128(state, _mm_slli_epi32(state, 13));
        state = _mm_xor_si128(state, _mm_srli_epi32(state, 17));
        state = _mm_xor_si128(state, _mm_slli_epi32(state, 5));
        const __m128i halves = _mm_sub_epi32(_mm_and_si128(state, low), _mm_srli_epi32(state, 16));
        const __m128 noise = _mm_mul_ps(_mm_cvtepi32_ps(halves), _mm_set1_ps(1.0f / 65536.0f));
        const __m128 sample = _mm_mul_ps(_mm_loadu_ps(reinterpret_cast<const float*>(bytes + at * sizeof(float))), gain);
        peaks = _mm_max_ps(_mm_and_ps(sample, magnitude), peaks);
        __m128 dithered = _mm_add_ps(_mm_mul_ps(sample, _mm_set1_ps(32768.0f)), noise);
        dithered = _mm_min_ps(_mm_max_ps(dithered, _mm_set1_ps(-32768.0f)), _mm_set1_ps(32767.0f));
        return _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(dithered, _mm_set1_ps(32768.5f))), _mm_set1_epi32(32768));
    };
    for (; i + Lanes <= count; i += Lanes) {
        const __m128i first = four(states[0], i);
        const __m128i second = four(states[1], i + 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i * sizeof(int16_t)), _mm_packs_epi32(first, second));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state_), states[0]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state_ + 4), states[1]);
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, peaks);
    *peak = *std::max_element(std::begin(lanes), std::end(lanes));
#else
    (void)bytes;
    (void)count;
    (void)peak;
#endif
    return i;
}

void Quantizer::convert(std::vector<unsigned char>* pcm, int encoding)
{
    if (encoding == MPG123_ENC_ULAW_8 || encoding == MPG123_ENC_ALAW_8) {  // 16 bits, dithered, then each sample's G.711 code
        convert(pcm, MPG123_ENC_SIGNED_16);
        for (size_t i = 0; i + 1 < pcm->size(); i += 2) {
            int16_t sample = 0;
            std::memcpy(&sample, pcm->data() + i, sizeof sample);
            (*pcm)[i / 2] = encoding == MPG123_ENC_ULAW_8 ? G711::muLawOf(sample) : G711::aLawOf(sample);  // never past the sample read
        }
        pcm->resize(pcm->size() / 2);
        return;
    }
    const size_t count = pcm->size() / sizeof(float);
    const size_t width = size_t(PcmFormat{0, 1, encoding}.bytesPerSample());
    float peak = peak_;
    if (encoding == MPG123_ENC_SIGNED_16) {  // the hot path: every sample of an Audio CD file after a rate change
        unsigned char* bytes = pcm->data();
        const auto one = [&](size_t i) {
            float sample = 0;
            std::memcpy(&sample, bytes + i * sizeof(float), sizeof sample);
            sample *= gain_;
            peak = std::max(peak, std::fabs(sample));
            // Rounded half up: +32768.5 makes every value positive, where truncation is the floor.
            const float dithered = std::clamp(sample * 32768.0f + noise(), -32768.0f, 32767.0f);
            const auto rounded = int16_t(int(dithered + 32768.5f) - 32768);
            std::memcpy(bytes + i * sizeof rounded, &rounded, sizeof rounded);  // never past the sample just read
        };
        // One at a time up to the first generator's turn, then whole rows of eight, then the rest.
        size_t i = 0;
        for (; i < count && lane_ != 0; ++i)
            one(i);
        for (i = toSixteenBits(bytes, i, count, &peak); i < count; ++i)
            one(i);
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
        } else if (encoding == MPG123_ENC_SIGNED_32) {
            // In double: a float has 24 bits of precision, and 2^31 - 1 is not one of its values.
            const auto rounded = int32_t(std::clamp(std::floor(double(sample) * 2147483648.0 + 0.5), -2147483648.0, 2147483647.0));
            std::memcpy(out, &rounded, sizeof rounded);
        } else if (encoding == MPG123_ENC_UNSIGNED_8) {  // with dither, as 16 bits, a step being 1/128
            const float dithered = std::clamp(sample * 128.0f + noise(), -128.0f, 127.0f);
            *out = (unsigned char)(int(dithered + 128.5f));
        } else {
            std::memcpy(out, &sample, sizeof sample);
        }
    }
    peak_ = peak;
    pcm->resize(count * width);
}
