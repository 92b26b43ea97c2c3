#pragma once
// Decodes a list of songs into WAV files in one folder with one engine player, one song after another, the way
// the program's batch does it: input name, "wav:" output, play, end of stream, close. Reports each song's
// outcome; failures carry the engine's reason.
#include "engine/WavExport.h"
#include "engine/XaudioPlayer.h"

#include <QObject>
#include <QStringList>

#include <functional>

class SongDecoder : public QObject {
    Q_OBJECT

public:
    using Outcome = WavExport::Outcome;

    SongDecoder(QStringList songs, QString outputFolder);

    // Starts the first song (the engine may throw EXaudioException); finished() follows the last one.
    void Start();

    std::function<void(int index, const QString& song)> OnSongStarted;
    std::function<void(quint32 offset, quint32 range)> OnPosition;
    std::function<void(const Outcome&)> OnSongFinished;

signals:
    void finished();

private:
    void DecodeNextSong();
    void PlayerState(int state);

    TXaudioPlayer player_;
    WavExport export_{player_};
    QStringList songs_;
    QString folder_;
    int next_ = 0;
};
