#pragma once
// The scan window: shown while the MP3 files directly in one folder are found and added to the song list;
// it closes itself when the search completes.
#include "platform/core/FindFile.h"

#include <QDialog>

#include <functional>

class SearchAnimation;

class TfrmSearch : public QDialog {
    Q_OBJECT

public:
    // `addSong` receives the path of every file found.
    TfrmSearch(std::function<void(const QString&)> addSong, QWidget* parent = nullptr);

    // Scans one folder; the caller shows the window first.
    void ScanDirectory(const QString& folder);

    SearchAnimation* Animate1 = nullptr;
    TFindFile FindFile1;

private:
    void FindFile1Found(const QString& folder, const QString& fileName);
    void FindFile1Complete();

    std::function<void(const QString&)> addSong_;
};
