#pragma once
// The progress area of the main window while a batch runs: the song being written with its number, and two bars,
// one for the song and one for the batch. It follows a batch session and is shown only while that runs.
#include <QGroupBox>

class BatchSession;
class QLabel;
class QProgressBar;

class BatchProgressPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit BatchProgressPanel(QWidget* parent = nullptr);

    // Shows the session's songs and progress from now on.
    void Follow(const BatchSession& session);
    // A batch begins: both bars start empty.
    void Begin(int songCount);

    QLabel* currentSongLabel = nullptr;
    QProgressBar* songProgressBar = nullptr;
    QProgressBar* totalProgressBar = nullptr;
};
