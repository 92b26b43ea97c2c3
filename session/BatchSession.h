#pragma once
// The window's batch, from the folder the user chose to the report at its end: it decodes the song list's rows
// in order into WAV files in that folder (fixed for the whole batch), one song per engine at a time, asks once
// what to do with WAV files that stand there already and whether to go on when the folder's free space is short,
// names the files (numbered on clashes), takes each written song's row out of the list and marks the others with
// the reason, in the list's order, and keeps the report. It can be paused and stopped, and knows the playing time
// decoded and left. It listens to its engines itself; the window only shows it.
#include "engine/DecodeBatch.h"
#include "session/BatchRunner.h"
#include "engine/WavNames.h"
#include "session/BatchReport.h"
#include "session/DecodeOptions.h"
#include "session/LoudnessSurvey.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPersistentModelIndex>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AudioEngine;
class QThread;
class SongList;

class BatchSession : public QObject {
    Q_OBJECT

public:
    struct Questions {
        // Asked before a batch whose folder holds WAV files of its songs already (their file names given):
        // replace them, keep both (numbered names), skip their songs, or none for no batch.
        std::function<std::optional<WavNames::ExistingFiles>(const QString& folder, const QStringList& wavNames)> existingFiles;
        // Asked when the folder's free space is less than the WAV files need (both in bytes): true goes on.
        std::function<bool(qint64 needed, qint64 available)> shortOfSpace;
        // Asked before a batch in the Audio CD format whose songs take more than the disc holds (the disc's
        // seconds they take, the pause before the first track included): true goes on.
        std::function<bool(double discSeconds, int discMinutes)> tooLongForDisc;
    };
    // Playing time of the batch's songs, in seconds: decoded so far, and still to decode.
    struct Seconds {
        double done = 0;
        double left = 0;
    };

    // One song at a time on each engine.
    BatchSession(SongList& songs, const std::vector<AudioEngine*>& engines, QObject* parent = nullptr);
    // Waits for the WAV files being made whole CD sectors, when they are.
    ~BatchSession() override;

    int jobs() const { return runner_.jobs(); }
    // Starts decoding the list into `folder` as `options` say (with their kept folder structure, songs found by a
    // folder scan go into the same subfolders below it; their pattern names the WAV files; their cue sheet is
    // written at the end): false when a question was answered with no batch (or a batch runs already). Throws
    // EngineError when an engine cannot start; the batch has then ended.
    bool start(const QString& folder, const Questions& ask, const DecodeOptions& options = {});
    // From start until finished is sent (the end's work on the files included).
    bool running() const;
    // The songs being decoded leave no file and keep their rows; the batch ends.
    void stop();
    void pause(bool paused);
    bool paused() const { return paused_; }
    // The batch's report; complete once finished is signalled.
    const BatchReport& report() const { return report_; }

    Seconds progress() const;
    // Milliseconds the batch has run, its pauses left out.
    qint64 elapsedMs() const;
    // The seconds the rest should take at the pace so far; none until the pace is known.
    static std::optional<qint64> secondsLeft(const Seconds& progress, qint64 elapsedMs);

signals:
    // A song started on engine `job`: its WAV file, its number in the batch and the songs of the batch so far (the
    // list may grow).
    void songStarted(int job, const QString& output, int number, int count);
    // The engine's progress through the song it decodes.
    void songRangeKnown(int job, quint32 range);
    void songProgress(int job, quint32 offset, quint32 range);
    // Engine `job` has no song left.
    void jobIdle(int job);
    // The batch ended.
    void finished();
    // An engine could not start its next song; the batch has ended without its report.
    void engineFailed(const QString& message);

private:
    // The song a job decodes, and its share decoded so far.
    struct JobSong {
        int startedId = -1;  // the runner's number of the song
        double share = 0;
    };
    // A song started, until its row is settled (taken out, or marked), in the list's order.
    struct Started {
        int id = 0;
        QPersistentModelIndex row;
        qint32 seconds = 0;
        std::optional<DecodeBatch::Outcome> outcome;
        QString plannedName;  // of its WAV file, before any numbering
    };

    std::optional<DecodeBatch::Song> nextSong(int job, int number);
    void songDone(int job, const DecodeBatch::Outcome& outcome);
    void settle(const DecodeBatch::Outcome& outcome);
    void rowsLeaving(int first, int last);
    void decodeSongs();
    void finish();
    void finishFiles();
    QString outputFolder(int row) const;

    SongList& songs_;
    BatchRunner runner_;
    std::vector<JobSong> jobs_;

    QString folder_;
    DecodeOptions options_;
    std::optional<WavFolders> names_;
    BatchReport report_;
    std::deque<Started> started_;
    int nextRow_ = 0;             // the first row not handled yet by this batch
    int songsStarted_ = 0;        // and skipped
    double finishedSeconds_ = 0;  // of the songs that ended, written or not
    double keptSeconds_ = 0;      // of the rows this batch settled that stay in the list
    double unsettledSeconds_ = 0; // of the songs that ended whose rows wait for an earlier song
    bool paused_ = false;
    LoudnessSurvey survey_;  // an album's gain, before its songs are decoded
    bool stopping_ = false;  // stopped before the first song
    std::unique_ptr<QThread> aligning_;  // makes the WAV files whole CD sectors at the end, when asked to
    QElapsedTimer clock_;
    qint64 pausedMs_ = 0;
    QElapsedTimer pauseClock_;
};
