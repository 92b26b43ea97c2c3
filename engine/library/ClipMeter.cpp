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
    Decoder decoder;
    if (!decoder.open(path, {layout.channels, MPG123_ENC_FLOAT_32}).empty())
        return -1;
    decoder.setStepBytes(256 * 1024);
    std::vector<unsigned char> pcm;
    std::string reason;
    float peak = 0;
    for (;;) {
        const PcmSource::Step step = decoder.next(&pcm, &reason);
        for (size_t i = 0; i + sizeof(float) <= pcm.size(); i += sizeof(float)) {
            float sample = 0;
            std::memcpy(&sample, pcm.data() + i, sizeof(float));
            peak = std::max(peak, std::fabs(sample));
        }
        if (step != PcmSource::Step::Data)
            return peak;
    }
}

double ClipMeter::decibels(float peak)
{
    return peak > 0 ? 20.0 * std::log10(double(peak)) : -INFINITY;
}
