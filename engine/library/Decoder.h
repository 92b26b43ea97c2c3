#pragma once
// One MPEG audio input decoded to 16-bit PCM by libmpg123: gapless, with sample-exact seeking and an exact
// length (scanned on a second handle, so that the decoding handle's output is untouched by the scan).
// The file is read through a large buffer of our own, which libmpg123's own reader lacks.
#include "engine/library/PcmSource.h"

#include <mpg123.h>

#include <cstdint>
#include <string>

class Decoder : public PcmSource {
public:
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() override;

    // Empty on success, else the reason.
    std::string Open(const std::string& path);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Path() const { return path_; }

    // The bytes of samples one step of Next decodes at most.
    void SetStepBytes(size_t bytes) { stepBytes_ = bytes; }
    // A stream that fails after it has given sound is done there. The samples keep the first frame's format;
    // Notes says where the stream broke off or changed its format, if it did.
    Step Next(std::vector<unsigned char>* pcm, std::string* reason) override;
    const std::string& Notes() const { return notes_; }
    PcmFormat CurrentFormat() const override;

    // Samples per channel: the whole input, and the position of the next sample decoded.
    int64_t Length();
    // Frames of the whole input.
    int64_t Frames();
    int64_t Position() const override;
    bool Seek(int64_t sample);

    // A handle of its own on `path` with the settings of every decoding handle; null with the reason when the
    // file cannot be opened.
    static mpg123_handle* NewHandle(const std::string& path, std::string* error);

private:
    void Scan();
    std::string TimeText(int64_t sample) const;
    void FixFormat();
    void NoteFormatChange();
    void Note(const std::string& note);

    std::string path_;
    mpg123_handle* handle_ = nullptr;
    int64_t length_ = -1;
    int64_t frames_ = -1;
    bool hadFormat_ = false;
    PcmFormat fixed_;
    bool formatChangeNoted_ = false;
    std::string notes_;
    size_t stepBytes_ = 16 * 1024;
};
