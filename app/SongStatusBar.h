#pragma once
// The main window's status bar: four panels for the number of songs, the selected song's WAV size, the space all
// WAV files need, and the total playing time, each wide enough for its text where the window has the room; an
// empty list reads "[n/a]".
#include <QStatusBar>

class QLabel;
class SongList;

class SongStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit SongStatusBar(QWidget* parent = nullptr);

    // The width the panels ask for in the desktop's font.
    int panelsWidth() const;
    // The count, space and time panels for the list as it is.
    void showTotals(const SongList& songs);
    // The selected song's panel: its estimate, or none selected.
    void showSelection(qint64 fileBytes);
    void showNoSelection();

private:
    static QString emptySpaceText();
    static QString emptyTimeText();
    int textWidth(const QString& text) const;

    static constexpr int Widths[] = {75, 200, 250};
    QLabel* panels_[4] = {};
};
