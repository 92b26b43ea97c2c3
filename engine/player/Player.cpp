#include "engine/player/Player.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {

// Decoded bytes per step: large for files (fewer calls), small for the sound device (commands such as Pause
// take effect within a short stretch of sound).
constexpr size_t FileChunk = 128 * 1024;
constexpr size_t DeviceChunk = 16 * 1024;
constexpr uint32_t UntouchedPriority = 3;
constexpr std::chrono::seconds SpareMemoryKept{3};

}  // namespace

Player::Player(EngineNotify notify) : notify_(std::move(notify)) {}

Player::~Player()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool Player::start()
{
    try {
        thread_ = std::thread(&Player::run, this);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Player::command(int command, std::string text, uint32_t a, uint32_t b)
{
    std::lock_guard lock(mutex_);
    queue_.push_back({command, std::move(text), a, b});
    wake_.notify_all();
}

void Player::run()
{
    for (bool quit = false; !quit;) {
        std::deque<Queued> commands;
        {
            std::unique_lock lock(mutex_);
            const auto hasWork = [&] { return quit_ || !queue_.empty() || state_ == Playing; };
            // Memory kept for the next song's samples goes back to the system when no song follows soon.
            if (sampleMemory_.hasSpares() && !wake_.wait_for(lock, SpareMemoryKept, hasWork))
                sampleMemory_.release();
            wake_.wait(lock, hasWork);
            quit = quit_;
            commands.swap(queue_);
        }
        for (const Queued& command : commands)
            runOrFailSong([&] { execute(command); });
        if (state_ == Playing && !quit)
            runOrFailSong([&] { decodeStep(); });
    }
    output_.close(false);
    decoder_.close();
}

// Nothing thrown leaves the engine thread: a failure ends the song with a reason.
template <typename Work>
void Player::runOrFailSong(Work work)
{
    try {
        work();
    } catch (const std::exception& error) {
        failSong(NOTIFY_INPUT_ERROR, error.what());
    } catch (...) {
        failSong(NOTIFY_INPUT_ERROR, "unexpected failure in the engine");
    }
}

void Player::execute(const Queued& command)
{
    switch (command.command) {
    case CMD_INPUT_OPEN:
        song_.inputPending = false;
        openInput(command.text);
        break;
    case CMD_SET_INPUT_NAME:
        song_.pendingInput = command.text;
        song_.inputPending = true;
        break;
    case CMD_OUTPUT_OPEN:
        openOutput(command.text, command.a != 0);
        break;
    case CMD_OUTPUT_CLOSE:
        closeOutput(command.text, command.a != 0);
        break;
    case CMD_PLAY:
        play();
        break;
    case CMD_PAUSE:
        if (state_ == Playing) {
            output_.pause();
            setState(Paused);
        }
        break;
    case CMD_STOP:
        stop();
        break;
    case CMD_INPUT_SEEK:
        seek(command.a, command.b);
        break;
    case CMD_SET_SONG_THREADS:
        songThreads_ = command.a;
        break;
    case CMD_SET_WAV_FORMAT:
        wavFormat_ = command.a < WavFormatCount || isCustom(WavFormat(command.a)) ? WavFormat(command.a) : WavFormat::AsSong;
        copyTags_ = command.b != 0;
        break;
    case CMD_SET_SHORTEST_WAV:
        output_.setShortestFrames(command.a);
        break;
    case CMD_SET_CARRYING:
        carrying_ = command.a != 0 || command.b != 0;
        output_.setCarrying(command.a != 0, command.b);
        break;
    case CMD_SET_LOUDNESS_TARGET:
        targetLufs_ = fromHundredths(command.a);
        break;
    case CMD_SET_BROADCAST:
        broadcast_ = command.a != 0;
        break;
    case CMD_SET_LIMITING:
        limiting_ = command.a != 0;
        break;
    case CMD_SET_INPUT_SAMPLES:
        inputSamples_ = command.text;
        break;
    case CMD_SET_TRUE_PEAK:
        truePeakCeiling_ = command.b != 0 ? std::optional<double>(fromHundredths(command.a)) : std::nullopt;
        break;
    case CMD_SET_GAIN:
        gainMode_ = command.a <= GainFixed ? EngineGain(command.a) : GainNone;
        fixedGainDb_ = fromHundredths(command.b);
        break;
    case CMD_SET_PRIORITY:
        if (command.a != UntouchedPriority)  // a step is 5 niceness units; raising needs the right to
            setpriority(PRIO_PROCESS, ::gettid(), (int(UntouchedPriority) - int(command.a)) * -5);
        break;
    default:
        break;
    }
}

void Player::openInput(const std::string& path)
{
    wholeSong_.reset();
    output_.drop();
    forgetFormat();
    positions_.restart(1);
    song_.inputError = decoder_.open(path);
    song_.inputStamp = FileStamp::of(path);
    song_.fromStart = true;
    state_ = Stopped;
    if (!song_.inputError.empty()) {
        song_.inputError = "cannot open " + path + ": " + song_.inputError;
        notify(NOTIFY_INPUT_ERROR, 0, 0, song_.inputError);
        return;
    }
    positions_.restart(decoder_.streamFormat().rate);
    notify(NOTIFY_INPUT_RANGE, EnginePositionRange);
    reportPosition(true);
}

void Player::openOutput(const std::string& output, bool replace)
{
    wholeSong_.reset();
    output_.close(false);
    forgetFormat();
    song_.outcome = Song::Outcome::Open;
    song_.gain.reset();
    const std::string prefix = "wav:";
    song_.outputError = output.compare(0, prefix.size(), prefix) == 0
        ? output_.openFile(output.substr(prefix.size()), replace)
        : "unknown output " + output;
    if (!song_.outputError.empty())
        notify(NOTIFY_OUTPUT_ERROR, 0, 0, song_.outputError);
}

void Player::closeOutput(const std::string& carried, bool last)
{
    wholeSong_.reset();
    const std::string planned = output_.finalPath();
    const bool complete = song_.outcome == Song::Outcome::Complete;
    const bool file = output_.isFile();
    if (complete && copyTags_ && file)
        output_.setTags(SongTags::read(decoder_.path()));
    if (complete && broadcast_ && file)
        output_.setBroadcast(broadcastInfo());
    output_.setCarried(carried, last);
    const std::string error = output_.close(complete);
    // What was carried into a file that was not written goes on to the next, so that no sound is lost with it.
    if (carrying_ && file)
        notify(NOTIFY_OUTPUT_CARRIED, complete && error.empty() && output_.joinedOn() ? 1 : 0, 0,
               complete && error.empty() ? output_.carriedOut() : carried);
    song_.outputError.clear();
    if (!error.empty()) {
        notify(NOTIFY_OUTPUT_ERROR, 0, 0, error);
    } else {
        if (complete && !planned.empty())
            reportClipping();
        // The limiter's work on a file that was kept (its true-peak ceiling, where none is set: 0 dBTP).
        if (complete && !planned.empty() && wavSamples_.limitedDb() >= 0.005)
            notify(NOTIFY_OUTPUT_LIMITED, toHundredths(wavSamples_.limitedDb()), toHundredths(truePeakCeiling_.value_or(0)));
        if (complete && !output_.note().empty())
            notify(NOTIFY_OUTPUT_NOTE, 0, 0, output_.note());
        if (complete && !planned.empty() && !output_.joinedOn() && output_.writtenPath() != planned)
            notify(NOTIFY_OUTPUT_RENAMED, 0, 0, output_.writtenPath());
    }
    forgetFormat();
    notify(NOTIFY_OUTPUT_CLOSED);
}

// How many samples of the WAV file just written were clipped, and how loud the song went: after a rate change the
// quantizer saw the peak; else the song is decoded once more in float to find it.
void Player::reportClipping()
{
    if (wavSamples_.clipped() == 0)
        return;
    const std::optional<float> known = wavSamples_.peak();
    const float peak = known ? *known : ClipMeter::peakOf(decoder_.path(), decoder_.layout());
    notify(NOTIFY_OUTPUT_CLIPPED, uint32_t(std::min<int64_t>(wavSamples_.clipped(), UINT32_MAX)), toHundredths(ClipMeter::decibels(peak)));
}

void Player::play()
{
    if (song_.inputPending) {
        song_.inputPending = false;
        openInput(song_.pendingInput);
        if (!song_.inputError.empty()) {  // already reported when the input was opened
            song_.outcome = Song::Outcome::Failed;
            return endSong();
        }
    }
    if (!decoder_.isOpen())
        return failSong(NOTIFY_INPUT_ERROR, song_.inputError.empty() ? "no input" : song_.inputError);
    if (!song_.outputError.empty()) {  // already reported when the output was opened
        song_.outcome = Song::Outcome::Failed;
        return endSong();
    }
    if (!output_.isOpen()) {
        const std::string error = output_.openDevice(Output::deviceDrivers());
        if (!error.empty())
            return failSong(NOTIFY_OUTPUT_ERROR, error);
    }
    // A WAV file is written once: a Play that comes after its end (a late Resume) adds nothing to it.
    if (state_ == Playing || (state_ == EndOfStream && output_.isFile()))
        return;
    if (state_ == EndOfStream) {
        decoder_.seek(0);
        reportPosition(true);
    }
    if (state_ == Paused)
        output_.resume();
    const std::string samplesFile = std::exchange(inputSamples_, {});
    if (output_.isFile() && song_.fromStart && !output_.isStarted() && !prepareWavFormat())
        return;
    // The song's samples kept in a file where they are what the decoder would give now: it is not decoded again.
    if (output_.isFile() && song_.fromStart && !wholeSong_ && !samplesFile.empty()
        && decoder_.layout() == DecodedLayout{0, MPG123_ENC_FLOAT_32}) {
        auto kept = std::make_unique<SampleFileSource>();
        if (kept->open(samplesFile, song_.inputStamp, decoder_.streamFormat()))
            wholeSong_ = std::move(kept);
    }
    // A WAV file of a whole song is decoded on two threads where that gives the same samples.
    if (output_.isFile() && song_.fromStart && !wholeSong_ && songThreads_ >= 2) {
        auto segmented = std::make_unique<SegmentedDecoder>();
        if (segmented->start(decoder_.path(), decoder_.layout(), decoder_.frames()))
            wholeSong_ = std::move(segmented);
    }
    setState(Playing);
}

void Player::stop()
{
    wholeSong_.reset();
    output_.drop();
    // A WAV file stopped is not complete, even when its stream had ended: closing the output drops it.
    song_.outcome = Song::Outcome::Open;
    if (decoder_.isOpen()) {
        decoder_.seek(0);
        reportPosition(true);
    }
    setState(Stopped);
}

void Player::seek(uint32_t offset, uint32_t range)
{
    if (!decoder_.isOpen() || range == 0)
        return;
    const int64_t length = decoder_.length();
    const int64_t target = length > 0 ? length * std::min(offset, range) / range : 0;
    wholeSong_.reset();  // decoded so far by segments: go on from the target with the one decoder
    output_.drop();
    decoder_.seek(target);
    song_.fromStart = false;
    if (state_ == EndOfStream)
        state_ = Stopped;  // the next Play goes on from here
    reportPosition(true);
}

// Until the next output starts, no format is known and no rate is changed.
void Player::forgetFormat()
{
    format_ = {};
    wavSamples_.stop();
}

// The gain in dB the song on hand gets (0 for none), clip prevention included; none when the song failed.
// `gainNote`: the song's ReplayGain tags that could not stand for a measurement, or how far its true peak held it
// under the target.
std::optional<double> Player::songGain(BufferedSource* kept, std::string* gainNote)
{
    if (gainMode_ == GainNone)
        return 0.0;
    if (gainMode_ == GainFixed)
        return fixedGainDb_;
    SongLoudness::TrackGain gain;
    const std::optional<double> limit = limitDbtp();
    if (const std::string error = SongLoudness::trackGain(decoder_.path(), wavFormat_, targetLufs_, limit ? std::nullopt : truePeakCeiling_,
                                                          limit, kept, &gain, gainNote);
        !error.empty()) {
        failSong(NOTIFY_INPUT_ERROR, error);
        return std::nullopt;
    }
    // Said in hundredths, whatever the locale: a held gain the report words.
    const auto number = [](double value, int decimals) {
        char text[32];
        *std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, decimals).ptr = '\0';
        return std::string(text);
    };
    if (truePeakCeiling_ && gain.heldDb >= 0.005)
        *gainNote = "its true peak held it at " + number(*truePeakCeiling_, 1) + " dBTP, " + number(gain.heldDb, 2) + " dB under the target";
    song_.gain = gain;
    return gain.gainDb;
}

// Where a gain goes through the limiter: the true peak it holds songs at, a margin under the ceiling as a lowered
// gain keeps them.
std::optional<double> Player::limitDbtp() const
{
    if (!limiting_ || gainMode_ == GainNone)
        return std::nullopt;
    return truePeakCeiling_.value_or(0) - SongLoudness::TruePeakMarginDb;
}

// The Broadcast Wave chunk of the song on hand's file: its title, where and when it was made, its loudness and true
// peak where they were measured, and its coding history (the MP3 stream, then this conversion).
BroadcastInfo Player::broadcastInfo() const
{
    BroadcastInfo info;
    info.description = Output::mediaNameOf(decoder_.path());
    info.originator = "Tunmill";
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    info.originationDate = date;
    info.originationTime = time;
    // As the file's samples measure, where they were measured on their way into it; else as the song's measurement
    // and its gain say.
    info.loudness = wavSamples_.writtenLufs();
    info.truePeak = wavSamples_.writtenTruePeak();
    if (!info.loudness && song_.gain)
        info.loudness = song_.gain->fileLufs;
    if (!info.truePeak && song_.gain)
        info.truePeak = song_.gain->fileTruePeak;
    const auto mode = [](int channels) { return channels == 1 ? "mono" : "stereo"; };
    const PcmFormat source = decoder_.streamFormat();
    const std::string path = decoder_.path();
    info.codingHistory = "A=MPEG,F=" + std::to_string(source.rate) + ",M=" + mode(source.channels) + ",T="
                       + path.substr(path.find_last_of('/') + 1) + "\r\n";
    const PcmFormat written = wavSamples_.isStarted() ? wavSamples_.target() : format_;
    info.codingHistory += std::string("A=") + (written.encoding == MPG123_ENC_FLOAT_32 ? "PCM_FLOAT" : "PCM") + ",F="
                        + std::to_string(written.rate) + ",W=" + std::to_string(written.bytesPerSample() * 8) + ",M="
                        + mode(written.channels) + ",T=Tunmill\r\n";
    return info;
}

// The WAV file's format for the song on hand, from the song's own rate and channels; the decoder is set to give
// the format's channels and encoding, or float samples where the rate changes or a gain applies. False when the
// song failed.
bool Player::prepareWavFormat()
{
    const PcmFormat stream = decoder_.streamFormat();
    if (stream.rate == 0)
        return true;  // no MPEG audio: the first step says so
    // The song's samples, where its loudness was measured.
    auto kept = std::make_unique<BufferedSource>(sampleMemory_);
    std::string gainNote;
    const std::optional<double> gainDb = songGain(kept.get(), &gainNote);
    if (!gainDb)
        return false;
    DecodedLayout layout;
    if (const std::string error = wavSamples_.start(stream, wavFormat_, *gainDb, &layout, limitDbtp(), broadcast_); !error.empty()) {
        failSong(NOTIFY_OUTPUT_ERROR, error);
        return false;
    }
    const std::string path = decoder_.path();  // a failed reopen leaves the decoder closed
    if (layout != decoder_.layout())
        if (const std::string error = decoder_.reopen(layout); !error.empty()) {
            failSong(NOTIFY_INPUT_ERROR, "cannot open " + path + ": " + error);
            return false;
        }
    if (song_.gain)
        notify(NOTIFY_SONG_LOUDNESS, toHundredths(song_.gain->songLufs),
               song_.gain->songTruePeak ? toHundredths(*song_.gain->songTruePeak) : uint32_t(std::numeric_limits<int32_t>::min()));
    if (gainMode_ != GainNone)
        notify(NOTIFY_OUTPUT_GAIN, toHundredths(*gainDb), 0, gainNote);
    if (kept->isComplete() && layout.encoding == MPG123_ENC_FLOAT_32)  // what the decoder would give again
        wholeSong_ = std::move(kept);
    return true;
}

// Starts the output for the source's `format` (a WAV file in its own format, once that is known), or restarts
// the sound device for a new one; false when the song failed.
bool Player::startOutput(const PcmFormat& format)
{
    if (output_.isStarted() && format == format_)
        return true;
    if (output_.isStarted() && output_.isFile()) {
        failSong(NOTIFY_INPUT_ERROR, "the stream changes its format: " + decoder_.path());
        return false;
    }
    const PcmFormat written = output_.isFile() && wavSamples_.isStarted() ? wavSamples_.target() : format;
    const int64_t length = decoder_.length();
    const int64_t frames = length < 0 || written.rate == format.rate ? length : length * written.rate / format.rate + 1;
    if (!output_.isFile())
        output_.setMediaName(Output::mediaNameOf(decoder_.path()));
    const std::string error = output_.start(written, frames);
    if (!error.empty()) {
        failSong(NOTIFY_OUTPUT_ERROR, error);
        return false;
    }
    format_ = format;
    return true;
}

// One step of the song: the next samples from the whole song's source (segments, or the samples kept), else from the
// plain one, to the output (started, or restarted for a new format, with the first samples).
void Player::decodeStep()
{
    if (!wholeSong_) {
        song_.fromStart = false;
        decoder_.setStepBytes(output_.isFile() ? FileChunk : DeviceChunk);
    }
    PcmSource& source = wholeSong_ ? static_cast<PcmSource&>(*wholeSong_) : decoder_;
    std::string reason;
    const PcmSource::Step step = source.next(&buffer_, &reason);
    // A damaged stream, or one that changes its format: segments need not join as a decode from the start
    // does. The WAV file starts again from the one decoder, which keeps the sound around the damage and
    // converts the later format.
    const bool irregular = step == PcmSource::Step::Error || (!buffer_.empty() && output_.isStarted() && source.currentFormat() != format_);
    if (wholeSong_ && irregular)
        return decodeAgainFromStart();
    if (step == PcmSource::Step::Error)
        return failSong(NOTIFY_INPUT_ERROR, reason);
    if (const std::string error = wavSamples_.convert(&buffer_, step == PcmSource::Step::Done); !error.empty())
        return failSong(NOTIFY_OUTPUT_ERROR, error);
    if (!buffer_.empty()) {
        if (!startOutput(source.currentFormat()))
            return;
        if (const std::string error = output_.play(buffer_.data(), buffer_.size()); !error.empty())
            return failSong(NOTIFY_OUTPUT_ERROR, error);
    }
    reportPosition(source.position(), false);
    if (step == PcmSource::Step::Done) {
        std::string notes = source.notes();
        // A file cut or rewritten meanwhile gives less (or other) sound than the song had: never a clean success.
        if (output_.isFile() && FileStamp::of(decoder_.path()) != song_.inputStamp)
            notes += (notes.empty() ? "" : "; ") + std::string("the song changed while it was decoded");
        if (!notes.empty())
            notify(NOTIFY_INPUT_DAMAGE, 0, 0, notes);
        song_.outcome = Song::Outcome::Complete;
        endSong();
    }
}

void Player::decodeAgainFromStart()
{
    wholeSong_.reset();
    if (output_.isStarted())
        if (const std::string error = output_.rewind(); !error.empty())
            return failSong(NOTIFY_OUTPUT_ERROR, error);
    wavSamples_.restart();
    decoder_.seek(0);
}

void Player::setState(State state)
{
    state_ = state;
    notify(NOTIFY_PLAYER_STATE, state);
}

// The last sound reaches the output before the end is reported, so that closing the output then leaves a
// complete file.
void Player::endSong()
{
    output_.drain();
    setState(EndOfStream);
}

void Player::failSong(int notification, const std::string& reason)
{
    song_.outcome = Song::Outcome::Failed;
    output_.drop();
    notify(notification, 0, 0, reason);
    endSong();
}

void Player::reportPosition(bool always)
{
    reportPosition(decoder_.position(), always);
}

void Player::reportPosition(int64_t position, bool always)
{
    const PositionReports::Report report = positions_.next(position, decoder_.length(), always);
    if (report.offset)
        notify(NOTIFY_INPUT_POSITION, *report.offset, EnginePositionRange);
    if (report.milliseconds)
        notify(NOTIFY_INPUT_TIME, *report.milliseconds);
}

void Player::notify(int notification, uint32_t a, uint32_t b, const std::string& text)
{
    notify_(notification, a, b, text);
}
