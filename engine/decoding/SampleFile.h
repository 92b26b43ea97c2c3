#pragma once
// A song's samples as the decoder gives them in float, kept in a file by the pass that measured them (an album's
// songs are all measured before the first is written), then read back as the source of the song's WAV file in
// place of decoding it again. The file names the song's stamp, so that a song changed in between is decoded anew,
// and carries what the decode noted of the stream. Writing stops, and the file is removed, where the file system
// would be left with less than a reserve.
#include "engine/decoding/FileStamp.h"
#include "engine/decoding/PcmSource.h"
#include "engine/decoding/SampleKeeper.h"

#include <cstdint>
#include <cstdio>
#include <string>

class SampleFile : public SampleKeeper {
public:
    // Free space a file system keeps: at least this, and a twentieth of its size.
    static constexpr uint64_t ReserveBytes = uint64_t(1) << 30;

    // A new file at `path` for the samples of the song whose file had `song` as its stamp.
    SampleFile(std::string path, const FileStamp& song);
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;
    // A file not finished is removed.
    ~SampleFile() override;

    bool keep(const float* samples, size_t count, const PcmFormat& format) override;
    void setNotes(std::string notes) override { notes_ = std::move(notes); }
    // Completes the file; false (and no file) where a sample was not kept.
    bool finish();

    // The header, as the file holds it.
    struct Header {
        char magic[8];
        uint32_t rate, channels;
        uint64_t sampleBytes, notesBytes;
        int64_t device, inode, size, modifiedSeconds, modifiedNanoseconds, changedSeconds, changedNanoseconds;
    };
    static Header headerOf(const FileStamp& song);

private:
    bool roomFor(size_t bytes);
    void drop();

    std::string path_;
    std::FILE* file_ = nullptr;
    Header header_;
    bool started_ = false;
    bool failed_ = false;
    uint64_t roomLeft_ = 0;  // bytes that may be written before free space is looked at again
    std::string notes_;
};

// The samples of a SampleFile given as a song's source.
class SampleFileSource : public PcmSource {
public:
    SampleFileSource() = default;
    SampleFileSource(const SampleFileSource&) = delete;
    SampleFileSource& operator=(const SampleFileSource&) = delete;
    ~SampleFileSource() override;

    // False where `path` holds no complete samples of the song whose file has `song` as its stamp, in `format`
    // (the song's rate and channels, float).
    bool open(const std::string& path, const FileStamp& song, const PcmFormat& format);

    Step next(std::vector<unsigned char>* pcm, std::string* reason) override;
    PcmFormat currentFormat() const override { return format_; }
    int64_t position() const override { return position_; }
    std::string notes() const override { return notes_; }

private:
    static constexpr size_t StepBytes = size_t(256) << 10;

    std::FILE* file_ = nullptr;
    PcmFormat format_;
    uint64_t left_ = 0;  // sample bytes still to give
    int64_t position_ = 0;
    std::string notes_;
};
