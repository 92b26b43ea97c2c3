#include "engine/samples/ClipMeter.h"

#include "engine/samples/G711.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void ClipMeter::count(const unsigned char* bytes, size_t size, const PcmFormat& format)
{
    int64_t clipped = 0;
    if (format.encoding == MPG123_ENC_SIGNED_16) {
        size_t i = 0;
#ifdef __SSE2__
        // Eight samples at a time: every 16-bit sample of a WAV file passes here.
        const __m128i top = _mm_set1_epi16(INT16_MAX);
        const __m128i bottom = _mm_set1_epi16(INT16_MIN);
        while (i + 16 <= size) {
            // Counts per lane (a match is -1), added up before a lane can pass 65,535.
            __m128i counts = _mm_setzero_si128();
            for (int block = 0; block < 65535 && i + 16 <= size; ++block, i += 16) {
                const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
                counts = _mm_sub_epi16(counts, _mm_or_si128(_mm_cmpeq_epi16(samples, top), _mm_cmpeq_epi16(samples, bottom)));
            }
            alignas(16) uint16_t lanes[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
            for (const uint16_t lane : lanes)
                clipped += lane;
        }
#endif
        for (; i + 2 <= size; i += 2) {
            int16_t sample = 0;
            std::memcpy(&sample, bytes + i, 2);
            clipped += sample == INT16_MAX || sample == INT16_MIN;
        }
    } else if (format.encoding == MPG123_ENC_SIGNED_24) {
        for (size_t i = 0; i + 3 <= size; i += 3) {
            // Little-endian: full scale is 7F FF FF or 80 00 00.
            const bool top = bytes[i] == 0xFF && bytes[i + 1] == 0xFF && bytes[i + 2] == 0x7F;
            const bool bottom = bytes[i] == 0x00 && bytes[i + 1] == 0x00 && bytes[i + 2] == 0x80;
            clipped += top || bottom;
        }
    } else if (format.encoding == MPG123_ENC_SIGNED_32) {
        for (size_t i = 0; i + 4 <= size; i += 4) {
            int32_t sample = 0;
            std::memcpy(&sample, bytes + i, 4);
            clipped += sample == INT32_MAX || sample == INT32_MIN;
        }
    } else if (format.bytesPerSample() == 1) {  // 8-bit: unsigned, mu-law or A-law, full scale as its codes
        const bool muLaw = format.encoding == MPG123_ENC_ULAW_8, aLaw = format.encoding == MPG123_ENC_ALAW_8;
        const uint8_t top = muLaw ? G711::muLawOf(INT16_MAX) : aLaw ? G711::aLawOf(INT16_MAX) : 255;
        const uint8_t bottom = muLaw ? G711::muLawOf(INT16_MIN) : aLaw ? G711::aLawOf(INT16_MIN) : 0;
        for (size_t i = 0; i < size; ++i)
            clipped += bytes[i] == top || bytes[i] == bottom;
    }
    clipped_ += clipped;
}

float ClipMeter::peakOf(const std::string& path, const DecodedLayout& layout)
{
    float peak = 0;
    const std::string error = Decoder::decodeInFloat(path, layout.channels, [&](const float* samples, size_t count, const PcmFormat&) {
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
    });
    // A magnitude is at least 0, so -1 cannot be mistaken for a peak; one found before a failure
    // is discarded.
    return error.empty() ? peak : -1;
}

double ClipMeter::decibels(float peak)
{
    // A peak of 2.0 gives about +6.02 dB.
    return peak > 0 ? 20.0 * std::log10(double(peak)) : -INFINITY;
}
