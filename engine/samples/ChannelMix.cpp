#include "engine/samples/ChannelMix.h"

#include "engine/decoding/SampleFormat.h"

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

// Two channels into one.
template <typename Sample, typename Mix>
void mixedAs(std::vector<unsigned char>* pcm, Mix mix)
{
    const size_t frames = pcm->size() / (sizeof(Sample) * 2);
    std::vector<unsigned char> converted(frames * sizeof(Sample));
    for (size_t frame = 0; frame < frames; ++frame) {
        Sample samples[2];
        std::memcpy(samples, pcm->data() + frame * sizeof samples, sizeof samples);
        const Sample one = mix(samples[0], samples[1]);
        std::memcpy(converted.data() + frame * sizeof(Sample), &one, sizeof(Sample));
    }
    pcm->swap(converted);
}

// One channel onto two, for samples of any width: each sample's bytes twice.
void doubled(std::vector<unsigned char>* pcm, size_t width)
{
    std::vector<unsigned char> converted(pcm->size() * 2);
    for (size_t at = 0; at + width <= pcm->size(); at += width) {
        std::memcpy(converted.data() + 2 * at, pcm->data() + at, width);
        std::memcpy(converted.data() + 2 * at + width, pcm->data() + at, width);
    }
    pcm->swap(converted);
}

}  // namespace

void convert(std::vector<unsigned char>* pcm, int encoding, int from, int to)
{
    if (from == to)
        return;
    if (from == 1)
        doubled(pcm, size_t(PcmFormat{0, 1, encoding}.bytesPerSample()));
    else if (encoding == MPG123_ENC_FLOAT_32)
        mixedAs<float>(pcm, [](float l, float r) { return (l + r) * 0.5f; });
    else
        mixedAs<int16_t>(pcm, mixed);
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
