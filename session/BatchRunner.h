#pragma once
// Songs decoded into WAV files side by side, for a conversion: one job per engine, each
// decoding one song at a time and asking the source for the next as it becomes free, so that the songs are handed
// out in the source's order. Their outcomes are handed on in that order too (a song that ends early waits for
// those before it); the batch ends when no job has a song left. For files of whole CD sectors the songs' files are
// closed in that order as well, each with the frames the file before carries into it.
#include "engine/DecodeBatch.h"

#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <vector>

class AudioEngine;

class BatchRunner : public QObject {
    Q_OBJECT

public:
    // The next song for job `job`, which will be the song numbered `number` (from 0); none when the source has
    // none left (songs it leaves out it accounts for).
    using NextSong = std::function<std::optional<DecodeBatch::Song>(int job, int number)>;

    explicit BatchRunner(const std::vector<AudioEngine*>& engines, QObject* parent = nullptr);
    ~BatchRunner() override;

    int jobs() const { return int(jobs_.size()); }
    // Whether song `number` is the last of a run of files of whole sectors (its end is padded, not carried on).
    using IsLast = std::function<bool(int number)>;

    // Starts every job on the songs `next` gives. Throws EngineError when an engine cannot start; the jobs
    // started already are stopped. With `isLast`, the files are whole CD sectors, closed in the songs' order.
    void start(NextSong next, IsLast isLast = {});
    // Whole sectors: the frames carried on by the last file closed that no file took (the batch was stopped,
    // or its last song failed).
    const QByteArray& carried() const { return carry_; }
    bool running() const;
    // The songs being decoded leave no file (their outcomes say they were stopped), and the batch ends.
    void stop();
    // Holds the songs being decoded where they are, or goes on with them.
    void pause(bool paused);

signals:
    // Job `job` has started the song the source gave as number `number` (from 0).
    void songStarted(int job, int number, const DecodeBatch::Song& song);
    // The engine's progress through the song job `job` decodes.
    void songRangeKnown(int job, quint32 range);
    void songProgress(int job, quint32 offset, quint32 range);
    // Job `job`'s song ended, as it happened.
    void songFinished(int job, int number, const DecodeBatch::Outcome& outcome);
    // Song `number`'s outcome, once every song before it has ended.
    void songSettled(int number, const DecodeBatch::Outcome& outcome);
    // Job `job` has no song left.
    void jobIdle(int job);
    // No job has a song left, and every outcome is settled.
    void finished();
    // An engine could not start its next song; that job has ended, and the batch ends without finished.
    void engineFailed(const QString& message);

private:
    struct Job;

    std::optional<DecodeBatch::Song> nextFor(Job& job);
    void songEnded(Job& job, const DecodeBatch::Outcome& outcome);
    void closeInTurn();
    void jobEnded(int job);

    std::vector<std::unique_ptr<Job>> jobs_;
    NextSong next_;
    int given_ = 0;    // songs the source has given
    int settled_ = 0;  // songs whose outcomes are handed on
    std::deque<std::optional<DecodeBatch::Outcome>> ended_;  // from song `settled_` on
    bool starting_ = false;
    // Whole sectors: the songs waiting for their turn to close, those that ended without it (stopped), the next
    // song's turn, the song closing now, and what it is given.
    IsLast isLast_;
    std::map<int, Job*> readyToClose_;
    std::set<int> endedOutOfTurn_;
    int nextToClose_ = 0;
    int closing_ = -1;
    QByteArray carry_;
};
