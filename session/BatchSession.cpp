#include "session/BatchSession.h"

#include "engine/AudioEngine.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "session/EngineTexts.h"
#include "songlist/SongList.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

struct BatchSession::Job {
    Job(AudioEngine& engine, int index) : batch(engine), index(index) {}
    DecodeBatch batch;
    int index;
    int startedId = -1;  // of the song it decodes
    double share = 0;    // of that song, decoded so far
};

BatchSession::BatchSession(SongList& songs, const std::vector<AudioEngine*>& engines, QObject* parent)
    : QObject(parent), songs_(songs)
{
    for (AudioEngine* engine : engines) {
        const int index = int(jobs_.size());
        Job& job = *jobs_.emplace_back(std::make_unique<Job>(*engine, index));
        connect(engine, &AudioEngine::stateChanged, &job.batch, &DecodeBatch::PlayerState);
        connect(&job.batch, &DecodeBatch::EngineFailed, this, &BatchSession::engineFailed);
        connect(engine, &AudioEngine::rangeChanged, this, [this, &job, index](quint32 range) {
            if (job.batch.Running())
                emit songRangeKnown(index, range);
        });
        connect(engine, &AudioEngine::positionChanged, this, [this, &job, index](quint32 offset, quint32 range) {
            if (!job.batch.Running())
                return;
            job.share = range > 0 ? double(offset) / range : 0;
            emit songProgress(index, offset, range);
        });
        connect(&job.batch, &DecodeBatch::SongFinished, this, [this, &job](const DecodeBatch::Outcome& outcome) { SongDone(job, outcome); });
        connect(&job.batch, &DecodeBatch::Finished, this, [this, index] {
            emit jobIdle(index);
            JobFinished();
        });
    }
    connect(&songs_, &SongList::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        RowsLeaving(first, last);
    });
    connect(&songs_, &SongList::modelAboutToBeReset, this, [this] { RowsLeaving(0, songs_.rowCount() - 1); });
}

BatchSession::~BatchSession() = default;

bool BatchSession::Running() const
{
    return std::any_of(jobs_.begin(), jobs_.end(), [](const std::unique_ptr<Job>& job) { return job->batch.Running(); });
}

bool BatchSession::Start(const QString& folder, const Questions& ask, bool keepFolders)
{
    if (Running())
        return false;
    folder_ = folder;
    keepFolders_ = keepFolders;
    WavNames::RemoveStaleParts(folder);
    // Nothing is replaced that the user has not said may be.
    WavNames::ExistingFiles existing = WavNames::ExistingFiles::KeepBoth;
    QStringList taken;  // below the folder; songs of one name share one existing file
    for (int row = 0; row < songs_.rowCount(); ++row) {
        const QString wav = QDir(OutputFolder(row)).filePath(Paths::WavFileName(songs_.Path(row)));
        if (NativePath::Stat(wav).isFile)
            taken << QDir(folder).relativeFilePath(wav);
    }
    taken.removeDuplicates();
    if (!taken.isEmpty()) {
        const std::optional<WavNames::ExistingFiles> answer = ask.existingFiles(folder, taken);
        if (!answer)
            return false;
        existing = *answer;
    }
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < songs_.TotalBytes()
        && !ask.shortOfSpace(songs_.TotalBytes(), storage.bytesAvailable()))
        return false;
    names_.emplace(existing);
    report_ = {};
    started_.clear();
    nextRow_ = songsStarted_ = 0;
    finishedSeconds_ = keptSeconds_ = unsettledSeconds_ = 0;
    paused_ = false;
    pausedMs_ = 0;
    clock_.start();
    try {
        for (const std::unique_ptr<Job>& job : jobs_)
            job->batch.Start([this, job = job.get()] { return NextSong(*job); });
    } catch (const EngineError&) {
        Stop();  // the jobs started already
        throw;
    }
    return true;
}

void BatchSession::Stop()
{
    for (const std::unique_ptr<Job>& job : jobs_)
        job->batch.Stop();
}

void BatchSession::Pause(bool paused)
{
    if (!Running() || paused == paused_)
        return;
    paused_ = paused;
    if (paused)
        pauseClock_.start();
    else
        pausedMs_ += pauseClock_.elapsed();
    for (const std::unique_ptr<Job>& job : jobs_)
        job->batch.Pause(paused);
}

// The next row this batch has not handled; rows whose WAV file exists are skipped when the user said so.
std::optional<DecodeBatch::Song> BatchSession::NextSong(Job& job)
{
    while (nextRow_ < songs_.rowCount()) {
        const int row = nextRow_++;
        const QString song = songs_.Path(row);
        const std::optional<QString> output = names_->For(OutputFolder(row), song);
        if (!output) {
            ++songsStarted_;
            report_.AddSkipped(song);
            keptSeconds_ += songs_.Seconds(row);
            songs_.SetStatus(row, tr("Skipped: %1 exists").arg(Paths::WavFileName(song)));
            continue;
        }
        songs_.SetStatus(row, {});
        job.startedId = nextId_++;
        job.share = 0;
        started_.push_back({job.startedId, QPersistentModelIndex(songs_.index(row, 0)), songs_.Seconds(row), std::nullopt});
        ++songsStarted_;
        // Songs started so far plus the rows after this one: right also when the list changes.
        emit songStarted(job.index, *output, songsStarted_, songsStarted_ + songs_.rowCount() - row - 1);
        return DecodeBatch::Song{song, *output, names_->Replaces()};
    }
    return std::nullopt;
}

void BatchSession::SongDone(Job& job, const DecodeBatch::Outcome& outcome)
{
    job.share = 0;
    const auto song = std::find_if(started_.begin(), started_.end(), [&job](const Started& each) { return each.id == job.startedId; });
    if (song == started_.end())
        return;
    song->outcome = outcome;
    if (!outcome.stopped) {
        finishedSeconds_ += song->seconds;
        unsettledSeconds_ += song->seconds;
    }
    Settle();
}

// The songs that ended, from the first in the list's order up to one still being decoded: a written song's row
// leaves the list; a failed one stays with its reason, a stopped one as it was. A row the user removed
// meanwhile is gone already.
void BatchSession::Settle()
{
    while (!started_.empty() && started_.front().outcome) {
        Started& song = started_.front();
        const DecodeBatch::Outcome outcome = *song.outcome;
        report_.Add(outcome);
        if (!outcome.stopped) {
            if (!song.row.isValid()) {
                unsettledSeconds_ -= song.seconds;
            } else if (outcome.error.isEmpty()) {
                songs_.RemoveRow(song.row.row());  // which takes its seconds out of the unsettled ones
            } else {
                unsettledSeconds_ -= song.seconds;
                keptSeconds_ += song.seconds;
                songs_.SetStatus(song.row.row(), tr("Failed: ") + EngineTexts::Translated(outcome.error));
            }
        }
        started_.pop_front();
    }
}

// Keeps the next row and the seconds right when rows leave the list during the batch.
void BatchSession::RowsLeaving(int first, int last)
{
    if (!Running())
        return;
    for (int row = std::min(last, nextRow_ - 1); row >= first; --row) {
        --nextRow_;
        const auto song = std::find_if(started_.begin(), started_.end(), [row](const Started& each) { return each.row.row() == row; });
        if (song == started_.end()) {
            keptSeconds_ -= songs_.Seconds(row);  // settled earlier, or skipped
        } else if (song->outcome && !song->outcome->stopped) {
            unsettledSeconds_ -= song->seconds;  // ended, waiting for an earlier song
            song->seconds = 0;
        }
    }
}

QString BatchSession::OutputFolder(int row) const
{
    const QString sub = keepFolders_ ? songs_.Subfolder(row) : QString();
    return sub.isEmpty() ? folder_ : QDir(folder_).filePath(sub);
}

BatchSession::Seconds BatchSession::Progress() const
{
    double current = 0;
    for (const std::unique_ptr<Job>& job : jobs_) {
        if (!job->batch.Running())
            continue;
        const auto song = std::find_if(started_.begin(), started_.end(), [&job](const Started& each) { return each.id == job->startedId; });
        if (song != started_.end() && !song->outcome && song->row.isValid())
            current += job->share * song->seconds;
    }
    return {finishedSeconds_ + current, std::max(0.0, songs_.TotalSeconds() - keptSeconds_ - unsettledSeconds_ - current)};
}

qint64 BatchSession::ElapsedMs() const
{
    if (!clock_.isValid())
        return 0;
    return clock_.elapsed() - pausedMs_ - (paused_ ? pauseClock_.elapsed() : 0);
}

std::optional<qint64> BatchSession::SecondsLeft(const Seconds& progress, qint64 elapsedMs)
{
    // A second of work and of sound decoded at least, so that the start's set-up does not skew the pace.
    if (elapsedMs < 1000 || progress.done < 1)
        return std::nullopt;
    return qint64(progress.left * (elapsedMs / 1000.0) / progress.done + 0.5);
}

// The batch ends when the last job has no song left.
void BatchSession::JobFinished()
{
    if (Running())
        return;
    Settle();
    names_.reset();
    report_.SetSongCount(report_.Written() + songs_.rowCount());
    emit finished();
}
