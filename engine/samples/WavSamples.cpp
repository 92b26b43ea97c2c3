#include "engine/samples/WavSamples.h"

#include "engine/samples/ChannelMix.h"

#include <algorithm>
#include <cmath>

std::string WavSamples::start(const PcmFormat& stream, WavFormat format, double gainDb, DecodedLayout* layout,
                              std::optional<double> limitDbtp, bool measures)
{
    stop();
    const PcmFormat target = wavFormatOf(format, stream.rate, stream.channels);
    const bool resample = target.rate != stream.rate;
    // Below what 16 bits show, a gain is left out; but not one that keeps the song's peak from full scale.
    const bool gain = std::abs(gainDb) >= 0.005 || gainDb < 0 || limitDbtp;
    // The decoder gives the song's own channels; they are mixed here.
    *layout = {0, resample || gain || !decoderGives(target.encoding) ? MPG123_ENC_FLOAT_32 : target.encoding};
    decoded_ = {stream.rate, stream.channels, layout->encoding};
    if (resample)
        if (std::string error = resampler_.start(stream.rate, target.rate, std::min(stream.channels, target.channels)); !error.empty())
            return error;
    const float factor = gain ? float(std::pow(10.0, gainDb / 20)) : 1.0f;
    if (limitDbtp)
        limiter_.start(std::min(stream.channels, target.channels), target.rate, factor, float(std::pow(10.0, *limitDbtp / 20)));
    quantizer_.setGain(limitDbtp ? 1.0f : factor);
    target_ = target;
    if (measures && reduces()) {
        startMeters();
        // A mono song on both channels of the file is twice as loud in it; the quantizer's gain is added.
        unmeasuredGainDb_ = (limitDbtp || !gain ? 0.0 : gainDb) + (target.channels > stream.channels ? 10 * std::log10(2.0) : 0.0);
    }
    return {};
}

// The meters, in the channels the samples have before a mono song goes onto two.
void WavSamples::startMeters()
{
    const int channels = std::min(decoded_.channels, target_.channels);
    loudness_.emplace(channels, int(target_.rate));
    truePeak_.emplace(channels, target_.rate);
}

std::optional<double> WavSamples::writtenLufs() const
{
    if (!loudness_ || !std::isfinite(loudness_->integrated()))
        return std::nullopt;
    return loudness_->integrated() + unmeasuredGainDb_;
}

std::optional<double> WavSamples::writtenTruePeak() const
{
    if (!truePeak_ || truePeak_->peak() <= 0)
        return std::nullopt;
    const double channelsDb = target_.channels > decoded_.channels ? 10 * std::log10(2.0) : 0.0;  // not in a peak
    return 20 * std::log10(truePeak_->peak()) + unmeasuredGainDb_ - channelsDb;
}

void WavSamples::stop()
{
    target_ = {};
    resampler_.stop();
    limiter_.stop();
    loudness_.reset();
    truePeak_.reset();
    unmeasuredGainDb_ = 0;
    quantizer_.setGain(1.0f);
    restart();
}

void WavSamples::restart()
{
    resampler_.restart();
    limiter_.restart();
    quantizer_.restart();
    clipMeter_.restart();
    if (loudness_)
        startMeters();
}

std::string WavSamples::convert(std::vector<unsigned char>* pcm, bool last)
{
    if (!isStarted())
        return {};
    // Two channels into one before the rate change (half its work); one onto two after the dither, so that both
    // channels are the same.
    if (decoded_.channels > target_.channels)
        ChannelMix::convert(pcm, decoded_.encoding, decoded_.channels, target_.channels);
    if (resampler_.isActive())
        if (std::string error = resampler_.convert(pcm, last); !error.empty())
            return error;
    limiter_.convert(pcm, last);
    if (loudness_) {
        const auto* samples = reinterpret_cast<const float*>(pcm->data());
        const size_t frames = pcm->size() / sizeof(float) / size_t(std::min(decoded_.channels, target_.channels));
        loudness_->add(samples, frames);
        truePeak_->add(samples, frames);
    }
    if (reduces())
        quantizer_.convert(pcm, target_.encoding);
    if (decoded_.channels < target_.channels)
        ChannelMix::convert(pcm, target_.encoding, decoded_.channels, target_.channels);
    clipMeter_.count(pcm->data(), pcm->size(), target_);
    return {};
}

std::optional<float> WavSamples::peak() const
{
    return reduces() ? std::optional<float>(quantizer_.peak()) : std::nullopt;
}
