#pragma once
// The scan window: shown while the MP3 files in one folder (directly in it, or in its subfolders too) are found
// and added to the song list; it closes itself when the search completes.
#include "platform/core/FileFinder.h"

#include <QDialog>

#include <functional>

class SearchAnimation;

class FolderScanWindow : public QDialog {
    Q_OBJECT

public:
    // `addSong` receives the path of every file found and the folder scanned.
    using AddSong = std::function<void(const QString& path, const QString& scannedFolder)>;
    FolderScanWindow(AddSong addSong, QWidget* parent = nullptr);

    // Scans one folder; the caller shows the window first.
    void scanFolder(const QString& folder, bool subfolders);

    SearchAnimation* animation = nullptr;
    FileFinder finder;

private:
    void songFound(const QString& folder, const QString& fileName);
    void scanFinished();

    AddSong addSong_;
    QString scanned_;
};
