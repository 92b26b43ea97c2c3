#pragma once
// The main window: menus, toolbar, the view of the song list with its totals in the status bar, playlist import,
// the folder scan's entry, the command line, the batch decode to WAV files, and the Help commands. The list and
// the batch are units of their own; the window shows them and routes the commands. Every handler runs inside the
// error guard.
#include "engine/DecodeBatch.h"
#include "engine/WavNames.h"
#include "engine/EnginePlayer.h"
#include "platform/widgets/DropTarget.h"
#include "platform/widgets/FolderDialog.h"
#include "songlist/SongList.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QStringList>

#include <optional>

class HelpViewer;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QTreeView;
class MpegAudioFile;
class AboutDialog;
class PreviewWindow;
class TagEditorDialog;
class FolderScanWindow;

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

    // A song by name, or a warning why it is not added.
    void addSong(const QString& path);
    void updateTotals();
    void importPlaylistFile(const QString& path);

    // The batch: the folder the WAV files go to, the song being decoded and its WAV file's name.
    QString outputFolder;
    QString currentInput;
    QString currentOutputName;
    bool isDecoding() const { return batch_.Running(); }

    QString panelText(int panel) const;
    qint64 TotalBytes() const { return Songs.TotalBytes(); }
    qint32 TotalSeconds() const { return Songs.TotalSeconds(); }

    // The web addresses of the Help menu and the About box: settings ("Web/FindMusic", "Web/MakerSite",
    // "Web/AboutLink"); the music search has a default, the maker's pages are empty until set.
    QString findMusicAddress;
    QString makerSiteAddress;
    QString aboutLinkAddress;
    static inline const QString helpTopics = QStringLiteral("Tunmill.hlp");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createLayout();
    void startUp();
    void takeCommandLine();
    void shutDown();

    void addFiles();
    void addDirectory();
    void importPlaylist();
    void removeSelectedSong();
    void clearAllSongs();
    void exitProgram();
    void showHelpContents();
    void openFindMusic();
    void openMakerSite();
    void showAbout();
    void showSelectionEstimate(int row);
    void songViewClicked();
    void addDroppedFiles();
    void addFileManagerVerb();
    void removeFileManagerVerb();
    bool confirm(const QString& question);
    void previewSelectedSong();
    void editSelectedSongTags();
    // After a save in the tag editor the edited song's row and the totals show the file as it is now.
    void songTagSaved(const MpegAudioFile& before, const MpegAudioFile& after);

    void decodeAll();
    std::optional<DecodeBatch::Song> nextSongToDecode();
    void songDecoded();
    void finishBatch();
    std::optional<WavNames::ExistingFiles> askAboutExistingFiles(const QString& folder);
    void wavWriterStateChanged(int state);
    void wavWriterRangeChanged(quint32 range);
    void wavWriterPositionChanged(quint32 offset, quint32 range);

    void scanFolder(const QString& folder);
    // While a folder is scanned or an .m3u playlist imported, new rows wait and go into the list together every
    // RepaintInterval milliseconds, with the totals.
    void holdRows(bool batching);
    void showProgressOfRows();
    static bool isPlaylist(const QString& path);
    void warnNotTaken(const QStringList& paths);
    void replaceSongs();
    void importPlsPlaylist(const QString& path);
    void importM3uPlaylist(const QString& path);
    std::optional<int> selectedRow() const;
    // The selected row, or none after an information box with `message`.
    std::optional<int> selectedRow(const QString& message);
    void setPanelText(int panel, const QString& text);
    void warning(const QString& text);

    QAction* newAction(const char* name, const QString& text, void (MainWindow::*handler)(),
                       const QKeySequence& shortcut = {});
    QAction* newAction(const char* name, const QString& text, void (MainWindow::*handler)(), QKeySequence::StandardKey shortcut)
    {
        return newAction(name, text, handler, QKeySequence(shortcut));
    }

public:
    // Components, named as their objectName.
    QMenu* fileMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* webMenu = nullptr;
    QMenu* songContextMenu = nullptr;
    QAction* addSongsAction = nullptr;
    QAction* addDirectoryAction = nullptr;
    QAction* importPlaylistAction = nullptr;
    QAction* removeSongAction = nullptr;
    QAction* clearAllSongsAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* previewMenuAction = nullptr;
    QAction* editTagsMenuAction = nullptr;
    QAction* addVerbAction = nullptr;
    QAction* removeVerbAction = nullptr;
    QAction* helpContentsAction = nullptr;
    QAction* findMusicAction = nullptr;
    QAction* otherSoftwareAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* previewAction = nullptr;
    QAction* editTagsAction = nullptr;
    QToolBar* mainToolBar = nullptr;
    QAction* addFileButton = nullptr;
    QAction* addDirectoryButton = nullptr;
    QAction* removeFileButton = nullptr;
    QAction* clearAllButton = nullptr;
    QAction* decodeButton = nullptr;
    QProgressBar* importProgressBar = nullptr;
    SongList Songs;
    QTreeView* songView = nullptr;
    QGroupBox* progressPanel = nullptr;
    QLabel* currentSongLabel = nullptr;
    QProgressBar* songProgressBar = nullptr;
    QProgressBar* totalProgressBar = nullptr;
    QLabel* statusPanels[4] = {};
    FolderDialog folderDialog;
    DropTarget dropTarget;
    EnginePlayer wavWriter;

private:
    QStringList arguments_;
    Windows windows_;
    HelpViewer* help_ = nullptr;
    bool shown_ = false;
    QAction* progressBarSlot_ = nullptr;
    QElapsedTimer lastRepaint_;
    static constexpr int RepaintInterval = 250;

    // The batch: running from the chosen folder to the completion message. The row being decoded is followed
    // through changes of the list, so that its end removes that row and no other.
    DecodeBatch batch_{wavWriter};
    QPersistentModelIndex decodingRow_;
    WavNames::ExistingFiles existingFiles_ = WavNames::ExistingFiles::Replace;
    std::optional<WavNames> names_;  // for the batch's folder
    QList<WavNames::Renamed> renames_;
    QPersistentModelIndex editedRow_;
    bool pumpingPosition_ = false;
};
