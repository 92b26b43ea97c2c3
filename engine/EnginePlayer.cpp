#include "engine/EnginePlayer.h"

#include "engine/player/EngineCommands.h"
#include "engine/player/Player.h"
#include "engine/samples/Loudness.h"
#include "platform/core/NativePath.h"

#include <cmath>
#include <limits>

EnginePlayer::EnginePlayer(QObject* parent) : AudioEngine(parent) {}

EnginePlayer::~EnginePlayer() = default;

void EnginePlayer::init()
{
    if (player_ != nullptr)
        return;
    // Notifications come on the engine's thread and are handed over to the component's thread.
    auto player = std::make_unique<Player>([this](int notification, uint32_t a, uint32_t b, const std::string& text) {
        if (notification == NOTIFY_OUTPUT_CARRIED) {  // samples, not a text
            QMetaObject::invokeMethod(this, [this, a, frames = QByteArray::fromStdString(text)] { emit outputCarried(frames, a != 0); },
                                      Qt::QueuedConnection);
            return;
        }
        const QString message = NativePath::fromNative(QByteArray::fromStdString(text));
        QMetaObject::invokeMethod(this, [this, notification, a, b, message] { deliver(notification, a, b, message); },
                                  Qt::QueuedConnection);
    });
    if (!player->start())
        throw EngineError(QStringLiteral("Cannot start the audio engine"));
    player_ = std::move(player);
    if (priority_ != 3)
        send(CMD_SET_PRIORITY, {}, quint32(priority_));
    if (songThreads_ != 2)
        send(CMD_SET_SONG_THREADS, {}, quint32(songThreads_));
    if (wavFormat_ != WavFormat::AsSong || copyTags_)
        send(CMD_SET_WAV_FORMAT, {}, quint32(wavFormat_), copyTags_ ? 1 : 0);
    if (shortestWav_ != 0)
        send(CMD_SET_SHORTEST_WAV, {}, shortestWav_);
    if (targetLufs_ != SongLoudness::ReferenceLufs)
        send(CMD_SET_LOUDNESS_TARGET, {}, toHundredths(targetLufs_));
    if (broadcastChunk_)
        send(CMD_SET_BROADCAST, {}, 1);
    if (truePeakCeiling_)
        send(CMD_SET_TRUE_PEAK, {}, toHundredths(*truePeakCeiling_), 1);
    if (limiting_)
        send(CMD_SET_LIMITING, {}, 1);
    if (wholeSectors_ || joinShorter_ != 0)
        send(CMD_SET_CARRYING, {}, wholeSectors_ ? 1 : 0, joinShorter_);
}

void EnginePlayer::send(int command, const QString& text, quint32 a, quint32 b)
{
    init();
    player_->command(command, NativePath::toNative(text).toStdString(), a, b);
}

void EnginePlayer::inputOpen(const QString& path)
{
    send(CMD_INPUT_OPEN, path);
}

void EnginePlayer::setInputName(const QString& path)
{
    send(CMD_SET_INPUT_NAME, path);
}

void EnginePlayer::setInputSamples(const QString& path)
{
    send(CMD_SET_INPUT_SAMPLES, path);
}

void EnginePlayer::outputOpen(const QString& output, bool replace)
{
    send(CMD_OUTPUT_OPEN, output, replace ? 1 : 0);
}

// The signed value travels in an unsigned argument. Rounding down takes a negative gain further
// from zero: -6.789 dB becomes -679, sent as 4294966617.
void EnginePlayer::setGain(EngineGain gain, double gainDb)
{
    // In hundredths of a decibel, rounded down: a gain that stops just short of full scale must not pass it.
    send(CMD_SET_GAIN, {}, gain, quint32(qint32(std::floor(gainDb * 100))));
}

void EnginePlayer::outputClose()
{
    send(CMD_OUTPUT_CLOSE);
}

void EnginePlayer::outputCloseCarrying(const QByteArray& carried, bool last)
{
    init();
    player_->command(CMD_OUTPUT_CLOSE, carried.toStdString(), last ? 1 : 0, 0);  // samples: bytes as they are
}

void EnginePlayer::setLoudnessTarget(double lufs)
{
    targetLufs_ = lufs;
    if (player_ != nullptr)
        send(CMD_SET_LOUDNESS_TARGET, {}, toHundredths(lufs));
}

void EnginePlayer::setTruePeakCeiling(std::optional<double> dbtp)
{
    truePeakCeiling_ = dbtp;
    if (player_ != nullptr)
        send(CMD_SET_TRUE_PEAK, {}, toHundredths(dbtp.value_or(0)), dbtp ? 1 : 0);
}

void EnginePlayer::setBroadcastChunk(bool on)
{
    broadcastChunk_ = on;
    if (player_ != nullptr)
        send(CMD_SET_BROADCAST, {}, on ? 1 : 0);
}

void EnginePlayer::setLimiting(bool on)
{
    limiting_ = on;
    if (player_ != nullptr)
        send(CMD_SET_LIMITING, {}, on ? 1 : 0);
}

void EnginePlayer::setCarrying(bool wholeSectors, quint32 joinShorterFrames)
{
    wholeSectors_ = wholeSectors;
    joinShorter_ = joinShorterFrames;
    if (player_ != nullptr)
        send(CMD_SET_CARRYING, {}, wholeSectors ? 1 : 0, joinShorterFrames);
}

void EnginePlayer::play()
{
    send(CMD_PLAY);
}

void EnginePlayer::pause()
{
    send(CMD_PAUSE);
}

void EnginePlayer::stop()
{
    send(CMD_STOP);
}

void EnginePlayer::inputSeek(quint32 offset, quint32 range)
{
    send(CMD_INPUT_SEEK, {}, offset, range);
}

void EnginePlayer::setPriority(int priority)
{
    priority_ = priority;
    // Without a player the value is only remembered; sending it would start the engine just for a
    // setting.
    if (player_ != nullptr)
        send(CMD_SET_PRIORITY, {}, quint32(priority));
}

void EnginePlayer::setSongThreads(int threads)
{
    songThreads_ = threads;
    if (player_ != nullptr)
        send(CMD_SET_SONG_THREADS, {}, quint32(threads));
}

void EnginePlayer::setWavFormat(WavFormat format, bool copyTags)
{
    wavFormat_ = format;
    copyTags_ = copyTags;
    // Unlike the other overrides, this one does not start the engine. Format and tag choice share
    // one command, so both are sent even when one has changed.
    if (player_ != nullptr)
        send(CMD_SET_WAV_FORMAT, {}, quint32(format), copyTags ? 1 : 0);
}

void EnginePlayer::setShortestWav(quint32 frames)
{
    shortestWav_ = frames;
    if (player_ != nullptr)
        send(CMD_SET_SHORTEST_WAV, {}, frames);
}

void EnginePlayer::deliver(int notification, quint32 a, quint32 b, const QString& text)
{
    switch (notification) {
    case NOTIFY_PLAYER_STATE:
        emit stateChanged(State(a));
        break;
    case NOTIFY_INPUT_POSITION:
        emit positionChanged(a, b);
        break;
    case NOTIFY_INPUT_RANGE:
        emit rangeChanged(a);
        break;
    case NOTIFY_OUTPUT_CLOSED:
        emit outputClosed();
        break;
    case NOTIFY_INPUT_TIME:
        emit timeChanged(a);
        break;
    case NOTIFY_INPUT_ERROR:
        emit inputFailed(text);
        break;
    case NOTIFY_OUTPUT_ERROR:
        emit outputFailed(text);
        break;
    case NOTIFY_INPUT_DAMAGE:
        emit damageFound(text);
        break;
    case NOTIFY_OUTPUT_RENAMED:
        emit outputRenamed(text);
        break;
    case NOTIFY_OUTPUT_NOTE:
        emit outputNoted(text);
        break;
    case NOTIFY_SONG_LOUDNESS:
        emit songMeasured(fromHundredths(a), qint32(b) == std::numeric_limits<qint32>::min() ? std::nullopt
                                                                                             : std::optional<double>(fromHundredths(b)));
        break;
    case NOTIFY_OUTPUT_GAIN:
        emit outputGained(fromHundredths(a), text);
        break;
    case NOTIFY_OUTPUT_CLIPPED:
        emit outputClipped(qint64(a), fromHundredths(b));
        break;
    case NOTIFY_OUTPUT_LIMITED:
        emit outputLimited(fromHundredths(a), fromHundredths(b));
        break;
    default:
        break;
    }
}
