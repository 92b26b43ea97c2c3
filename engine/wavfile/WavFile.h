#pragma once
// A WAV file written as its samples come. 16- and 24-bit samples get the canonical 44-byte header (RIFF, a 16-byte
// "fmt " chunk of format 1, "data"), as do 8- and 32-bit ones; 32-bit float samples format 3 (WAVE_FORMAT_IEEE_FLOAT)
// and G.711 mu-law and A-law formats 7 and 6, each with the "fact" chunk every format other than plain PCM needs. A file
// whose sizes do not fit 32 bits is written as RF64 (EBU Tech 3306: a "ds64" chunk holds the 64-bit sizes, the
// 32-bit fields read 0xFFFFFFFF), chosen from the song's length before the first sample. The sizes are filled in
// when the file is closed. A file may keep room in front of its samples for samples that come later (the end of
// the song before, carried into a file of whole CD sectors): the room not taken is a "JUNK" chunk, and samples cut
// off its end at Finish make another.
#include "engine/decoding/SampleFormat.h"

#include <cstdint>
#include <string>

// The "fmt " chunk's format tag for samples of `format`: 1 (PCM), 3 (float), 6 (A-law) or 7 (mu-law).
uint16_t wavFormatTag(const PcmFormat& format);

// What a WAV file holds: its samples' format and the bytes of them.
struct WavContents {
    PcmFormat format;
    uint64_t dataBytes = 0;
};

class WavFile {
public:
    WavFile() = default;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;
    ~WavFile();

    // `fd`: an open, empty file, now owned; `path` names it in reasons.
    void attach(int fd, std::string path);
    // The others return an empty text on success, else the reason. `expectedFrames`: samples per channel the
    // song will give (0 when not known); `roomBytes`: room in front of the samples (none in an RF64 file).
    std::string start(const PcmFormat& format, int64_t expectedFrames, uint32_t roomBytes = 0);
    std::string write(const unsigned char* bytes, size_t size);
    // The next samples are written from the start of the data again; what was written past them goes at Finish.
    std::string rewind();
    // Writes the sizes and closes the file: `front` (at most the room) goes before the samples written, and
    // `cutBytes` of their end (at most the room) are left out.
    std::string finish(const std::string& front = {}, uint64_t cutBytes = 0);
    bool hasRoom() const { return roomBytes_ > 0; }
    // The last bytes of samples written, as many as the room holds.
    const std::string& tail() const { return tail_; }
    // Closes the file as it is.
    void abandon();

    bool isOpen() const { return fd_ >= 0; }
    bool isStarted() const { return started_; }
    // The file is (or was, once finished) an RF64 file.
    bool isRf64() const { return rf64_; }
    // What the file was started with and has been given so far (once finished: what its data chunk holds).
    WavContents contents() const { return {format_, dataBytes_}; }

private:
    std::string failure(const char* what);
    std::string writeAt(const std::string& bytes, int64_t offset);

    int fd_ = -1;
    std::string path_;
    bool started_ = false;
    bool rf64_ = false;
    PcmFormat format_;
    int64_t headerBytes_ = 0;
    uint64_t largestRiffData_ = 0;  // the most sample bytes a RIFF size can count beside this header
    int64_t factOffset_ = 0;  // where the sample count of a "fact" chunk goes; 0 without one
    uint64_t dataBytes_ = 0;
    int64_t written_ = 0;  // how far an earlier pass wrote before a Rewind, to be cut off at Finish
    int64_t roomStart_ = 0;  // where the room's chunk header goes; 0 without room
    uint32_t roomBytes_ = 0;
    std::string tail_;
};
