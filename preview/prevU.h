#pragma once
// The preview window: plays one song of the list on the sound device with Play, Pause, Stop and a seek bar.
// It owns the program's second engine player, so a preview can play while a batch decodes.
#include "engine/XaudioPlayer.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class SeekBar;

class TfrmPreview : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPreview(QWidget* parent = nullptr);

    QString SongFile;
    // The last state reported was playing; paused was reported and stopped not since.
    bool IsPlaying = false;
    bool IsPaused = false;

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    SeekBar* RzTrackBar1 = nullptr;
    QPushButton* ToolbarButton971 = nullptr;
    QPushButton* ToolbarButton972 = nullptr;
    QPushButton* ToolbarButton973 = nullptr;
    TXaudioPlayer Player;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing (close box or Escape) stops the sound; the window is hidden, not destroyed.
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void ToolbarButton971Click();
    void ToolbarButton972Click();
    void ToolbarButton973Click();
    void RzTrackBar1MouseDown();
    void RzTrackBar1MouseUp();
    void PlayerNotifyInputPosition(quint32 offset);
    void PlayerNotifyPlayerState(int state);

    // While the seek bar is held the user's drag decides its position, not the engine's reports.
    bool seeking_ = false;
};
