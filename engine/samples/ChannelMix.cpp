/*
 * Changes interleaved samples from one channel to two or back, either in place over raw bytes,
 * where the encoding picks the sample type, or from a float array into a separate vector. A pair
 * is averaged into one sample, and a single sample is copied to both sides. With equal counts the
 * byte form returns at once, while the float form still copies, so its output is filled either
 * way.
 */
#include "engine/samples/ChannelMix.h"

#include <mpg123.h>

#include <cstdint>
#include <cstring>

namespace ChannelMix {

namespace {

// (l + r) / 2, to the nearest step (halves away from zero): within a step of the mix of the decoder's float samples.
int16_t mixed(int16_t l, int16_t r)
{
    const int sum = l + r;
    // 3 and 4 sum to 7 and give 4; -3 and -4 give -4. Two samples of -32768 give -32768, so the
    // cast back loses nothing.
    return int16_t(sum >= 0 ? (sum + 1) / 2 : -((1 - sum) / 2));
}

template <typename Sample, typename Mix>
void convertAs(std::vector<unsigned char>* pcm, int from, int to, Mix mix)
{
    // Rounds down, so bytes after the last whole frame are dropped.
    const size_t frames = pcm->size() / (sizeof(Sample) * size_t(from));
    std::vector<unsigned char> converted(frames * sizeof(Sample) * size_t(to));
    const unsigned char* in = pcm->data();
    unsigned char* out = converted.data();
    for (size_t frame = 0; frame < frames; ++frame) {
        Sample samples[2];
        std::memcpy(samples, in + frame * sizeof(Sample) * size_t(from), sizeof(Sample) * size_t(from));
        if (to == 1) {
            const Sample one = mix(samples[0], samples[1]);
            std::memcpy(out + frame * sizeof(Sample), &one, sizeof(Sample));
        } else {
            const Sample both[2] = {samples[0], samples[0]};
            std::memcpy(out + frame * sizeof(Sample) * 2, both, sizeof both);
        }
    }
    pcm->swap(converted);
}

}  // namespace

void convert(std::vector<unsigned char>* pcm, int encoding, int from, int to)
{
    if (from == to)
        return;
    if (encoding == MPG123_ENC_FLOAT_32)
        convertAs<float>(pcm, from, to, [](float l, float r) { return (l + r) * 0.5f; });
    else
        convertAs<int16_t>(pcm, from, to, mixed);
}

void convert(const float* samples, size_t frames, int from, int to, std::vector<float>* out)
{
    // Resizing may move the vector's storage, so `samples` must not point into `out`.
    out->resize(frames * size_t(to));
    for (size_t frame = 0; frame < frames; ++frame) {
        if (to == 1 && from == 2)
            (*out)[frame] = (samples[2 * frame] + samples[2 * frame + 1]) * 0.5f;
        else if (to == 2 && from == 1)
            (*out)[2 * frame] = (*out)[2 * frame + 1] = samples[frame];
        else
            std::memcpy(out->data() + frame * size_t(to), samples + frame * size_t(from), sizeof(float) * size_t(to));
    }
}

}  // namespace ChannelMix
