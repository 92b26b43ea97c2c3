#include "engine/EnginePlayer.h"

#include "engine/library/EngineCommands.h"
#include "engine/library/Player.h"
#include "platform/core/NativePath.h"

EnginePlayer::EnginePlayer(QObject* parent) : AudioEngine(parent) {}

EnginePlayer::~EnginePlayer() = default;

void EnginePlayer::Init()
{
    if (player_ != nullptr)
        return;
    // Notifications come on the engine's thread and are handed over to the component's thread.
    auto player = std::make_unique<Player>([this](int notification, uint32_t a, uint32_t b, const std::string& text) {
        const QString message = NativePath::FromNative(QByteArray::fromStdString(text));
        QMetaObject::invokeMethod(this, [this, notification, a, b, message] { Deliver(notification, a, b, message); },
                                  Qt::QueuedConnection);
    });
    if (!player->Start())
        throw EngineError(QStringLiteral("Cannot start the audio engine"));
    player_ = std::move(player);
    if (priority_ != 3)
        Send(CMD_SET_PRIORITY, {}, quint32(priority_));
    if (songThreads_ != 2)
        Send(CMD_SET_SONG_THREADS, {}, quint32(songThreads_));
    if (wavFormat_ != WavFormat::AsSong || copyTags_)
        Send(CMD_SET_WAV_FORMAT, {}, quint32(wavFormat_), copyTags_ ? 1 : 0);
}

void EnginePlayer::Send(int command, const QString& text, quint32 a, quint32 b)
{
    Init();
    player_->Command(command, NativePath::ToNative(text).toStdString(), a, b);
}

void EnginePlayer::InputOpen(const QString& path)
{
    Send(CMD_INPUT_OPEN, path);
}

void EnginePlayer::SetInputName(const QString& path)
{
    Send(CMD_SET_INPUT_NAME, path);
}

void EnginePlayer::OutputOpen(const QString& output, bool replace)
{
    Send(CMD_OUTPUT_OPEN, output, replace ? 1 : 0);
}

void EnginePlayer::OutputClose()
{
    Send(CMD_OUTPUT_CLOSE);
}

void EnginePlayer::Play()
{
    Send(CMD_PLAY);
}

void EnginePlayer::Pause()
{
    Send(CMD_PAUSE);
}

void EnginePlayer::Stop()
{
    Send(CMD_STOP);
}

void EnginePlayer::InputSeek(quint32 offset, quint32 range)
{
    Send(CMD_INPUT_SEEK, {}, offset, range);
}

void EnginePlayer::SetPriority(int priority)
{
    priority_ = priority;
    if (player_ != nullptr)
        Send(CMD_SET_PRIORITY, {}, quint32(priority));
}

void EnginePlayer::SetSongThreads(int threads)
{
    songThreads_ = threads;
    if (player_ != nullptr)
        Send(CMD_SET_SONG_THREADS, {}, quint32(threads));
}

void EnginePlayer::SetWavFormat(WavFormat format, bool copyTags)
{
    wavFormat_ = format;
    copyTags_ = copyTags;
    if (player_ != nullptr)
        Send(CMD_SET_WAV_FORMAT, {}, quint32(format), copyTags ? 1 : 0);
}

void EnginePlayer::Deliver(int notification, quint32 a, quint32 b, const QString& text)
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
    default:
        break;
    }
}
