#pragma once
// Decodes one input on two threads at once, for WAV files: the stream is cut into segments of whole frames;
// the calling thread decodes the even segments and a helper thread the odd ones, each starting its segment with
// a frame-exact seek that decodes enough frames ahead for its samples to equal those of a decode from the
// start. Segments come out in stream order. Segments start at multiples of 1,024 frames, where the synthesis
// filter bank is in the phase it has in a decode from the start. The equality was checked on every segment start
// of the test corpus and holds for MPEG-1 layer III (the seek decodes 32 frames ahead, enough for the bit
// reservoir) and for layer II of MPEG-1 and MPEG-2 (8 more frames decoded and dropped, and a fresh decoder for
// each segment: one decoder carries state across a seek). It does not hold for MPEG-2 and MPEG-2.5 layer III,
// so one thread decodes those.
#include "engine/decoding/Decoder.h"
#include "engine/decoding/PcmSource.h"

#include <mpg123.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SegmentedDecoder : public PcmSource {
public:
    SegmentedDecoder() = default;
    SegmentedDecoder(const SegmentedDecoder&) = delete;
    SegmentedDecoder& operator=(const SegmentedDecoder&) = delete;
    // Stops and joins the helper thread.
    ~SegmentedDecoder() override;

    // Opens the input for decoding by segments; false when the stream is not one of those above, is too
    // short to gain from it, or the helper cannot start.
    bool start(const std::string& path, const DecodedLayout& layout, int64_t frames);
    // The next segment's samples.
    Step next(std::vector<unsigned char>* pcm, std::string* reason) override;
    PcmFormat currentFormat() const override { return format_; }
    int64_t position() const override { return position_; }

private:
    struct Segment {
        int64_t index = 0;
        std::vector<unsigned char> pcm;
        std::string error;
    };

    std::string decode(mpg123_handle* handle, int64_t index, std::vector<unsigned char>* pcm) const;
    // A frame the decoder could not decode whole: libmpg123 fills the rest of its samples with zeros, and its
    // synthesis goes on a step out of phase with a decode that went through the frame whole, so the segments
    // after it would not join as one decoder's samples do (a least step here and there). Its mark: the second
    // half of its samples or more in exact zeros right after loud sound (sound fades through the filter bank's
    // tail; it is not cut to zeros). `endLevel`: how loud the frame before ended, then this one.
    bool brokenFrame(const unsigned char* audio, size_t bytes, double* endLevel) const;
    mpg123_handle* renewed(mpg123_handle** handle, int64_t index);
    void help();
    void close();

    static constexpr int64_t SegmentFrames = 1024;
    mpg123_handle* own_ = nullptr;    // even segments
    mpg123_handle* helper_ = nullptr;  // odd segments, on the helper thread
    PcmFormat format_;
    int64_t segments_ = 0;
    int64_t next_ = 0;
    int64_t position_ = 0;
    std::string path_;
    DecodedLayout layout_;
    bool freshHandles_ = false;
    int64_t lead_ = 0;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Segment> ready_;
    bool stop_ = false;
};
