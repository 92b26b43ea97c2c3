#pragma once
// The progress area of the main window while a batch runs: the songs being written with their numbers and bars
// of their own (the first two engines'; the songs of the others counted in one line, so that the area stays
// small on a computer with many processors), a bar for the batch (by playing time, so it moves steadily), the time elapsed and
// left, and the Pause and Stop buttons, with their actions for a menu (Esc stops, Ctrl+U pauses and resumes). It
// follows a conversion and is shown, and its actions enabled, only while that runs.
#include <QGroupBox>
#include <QList>
#include <QSet>
class QTimer;

class Conversion;
class QLabel;
class QProgressBar;
class QAction;
class QPushButton;

class BatchProgressPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit BatchProgressPanel(QWidget* parent = nullptr);

    // Shows the conversion's songs and progress from now on; its buttons act on it.
    void follow(Conversion& conversion);
    // A batch begins: both bars start empty.
    void batchBegins();
    // The batch ended.
    void batchEnds();

    // Pause (and resume) and Stop as a menu's items, with their shortcuts.
    QAction* pauseAction() const { return pauseAction_; }
    QAction* stopAction() const { return stopAction_; }

    // "Elapsed 1:05, about 3:10 left".
    static QString timeText(qint64 elapsedSeconds, std::optional<qint64> secondsLeft);

private:
    void showTotal();
    // An engine with no song: its label and bar empty.
    void showIdle(int job);
    // An engine beyond those shown took a song, or has none: the line that counts them.
    void showOthers(int job, bool busy);

    struct Song {
        QLabel* label = nullptr;
        QProgressBar* bar = nullptr;
        int position = 0;  // the engine's last report, shown at the next refresh
    };
    void refresh();

    Conversion* conversion_ = nullptr;
    QList<Song> songs_;  // of the engines shown
    QLabel* moreSongsLabel_ = nullptr;
    QSet<int> othersBusy_;  // the engines beyond those shown that decode a song
    QProgressBar* totalProgressBar_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QAction* stopAction_ = nullptr;
    QTimer* clock_ = nullptr;  // the time shown, once a second
    // The bars follow the engines' reports at most this often: each repaint costs the engines' processors time.
    QTimer* refresh_ = nullptr;
};
