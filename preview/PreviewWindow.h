#pragma once
// The preview window: plays one song of the list on the sound device with Play, Pause, Stop and a seek bar.
// It owns the program's second engine player, so a preview can play while a batch decodes.
#include "engine/EnginePlayer.h"
#include "mpeg/MpegAudioFile.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class SeekBar;

class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    // `readHooks`: how the song's read asks and keeps the window painted.
    explicit PreviewWindow(MpegAudioFile::ReadHooks readHooks = {}, QWidget* parent = nullptr);

    QString songFile;
    // The last state reported was playing; paused was reported and stopped not since.
    bool isPlaying = false;
    bool isPaused = false;

    QLineEdit* fileNameEdit = nullptr;
    QLineEdit* informationEdit = nullptr;
    SeekBar* seekSlider = nullptr;
    QLabel* timeLabel = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* pauseButton = nullptr;
    QPushButton* stopButton = nullptr;
    EnginePlayer player;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing (close box or Escape) stops the sound; the window is hidden, not destroyed.
    void done(int result) override;

private:
    void startPlaying();
    void stopPlaying();
    void play();
    void togglePause();
    void stop();
    void seekStarted();
    void seekReleased();
    void showPosition(quint32 offset);
    // "1:23 / 4:05": `at` seconds of the song's length.
    void showTime(qint64 at);
    void playerStateChanged(AudioEngine::State state);

    // While the seek bar is held the user's drag decides its position, not the engine's reports.
    bool seeking_ = false;
    int songSeconds_ = 0;
    MpegAudioFile::ReadHooks readHooks_;
};
