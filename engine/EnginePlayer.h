#pragma once
// The audio engine component: loads the engine library at run time, starts a player in it, hands it commands
// (which return at once and take effect in order) and delivers its notifications as queued events on the
// thread that owns the component.
#include "engine/XaudioApi.h"

#include <QLibrary>
#include <QObject>
#include <QString>

#include <stdexcept>

class EngineError : public std::runtime_error {
public:
    explicit EngineError(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};

class EnginePlayer : public QObject {
    Q_OBJECT

public:
    // The player states of OnNotifyPlayerState.
    enum State { Stopped = 0, Playing = 1, Paused = 2, EndOfStream = 3 };

    explicit EnginePlayer(QObject* parent = nullptr);
    // Stops the player and joins its thread; an unfinished WAV file is dropped.
    ~EnginePlayer() override;

    // Loads the library and starts the player; does nothing once started. Throws EngineError. Every command
    // starts the engine likewise, so after a failure the next command tries again.
    void Init();

    void InputOpen(const QString& path);
    void SetInputName(const QString& path);
    // "wav:" + path writes a WAV file; with no output open, Play sends the sound to the sound device.
    void OutputOpen(const QString& output);
    // Returns once the WAV file is complete under its final name.
    void OutputClose();
    void Play();
    void Pause();
    void Stop();
    void InputSeek(quint32 offset, quint32 range);

    // 0..6; 3 leaves the engine thread's priority as it is.
    int Priority() const { return priority_; }
    void SetPriority(int priority);
    // Threads a song going into a WAV file may be decoded on: 2 (where that gives the same samples), or 1 when
    // other songs are decoded side by side anyway.
    void SetSongThreads(int threads);
    // The engine library as the settings name it: "xaudio.dll" stands for the library file "libxaudio.so", and
    // a name without a folder is looked for next to the program (or, installed, in the library folder's
    // "tunmill" folder).
    QString XaudioPath() const { return xaudioPath_; }
    void SetXaudioPath(const QString& path) { xaudioPath_ = path; }
    static QString LibraryFile(const QString& xaudioPath);

signals:
    void OnNotifyPlayerState(EnginePlayer* sender, int state);
    void OnNotifyInputPosition(EnginePlayer* sender, quint32 offset, quint32 range);
    void OnNotifyInputPositionRange(EnginePlayer* sender, quint32 range);
    // The input cannot be decoded, or the output cannot be written; the song then ends (state 3).
    void OnNotifyInputError(EnginePlayer* sender, const QString& reason);
    void OnNotifyOutputError(EnginePlayer* sender, const QString& reason);
    // The stream is damaged; the song was decoded as far as it could be, and goes on or ends as usual.
    void OnNotifyInputDamage(EnginePlayer* sender, const QString& damage);

private:
    static void Notify(void* context, int notification, uint32_t a, uint32_t b, const char* text);
    void Deliver(int notification, quint32 a, quint32 b, const QString& text);
    void Send(int command, const QString& text = {}, quint32 a = 0, quint32 b = 0, bool wait = false);

    int priority_ = 3;
    int songThreads_ = 2;
    QString xaudioPath_ = QStringLiteral("xaudio.dll");
    QLibrary library_;
    XaPlayer* player_ = nullptr;
    XaPlayerDeleteFunction deletePlayer_ = nullptr;
    XaPlayerCommandFunction command_ = nullptr;
};
