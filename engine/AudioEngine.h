#pragma once
// What the program asks of an audio engine: commands that return at once and take effect in order, and
// notifications delivered as queued events on the thread that owns the engine. EnginePlayer is the real one;
// the seam lets a test put an engine in its place that fails as it is told.
#include "engine/player/EngineCommands.h"
#include "engine/decoding/SampleFormat.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>
#include <stdexcept>

// An engine that cannot be started.
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

class AudioEngine : public QObject {
    Q_OBJECT

public:
    // The player states of stateChanged.
    enum State { Stopped = 0, Playing = 1, Paused = 2, EndOfStream = 3 };
    Q_ENUM(State)

    using QObject::QObject;

    // Every command starts the engine first when it is not running; that may throw EngineError.
    virtual void setInputName(const QString& path) = 0;
    // A file of the next input's samples, decoded in float by the pass that measured them (SampleFile), which the
    // next Play reads in place of decoding the song into its WAV file where it holds the song as it is; empty: none.
    virtual void setInputSamples(const QString& path) = 0;
    // "wav:" + path writes a WAV file; with no output open, Play sends the sound to the sound device. `replace`:
    // a file that stands under the WAV file's name when it is complete is replaced; otherwise the WAV file takes
    // the next free number, and outputRenamed says so.
    virtual void outputOpen(const QString& output, bool replace) = 0;
    // The gain the next WAV files' samples get: none, each song's own to -18 LUFS, or `gainDb`; never past full
    // scale. outputGained says what a song got.
    virtual void setGain(EngineGain gain, double gainDb) = 0;
    // The loudness a song's own gain brings it to (ReplayGain's -18 LUFS by default).
    virtual void setLoudnessTarget(double lufs) = 0;
    // The true peak a song's own gain may take it to, in dBTP; none: only its sample peak is kept from full scale.
    virtual void setTruePeakCeiling(std::optional<double> dbtp) = 0;
    // Whether a gain goes through the true-peak limiter, which holds the song at the ceiling (0 dBTP where none is
    // set) and so lets the gain reach the target, instead of being lowered.
    virtual void setLimiting(bool on) = 0;
    // Whether the next WAV files get a Broadcast Wave chunk (their origin, coding history and loudness).
    virtual void setBroadcastChunk(bool on) = 0;
    // What the next WAV files hold, and whether the songs' tags go into them.
    virtual void setWavFormat(WavFormat format, bool copyTags) = 0;
    // The frames each next WAV file holds at least: a shorter song is followed by silence (0: none).
    virtual void setShortestWav(quint32 frames) = 0;
    // How the next WAV files in the Audio CD format carry samples on into the next, each closed with
    // outputCloseCarrying: made whole CD sectors (the frames past the last whole sector go on), and songs shorter
    // than `joinShorterFrames` (0: none) joined on whole.
    virtual void setCarrying(bool wholeSectors, quint32 joinShorterFrames) = 0;
    // The WAV file is completed under its final name (or dropped when the song did not end); outputClosed says
    // when, after what the close found (outputFailed, outputNoted, outputClipped, outputLimited, outputRenamed).
    virtual void outputClose() = 0;
    // The same for a file of whole sectors: `carried` (frames of the file before) goes first, and `last` pads its
    // end to a whole sector instead of carrying it on; outputCarried says what goes on, before outputClosed.
    virtual void outputCloseCarrying(const QByteArray& carried, bool last) = 0;
    virtual void play() = 0;
    // Pause keeps the song where it is until the next Play; Stop ends it, and an unfinished WAV file is dropped
    // at the next OutputClose.
    virtual void pause() = 0;
    virtual void stop() = 0;

signals:
    void stateChanged(AudioEngine::State state);
    void positionChanged(quint32 offset, quint32 range);
    void rangeChanged(quint32 range);
    // Where the song is, in milliseconds (in tenths of a second): for a clock finer than the position's steps.
    void timeChanged(quint32 milliseconds);
    // The input cannot be decoded, or the output cannot be written; the song then ends (state 3).
    void inputFailed(const QString& reason);
    void outputFailed(const QString& reason);
    // The stream is damaged (or the song changed while it was read); the song was decoded as far as it could
    // be, and goes on or ends as usual.
    void damageFound(const QString& damage);
    // The WAV file was completed under this numbered path, its own name being taken by then.
    void outputRenamed(const QString& path);
    // The WAV file was completed without something of its song (tags left out), as `note` says.
    void outputNoted(const QString& note);
    // The WAV file was completed with `samples` clipped at full scale; the song's peak was `peakDb` dBFS.
    void outputClipped(qint64 samples, double peakDb);
    // The true-peak limiter took the WAV file's samples down by at most `reductionDb` to hold them at `ceilingDbtp`.
    void outputLimited(double reductionDb, double ceilingDbtp);
    // The WAV file's samples were given this gain, in dB (equal loudness); `gainNote`: why, where it is not simply
    // the song's to the target (its ReplayGain tags could not stand for its loudness; its true peak held it lower).
    void outputGained(double gainDb, const QString& gainNote);
    // Before outputGained, where the gain came from the song's loudness: its loudness in LUFS, and its true peak in
    // dBTP where that was measured.
    void songMeasured(double lufs, std::optional<double> truePeakDbtp);
    // What a file of whole sectors carries on into the next (see outputCloseCarrying): the frames past its last
    // whole sector; with `joinedOn`, it was not kept, as it held less than a sector, and they are all its sound.
    void outputCarried(const QByteArray& frames, bool joinedOn);
    // The output is closed (see OutputClose).
    void outputClosed();
};
