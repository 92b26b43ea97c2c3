#pragma once
// Fills the song list with what the user names: songs, folders and playlists, read on the song reader's worker in
// the order named. While a folder is scanned the scan window shows (its Cancel stops the reading), while a
// playlist is read the toolbar's import progress; when a read ends, what it could not list is named in warnings.
#include "session/SongReader.h"

#include <QObject>
#include <QStringList>

class FolderScanWindow;
class MainToolBar;
class QWidget;
class SongList;

class ListFiller : public QObject {
    Q_OBJECT

public:
    // Warnings and the scan window go over `window`.
    ListFiller(SongList& songs, QWidget* window);
    // The scan window and the toolbar, made after the filler.
    void setViews(FolderScanWindow* scanWindow, MainToolBar* toolBar);

    // Songs, playlists and folders by name, as the command line gives them; what is none of these is named in one
    // warning. `subfolders`: folders with their subfolders.
    void addPaths(const QStringList& paths, bool subfolders);
    void addSongs(const QStringList& paths);
    void scanFolder(const QString& folder, bool subfolders);
    // The playlist's songs join the list; those listed already, and entries whose file is missing, add no row.
    void importPlaylist(const QString& path);
    // Songs, folders or playlists are being read.
    bool reading() const { return reader_.pending() > 0; }

private:
    void readFinished(const SongReader::Outcome& outcome);

    SongReader reader_;
    QWidget* window_;
    FolderScanWindow* scanWindow_ = nullptr;
    MainToolBar* toolBar_ = nullptr;
};
