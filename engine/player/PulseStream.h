#pragma once
// A playback stream of the PulseAudio sound server that the mixer lists by the song it plays (libout123's own
// PulseAudio output names every stream "via out123" and takes no name for it).
#include "engine/decoding/SampleFormat.h"

#include <string>

struct pa_simple;

class PulseStream {
public:
    PulseStream() = default;
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;
    ~PulseStream() { close(false); }

    // Whether the server takes samples of this encoding.
    static bool takes(const PcmFormat& format);
    // A new stream of `application` ("Tunmill") named `media` (the song); the reason when there is none.
    std::string open(const PcmFormat& format, const std::string& application, const std::string& media);
    bool isOpen() const { return stream_ != nullptr; }
    // Blocks while the server's buffer is full.
    std::string write(const unsigned char* bytes, size_t size);
    // Waits until what was written has played; or drops it.
    void drain();
    void flush();
    void close(bool drain);

private:
    pa_simple* stream_ = nullptr;
};
