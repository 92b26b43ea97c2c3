#include "engine/EnginePlayer.h"

#include "platform/core/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

EngineError::EngineError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

EnginePlayer::EnginePlayer(QObject* parent) : QObject(parent) {}

EnginePlayer::~EnginePlayer()
{
    if (player_ != nullptr)
        deletePlayer_(player_);
    // The library stays loaded: other players may share it, and the process keeps it anyway.
}

QString EnginePlayer::LibraryFile(const QString& xaudioPath)
{
    const QFileInfo file(xaudioPath);
    QString name = file.fileName();
    if (name.endsWith(QLatin1StringView(".dll"), Qt::CaseInsensitive))
        name = QStringLiteral("lib") + name.chopped(4).toLower() + QStringLiteral(".so");
    if (xaudioPath.contains(u'/'))
        return QDir(file.path()).filePath(name);
    // Next to the program in the build tree; in its library folder once installed.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString installed = programFolder.filePath(QStringLiteral(TUNMILL_ENGINE_FROM_PROGRAMS "/") + name);
    const QString beside = programFolder.filePath(name);
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? QDir::cleanPath(installed) : beside;
}

void EnginePlayer::Init()
{
    if (player_ != nullptr)
        return;
    const QString path = LibraryFile(xaudioPath_);
    library_.setFileName(path);
    if (!library_.load())
        throw EngineError(QStringLiteral("Cannot Load Xaudio DLL (%1)").arg(path));
    const auto resolve = [this](const char* name) {
        QFunctionPointer function = library_.resolve(name);
        if (function == nullptr)
            throw EngineError(QStringLiteral("Cannot Find Symbol %1 in Xaudio DLL").arg(QLatin1StringView(name)));
        return function;
    };
    const auto version = reinterpret_cast<XaApiVersionFunction>(resolve("xaudio_api_version"));
    const auto newPlayer = reinterpret_cast<XaPlayerNewFunction>(resolve("xaudio_player_new"));
    const auto deletePlayer = reinterpret_cast<XaPlayerDeleteFunction>(resolve("xaudio_player_delete"));
    const auto command = reinterpret_cast<XaPlayerCommandFunction>(resolve("xaudio_player_command"));
    const uint32_t found = version();
    if (found != XaApiMajor * 256 + XaApiMinor)
        throw EngineError(QStringLiteral("Xaudio DLL API Mismatch\rExpected %1.%2, Got %3.%4")
                                   .arg(XaApiMajor).arg(XaApiMinor).arg(found / 256).arg(found % 256));
    XaPlayer* player = newPlayer(&EnginePlayer::Notify, this);
    if (player == nullptr)
        throw EngineError(QStringLiteral("Cannot Start Xaudio Player"));
    player_ = player;
    deletePlayer_ = deletePlayer;
    command_ = command;
    if (priority_ != 3)
        Send(XA_SET_PRIORITY, {}, quint32(priority_));
    if (songThreads_ != 2)
        Send(XA_SET_SONG_THREADS, {}, quint32(songThreads_));
}

void EnginePlayer::Send(int command, const QString& text, quint32 a, quint32 b, bool wait)
{
    Init();
    command_(player_, command, NativePath::ToNative(text).constData(), a, b, wait ? 1 : 0);
}

void EnginePlayer::InputOpen(const QString& path)
{
    Send(XA_INPUT_OPEN, path);
}

void EnginePlayer::SetInputName(const QString& path)
{
    Send(XA_SET_INPUT_NAME, path);
}

void EnginePlayer::OutputOpen(const QString& output)
{
    Send(XA_OUTPUT_OPEN, output);
}

void EnginePlayer::OutputClose()
{
    Send(XA_OUTPUT_CLOSE, {}, 0, 0, true);
}

void EnginePlayer::Play()
{
    Send(XA_PLAY);
}

void EnginePlayer::Pause()
{
    Send(XA_PAUSE);
}

void EnginePlayer::Stop()
{
    Send(XA_STOP);
}

void EnginePlayer::InputSeek(quint32 offset, quint32 range)
{
    Send(XA_INPUT_SEEK, {}, offset, range);
}

void EnginePlayer::SetPriority(int priority)
{
    priority_ = priority;
    if (player_ != nullptr)
        Send(XA_SET_PRIORITY, {}, quint32(priority));
}

void EnginePlayer::SetSongThreads(int threads)
{
    songThreads_ = threads;
    if (player_ != nullptr)
        Send(XA_SET_SONG_THREADS, {}, quint32(threads));
}

// Called on the engine's thread: hands the notification over to the component's thread.
void EnginePlayer::Notify(void* context, int notification, uint32_t a, uint32_t b, const char* text)
{
    auto* player = static_cast<EnginePlayer*>(context);
    const QString message = NativePath::FromNative(text);
    QMetaObject::invokeMethod(player, [player, notification, a, b, message] {
        player->Deliver(notification, a, b, message);
    }, Qt::QueuedConnection);
}

void EnginePlayer::Deliver(int notification, quint32 a, quint32 b, const QString& text)
{
    switch (notification) {
    case XA_NOTIFY_PLAYER_STATE:
        emit OnNotifyPlayerState(this, int(a));
        break;
    case XA_NOTIFY_INPUT_POSITION:
        emit OnNotifyInputPosition(this, a, b);
        break;
    case XA_NOTIFY_INPUT_RANGE:
        emit OnNotifyInputPositionRange(this, a);
        break;
    case XA_NOTIFY_INPUT_ERROR:
        emit OnNotifyInputError(this, text);
        break;
    case XA_NOTIFY_OUTPUT_ERROR:
        emit OnNotifyOutputError(this, text);
        break;
    case XA_NOTIFY_INPUT_DAMAGE:
        emit OnNotifyInputDamage(this, text);
        break;
    default:
        break;
    }
}
