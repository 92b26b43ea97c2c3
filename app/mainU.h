#pragma once
// The main window: menus, toolbar, the view of the song list with its totals in the status bar, playlist import,
// the folder scan's entry, the command line, the batch decode to WAV files, and the Help commands. The list and
// the batch are units of their own; the window shows them and routes the commands. Every handler runs inside the
// error guard.
#include "engine/DecodeBatch.h"
#include "engine/WavNames.h"
#include "engine/XaudioPlayer.h"
#include "platform/widgets/DropFileTarget.h"
#include "platform/widgets/SelectDirectory.h"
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
class TMPEGAudio;
class TfrmAbout;
class TfrmPreview;
class TfrmProps;
class TfrmSearch;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // The windows the main window opens; they are created after it, in the program's order.
    struct Windows {
        TfrmSearch* search = nullptr;
        TfrmAbout* about = nullptr;
        TfrmPreview* preview = nullptr;
        TfrmProps* props = nullptr;
    };

    // `xaudioPath`: the engine library of DiskWriter.
    explicit TForm1(QStringList arguments, const QString& xaudioPath = QStringLiteral("xaudio.dll"));
    ~TForm1() override;
    void SetWindows(const Windows& windows);

    // A song by name, or a warning why it is not added.
    void AddSong(const QString& path);
    void UpdateTotals();
    void ImportPlaylist(const QString& path);

    // The batch: the folder the WAV files go to, the song being decoded and its WAV file's name.
    QString OutputFolder;
    QString CurrentInput;
    QString CurrentOutputName;
    bool Decoding() const { return batch_.Running(); }

    QString PanelText(int panel) const;
    qint64 TotalBytes() const { return Songs.TotalBytes(); }
    qint32 TotalSeconds() const { return Songs.TotalSeconds(); }

    // The web addresses of the Help menu and the About box: settings ("Web/FindMusic", "Web/MakerSite",
    // "Web/AboutLink"); the music search has a default, the maker's pages are empty until set.
    QString FindMusicAddress;
    QString MakerSiteAddress;
    QString AboutLinkAddress;
    static inline const QString HelpFile = QStringLiteral("Tunmill.hlp");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreateLayout();
    void FormCreate();
    void FormShow();
    void FormDestroy();

    void ToolbarButton973Click();
    void ToolbarButton972Click();
    void ImportFromPlaylist1Click();
    void ToolbarButton971Click();
    void ToolbarButton974Click();
    void Exit1Click();
    void Contents1Click();
    void FindMusic1Click();
    void OtherMp3Software1Click();
    void AboutTunmill1Click();
    void CollectionSelectItem(int row);
    void CollectionClick();
    void DropFileTarget1Drop();
    void AddContextMenuOptions1Click();
    void RemoveExplorerMenuItems1Click();
    bool Confirm(const QString& question);
    void Preview1Click();
    void EditID3Tags1Click();
    // After a save in the tag editor the edited song's row and the totals show the file as it is now.
    void SongTagSaved(const TMPEGAudio& before, const TMPEGAudio& after);

    void ToolbarButton975Click();
    std::optional<DecodeBatch::Song> DecodeNextSong();
    void SongDecoded();
    void FinishBatch();
    std::optional<WavNames::ExistingFiles> AskAboutExistingFiles(const QString& folder);
    void DiskWriterNotifyPlayerState(int state);
    void DiskWriterNotifyInputPositionRange(quint32 range);
    void DiskWriterNotifyInputPosition(quint32 offset, quint32 range);

    void ScanFolder(const QString& folder);
    // While a folder is scanned or an .m3u playlist imported, new rows wait and go into the list together every
    // RepaintInterval milliseconds, with the totals.
    void BatchRows(bool batching);
    void ShowProgressOfRows();
    static bool IsPlaylist(const QString& path);
    void WarnNotTaken(const QStringList& paths);
    void ReplaceSongs();
    void ImportPlsPlaylist(const QString& path);
    void ImportM3uPlaylist(const QString& path);
    std::optional<int> SelectedRow() const;
    // The selected row, or none after an information box with `message`.
    std::optional<int> SelectedRow(const QString& message);
    void SetPanel(int panel, const QString& text);
    void Warning(const QString& text);

    QAction* NewAction(const char* name, const QString& text, void (TForm1::*handler)(),
                       const QKeySequence& shortcut = {});
    QAction* NewAction(const char* name, const QString& text, void (TForm1::*handler)(), QKeySequence::StandardKey shortcut)
    {
        return NewAction(name, text, handler, QKeySequence(shortcut));
    }

public:
    // Components, named as their objectName.
    QMenu* File2 = nullptr;
    QMenu* Tools2 = nullptr;
    QMenu* Help2 = nullptr;
    QMenu* OnTheWeb2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* AddSongs1 = nullptr;
    QAction* AddDirectory2 = nullptr;
    QAction* ImportFromPlaylist1 = nullptr;
    QAction* RemoveSong2 = nullptr;
    QAction* ClearAllSongs1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* PreviewMP31 = nullptr;
    QAction* EditID3Tags2 = nullptr;
    QAction* AddContextMenuOptions1 = nullptr;
    QAction* RemoveExplorerMenuItems1 = nullptr;
    QAction* Contents2 = nullptr;
    QAction* FindMusic2 = nullptr;
    QAction* MyWebSite1 = nullptr;
    QAction* AboutTunmill1 = nullptr;
    QAction* Preview1 = nullptr;
    QAction* EditID3Tags1 = nullptr;
    QToolBar* Toolbar971 = nullptr;
    QAction* ToolbarButton973 = nullptr;
    QAction* ToolbarButton972 = nullptr;
    QAction* ToolbarButton971 = nullptr;
    QAction* ToolbarButton974 = nullptr;
    QAction* ToolbarButton975 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    SongList Songs;
    QTreeView* Collection = nullptr;
    QGroupBox* Panel4 = nullptr;
    QLabel* lbCurrentSong = nullptr;
    QProgressBar* pbCurrentSong = nullptr;
    QProgressBar* pbTotal = nullptr;
    QLabel* StatusPanels[4] = {};
    TBUSelectDirectory BrowseDir;
    TDropFileTarget DropFileTarget1;
    TXaudioPlayer DiskWriter;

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
    DecodeBatch batch_{DiskWriter};
    QPersistentModelIndex decodingRow_;
    WavNames::ExistingFiles existingFiles_ = WavNames::ExistingFiles::Replace;
    std::optional<WavNames> names_;  // for the batch's folder
    QList<WavNames::Renamed> renames_;
    QPersistentModelIndex editedRow_;
    bool pumpingPosition_ = false;
};
