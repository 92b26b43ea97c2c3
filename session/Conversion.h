#pragma once
// One conversion of songs into WAV files, for the window and for tunmill-decode alike: before it starts it asks its
// caller what only the user can answer (WAV files that stand there already, too little free space, songs longer
// than the CD or shorter than its tracks may be); then it names the WAV files, measures an album's loudness first
// where asked to, decodes the songs on its jobs side by side in their order (files of whole CD sectors closing in
// that order, each with what the one before carries into it), finishes off the caller's thread (the cue sheets, and
// the last frames of a batch of whole sectors that ended early), checks each file against its destination and
// keeps the report. It says what phase it is in, each song's progress and outcome, and can be paused
// and stopped. Songs are known by their number in the conversion (from 0, in the order given); a caller whose
// list changes while it runs adds songs and withdraws those that left before their turn.
#include "engine/DecodeBatch.h"
#include "session/BatchReport.h"
#include "session/BatchRunner.h"
#include "session/DecodeOptions.h"
#include "session/LoudnessSurvey.h"
#include "session/WavNames.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class AudioEngine;
class EnginePlayer;
class QThread;

// A folder that cannot take the WAV files: said once, before any song.
class FolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Conversion : public QObject {
    Q_OBJECT

public:
    struct Song {
        QString path;
        QString subfolder;  // below the output folder, where its WAV file goes; empty for the folder itself
        double seconds = 0;  // playing time
        qint64 wavBytes = 0;  // the WAV file's size as estimated beforehand
    };
    struct Questions {
        // Asked before a conversion whose folder holds WAV files of its songs already (their names below the
        // folder given): replace them, keep both (numbered names), skip their songs, or none for no conversion.
        std::function<std::optional<WavNames::ExistingFiles>(const QString& folder, const QStringList& wavNames)> existingFiles;
        // Asked when the folder's free space is less than the WAV files need (both in bytes): true goes on.
        std::function<bool(qint64 needed, qint64 available)> shortOfSpace;
        // Asked before a conversion in the Audio CD format whose songs take more than the disc holds (the disc's
        // seconds they take, the pause before the first track included): true goes on.
        std::function<bool(double discSeconds, int discMinutes)> tooLongForDisc;
        // Asked before a conversion for a CD whose songs pass what its tracks may be (more than 99 of them, or
        // shorter than 4 seconds, with a cue sheet) or whose files of whole sectors cannot all join without a gap
        // (WAV files kept from before); `limits` in words, one a line, with what is done: true goes on.
        std::function<bool(const QStringList& limits)> pastTrackLimits;
    };
    enum class Phase { Measuring, Decoding, Finishing };
    // Playing time of the songs, in seconds: decoded so far, and still to decode (twice for an album's songs, which
    // are measured first).
    struct Seconds {
        double done = 0;
        double left = 0;
    };

    // `jobs` songs side by side, on engines of its own.
    explicit Conversion(int jobs, QObject* parent = nullptr);
    // One song at a time on each of `engines` (a test's).
    explicit Conversion(const std::vector<AudioEngine*>& engines, QObject* parent = nullptr);
    // Waits for the files being finished.
    ~Conversion() override;

    // The song at `path` as its header gives it, for a WAV file of `format`.
    static Song songAt(const QString& path, const QString& subfolder, WavFormat format);

    int jobs() const { return runner_.jobs(); }
    // Asks what `ask` is for and starts converting `songs` into `folder` (made already) as `options` say: false when
    // a question was answered with no conversion (or one runs already). Throws FolderError when nothing can be
    // written into `folder`, EngineError when an engine cannot start; the conversion has then ended.
    bool start(const QString& folder, const QList<Song>& songs, const DecodeOptions& options, const Questions& ask);
    // A song that joins the running conversion after the others; its number.
    int add(const Song& song);
    // A song that is no longer wanted: one not started is left out; every song is left out of the time left and
    // of the count of songs, unless it was written.
    void withdraw(int song);
    const Song& song(int song) const { return songs_[song].song; }
    // From start until finished is sent (the finishing of the files included).
    bool running() const;
    Phase phase() const { return phase_; }
    // The songs being decoded leave no file; the conversion ends.
    void stop();
    void pause(bool paused);
    bool paused() const { return paused_; }
    // Lines for the report's failures about inputs that gave no song (after start).
    void addInputProblems(const QStringList& lines);
    // Complete once finished is signalled.
    const BatchReport& report() const { return report_; }

    Seconds progress() const;
    // Milliseconds the conversion has run, its pauses left out.
    qint64 elapsedMs() const;
    // The seconds the rest should take at the pace so far; none until the pace is known.
    static std::optional<qint64> secondsLeft(const Seconds& progress, qint64 elapsedMs);

signals:
    void phaseChanged(Conversion::Phase phase);
    // `measured` songs of `count` measured for their album's loudness so far.
    void songMeasured(int measured, int count);
    // Song `song` started on job `job` into `output`, as song `number` (from 1) of the `count` to decode so far.
    void songStarted(int job, int song, const QString& output, int number, int count);
    void songRangeKnown(int job, quint32 range);
    void songProgress(int job, quint32 offset, quint32 range);
    // Left out, as its WAV file exists (at `wav`) and the user said to skip such songs.
    void songSkipped(int song, const QString& wav);
    // Song `song` ended on job `job`, as it happened.
    void songFinished(int job, int song, const DecodeBatch::Outcome& outcome);
    // Song `song`'s outcome, once every song before it has ended.
    void songSettled(int song, const DecodeBatch::Outcome& outcome);
    // Job `job` has no song left.
    void jobIdle(int job);
    // The conversion ended; its report is complete.
    void finished();
    // An engine could not start its next song; the conversion has ended without its report.
    void engineFailed(const QString& message);

private:
    struct Entry {
        explicit Entry(const Song& song) : song(song) {}
        Song song;
        bool withdrawn = false;
        bool started = false;
        bool ended = false;  // written, failed or skipped
        bool stopped = false;  // ended by Stop, unwritten
        bool written = false;
        double share = 0;    // of it decoded so far, while decoded
        QString plannedName; // of its WAV file, before any numbering
        QString wav;         // its WAV file: written, or kept as it was (skipped)
    };

    Conversion(std::vector<std::unique_ptr<EnginePlayer>> ownEngines, QObject* parent);
    bool askFirst(const QList<Song>& songs, const Questions& ask);
    QStringList trackLimits(const QList<Song>& songs) const;
    bool closesARun(int number) const;
    void startRunner();
    QString folderOf(const Song& song) const;
    void setPhase(Phase phase);
    void decodeSongs();
    std::optional<DecodeBatch::Song> nextSong(int job, int number);
    void songDone(int job, int number, const DecodeBatch::Outcome& outcome);
    void settle(int number, const DecodeBatch::Outcome& outcome);
    void finish();
    void end();

    std::vector<std::unique_ptr<EnginePlayer>> ownEngines_;
    std::vector<AudioEngine*> engines_;
    BatchRunner runner_;
    LoudnessSurvey survey_;  // an album's gain, before its songs are decoded

    QString folder_;
    DecodeOptions options_;
    std::optional<WavFolders> names_;
    BatchReport report_;
    QList<Entry> songs_;
    QList<int> songOfNumber_;  // the runner's numbers to the songs
    QList<int> songOfJob_;     // the song each job decodes, or -1
    int next_ = 0;             // the first song not handed out
    int handled_ = 0;          // songs started or skipped
    int waiting_ = 0;          // songs not handed out, nor withdrawn
    int measuredSongs_ = 0;    // for an album's loudness
    double measureSeconds_ = 0;   // of the songs to measure
    double measuredSeconds_ = 0;  // of those measured
    Phase phase_ = Phase::Decoding;
    bool running_ = false;
    bool stopping_ = false;    // stopped while measuring
    bool paused_ = false;
    std::unique_ptr<QThread> finishing_;
    QElapsedTimer clock_;
    qint64 pausedMs_ = 0;
    QElapsedTimer pauseClock_;
};
