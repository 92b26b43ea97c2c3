#pragma once
// The audio engine: a player with a thread of its own (decoding with libmpg123, WAV files and sound output with
// libout123) that carries out the commands in order and whose notifications arrive as queued events on the
// thread that owns the component.
#include "engine/AudioEngine.h"
#include "engine/decoding/SampleFormat.h"

#include <memory>

class Player;

class EnginePlayer : public AudioEngine {
    Q_OBJECT

public:
    explicit EnginePlayer(QObject* parent = nullptr);
    // Stops the player and joins its thread; an unfinished WAV file is dropped.
    ~EnginePlayer() override;

    // Starts the player's thread; does nothing once started. Throws EngineError when the thread cannot start.
    void init();

    void inputOpen(const QString& path);
    void setInputName(const QString& path) override;
    void outputOpen(const QString& output, bool replace) override;
    void setGain(EngineGain gain, double gainDb) override;
    void outputClose() override;
    void play() override;
    void pause() override;
    void stop() override;
    void inputSeek(quint32 offset, quint32 range);

    // 0..6; 3 leaves the engine thread's priority as it is.
    int priority() const { return priority_; }
    void setPriority(int priority);
    // Threads a song going into a WAV file may be decoded on: 2 (where that gives the same samples), or 1 when
    // other songs are decoded side by side anyway.
    void setSongThreads(int threads);
    // As the song, no tags: by default.
    void setWavFormat(WavFormat format, bool copyTags) override;
    void setShortestWav(quint32 frames) override;
    void setCarrying(bool wholeSectors, quint32 joinShorterFrames) override;
    void setLoudnessTarget(double lufs) override;
    void setTruePeakCeiling(std::optional<double> dbtp) override;
    void setBroadcastChunk(bool on) override;
    void setInputSamples(const QString& path) override;
    void setLimiting(bool on) override;
    void outputCloseCarrying(const QByteArray& carried, bool last) override;

private:
    void deliver(int notification, quint32 a, quint32 b, const QString& text);
    void send(int command, const QString& text = {}, quint32 a = 0, quint32 b = 0);

    int priority_ = 3;
    int songThreads_ = 2;
    WavFormat wavFormat_ = WavFormat::AsSong;
    bool copyTags_ = false;
    quint32 shortestWav_ = 0;
    bool wholeSectors_ = false;
    quint32 joinShorter_ = 0;
    double targetLufs_ = -18.0;  // ReplayGain's, the engine's own default
    std::optional<double> truePeakCeiling_;
    bool limiting_ = false;
    bool broadcastChunk_ = false;
    std::unique_ptr<Player> player_;
};
