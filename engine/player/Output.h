#pragma once
// Where decoded sound goes: a WAV file, or the sound device through libout123 (through a PulseAudio stream of our
// own where libout123 chose the PulseAudio server, so that the mixer names it by the song). A WAV file is written under a
// short hidden name in its own folder and gets its final name only when it is closed complete, so no partial file
// ever stands under the final name. That last step never replaces a file that stands there by then (another
// program's, or another writer's) unless the file was opened to replace: it takes the next free number instead.
// Before that, the song's tags go into the file, and its header is read back and checked against the samples.
#include "engine/player/PulseStream.h"
#include "engine/decoding/SongTags.h"
#include "engine/wavfile/BroadcastChunk.h"
#include "engine/wavfile/WavFile.h"

#include <out123.h>

#include <optional>
#include <string>

// Whether a RIFF file of `fileBytes` has room for `addedBytes` more under its 32-bit size.
bool riffHasRoom(uint64_t fileBytes, uint64_t addedBytes);

class Output {
public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();

    // Each returns an empty text on success, else the reason. `replace`: the final step may replace a file of
    // that name.
    std::string openFile(const std::string& path, bool replace);
    // `drivers`: libout123 driver names separated by commas, tried in turn.
    std::string openDevice(const std::string& drivers);
    // `expectedFrames`: the song's samples per channel, as far as known (a long song's WAV file needs RF64).
    std::string start(const PcmFormat& format, int64_t expectedFrames);
    std::string play(const unsigned char* bytes, size_t size);
    // A started WAV file loses its samples, to be written again from the start.
    std::string rewind();
    // Tags for the WAV file being written, put into it when it is kept (not into RF64 files, which TagLib cannot
    // write, nor where they would take the file past what its 32-bit sizes count: the song is kept without them).
    void setTags(SongTags tags) { tags_ = std::move(tags); }
    // A Broadcast Wave chunk for the WAV file being written, put into it before its tags when it is kept.
    void setBroadcast(std::optional<BroadcastInfo> info) { broadcast_ = std::move(info); }
    // The frames every WAV file holds at least when it is kept: silence after a shorter song.
    void setShortestFrames(uint64_t frames) { shortestFrames_ = frames; }
    // WAV files in the Audio CD format that carry samples into the next: each keeps room in front of its samples
    // for what the file before carries into it; of whole CD sectors, it carries the frames past its own last whole
    // sector on; a song shorter than `joinShorterFrames` (with what was carried into it) makes no file of its own
    // and is carried on whole.
    void setCarrying(bool wholeSectors, uint64_t joinShorterFrames)
    {
        wholeSectors_ = wholeSectors;
        joinShorter_ = joinShorterFrames;
    }
    // For the Close that keeps the file: the frames carried into its start, and whether it is the last of its
    // batch (which keeps its end, padded with silence to a whole sector).
    void setCarried(std::string frames, bool last)
    {
        carriedIn_ = std::move(frames);
        lastOfBatch_ = last;
    }
    // After a Close that kept the file: the frames it carries on into the next file; with joinedOn, the file was
    // not kept, as it was too short, and they are all its sound with what was carried into it.
    const std::string& carriedOut() const { return carriedOut_; }
    bool joinedOn() const { return joinedOn_; }
    // A WAV file is given its final name when `keep` is set and removed otherwise.
    std::string close(bool keep);
    // The WAV file's final path as opened; empty for the sound device.
    const std::string& finalPath() const { return finalPath_; }
    // Where the last WAV file kept by Close stands: its final name, or the numbered one it took.
    const std::string& writtenPath() const { return writtenPath_; }
    // What the last WAV file kept by Close lacks of its song's tags, and why; empty when it lacks nothing.
    const std::string& note() const { return note_; }
    // How the sound server's mixer names the device's next stream: the song.
    void setMediaName(const std::string& name) { mediaName_ = name; }
    // That name for the song at `path`: its title, or its file name.
    static std::string mediaNameOf(const std::string& path);
    // The drivers of the sound device: $TUNMILL_AUDIO_OUTPUT, else PulseAudio, then ALSA.
    static std::string deviceDrivers();

    void drain();
    void drop();
    void pause();
    void resume();

    bool isOpen() const { return handle_ != nullptr || file_.isOpen(); }
    bool isFile() const { return !finalPath_.empty(); }
    bool isStarted() const { return started_; }

private:
    std::string failure(const char* what);
    std::string complete();
    std::string giveFinalName();
    void releaseHold();

    out123_handle* handle_ = nullptr;  // the sound device
    PulseStream pulse_;                // in its place, where it is the PulseAudio server
    std::string mediaName_;
    WavFile file_;
    int holder_ = -1;  // holds the part file's lock until the file has its final name
    SongTags tags_;
    std::optional<BroadcastInfo> broadcast_;
    std::string finalPath_;
    std::string temporaryPath_;
    std::string writtenPath_;
    std::string note_;
    uint64_t shortestFrames_ = 0;
    bool wholeSectors_ = false;
    uint64_t joinShorter_ = 0;
    bool lastOfBatch_ = false;
    bool joinedOn_ = false;
    std::string carriedIn_;
    std::string carriedOut_;
    bool replace_ = false;
    bool started_ = false;
};
