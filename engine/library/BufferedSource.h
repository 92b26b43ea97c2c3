#pragma once
// A song's samples kept in memory from the pass that measured its loudness, given again as the source of its WAV
// file: so that a song is decoded once, not twice. Kept up to a bound only (a longer song is decoded again).
#include "engine/library/PcmSource.h"

#include <string>
#include <vector>

class BufferedSource : public PcmSource {
public:
    // About nine minutes of 44,100 Hz stereo in float.
    static constexpr size_t MaxBytes = size_t(192) << 20;

    // Keeps the next `count` samples (interleaved float of `format`); false once the bound is passed, and all
    // kept is dropped.
    bool keep(const float* samples, size_t count, const PcmFormat& format);
    bool isComplete() const { return !dropped_ && !blocks_.empty(); }
    // The decoder's notes on the stream (its damage), as a decode gives them at its end.
    void setNotes(std::string notes) { notes_ = std::move(notes); }
    std::string notes() const override { return notes_; }

    Step next(std::vector<unsigned char>* pcm, std::string* reason) override;
    PcmFormat currentFormat() const override { return format_; }
    int64_t position() const override { return position_; }

private:
    std::vector<std::vector<unsigned char>> blocks_;
    size_t bytes_ = 0;
    size_t next_ = 0;
    bool dropped_ = false;
    PcmFormat format_;
    int64_t position_ = 0;
    std::string notes_;
};
