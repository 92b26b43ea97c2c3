#include "session/BatchRunner.h"

#include "engine/AudioEngine.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

struct BatchRunner::Job {
    Job(AudioEngine& engine, int index) : batch(engine), index(index) {}
    DecodeBatch batch;
    int index;
    int number = -1;  // of the song it decodes
};

BatchRunner::BatchRunner(const std::vector<AudioEngine*>& engines, QObject* parent) : QObject(parent)
{
    for (AudioEngine* engine : engines) {
        Job& job = *jobs_.emplace_back(std::make_unique<Job>(*engine, int(jobs_.size())));
        connect(engine, &AudioEngine::stateChanged, &job.batch, &DecodeBatch::playerState);
        connect(engine, &AudioEngine::rangeChanged, this, [this, &job](quint32 range) {
            if (job.batch.running())
                emit songRangeKnown(job.index, range);
        });
        connect(engine, &AudioEngine::positionChanged, this, [this, &job](quint32 offset, quint32 range) {
            if (job.batch.running())
                emit songProgress(job.index, offset, range);
        });
        connect(&job.batch, &DecodeBatch::songStarted, this,
                [this, &job](const DecodeBatch::Song& song) { emit songStarted(job.index, job.number, song); });
        connect(&job.batch, &DecodeBatch::songFinished, this,
                [this, &job](const DecodeBatch::Outcome& outcome) { songEnded(job, outcome); });
        connect(&job.batch, &DecodeBatch::finished, this, [this, &job] { jobEnded(job.index); });
        connect(&job.batch, &DecodeBatch::readyToClose, this, [this, &job] {
            readyToClose_[job.number] = &job;
            closeInTurn();
        });
        connect(&job.batch, &DecodeBatch::engineFailed, this, &BatchRunner::engineFailed);
    }
}

BatchRunner::~BatchRunner() = default;

bool BatchRunner::running() const
{
    return std::any_of(jobs_.begin(), jobs_.end(), [](const std::unique_ptr<Job>& job) { return job->batch.running(); });
}

void BatchRunner::start(NextSong next, IsLast isLast)
{
    next_ = std::move(next);
    given_ = settled_ = 0;
    ended_.clear();
    isLast_ = std::move(isLast);
    readyToClose_.clear();
    endedOutOfTurn_.clear();
    nextToClose_ = 0;
    closing_ = -1;
    carry_.clear();
    for (const std::unique_ptr<Job>& job : jobs_)
        job->batch.setClosesInTurn(bool(isLast_));
    // The batch ends once, after every job has started: a job that finds no song must not end it early.
    starting_ = true;
    {
        const auto started = qScopeGuard([this] { starting_ = false; });
        try {
            for (const std::unique_ptr<Job>& job : jobs_)
                job->batch.start([this, job = job.get()] { return nextFor(*job); });
        } catch (const EngineError&) {
            stop();
            throw;
        }
    }
    if (!running())
        emit finished();
}

std::optional<DecodeBatch::Song> BatchRunner::nextFor(Job& job)
{
    // given_ goes up only when a song comes back, so an exhausted source uses up no number.
    std::optional<DecodeBatch::Song> song = next_(job.index, given_);
    if (song) {
        job.number = given_++;
        ended_.emplace_back();
    }
    return song;
}

void BatchRunner::stop()
{
    for (const std::unique_ptr<Job>& job : jobs_)
        job->batch.stop();
}

void BatchRunner::pause(bool paused)
{
    for (const std::unique_ptr<Job>& job : jobs_)
        job->batch.pause(paused);
}

// The next song's file closes once the one before it has, with what that one carries on; a song that ended
// without its turn (stopped) passes its turn, and what was carried waits for the next.
void BatchRunner::closeInTurn()
{
    while (closing_ < 0) {
        if (endedOutOfTurn_.erase(nextToClose_) > 0) {
            ++nextToClose_;
            continue;
        }
        const auto ready = readyToClose_.find(nextToClose_);
        if (ready == readyToClose_.end())
            return;
        Job* job = ready->second;
        readyToClose_.erase(ready);
        closing_ = nextToClose_++;
        job->batch.closeCarrying(carry_, isLast_(closing_));
    }
}

void BatchRunner::songEnded(Job& job, const DecodeBatch::Outcome& outcome)
{
    if (isLast_) {
        if (job.number == closing_) {
            carry_ = outcome.carried;
            closing_ = -1;
        } else {
            readyToClose_.erase(job.number);
            endedOutOfTurn_.insert(job.number);
        }
    }
    emit songFinished(job.index, job.number, outcome);
    ended_[job.number - settled_] = outcome;
    while (!ended_.empty() && ended_.front()) {
        const DecodeBatch::Outcome first = *std::exchange(ended_.front(), std::nullopt);
        ended_.pop_front();
        emit songSettled(settled_++, first);
    }
    if (isLast_)
        closeInTurn();
}

void BatchRunner::jobEnded(int job)
{
    emit jobIdle(job);
    if (!starting_ && !running())
        emit finished();
}
