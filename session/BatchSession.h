#pragma once
// The window's batch, from the folder the user chose to the report at its end: it decodes the song list's rows
// in order, one song after another, into WAV files in that folder (fixed for the whole batch), asks once what to
// do with WAV files that stand there already and whether to go on when the folder's free space is short, names
// the files (numbered on clashes), takes each written song's row out of the list and marks the others with the
// reason, and keeps the report. It can be paused and stopped, and knows the playing time decoded and left. It
// listens to its engine itself; the window only shows it.
#include "engine/DecodeBatch.h"
#include "engine/WavNames.h"
#include "session/BatchReport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>
#include <optional>

class AudioEngine;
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
    };
    // Playing time of the batch's songs, in seconds: decoded so far, and still to decode.
    struct Seconds {
        double done = 0;
        double left = 0;
    };

    BatchSession(SongList& songs, AudioEngine& engine, QObject* parent = nullptr);

    // Starts decoding the list into `folder`: false when a question was answered with no batch (or a batch runs
    // already). Throws EngineError when the engine cannot start; the batch has then ended.
    bool Start(const QString& folder, const Questions& ask);
    bool Running() const { return batch_.Running(); }
    // The song being decoded leaves no file and keeps its row; the batch ends.
    void Stop();
    void Pause(bool paused);
    bool Paused() const { return batch_.Paused(); }
    // The batch's report; complete once finished is signalled.
    const BatchReport& Report() const { return report_; }

    Seconds Progress() const;
    // Milliseconds the batch has run, its pauses left out.
    qint64 ElapsedMs() const;
    // The seconds the rest should take at the pace so far; none until the pace is known.
    static std::optional<qint64> SecondsLeft(const Seconds& progress, qint64 elapsedMs);

signals:
    // A song started: its WAV file, its number in the batch and the songs of the batch so far (the list may grow).
    void songStarted(const QString& output, int number, int count);
    // The engine's progress through the song being decoded.
    void songRangeKnown(quint32 range);
    void songProgress(quint32 offset, quint32 range);
    // The batch ended.
    void finished();
    // The engine could not start the next song; the batch has ended without its report.
    void engineFailed(const QString& message);

private:
    std::optional<DecodeBatch::Song> NextSong();
    void SongDone(const DecodeBatch::Outcome& outcome);
    void RowsLeaving(int first, int last);
    void Finish();

    SongList& songs_;
    DecodeBatch batch_;
    std::optional<WavNames> names_;
    BatchReport report_;
    QPersistentModelIndex decodingRow_;
    int nextRow_ = 0;             // the first row not handled yet by this batch
    double finishedSeconds_ = 0;  // of the songs that ended, written or not
    double keptSeconds_ = 0;      // of the rows this batch handled that stay in the list
    double songShare_ = 0;        // of the song being decoded, decoded so far
    QElapsedTimer clock_;
    qint64 pausedMs_ = 0;
    QElapsedTimer pauseClock_;
};
