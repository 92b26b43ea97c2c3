#include "engine/DecodeBatch.h"

#include "engine/AudioEngine.h"

#include <QScopeGuard>

#include <utility>

DecodeBatch::DecodeBatch(AudioEngine& player) : export_(player) {}

void DecodeBatch::Start(NextSong next)
{
    next_ = std::move(next);
    running_ = true;
    StartNext();
}

void DecodeBatch::StartNext()
{
    const std::optional<Song> song = next_();
    if (!song) {
        emit Finished();
        running_ = false;
        return;
    }
    auto ended = qScopeGuard([this] { running_ = false; });  // the engine cannot start
    export_.Start(song->path, song->output, song->replace);
    ended.dismiss();
    emit SongStarted(*song);
}

void DecodeBatch::PlayerState(int state)
{
    if (state != AudioEngine::EndOfStream || !running_ || !export_.Busy())
        return;
    const Outcome outcome = export_.Finish();
    emit SongFinished(outcome);
    StartNext();
}
