#include "session/BatchSession.h"

#include "engine/AudioEngine.h"
#include "platform/core/Paths.h"
#include "songlist/SongList.h"

#include <QStorageInfo>

BatchSession::BatchSession(SongList& songs, AudioEngine& engine, QObject* parent)
    : QObject(parent), songs_(songs), batch_(engine)
{
    connect(&engine, &AudioEngine::stateChanged, this, [this](int state) {
        try {
            batch_.PlayerState(state);
        } catch (const EngineError& error) {
            emit engineFailed(error.Message());
        }
    });
    connect(&engine, &AudioEngine::rangeChanged, this, [this](quint32 range) {
        if (Running())
            emit songRangeKnown(range);
    });
    connect(&engine, &AudioEngine::positionChanged, this, [this](quint32 offset, quint32 range) {
        if (!Running())
            return;
        songShare_ = range > 0 ? double(offset) / range : 0;
        emit songProgress(offset, range);
    });
    connect(&batch_, &DecodeBatch::SongFinished, this, &BatchSession::SongDone);
    connect(&batch_, &DecodeBatch::Finished, this, &BatchSession::Finish);
    connect(&songs_, &SongList::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        RowsLeaving(first, last);
    });
    connect(&songs_, &SongList::modelAboutToBeReset, this, [this] { RowsLeaving(0, songs_.rowCount() - 1); });
}

bool BatchSession::Start(const QString& folder, const Questions& ask)
{
    if (Running())
        return false;
    songs_.Flush();
    WavNames::RemoveStaleParts(folder);
    QStringList songs;
    for (int row = 0; row < songs_.rowCount(); ++row)
        songs << songs_.Path(row);
    // Nothing is replaced that the user has not said may be.
    WavNames::ExistingFiles existing = WavNames::ExistingFiles::KeepBoth;
    if (const QStringList taken = WavNames::Existing(folder, songs); !taken.isEmpty()) {
        QStringList names;
        for (const QString& song : taken)
            names << Paths::WavFileName(song);
        names.removeDuplicates();  // songs of one name share one existing file
        const std::optional<WavNames::ExistingFiles> answer = ask.existingFiles(folder, names);
        if (!answer)
            return false;
        existing = *answer;
    }
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < songs_.TotalBytes()
        && !ask.shortOfSpace(songs_.TotalBytes(), storage.bytesAvailable()))
        return false;
    names_.emplace(folder, existing);
    report_ = {};
    nextRow_ = 0;
    finishedSeconds_ = keptSeconds_ = songShare_ = 0;
    pausedMs_ = 0;
    clock_.start();
    batch_.Start([this] { return NextSong(); });
    return true;
}

void BatchSession::Stop()
{
    batch_.Stop();
}

void BatchSession::Pause(bool paused)
{
    if (!Running() || paused == Paused())
        return;
    if (paused)
        pauseClock_.start();
    else
        pausedMs_ += pauseClock_.elapsed();
    batch_.Pause(paused);
}

// The next row this batch has not handled; rows whose WAV file exists are skipped when the user said so.
std::optional<DecodeBatch::Song> BatchSession::NextSong()
{
    songs_.Flush();
    while (nextRow_ < songs_.rowCount()) {
        const int row = nextRow_++;
        const QString song = songs_.Path(row);
        const std::optional<QString> output = names_->For(song);
        if (!output) {
            report_.AddSkipped(song);
            keptSeconds_ += songs_.Seconds(row);
            songs_.SetStatus(row, QStringLiteral("Skipped: %1 exists").arg(Paths::WavFileName(song)));
            continue;
        }
        songs_.SetStatus(row, {});
        decodingRow_ = QPersistentModelIndex(songs_.index(row, 0));
        songShare_ = 0;
        // Songs handled plus the rows from this one on: right also when the list changes.
        const int handled = report_.Finished() + int(report_.Skipped().size());
        emit songStarted(*output, handled + 1, handled + songs_.rowCount() - row);
        return DecodeBatch::Song{song, *output, names_->Replaces()};
    }
    return std::nullopt;
}

// A written song's row leaves the list; a failed one stays with its reason, a stopped one as it was. A row the
// user removed meanwhile is gone already.
void BatchSession::SongDone(const DecodeBatch::Outcome& outcome)
{
    report_.Add(outcome);
    songShare_ = 0;
    if (decodingRow_.isValid() && !outcome.stopped) {
        const int row = decodingRow_.row();
        finishedSeconds_ += songs_.Seconds(row);
        if (outcome.error.isEmpty()) {
            songs_.RemoveRow(row);
        } else {
            keptSeconds_ += songs_.Seconds(row);
            songs_.SetStatus(row, QStringLiteral("Failed: ") + outcome.error);
        }
    }
    decodingRow_ = QPersistentModelIndex();
}

// Keeps the next row and the seconds kept right when rows leave the list during the batch.
void BatchSession::RowsLeaving(int first, int last)
{
    if (!Running())
        return;
    for (int row = std::min(last, nextRow_ - 1); row >= first; --row) {
        --nextRow_;
        if (row != decodingRow_.row())
            keptSeconds_ -= songs_.Seconds(row);
    }
}

BatchSession::Seconds BatchSession::Progress() const
{
    const double current = decodingRow_.isValid() ? songShare_ * songs_.Seconds(decodingRow_.row()) : 0;
    return {finishedSeconds_ + current, std::max(0.0, songs_.TotalSeconds() - keptSeconds_ - current)};
}

qint64 BatchSession::ElapsedMs() const
{
    if (!clock_.isValid())
        return 0;
    return clock_.elapsed() - pausedMs_ - (Paused() ? pauseClock_.elapsed() : 0);
}

std::optional<qint64> BatchSession::SecondsLeft(const Seconds& progress, qint64 elapsedMs)
{
    // A second of work and of sound decoded at least, so that the start's set-up does not skew the pace.
    if (elapsedMs < 1000 || progress.done < 1)
        return std::nullopt;
    return qint64(progress.left * (elapsedMs / 1000.0) / progress.done + 0.5);
}

void BatchSession::Finish()
{
    names_.reset();
    report_.SetSongCount(report_.Written() + songs_.rowCount());
    emit finished();
}
