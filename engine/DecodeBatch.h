#pragma once
// Songs decoded into WAV files one after another with one engine player: the batch of "Decode Files", for the
// window and for tunmill-decode alike. Before each song it asks its caller for the next one (the window's list
// may change while a batch runs), and it is driven from the player's state notifications, which the caller
// hands on. It reports each song's start and outcome, and ends when no song is left.
#include "engine/WavExport.h"

#include <QObject>

#include <functional>
#include <optional>

class AudioEngine;

class DecodeBatch : public QObject {
    Q_OBJECT

public:
    struct Song {
        QString path;
        QString output;  // the WAV file's path
        bool replace = false;  // a file that stands there at the end is replaced
    };
    using Outcome = WavExport::Outcome;
    using NextSong = std::function<std::optional<Song>()>;

    explicit DecodeBatch(AudioEngine& player);

    // Starts the first song `next` gives. Throws EngineError when the engine cannot be started; the batch
    // has then ended.
    void Start(NextSong next);
    // The player's state notification: at the end of a song's stream, the song is finished and the next started
    // (which may throw as Start does).
    void PlayerState(int state);
    // From Start until the handlers of Finished have returned.
    bool Running() const { return running_; }

signals:
    void SongStarted(const DecodeBatch::Song& song);
    void SongFinished(const DecodeBatch::Outcome& outcome);
    void Finished();

private:
    void StartNext();

    WavExport export_;
    NextSong next_;
    bool running_ = false;
};
