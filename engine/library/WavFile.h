#pragma once
// A WAV file of 16-bit samples written as they come. A file whose sizes fit 32 bits gets the canonical 44-byte
// header (RIFF, a 16-byte "fmt " chunk, "data"); a longer one is written as RF64 (EBU Tech 3306: a "ds64" chunk
// holds the 64-bit sizes, the 32-bit fields read 0xFFFFFFFF), which is chosen from the song's length before the
// first sample. The sizes are filled in when the file is closed.
#include <cstdint>
#include <string>

class WavFile {
public:
    WavFile() = default;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;
    ~WavFile();

    // `fd`: an open, empty file, now owned; `path` names it in reasons.
    void Attach(int fd, std::string path);
    // The others return an empty text on success, else the reason. `expectedFrames`: samples per channel the
    // song will give (0 when not known).
    std::string Start(long rate, int channels, int64_t expectedFrames);
    std::string Write(const unsigned char* bytes, size_t size);
    // The next samples are written from the start of the data again; what was written past them goes at Finish.
    std::string Rewind();
    // Writes the sizes and closes the file.
    std::string Finish();
    // Closes the file as it is.
    void Abandon();

    bool IsOpen() const { return fd_ >= 0; }
    bool IsStarted() const { return started_; }

    // Sample data from which on a file is written as RF64.
    static constexpr uint64_t LargestRiffData = 0xFFFFFFFFull - 36;

private:
    std::string Failure(const char* what);
    std::string WriteAt(const std::string& bytes, int64_t offset);

    int fd_ = -1;
    std::string path_;
    bool started_ = false;
    bool rf64_ = false;
    int blockAlign_ = 0;
    int64_t headerBytes_ = 0;
    uint64_t dataBytes_ = 0;
    int64_t written_ = 0;  // how far an earlier pass wrote before a Rewind, to be cut off at Finish
};
