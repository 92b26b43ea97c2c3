#pragma once
// One engine player: a thread of its own that carries out queued commands in order, decodes the input into the
// output and reports through the notification function. Nothing thrown on the thread leaves it.
#include "engine/decoding/Decoder.h"
#include "engine/player/Output.h"
#include "engine/player/PositionReports.h"
#include "engine/decoding/SegmentedDecoder.h"
#include "engine/player/EngineCommands.h"
#include "engine/decoding/FileStamp.h"
#include "engine/samples/Loudness.h"
#include "engine/decoding/SampleFormat.h"
#include "engine/decoding/SampleFile.h"
#include "engine/decoding/SampleMemory.h"
#include "engine/samples/WavSamples.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class Player {
public:
    explicit Player(EngineNotify notify);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    // Carries out the commands queued by then (a WAV file being closed is completed), stops decoding, drops an
    // unfinished WAV file and joins the thread.
    ~Player();

    bool start();
    // Queued; carried out in order on the engine's thread.
    void command(int command, std::string text, uint32_t a, uint32_t b);

private:
    enum State : uint32_t { Stopped = 0, Playing = 1, Paused = 2, EndOfStream = 3 };
    struct Queued {
        int command;
        std::string text;
        uint32_t a;
        uint32_t b;
    };

    void run();
    template <typename Work>
    void runOrFailSong(Work work);
    void execute(const Queued& command);
    void decodeStep();
    // The segments of a whole song are dropped and the song decoded again by the one decoder, into the same file.
    void decodeAgainFromStart();
    bool startOutput(const PcmFormat& format);
    bool prepareWavFormat();
    std::optional<double> songGain(BufferedSource* kept, std::string* gainNote);
    std::optional<double> limitDbtp() const;
    void forgetFormat();
    void reportClipping();

    void openInput(const std::string& path);
    void openOutput(const std::string& output, bool replace);
    void closeOutput(const std::string& carried, bool last);
    BroadcastInfo broadcastInfo() const;
    void play();
    void stop();
    void seek(uint32_t offset, uint32_t range);

    void setState(State state);
    void endSong();
    void failSong(int notification, const std::string& reason);
    void reportPosition(bool always);
    void reportPosition(int64_t position, bool always);
    void notify(int notification, uint32_t a = 0, uint32_t b = 0, const std::string& text = {});

    EngineNotify notify_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    bool quit_ = false;
    std::thread thread_;

    // What the player knows of the song on hand: its input (named, or opened and why it cannot be decoded), its
    // WAV output (why it cannot be written) and how it ended. The input's part is set when an input is named or
    // opened, the output's part and the outcome when a WAV output is opened.
    struct Song {
        std::string pendingInput;  // named for the next Play
        bool inputPending = false;
        std::string inputError;
        FileStamp inputStamp;  // the input as it was when opened
        std::string outputError;
        bool fromStart = false;  // nothing decoded or sought since the input was opened
        enum class Outcome { Open, Complete, Failed } outcome = Outcome::Open;
        std::optional<SongLoudness::TrackGain> gain;  // where its gain came from its loudness
    };

    // Owned by the engine thread.
    Song song_;
    Decoder decoder_;
    SampleMemory sampleMemory_;  // for the samples kept, outlives them
    // In place of decoder_ for a whole song going into a WAV file: the segmented decoder, or the samples kept from
    // the song's loudness pass.
    std::unique_ptr<PcmSource> wholeSong_;
    Output output_;
    State state_ = Stopped;
    uint32_t songThreads_ = 2;
    WavFormat wavFormat_ = WavFormat::AsSong;
    bool copyTags_ = false;
    bool carrying_ = false;
    EngineGain gainMode_ = GainNone;
    double fixedGainDb_ = 0;
    double targetLufs_ = SongLoudness::ReferenceLufs;
    std::optional<double> truePeakCeiling_;  // dBTP; none: the sample peak alone
    bool broadcast_ = false;  // a Broadcast Wave chunk in each WAV file
    bool limiting_ = false;   // a gain goes through the true-peak limiter
    std::string inputSamples_;  // a file of the next song's samples, for the next Play
    WavSamples wavSamples_;  // of the WAV file on hand, once its song's format is known
    PcmFormat format_;  // what the source gives, as the output was started for
    PositionReports positions_;
    std::vector<unsigned char> buffer_;
};
