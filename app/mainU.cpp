/*
 * Runs the main window: songs come in from dialogs, drops, playlists, folders and the command
 * line, and a batch decodes them from the top of the list down. DecodeNextSong() hands the batch
 * the first row, and SongDecoded() takes that row out when the song has ended, so the list itself
 * is the queue. FinishBatch() then reports what went differently and resets the totals. The user
 * can change the list while a batch runs, so rows that must outlast an event loop are held as
 * persistent indexes. Handlers run inside Guarded(), which takes the exceptions they throw.
 */
#include "app/mainU.h"

#include "app/aboutU.h"
#include "mpeg/M3uPlaylist.h"
#include "app/searchU.h"
#include "mpeg/MPEGAudio.h"
#include "mpeg/MPEGAudioList.h"
#include "mpeg/PumpMessages.h"
#include "platform/core/ClassesRoot.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/HelpViewer.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/Shell.h"
#include "preview/prevU.h"
#include "shell/registerU.h"
#include "songlist/SongList.h"
#include "songlist/SongTotals.h"
#include "tags/propsu.h"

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

// Asked on the first run and again from the Tools menu, so it stands here once for both.
const QString AddVerbQuestion = QStringLiteral("Would you like Tunmill to add options to your file manager for you to decode MP3s?");

// "Decode with Tunmill" for the three file types, in order; a value that cannot be written ends the sequence.
void AddVerbs()
{
    ClassesRoot root;
    for (const QString& extension : registerU::Extensions)
        registerU::AddExplorerVerb(root, extension, QCoreApplication::applicationFilePath());
}

// The warning before the completion message: the songs of the batch that gave no WAV file, and why. The box
// names the first few; its details hold them all.
constexpr int FailuresShown = 10;

// The short form for the box's text, with the file name alone; FailureDetails() gives the full
// path, which tells songs of the same name in different folders apart.
QString FailureLine(const DecodeBatch::Outcome& failure)
{
    return Paths::FileNamePart(failure.song) + QStringLiteral(": ") + failure.error;
}

QString FailureReport(const QList<DecodeBatch::Outcome>& failures)
{
    // The empty second entry becomes a blank line under the heading once the lines are joined.
    QStringList lines{QStringLiteral("%1 song(s) could not be decoded; no WAV file was written for them:").arg(failures.size()),
                      QString()};
    // At most ten songs are named: with 12 failures the text lists ten and ends in "... and 2
    // more.", with exactly ten the last line is left out.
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

// The order of the steps matters: the addresses are read before CreateActions(), which enables a
// menu item by one of them; CreateLayout() puts those actions into menus and the toolbar; and
// FormCreate() registers the list that CreateLayout() made as the drop target.
TForm1::TForm1(QStringList arguments, const QString& xaudioPath) : BrowseDir(this), arguments_(std::move(arguments))
{
    // Resources linked in from a static library are not registered by themselves; this must come
    // before the first ":/" path is used, here the window's icon.
    Q_INIT_RESOURCE(help);
    Q_INIT_RESOURCE(icons);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tunmill v1.1"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tunmill.svg")));
    QSettings settings;
    FindMusicAddress = settings.value(QStringLiteral("Web/FindMusic"), QStringLiteral("https://freemusicarchive.org/")).toString();
    // The maker's own pages: none until the settings name them (the menu item and the About box's link wait).
    MakerSiteAddress = settings.value(QStringLiteral("Web/MakerSite")).toString();
    AboutLinkAddress = settings.value(QStringLiteral("Web/AboutLink")).toString();
    DiskWriter.setObjectName(QStringLiteral("DiskWriter"));
    // The path is set before FormCreate() calls Init() on the engine.
    DiskWriter.SetXaudioPath(xaudioPath);
    // An exception must not leave a slot and pass through Qt's event loop, so each of these
    // handlers runs inside Guarded().
    connect(&DiskWriter, &TXaudioPlayer::OnNotifyPlayerState, this,
            [this](TXaudioPlayer*, int state) { Guarded([&] { DiskWriterNotifyPlayerState(state); }); });
    connect(&DiskWriter, &TXaudioPlayer::OnNotifyInputPositionRange, this,
            [this](TXaudioPlayer*, quint32 range) { Guarded([&] { DiskWriterNotifyInputPositionRange(range); }); });
    connect(&DiskWriter, &TXaudioPlayer::OnNotifyInputPosition, this,
            [this](TXaudioPlayer*, quint32 offset, quint32 range) { Guarded([&] { DiskWriterNotifyInputPosition(offset, range); }); });
    // SongDecoded() has to run before the batch asks for its next song: DecodeNextSong() takes row
    // 0, and the finished song would still be there.
    connect(&batch_, &DecodeBatch::SongFinished, this, [this] { Guarded([this] { SongDecoded(); }); });
    connect(&batch_, &DecodeBatch::Finished, this, [this] { Guarded([this] { FinishBatch(); }); });
    DropFileTarget1.setObjectName(QStringLiteral("DropFileTarget1"));
    CreateActions();
    CreateLayout();
    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    // A destructor that lets an exception out ends the program, so the clean-up is guarded too.
    Guarded([this] { FormDestroy(); });
}

// Makes an action owned by the window and ties it to a handler. The object name lets the action be
// found by name; a null handler leaves it unconnected, and an empty shortcut sets none.
QAction* TForm1::NewAction(const char* name, const QString& text, void (TForm1::*handler)(), const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcut(shortcut);
    // Every command sees every song found so far, also in the middle of a scan.
    if (handler != nullptr)
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { Songs.Flush(); (this->*handler)(); }); });
    return action;
}

// A command offered in several places has an action for each, with its own text and icon, all
// leading to the same handler. Shortcuts are given only to the menu bar's actions: Qt treats one
// key sequence on two enabled actions as ambiguous and triggers neither.
void TForm1::CreateActions()
{
    AddSongs1 = NewAction("AddSongs1", QStringLiteral("&Add Song(s)..."), &TForm1::ToolbarButton973Click, QKeySequence(Qt::CTRL | Qt::Key_A));
    AddDirectory2 = NewAction("AddDirectory2", QStringLiteral("&Add Directory..."), &TForm1::ToolbarButton972Click);
    // Ctrl+P belongs to the import; the list's "Preview" is reached through its context menu.
    ImportFromPlaylist1 = NewAction("ImportFromPlaylist1", QStringLiteral("&Import From Playlist..."), &TForm1::ImportFromPlaylist1Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    RemoveSong2 = NewAction("RemoveSong2", QStringLiteral("&Remove Song"), &TForm1::ToolbarButton971Click, QKeySequence(Qt::Key_Delete));
    ClearAllSongs1 = NewAction("ClearAllSongs1", QStringLiteral("&Clear All Songs"), &TForm1::ToolbarButton974Click);
    Exit1 = NewAction("Exit1", QStringLiteral("&Exit"), &TForm1::Exit1Click, QKeySequence::Quit);
    PreviewMP31 = NewAction("PreviewMP31", QStringLiteral("&Preview MP3"), &TForm1::Preview1Click);
    EditID3Tags2 = NewAction("EditID3Tags2", QStringLiteral("&Edit ID3 Tags..."), &TForm1::EditID3Tags1Click);
    AddContextMenuOptions1 = NewAction("AddContextMenuOptions1", QStringLiteral("&Add Context Menu Options"), &TForm1::AddContextMenuOptions1Click);
    RemoveExplorerMenuItems1 = NewAction("RemoveExplorerMenuItems1", QStringLiteral("&Clean Up Context Menu"), &TForm1::RemoveExplorerMenuItems1Click);
    Contents2 = NewAction("Contents2", QStringLiteral("&Contents"), &TForm1::Contents1Click, QKeySequence(Qt::Key_F1));
    FindMusic2 = NewAction("FindMusic2", QStringLiteral("&Find Music!"), &TForm1::FindMusic1Click);
    MyWebSite1 = NewAction("MyWebSite1", QStringLiteral("&Other MP3 Software"), &TForm1::OtherMp3Software1Click);
    // Decided once, here: an address put into the settings later counts from the next start.
    MyWebSite1->setEnabled(!MakerSiteAddress.isEmpty());
    AboutTunmill1 = NewAction("AboutTunmill1", QStringLiteral("&About Tunmill..."), &TForm1::AboutTunmill1Click);
    // The twins of PreviewMP31 and EditID3Tags2 for the list's context menu, with the same
    // handlers.
    Preview1 = NewAction("Preview1", QStringLiteral("&Preview"), &TForm1::Preview1Click);
    EditID3Tags1 = NewAction("EditID3Tags1", QStringLiteral("&Edit ID3 Tags..."), &TForm1::EditID3Tags1Click);

    // The desktop's icon theme comes first; where it lacks the name, the icon the widget style
    // draws is used, so no button is left without one.
    const auto icon = [this](QStyle::StandardPixmap fallback, const char* theme) {
        return QIcon::fromTheme(QLatin1StringView(theme), style()->standardIcon(fallback));
    };
    ToolbarButton973 = NewAction("ToolbarButton973", QStringLiteral("&Add File"), &TForm1::ToolbarButton973Click);
    ToolbarButton973->setIcon(icon(QStyle::SP_FileIcon, "list-add"));
    ToolbarButton972 = NewAction("ToolbarButton972", QStringLiteral("&Add Directory"), &TForm1::ToolbarButton972Click);
    ToolbarButton972->setIcon(icon(QStyle::SP_DirOpenIcon, "folder-open"));
    ToolbarButton971 = NewAction("ToolbarButton971", QStringLiteral("Remove File"), &TForm1::ToolbarButton971Click);
    ToolbarButton971->setIcon(icon(QStyle::SP_DialogDiscardButton, "list-remove"));
    ToolbarButton974 = NewAction("ToolbarButton974", QStringLiteral("Clear All Files"), &TForm1::ToolbarButton974Click);
    ToolbarButton974->setIcon(icon(QStyle::SP_TrashIcon, "edit-clear"));
    ToolbarButton975 = NewAction("ToolbarButton975", QStringLiteral("&Decode Files"), &TForm1::ToolbarButton975Click);
    ToolbarButton975->setIcon(icon(QStyle::SP_MediaPlay, "media-playback-start"));
}

// Builds the menus, toolbar, list, progress box and status bar out of the actions, which must
// exist by now. The window's smallest size is worked out last, as it needs the finished toolbar
// buttons and the font.
void TForm1::CreateLayout()
{
    QMenuBar* menus = menuBar();
    menus->setObjectName(QStringLiteral("MainMenu1"));
    File2 = menus->addMenu(QStringLiteral("&File"));
    File2->setObjectName(QStringLiteral("File2"));
    File2->addAction(AddSongs1);
    File2->addSeparator();
    File2->addAction(AddDirectory2);
    File2->addAction(ImportFromPlaylist1);
    File2->addSeparator();
    File2->addAction(RemoveSong2);
    File2->addAction(ClearAllSongs1);
    File2->addSeparator();
    File2->addAction(Exit1);
    Tools2 = menus->addMenu(QStringLiteral("&Tools"));
    Tools2->setObjectName(QStringLiteral("Tools2"));
    Tools2->addAction(PreviewMP31);
    Tools2->addAction(EditID3Tags2);
    Tools2->addSeparator();
    Tools2->addAction(AddContextMenuOptions1);
    Tools2->addAction(RemoveExplorerMenuItems1);
    Help2 = menus->addMenu(QStringLiteral("&Help"));
    Help2->setObjectName(QStringLiteral("Help2"));
    Help2->addAction(Contents2);
    OnTheWeb2 = Help2->addMenu(QStringLiteral("&On The Web"));
    OnTheWeb2->setObjectName(QStringLiteral("OnTheWeb2"));
    OnTheWeb2->addAction(FindMusic2);
    OnTheWeb2->addAction(MyWebSite1);
    Help2->addSeparator();
    Help2->addAction(AboutTunmill1);

    Toolbar971 = addToolBar(QStringLiteral("Main Toolbar"));
    Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    Toolbar971->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar971->setIconSize(QSize(16, 16));
    Toolbar971->setMovable(false);
    for (QAction* button : {ToolbarButton973, ToolbarButton972, ToolbarButton971, ToolbarButton974, ToolbarButton975})
        Toolbar971->addAction(button);
    // This bar serves playlist imports only; a batch has its own two bars in Panel4.
    ProgressBar1 = new QProgressBar(Toolbar971);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumWidth(200);
    // Shown while a playlist is imported; an idle bar would look like an empty text field.
    progressBarSlot_ = Toolbar971->addWidget(ProgressBar1);
    // Set on the action that addWidget() returned: a toolbar shows and hides its widgets by their
    // actions, so hiding the bar itself would not do.
    progressBarSlot_->setVisible(false);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The "&" marks a mnemonic, which works only through the buddy set further down, once the list
    // exists.
    auto* strip = new QLabel(QStringLiteral("  &Files"), central);
    strip->setObjectName(QStringLiteral("Panel2"));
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
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* panel3Layout = new QVBoxLayout(panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    Collection = new QTreeView(panel3);
    Collection->setObjectName(QStringLiteral("Collection"));
    Collection->setModel(&Songs);
    for (const auto& [column, width] : {std::pair{0, 325}, {1, 175}, {2, 75}, {3, 75}})
        Collection->setColumnWidth(column, width);
    Collection->setRootIsDecorated(false);
    // Lets the view measure one row instead of all, which tells with long lists; it holds only
    // while the rows are equally high.
    Collection->setUniformRowHeights(true);
    // SelectedRow() relies on this: it takes the first selected row as the only one.
    Collection->setSelectionMode(QAbstractItemView::SingleSelection);
    // The order of the rows is the order of decoding, so the list stays in the order in which
    // songs were added.
    Collection->setSortingEnabled(false);
    Collection->header()->setSectionsClickable(false);
    Collection->header()->setSectionsMovable(false);
    Collection->setContextMenuPolicy(Qt::CustomContextMenu);
    strip->setBuddy(Collection);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Preview1);
    PopupMenu1->addAction(EditID3Tags1);
    // The list reports the point in its viewport's coordinates, without the header, so it is
    // mapped from the viewport and not from the view.
    connect(Collection, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(Collection->viewport()->mapToGlobal(at));
    });
    // Both the row that loses the selection and the row that gains it are reported, in that order.
    connect(Collection->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // A selected row holds one index for each column; taking column 0 alone reports
                // the row once instead of once per column.
                for (const QItemSelection* change : {&deselected, &selected})
                    for (const QModelIndex& index : change->indexes())
                        if (index.column() == 0)
                            Guarded([&] { CollectionSelectItem(index.row()); });
            });
    connect(Collection, &QTreeView::clicked, this, [this] { Guarded([this] { CollectionClick(); }); });
    panel3Layout->addWidget(Collection, 1);

    Panel4 = new QGroupBox(QStringLiteral("&Progress"), panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* progress = new QVBoxLayout(Panel4);
    lbCurrentSong = new QLabel(QStringLiteral("&Current File:"), Panel4);
    lbCurrentSong->setObjectName(QStringLiteral("lbCurrentSong"));
    pbCurrentSong = new QProgressBar(Panel4);
    pbCurrentSong->setObjectName(QStringLiteral("pbCurrentSong"));
    auto* totalLabel = new QLabel(QStringLiteral("&Total:"), Panel4);
    pbTotal = new QProgressBar(Panel4);
    pbTotal->setObjectName(QStringLiteral("pbTotal"));
    // The range is a placeholder: the engine's report sets the maximum of the song's bar, and the
    // batch sets that of the total.
    for (QProgressBar* bar : {pbCurrentSong, pbTotal}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    lbCurrentSong->setBuddy(pbCurrentSong);
    totalLabel->setBuddy(pbTotal);
    progress->addWidget(lbCurrentSong);
    progress->addWidget(pbCurrentSong);
    progress->addWidget(totalLabel);
    progress->addWidget(pbTotal);
    // Shown by ToolbarButton975Click() and hidden again when the batch ends or cannot go on.
    Panel4->hide();
    panel3Layout->addWidget(Panel4);
    layout->addWidget(panel3, 1);
    setCentralWidget(central);

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(true);
    // The first three are fixed widths in pixels. The fourth is only a start: it is replaced below
    // by a width measured in the font.
    const int widths[] = {75, 200, 250, 50};
    const QString texts[] = {SongTotals::SongCountText(0), SongTotals::NoSelectionText,
                             QStringLiteral("Total Space Needed: [n/a]"), QStringLiteral("0 minute(s) or 0 hour(s)")};
    for (int panel = 0; panel < 4; ++panel) {
        StatusPanels[panel] = new QLabel(texts[panel], status);
        StatusPanels[panel]->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        StatusPanels[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusPanels[panel]->setMinimumWidth(widths[panel]);
        // The last panel takes what is left, so its text is never cut.
        status->addWidget(StatusPanels[panel], panel == 3 ? 1 : 0);
        // Fixed, so these panels do not shift when their texts change, for instance while songs
        // are being added.
        if (panel < 3)
            StatusPanels[panel]->setFixedWidth(widths[panel]);
    }
    // 675 by 362, wide enough for the last panel's text in the desktop's font; never so narrow that the panels
    // overlap or a toolbar button goes into the overflow menu.
    const int lastPanel = fontMetrics().horizontalAdvance(QStringLiteral("000:00 minute(s) or 0.00 hour(s)")) + 24;
    // The fixed panels take 75 + 200 + 250 = 525. If the measured text is 180 wide, lastPanel is
    // 204 and the sum 753, so the window opens 753 wide instead of 675.
    const int panelsWidth = widths[0] + widths[1] + widths[2] + lastPanel + 24;
    StatusPanels[3]->setMinimumWidth(lastPanel);
    // The buttons' widths depend on their texts, the font and the style, so each is asked for its
    // size and the spacing that follows it is added.
    int buttonsWidth = 2 * Toolbar971->contentsMargins().left() + 16;
    for (QAction* button : {ToolbarButton973, ToolbarButton972, ToolbarButton971, ToolbarButton974, ToolbarButton975})
        buttonsWidth += Toolbar971->widgetForAction(button)->sizeHint().width() + Toolbar971->layout()->spacing();
    // The wider of the two needs wins, so neither the panels nor the buttons are squeezed.
    setMinimumWidth(std::max(panelsWidth, buttonsWidth + 100));
    resize(std::max(675, panelsWidth), 362);
}

// To be called once, before the window is shown: scans, previews, tag edits and the About box use
// these pointers without checking them. A second call would connect TagSaved again, and
// SongTagSaved() would run twice for one save.
void TForm1::SetWindows(const Windows& windows)
{
    windows_ = windows;
    connect(windows_.props, &TfrmProps::TagSaved, this, [this](const TMPEGAudio& before, const TMPEGAudio& after) {
        Guarded([&] { SongTagSaved(before, after); });
    });
}

// The part of the set-up that can fail or ask something. It runs within the constructor, so the
// first-run question appears before the main window does.
void TForm1::FormCreate()
{
    help_ = new HelpViewer(HelpFile, this);
    DropFileTarget1.OnDrop = [this] { Guarded([this] { DropFileTarget1Drop(); }); };
    DropFileTarget1.Register(Collection);
    DiskWriter.Init();
    // The marker is not written here but in FormDestroy(), so a program that ends without its
    // destructor asks again at the next start.
    if (!registerU::FirstRunMarkerExists() && Confirm(AddVerbQuestion))
        AddVerbs();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it is shown again, for instance after being hidden; the
    // arguments are to be handled only the first time.
    if (shown_)
        return;
    shown_ = true;
    // The command line is handled once the window is on the screen.
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { FormShow(); }); }, Qt::QueuedConnection);
}

// Takes the command line in its order, choosing by the extension: "a.mp3" is added, "b.m3u"
// imported, a path without an extension scanned as a folder, and "c.txt" kept for the warning. An
// imported playlist replaces the list, so songs named before it give way to its own.
void TForm1::FormShow()
{
    QStringList others;
    for (const QString& argument : std::as_const(arguments_)) {
        if (IsPlaylist(argument))
            ImportPlaylist(argument);
        else if (Paths::HasExtension(argument, QLatin1StringView(".mp3")))
            AddSong(argument);
        else if (Paths::Extension(argument).isEmpty())
            ScanFolder(argument);
        else
            others << argument;
    }
    // Called also when nothing was left over; an empty list shows no box.
    WarnNotTaken(others);
}

// Goes by the name alone; whether the file exists and can be read is found out by
// ImportPlaylist().
bool TForm1::IsPlaylist(const QString& path)
{
    return Paths::HasExtension(path, QLatin1StringView(".m3u")) || Paths::HasExtension(path, QLatin1StringView(".pls"));
}

// Files given that are neither songs nor playlists are named together, once.
void TForm1::WarnNotTaken(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The box's text names the files without their folders; the full paths go into its details.
    QStringList names;
    for (const QString& path : paths)
        names << Paths::FileNamePart(path);
    MessageBoxes::Show(QMessageBox::Warning, QStringLiteral("Not an MP3 file or playlist: ") + names.join(QStringLiteral(", ")),
                       QMessageBox::Ok, QMessageBox::Ok, paths.join(u'\n'));
}

// Undoes the registration of FormCreate() while the list still exists: the members' and child
// widgets' destruction comes after the destructor's body.
void TForm1::FormDestroy()
{
    DropFileTarget1.Unregister(Collection);
    // Written whatever the answer to the first-run question was, so it is asked once and a No is
    // respected.
    if (!registerU::FirstRunMarkerExists())
        registerU::CreateFirstRunMarker();
}

// No is the default button and anything but Yes counts as a refusal, so Enter or closing the box
// changes nothing.
bool TForm1::Confirm(const QString& question)
{
    return MessageBoxes::Show(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TForm1::AddContextMenuOptions1Click()
{
    if (Confirm(AddVerbQuestion))
        AddVerbs();
}

void TForm1::RemoveExplorerMenuItems1Click()
{
    if (!Confirm(QStringLiteral("Would you like Tunmill to remove the context menu items from your file manager?")))
        return;
    ClassesRoot root;
    // Goes through the same extensions as AddVerbs(), so what one adds the other takes away.
    for (const QString& extension : registerU::Extensions)
        registerU::RemoveExplorerVerb(root, extension);
}

QString TForm1::PanelText(int panel) const
{
    return StatusPanels[panel]->text();
}

// `panel` must be 0 to 3, as it indexes the array directly: 0 the number of songs, 1 the selected
// song, 2 the space, 3 the playing time.
void TForm1::SetPanel(int panel, const QString& text)
{
    StatusPanels[panel]->setText(text);
}

void TForm1::Warning(const QString& text)
{
    MessageBoxes::Show(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Adds one song and tells the user when it was not taken. A refused song leaves the totals as they
// are; an accepted one goes through ShowProgressOfRows(), which decides whether the window is
// brought up to date now or later.
void TForm1::AddSong(const QString& path)
{
    switch (Songs.AddFile(path)) {
    case SongList::Added::Missing:
        Warning(Paths::FileNamePart(path) + QStringLiteral(" does not exist."));
        return;
    case SongList::Added::NotMp3:
        Warning(Paths::FileNamePart(path) + QStringLiteral(" is not a valid MP3."));
        return;
    case SongList::Added::Yes:
        ShowProgressOfRows();
        return;
    }
}

// Outside a batch of rows each song shows at once. While rows are held, the list and totals are
// refreshed only when RepaintInterval has passed, so adding thousands of songs is not slowed down
// by thousands of repaints.
void TForm1::ShowProgressOfRows()
{
    // The order of the test matters: the timer is asked only while rows are held, and BatchRows()
    // has started it by then.
    if (!Songs.Holding() || lastRepaint_.elapsed() >= RepaintInterval) {
        Songs.Flush();
        UpdateTotals();
        lastRepaint_.restart();
    }
}

// Brackets the adding of many songs: true before the first, false after the last. The callers pair
// the two with a scope guard, so the rows do not stay held when an exception ends the work.
void TForm1::BatchRows(bool batching)
{
    Songs.Hold(batching);
    lastRepaint_.start();
    // Songs added since the last timed refresh are not in the panels yet, so the totals are
    // brought up to date once more at the end.
    if (!batching)
        UpdateTotals();
}

// Panel 1 is left out: it belongs to the selection and not to the whole list.
void TForm1::UpdateTotals()
{
    SetPanel(0, SongTotals::SongCountText(Songs.rowCount()));
    SetPanel(2, SongTotals::TotalSpaceText(Songs.TotalBytes()));
    SetPanel(3, SongTotals::TotalTimeText(Songs.TotalSeconds()));
}

// Runs for the row that lost the selection too. Moving from row 2 to row 5 shows the estimate of 2
// and then of 5, so the right one stays; when the selection is only cleared, the old estimate
// would stay, and so callers set NoSelectionText themselves. The size is asked for anew each time.
void TForm1::CollectionSelectItem(int row)
{
    SetPanel(1, SongTotals::SelectionEstimateText(SongTotals::QueryFileSize(Songs.Path(row))));
}

std::optional<int> TForm1::SelectedRow() const
{
    const QModelIndexList selected = Collection->selectionModel()->selectedRows();
    return selected.isEmpty() ? std::nullopt : std::optional(selected.first().row());
}

// Ctrl+click can take the selection off a row, which leaves the estimate of that row in the panel;
// this runs after the click and clears it.
void TForm1::CollectionClick()
{
    if (!SelectedRow())
        SetPanel(1, SongTotals::NoSelectionText);
}

void TForm1::ToolbarButton973Click()
{
    // A cancelled dialog gives an empty list, so the loop adds nothing.
    const QStringList files = QFileDialog::getOpenFileNames(this, QString(), QString(), QStringLiteral("MP3 Files (*.mp3)"));
    for (const QString& file : files)
        AddSong(QFileInfo(file).absoluteFilePath());
}

void TForm1::ToolbarButton972Click()
{
    if (!BrowseDir.Execute())
        return;
    ScanFolder(BrowseDir.Directory());
}

// Shows the scan window over the middle of this one and lets it search the folder. Used by "Add
// Directory" and by folders on the command line.
void TForm1::ScanFolder(const QString& folder)
{
    TfrmSearch* search = windows_.search;
    // move() sets the top left corner, so half the scan window's size is taken off the centre: a
    // centre of (500, 300) and a window of about 200 by 100 give (400, 250).
    search->move(frameGeometry().center() - search->rect().center());
    search->show();
    BatchRows(true);
    // Releases the held rows when ScanDirectory() returns, and also when it throws.
    const auto done = qScopeGuard([this] { BatchRows(false); });
    search->ScanDirectory(folder);
}

// For commands that need a song: with none selected, the user is told so with `message` and the
// caller gets no value, on which it must stop.
std::optional<int> TForm1::SelectedRow(const QString& message)
{
    const std::optional<int> row = SelectedRow();
    if (!row)
        MessageBoxes::Show(QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
    return row;
}

void TForm1::ToolbarButton971Click()
{
    const std::optional<int> row = SelectedRow(QStringLiteral("Please select a file to remove!"));
    if (!row)
        return;
    // After this call *row no longer means the removed song but the one that followed it, which
    // the lines below make use of.
    Songs.RemoveSong(*row);
    // The list moves its current row by itself; the row that followed, now in the removed one's place, or none,
    // is the one selected.
    Collection->clearSelection();
    // With songs A, B, C and B removed from row 1, C now stands there and is selected. With C
    // removed from the last row there is no such index, and nothing is selected. Pressing Delete
    // repeatedly so works down the list.
    Collection->setCurrentIndex(Songs.index(*row, 0));
    UpdateTotals();
    // Needed when the last row went: clearing the selection may have left another song's estimate
    // in the panel.
    if (!SelectedRow())
        SetPanel(1, SongTotals::NoSelectionText);
}

void TForm1::ToolbarButton974Click()
{
    if (!Confirm(QStringLiteral("Are you sure you would like to clear all files?")))
        return;
    Songs.Clear();
    UpdateTotals();
    // Set outright, without relying on a report from the selection, as no song is left that could
    // be selected.
    SetPanel(1, SongTotals::NoSelectionText);
}

// Takes dropped files one after the other, as FormShow() does with arguments. A playlist among
// them replaces the songs dropped before it, while songs after it are added to its own.
void TForm1::DropFileTarget1Drop()
{
    QStringList others;
    for (const QString& path : DropFileTarget1.Files()) {
        if (Paths::HasExtension(path, QLatin1StringView(".mp3")))
            AddSong(path);
        else if (IsPlaylist(path))
            ImportPlaylist(path);
        else
            others << path;
    }
    WarnNotTaken(others);
}

void TForm1::Preview1Click()
{
    const std::optional<int> row = SelectedRow(QStringLiteral("No currently selected file to preview!"));
    if (!row)
        return;
    // An open preview goes on with its song; it only comes to the front.
    windows_.preview->SongFile = Songs.Path(*row);
    // show() alone does nothing for a window already open; raise() puts it above the others and
    // activateWindow() asks for the keyboard focus.
    windows_.preview->show();
    windows_.preview->raise();
    windows_.preview->activateWindow();
}

void TForm1::EditID3Tags1Click()
{
    const std::optional<int> row = SelectedRow(QStringLiteral("No currently selected file to edit!"));
    if (!row)
        return;
    windows_.props->SongFile = Songs.Path(*row);
    // The dialog runs its own event loop, in which a batch can take rows out. A plain number would
    // then point to another song; the persistent index moves along, or becomes invalid if the song
    // itself goes.
    editedRow_ = QPersistentModelIndex(Songs.index(*row, 0));
    windows_.props->exec();
    // Ends the link between dialog and row: SongTagSaved() ignores a save that arrives without an
    // edited row.
    editedRow_ = QPersistentModelIndex();
}

// Runs while exec() in EditID3Tags1Click() is still open. Both states of the song are handed on to
// the list with its present row, and the totals are then shown anew.
void TForm1::SongTagSaved(const TMPEGAudio& before, const TMPEGAudio& after)
{
    // The row may have gone meanwhile (a batch runs on while the dialog is open); its song then counts no more.
    if (!editedRow_.isValid())
        return;
    const int row = editedRow_.row();
    Songs.ReplaceSong(row, before, after);
    UpdateTotals();
    // An empty selection compares unequal to any row, so the estimate is renewed only if the
    // edited song is still the selected one.
    if (SelectedRow() == row)
        CollectionSelectItem(row);
}

void TForm1::ImportFromPlaylist1Click()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Winamp Playlists (*.m3u)"));
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty())
        ImportPlaylist(path);
}

// The list is replaced only once the playlist could be read; otherwise it stays as it was.
void TForm1::ImportPlaylist(const QString& given)
{
    const QString path = NativePath::Resolve(given);
    // A path that is no file is passed over without a message, and the list stays.
    if (!NativePath::Stat(path).isFile)
        return;
    progressBarSlot_->setVisible(true);
    // The bar is emptied and hidden on each way out, also when the import throws.
    const auto idle = qScopeGuard([this] {
        ProgressBar1->setValue(0);
        progressBarSlot_->setVisible(false);
    });
    if (Paths::HasExtension(path, QLatin1StringView(".pls")))
        ImportPlsPlaylist(path);
    else if (Paths::HasExtension(path, QLatin1StringView(".m3u")))
        ImportM3uPlaylist(path);
}

// Empties the list for an import. Both importers call it only after reading the playlist, since
// the old songs cannot be brought back.
void TForm1::ReplaceSongs()
{
    Songs.Clear();
    SetPanel(1, SongTotals::NoSelectionText);
}

void TForm1::ImportPlsPlaylist(const QString& path)
{
    // The loader reads a file it cannot open as an empty playlist; the user is told instead.
    QFile file;
    // Opened only to learn whether it can be; the loader reads the file by its path. The exception
    // goes up to the Guarded() around the command.
    if (const QString reason = NativePath::OpenToRead(&file, path); !reason.isEmpty())
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath::Readable(path), reason).toStdString());
    TMPEGAudioList list;
    bool unreadable = false;
    // Wraps the handler the list came with: `ask` holds a copy of it, taken before the new one is
    // assigned. The answer is passed on unchanged and only noted, so the box still decides what
    // the loader does.
    list.OnListError = [&unreadable, ask = list.OnListError](const QString& playlist) -> quint16 {
        const quint16 answer = ask ? ask(playlist) : TMPEGAudio::AnswerCancel;
        // Each answer overwrites the last: a Retry that then succeeds leaves this false and the
        // import goes on, while a Cancel after two retries leaves it true.
        unreadable = answer != TMPEGAudio::AnswerRetry && answer != 0;
        return answer;
    };
    list.LoadPlaylist(path);
    if (unreadable)
        return;
    ReplaceSongs();
    // The songs are already loaded here, so their number is known and the loop only copies them
    // into the list.
    ProgressBar1->setMaximum(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const TMPEGAudio& song = list.Items(i);
        Songs.Append(song, song.FileName(), SongTotals::QueryFileSize(song.FileName()));
        ProgressBar1->setValue(i);
    }
    // No rows are held in this import, so the totals are worked out once, after the last song,
    // instead of for each.
    UpdateTotals();
}

// Here the songs' files are gone through one by one while the list fills, which can take long; so
// the rows are held, and the list and totals are refreshed at intervals.
void TForm1::ImportM3uPlaylist(const QString& path)
{
    // Must come before ReplaceSongs(): if reading the playlist throws, the user's list is still
    // whole.
    const QStringList songs = M3uPlaylist::Songs(path);
    ReplaceSongs();
    BatchRows(true);
    const auto done = qScopeGuard([this] { BatchRows(false); });
    ProgressBar1->setMaximum(int(songs.size()));
    for (int i = 0; i < songs.size(); ++i) {
        TMPEGAudio song;
        song.SetFileName(songs[i]);
        Songs.Append(song, song.FileName(), SongTotals::QueryFileSize(songs[i]));
        ProgressBar1->setValue(i);
        ShowProgressOfRows();
    }
}

// Starts a batch after its questions are settled: something to decode, a folder, and what becomes
// of existing WAV files. Until the last answer is in, a cancel leaves the list and the batch's
// state untouched.
void TForm1::ToolbarButton975Click()
{
    // One batch at a time: songs added meanwhile join the running one.
    if (batch_.Running())
        return;
    if (Songs.rowCount() == 0) {
        Warning(QStringLiteral("No files available to decode."));
        return;
    }
    if (!BrowseDir.Execute())
        return;
    // Leftovers go first, before the folder is looked through for existing files.
    WavNames::RemoveStaleParts(BrowseDir.Directory());
    const std::optional<WavNames::ExistingFiles> existing = AskAboutExistingFiles(BrowseDir.Directory());
    if (!existing)
        return;
    existingFiles_ = *existing;
    // Whatever an earlier batch left is dropped: a new name giver is made for the first song, and
    // the report of renames starts empty.
    names_.reset();
    renames_.clear();
    Panel4->show();
    pbTotal->setRange(0, Songs.rowCount());
    pbTotal->setValue(0);
    // Filled by DecodeNextSong(), which takes the folder just chosen from BrowseDir.
    OutputFolder.clear();
    // An engine that cannot start ends the batch; the guard shows why.
    auto abandon = qScopeGuard([this] { Panel4->hide(); });
    // The batch calls back for each song instead of getting a list, so songs added or removed
    // while it runs are taken into account.
    batch_.Start([this] { return DecodeNextSong(); });
    abandon.dismiss();
}

// The song the batch decodes next: always the first row, or none when the list is empty.
std::optional<DecodeBatch::Song> TForm1::DecodeNextSong()
{
    // Songs a running scan has found but not yet shown must be in the list before it is counted;
    // otherwise the batch could end too early.
    Songs.Flush();
    if (Songs.rowCount() == 0)
        return std::nullopt;
    // A folder chosen through "Add Directory" meanwhile takes over; a cancelled one (no folder) leaves the
    // batch's folder as it is rather than sending the songs to the root folder.
    if (!BrowseDir.Directory().isEmpty())
        OutputFolder = BrowseDir.Directory();
    CurrentInput = Songs.Path(0);
    // The names are given per folder, so a change of folder needs a new name giver. The renames of
    // the old one are saved first, as FinishBatch() reports those of the whole batch.
    if (!names_ || names_->Folder() != OutputFolder) {
        if (names_)
            renames_ << names_->Renames();
        names_.emplace(OutputFolder, existingFiles_);
    }
    const QString output = names_->For(CurrentInput);
    CurrentOutputName = Paths::FileNamePart(output);
    // Set before the messages are pumped, since the user can remove the row in that time.
    // SongDecoded() later finds the song's row by it.
    decodingRow_ = QPersistentModelIndex(Songs.index(0, 0));
    PumpMessages();
    // A song removed while the window repainted is not started.
    if (!decodingRow_.isValid())
        return DecodeNextSong();
    // Songs finished plus the rows still listed, this one among them: right also when the list changes.
    pbTotal->setMaximum(pbTotal->value() + Songs.rowCount());
    // With 3 songs finished and 7 listed the maximum is 10 and this is "File 4 of 10"; two songs
    // added meanwhile make the next one "File 5 of 12".
    lbCurrentSong->setText(QStringLiteral("&Exporting: %1 (File %2 of %3)").arg(NativePath::Readable(output)).arg(pbTotal->value() + 1).arg(pbTotal->maximum()));
    return DecodeBatch::Song{CurrentInput, output};
}

// Before a batch, when WAV files of its songs stand in `folder` already: replace them, keep both (the new files
// get numbered names), or no batch.
std::optional<WavNames::ExistingFiles> TForm1::AskAboutExistingFiles(const QString& folder)
{
    // All songs listed now are compared; songs added during the batch were not part of the
    // question but follow the same answer through existingFiles_.
    QStringList songs;
    for (int row = 0; row < Songs.rowCount(); ++row)
        songs << Songs.Path(row);
    const QStringList existing = WavNames::Existing(folder, songs);
    // With no name taken there is nothing to ask, and the batch starts straight away.
    if (existing.isEmpty())
        return WavNames::ExistingFiles::Replace;
    QStringList names;
    for (const QString& song : existing)
        names << Paths::WavFileName(song);
    const QString text = QStringLiteral("%1 of the WAV files to be written already exist in %2.\n\n"
                                        "Overwrite them, or keep both (the new files get numbered names)?")
                             .arg(existing.size())
                             .arg(folder);
    // Yes and No only carry the two choices and are relabelled to say what they do. Cancel is the
    // default, so Enter overwrites nothing, and closing the box ends in the default case: no
    // batch.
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

// Shows up to three reports, each only if it has something to tell: songs under another name,
// songs with an irregular stream, songs without a WAV file. The completion message comes in any
// case, after them.
void TForm1::FinishBatch()
{
    // Renames in earlier folders are in renames_ already; those of the last folder are still with
    // its name giver, which is dropped right after.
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
    // These songs did give a WAV file, unlike the failures below, and so they have a box of their
    // own.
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
    // The text names at most ten songs; the details hold the full list with paths.
    if (!failures.isEmpty())
        MessageBoxes::Show(QMessageBox::Warning, FailureReport(failures), QMessageBox::Ok, QMessageBox::Ok, FailureDetails(failures));
    MessageBoxes::Show(QMessageBox::Information, QStringLiteral("Completed Decoding Process!"), QMessageBox::Ok, QMessageBox::Ok);
    Panel4->hide();
    // The totals are reset as a whole at the end of the batch, and the panels then show the list
    // as it stands.
    Songs.ClearTotals();
    UpdateTotals();
    SetPanel(1, SongTotals::NoSelectionText);
}

// Passes the engine's state on to the batch, which can start the next song from here. The guard
// hides the progress box only if that throws; on the normal way it is dismissed.
void TForm1::DiskWriterNotifyPlayerState(int state)
{
    auto abandon = qScopeGuard([this] { Panel4->hide(); });  // the next song's engine cannot start
    batch_.PlayerState(state);
    abandon.dismiss();
}

// The row of the song that ended, if the user has not removed it meanwhile; the user's selection stays as it was
// (the list would select the row that follows).
void TForm1::SongDecoded()
{
    if (decodingRow_.isValid()) {
        const int finished = decodingRow_.row();
        const std::optional<int> selected = SelectedRow();
        // False both when nothing is selected and when the finished song is the selected one; the
        // two are told apart below, where only the second changes the panel.
        const bool keepSelection = selected && *selected != finished;
        // With row 0 finished and row 3 selected, the persistent index points to row 2 after the
        // removal, still the same song.
        const QPersistentModelIndex kept = keepSelection ? QPersistentModelIndex(Songs.index(*selected, 0)) : QPersistentModelIndex();
        {
            // Without this, each step of the removal would report rows to CollectionSelectItem(),
            // and the panel would end up with a neighbour's estimate.
            const QSignalBlocker quiet(Collection->selectionModel());
            Songs.RemoveRow(finished);
            Collection->clearSelection();
            if (keepSelection)
                Collection->selectionModel()->select(kept, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The blocked signals did not reach the view either, so it is told to repaint; otherwise
        // the old highlight could remain.
        Collection->viewport()->update();
        if (!keepSelection && selected)
            SetPanel(1, SongTotals::NoSelectionText);
    }
    // Counted even if the row was removed meanwhile. The bar's value doubles as the number of
    // finished songs, which DecodeNextSong() reads back, so it must go up by exactly one per song.
    pbTotal->setValue(pbTotal->value() + 1);
}

// Sets the scale for the song's bar; the offsets reported afterwards are measured against it.
void TForm1::DiskWriterNotifyInputPositionRange(quint32 range)
{
    pbCurrentSong->setMaximum(int(range));
}

void TForm1::DiskWriterNotifyInputPosition(quint32 offset, quint32)
{
    pbCurrentSong->setValue(int(offset));
    // Reports queued behind this one are handled by this pump, not each inside the one before: the nesting
    // stays flat however far the engine is ahead.
    if (pumpingPosition_)
        return;
    // Put back on leaving the scope, also by an exception; if it stayed true, no later report
    // would pump messages again and the window would stop responding to them.
    const QScopedValueRollback pumping(pumpingPosition_, true);
    PumpMessages();
}

void TForm1::Exit1Click()
{
    // Goes the same way as the window's close button.
    close();
}

void TForm1::Contents1Click()
{
    help_->ShowTopic(QStringLiteral("Welcome"));
}

void TForm1::FindMusic1Click()
{
    OpenInShell(FindMusicAddress);
}

void TForm1::OtherMp3Software1Click()
{
    // Not reached with an empty address: CreateActions() disables the menu item then.
    OpenInShell(MakerSiteAddress);
}

void TForm1::AboutTunmill1Click()
{
    // Modal: the main window takes no input until the box is closed.
    windows_.about->exec();
}
