/*
 * Counts full-scale samples in blocks of integer PCM, adding them to a running total, and
 * separately finds the float peak of a whole file by decoding it. Other encodings add nothing to
 * the count.
 */
#include "engine/library/ClipMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void ClipMeter::count(const unsigned char* bytes, size_t size, const PcmFormat& format)
{
    int64_t clipped = 0;
    if (format.encoding == MPG123_ENC_SIGNED_16) {
        for (size_t i = 0; i + 2 <= size; i += 2) {
            int16_t sample = 0;
            // Copied, since the bytes need not be aligned for an int16_t.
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
    // A peak is never negative, so -1 can stand for a failed decode, while 0 is silence.
    return error.empty() ? peak : -1;
}

double ClipMeter::decibels(float peak)
{
    // A peak of 1 gives 0 dB and 0.5 about -6.02 dB; silence and peakOf's -1 both give minus
    // infinity.
    return peak > 0 ? 20.0 * std::log10(double(peak)) : -INFINITY;
}
