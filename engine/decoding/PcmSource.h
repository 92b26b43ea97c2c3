#pragma once
// Where a player's samples come from: the plain decoder, or the segmented one while it decodes a whole file on
// two threads. Each step gives the next samples of the song, in the format the source tells.
#include "engine/decoding/SampleFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class PcmSource {
public:
    enum class Step { Data, Done, Error };

    virtual ~PcmSource() = default;
    // The next samples into `pcm` (possibly none). Done: the song has ended (after the samples given with it);
    // Error: `reason` says why it cannot go on.
    virtual Step next(std::vector<unsigned char>* pcm, std::string* reason) = 0;
    // The format of the samples Next gave last.
    virtual PcmFormat currentFormat() const = 0;
    // Samples per channel given so far, counted from the song's start.
    virtual int64_t position() const = 0;
    // Where the stream was damaged or changed its format, once it is done; empty for none.
    virtual std::string notes() const { return {}; }
};
