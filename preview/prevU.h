#pragma once
// The preview window: plays one song of the list on the sound device with Play, Pause, Stop and a seek bar.
// It owns the program's second engine player, so a preview can play while a batch decodes.
#include "XaudioPlayer.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSlider;

class TfrmPreview : public QDialog {
    Q_OBJECT

public:
    explicit TfrmPreview(QWidget* parent = nullptr);

    QString SongFile;
    bool IsPlaying = false;
    bool IsPaused = false;

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QSlider* RzTrackBar1 = nullptr;
    QPushButton* ToolbarButton971 = nullptr;
    QPushButton* ToolbarButton972 = nullptr;
    QPushButton* ToolbarButton973 = nullptr;
    TXaudioPlayer Player;
};
