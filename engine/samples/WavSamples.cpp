#include "engine/samples/WavSamples.h"

#include "engine/samples/ChannelMix.h"

#include <algorithm>
#include <cmath>

std::string WavSamples::start(const PcmFormat& stream, WavFormat format, double gainDb, DecodedLayout* layout,
                              std::optional<double> limitDbtp)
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
    return {};
}

void WavSamples::stop()
{
    target_ = {};
    resampler_.stop();
    limiter_.stop();
    quantizer_.setGain(1.0f);
    restart();
}

void WavSamples::restart()
{
    resampler_.restart();
    limiter_.restart();
    quantizer_.restart();
    clipMeter_.restart();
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
