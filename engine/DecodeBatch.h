#pragma once
// Songs decoded into WAV files one after another with one engine player: one job of a conversion. Before each
// song it asks its caller for the next one (the songs may change while a batch runs), and it is driven from the player's state notifications, which the caller
// hands on. It reports each song's start and outcome (once the engine has closed its WAV file), and ends when no
// song is left.
#include "engine/AudioEngine.h"
#include "engine/WavExport.h"

#include <QObject>

#include <functional>
#include <optional>

class DecodeBatch : public QObject {
    Q_OBJECT

public:
    struct Song {
        QString path;
        QString output;  // the WAV file's path
        bool replace = false;  // a file that stands there at the end is replaced
        EngineGain gain = GainNone;  // equal loudness: the song's own, or `gainDb` (an album's)
        double gainDb = 0;
        QString samples;  // a file of its samples, kept by the pass that measured it (AudioEngine::setInputSamples)
    };
    using Outcome = WavExport::Outcome;
    using NextSong = std::function<std::optional<Song>()>;

    explicit DecodeBatch(AudioEngine& player);

    // Starts the first song `next` gives. Throws EngineError when the engine cannot be started; the batch
    // has then ended.
    void start(NextSong next);
    // The player's state notification: at the end of a song's stream, its WAV file is closed; the next song
    // starts when it is. Where files carry samples into the next, the close waits for its turn: readyToClose,
    // then closeCarrying.
    void playerState(AudioEngine::State state);
    void setClosesInTurn(bool on) { closesInTurn_ = on; }
    // The song's file is closed with what the file before carries into it.
    void closeCarrying(const QByteArray& carried, bool last) { export_.finishCarrying(carried, last); }
    // Stops the song being decoded (its outcome says so, and no file is left) and ends the batch.
    void stop();
    // Holds the song being decoded where it is, or goes on with it.
    void pause(bool paused);
    bool paused() const { return paused_; }
    // From Start until Finished is sent.
    bool running() const { return running_; }

signals:
    void songStarted(const DecodeBatch::Song& song);
    void songFinished(const DecodeBatch::Outcome& outcome);
    // Closing in turn: the song's stream has ended; its file waits for closeCarrying.
    void readyToClose();
    void finished();
    // The engine could not be started for the next song; the batch has ended without saying Finished.
    void engineFailed(const QString& message);

private:
    void startNext();
    void songClosed(const Outcome& outcome);

    AudioEngine& player_;
    WavExport export_;
    NextSong next_;
    bool running_ = false;
    bool paused_ = false;
    bool closesInTurn_ = false;
    bool nextWaits_ = false;  // a song ended while paused: the next one starts at Resume
};
