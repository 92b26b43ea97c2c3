#pragma once
// The gains of a batch with equal loudness by album, found before its first song is written: every song of an
// album (the songs that share their album tag and album artist; songs without an album tag, those of one folder)
// is measured on worker threads, or,
// where every song of the album has ReplayGain album tags, those stand for the measurement; then the album gets one
// gain from its songs' loudness together, so that they keep their differences, and never past full scale. The
// samples decoded to measure a song are kept in a file in the system's temporary folder (as far as it has room),
// which the engine reads for the song's WAV file instead of decoding the song again.
// `finished` comes queued on the owner's thread; destruction stops the workers and joins them.
#include "engine/DecodeBatch.h"
#include "engine/decoding/SampleFormat.h"
#include "session/DecodeOptions.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class SongLoudness;

class LoudnessSurvey : public QObject {
    Q_OBJECT

public:
    explicit LoudnessSurvey(QObject* parent = nullptr);
    ~LoudnessSurvey() override;

    // Measures the songs at `paths` with `jobs` workers, as WAV files of `format` hold them, for gains to
    // `targetLufs` that keep their true peak at `ceilingDbtp` where given (or go the whole way, where the batch
    // `limits` the peaks).
    void start(const QStringList& paths, int jobs, WavFormat format, double targetLufs, std::optional<double> ceilingDbtp,
               bool limits = false);
    // Stops the workers; finished follows.
    void stop();
    bool running() const { return !workers_.empty(); }
    // Once finished: each song's gain in dB, by path; a song that could not be measured has none.
    const QHash<QString, double>& gains() const { return gains_; }
    // What `song` is decoded with for `loudness`: its album's gain where this survey found one, else (a song
    // added later, or one it could not measure) its own; and the file of its samples, where they were kept.
    void setGainOf(DecodeBatch::Song* song, Loudness loudness) const;
    // The files of the samples kept are removed: `path`'s, or all.
    void releaseSamplesOf(const QString& path);
    void releaseSamples();

signals:
    // The song at `index` of those given is measured (or its tags stand for it), on the owner's thread.
    void songMeasured(int index);
    void finished();

private:
    struct Measured;
    void work();
    void settle();
    // Measures the song at `index` (its `truePeak` too), its samples kept in a file where there is room.
    void measure(qsizetype index, bool truePeak);

    QStringList songs_;
    WavFormat format_ = WavFormat::AsSong;
    double targetLufs_ = -18.0;
    std::optional<double> ceilingDbtp_;
    bool limits_ = false;
    std::vector<Measured> measured_;
    std::mutex mutex_;
    std::vector<qsizetype> order_;  // the songs in the order they are measured
    qsizetype next_ = 0;
    int working_ = 0;
    std::atomic<bool> stop_ {false};
    std::vector<std::thread> workers_;
    QHash<QString, double> gains_;
    std::optional<QTemporaryDir> samplesFolder_;
    QHash<QString, QString> samples_;  // the files of the samples kept, by path
};
