#include "session/Conversion.h"

#include "engine/AudioEngine.h"
#include "engine/EnginePlayer.h"
#include "engine/WavFormatNames.h"
#include "mpeg/MpegAudioFile.h"
#include "platform/core/NativePath.h"
#include "session/AudioCd.h"
#include "session/BatchJobs.h"
#include "session/DestinationCheck.h"
#include "songlist/SongTotals.h"

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <numeric>

Conversion::Conversion(int jobs, QObject* parent) : Conversion(BatchJobs::newWavWriters(jobs), parent) {}

Conversion::Conversion(std::vector<std::unique_ptr<EnginePlayer>> ownEngines, QObject* parent)
    : Conversion(BatchJobs::engines(ownEngines), parent)
{
    // Moving the vector leaves the players where they are, so the pointers already given to the
    // runner stay good. ownEngines_ is declared before runner_ and is therefore destroyed after
    // it.
    ownEngines_ = std::move(ownEngines);
}

Conversion::Conversion(const std::vector<AudioEngine*>& engines, QObject* parent)
    : QObject(parent), engines_(engines), runner_(engines), songOfJob_(int(engines.size()), -1)
{
    connect(&runner_, &BatchRunner::songRangeKnown, this, &Conversion::songRangeKnown);
    connect(&runner_, &BatchRunner::songProgress, this, [this](int job, quint32 offset, quint32 range) {
        // No song is decoded on a job whose entry is -1, and a range of 0 counts as no progress
        // instead of being divided by.
        if (const int song = songOfJob_[job]; song >= 0)
            songs_[song].share = range > 0 ? double(offset) / range : 0;
        emit songProgress(job, offset, range);
    });
    connect(&runner_, &BatchRunner::songFinished, this,
            [this](int job, int number, const DecodeBatch::Outcome& outcome) { songDone(job, number, outcome); });
    connect(&runner_, &BatchRunner::songSettled, this, &Conversion::settle);
    connect(&runner_, &BatchRunner::jobIdle, this, &Conversion::jobIdle);
    connect(&runner_, &BatchRunner::finished, this, &Conversion::finish);
    connect(&runner_, &BatchRunner::engineFailed, this, [this](const QString& message) {
        // While another job runs, names_ has to stay, as that job's next call of nextSong uses it.
        if (!runner_.running()) {
            running_ = false;
            names_.reset();
        }
        emit engineFailed(message);
    });
    connect(&survey_, &LoudnessSurvey::songMeasured, this, [this](int song) {
        measuredSeconds_ += songs_[song].song.seconds;
        emit songMeasured(++measuredSongs_, int(songs_.size()));
    });
    connect(&survey_, &LoudnessSurvey::finished, this, &Conversion::decodeSongs);
}

Conversion::~Conversion()
{
    // A QThread must not be destroyed while it runs.
    if (finishing_)
        finishing_->wait();
}

Conversion::Song Conversion::songAt(const QString& path, const QString& subfolder, WavFormat format)
{
    MpegAudioFile audio;
    audio.setAutoLoad(false);
    audio.setFileName(path);
    audio.readData();
    // An unreadable song keeps 0 seconds and 0 bytes, so it adds nothing to the totals that
    // askFirst checks.
    if (!audio.isValid())
        return {path, subfolder};
    return {path, subfolder, double(audio.duration()),
            SongTotals::wavBytes(audio.duration(), long(audio.sampleRate()), audio.channels(), format)};
}

bool Conversion::running() const
{
    return running_;
}

QString Conversion::folderOf(const Song& song) const
{
    if (song.subfolder.isEmpty())
        return folder_;
    if (!options_.writesCueSheet())
        return QDir(folder_).filePath(song.subfolder);
    // The folders a cue sheet names, in its rules as the files' names are.
    QStringList parts = song.subfolder.split(u'/', Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = NamePattern::cueSheetPart(part);
    return QDir(folder_).filePath(parts.join(u'/'));
}

bool Conversion::start(const QString& folder, const QList<Song>& songs, const DecodeOptions& options, const Questions& ask)
{
    if (running_)
        return false;
    // A folder that takes no files would fail every song, each on its own.
    if (QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tunmill-probe-XXXXXX"))); !probe.open())
        throw FolderError(tr("cannot write into %1: %2").arg(NativePath::readable(folder), probe.errorString()).toStdString());
    folder_ = folder;
    options_ = options.asTaken();
    if (!askFirst(songs, ask)) {
        names_.reset();
        return false;
    }
    report_ = {};
    report_.setDestination(WavFormatNames::label(options_.format));
    report_.setLoudnessTarget(options_.targetLufs());
    songs_.clear();
    for (const Song& song : songs)
        songs_ << Entry(song);
    waiting_ = int(songs_.size());
    songOfNumber_.clear();
    std::fill(songOfJob_.begin(), songOfJob_.end(), -1);
    next_ = handled_ = 0;
    paused_ = stopping_ = false;
    pausedMs_ = 0;
    clock_.start();
    running_ = true;
    for (AudioEngine* engine : engines_) {
        engine->setWavFormat(options_.format, options_.writesTags());
        const bool pads = options_.writesCueSheet() && !options_.joinsShortTracks();
        engine->setShortestWav(pads ? AudioCd::shortestTrackFrames(options_.cdSectors) : 0);
        engine->setCarrying(options_.wholeSectors(), options_.joinsShortTracks() ? AudioCd::shortestTrackFrames(false) : 0);
        engine->setLoudnessTarget(options_.targetLufs());
        engine->setTruePeakCeiling(options_.truePeakCeiling());
        engine->setBroadcastChunk(options_.writesBroadcastChunk());
        engine->setLimiting(options_.limitsPeaks);
    }
    measuredSongs_ = 0;
    measuredSeconds_ = measureSeconds_ = 0;
    if (options_.loudness == Loudness::Album) {
        QStringList paths;
        for (const Song& song : songs) {
            paths << song.path;
            measureSeconds_ += song.seconds;
        }
        setPhase(Phase::Measuring);
        survey_.start(paths, runner_.jobs(), options_.format, options_.targetLufs(), options_.truePeakCeiling(), options_.limitsPeaks);
        return true;
    }
    setPhase(Phase::Decoding);
    try {
        startRunner();
    } catch (const EngineError&) {
        running_ = false;
        names_.reset();
        throw;
    }
    return true;
}

void Conversion::startRunner()
{
    BatchRunner::IsLast isLast;
    if (options_.carriesSamples())
        isLast = [this](int number) { return closesARun(number); };
    runner_.start([this](int job, int number) { return nextSong(job, number); }, isLast);
}

// Whether song `number`'s file of whole sectors ends a run of joined files: no song to decode follows it, or the
// next is kept from before.
bool Conversion::closesARun(int number) const
{
    for (qsizetype id = songOfNumber_[number] + 1; id < songs_.size(); ++id) {
        const Entry& entry = songs_[id];
        if (entry.withdrawn && !entry.started)
            continue;
        if (entry.started)
            return false;
        if (entry.ended)
            return true;  // skipped: its file was kept
        return names_ && names_->skipsExisting() && NativePath::stat(names_->plannedPath(folderOf(entry.song), entry.song.path)).exists;
    }
    return true;
}

// What a CD's tracks may not be that these songs are, and what the cue sheets do about it, in words.
QStringList Conversion::trackLimits(const QList<Song>& songs) const
{
    QStringList limits;
    if (songs.size() > AudioCd::MaxTracks)
        limits << tr("The %1 songs make more tracks than the 99 a CD holds: a cue sheet is written for each disc.").arg(songs.size());
    const qsizetype shortSongs = std::count_if(songs.begin(), songs.end(), [](const Song& song) {
        return song.seconds < AudioCd::ShortestTrackSeconds;
    });
    if (shortSongs > 0)
        limits << (options_.joinsShortTracks()
                       ? tr("%1 song(s) shorter than the 4 seconds a CD track lasts at least: joined to the next track.")
                       : tr("%1 song(s) shorter than the 4 seconds a CD track lasts at least: padded with silence to 4 seconds."))
                      .arg(shortSongs);
    return limits;
}

// What must be asked before anything is written: the disc's length and its tracks, the files there already, the
// free space.
bool Conversion::askFirst(const QList<Song>& songs, const Questions& ask)
{
    const double seconds = std::accumulate(songs.begin(), songs.end(), 0.0, [](double sum, const Song& song) { return sum + song.seconds; });
    if (options_.format == WavFormat::AudioCd && !AudioCd::fits(seconds, options_.discMinutes)
        && !ask.tooLongForDisc(AudioCd::discSeconds(seconds), options_.discMinutes))
        return false;
    if (options_.writesCueSheet())
        if (const QStringList limits = trackLimits(songs); !limits.isEmpty() && !ask.pastTrackLimits(limits))
            return false;
    WavNames::removeStaleParts(folder_);
    // Nothing is replaced that the user has not said may be.
    names_.emplace(WavNames::ExistingFiles::KeepBoth, options_.pattern(), folder_);
    QStringList taken;  // below the folder; songs of one name share one existing file
    for (const Song& song : songs) {
        const QString wav = names_->plannedPath(folderOf(song), song.path);
        if (NativePath::stat(wav).isFile)
            taken << QDir(folder_).relativeFilePath(wav);
    }
    taken.removeDuplicates();
    if (!taken.isEmpty()) {
        const std::optional<WavNames::ExistingFiles> answer = ask.existingFiles(folder_, taken);
        if (!answer)
            return false;
        names_->setExisting(*answer);
        // A file kept from before was not made for this run's sectors: the file before it is padded instead.
        if (*answer == WavNames::ExistingFiles::Skip && options_.carriesSamples()
            && !ask.pastTrackLimits({tr("%1 WAV file(s) kept from before: the tracks are not gapless where they join the "
                                        "others (the file before each ends in silence to a whole sector).")
                                         .arg(taken.size())}))
            return false;
    }
    const qint64 needed = std::accumulate(songs.begin(), songs.end(), qint64(0), [](qint64 sum, const Song& song) { return sum + song.wavBytes; });
    const QStorageInfo storage(folder_);
    return !storage.isValid() || storage.bytesAvailable() >= needed || ask.shortOfSpace(needed, storage.bytesAvailable());
}

int Conversion::add(const Song& song)
{
    songs_ << Entry(song);
    ++waiting_;
    return int(songs_.size() - 1);
}

void Conversion::withdraw(int song)
{
    Entry& entry = songs_[song];
    // A second call changes nothing, so waiting_ drops once at most for a song. With next_ at 4,
    // withdrawing song 6 lowers it, while song 2 has been handed out already and only gets the
    // mark.
    if (std::exchange(entry.withdrawn, true))
        return;
    if (song >= next_)
        --waiting_;
}

void Conversion::setPhase(Phase phase)
{
    phase_ = phase;
    emit phaseChanged(phase);
}

// After an album's survey: the songs, with its gains (or the end, when stopped meanwhile).
void Conversion::decodeSongs()
{
    if (stopping_) {
        report_.setStopped();
        return finish();
    }
    setPhase(Phase::Decoding);
    try {
        startRunner();
        if (paused_)  // paused while the album was measured
            runner_.pause(true);
    } catch (const EngineError& error) {
        running_ = false;
        names_.reset();
        emit engineFailed(error.message());
    }
}

void Conversion::stop()
{
    if (survey_.running()) {
        // Set before the survey is stopped, since its finished signal leads to decodeSongs, which
        // must then end the conversion instead of starting to decode.
        stopping_ = true;
        survey_.stop();
    }
    runner_.stop();
}

void Conversion::pause(bool paused)
{
    // A repeated call must not restart pauseClock_ or add the same pause twice.
    if (!running_ || paused == paused_)
        return;
    paused_ = paused;
    if (paused)
        pauseClock_.start();
    else
        pausedMs_ += pauseClock_.elapsed();
    runner_.pause(paused);
}

void Conversion::addInputProblems(const QStringList& lines)
{
    for (const QString& line : lines)
        report_.addProblem(line);
}

// The next song not withdrawn; songs whose WAV file exists are skipped when the user said so.
std::optional<DecodeBatch::Song> Conversion::nextSong(int job, int number)
{
    while (next_ < songs_.size()) {
        const int id = next_++;
        Entry& entry = songs_[id];
        if (entry.withdrawn)
            continue;
        --waiting_;
        ++handled_;
        const QString folder = folderOf(entry.song);
        const std::optional<QString> output = names_->nameFor(folder, entry.song.path);
        if (!output) {
            entry.ended = true;
            entry.wav = names_->plannedPath(folder, entry.song.path);
            report_.addSkipped(entry.song.path);
            emit songSkipped(id, entry.wav);
            continue;
        }
        entry.started = true;
        entry.plannedName = names_->plannedName(*output);
        songOfNumber_.resize(number + 1, -1);
        songOfNumber_[number] = id;
        songOfJob_[job] = id;
        // Songs handled so far plus those waiting: right also when songs join or leave.
        emit songStarted(job, id, *output, handled_, handled_ + waiting_);
        DecodeBatch::Song decoded;
        decoded.path = entry.song.path;
        decoded.output = *output;
        decoded.replace = names_->replaces();
        survey_.setGainOf(&decoded, options_.loudness);
        return decoded;
    }
    return std::nullopt;
}

void Conversion::songDone(int job, int number, const DecodeBatch::Outcome& outcome)
{
    const int id = songOfNumber_[number];
    Entry& entry = songs_[id];
    entry.ended = true;
    entry.stopped = outcome.stopped;
    entry.share = 0;
    songOfJob_[job] = -1;
    survey_.releaseSamplesOf(entry.song.path);  // written: its kept samples are no longer needed
    emit songFinished(job, id, outcome);
}

void Conversion::settle(int number, const DecodeBatch::Outcome& outcome)
{
    const int id = songOfNumber_[number];
    Entry& entry = songs_[id];
    report_.add(outcome, entry.plannedName);
    entry.written = !outcome.stopped && outcome.error.isEmpty();
    if (entry.written && !outcome.joinedOn)  // joined on: its sound is in the next song's file
        entry.wav = outcome.output;
    if (!entry.wav.isEmpty() && DestinationCheck::checks(options_.format))
        report_.addDestinationCheck(entry.wav, DestinationCheck::problem(entry.wav, options_.format));
    emit songSettled(id, outcome);
}

Conversion::Seconds Conversion::progress() const
{
    // An album's songs are measured first: that takes about as long as writing them.
    Seconds seconds{measuredSeconds_, measureSeconds_ - measuredSeconds_};
    for (const Entry& entry : songs_) {
        // A 240-second song at a share of 0.25 gives 60 seconds done and 180 left. Once ended it
        // counts in full, failed or not, unless it was stopped; stopped and skipped songs count on
        // neither side, nor does one withdrawn before its start or while being decoded.
        if (entry.started && !entry.ended) {
            const double current = entry.withdrawn ? 0 : entry.share * entry.song.seconds;
            seconds.done += current;
            seconds.left += entry.withdrawn ? 0 : entry.song.seconds - current;
        } else if (entry.started && !entry.stopped) {
            seconds.done += entry.song.seconds;
        } else if (!entry.ended && !entry.withdrawn) {
            seconds.left += entry.song.seconds;
        }
    }
    return seconds;
}

qint64 Conversion::elapsedMs() const
{
    if (!clock_.isValid())
        return 0;
    // The current pause is not in pausedMs_ yet: 60 s on the clock with 10 s of earlier pauses and
    // 5 s of this one gives 45 s.
    return clock_.elapsed() - pausedMs_ - (paused_ ? pauseClock_.elapsed() : 0);
}

std::optional<qint64> Conversion::secondsLeft(const Seconds& progress, qint64 elapsedMs)
{
    // A second of work and of sound decoded at least, so that the start's set-up does not skew the pace.
    if (elapsedMs < 1000 || progress.done < 1)
        return std::nullopt;
    // 100 seconds of sound decoded in 5000 ms with 300 left gives 15 seconds; adding 0.5 rounds to
    // the nearest second.
    return qint64(progress.left * (elapsedMs / 1000.0) / progress.done + 0.5);
}

// The songs are decoded: the cue sheets are written, and the frames a stopped batch of whole sectors carried last
// go to its last file, on a thread of their own, as that takes a while and the caller goes on answering.
void Conversion::finish()
{
    survey_.releaseSamples();
    // Overwrite replaces the batch's sheets as it replaced its WAV files.
    const bool replaceSheets = names_ && names_->replaces();
    if (names_) {
        report_.setNamesChangedForDevices(names_->changedForDevices());
        report_.setNamesInPlainLetters(names_->changedForPlainNames(), options_.writesCueSheet() ? QString() : WavFormatNames::label(options_.format));
    }
    names_.reset();
    report_.setSongCount(int(std::count_if(songs_.begin(), songs_.end(), [](const Entry& entry) { return entry.written || !entry.withdrawn; })));
    // What the last file closed carried on that no file took (stopped, or the last song failed) ends the last file.
    const QByteArray leftOver = options_.carriesSamples() ? runner_.carried() : QByteArray();
    const bool cueSheet = options_.writesCueSheet() && report_.written() > 0;
    QString lastWritten;
    for (const Entry& entry : std::as_const(songs_))
        if (entry.written && !entry.wav.isEmpty())
            lastWritten = entry.wav;
    const bool sectors = !leftOver.isEmpty() && !lastWritten.isEmpty();
    if (!sectors && !cueSheet)
        return end();
    setPhase(Phase::Finishing);
    // The batch's tracks in the songs' order: the files written, and those kept as they were.
    QList<AudioCd::Track> tracks;
    for (const Entry& entry : std::as_const(songs_))
        if (!entry.wav.isEmpty())
            tracks << AudioCd::Track{entry.song.path, entry.wav};
    struct Finished {
        QString sectorsError;
        AudioCd::Sheets sheets;
    };
    auto done = std::make_shared<Finished>();
    finishing_.reset(QThread::create([leftOver, lastWritten, tracks, folder = folder_, options = options_, replace = replaceSheets,
                                      sectors, cueSheet, done] {
        if (sectors)
            done->sectorsError = AudioCd::appendToEnd(lastWritten, leftOver);
        if (cueSheet)
            done->sheets = AudioCd::writeCueSheets(folder, tracks, options.discMinutes, replace);
    }));
    connect(finishing_.get(), &QThread::finished, this, [this, done, cueSheet] {
        finishing_->wait();
        finishing_.reset();
        report_.setSectorsError(done->sectorsError);
        if (cueSheet)
            report_.setCueSheets(done->sheets.paths, done->sheets.replacedText, done->sheets.error);
        end();
    });
    finishing_->start();
}

void Conversion::end()
{
    // Cleared before the signal, so that a slot connected to finished can start the next
    // conversion.
    running_ = false;
    emit finished();
}
