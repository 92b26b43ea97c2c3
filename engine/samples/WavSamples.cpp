#include "engine/samples/WavSamples.h"

#include <cmath>

std::string WavSamples::start(const PcmFormat& stream, WavFormat format, double gainDb, DecodedLayout* layout)
{
    stop();
    const PcmFormat target = wavFormatOf(format, stream.rate, stream.channels);
    const bool resample = target.rate != stream.rate;
    const bool gain = std::abs(gainDb) >= 0.005;  // below what 16 bits show
    *layout = {decodedChannelsOf(format, stream), resample || gain ? MPG123_ENC_FLOAT_32 : target.encoding};
    if (resample)
        if (std::string error = resampler_.start(stream.rate, target.rate, target.channels); !error.empty())
            return error;
    quantizer_.setGain(gain ? float(std::pow(10.0, gainDb / 20)) : 1.0f);
    target_ = target;
    return {};
}

void WavSamples::stop()
{
    target_ = {};
    resampler_.stop();
    quantizer_.setGain(1.0f);
    restart();
}

void WavSamples::restart()
{
    resampler_.restart();
    quantizer_.restart();
    clipMeter_.restart();
}

std::string WavSamples::convert(std::vector<unsigned char>* pcm, bool last)
{
    if (!isStarted())
        return {};
    if (resampler_.isActive())
        if (std::string error = resampler_.convert(pcm, last); !error.empty())
            return error;
    if (reduces())
        quantizer_.convert(pcm, target_.encoding);
    clipMeter_.count(pcm->data(), pcm->size(), target_);
    return {};
}

std::optional<float> WavSamples::peak() const
{
    return reduces() ? std::optional<float>(quantizer_.peak()) : std::nullopt;
}
