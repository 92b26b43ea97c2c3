#pragma once
// A song's samples kept in memory from the pass that measured its loudness, given again as the source of its WAV
// file: so that a song is decoded once, not twice. Kept up to a bound only (a longer song is decoded again).
#include "engine/decoding/PcmSource.h"
#include "engine/decoding/SampleKeeper.h"
#include "engine/decoding/SampleMemory.h"

#include <algorithm>
#include <string>
#include <vector>

class BufferedSource : public PcmSource, public SampleKeeper {
public:
    // About nine minutes of 44,100 Hz stereo in float.
    static constexpr size_t MaxBytes = size_t(192) << 20;

    // Its pieces come from `memory` and go back to it.
    explicit BufferedSource(SampleMemory& memory) : memory_(memory) {}
    BufferedSource(const BufferedSource&) = delete;
    BufferedSource& operator=(const BufferedSource&) = delete;
    ~BufferedSource() override { drop(); }

    // False once the bound is passed, or no memory is left.
    bool keep(const float* samples, size_t count, const PcmFormat& format) override;
    bool isComplete() const { return !dropped_ && kept_ > 0; }
    void setNotes(std::string notes) override { notes_ = std::move(notes); }
    std::string notes() const override { return notes_; }

    // The samples still to be given, handed to `piece` as they lie, and left to be given.
    template <typename Piece>
    void readAgain(Piece piece) const
    {
        for (size_t at = given_; at < kept_;) {
            const size_t part = std::min(SampleMemory::PieceBytes - at % SampleMemory::PieceBytes, kept_ - at);
            piece(pieces_[at / SampleMemory::PieceBytes].get() + at % SampleMemory::PieceBytes, part);
            at += part;
        }
    }

    Step next(std::vector<unsigned char>* pcm, std::string* reason) override;
    PcmFormat currentFormat() const override { return format_; }
    int64_t position() const override { return position_; }

private:
    static constexpr size_t StepBytes = size_t(256) << 10;
    void drop();

    SampleMemory& memory_;
    std::vector<SampleMemory::Piece> pieces_;
    size_t kept_ = 0;   // bytes
    size_t given_ = 0;  // bytes given again so far
    bool dropped_ = false;
    PcmFormat format_;
    int64_t position_ = 0;
    std::string notes_;
};
