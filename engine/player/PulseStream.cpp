/*
 * Plays PCM through PulseAudio's blocking simple API on one stream handle. open() replaces an
 * earlier stream and write() needs an open one, while drain(), flush() and close() do nothing
 * without one.
 */
#include "engine/player/PulseStream.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

// PA_SAMPLE_INVALID marks an encoding that takes() refuses; the others map to native-endian
// layouts, so samples pass through unconverted.
pa_sample_format_t sampleFormat(int encoding)
{
    switch (encoding) {
    case MPG123_ENC_SIGNED_16:
        return PA_SAMPLE_S16NE;
    case MPG123_ENC_SIGNED_24:
        return PA_SAMPLE_S24NE;
    case MPG123_ENC_FLOAT_32:
        return PA_SAMPLE_FLOAT32NE;
    default:
        return PA_SAMPLE_INVALID;
    }
}

}  // namespace

bool PulseStream::takes(const PcmFormat& format)
{
    return sampleFormat(format.encoding) != PA_SAMPLE_INVALID && format.channels >= 1 && format.channels <= 2;
}

// The format is not checked here, so callers ask takes() first. An earlier stream is closed
// without playing out its sound.
std::string PulseStream::open(const PcmFormat& format, const std::string& application, const std::string& media)
{
    close(false);
    const pa_sample_spec samples{sampleFormat(format.encoding), uint32_t(format.rate), uint8_t(format.channels)};
    int error = 0;
    // The null server, device, channel map and buffer attributes select PulseAudio's defaults.
    stream_ = pa_simple_new(nullptr, application.c_str(), PA_STREAM_PLAYBACK, nullptr, media.c_str(), &samples, nullptr,
                            nullptr, &error);
    return stream_ != nullptr ? std::string() : std::string("cannot start the output: ") + pa_strerror(error);
}

std::string PulseStream::write(const unsigned char* bytes, size_t size)
{
    int error = 0;
    if (pa_simple_write(stream_, bytes, size, &error) < 0)
        return std::string("cannot write the output: ") + pa_strerror(error);
    return {};
}

void PulseStream::drain()
{
    if (stream_ != nullptr)
        pa_simple_drain(stream_, nullptr);
}

void PulseStream::flush()
{
    if (stream_ != nullptr)
        pa_simple_flush(stream_, nullptr);
}

void PulseStream::close(bool drainFirst)
{
    if (stream_ == nullptr)
        return;
    // Freeing the stream discards sound not yet played, so draining has to come first.
    if (drainFirst)
        drain();
    pa_simple_free(stream_);
    // Makes a second close, such as the destructor's, do nothing.
    stream_ = nullptr;
}
