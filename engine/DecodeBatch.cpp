#include "engine/DecodeBatch.h"

#include "engine/AudioEngine.h"

#include <QScopeGuard>

#include <utility>

DecodeBatch::DecodeBatch(AudioEngine& player) : player_(player), export_(player)
{
    connect(&export_, &WavExport::finished, this, [this](const Outcome& outcome) { songClosed(outcome); });
}

void DecodeBatch::start(NextSong next)
{
    next_ = std::move(next);
    running_ = true;
    paused_ = false;
    nextWaits_ = false;
    startNext();
}

void DecodeBatch::startNext()
{
    const std::optional<Song> song = next_();
    if (!song) {
        // Over before it says so: what its end opens (a summary) sees no batch running.
        running_ = false;
        emit finished();
        return;
    }
    auto ended = qScopeGuard([this] { running_ = false; });  // the engine cannot start
    export_.start(song->path, song->output, song->replace, song->gain, song->gainDb, song->samples);
    ended.dismiss();
    emit songStarted(*song);
}

void DecodeBatch::stop()
{
    if (!running_)
        return;
    // With nothing more to give, the next startNext ends the batch by the usual path, at once or
    // after the current song has closed.
    next_ = [] { return std::nullopt; };
    paused_ = nextWaits_ = false;
    // A song being decoded or closed ends first; the batch ends after it.
    if (export_.busy())
        export_.abandon();
    else
        startNext();
}

void DecodeBatch::pause(bool paused)
{
    if (!running_ || paused == paused_)
        return;
    paused_ = paused;
    if (paused)
        player_.pause();
    else if (std::exchange(nextWaits_, false))
        startNext();
    else
        player_.play();
}

void DecodeBatch::playerState(AudioEngine::State state)
{
    if (state != AudioEngine::EndOfStream || !running_ || !export_.decoding())
        return;
    if (closesInTurn_)
        emit readyToClose();
    else
        export_.finish();
}

void DecodeBatch::songClosed(const Outcome& outcome)
{
    emit songFinished(outcome);
    if (paused_) {
        nextWaits_ = true;
        return;
    }
    try {
        startNext();
    } catch (const EngineError& error) {
        emit engineFailed(error.message());
    }
}
