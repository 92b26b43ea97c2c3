#include "engine/DecodeBatch.h"

#include "engine/AudioEngine.h"

#include <QScopeGuard>

#include <utility>

DecodeBatch::DecodeBatch(AudioEngine& player) : player_(player), export_(player)
{
    connect(&export_, &WavExport::finished, this, [this](const Outcome& outcome) { SongClosed(outcome); });
}

void DecodeBatch::Start(NextSong next)
{
    next_ = std::move(next);
    running_ = true;
    paused_ = false;
    nextWaits_ = false;
    StartNext();
}

void DecodeBatch::StartNext()
{
    const std::optional<Song> song = next_();
    if (!song) {
        // Over before it says so: what its end opens (a summary) sees no batch running.
        running_ = false;
        emit Finished();
        return;
    }
    auto ended = qScopeGuard([this] { running_ = false; });  // the engine cannot start
    export_.Start(song->path, song->output, song->replace);
    ended.dismiss();
    emit SongStarted(*song);
}

void DecodeBatch::Stop()
{
    if (!running_)
        return;
    next_ = [] { return std::nullopt; };
    paused_ = nextWaits_ = false;
    // A song being decoded or closed ends first; the batch ends after it.
    if (export_.Busy())
        export_.Abandon();
    else
        StartNext();
}

void DecodeBatch::Pause(bool paused)
{
    if (!running_ || paused == paused_)
        return;
    paused_ = paused;
    if (paused)
        player_.Pause();
    else if (std::exchange(nextWaits_, false))
        StartNext();
    else
        player_.Play();
}

void DecodeBatch::PlayerState(AudioEngine::State state)
{
    if (state == AudioEngine::EndOfStream && running_)
        export_.Finish();
}

void DecodeBatch::SongClosed(const Outcome& outcome)
{
    emit SongFinished(outcome);
    if (paused_) {
        nextWaits_ = true;
        return;
    }
    try {
        StartNext();
    } catch (const EngineError& error) {
        emit EngineFailed(error.Message());
    }
}
