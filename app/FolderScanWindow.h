#pragma once
// The scan window: shown while the MP3 files directly in one folder are found and added to the song list;
// it closes itself when the search completes.
#include "platform/core/FileFinder.h"

#include <QDialog>

#include <functional>

class SearchAnimation;

class FolderScanWindow : public QDialog {
    Q_OBJECT

public:
    // `addSong` receives the path of every file found.
    FolderScanWindow(std::function<void(const QString&)> addSong, QWidget* parent = nullptr);

    // Scans one folder; the caller shows the window first.
    void scanFolder(const QString& folder);

    SearchAnimation* animation = nullptr;
    FileFinder finder;

private:
    void songFound(const QString& folder, const QString& fileName);
    void scanFinished();

    std::function<void(const QString&)> addSong_;
};
