#pragma once
// A playback stream of the PulseAudio sound server that the mixer lists by the song it plays (libout123's own
// PulseAudio output names every stream "via out123" and takes no name for it).
#include "engine/library/SampleFormat.h"

#include <string>

struct pa_simple;

class PulseStream {
public:
    PulseStream() = default;
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;
    ~PulseStream() { Close(false); }

    // Whether the server takes samples of this encoding.
    static bool Takes(const PcmFormat& format);
    // A new stream of `application` ("Tunmill") named `media` (the song); the reason when there is none.
    std::string Open(const PcmFormat& format, const std::string& application, const std::string& media);
    bool IsOpen() const { return stream_ != nullptr; }
    // Blocks while the server's buffer is full.
    std::string Write(const unsigned char* bytes, size_t size);
    // Waits until what was written has played; or drops it.
    void Drain();
    void Flush();
    void Close(bool drain);

private:
    pa_simple* stream_ = nullptr;
};
