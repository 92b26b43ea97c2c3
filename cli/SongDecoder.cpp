#include "SongDecoder.h"

#include "Paths.h"

#include <QCoreApplication>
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
    connect(&player_, &TXaudioPlayer::OnNotifyInputError, this, [this](TXaudioPlayer*, const QString& reason) { Failed(reason); });
    connect(&player_, &TXaudioPlayer::OnNotifyOutputError, this, [this](TXaudioPlayer*, const QString& reason) { Failed(reason); });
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
    current_ = {song, QDir(folder_).filePath(Paths::ChangeExtension(Paths::FileNamePart(song), QStringLiteral(".wav"))), {}};
    if (OnSongStarted)
        OnSongStarted(next_, song);
    ++next_;
    player_.SetInputName(song);
    player_.OutputOpen(QStringLiteral("wav:") + current_.output);
    player_.Play();
}

void SongDecoder::Failed(const QString& reason)
{
    if (current_.error.isEmpty())
        current_.error = reason;
}

void SongDecoder::PlayerState(int state)
{
    if (state != TXaudioPlayer::EndOfStream)
        return;
    player_.OutputClose();
    // The close itself may fail (the file cannot be named); its notification is queued behind this one.
    QCoreApplication::sendPostedEvents(&player_);
    if (OnSongFinished)
        OnSongFinished(current_);
    DecodeNextSong();
}
