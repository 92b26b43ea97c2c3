#include "engine/samples/Resampler.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr size_t FloatBytes = 4;
// Room for the filter's output beyond the ratio's share of a block.
constexpr size_t SpareFrames = 256;

}  // namespace

Resampler::~Resampler()
{
    stop();
}

std::string Resampler::start(long fromRate, long toRate, int channels)
{
    stop();
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(double(fromRate), double(toRate), unsigned(channels), &error, &io, &quality, nullptr);
    if (error != nullptr) {
        stop();
        return std::string("cannot change the sample rate: ") + error;
    }
    channels_ = channels;
    ratio_ = double(toRate) / double(fromRate);
    return {};
}

void Resampler::stop()
{
    if (soxr_ != nullptr)
        soxr_delete(soxr_);
    soxr_ = nullptr;
}

void Resampler::restart()
{
    if (soxr_ != nullptr)
        soxr_clear(soxr_);
}

std::string Resampler::convert(std::vector<unsigned char>* pcm, bool last)
{
    out_.clear();
    // A step of the decoder may give no samples (its last, at the end of some songs): nothing to feed; soxr,
    // given none, takes none and looked stuck.
    const size_t frames = pcm->size() / (FloatBytes * size_t(channels_));
    std::string error = frames > 0 ? run(pcm->data(), frames) : std::string();
    if (error.empty() && last)
        error = run(nullptr, 0);  // the filter's tail
    pcm->swap(out_);
    return error;
}

// Feeds `frames` (none and a null input: the end of the song) and appends all the output they give to out_.
std::string Resampler::run(const void* input, size_t frames)
{
    const size_t frameBytes = FloatBytes * size_t(channels_);
    const auto* in = static_cast<const unsigned char*>(input);
    for (;;) {
        const size_t room = size_t(std::ceil(double(frames) * ratio_)) + SpareFrames;
        const size_t start = out_.size();
        out_.resize(start + room * frameBytes);
        size_t used = 0;
        size_t made = 0;
        if (soxr_error_t error = soxr_process(soxr_, in, frames, &used, out_.data() + start, room, &made)) {
            out_.resize(start);
            return std::string("cannot change the sample rate: ") + error;
        }
        out_.resize(start + made * frameBytes);
        if (in != nullptr) {
            if (used == 0 && made == 0)
                return "cannot change the sample rate: the resampler takes no more samples";
            in += used * FloatBytes * size_t(channels_);
            frames -= used;
            if (frames == 0)
                return {};
        } else if (made == 0) {
            return {};
        }
    }
}
