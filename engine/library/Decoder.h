#pragma once
// One MPEG audio input decoded to 16-bit PCM by libmpg123: gapless, with sample-exact seeking and an exact
// length (scanned on a second handle, so that the decoding handle's output is untouched by the scan).
// The file is read through a large buffer of our own, which libmpg123's own reader lacks.
#include <mpg123.h>

#include <cstdint>
#include <string>

class Decoder {
public:
    struct Format {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        bool operator==(const Format&) const = default;
    };
    enum class Status { Data, NewFormat, Done, Error };

    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder();

    // Empty on success, else the reason.
    std::string Open(const std::string& path);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Path() const { return path_; }

    // Decodes into buffer; `done` bytes are valid whatever the status.
    Status Read(unsigned char* buffer, size_t size, size_t* done);
    Format CurrentFormat() const;
    bool HadFormat() const { return hadFormat_; }
    std::string ErrorText() const;

    // Samples per channel: the whole input, and the position of the next sample decoded.
    int64_t Length();
    // Frames of the whole input.
    int64_t Frames();
    int64_t Position() const;
    bool Seek(int64_t sample);

    // A handle of its own on `path` with the settings of every decoding handle; null with the reason when the
    // file cannot be opened.
    static mpg123_handle* NewHandle(const std::string& path, std::string* error);

private:
    void Scan();

    std::string path_;
    mpg123_handle* handle_ = nullptr;
    int64_t length_ = -1;
    int64_t frames_ = -1;
    bool hadFormat_ = false;
};
