/*
 * Drives one player through the list: DecodeNextSong starts an export, the player's end-of-stream
 * state finishes it, and that handler starts the next, until the list is used up and finished() is
 * emitted; an empty list emits it from within Start().
 */
#include "cli/SongDecoder.h"

#include "platform/core/Paths.h"

#include <QDir>

#include <utility>

SongDecoder::SongDecoder(QStringList songs, QString outputFolder)
    : songs_(std::move(songs)), folder_(std::move(outputFolder))
{
    connect(&player_, &TXaudioPlayer::OnNotifyPlayerState, this, [this](TXaudioPlayer*, int state) { PlayerState(state); });
    connect(&player_, &TXaudioPlayer::OnNotifyInputPosition, this, [this](TXaudioPlayer*, quint32 offset, quint32 range) {
        if (OnPosition)
            OnPosition(offset, range);
    });
}

void SongDecoder::Start()
{
    player_.Init();
    DecodeNextSong();
}

void SongDecoder::DecodeNextSong()
{
    if (next_ >= songs_.size()) {
        emit finished();
        return;
    }
    const QString song = songs_[next_];
    if (OnSongStarted)
        OnSongStarted(next_, song);
    // Moved on before the export starts, so an end of stream reported during that call already
    // finds the next index.
    ++next_;
    export_.Start(song, QDir(folder_).filePath(Paths::WavFileName(song)));
}

void SongDecoder::PlayerState(int state)
{
    if (state != TXaudioPlayer::EndOfStream)
        return;
    const Outcome outcome = export_.Finish();
    if (OnSongFinished)
        OnSongFinished(outcome);
    DecodeNextSong();
}
