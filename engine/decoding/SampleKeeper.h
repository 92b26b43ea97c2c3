#pragma once
// Where the pass that measures a song's loudness keeps its decoded samples, so that the song is not decoded again
// for its WAV file: in memory (BufferedSource) or in a file (SampleFile).
#include "engine/decoding/SampleFormat.h"

#include <cstddef>
#include <string>

class SampleKeeper {
public:
    virtual ~SampleKeeper() = default;
    // Keeps the next `count` samples (interleaved float of `format`); false once it keeps no more (all kept is
    // then dropped).
    virtual bool keep(const float* samples, size_t count, const PcmFormat& format) = 0;
    // The decoder's notes on the stream (its damage), as a decode gives them at its end.
    virtual void setNotes(std::string notes) = 0;
};
