#pragma once
// The window's batch, from the folder the user chose to the report at its end: it decodes the first row of the
// song list, one song after another, into WAV files in that folder (fixed for the whole batch), asks once what to
// do with WAV files that stand there already, names the files (numbered on clashes), takes each decoded song's
// row out of the list, and keeps the report. It listens to its engine itself; the window only shows it.
#include "engine/DecodeBatch.h"
#include "engine/WavNames.h"
#include "session/BatchReport.h"

#include <QObject>
#include <QPersistentModelIndex>

#include <functional>
#include <optional>

class AudioEngine;
class SongList;

class BatchSession : public QObject {
    Q_OBJECT

public:
    // Asked before a batch whose folder holds WAV files of its songs already (their file names given): replace
    // them, keep both (numbered names), or none for no batch.
    using ExistingFilesQuestion =
        std::function<std::optional<WavNames::ExistingFiles>(const QString& folder, const QStringList& wavNames)>;

    BatchSession(SongList& songs, AudioEngine& engine, QObject* parent = nullptr);

    // Starts decoding the list into `folder`: false when the question was answered with no batch (or a batch
    // runs already). Throws EngineError when the engine cannot start; the batch has then ended.
    bool Start(const QString& folder, const ExistingFilesQuestion& askAboutExistingFiles);
    bool Running() const { return batch_.Running(); }
    // The batch's report; complete once finished is signalled.
    const BatchReport& Report() const { return report_; }

signals:
    // A song started: its WAV file, its number in the batch and the songs of the batch so far (the list may grow).
    void songStarted(const QString& output, int number, int count);
    // The engine's progress through the song being decoded.
    void songRangeKnown(quint32 range);
    void songProgress(quint32 offset, quint32 range);
    void songFinished(int finished);
    // The batch ended; the list's totals are cleared then, as the decoded songs counted in them until the end.
    void finished();
    // The engine could not start the next song; the batch has ended without its report.
    void engineFailed(const QString& message);

private:
    std::optional<DecodeBatch::Song> NextSong();
    void SongDone(const DecodeBatch::Outcome& outcome);
    void Finish();

    SongList& songs_;
    DecodeBatch batch_;
    std::optional<WavNames> names_;
    BatchReport report_;
    QPersistentModelIndex decodingRow_;
};
