#pragma once
// The scan window: shown while the MP3 files of folders are found and read into the song list. Its Cancel (or
// closing it) stops the scan; the songs found so far stay listed.
#include <QDialog>

class SearchAnimation;

class FolderScanWindow : public QDialog {
    Q_OBJECT

public:
    explicit FolderScanWindow(QWidget* parent = nullptr);

    // Shown over `over` with its animation running, until scanEnded.
    void scanStarted(QWidget* over);
    void scanEnded();

    SearchAnimation* animation = nullptr;
};
