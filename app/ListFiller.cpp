/*
 * Passes songs, folders and playlists to one SongReader and shows its work in the scan window and
 * the toolbar. Requests go out through reader_; songs come back in portions that are appended to
 * the list, and each request ends in readFinished, which puts the progress displays away and words
 * the warnings. setViews has to come before the first request, since the views are used without a
 * check.
 */
#include "app/ListFiller.h"

#include "app/FolderScanWindow.h"
#include "app/MainToolBar.h"
#include "app/ReadErrorBoxes.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MessageBoxes.h"
#include "session/SongIntake.h"
#include "songlist/SongList.h"

#include <QProgressBar>

ListFiller::ListFiller(SongList& songs, QWidget* window)
    : reader_(askAfterReadError, askAfterListError), window_(window)
{
    // The list is captured by reference, so it must outlive this object, whose life bounds the
    // connection.
    connect(&reader_, &SongReader::songsRead, this, [&songs](const QList<SongList::FoundSong>& read) { songs.append(read); });
    connect(&reader_, &SongReader::playlistProgress, this, [this](int done, int count) {
        toolBar_->importProgress()->setMaximum(count);
        toolBar_->importProgress()->setValue(done);
    });
    connect(&reader_, &SongReader::requestFinished, this, [this](const SongReader::Outcome& outcome) {
        guarded([&] { readFinished(outcome); });
    });
}

void ListFiller::setViews(FolderScanWindow* scanWindow, MainToolBar* toolBar)
{
    scanWindow_ = scanWindow;
    toolBar_ = toolBar;
    connect(scanWindow_, &QDialog::rejected, this, [this] { reader_.cancel(); });
}

// Sends each path off as a request of its own, in the order given, and gathers only the unknown
// ones for a single warning at the end.
void ListFiller::addPaths(const QStringList& paths, bool subfolders)
{
    QStringList others;
    for (const QString& path : paths) {
        switch (SongIntake::kindOf(path)) {
        case SongIntake::Kind::Song:
            addSongs({path});
            break;
        case SongIntake::Kind::Playlist:
            importPlaylist(path);
            break;
        case SongIntake::Kind::Folder:
            scanFolder(path, subfolders);
            break;
        case SongIntake::Kind::Neither:
            others << path;
            break;
        }
    }
    MessageBoxes::warnAboutFiles(tr("Not an MP3 file or playlist: "), others);
}

void ListFiller::addSongs(const QStringList& paths)
{
    reader_.readSongs(paths);
}

void ListFiller::scanFolder(const QString& folder, bool subfolders)
{
    // Shown before the request is made, so the window is up by the time readFinished may hide it.
    scanWindow_->scanStarted(window_);
    reader_.scanFolder(folder, subfolders);
}

void ListFiller::importPlaylist(const QString& path)
{
    toolBar_->showImportProgress(true);
    reader_.importPlaylist(path);
}

void ListFiller::readFinished(const SongReader::Outcome& outcome)
{
    // Several requests may be waiting, so each display goes only when none of its own kind is
    // left: with two folders named, the first to finish leaves the window up for the second.
    if (reader_.pending(SongReader::Source::Folder) == 0)
        scanWindow_->scanEnded();
    if (reader_.pending(SongReader::Source::Playlist) == 0)
        toolBar_->showImportProgress(false);
    // Comes after the displays are put away, so a cancelled read also clears them but raises no
    // warnings.
    if (outcome.cancelled)
        return;
    // A playlist's missing songs are gathered in one box, as there may be many; songs and folders
    // get a box for each file below.
    if (outcome.source == SongReader::Source::Playlist) {
        if (!outcome.error.isEmpty())
            showErrorBox(outcome.error);
        MessageBoxes::warnAboutFiles(tr("Songs of the playlist that do not exist or are not files: "), outcome.missing);
        MessageBoxes::warnAboutFiles(tr("Playlists named in a playlist are not read: "), outcome.skippedPlaylists);
        return;
    }
    const auto warn = [](const QString& text) { MessageBoxes::show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok); };
    for (const QString& path : outcome.missing)
        warn(tr("%1 does not exist.").arg(Paths::fileNamePart(path)));
    for (const QString& path : outcome.notMp3)
        warn(tr("%1 is not a valid MP3.").arg(Paths::fileNamePart(path)));
}
