#pragma once
// One song decoded into a WAV file by an engine player: starts the engine on the song, keeps the first error the
// engine reports for it, and at the end of its stream closes the output; `finished` tells how it went once the
// engine has closed it. The caller drives it from the player's end-of-stream notification.
#include "engine/AudioEngine.h"

#include <QObject>
#include <QString>

#include <optional>

class WavExport : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        QString song;
        QString output;  // where the WAV file stands (a numbered name when its own was taken at the end)
        QString error;   // empty when the WAV file was written
        QString damage;  // where the stream was damaged, when the WAV file holds the sound around it
        QString note;    // what the WAV file lacks of its song (tags left out), and why
        bool stopped = false;  // the user stopped the song; no file was written
        qint64 clippedSamples = 0;  // of the WAV file, at full scale
        double peakDb = 0;          // the song's peak, in dB of full scale, where samples were clipped
        std::optional<double> gainDb;  // the gain its samples were given, for equal loudness
        QString gainNote;              // why the gain is what it is: tags that could not stand for its loudness, a ceiling
        std::optional<double> songLufs;      // the song's loudness the gain came from (none for a fixed or album gain)
        std::optional<double> songTruePeak;  // its true peak in dBTP, where it was measured
        std::optional<double> limitedDb;     // how far the true-peak limiter took it down at most, where it did...
        double limitCeilingDbtp = 0;         // ...to hold it at this ceiling
        // Whole CD sectors: the frames it carries on into the next file; with `joinedOn` its own file was not kept
        // (less than a sector), and they are all its sound.
        QByteArray carried;
        bool joinedOn = false;
    };

    explicit WavExport(AudioEngine& player);

    // Input name, "wav:" output, gain, a file of the song's samples (where they were kept) and Play; may throw
    // EngineError when the engine cannot be started.
    // `replace`: a file that stands under the output's name at the end is replaced (else the WAV file is numbered).
    void start(const QString& song, const QString& outputPath, bool replace, EngineGain gain = GainNone, double gainDb = 0,
               const QString& samples = {});
    // From Start until `finished` is sent.
    bool busy() const { return state_ != State::Idle; }
    // Its stream is being decoded; the output is not closing yet.
    bool decoding() const { return state_ == State::Decoding; }
    // At the end of the stream: closes the output (the WAV file is then completed, or gone).
    void finish();
    // The same for a file of whole CD sectors (see AudioEngine::outputCloseCarrying).
    void finishCarrying(const QByteArray& carried, bool last);
    // Stops the song being decoded and closes the output, which drops the unfinished file.
    void abandon();

signals:
    void finished(const WavExport::Outcome& outcome);

private:
    enum class State { Idle, Decoding, Closing };

    void failed(const QString& reason);
    // What the engine says of the song counts until the song is stopped, and of its close until it is closed.
    bool listening() const { return state_ != State::Idle && !current_.stopped; }

    AudioEngine& player_;
    Outcome current_;
    State state_ = State::Idle;
};
