#pragma once
// The progress area of the main window while a batch runs: each song being written with its number and a bar of
// its own (one per engine), a bar for the batch (by playing time, so it moves steadily), the time elapsed and
// left, and the Pause and Stop buttons, with their actions for a menu (Esc stops, Ctrl+U pauses and resumes). It
// follows a batch session and is shown, and its actions enabled, only while that runs.
#include <QGroupBox>
#include <QList>
class QTimer;

class BatchSession;
class QLabel;
class QProgressBar;
class QAction;
class QPushButton;

class BatchProgressPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit BatchProgressPanel(QWidget* parent = nullptr);

    // Shows the session's songs and progress from now on; its buttons act on it.
    void Follow(BatchSession& session);
    // A batch begins: both bars start empty.
    void Begin();
    // The batch ended.
    void End();

    // Pause (and resume) and Stop as a menu's items, with their shortcuts.
    QAction* PauseAction() const { return pauseAction_; }
    QAction* StopAction() const { return stopAction_; }

    // "Elapsed 1:05, about 3:10 left".
    static QString TimeText(qint64 elapsedSeconds, std::optional<qint64> secondsLeft);

private:
    void ShowTotal();
    // An engine with no song: its label and bar empty.
    void ShowIdle(int job);

    struct Song {
        QLabel* label = nullptr;
        QProgressBar* bar = nullptr;
    };

    BatchSession* session_ = nullptr;
    QList<Song> songs_;  // one per engine
    QProgressBar* totalProgressBar_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QAction* stopAction_ = nullptr;
    QTimer* clock_ = nullptr;  // the time shown, once a second
};
