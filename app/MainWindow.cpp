#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "mpeg/M3uPlaylist.h"
#include "app/FolderScanWindow.h"
#include "mpeg/MpegAudioFile.h"
#include "mpeg/PlsPlaylist.h"
#include "mpeg/PumpMessages.h"
#include "platform/core/ClassesRoot.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/HelpViewer.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/Shell.h"
#include "preview/PreviewWindow.h"
#include "shell/FileManagerVerb.h"
#include "songlist/SongList.h"
#include "songlist/SongTotals.h"
#include "tags/TagEditorDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopedValueRollback>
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

// "Decode with Tunmill" for the three file types, in order; a value that cannot be written ends the sequence.
void AddVerbs()
{
    ClassesRoot root;
    for (const QString& extension : FileManagerVerb::Extensions)
        FileManagerVerb::AddVerb(root, extension, QCoreApplication::applicationFilePath());
}

// The warning before the completion message: the songs of the batch that gave no WAV file, and why. The box
// names the first few; its details hold them all.
constexpr int FailuresShown = 10;

QString FailureLine(const DecodeBatch::Outcome& failure)
{
    return Paths::FileNamePart(failure.song) + QStringLiteral(": ") + failure.error;
}

QString FailureReport(const QList<DecodeBatch::Outcome>& failures)
{
    QStringList lines{QStringLiteral("%1 song(s) could not be decoded; no WAV file was written for them:").arg(failures.size()),
                      QString()};
    for (qsizetype i = 0; i < std::min<qsizetype>(failures.size(), FailuresShown); ++i)
        lines << FailureLine(failures[i]);
    if (failures.size() > FailuresShown)
        lines << QStringLiteral("... and %1 more.").arg(failures.size() - FailuresShown);
    return lines.join(u'\n');
}

QString FailureDetails(const QList<DecodeBatch::Outcome>& failures)
{
    QStringList lines;
    for (const DecodeBatch::Outcome& failure : failures)
        lines << failure.song + QStringLiteral(": ") + failure.error;
    return lines.join(u'\n');
}

}  // namespace

MainWindow::MainWindow(QStringList arguments) : folderDialog(this), arguments_(std::move(arguments))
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
    connect(&wavWriter, &EnginePlayer::stateChanged, this,
            [this](int state) { Guarded([&] { wavWriterStateChanged(state); }); });
    connect(&wavWriter, &EnginePlayer::rangeChanged, this,
            [this](quint32 range) { Guarded([&] { wavWriterRangeChanged(range); }); });
    connect(&wavWriter, &EnginePlayer::positionChanged, this,
            [this](quint32 offset, quint32 range) { Guarded([&] { wavWriterPositionChanged(offset, range); }); });
    connect(&batch_, &DecodeBatch::SongFinished, this, [this] { Guarded([this] { songDecoded(); }); });
    connect(&batch_, &DecodeBatch::Finished, this, [this] { Guarded([this] { finishBatch(); }); });
    dropTarget.setObjectName(QStringLiteral("dropTarget"));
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
    if (handler != nullptr)
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { Songs.Flush(); (this->*handler)(); }); });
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
    fileMenu = menus->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    fileMenu->addAction(addSongsAction);
    fileMenu->addSeparator();
    fileMenu->addAction(addDirectoryAction);
    fileMenu->addAction(importPlaylistAction);
    fileMenu->addSeparator();
    fileMenu->addAction(removeSongAction);
    fileMenu->addAction(clearAllSongsAction);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAction);
    toolsMenu = menus->addMenu(QStringLiteral("&Tools"));
    toolsMenu->setObjectName(QStringLiteral("toolsMenu"));
    toolsMenu->addAction(previewMenuAction);
    toolsMenu->addAction(editTagsMenuAction);
    toolsMenu->addSeparator();
    toolsMenu->addAction(addVerbAction);
    toolsMenu->addAction(removeVerbAction);
    helpMenu = menus->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->addAction(helpContentsAction);
    webMenu = helpMenu->addMenu(QStringLiteral("&On The Web"));
    webMenu->setObjectName(QStringLiteral("webMenu"));
    webMenu->addAction(findMusicAction);
    webMenu->addAction(otherSoftwareAction);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAction);

    mainToolBar = addToolBar(QStringLiteral("Main Toolbar"));
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    mainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mainToolBar->setIconSize(QSize(16, 16));
    mainToolBar->setMovable(false);
    for (QAction* button : {addFileButton, addDirectoryButton, removeFileButton, clearAllButton, decodeButton})
        mainToolBar->addAction(button);
    importProgressBar = new QProgressBar(mainToolBar);
    importProgressBar->setObjectName(QStringLiteral("importProgressBar"));
    importProgressBar->setRange(0, 100);
    importProgressBar->setValue(0);
    importProgressBar->setTextVisible(false);
    importProgressBar->setMaximumWidth(200);
    // Shown while a playlist is imported; an idle bar would look like an empty text field.
    progressBarSlot_ = mainToolBar->addWidget(importProgressBar);
    progressBarSlot_->setVisible(false);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralPanel"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QLabel(QStringLiteral("  &Files"), central);
    strip->setObjectName(QStringLiteral("listCaption"));
    strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A dark strip with light text in the desktop's own colours, light or dark theme alike.
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Dark);
    strip->setForegroundRole(QPalette::BrightText);
    strip->setMargin(2);
    QFont bold = strip->font();
    bold.setBold(true);
    strip->setFont(bold);
    layout->addWidget(strip);

    auto* panel3 = new QWidget(central);
    panel3->setObjectName(QStringLiteral("listPanel"));
    auto* panel3Layout = new QVBoxLayout(panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    songView = new QTreeView(panel3);
    songView->setObjectName(QStringLiteral("songView"));
    songView->setModel(&Songs);
    for (const auto& [column, width] : {std::pair{0, 325}, {1, 175}, {2, 75}, {3, 75}})
        songView->setColumnWidth(column, width);
    songView->setRootIsDecorated(false);
    songView->setUniformRowHeights(true);
    songView->setSelectionMode(QAbstractItemView::SingleSelection);
    songView->setSortingEnabled(false);
    songView->header()->setSectionsClickable(false);
    songView->header()->setSectionsMovable(false);
    songView->setContextMenuPolicy(Qt::CustomContextMenu);
    strip->setBuddy(songView);
    songContextMenu = new QMenu(this);
    songContextMenu->setObjectName(QStringLiteral("songContextMenu"));
    songContextMenu->addAction(previewAction);
    songContextMenu->addAction(editTagsAction);
    connect(songView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        songContextMenu->popup(songView->viewport()->mapToGlobal(at));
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
    panel3Layout->addWidget(songView, 1);

    progressPanel = new QGroupBox(QStringLiteral("&Progress"), panel3);
    progressPanel->setObjectName(QStringLiteral("progressPanel"));
    auto* progress = new QVBoxLayout(progressPanel);
    currentSongLabel = new QLabel(QStringLiteral("&Current File:"), progressPanel);
    currentSongLabel->setObjectName(QStringLiteral("currentSongLabel"));
    songProgressBar = new QProgressBar(progressPanel);
    songProgressBar->setObjectName(QStringLiteral("songProgressBar"));
    auto* totalLabel = new QLabel(QStringLiteral("&Total:"), progressPanel);
    totalProgressBar = new QProgressBar(progressPanel);
    totalProgressBar->setObjectName(QStringLiteral("totalProgressBar"));
    for (QProgressBar* bar : {songProgressBar, totalProgressBar}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    currentSongLabel->setBuddy(songProgressBar);
    totalLabel->setBuddy(totalProgressBar);
    progress->addWidget(currentSongLabel);
    progress->addWidget(songProgressBar);
    progress->addWidget(totalLabel);
    progress->addWidget(totalProgressBar);
    progressPanel->hide();
    panel3Layout->addWidget(progressPanel);
    layout->addWidget(panel3, 1);
    setCentralWidget(central);

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("statusBar"));
    status->setSizeGripEnabled(true);
    const int widths[] = {75, 200, 250, 50};
    const QString texts[] = {SongTotals::SongCountText(0), SongTotals::NoSelectionText,
                             QStringLiteral("Total Space Needed: [n/a]"), QStringLiteral("0 minute(s) or 0 hour(s)")};
    for (int panel = 0; panel < 4; ++panel) {
        statusPanels[panel] = new QLabel(texts[panel], status);
        statusPanels[panel]->setObjectName(QStringLiteral("statusPanel%1").arg(panel));
        statusPanels[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusPanels[panel]->setMinimumWidth(widths[panel]);
        // The last panel takes what is left, so its text is never cut.
        status->addWidget(statusPanels[panel], panel == 3 ? 1 : 0);
        if (panel < 3)
            statusPanels[panel]->setFixedWidth(widths[panel]);
    }
    // 675 by 362, wide enough for the last panel's text in the desktop's font; never so narrow that the panels
    // overlap or a toolbar button goes into the overflow menu.
    const int lastPanel = fontMetrics().horizontalAdvance(QStringLiteral("000:00 minute(s) or 0.00 hour(s)")) + 24;
    const int panelsWidth = widths[0] + widths[1] + widths[2] + lastPanel + 24;
    statusPanels[3]->setMinimumWidth(lastPanel);
    int buttonsWidth = 2 * mainToolBar->contentsMargins().left() + 16;
    for (QAction* button : {addFileButton, addDirectoryButton, removeFileButton, clearAllButton, decodeButton})
        buttonsWidth += mainToolBar->widgetForAction(button)->sizeHint().width() + mainToolBar->layout()->spacing();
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
    help_ = new HelpViewer(helpTopics, this);
    dropTarget.OnDrop = [this] { Guarded([this] { addDroppedFiles(); }); };
    dropTarget.Register(songView);
    wavWriter.Init();
    if (!FileManagerVerb::FirstRunMarkerExists() && confirm(AddVerbQuestion))
        AddVerbs();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The command line is handled once the window is on the screen.
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { takeCommandLine(); }); }, Qt::QueuedConnection);
}

void MainWindow::takeCommandLine()
{
    QStringList others;
    for (const QString& argument : std::as_const(arguments_)) {
        if (isPlaylist(argument))
            importPlaylistFile(argument);
        else if (Paths::HasExtension(argument, QLatin1StringView(".mp3")))
            addSong(argument);
        else if (Paths::Extension(argument).isEmpty())
            scanFolder(argument);
        else
            others << argument;
    }
    warnNotTaken(others);
}

bool MainWindow::isPlaylist(const QString& path)
{
    return Paths::HasExtension(path, QLatin1StringView(".m3u")) || Paths::HasExtension(path, QLatin1StringView(".pls"));
}

// Files given that are neither songs nor playlists are named together, once.
void MainWindow::warnNotTaken(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QStringList names;
    for (const QString& path : paths)
        names << Paths::FileNamePart(path);
    MessageBoxes::Show(QMessageBox::Warning, QStringLiteral("Not an MP3 file or playlist: ") + names.join(QStringLiteral(", ")),
                       QMessageBox::Ok, QMessageBox::Ok, paths.join(u'\n'));
}

void MainWindow::shutDown()
{
    dropTarget.Unregister(songView);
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
        AddVerbs();
}

void MainWindow::removeFileManagerVerb()
{
    if (!confirm(QStringLiteral("Would you like Tunmill to remove the context menu items from your file manager?")))
        return;
    ClassesRoot root;
    for (const QString& extension : FileManagerVerb::Extensions)
        FileManagerVerb::RemoveVerb(root, extension);
}

QString MainWindow::panelText(int panel) const
{
    return statusPanels[panel]->text();
}

void MainWindow::setPanelText(int panel, const QString& text)
{
    statusPanels[panel]->setText(text);
}

void MainWindow::warning(const QString& text)
{
    MessageBoxes::Show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MainWindow::addSong(const QString& path)
{
    switch (Songs.AddFile(path)) {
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
    if (!Songs.Holding() || lastRepaint_.elapsed() >= RepaintInterval) {
        Songs.Flush();
        updateTotals();
        lastRepaint_.restart();
    }
}

void MainWindow::holdRows(bool batching)
{
    Songs.Hold(batching);
    lastRepaint_.start();
    if (!batching)
        updateTotals();
}

void MainWindow::updateTotals()
{
    setPanelText(0, SongTotals::SongCountText(Songs.rowCount()));
    setPanelText(2, SongTotals::TotalSpaceText(Songs.TotalBytes()));
    setPanelText(3, SongTotals::TotalTimeText(Songs.TotalSeconds()));
}

void MainWindow::showSelectionEstimate(int row)
{
    setPanelText(1, SongTotals::SelectionEstimateText(SongTotals::QueryFileSize(Songs.Path(row))));
}

std::optional<int> MainWindow::selectedRow() const
{
    const QModelIndexList selected = songView->selectionModel()->selectedRows();
    return selected.isEmpty() ? std::nullopt : std::optional(selected.first().row());
}

void MainWindow::songViewClicked()
{
    if (!selectedRow())
        setPanelText(1, SongTotals::NoSelectionText);
}

void MainWindow::addFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, QString(), QString(), QStringLiteral("MP3 Files (*.mp3)"));
    for (const QString& file : files)
        addSong(QFileInfo(file).absoluteFilePath());
}

void MainWindow::addDirectory()
{
    if (!folderDialog.Execute())
        return;
    scanFolder(folderDialog.Directory());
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

std::optional<int> MainWindow::selectedRow(const QString& message)
{
    const std::optional<int> row = selectedRow();
    if (!row)
        MessageBoxes::Show(QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
    return row;
}

void MainWindow::removeSelectedSong()
{
    const std::optional<int> row = selectedRow(QStringLiteral("Please select a file to remove!"));
    if (!row)
        return;
    Songs.RemoveSong(*row);
    // The list moves its current row by itself; the row that followed, now in the removed one's place, or none,
    // is the one selected.
    songView->clearSelection();
    songView->setCurrentIndex(Songs.index(*row, 0));
    updateTotals();
    if (!selectedRow())
        setPanelText(1, SongTotals::NoSelectionText);
}

void MainWindow::clearAllSongs()
{
    if (!confirm(QStringLiteral("Are you sure you would like to clear all files?")))
        return;
    Songs.Clear();
    updateTotals();
    setPanelText(1, SongTotals::NoSelectionText);
}

void MainWindow::addDroppedFiles()
{
    QStringList others;
    for (const QString& path : dropTarget.Files()) {
        if (Paths::HasExtension(path, QLatin1StringView(".mp3")))
            addSong(path);
        else if (isPlaylist(path))
            importPlaylistFile(path);
        else
            others << path;
    }
    warnNotTaken(others);
}

void MainWindow::previewSelectedSong()
{
    const std::optional<int> row = selectedRow(QStringLiteral("No currently selected file to preview!"));
    if (!row)
        return;
    // An open preview goes on with its song; it only comes to the front.
    windows_.preview->songFile = Songs.Path(*row);
    windows_.preview->show();
    windows_.preview->raise();
    windows_.preview->activateWindow();
}

void MainWindow::editSelectedSongTags()
{
    const std::optional<int> row = selectedRow(QStringLiteral("No currently selected file to edit!"));
    if (!row)
        return;
    windows_.props->songFile = Songs.Path(*row);
    editedRow_ = QPersistentModelIndex(Songs.index(*row, 0));
    windows_.props->exec();
    editedRow_ = QPersistentModelIndex();
}

void MainWindow::songTagSaved(const MpegAudioFile& before, const MpegAudioFile& after)
{
    // The row may have gone meanwhile (a batch runs on while the dialog is open); its song then counts no more.
    if (!editedRow_.isValid())
        return;
    const int row = editedRow_.row();
    Songs.ReplaceSong(row, before, after);
    updateTotals();
    if (selectedRow() == row)
        showSelectionEstimate(row);
}

void MainWindow::importPlaylist()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Winamp Playlists (*.m3u)"));
    if (!path.isEmpty())
        importPlaylistFile(path);
}

// The list is replaced only once the playlist could be read; otherwise it stays as it was.
void MainWindow::importPlaylistFile(const QString& given)
{
    const QString path = NativePath::Resolve(given);
    if (!NativePath::Stat(path).isFile)
        return;
    progressBarSlot_->setVisible(true);
    const auto idle = qScopeGuard([this] {
        importProgressBar->setValue(0);
        progressBarSlot_->setVisible(false);
    });
    if (Paths::HasExtension(path, QLatin1StringView(".pls")))
        importPlsPlaylist(path);
    else if (Paths::HasExtension(path, QLatin1StringView(".m3u")))
        importM3uPlaylist(path);
}

void MainWindow::replaceSongs()
{
    Songs.Clear();
    setPanelText(1, SongTotals::NoSelectionText);
}

void MainWindow::importPlsPlaylist(const QString& path)
{
    // The loader reads a file it cannot open as an empty playlist; the user is told instead.
    QFile file;
    if (const QString reason = NativePath::OpenToRead(&file, path); !reason.isEmpty())
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath::Readable(path), reason).toStdString());
    PlsPlaylist list;
    bool unreadable = false;
    list.OnListError = [&unreadable, ask = list.OnListError](const QString& playlist) -> quint16 {
        const quint16 answer = ask ? ask(playlist) : MpegAudioFile::AnswerCancel;
        unreadable = answer != MpegAudioFile::AnswerRetry && answer != 0;
        return answer;
    };
    list.LoadPlaylist(path);
    if (unreadable)
        return;
    replaceSongs();
    importProgressBar->setMaximum(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const MpegAudioFile& song = list.Items(i);
        Songs.Append(song, song.FileName(), SongTotals::QueryFileSize(song.FileName()));
        importProgressBar->setValue(i);
    }
    updateTotals();
}

void MainWindow::importM3uPlaylist(const QString& path)
{
    const QStringList songs = M3uPlaylist::Songs(path);
    replaceSongs();
    holdRows(true);
    const auto done = qScopeGuard([this] { holdRows(false); });
    importProgressBar->setMaximum(int(songs.size()));
    for (int i = 0; i < songs.size(); ++i) {
        MpegAudioFile song;
        song.SetFileName(songs[i]);
        Songs.Append(song, song.FileName(), SongTotals::QueryFileSize(songs[i]));
        importProgressBar->setValue(i);
        showProgressOfRows();
    }
}

void MainWindow::decodeAll()
{
    // One batch at a time: songs added meanwhile join the running one.
    if (batch_.Running())
        return;
    if (Songs.rowCount() == 0) {
        warning(QStringLiteral("No files available to decode."));
        return;
    }
    if (!folderDialog.Execute())
        return;
    WavNames::RemoveStaleParts(folderDialog.Directory());
    const std::optional<WavNames::ExistingFiles> existing = askAboutExistingFiles(folderDialog.Directory());
    if (!existing)
        return;
    existingFiles_ = *existing;
    names_.reset();
    renames_.clear();
    progressPanel->show();
    totalProgressBar->setRange(0, Songs.rowCount());
    totalProgressBar->setValue(0);
    outputFolder.clear();
    // An engine that cannot start ends the batch; the guard shows why.
    auto abandon = qScopeGuard([this] { progressPanel->hide(); });
    batch_.Start([this] { return nextSongToDecode(); });
    abandon.dismiss();
}

// The song the batch decodes next: always the first row, or none when the list is empty.
std::optional<DecodeBatch::Song> MainWindow::nextSongToDecode()
{
    Songs.Flush();
    if (Songs.rowCount() == 0)
        return std::nullopt;
    // A folder chosen through "Add Directory" meanwhile takes over; a cancelled one (no folder) leaves the
    // batch's folder as it is rather than sending the songs to the root folder.
    if (!folderDialog.Directory().isEmpty())
        outputFolder = folderDialog.Directory();
    currentInput = Songs.Path(0);
    if (!names_ || names_->Folder() != outputFolder) {
        if (names_)
            renames_ << names_->Renames();
        names_.emplace(outputFolder, existingFiles_);
    }
    const QString output = names_->For(currentInput);
    currentOutputName = Paths::FileNamePart(output);
    decodingRow_ = QPersistentModelIndex(Songs.index(0, 0));
    PumpMessages();
    // A song removed while the window repainted is not started.
    if (!decodingRow_.isValid())
        return nextSongToDecode();
    // Songs finished plus the rows still listed, this one among them: right also when the list changes.
    totalProgressBar->setMaximum(totalProgressBar->value() + Songs.rowCount());
    currentSongLabel->setText(QStringLiteral("&Exporting: %1 (File %2 of %3)").arg(NativePath::Readable(output)).arg(totalProgressBar->value() + 1).arg(totalProgressBar->maximum()));
    return DecodeBatch::Song{currentInput, output};
}

// Before a batch, when WAV files of its songs stand in `folder` already: replace them, keep both (the new files
// get numbered names), or no batch.
std::optional<WavNames::ExistingFiles> MainWindow::askAboutExistingFiles(const QString& folder)
{
    QStringList songs;
    for (int row = 0; row < Songs.rowCount(); ++row)
        songs << Songs.Path(row);
    const QStringList existing = WavNames::Existing(folder, songs);
    if (existing.isEmpty())
        return WavNames::ExistingFiles::Replace;
    QStringList names;
    for (const QString& song : existing)
        names << Paths::WavFileName(song);
    const QString text = QStringLiteral("%1 of the WAV files to be written already exist in %2.\n\n"
                                        "Overwrite them, or keep both (the new files get numbered names)?")
                             .arg(existing.size())
                             .arg(folder);
    switch (MessageBoxes::Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Cancel, names.join(u'\n'),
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
    if (names_)
        renames_ << names_->Renames();
    names_.reset();
    if (!renames_.isEmpty()) {
        QStringList lines;
        for (const WavNames::Renamed& renamed : std::as_const(renames_))
            lines << Paths::FileNamePart(renamed.song) + QStringLiteral(" → ") + Paths::FileNamePart(renamed.output);
        MessageBoxes::Show(QMessageBox::Information,
                           QStringLiteral("%1 song(s) were written under a numbered name, as their WAV file's name was taken:\n\n%2")
                               .arg(renames_.size())
                               .arg(lines.join(u'\n')),
                           QMessageBox::Ok, QMessageBox::Ok);
    }
    if (const QList<DecodeBatch::Outcome>& damaged = batch_.Damaged(); !damaged.isEmpty()) {
        QStringList lines;
        for (const DecodeBatch::Outcome& song : damaged)
            lines << Paths::FileNamePart(song.song) + QStringLiteral(": ") + song.damage;
        MessageBoxes::Show(QMessageBox::Warning,
                           QStringLiteral("%1 song(s) have an irregular stream (damage, or a change of format); their WAV files "
                                          "hold all the sound that could be decoded:\n\n%2")
                               .arg(damaged.size())
                               .arg(lines.join(u'\n')),
                           QMessageBox::Ok, QMessageBox::Ok);
    }
    const QList<DecodeBatch::Outcome>& failures = batch_.Failures();
    if (!failures.isEmpty())
        MessageBoxes::Show(QMessageBox::Warning, FailureReport(failures), QMessageBox::Ok, QMessageBox::Ok, FailureDetails(failures));
    MessageBoxes::Show(QMessageBox::Information, QStringLiteral("Completed Decoding Process!"), QMessageBox::Ok, QMessageBox::Ok);
    progressPanel->hide();
    Songs.ClearTotals();
    updateTotals();
    setPanelText(1, SongTotals::NoSelectionText);
}

void MainWindow::wavWriterStateChanged(int state)
{
    auto abandon = qScopeGuard([this] { progressPanel->hide(); });  // the next song's engine cannot start
    batch_.PlayerState(state);
    abandon.dismiss();
}

// The row of the song that ended, if the user has not removed it meanwhile; the user's selection stays as it was
// (the list would select the row that follows).
void MainWindow::songDecoded()
{
    if (decodingRow_.isValid()) {
        const int finished = decodingRow_.row();
        const std::optional<int> selected = selectedRow();
        const bool keepSelection = selected && *selected != finished;
        const QPersistentModelIndex kept = keepSelection ? QPersistentModelIndex(Songs.index(*selected, 0)) : QPersistentModelIndex();
        {
            const QSignalBlocker quiet(songView->selectionModel());
            Songs.RemoveRow(finished);
            songView->clearSelection();
            if (keepSelection)
                songView->selectionModel()->select(kept, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        songView->viewport()->update();
        if (!keepSelection && selected)
            setPanelText(1, SongTotals::NoSelectionText);
    }
    totalProgressBar->setValue(totalProgressBar->value() + 1);
}

void MainWindow::wavWriterRangeChanged(quint32 range)
{
    songProgressBar->setMaximum(int(range));
}

void MainWindow::wavWriterPositionChanged(quint32 offset, quint32)
{
    songProgressBar->setValue(int(offset));
    // Reports queued behind this one are handled by this pump, not each inside the one before: the nesting
    // stays flat however far the engine is ahead.
    if (pumpingPosition_)
        return;
    const QScopedValueRollback pumping(pumpingPosition_, true);
    PumpMessages();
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
