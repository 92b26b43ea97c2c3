#pragma once
// One MPEG audio input decoded to PCM by libmpg123: gapless, with sample-exact seeking and an exact length
// (scanned on a second handle, so that the decoding handle's output is untouched by the scan).
// The file is read through a large buffer of our own, which libmpg123's own reader lacks.
#include "engine/decoding/PcmSource.h"
#include "engine/decoding/StreamDamage.h"

#include <mpg123.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a decoder gives: the stream's own channels or a fixed count (libmpg123 mixes stereo into mono as
// (L+R)/2 and gives mono on both channels), in one of its encodings; always the stream's own rate.
struct DecodedLayout {
    int channels = 0;  // 0: the stream's own
    int encoding = MPG123_ENC_SIGNED_16;
    bool operator==(const DecodedLayout&) const = default;
};

class Decoder : public PcmSource {
public:
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() override;

    // Empty on success, else the reason.
    std::string open(const std::string& path, const DecodedLayout& layout = {});
    // The same input again in another layout, from its start; its length is kept.
    std::string reopen(const DecodedLayout& layout);
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    const std::string& path() const { return path_; }
    const DecodedLayout& layout() const { return layout_; }

    // The bytes of samples one step of Next decodes at most.
    void setStepBytes(size_t bytes) { stepBytes_ = bytes; }
    // A stream that fails after it has given sound is done there; damaged bytes in it are skipped. The samples
    // keep the first frame's format. Notes says where the stream was damaged, broke off or changed its format.
    Step next(std::vector<unsigned char>* pcm, std::string* reason) override;
    std::string notes() const override;
    PcmFormat currentFormat() const override;

    // Samples per channel: the whole input, and the position of the next sample decoded.
    int64_t length();
    // Frames of the whole input.
    int64_t frames();
    int64_t position() const override { return position_; }
    bool seek(int64_t sample);

    // The rate and the channels the stream starts with (whatever the layout), and the encoding it is decoded
    // in, without taking the format's news from the next step.
    PcmFormat streamFormat() const;

    // The whole of `path` decoded in float with `channels` (0: the stream's own), each step's samples handed to
    // `samples` (interleaved, full scale at ±1.0): a pass of its own for a measurement. Empty, or the reason
    // it stopped; `notes`, where given, gets the notes on the stream (see Notes).
    using FloatSamples = std::function<void(const float* samples, size_t count, const PcmFormat& format)>;
    static std::string decodeInFloat(const std::string& path, int channels, const FloatSamples& samples,
                                     std::string* notes = nullptr);

    // A handle of its own on `path` with the settings of every decoding handle; null with the reason when the
    // file cannot be opened.
    static mpg123_handle* newHandle(const std::string& path, const DecodedLayout& layout, std::string* error);

private:
    void scan();
    void fixFormat();
    void noteFormatChange();
    void note(const std::string& note);
    void append(std::vector<unsigned char>* pcm, const unsigned char* bytes, size_t size);
    void endWithHeldFrame(std::vector<unsigned char>* pcm);

    std::string path_;
    DecodedLayout layout_;
    mpg123_handle* handle_ = nullptr;
    int64_t length_ = -1;
    int64_t frames_ = -1;
    bool hadFormat_ = false;
    PcmFormat fixed_;    // the samples' format, as the first frame set it
    PcmFormat firstFrame_;  // the first frame's own rate and channels
    bool formatChangeNoted_ = false;
    std::vector<std::string> notes_;
    StreamDamage damage_;
    std::vector<unsigned char> held_;  // the sound of a frame right after damaged bytes, until it proves good
    int64_t position_ = 0;
    size_t stepBytes_ = 16 * 1024;
};
