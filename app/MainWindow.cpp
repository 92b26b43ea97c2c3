#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/BatchBoxes.h"
#include "app/BatchProgressPanel.h"
#include "app/FileManagerVerbBoxes.h"
#include "app/FolderScanWindow.h"
#include "app/MainToolBar.h"
#include "app/OptionsDialog.h"
#include "app/SongStatusBar.h"
#include "app/SongView.h"
#include "app/Translations.h"
#include "platform/core/NativePath.h"
#include "platform/widgets/CaptionStrip.h"
#include "platform/widgets/DesktopNotification.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/HelpViewer.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/Shell.h"
#include "preview/PreviewWindow.h"
#include "session/BatchJobs.h"
#include "session/SongIntake.h"
#include "session/WindowSettings.h"
#include "songlist/SongTotals.h"
#include "tags/TagEditorDialog.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

MainWindow::MainWindow(QStringList arguments)
    : arguments_(std::move(arguments)), folderDialog_(this), outputFolderDialog_(this)
{
    // Registers the compiled-in files before the icon's path is looked up. Qt needs these calls
    // when resources sit in a static library, where the linker can drop their own registration.
    Q_INIT_RESOURCE(help);
    Q_INIT_RESOURCE(icons);
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Tunmill v" TUNMILL_VERSION));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tunmill.svg")));
    connect(&conversion_, &Conversion::finished, this, [this] { guarded([this] { finishBatch(); }); });
    // This path shows the engine's message in place of a summary; the panel has to be put back
    // here because finishBatch() is not called.
    connect(&conversion_, &Conversion::engineFailed, this, [this](const QString& message) {
        progressPanel->batchEnds();
        showErrorBox(message);
    });
    dropTarget_.setObjectName(QStringLiteral("dropTarget"));
    // The actions come first: createLayout() hands them to the toolbar, the song view and the
    // menus, which would otherwise receive null pointers.
    createActions();
    createLayout();
    optionsDialog_ = new OptionsDialog(this);
    applyOptions(DecodeOptions::load());
    guarded([this] { startUp(); });
}

MainWindow::~MainWindow()
{
    // The guard matters here because an exception that leaves a destructor ends the program.
    guarded([this] { shutDown(); });
}

void MainWindow::applyOptions(const DecodeOptions& options)
{
    // Work started later reads options_ at its own start: addPaths() and addDirectory() take the
    // subfolder choice from it, decodeAll() the whole set. The list is told its format at once,
    // since it works out the WAV sizes.
    options_ = options;
    songs.setWavFormat(options.format);
}

void MainWindow::editOptions()
{
    // The pattern's preview names the selected song, or the first.
    const std::optional<int> row = songView->selectedRow();
    // Row 0 is asked for only when the list has rows; with an empty list the dialog gets an empty
    // name and shows the placeholders instead of an example.
    optionsDialog_->fill(options_, songs.rowCount() > 0 ? songs.path(row.value_or(0)) : QString());
    if (optionsDialog_->exec() != QDialog::Accepted)
        return;
    const DecodeOptions chosen = optionsDialog_->chosen();
    chosen.save();
    applyOptions(chosen);
}

QAction* MainWindow::newAction(const char* name, const QString& text, std::function<void()> handler, const QKeySequence& shortcut)
{
    // The window owns the action, and the connection keeps its own copy of the handler. An empty
    // shortcut leaves the action without a key.
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { guarded(handler); });
    return action;
}

void MainWindow::createActions()
{
    // Menu items and toolbar buttons for the same work are mostly separate actions, and just one
    // of each pair carries the shortcut: Qt treats one key on two active actions as ambiguous and
    // triggers neither. The decode action is shared by the toolbar and the Decode menu, so it can
    // hold its key itself.
    addSongsAction = newAction("addSongsAction", tr("&Add Song(s)..."), [this] { addFiles(); }, QKeySequence(Qt::CTRL | Qt::Key_A));
    addDirectoryAction = newAction("addDirectoryAction", tr("Add &Directory..."), [this] { addDirectory(); });
    // Ctrl+P belongs to the import; the list's "Preview" is reached through its context menu.
    importPlaylistAction = newAction("importPlaylistAction", tr("&Import From Playlist..."), [this] { importPlaylist(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    removeSongAction = newAction("removeSongAction", tr("&Remove Song"), [this] { removeSelectedSong(); }, QKeySequence(Qt::Key_Delete));
    clearAllSongsAction = newAction("clearAllSongsAction", tr("&Clear All Songs"), [this] { clearAllSongs(); });
    exitAction = newAction("exitAction", tr("&Exit"), [this] { close(); }, QKeySequence::Quit);
    previewMenuAction = newAction("previewMenuAction", tr("&Preview MP3"), [this] { previewSelectedSong(); });
    editTagsMenuAction = newAction("editTagsMenuAction", tr("&Edit ID3 Tags..."), [this] { editSelectedSongTags(); });
    optionsAction = newAction("optionsAction", tr("&Options..."), [this] { editOptions(); });
    addVerbAction = newAction("addVerbAction", tr("&Add Context Menu Options"), [] { FileManagerVerbBoxes::offerToAdd(); });
    removeVerbAction = newAction("removeVerbAction", tr("&Clean Up Context Menu"), [] { FileManagerVerbBoxes::offerToRemove(); });
    // help_ is still null when this action is made; the handler reads it when triggered, after
    // startUp() has set it.
    helpContentsAction = newAction("helpContentsAction", tr("&Contents"), [this] { help_->showTopic(QStringLiteral("Welcome")); }, QKeySequence(Qt::Key_F1));
    findMusicAction = newAction("findMusicAction", tr("&Find Music!"), [this] { openInShell(web.findMusic); });
    otherSoftwareAction = newAction("otherSoftwareAction", tr("&Other MP3 Software"), [this] { openInShell(web.makerSite); });
    // The maker's own pages: none until the settings name them (the menu item and the About box's link wait).
    otherSoftwareAction->setEnabled(!web.makerSite.isEmpty());
    // windows_ is read at the click, not now, so setWindows() may follow the constructor but must
    // come before the user can reach this item.
    aboutAction = newAction("aboutAction", tr("&About Tunmill..."), [this] { windows_.about->exec(); });
    previewAction = newAction("previewAction", tr("&Preview"), [this] { previewSelectedSong(); });
    editTagsAction = newAction("editTagsAction", tr("&Edit ID3 Tags..."), [this] { editSelectedSongTags(); });
    addFileButton = newAction("addFileButton", tr("&Add File"), [this] { addFiles(); });
    addDirectoryButton = newAction("addDirectoryButton", tr("Add Di&rectory"), [this] { addDirectory(); });
    removeFileButton = newAction("removeFileButton", tr("Remove File"), [this] { removeSelectedSong(); });
    clearAllButton = newAction("clearAllButton", tr("Clear All Files"), [this] { clearAllSongs(); });
    decodeButton = newAction("decodeButton", tr("&Decode Files"), [this] { decodeAll(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
}

void MainWindow::createLayout()
{
    mainToolBar_ = new MainToolBar({{addFileButton, "list-add"},
                                    {addDirectoryButton, "folder-open"},
                                    {removeFileButton, "list-remove"},
                                    {clearAllButton, "edit-clear"},
                                    {decodeButton, "media-playback-start"}},
                                   this);
    addToolBar(mainToolBar_);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralPanel"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    songView = new SongView(songs, {previewAction, editTagsAction}, central);
    QLabel* caption = newCaptionStrip(tr("  F&iles"), songView, central);
    caption->setObjectName(QStringLiteral("listCaption"));
    layout->addWidget(caption);
    connect(songView, &SongView::selectionTouched, this, [this](int row) { guarded([&] { showSelectionEstimate(row); }); });
    connect(songView, &SongView::selectionRemoved, this, [this] { statusBar_->showNoSelection(); });
    connect(songView, &QTreeView::clicked, this, [this] { guarded([this] { songViewClicked(); }); });
    // Enter or a double click on a song: its preview.
    connect(songView, &QTreeView::activated, this, [this] { guarded([this] { previewSelectedSong(); }); });
    // The stretch of 1 gives spare height to the list; the progress panel below keeps to the
    // height it needs.
    layout->addWidget(songView, 1);
    progressPanel = new BatchProgressPanel(central);
    progressPanel->follow(conversion_);
    layout->addWidget(progressPanel);
    setCentralWidget(central);

    QMenuBar* menus = menuBar();
    menus->setObjectName(QStringLiteral("menuBar"));
    // A null entry in the list becomes a separator. The parent is a template parameter because
    // QMenuBar and QMenu both have addMenu() but share no base class that declares it, and the
    // returned menu can be the parent of a submenu.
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
    menu(menus, "fileMenu", tr("&File"), {addSongsAction, nullptr, addDirectoryAction, importPlaylistAction, nullptr,
                                                      removeSongAction, clearAllSongsAction, nullptr, exitAction});
    // Pause and stop belong to the progress panel, so the panel has to be created before the
    // menus.
    menu(menus, "decodeMenu", tr("&Decode"), {decodeButton, nullptr, progressPanel->pauseAction(), progressPanel->stopAction()});
    menu(menus, "toolsMenu", tr("&Tools"), {previewMenuAction, editTagsMenuAction, nullptr, optionsAction, nullptr,
                                                        addVerbAction, removeVerbAction});
    // The submenu cannot stand in a list of actions, so the rest of this menu is added piece by
    // piece, in the order it is shown.
    QMenu* help = menu(menus, "helpMenu", tr("&Help"), {helpContentsAction});
    menu(help, "webMenu", tr("&On The Web"), {findMusicAction, otherSoftwareAction});
    help->addSeparator();
    help->addAction(aboutAction);

    statusBar_ = new SongStatusBar(this);
    setStatusBar(statusBar_);
    // The status bar follows the list, also while a batch takes written songs out of it.
    connect(&songs, &SongList::totalsChanged, this, [this] { statusBar_->showTotals(songs); });
    // 675 by 362, wide enough for the panels' texts and every toolbar button in the desktop's font, where the
    // screen has the room; on a small screen (or at a large scale) the panels and the columns give up room and the
    // buttons that do not fit go into the toolbar's overflow menu.
    const QSize wanted(std::max({675, statusBar_->panelsWidth(), mainToolBar_->buttonsWidth() + 100}), 362);
    // Buttons that need 700 pixels and panels that need 640 ask for 800 by 362. With 640 by 480
    // available this becomes 640 by 362, since boundedTo() limits width and height separately.
    resize(wanted.boundedTo(screen()->availableSize()));
}

// Keeps plain pointers. Call it once: a second call with the same tag editor would connect
// tagSaved again, and each save would run songTagSaved() twice.
void MainWindow::setWindows(const Windows& windows)
{
    windows_ = windows;
    filler_.setViews(windows_.search, mainToolBar_);
    connect(windows_.props, &TagEditorDialog::tagSaved, this, [this](const MpegAudioFile&, const MpegAudioFile& after) {
        guarded([&] { songTagSaved(after); });
    });
}

void MainWindow::startUp()
{
    help_ = new HelpViewer(Translations::language(), this);
    // The handler is in place before the target is attached, so a drop cannot arrive without one.
    dropTarget_.onDrop = [this] { guarded([this] { addPaths(dropTarget_.files()); }); };
    dropTarget_.attachTo(songView);
    FileManagerVerbBoxes::askAtFirstRun();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    // A window gets further show events, for instance after being hidden; the flag keeps the
    // arguments from being added again. The queued call runs from the event loop, after this
    // handler has returned.
    shown_ = true;
    // The command line is handled once the window is on the screen.
    QMetaObject::invokeMethod(this, [this] { guarded([this] { addPaths(arguments_); }); }, Qt::QueuedConnection);
}

void MainWindow::addPaths(const QStringList& paths)
{
    filler_.addPaths(paths, options_.includeSubfolders);
}

void MainWindow::addSongs(const QStringList& paths)
{
    filler_.addSongs(paths);
}

void MainWindow::importPlaylistFile(const QString& path)
{
    filler_.importPlaylist(path);
}

void MainWindow::shutDown()
{
    // Done from the destructor's body, while both sides exist: the members, dropTarget_ among
    // them, are destroyed before the base class deletes the child widgets, songView among them.
    dropTarget_.detachFrom(songView);
}

bool MainWindow::confirm(const QString& question)
{
    // Any answer other than Yes counts as no, and No is the preselected button, so a stray Enter
    // does not clear the list or stop a batch.
    return MessageBoxes::show(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MainWindow::warning(const QString& text)
{
    MessageBoxes::show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MainWindow::showSelectionEstimate(int row)
{
    statusBar_->showSelection(songs.wavBytes(row));
}

std::optional<int> MainWindow::selectedRow(const QString& message)
{
    const std::optional<int> row = songView->selectedRow();
    if (!row)
        MessageBoxes::show(QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
    return row;
}

void MainWindow::songViewClicked()
{
    // A click can leave no row selected; the estimate of the row selected before would otherwise
    // stay in the status bar.
    if (!songView->selectedRow())
        statusBar_->showNoSelection();
}

void MainWindow::addFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QString(), QString(), tr("MP3 Files (*.mp3)") + QStringLiteral(";;") + tr("MP3 Files and Playlists (*.mp3 *.m3u *.m3u8 *.pls)"));
    // A playlist chosen (or typed) here is imported, as File > Import From Playlist does.
    QStringList chosenSongs;
    // Playlists are handed over inside the loop and songs together after it. Choosing a.mp3, b.m3u
    // and c.mp3 thus imports b.m3u first and then adds a.mp3 and c.mp3 in one call. A cancelled
    // dialog gives an empty list, and the loop does nothing.
    for (const QString& file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        if (SongIntake::kindOf(path) == SongIntake::Kind::Playlist)
            importPlaylistFile(path);
        else
            chosenSongs << path;
    }
    addSongs(chosenSongs);
}

void MainWindow::addDirectory()
{
    if (folderDialog_.execute())
        filler_.scanFolder(folderDialog_.directory(), options_.includeSubfolders);
}

void MainWindow::removeSelectedSong()
{
    const std::optional<int> row = selectedRow(tr("Please select a file to remove!"));
    if (!row)
        return;
    // With four songs, removing row 1 moves the old row 2 to index 1, which is selected next;
    // removing row 3 leaves nothing at index 3, so nothing is selected.
    songs.removeSong(*row);
    // The row that followed, now in the removed one's place, or none, is the one selected.
    songView->setCurrentIndex(songs.index(*row, 0));
}

void MainWindow::clearAllSongs()
{
    if (!confirm(tr("Are you sure you would like to clear all files?")))
        return;
    songs.clear();
    // Only the selection's estimate is reset by hand; the totals follow through the list's
    // totalsChanged signal.
    statusBar_->showNoSelection();
}

void MainWindow::previewSelectedSong()
{
    const std::optional<int> row = selectedRow(tr("No currently selected file to preview!"));
    if (!row)
        return;
    // An open preview goes on with its song; it only comes to the front.
    windows_.preview->songFile = songs.path(*row);
    // show() does nothing for a window that is already visible, hence the two calls after it.
    windows_.preview->show();
    windows_.preview->raise();
    windows_.preview->activateWindow();
}

void MainWindow::editSelectedSongTags()
{
    const std::optional<int> row = selectedRow(tr("No currently selected file to edit!"));
    if (!row)
        return;
    windows_.props->songFile = songs.path(*row);
    // exec() runs its own event loop, and tagSaved arrives while it does, so the row is noted
    // before and forgotten after. A persistent index moves with its row: if a batch takes out rows
    // 0 and 1 while row 5 is edited, it then says 3. A plain number would point at another song.
    editedRow_ = QPersistentModelIndex(songs.index(*row, 0));
    windows_.props->exec();
    editedRow_ = QPersistentModelIndex();
}

void MainWindow::songTagSaved(const MpegAudioFile& after)
{
    // The row may have gone meanwhile (a batch runs on while the dialog is open); its song then counts no more.
    if (!editedRow_.isValid())
        return;
    const int row = editedRow_.row();
    songs.replaceSong(row, after);
    // An empty optional is unequal to every row number, so without a selection the status bar is
    // left as it is.
    if (songView->selectedRow() == row)
        showSelectionEstimate(row);
}

void MainWindow::importPlaylist()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), tr("Playlists (*.m3u *.m3u8 *.pls)"));
    if (!path.isEmpty())
        importPlaylistFile(path);
}

void MainWindow::decodeAll()
{
    // One batch at a time: songs added meanwhile join the running one.
    if (conversion_.running())
        return;
    if (songs.rowCount() == 0) {
        warning(tr("No files available to decode."));
        return;
    }
    if (!outputFolderDialog_.execute(tr("Choose the folder for the WAV files"), LastOutputFolder::load()))
        return;
    const QString folder = outputFolderDialog_.directory();
    LastOutputFolder::save(folder);
    batchFolder_ = folder;
    progressPanel->batchBegins();
    // An engine that cannot start ends the batch; the guard shows why. A folder the dialog made for it goes again.
    auto abandon = qScopeGuard([this] {
        progressPanel->batchEnds();
        outputFolderDialog_.removeMadeFolders();
    });
    if (batch_.start(folder, {BatchBoxes::askAboutExistingFiles, BatchBoxes::askWhenShortOfSpace, BatchBoxes::askWhenTooLongForDisc,
                                BatchBoxes::askWhenPastTrackLimits},
                     options_))
        abandon.dismiss();
}

void MainWindow::finishBatch()
{
    if (askingToQuit_) {
        // The question box runs an event loop, so a batch can end beneath it. Only a note is made
        // here; closeEvent() calls this method again once the answer is known.
        batchEndWaits_ = true;
        return;
    }
    progressPanel->batchEnds();
    statusBar_->showNoSelection();
    // The panel and the status bar are already reset at this point; only the messages are left out
    // when quitting.
    if (quitting_)
        return;
    if (!isActiveWindow())
        DesktopNotification::send(BatchBoxes::headline(conversion_.report()), NativePath::readable(batchFolder_));
    BatchBoxes::showSummary(conversion_.report(), batchFolder_);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (conversion_.running()) {
        askingToQuit_ = true;
        const bool quit = confirm(tr("Stop decoding and quit?"));
        // Cleared before finishBatch() can be called below, which would otherwise just put itself
        // off again.
        askingToQuit_ = false;
        if (!quit) {
            // Ignoring the event keeps the window open. If the batch ended during the question,
            // its summary comes now; exchange() also clears the note, so a later close does not
            // act on it again.
            event->ignore();
            if (std::exchange(batchEndWaits_, false))
                finishBatch();
            return;
        }
        // The song being decoded leaves no file; the summary is not shown on the way out.
        quitting_ = true;
        // If the batch has already ended, only the held-back finish is left to do; otherwise the
        // running one is stopped. quitting_ is set before either, so that neither way brings up a
        // summary.
        if (std::exchange(batchEndWaits_, false))
            finishBatch();
        else
            conversion_.stop();
    }
    QMainWindow::closeEvent(event);
}
