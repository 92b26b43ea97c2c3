#include "session/BatchSession.h"

#include "engine/AudioEngine.h"
#include "platform/core/NativePath.h"
#include "session/AudioCd.h"
#include "session/EngineTexts.h"
#include "songlist/SongList.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

#include <algorithm>

BatchSession::BatchSession(SongList& songs, const std::vector<AudioEngine*>& engines, QObject* parent)
    : QObject(parent), songs_(songs), runner_(engines), jobs_(engines.size())
{
    connect(&runner_, &BatchRunner::engineFailed, this, &BatchSession::engineFailed);
    connect(&runner_, &BatchRunner::songRangeKnown, this, &BatchSession::songRangeKnown);
    connect(&runner_, &BatchRunner::songProgress, this, [this](int job, quint32 offset, quint32 range) {
        jobs_[job].share = range > 0 ? double(offset) / range : 0;
        emit songProgress(job, offset, range);
    });
    connect(&runner_, &BatchRunner::songFinished, this,
            [this](int job, int, const DecodeBatch::Outcome& outcome) { songDone(job, outcome); });
    connect(&runner_, &BatchRunner::songSettled, this, [this](int, const DecodeBatch::Outcome& outcome) { settle(outcome); });
    connect(&runner_, &BatchRunner::jobIdle, this, &BatchSession::jobIdle);
    connect(&runner_, &BatchRunner::finished, this, [this] { finish(); });
    connect(&survey_, &LoudnessSurvey::finished, this, [this] { decodeSongs(); });
    connect(&songs_, &SongList::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        rowsLeaving(first, last);
    });
    connect(&songs_, &SongList::modelAboutToBeReset, this, [this] { rowsLeaving(0, songs_.rowCount() - 1); });
}

BatchSession::~BatchSession()
{
    if (aligning_)
        aligning_->wait();
}

bool BatchSession::running() const
{
    return runner_.running() || survey_.running() || aligning_ != nullptr;
}

bool BatchSession::start(const QString& folder, const Questions& ask, const DecodeOptions& options)
{
    if (running())
        return false;
    if (options.format == WavFormat::AudioCd && !AudioCd::fits(songs_.totalSeconds(), options.discMinutes)
        && !ask.tooLongForDisc(AudioCd::discSeconds(songs_.totalSeconds()), options.discMinutes))
        return false;
    folder_ = folder;
    options_ = options;
    WavNames::removeStaleParts(folder);
    // Nothing is replaced that the user has not said may be.
    names_.emplace(WavNames::ExistingFiles::KeepBoth, options.pattern());
    QStringList taken;  // below the folder; songs of one name share one existing file
    for (int row = 0; row < songs_.rowCount(); ++row) {
        const QString wav = names_->plannedPath(outputFolder(row), songs_.path(row));
        if (NativePath::stat(wav).isFile)
            taken << QDir(folder).relativeFilePath(wav);
    }
    taken.removeDuplicates();
    if (!taken.isEmpty()) {
        const std::optional<WavNames::ExistingFiles> answer = ask.existingFiles(folder, taken);
        if (!answer) {
            names_.reset();
            return false;
        }
        names_->setExisting(*answer);
    }
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < songs_.totalBytes()
        && !ask.shortOfSpace(songs_.totalBytes(), storage.bytesAvailable())) {
        names_.reset();
        return false;
    }
    report_ = {};
    started_.clear();
    nextRow_ = songsStarted_ = 0;
    finishedSeconds_ = keptSeconds_ = unsettledSeconds_ = 0;
    paused_ = false;
    pausedMs_ = 0;
    clock_.start();
    stopping_ = false;
    if (options.loudness == Loudness::Album) {
        QList<LoudnessSurvey::Song> album;
        for (int row = 0; row < songs_.rowCount(); ++row)
            album << LoudnessSurvey::Song{songs_.path(row), options.keepFolderStructure ? songs_.subfolder(row) : QString()};
        survey_.start(album, runner_.jobs(), options.format);
        return true;
    }
    runner_.start([this](int job, int number) { return nextSong(job, number); });
    return true;
}

// After an album's survey: the songs, with its gains (or the end, when stopped meanwhile).
void BatchSession::decodeSongs()
{
    if (stopping_) {
        report_.setStopped();
        return finish();
    }
    try {
        runner_.start([this](int job, int number) { return nextSong(job, number); });
        if (paused_)  // paused while the album was measured
            runner_.pause(true);
    } catch (const EngineError& error) {
        names_.reset();
        emit engineFailed(error.message());
    }
}

void BatchSession::stop()
{
    if (survey_.running()) {
        stopping_ = true;
        survey_.stop();
    }
    runner_.stop();
}

void BatchSession::pause(bool paused)
{
    if (!running() || paused == paused_)
        return;
    paused_ = paused;
    if (paused)
        pauseClock_.start();
    else
        pausedMs_ += pauseClock_.elapsed();
    runner_.pause(paused);
}

// The next row this batch has not handled; rows whose WAV file exists are skipped when the user said so.
std::optional<DecodeBatch::Song> BatchSession::nextSong(int job, int number)
{
    while (nextRow_ < songs_.rowCount()) {
        const int row = nextRow_++;
        const QString song = songs_.path(row);
        const std::optional<QString> output = names_->nameFor(outputFolder(row), song);
        if (!output) {
            ++songsStarted_;
            report_.addSkipped(song);
            keptSeconds_ += songs_.seconds(row);
            songs_.setStatus(row, tr("Skipped: %1 exists").arg(QFileInfo(names_->plannedPath(outputFolder(row), song)).fileName()));
            continue;
        }
        songs_.setStatus(row, {});
        jobs_[job] = {number, 0};
        started_.push_back({jobs_[job].startedId, QPersistentModelIndex(songs_.index(row, 0)), songs_.seconds(row), std::nullopt,
                            names_->plannedName(*output)});
        ++songsStarted_;
        // Songs started so far plus the rows after this one: right also when the list changes.
        emit songStarted(job, *output, songsStarted_, songsStarted_ + songs_.rowCount() - row - 1);
        DecodeBatch::Song decoded{song, *output, names_->replaces()};
        survey_.setGainOf(&decoded, options_.loudness);
        return decoded;
    }
    return std::nullopt;
}

void BatchSession::songDone(int job, const DecodeBatch::Outcome& outcome)
{
    jobs_[job].share = 0;
    const auto song = std::find_if(started_.begin(), started_.end(), [&](const Started& each) { return each.id == jobs_[job].startedId; });
    if (song == started_.end())
        return;
    song->outcome = outcome;
    if (!outcome.stopped) {
        finishedSeconds_ += song->seconds;
        unsettledSeconds_ += song->seconds;
    }
}

// A song's end, in the list's order: a written song's row leaves the list; a failed one stays with its reason, a
// stopped one as it was. A row the user removed meanwhile is gone already.
void BatchSession::settle(const DecodeBatch::Outcome& outcome)
{
    const Started song = started_.front();
    started_.pop_front();
    report_.add(outcome, song.plannedName);
    if (outcome.stopped)
        return;
    if (!song.row.isValid()) {
        unsettledSeconds_ -= song.seconds;
    } else if (outcome.error.isEmpty()) {
        songs_.removeSong(song.row.row());  // which takes its seconds out of the unsettled ones
    } else {
        unsettledSeconds_ -= song.seconds;
        keptSeconds_ += song.seconds;
        songs_.setStatus(song.row.row(), tr("Failed: ") + EngineTexts::translated(outcome.error));
    }
}

// Keeps the next row and the seconds right when rows leave the list during the batch.
void BatchSession::rowsLeaving(int first, int last)
{
    if (!running())
        return;
    for (int row = std::min(last, nextRow_ - 1); row >= first; --row) {
        --nextRow_;
        const auto song = std::find_if(started_.begin(), started_.end(), [row](const Started& each) { return each.row.row() == row; });
        if (song == started_.end()) {
            keptSeconds_ -= songs_.seconds(row);  // settled earlier, or skipped
        } else if (song->outcome && !song->outcome->stopped) {
            unsettledSeconds_ -= song->seconds;  // ended, waiting for an earlier song
            song->seconds = 0;
        }
    }
}

QString BatchSession::outputFolder(int row) const
{
    const QString sub = options_.keepFolderStructure ? songs_.subfolder(row) : QString();
    return sub.isEmpty() ? folder_ : QDir(folder_).filePath(sub);
}

BatchSession::Seconds BatchSession::progress() const
{
    double current = 0;
    for (const JobSong& job : jobs_) {
        const auto song = std::find_if(started_.begin(), started_.end(), [&job](const Started& each) { return each.id == job.startedId; });
        if (song != started_.end() && !song->outcome && song->row.isValid())
            current += job.share * song->seconds;
    }
    return {finishedSeconds_ + current, std::max(0.0, songs_.totalSeconds() - keptSeconds_ - unsettledSeconds_ - current)};
}

qint64 BatchSession::elapsedMs() const
{
    if (!clock_.isValid())
        return 0;
    return clock_.elapsed() - pausedMs_ - (paused_ ? pauseClock_.elapsed() : 0);
}

std::optional<qint64> BatchSession::secondsLeft(const Seconds& progress, qint64 elapsedMs)
{
    // A second of work and of sound decoded at least, so that the start's set-up does not skew the pace.
    if (elapsedMs < 1000 || progress.done < 1)
        return std::nullopt;
    return qint64(progress.left * (elapsedMs / 1000.0) / progress.done + 0.5);
}

void BatchSession::finish()
{
    report_.setNamesChangedForDevices(names_->changedForDevices());
    names_.reset();
    report_.setSongCount(report_.written() + songs_.rowCount());
    // Rewriting the files takes a while for an album: on a thread of its own, so the window keeps answering.
    if (options_.cdSectors && options_.format == WavFormat::AudioCd && report_.written() > 0 && !report_.stopped()) {
        auto error = std::make_shared<QString>();
        aligning_.reset(QThread::create([written = report_.writtenSongs(), error] { *error = AudioCd::alignToSectors(written); }));
        connect(aligning_.get(), &QThread::finished, this, [this, error] {
            aligning_.reset();
            report_.setSectorsError(*error);
            finishFiles();
        });
        aligning_->start();
        return;
    }
    finishFiles();
}

// The end's files: the cue sheet, when asked for.
void BatchSession::finishFiles()
{
    if (options_.cueSheet && report_.written() > 0) {
        QString error;
        const QString sheet = AudioCd::writeCueSheet(folder_, report_.writtenSongs(), &error);
        report_.setCueSheet(sheet, error);
    }
    emit finished();
}
