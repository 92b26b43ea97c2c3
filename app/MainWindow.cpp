#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/BatchProgressPanel.h"
#include "app/FolderScanWindow.h"
#include "app/ReadErrorBoxes.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/HelpViewer.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/Shell.h"
#include "preview/PreviewWindow.h"
#include "session/PlaylistImport.h"
#include "session/SongIntake.h"
#include "shell/FileManagerVerb.h"
#include "songlist/SongTotals.h"
#include "tags/TagEditorDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const QString AddVerbQuestion = QStringLiteral("Would you like Tunmill to add options to your file manager for you to decode MP3s?");

// The warning before the completion message names the first few songs that gave no WAV file; its details hold
// them all.
constexpr int FailuresShown = 10;

QString FailureReport(const BatchReport& report)
{
    const QStringList failures = report.FailureLines(Paths::FileNamePart);
    QStringList lines{QStringLiteral("%1 song(s) could not be decoded; no WAV file was written for them:").arg(failures.size()),
                      QString()};
    lines << failures.mid(0, FailuresShown);
    if (failures.size() > FailuresShown)
        lines << QStringLiteral("... and %1 more.").arg(failures.size() - FailuresShown);
    return lines.join(u'\n');
}

}  // namespace

MainWindow::MainWindow(QStringList arguments) : arguments_(std::move(arguments)), folderDialog_(this)
{
    Q_INIT_RESOURCE(help);
    Q_INIT_RESOURCE(icons);
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tunmill v1.1"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tunmill.svg")));
    QSettings settings;
    findMusicAddress = settings.value(QStringLiteral("Web/FindMusic"), QStringLiteral("https://freemusicarchive.org/")).toString();
    // The maker's own pages: none until the settings name them (the menu item and the About box's link wait).
    makerSiteAddress = settings.value(QStringLiteral("Web/MakerSite")).toString();
    aboutLinkAddress = settings.value(QStringLiteral("Web/AboutLink")).toString();
    wavWriter.setObjectName(QStringLiteral("wavWriter"));
    songs.SetReadHooks(WindowReadHooks());
    connect(&batch_, &BatchSession::finished, this, [this] { Guarded([this] { finishBatch(); }); });
    connect(&batch_, &BatchSession::engineFailed, this, [this](const QString& message) {
        progressPanel->hide();
        ShowErrorBox(message);
    });
    connect(&songs, &SongList::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) { keepSelectionOnRemoval(first, last); });
    connect(&songs, &SongList::rowsRemoved, this, [this] { restoreSelectionAfterRemoval(); });
    dropTarget_.setObjectName(QStringLiteral("dropTarget"));
    createActions();
    createLayout();
    Guarded([this] { startUp(); });
}

MainWindow::~MainWindow()
{
    Guarded([this] { shutDown(); });
}

QAction* MainWindow::newAction(const char* name, const QString& text, void (MainWindow::*handler)(), const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcut(shortcut);
    // Every command sees every song found so far, also in the middle of a scan.
    connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { songs.Flush(); (this->*handler)(); }); });
    return action;
}

void MainWindow::createActions()
{
    addSongsAction = newAction("addSongsAction", QStringLiteral("&Add Song(s)..."), &MainWindow::addFiles, QKeySequence(Qt::CTRL | Qt::Key_A));
    addDirectoryAction = newAction("addDirectoryAction", QStringLiteral("&Add Directory..."), &MainWindow::addDirectory);
    // Ctrl+P belongs to the import; the list's "Preview" is reached through its context menu.
    importPlaylistAction = newAction("importPlaylistAction", QStringLiteral("&Import From Playlist..."), &MainWindow::importPlaylist, QKeySequence(Qt::CTRL | Qt::Key_P));
    removeSongAction = newAction("removeSongAction", QStringLiteral("&Remove Song"), &MainWindow::removeSelectedSong, QKeySequence(Qt::Key_Delete));
    clearAllSongsAction = newAction("clearAllSongsAction", QStringLiteral("&Clear All Songs"), &MainWindow::clearAllSongs);
    exitAction = newAction("exitAction", QStringLiteral("&Exit"), &MainWindow::exitProgram, QKeySequence::Quit);
    previewMenuAction = newAction("previewMenuAction", QStringLiteral("&Preview MP3"), &MainWindow::previewSelectedSong);
    editTagsMenuAction = newAction("editTagsMenuAction", QStringLiteral("&Edit ID3 Tags..."), &MainWindow::editSelectedSongTags);
    addVerbAction = newAction("addVerbAction", QStringLiteral("&Add Context Menu Options"), &MainWindow::addFileManagerVerb);
    removeVerbAction = newAction("removeVerbAction", QStringLiteral("&Clean Up Context Menu"), &MainWindow::removeFileManagerVerb);
    helpContentsAction = newAction("helpContentsAction", QStringLiteral("&Contents"), &MainWindow::showHelpContents, QKeySequence(Qt::Key_F1));
    findMusicAction = newAction("findMusicAction", QStringLiteral("&Find Music!"), &MainWindow::openFindMusic);
    otherSoftwareAction = newAction("otherSoftwareAction", QStringLiteral("&Other MP3 Software"), &MainWindow::openMakerSite);
    otherSoftwareAction->setEnabled(!makerSiteAddress.isEmpty());
    aboutAction = newAction("aboutAction", QStringLiteral("&About Tunmill..."), &MainWindow::showAbout);
    previewAction = newAction("previewAction", QStringLiteral("&Preview"), &MainWindow::previewSelectedSong);
    editTagsAction = newAction("editTagsAction", QStringLiteral("&Edit ID3 Tags..."), &MainWindow::editSelectedSongTags);

    const auto icon = [this](QStyle::StandardPixmap fallback, const char* theme) {
        return QIcon::fromTheme(QLatin1StringView(theme), style()->standardIcon(fallback));
    };
    addFileButton = newAction("addFileButton", QStringLiteral("&Add File"), &MainWindow::addFiles);
    addFileButton->setIcon(icon(QStyle::SP_FileIcon, "list-add"));
    addDirectoryButton = newAction("addDirectoryButton", QStringLiteral("&Add Directory"), &MainWindow::addDirectory);
    addDirectoryButton->setIcon(icon(QStyle::SP_DirOpenIcon, "folder-open"));
    removeFileButton = newAction("removeFileButton", QStringLiteral("Remove File"), &MainWindow::removeSelectedSong);
    removeFileButton->setIcon(icon(QStyle::SP_DialogDiscardButton, "list-remove"));
    clearAllButton = newAction("clearAllButton", QStringLiteral("Clear All Files"), &MainWindow::clearAllSongs);
    clearAllButton->setIcon(icon(QStyle::SP_TrashIcon, "edit-clear"));
    decodeButton = newAction("decodeButton", QStringLiteral("&Decode Files"), &MainWindow::decodeAll);
    decodeButton->setIcon(icon(QStyle::SP_MediaPlay, "media-playback-start"));
}

void MainWindow::createLayout()
{
    QMenuBar* menus = menuBar();
    menus->setObjectName(QStringLiteral("menuBar"));
    const auto menu = [](auto* parent, const char* name, const QString& title, const QList<QAction*>& actions) {
        QMenu* added = parent->addMenu(title);
        added->setObjectName(QLatin1StringView(name));
        for (QAction* action : actions) {
            if (action != nullptr)
                added->addAction(action);
            else
                added->addSeparator();
        }
        return added;
    };
    menu(menus, "fileMenu", QStringLiteral("&File"), {addSongsAction, nullptr, addDirectoryAction, importPlaylistAction, nullptr,
                                                      removeSongAction, clearAllSongsAction, nullptr, exitAction});
    menu(menus, "toolsMenu", QStringLiteral("&Tools"), {previewMenuAction, editTagsMenuAction, nullptr, addVerbAction, removeVerbAction});
    QMenu* help = menu(menus, "helpMenu", QStringLiteral("&Help"), {helpContentsAction});
    menu(help, "webMenu", QStringLiteral("&On The Web"), {findMusicAction, otherSoftwareAction});
    help->addSeparator();
    help->addAction(aboutAction);

    mainToolBar_ = addToolBar(QStringLiteral("Main Toolbar"));
    mainToolBar_->setObjectName(QStringLiteral("mainToolBar"));
    mainToolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mainToolBar_->setIconSize(QSize(16, 16));
    mainToolBar_->setMovable(false);
    const QList<QAction*> buttons{addFileButton, addDirectoryButton, removeFileButton, clearAllButton, decodeButton};
    mainToolBar_->addActions(buttons);
    importProgressBar = new QProgressBar(mainToolBar_);
    importProgressBar->setObjectName(QStringLiteral("importProgressBar"));
    importProgressBar->setRange(0, 100);
    importProgressBar->setValue(0);
    importProgressBar->setTextVisible(false);
    importProgressBar->setMaximumWidth(200);
    // Shown while a playlist is imported; an idle bar would look like an empty text field.
    importProgressSlot_ = mainToolBar_->addWidget(importProgressBar);
    importProgressSlot_->setVisible(false);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralPanel"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* caption = new QLabel(QStringLiteral("  &Files"), central);
    caption->setObjectName(QStringLiteral("listCaption"));
    caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A dark strip with light text in the desktop's own colours, light or dark theme alike.
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Dark);
    caption->setForegroundRole(QPalette::BrightText);
    caption->setMargin(2);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    songView = new QTreeView(central);
    songView->setObjectName(QStringLiteral("songView"));
    songView->setModel(&songs);
    for (const auto& [column, width] : {std::pair{0, 325}, {1, 175}, {2, 75}, {3, 75}})
        songView->setColumnWidth(column, width);
    songView->setRootIsDecorated(false);
    songView->setUniformRowHeights(true);
    songView->setSelectionMode(QAbstractItemView::SingleSelection);
    songView->setSortingEnabled(false);
    songView->header()->setSectionsClickable(false);
    songView->header()->setSectionsMovable(false);
    songView->setContextMenuPolicy(Qt::CustomContextMenu);
    caption->setBuddy(songView);
    songContextMenu_ = new QMenu(this);
    songContextMenu_->setObjectName(QStringLiteral("songContextMenu"));
    songContextMenu_->addActions({previewAction, editTagsAction});
    connect(songView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        songContextMenu_->popup(songView->viewport()->mapToGlobal(at));
    });
    // Both the row that loses the selection and the row that gains it are reported, in that order.
    connect(songView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QItemSelection* change : {&deselected, &selected})
                    for (const QModelIndex& index : change->indexes())
                        if (index.column() == 0)
                            Guarded([&] { showSelectionEstimate(index.row()); });
            });
    connect(songView, &QTreeView::clicked, this, [this] { Guarded([this] { songViewClicked(); }); });
    layout->addWidget(songView, 1);
    progressPanel = new BatchProgressPanel(central);
    progressPanel->Follow(batch_);
    layout->addWidget(progressPanel);
    setCentralWidget(central);

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("statusBar"));
    status->setSizeGripEnabled(true);
    const int widths[] = {75, 200, 250, 50};
    const QString texts[] = {SongTotals::SongCountText(0), SongTotals::NoSelectionText,
                             QStringLiteral("Total Space Needed: [n/a]"), QStringLiteral("0 minute(s) or 0 hour(s)")};
    for (int panel = 0; panel < 4; ++panel) {
        statusPanels_[panel] = new QLabel(texts[panel], status);
        statusPanels_[panel]->setObjectName(QStringLiteral("statusPanel%1").arg(panel));
        statusPanels_[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel takes what is left, so its text is never cut.
        status->addWidget(statusPanels_[panel], panel == 3 ? 1 : 0);
        if (panel < 3)
            statusPanels_[panel]->setFixedWidth(widths[panel]);
    }
    // 675 by 362, wide enough for the last panel's text in the desktop's font; never so narrow that the panels
    // overlap or a toolbar button goes into the overflow menu.
    const int lastPanel = fontMetrics().horizontalAdvance(QStringLiteral("000:00 minute(s) or 0.00 hour(s)")) + 24;
    const int panelsWidth = widths[0] + widths[1] + widths[2] + lastPanel + 24;
    statusPanels_[3]->setMinimumWidth(lastPanel);
    int buttonsWidth = 2 * mainToolBar_->contentsMargins().left() + 16;
    for (QAction* button : buttons)
        buttonsWidth += mainToolBar_->widgetForAction(button)->sizeHint().width() + mainToolBar_->layout()->spacing();
    setMinimumWidth(std::max(panelsWidth, buttonsWidth + 100));
    resize(std::max(675, panelsWidth), 362);
}

void MainWindow::setWindows(const Windows& windows)
{
    windows_ = windows;
    connect(windows_.props, &TagEditorDialog::tagSaved, this, [this](const MpegAudioFile& before, const MpegAudioFile& after) {
        Guarded([&] { songTagSaved(before, after); });
    });
}

void MainWindow::startUp()
{
    help_ = new HelpViewer(this);
    dropTarget_.OnDrop = [this] { Guarded([this] { addPaths(dropTarget_.Files()); }); };
    dropTarget_.Register(songView);
    wavWriter.Init();
    if (!FileManagerVerb::FirstRunMarkerExists() && confirm(AddVerbQuestion))
        FileManagerVerb::AddVerbs(QCoreApplication::applicationFilePath());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The command line is handled once the window is on the screen.
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { addPaths(arguments_); }); }, Qt::QueuedConnection);
}

void MainWindow::addPaths(const QStringList& paths)
{
    QStringList others;
    for (const QString& path : paths) {
        switch (SongIntake::KindOf(path)) {
        case SongIntake::Kind::Song:
            addSong(path);
            break;
        case SongIntake::Kind::Playlist:
            importPlaylistFile(path);
            break;
        case SongIntake::Kind::Folder:
            scanFolder(path);
            break;
        case SongIntake::Kind::Neither:
            others << path;
            break;
        }
    }
    if (others.isEmpty())
        return;
    QStringList names;
    for (const QString& path : std::as_const(others))
        names << Paths::FileNamePart(path);
    MessageBoxes::Show(QMessageBox::Warning, QStringLiteral("Not an MP3 file or playlist: ") + names.join(QStringLiteral(", ")),
                       QMessageBox::Ok, QMessageBox::Ok, others.join(u'\n'));
}

void MainWindow::shutDown()
{
    dropTarget_.Unregister(songView);
    if (!FileManagerVerb::FirstRunMarkerExists())
        FileManagerVerb::CreateFirstRunMarker();
}

bool MainWindow::confirm(const QString& question)
{
    return MessageBoxes::Show(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MainWindow::addFileManagerVerb()
{
    if (confirm(AddVerbQuestion))
        FileManagerVerb::AddVerbs(QCoreApplication::applicationFilePath());
}

void MainWindow::removeFileManagerVerb()
{
    if (confirm(QStringLiteral("Would you like Tunmill to remove the context menu items from your file manager?")))
        FileManagerVerb::RemoveVerbs();
}

QString MainWindow::panelText(int panel) const
{
    return statusPanels_[panel]->text();
}

void MainWindow::setPanelText(int panel, const QString& text)
{
    statusPanels_[panel]->setText(text);
}

void MainWindow::warning(const QString& text)
{
    MessageBoxes::Show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MainWindow::addSong(const QString& path)
{
    switch (songs.AddFile(path)) {
    case SongList::Added::Missing:
        warning(Paths::FileNamePart(path) + QStringLiteral(" does not exist."));
        return;
    case SongList::Added::NotMp3:
        warning(Paths::FileNamePart(path) + QStringLiteral(" is not a valid MP3."));
        return;
    case SongList::Added::Yes:
        showProgressOfRows();
        return;
    }
}

void MainWindow::showProgressOfRows()
{
    if (!songs.Holding() || lastRepaint_.elapsed() >= RepaintInterval) {
        songs.Flush();
        updateTotals();
        lastRepaint_.restart();
    }
}

void MainWindow::holdRows(bool holding)
{
    songs.Hold(holding);
    lastRepaint_.start();
    if (!holding)
        updateTotals();
}

void MainWindow::updateTotals()
{
    setPanelText(0, SongTotals::SongCountText(songs.rowCount()));
    setPanelText(2, SongTotals::TotalSpaceText(songs.TotalBytes()));
    setPanelText(3, SongTotals::TotalTimeText(songs.TotalSeconds()));
}

void MainWindow::showSelectionEstimate(int row)
{
    setPanelText(1, SongTotals::SelectionEstimateText(SongTotals::QueryFileSize(songs.Path(row))));
}

std::optional<int> MainWindow::selectedRow() const
{
    const QModelIndexList selected = songView->selectionModel()->selectedRows();
    return selected.isEmpty() ? std::nullopt : std::optional(selected.first().row());
}

std::optional<int> MainWindow::selectedRow(const QString& message)
{
    const std::optional<int> row = selectedRow();
    if (!row)
        MessageBoxes::Show(QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
    return row;
}

void MainWindow::songViewClicked()
{
    if (!selectedRow())
        setPanelText(1, SongTotals::NoSelectionText);
}

void MainWindow::keepSelectionOnRemoval(int first, int last)
{
    const std::optional<int> selected = selectedRow();
    const bool kept = selected && (*selected < first || *selected > last);
    keptSelection_ = kept ? QPersistentModelIndex(songs.index(*selected, 0)) : QPersistentModelIndex();
    selectionRemoved_ = selected && !kept;
}

// The view would select the row that takes the removed one's place; the selection stays with its song instead.
void MainWindow::restoreSelectionAfterRemoval()
{
    {
        const QSignalBlocker quiet(songView->selectionModel());
        songView->clearSelection();
        if (keptSelection_.isValid())
            songView->selectionModel()->select(keptSelection_, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    songView->viewport()->update();
    if (selectionRemoved_)
        setPanelText(1, SongTotals::NoSelectionText);
    keptSelection_ = QPersistentModelIndex();
    selectionRemoved_ = false;
}

void MainWindow::addFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, QString(), QString(), QStringLiteral("MP3 Files (*.mp3)"));
    for (const QString& file : files)
        addSong(QFileInfo(file).absoluteFilePath());
}

void MainWindow::addDirectory()
{
    if (folderDialog_.Execute())
        scanFolder(folderDialog_.Directory());
}

void MainWindow::scanFolder(const QString& folder)
{
    FolderScanWindow* search = windows_.search;
    search->move(frameGeometry().center() - search->rect().center());
    search->show();
    holdRows(true);
    const auto done = qScopeGuard([this] { holdRows(false); });
    search->scanFolder(folder);
}

void MainWindow::removeSelectedSong()
{
    const std::optional<int> row = selectedRow(QStringLiteral("Please select a file to remove!"));
    if (!row)
        return;
    songs.RemoveSong(*row);
    // The row that followed, now in the removed one's place, or none, is the one selected.
    songView->setCurrentIndex(songs.index(*row, 0));
    updateTotals();
}

void MainWindow::clearAllSongs()
{
    if (!confirm(QStringLiteral("Are you sure you would like to clear all files?")))
        return;
    songs.Clear();
    updateTotals();
    setPanelText(1, SongTotals::NoSelectionText);
}

void MainWindow::previewSelectedSong()
{
    const std::optional<int> row = selectedRow(QStringLiteral("No currently selected file to preview!"));
    if (!row)
        return;
    // An open preview goes on with its song; it only comes to the front.
    windows_.preview->songFile = songs.Path(*row);
    windows_.preview->show();
    windows_.preview->raise();
    windows_.preview->activateWindow();
}

void MainWindow::editSelectedSongTags()
{
    const std::optional<int> row = selectedRow(QStringLiteral("No currently selected file to edit!"));
    if (!row)
        return;
    windows_.props->songFile = songs.Path(*row);
    editedRow_ = QPersistentModelIndex(songs.index(*row, 0));
    windows_.props->exec();
    editedRow_ = QPersistentModelIndex();
}

void MainWindow::songTagSaved(const MpegAudioFile& before, const MpegAudioFile& after)
{
    // The row may have gone meanwhile (a batch runs on while the dialog is open); its song then counts no more.
    if (!editedRow_.isValid())
        return;
    const int row = editedRow_.row();
    songs.ReplaceSong(row, before, after);
    updateTotals();
    if (selectedRow() == row)
        showSelectionEstimate(row);
}

void MainWindow::importPlaylist()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Playlists (*.m3u *.m3u8 *.pls)"));
    if (!path.isEmpty())
        importPlaylistFile(path);
}

// The list is replaced only once the playlist could be read; otherwise it stays as it was.
void MainWindow::importPlaylistFile(const QString& path)
{
    importProgressSlot_->setVisible(true);
    holdRows(true);
    const auto idle = qScopeGuard([this] {
        holdRows(false);
        importProgressBar->setValue(0);
        importProgressSlot_->setVisible(false);
    });
    const auto begin = [this](int count) {
        songs.Clear();
        setPanelText(1, SongTotals::NoSelectionText);
        importProgressBar->setMaximum(count);
    };
    const auto add = [this](const MpegAudioFile& song, int index) {
        songs.Append(song, song.FileName(), SongTotals::QueryFileSize(song.FileName()));
        importProgressBar->setValue(index);
        showProgressOfRows();
    };
    const PlaylistImport::Result result = PlaylistImport::Load(path, WindowReadHooks(), AskAfterListError, begin, add);
    if (!result.error.isEmpty())
        ShowErrorBox(result.error);
}

void MainWindow::decodeAll()
{
    // One batch at a time: songs added meanwhile join the running one.
    if (batch_.Running())
        return;
    if (songs.rowCount() == 0) {
        warning(QStringLiteral("No files available to decode."));
        return;
    }
    if (!folderDialog_.Execute())
        return;
    progressPanel->Begin(songs.rowCount());
    // An engine that cannot start ends the batch; the guard shows why.
    auto abandon = qScopeGuard([this] { progressPanel->hide(); });
    const auto ask = [this](const QString& folder, const QStringList& names) { return askAboutExistingFiles(folder, names); };
    if (batch_.Start(folderDialog_.Directory(), ask))
        abandon.dismiss();
}

// Before a batch, when WAV files of its songs stand in `folder` already: replace them, keep both (the new files
// get numbered names), or no batch.
std::optional<WavNames::ExistingFiles> MainWindow::askAboutExistingFiles(const QString& folder, const QStringList& wavNames)
{
    const QString text = QStringLiteral("%1 of the WAV files to be written already exist in %2.\n\n"
                                        "Overwrite them, or keep both (the new files get numbered names)?")
                             .arg(wavNames.size())
                             .arg(folder);
    switch (MessageBoxes::Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Cancel, wavNames.join(u'\n'),
                               {{QMessageBox::Yes, QStringLiteral("&Overwrite")}, {QMessageBox::No, QStringLiteral("&Keep Both")}})) {
    case QMessageBox::Yes:
        return WavNames::ExistingFiles::Replace;
    case QMessageBox::No:
        return WavNames::ExistingFiles::KeepBoth;
    default:
        return std::nullopt;
    }
}

void MainWindow::finishBatch()
{
    const BatchReport& report = batch_.Report();
    if (const QStringList renames = report.RenameLines(Paths::FileNamePart, QStringLiteral(" → ")); !renames.isEmpty())
        MessageBoxes::Show(QMessageBox::Information,
                           QStringLiteral("%1 song(s) were written under a numbered name, as their WAV file's name was taken:\n\n%2")
                               .arg(renames.size())
                               .arg(renames.join(u'\n')),
                           QMessageBox::Ok, QMessageBox::Ok);
    if (const QStringList damaged = report.DamageLines(Paths::FileNamePart); !damaged.isEmpty())
        MessageBoxes::Show(QMessageBox::Warning,
                           QStringLiteral("%1 song(s) have an irregular stream (damage, or a change of format); their WAV files "
                                          "hold all the sound that could be decoded:\n\n%2")
                               .arg(damaged.size())
                               .arg(damaged.join(u'\n')),
                           QMessageBox::Ok, QMessageBox::Ok);
    if (!report.Failures().isEmpty())
        MessageBoxes::Show(QMessageBox::Warning, FailureReport(report), QMessageBox::Ok, QMessageBox::Ok,
                           report.FailureLines([](const QString& path) { return path; }).join(u'\n'));
    MessageBoxes::Show(QMessageBox::Information, QStringLiteral("Completed Decoding Process!"), QMessageBox::Ok, QMessageBox::Ok);
    progressPanel->hide();
    updateTotals();
    setPanelText(1, SongTotals::NoSelectionText);
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::showHelpContents()
{
    help_->ShowTopic(QStringLiteral("Welcome"));
}

void MainWindow::openFindMusic()
{
    OpenInShell(findMusicAddress);
}

void MainWindow::openMakerSite()
{
    OpenInShell(makerSiteAddress);
}

void MainWindow::showAbout()
{
    windows_.about->exec();
}
