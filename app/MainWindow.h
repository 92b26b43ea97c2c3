#pragma once
// The main window: menus, toolbar, the view of the song list with its totals in the status bar, and the progress
// of a batch. It shows the song list and the batch session, asks the user and words the results; every handler
// runs inside the error guard.
#include "app/ListFiller.h"
#include "session/DecodeOptions.h"
#include "platform/widgets/DropTarget.h"
#include "platform/widgets/FolderDialog.h"
#include "session/BatchJobs.h"
#include "session/BatchSession.h"
#include "session/WindowSettings.h"
#include "songlist/SongList.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AboutDialog;
class BatchProgressPanel;
class FolderScanWindow;
class HelpViewer;
class MainToolBar;
class MpegAudioFile;
class OptionsDialog;
class PreviewWindow;
class QAction;
class QMenu;
class SongStatusBar;
class SongView;
class TagEditorDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The windows the main window opens; they are created after it, in the program's order.
    struct Windows {
        FolderScanWindow* search = nullptr;
        AboutDialog* about = nullptr;
        PreviewWindow* preview = nullptr;
        TagEditorDialog* props = nullptr;
    };

    explicit MainWindow(QStringList arguments);
    ~MainWindow() override;
    void setWindows(const Windows& windows);

    // Songs, playlists and folders by name, as the command line gives them; what is none of these is named in
    // one warning. All are read in the background, in their order.
    void addPaths(const QStringList& paths);
    // Songs by name, or a warning why one is not added.
    void addSongs(const QStringList& paths);
    void importPlaylistFile(const QString& path);
    // Songs, folders or playlists are being read.
    bool isReading() const { return filler_.reading(); }
    bool isDecoding() const { return conversion_.running(); }
    const Conversion& conversion() const { return conversion_; }

    qint64 totalBytes() const { return songs.totalBytes(); }
    qint32 totalSeconds() const { return songs.totalSeconds(); }

    // The web addresses of the Help menu and the About box.
    const WebAddresses web = WebAddresses::load();

protected:
    void showEvent(QShowEvent* event) override;
    // During a batch, asks whether to stop it and quit.
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createLayout();
    void startUp();
    void shutDown();

    void addFiles();
    void addDirectory();
    void importPlaylist();
    void removeSelectedSong();
    void clearAllSongs();
    void showSelectionEstimate(int row);
    void songViewClicked();
    bool confirm(const QString& question);
    void previewSelectedSong();
    void editSelectedSongTags();
    // After a save in the tag editor the edited song's row and the totals show the file as it is now.
    void songTagSaved(const MpegAudioFile& after);

    void decodeAll();
    void finishBatch();

    // The selected row, or none after an information box with `message`.
    std::optional<int> selectedRow(const QString& message);
    void warning(const QString& text);

    // The options in force: the list's WAV sizes (shown at the next update of the totals) and the engines follow
    // them.
    void applyOptions(const DecodeOptions& options);
    void editOptions();
    QAction* newAction(const char* name, const QString& text, std::function<void()> handler, const QKeySequence& shortcut = {});

    // Components, named as their objectName.
    QAction* addSongsAction = nullptr;
    QAction* addDirectoryAction = nullptr;
    QAction* importPlaylistAction = nullptr;
    QAction* removeSongAction = nullptr;
    QAction* clearAllSongsAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* previewMenuAction = nullptr;
    QAction* editTagsMenuAction = nullptr;
    QAction* optionsAction = nullptr;
    QAction* addVerbAction = nullptr;
    QAction* removeVerbAction = nullptr;
    QAction* helpContentsAction = nullptr;
    QAction* findMusicAction = nullptr;
    QAction* otherSoftwareAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* previewAction = nullptr;
    QAction* editTagsAction = nullptr;
    QAction* addFileButton = nullptr;
    QAction* addDirectoryButton = nullptr;
    QAction* removeFileButton = nullptr;
    QAction* clearAllButton = nullptr;
    QAction* decodeButton = nullptr;
    SongView* songView = nullptr;
    BatchProgressPanel* progressPanel = nullptr;
    // The batch's songs into WAV files, several side by side.
    Conversion conversion_{BatchJobs::fromSettings()};

    QStringList arguments_;
    Windows windows_;
    DecodeOptions options_;
    OptionsDialog* optionsDialog_ = nullptr;
    SongList songs;
    SongStatusBar* statusBar_ = nullptr;
    MainToolBar* mainToolBar_ = nullptr;
    FolderDialog folderDialog_;        // the folder to scan
    FolderDialog outputFolderDialog_;  // the folder for a batch's WAV files
    QString batchFolder_;
    bool quitting_ = false;
    // While "Stop decoding and quit?" is open, a batch that ends waits with its summary until it is answered.
    bool askingToQuit_ = false;
    bool batchEndWaits_ = false;
    DropTarget dropTarget_;
    HelpViewer* help_ = nullptr;
    bool shown_ = false;
    // After the list it fills.
    ListFiller filler_{songs, this};

    BatchSession batch_{songs, conversion_};
    QPersistentModelIndex editedRow_;
};
