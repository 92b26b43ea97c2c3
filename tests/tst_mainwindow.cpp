// The main window as a user meets it: the command line, adding, removing and clearing songs with the totals in
// the status bar, playlist import, drops, the folder scan, and the Help commands. Real windows on the offscreen
// platform; dialogs are answered as a user would.
#include "app/BatchBoxes.h"
#include "app/BatchProgressPanel.h"
#include "app/HelpPageTitles.h"
#include "app/OptionsDialog.h"
#include "app/Program.h"
#include "app/Translations.h"
#include "session/EngineTexts.h"
#include "session/NamePattern.h"
#include "shell/FileTypeKeys.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FolderDialog.h"
#include "platform/widgets/HelpViewer.h"
#include "platform/widgets/SearchAnimation.h"
#include "platform/widgets/Shell.h"
#include "shell/FileManagerVerb.h"
#include "songlist/SongTotals.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Fixtures.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QRegularExpression>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <QTreeView>
#include "tests/support/ListView.h"
#include <QUrl>

#include <memory>

namespace {

// The header of a 128 kbit/s frame at 44.1 kHz. 144 × 128,000 / 44,100 rounds down to 417, the
// frame length passed along with it throughout these tests; with another length the next header
// would not stand where this one says it does.
constexpr quint32 Layer3At128 = 0xFFFB9064;

// A valid song of exactly `size` bytes (frames of 417 bytes, zeros after them).
QByteArray songOfSize(int size)
{
    // The division drops the remainder: 1,048,576 bytes give 2,514 frames, which take 1,048,338
    // bytes, and 238 zeros fill the rest. A size below 417 would give zeros alone and so no valid
    // song.
    const QByteArray frames = Fixtures::frames(Layer3At128, 417, size / 417);
    return frames + QByteArray(size - frames.size(), '\0');
}

}  // namespace

// Each test drives one run of the program through app_: init() prepares it, the test queues
// answers for the dialogs it expects, starts the program, triggers commands and reads the window,
// and cleanup() fails the test if finish() reports a problem. An answer has to be queued before
// the step that opens its dialog, because a modal dialog holds up the test until it is closed.
// dir_ serves all the tests, so a file written by one is still there for the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithTheInitialTexts();
    void accessKeysDoNotClash();
    void germanTexts();
    void everyTextIsGerman();
    void statusPanelsHoldTheirTexts();
    void fitsASmallScreenAtDoubleScale();
    void everyControlHasAnAccessibleName();
    void buttonsHaveIcons();
    void renamedButtonsShowNoStandardIcon();
    void tabGoesThroughEveryControlInOrder();
    void commandLine_data();
    void commandLine();
    void sameFileTwiceIsListedOnce();
    void selectionEstimate_data();
    void selectionEstimate();
    void totalTime();
    void addSongRejectsMissingAndInvalidFiles();
    void addFileDialog();
    void addFileImportsAPlaylist();
    void removeRows();
    void clearAsks();
    void importM3u();
    void missingPlaylistEntries_data();
    void missingPlaylistEntries();
    void importPls();
    void importAddsToTheList();
    void unreadablePlaylistKeepsTheList_data();
    void unreadablePlaylistKeepsTheList();
    void playlistThatListsItself();
    void drops_data();
    void drops();
    void folderScan();
    void folderDialogOffersToMakeATypedFolder_data();
    void folderDialogOffersToMakeATypedFolder();
    void folderScanThatFindsNothing();
    void folderScanCancelled();
    void folderScanFindsNamesThatAreNotUtf8();
    void helpAndAbout();
    void webAddressWithoutABrowser();
    void firstRunQuestion();
    void fileManagerVerbCommands();

private:
    // Access keys that more than one control of a window, or item of a menu, takes.
    QStringList accessKeyClashes();
    // The first column shows the full path of a song, so comparing captions checks which files are
    // listed and in what order.
    QStringList captions() const;
    QStringList column(int column) const;
    void drop(const QList<QUrl>& urls);
    QString songPath(const QString& name) const { return dir_.filePath(name); }
    QTreeView* list() const { return app_.songView(); }

    QTemporaryDir dir_;
    // Declared after dir_ and therefore destroyed before it: the program is gone by the time its
    // songs' folder is removed.
    ProgramFixture app_;
};

// Runs once, before the first test. The folders come first because the songs are written into
// them; later tests copy or list these files but do not write over them.
void MainWindowTest::initTestCase()
{
    ProgramFixture::setUpProcess();
    QVERIFY(QDir(dir_.path()).mkpath("music/sub"));
    QVERIFY(QDir(dir_.path()).mkpath("My.Music"));
    QVERIFY(QDir(dir_.path()).mkpath("empty"));
    // Each of these songs is 40 frames, 16,680 bytes, and plays for about one second. Two.MP3 and
    // the folder My.Music are there for their names: a suffix in capitals, and a folder whose name
    // looks as if it had a suffix.
    for (const char* name : {"a.mp3", "b.mp3", "music/one.mp3", "music/Two.MP3", "music/sub/deep.mp3",
                             "My.Music/dotted.mp3"})
        Fixtures::writeFile(songPath(name), Fixtures::frames(Layer3At128, 417, 40));
    // The letter x repeated can form no frame header, so this file has the suffix of a song but is
    // refused when it is read. Tests that add the whole music folder must queue an answer for the
    // box this causes.
    Fixtures::writeFile(songPath("music/x.mp3"), QByteArray(2000, 'x'));
    Fixtures::writeFile(songPath("music/notes.txt"), "text");
    Fixtures::writeFile(songPath("Song.MP3"), Fixtures::frames(Layer3At128, 417, 40));
    // Whole hours and half hours, so that the totals in the status bar can be worked out by hand:
    // 3,600, 1,800 and 4,500 seconds.
    Fixtures::writeFile(songPath("hour.mp3"), Fixtures::streamOfSeconds(3600));
    Fixtures::writeFile(songPath("half-hour.mp3"), Fixtures::streamOfSeconds(1800));
    Fixtures::writeFile(songPath("long.mp3"), Fixtures::streamOfSeconds(4500));
    // The tag follows the audio, at the end of the file, where ID3v1 has its place. The songs
    // above have no tag, so this one tells a title that was read from a file name shown in its
    // stead.
    Fixtures::writeFile(songPath("tagged.mp3"), Fixtures::frames(Layer3At128, 417, 40) + Fixtures::id3v1("Tagged Title"));
}

void MainWindowTest::init()
{
    app_.init();
}

void MainWindowTest::cleanup()
{
    // The program is closed down here even when the test has failed half way, since Qt Test calls
    // cleanup() in that case too.
    const QString problems = app_.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QStringList MainWindowTest::column(int column) const
{
    QStringList texts;
    for (int row = 0; row < ListView::rows(list()); ++row)
        texts << ListView::text(list(), row, column);
    return texts;
}

QStringList MainWindowTest::captions() const
{
    return column(0);
}

void MainWindowTest::startsWithTheInitialTexts()
{
    app_.start();

    QCOMPARE(app_.window().windowTitle(), QStringLiteral("Tunmill v1.1"));
    QCOMPARE(app_.panelText(0), QStringLiteral("0 song(s)"));
    QCOMPARE(app_.panelText(1), QStringLiteral("Approx. Size As WAV: [n/a]"));
    QCOMPARE(app_.panelText(2), QStringLiteral("Total Space Needed: [n/a]"));
    QCOMPARE(app_.panelText(3), QStringLiteral("0 minute(s) or 0 hour(s)"));
    QVERIFY(app_.find<QWidget>("progressPanel")->isHidden());
    QCOMPARE(ListView::rows(list()), 0);
    QCOMPARE(column(0), QStringList());
    QStringList headers;
    // The other tests address columns by number: 0 for the path, 1 for the title, 2 for the
    // duration and 3 for the quality. A change of this order has to be carried over to them.
    for (int column = 0; column < list()->model()->columnCount(); ++column)
        headers << list()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Filename", "Title", "Duration", "Quality", "Status"}));
    QCOMPARE(app_.find<QAction>("importPlaylistAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(app_.find<QAction>("addSongsAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(app_.find<QAction>("removeSongAction")->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(app_.find<QAction>("helpContentsAction")->shortcut(), QKeySequence(Qt::Key_F1));
    // The key for Quit comes from the platform, so the expectation asks Qt for it instead of
    // spelling it out.
    QCOMPARE(app_.find<QAction>("exitAction")->shortcut(), QKeySequence(QKeySequence::Quit));
}

// Qt calls this once before the rows are run, so the playlists written between the rows are all on
// disk for every row. Their entries are relative and must be resolved against the playlist's
// folder.
void MainWindowTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("rows");
    Fixtures::writeFile(songPath("list.m3u"), "music/one.mp3\n");
    QTest::newRow("a.mp3, list.m3u, b.mp3: the playlist adds its songs")
        << QStringList{songPath("a.mp3"), songPath("list.m3u"), songPath("b.mp3")}
        << QStringList{songPath("a.mp3"), songPath("music/one.mp3"), songPath("b.mp3")};
    Fixtures::writeFile(songPath("list.pls"), "[playlist]\nNumberOfEntries=1\nFile1=a.mp3\n");
    // list.m3u brings music/one.mp3 and list.pls brings a.mp3; then b.mp3 is added, and the a.mp3
    // given last is dropped because it is listed already. The first mention of a song settles its
    // place.
    QTest::newRow("two playlists: both add, a song of both is listed once")
        << QStringList{songPath("list.m3u"), songPath("list.pls"), songPath("b.mp3"), songPath("a.mp3")}
        << QStringList{songPath("music/one.mp3"), songPath("a.mp3"), songPath("b.mp3")};
    // The folder's songs come in an order that ignores case: by plain character codes Two.MP3
    // would stand before one.mp3. notes.txt in the folder is passed over in silence, unlike a text
    // file named as an argument.
    QTest::newRow("a folder adds its MP3 files, not those of subfolders")
        << QStringList{songPath("music")} << QStringList{songPath("music/one.mp3"), songPath("music/Two.MP3")};
    QTest::newRow("Song.MP3 is an MP3 file") << QStringList{songPath("Song.MP3"), songPath("a.mp3")}
                                             << QStringList{songPath("Song.MP3"), songPath("a.mp3")};
    Fixtures::writeFile(songPath("CAPS.M3U"), "b.mp3\n");
    QTest::newRow("CAPS.M3U is a playlist") << QStringList{songPath("a.mp3"), songPath("CAPS.M3U")}
                                            << QStringList{songPath("a.mp3"), songPath("b.mp3")};
    // notes.txt is given first and its warning must not keep the two arguments after it from being
    // added. Going by the dot alone, My.Music would look like a file of an unknown type.
    QTest::newRow("a folder with a dot is scanned; other files are named in one warning")
        << QStringList{songPath("music/notes.txt"), songPath("a.mp3"), songPath("My.Music")}
        << QStringList{songPath("a.mp3"), songPath("My.Music/dotted.mp3")};
}

void MainWindowTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, rows);
    // The answer is queued before start() because the box can come up while the arguments are
    // being loaded.
    if (arguments.contains(songPath("music")))  // music/x.mp3 holds no MPEG audio
        app_.answerer().click(QMessageBox::Ok);
    const bool others = arguments.contains(songPath("music/notes.txt"));
    if (others)
        app_.answerer().click(QMessageBox::Ok);
    app_.start(arguments);
    // Loading may go on after start() returns. QTRY_COMPARE runs the event loop and compares again
    // until the rows match or its time is up.
    QTRY_COMPARE(captions(), rows);
    QVERIFY(app_.program().folderScanWindow.isHidden());
    if (others) {
        // The whole list of box texts is compared, so a second box of any kind would fail the row
        // as well.
        QCOMPARE(app_.answerer().texts(), QStringList{"Not an MP3 file or playlist: notes.txt"});
        QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
    }
}

void MainWindowTest::sameFileTwiceIsListedOnce()
{
    // The third path differs as text and becomes the same file only when "music/.." is resolved,
    // so comparing the arguments as strings would list the song twice.
    app_.start({songPath("hour.mp3"), songPath("hour.mp3"), songPath("music/../hour.mp3")});
    QTRY_COMPARE(ListView::rows(list()), 1);
    QCOMPARE(app_.panelText(0), QStringLiteral("1 song(s)"));
    // Counted once: with the two duplicates the total would be 10,800 seconds.
    QCOMPARE(app_.window().totalSeconds(), 3600);
    // An hour at 44.1 kHz, two channels, 16 bits: 635,040,044 bytes.
    QCOMPARE(app_.window().totalBytes(), qint64(635040044));
    // 3,600 × 44,100 × 4 + 44 is 635,040,044 bytes. Divided by 1,024 that is 620,156.3, and the
    // fraction is dropped.
    QCOMPARE(app_.panelText(2), QStringLiteral("Total Space Needed: 620,156 kb"));
}

void MainWindowTest::selectionEstimate_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    // From what the file holds: playing time × rate × channels × 2 bytes, and the header.
    QTest::newRow("1 MiB at 128 kbit/s: 65 s at 44.1 kHz, stereo") << 1048576 << "Approx. Size As WAV: 11,197 kb";
    // 42 frames of 576 samples at 24 kHz last 1.008 seconds, taken as 1. 24,000 samples × 2 bytes
    // + 44 is 48,044 bytes, or 46.9 kb, shown as 46. The row above works out alike: 65 × 44,100 ×
    // 4 + 44 is 11,466,044 bytes, shown as 11,197 kb.
    QTest::newRow("1,023 bytes at 8 kbit/s: 1 s at 24 kHz, mono") << 1023 << "Approx. Size As WAV: 46 kb";
}

void MainWindowTest::selectionEstimate()
{
    QFETCH(int, size);
    QFETCH(QString, text);
    // 1,023 bytes hold 42 frames of 24 bytes (MPEG-2 layer III, 8 kbit/s) and 15 bytes more.
    const QByteArray bytes = size > 1023 ? songOfSize(size)
                                         : Fixtures::frames(0xFFF314C4, 24, 42) + QByteArray(15, '\0');
    // Guards the arithmetic of the fixture: 42 × 24 + 15 must come to 1,023, or the expected text
    // would belong to another file.
    QCOMPARE(bytes.size(), size);
    const QString path = Fixtures::writeFile(songPath("sized.mp3"), bytes);
    app_.start({path});
    QTRY_COMPARE(ListView::rows(list()), 1);
    // The estimate in panel 1 is that of the selected song, so a row has to be selected before it
    // is read.
    ListView::select(list(), 0);
    QCOMPARE(app_.panelText(1), text);
    // With one song in the list the total equals its estimate. mid(21) cuts off "Approx. Size As
    // WAV: ", which is 21 characters long, and leaves for example "11,197 kb".
    QCOMPARE(app_.panelText(2), QStringLiteral("Total Space Needed: ") + text.mid(21));
}

void MainWindowTest::totalTime()
{
    app_.start({songPath("hour.mp3"), songPath("half-hour.mp3"), songPath("long.mp3")});
    QTRY_COMPARE(ListView::rows(list()), 3);
    // Minutes go past 59, from 100 minutes on with hours; a Xing header makes the bit rate "VBR".
    QCOMPARE(column(2), (QStringList{"60:00", "30:00", "75:00"}));
    QCOMPARE(column(3), (QStringList{"VBR", "VBR", "VBR"}));
    // 60 + 30 + 75 minutes make 165, and 165 / 60 is 2.75 hours. Removing the 75-minute song must
    // take exactly its share away again, which leaves 90 minutes or 1.50 hours.
    QCOMPARE(app_.panelText(3), QStringLiteral("165:00 minute(s) or 2.75 hour(s)"));
    ListView::select(list(), 2);
    QVERIFY(app_.trigger("removeSongAction"));
    QCOMPARE(app_.panelText(3), QStringLiteral("90:00 minute(s) or 1.50 hour(s)"));
}

void MainWindowTest::addSongRejectsMissingAndInvalidFiles()
{
    app_.start();
    // One answer for each box: the missing file is reported in the first, the invalid one in the
    // second. The texts are compared in that order further down.
    app_.answerer().click(QMessageBox::Ok);
    app_.addSongs({songPath("missing.mp3")});
    // A file that holds no MPEG audio: one box, no offer to read it again.
    app_.answerer().click(QMessageBox::Ok);
    app_.addSongs({songPath("music/x.mp3")});
    QCOMPARE(app_.answerer().texts(), (QStringList{"missing.mp3 does not exist.", "x.mp3 is not a valid MP3."}));
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
    QCOMPARE(app_.answerer().boxes().first().title, QStringLiteral("Tunmill"));
    QCOMPARE(ListView::rows(list()), 0);
    QCOMPARE(app_.panelText(0), QStringLiteral("0 song(s)"));
}

void MainWindowTest::addFileDialog()
{
    app_.start();
    app_.answerer().choose({songPath("tagged.mp3")});
    QVERIFY(app_.trigger("addFileButton"));
    // The second command opens the file dialog as well, this time to be cancelled. The single row
    // checked afterwards is therefore the song of the first command, neither lost nor doubled.
    app_.answerer().cancel();
    QVERIFY(app_.trigger("addSongsAction"));
    QCOMPARE(captions(), QStringList{songPath("tagged.mp3")});
    QCOMPARE(column(1), QStringList{"Tagged Title"});
    // These frames share one bit rate and have no Xing header, so the rate itself is shown where
    // the long streams show "VBR".
    QCOMPARE(column(3), QStringList{"128 kbit"});
    QCOMPARE(app_.panelText(0), QStringLiteral("1 song(s)"));
}

// A playlist chosen in Add File is imported, not refused as an MP3 that is none.
void MainWindowTest::addFileImportsAPlaylist()
{
    const QString playlist = Fixtures::writeFile(songPath("chosen.m3u"), "a.mp3\nb.mp3\n");
    app_.start();
    app_.answerer().choose({playlist});
    QVERIFY(app_.trigger("addFileButton"));
    QTRY_COMPARE(ListView::rows(list()), 2);
    QCOMPARE(captions(), (QStringList{songPath("a.mp3"), songPath("b.mp3")}));
    // Answering the file dialog leaves no entry among the texts, so an empty list means that no
    // message box came up.
    QCOMPARE(app_.answerer().texts(), QStringList());
}

void MainWindowTest::removeRows()
{
    // The song in the middle is much longer than its neighbours, so its estimate cannot be
    // mistaken for theirs when the selection moves.
    const QString big = Fixtures::writeFile(songPath("big.mp3"), songOfSize(1048576));
    app_.start({songPath("a.mp3"), big, songPath("b.mp3")});
    QTRY_COMPARE(ListView::rows(list()), 3);


    // Nothing has been selected yet, so the command can only say so; the three rows are still
    // there for the steps below.
    app_.answerer().click(QMessageBox::Ok);
    QVERIFY(app_.trigger("removeFileButton"));
    QCOMPARE(app_.answerer().texts(), QStringList{"Please select a file to remove!"});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Information);

    // A middle row: the following row is selected and its estimate shown.
    ListView::select(list(), 0);
    QVERIFY(app_.trigger("removeSongAction"));
    QCOMPARE(captions(), (QStringList{big, songPath("b.mp3")}));
    QVERIFY(ListView::isSelected(list(), 0));
    // This is the estimate of big.mp3, which moved up from row 1 to row 0. The old text of a.mp3
    // left standing would fail here.
    QCOMPARE(app_.panelText(1), QStringLiteral("Approx. Size As WAV: 11,197 kb"));
    // The last row: nothing is selected afterwards.
    ListView::select(list(), 1);
    QVERIFY(app_.trigger("removeSongAction"));
    QCOMPARE(captions(), QStringList{big});
    QVERIFY(ListView::noneSelected(list()));
    QCOMPARE(app_.panelText(1), QStringLiteral("Approx. Size As WAV: [n/a]"));
    QCOMPARE(app_.panelText(0), QStringLiteral("1 song(s)"));
    // What remains is the size of big.mp3 alone, 11,466,044 bytes: each removal has taken off what
    // its song had added, the header's 44 bytes included.
    QCOMPARE(app_.window().totalBytes(), 65 * 44100 * 4 + 44);
}

void MainWindowTest::clearAsks()
{
    app_.start({songPath("hour.mp3")});
    QTRY_COMPARE(ListView::rows(list()), 1);
    // The button and the menu command ask the same question. The first is answered No and must
    // leave the song in place, so that the second still has something to clear.
    app_.answerer().click(QMessageBox::No);
    QVERIFY(app_.trigger("clearAllButton"));
    QCOMPARE(ListView::rows(list()), 1);
    app_.answerer().click(QMessageBox::Yes);
    QVERIFY(app_.trigger("clearAllSongsAction"));
    QCOMPARE(app_.answerer().texts(), QStringList(2, "Are you sure you would like to clear all files?"));
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Question);
    QCOMPARE(ListView::rows(list()), 0);
    // An emptied list has to show the same four texts as a program just started, with "[n/a]" and
    // not a size of zero.
    QCOMPARE(app_.panelText(0), QStringLiteral("0 song(s)"));
    QCOMPARE(app_.panelText(1), QStringLiteral("Approx. Size As WAV: [n/a]"));
    QCOMPARE(app_.panelText(2), QStringLiteral("Total Space Needed: [n/a]"));
    QCOMPARE(app_.panelText(3), QStringLiteral("0 minute(s) or 0 hour(s)"));
}

void MainWindowTest::importM3u()
{
    // The playlist lies in music, so one.mp3 is found beside it and ..\a.mp3 one folder up, while
    // b.mp3 is given by its full path. A comment, an empty line and notes.txt are mixed in, and
    // the last line has no line end.
    const QString playlist = Fixtures::writeFile(songPath("music/list.m3u"),
        "#EXTM3U\r\none.mp3\r\n\r\n..\\a.mp3\r\n" + songPath("b.mp3").toUtf8() + "\r\nnotes.txt\r\nTwo.MP3\r\nsub/deep.mp3");
    app_.start();
    app_.answerer().choose({playlist});
    QVERIFY(app_.trigger("importPlaylistAction"));
    QCOMPARE(captions(), (QStringList{songPath("music/one.mp3"), songPath("a.mp3"), songPath("b.mp3"), songPath("music/Two.MP3"),
                                      songPath("music/sub/deep.mp3")}));
    QCOMPARE(app_.panelText(0), QStringLiteral("5 song(s)"));
    QCOMPARE(app_.find<QProgressBar>("importProgressBar")->value(), 0);
    // The bar counts the five songs, not the lines of the file: notes.txt, the comment and the
    // empty line are no steps of the import.
    QCOMPARE(app_.find<QProgressBar>("importProgressBar")->maximum(), 5);
    QTRY_VERIFY(app_.find<QProgressBar>("importProgressBar")->isHidden());  // shown only while a playlist is imported
}

void MainWindowTest::missingPlaylistEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // A song that exists stands between two that do not, so both the going on after a missing
    // entry and the gathering of names into one warning are put to the test.
    QTest::newRow(".m3u") << "missing.m3u" << QByteArray("gone.mp3\na.mp3\nlost.mp3\n");
    QTest::newRow(".pls") << "missing.pls" << QByteArray("[playlist]\nNumberOfEntries=3\nFile1=gone.mp3\nFile2=a.mp3\nFile3=lost.mp3\n");
}

// Entries whose file is missing add no row; both are named in one warning.
void MainWindowTest::missingPlaylistEntries()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString playlist = Fixtures::writeFile(songPath(name), content);
    app_.start();
    app_.answerer().click(QMessageBox::Ok);
    // Called directly, without the file dialog, so the one answer queued above belongs to the
    // warning.
    app_.window().importPlaylistFile(playlist);
    QVERIFY(app_.settle());
    // The names are shown without their folders and in the order of the playlist. Both playlist
    // types must lead to the same words.
    QCOMPARE(app_.answerer().texts(), QStringList{"Songs of the playlist that do not exist or are not files: gone.mp3, lost.mp3"});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
    QCOMPARE(captions(), QStringList{songPath("a.mp3")});
}

void MainWindowTest::importPls()
{
    // The second entry is written with a backslash, which has to be turned into a folder separator
    // for .pls files as it is for .m3u.
    const QString playlist = Fixtures::writeFile(songPath("list.pls"),
        "[playlist]\nNumberOfEntries=3\nFile1=a.mp3\nFile2=music\\one.mp3\nFile3=tagged.mp3\n");
    app_.start({playlist});
    QTRY_COMPARE(captions(), (QStringList{songPath("a.mp3"), songPath("music/one.mp3"), songPath("tagged.mp3")}));
    // The loader's items have no fall-back titles: an untagged song shows its file name.
    QCOMPARE(column(1), (QStringList{"a.mp3", "one.mp3", "Tagged Title"}));
}

void MainWindowTest::importAddsToTheList()
{
    const QString playlist = Fixtures::writeFile(songPath("one.m3u"), "hour.mp3\n");
    app_.start({songPath("half-hour.mp3"), playlist});
    QTRY_COMPARE(captions(), (QStringList{songPath("half-hour.mp3"), songPath("hour.mp3")}));
    // 1,800 seconds from the song on the command line and 3,600 from the playlist: the import adds
    // to the totals and does not start them afresh.
    QCOMPARE(app_.window().totalSeconds(), 5400);
    QCOMPARE(app_.panelText(3), QStringLiteral("90:00 minute(s) or 1.50 hour(s)"));
    // A playlist written in capitals is a playlist too; a song listed already is not added again.
    app_.window().importPlaylistFile(Fixtures::writeFile(songPath("LIST.M3U"), "a.mp3\nhour.mp3\n"));
    QVERIFY(app_.settle());
    QCOMPARE(captions(), (QStringList{songPath("half-hour.mp3"), songPath("hour.mp3"), songPath("a.mp3")}));
    QCOMPARE(app_.panelText(0), QStringLiteral("3 song(s)"));
    // A playlist that does not exist changes nothing.
    app_.window().importPlaylistFile(songPath("none.m3u"));
    QVERIFY(app_.settle());
    QCOMPARE(ListView::rows(list()), 3);
}

// A playlist that cannot be read leaves the list as it was, after saying why.
void MainWindowTest::unreadablePlaylistKeepsTheList_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow(".m3u") << "locked.m3u";
    QTest::newRow(".pls") << "locked.pls";
}

// Its own entry is named in one warning, not asked about again and again; the songs load.
void MainWindowTest::playlistThatListsItself()
{
    // self.pls stands between the two songs. Since a playlist inside a playlist is named and not
    // opened, reading cannot run in a circle, and b.mp3 after it must still be reached.
    const QString playlist = Fixtures::writeFile(
        songPath("self.pls"), "[playlist]\nNumberOfEntries=3\nFile1=a.mp3\nFile2=self.pls\nFile3=b.mp3\n");
    app_.start();
    app_.answerer().click(QMessageBox::Ok);
    app_.window().importPlaylistFile(playlist);
    QVERIFY(app_.settle());
    QCOMPARE(captions(), (QStringList{songPath("a.mp3"), songPath("b.mp3")}));
    QCOMPARE(app_.answerer().texts(), QStringList{"Playlists named in a playlist are not read: self.pls"});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
}

void MainWindowTest::unreadablePlaylistKeepsTheList()
{
    QFETCH(QString, name);
    // QTemporaryDir makes its folder for the owner alone. Others need read and search rights here,
    // or a.mp3 and the playlist would be out of reach for another user and the refusal would come
    // from the folder instead of the file.
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    // The same text serves both types: b.mp3 is named once in the form of a .pls entry and once as
    // a plain line. Were the file read after all, whichever reader took it would find a song.
    const QString playlist = Fixtures::writeFile(songPath(name), "[playlist]\nNumberOfEntries=1\nFile1=b.mp3\nb.mp3\n");
    QFile::setPermissions(playlist, QFileDevice::Permissions{});
    app_.start({songPath("a.mp3")});
    QTRY_COMPARE(ListView::rows(list()), 1);
    app_.answerer().click(QMessageBox::Ok);
    {
        // File modes do not hold back the superuser, so the import runs inside this scope.
        // settle() is called within it as well, because work the import has put off must meet the
        // same rights; the checks come after it ends.
        const Fixtures::Unprivileged rights;
        // The failure has to end in a message box and must not leave the test function, which is
        // why the call goes through guarded().
        guarded([&] { app_.window().importPlaylistFile(playlist); });
        QVERIFY(app_.settle());
    }
    QCOMPARE(app_.answerer().texts(), QStringList{QStringLiteral("Cannot open file \"%1\". Permission denied.").arg(playlist)});
    QCOMPARE(captions(), QStringList{songPath("a.mp3")});
    QCOMPARE(app_.panelText(0), QStringLiteral("1 song(s)"));
}

void MainWindowTest::drops_data()
{
    // A row gives the paths dropped, the list afterwards and the warning expected, an empty text
    // standing for none. The list begins with a.mp3, which drops() loads before it drops anything.
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("warning");
    QTest::newRow("an MP3 file is added") << QStringList{songPath("b.mp3")} << QStringList{songPath("a.mp3"), songPath("b.mp3")} << "";
    QTest::newRow("Song.MP3 is added") << QStringList{songPath("Song.MP3")} << QStringList{songPath("a.mp3"), songPath("Song.MP3")} << "";
    Fixtures::writeFile(songPath("DROP.M3U"), "b.mp3\n");
    QTest::newRow("DROP.M3U adds its songs") << QStringList{songPath("DROP.M3U")} << QStringList{songPath("a.mp3"), songPath("b.mp3")} << "";
    // Songs are added in the order of the dropped items: first the two of the folder, then b.mp3.
    // The text file dropped by name is reported, the one inside the folder is not.
    QTest::newRow("a folder is scanned as on the command line; other files are named once")
        << QStringList{songPath("music/notes.txt"), songPath("music"), songPath("b.mp3")}
        << QStringList{songPath("a.mp3"), songPath("music/one.mp3"), songPath("music/Two.MP3"), songPath("b.mp3")}
        << "Not an MP3 file or playlist: notes.txt";
}

// Plays a drag by sending the events straight to the viewport, the part of an item view that
// receives them. sendEvent() returns once the event is handled, so the mime data can live on the
// stack. A check that fails in here ends only this helper, and the calling test goes on.
void MainWindowTest::drop(const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QWidget* viewport = list()->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // The enter event has to be accepted first: a real drag offers the drop only to a widget that
    // has agreed to it.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(app_.settle());
}

void MainWindowTest::drops()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, rows);
    QFETCH(QString, warning);
    app_.start({songPath("a.mp3")});
    if (dropped.contains(songPath("music")))  // music/x.mp3 holds no MPEG audio
        app_.answerer().click(QMessageBox::Ok);
    // The row with the folder and the text file meets two boxes, one for x.mp3 and one for
    // notes.txt, so two answers are queued for it.
    if (!warning.isEmpty())
        app_.answerer().click(QMessageBox::Ok);
    // Waits for the song of the command line before dropping; otherwise the dropped songs could
    // come first in the list.
    QTRY_COMPARE(ListView::rows(list()), 1);
    QList<QUrl> urls;
    for (const QString& path : dropped)
        urls << QUrl::fromLocalFile(path);
    drop(urls);
    QTRY_COMPARE(captions(), rows);
    // The box about x.mp3 is among the texts too. The filter leaves only the warning under test,
    // and comparing the whole filtered list shows that it came once.
    QTRY_COMPARE(app_.answerer().texts().filter("Not an MP3"), warning.isEmpty() ? QStringList() : QStringList{warning});
}

void MainWindowTest::folderDialogOffersToMakeATypedFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");  // to "Make it?"; NoButton where nobody is asked
    QTest::addColumn<bool>("chosen");
    // The chosen column also says whether the folder exists afterwards: "music" did before,
    // "out/new" is made together with its parent, and "out/not made" must not appear on disk.
    QTest::newRow("a folder that exists") << "music" << int(QMessageBox::NoButton) << true;
    QTest::newRow("a new folder, made") << "out/new" << int(QMessageBox::Yes) << true;
    QTest::newRow("a new folder, not made: the dialog stays") << "out/not made" << int(QMessageBox::No) << false;
}

// A folder typed into the folder dialog is the folder chosen; one that does not exist is offered to be made,
// never passed over for the folder the dialog shows.
void MainWindowTest::folderDialogOffersToMakeATypedFolder()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, chosen);
    app_.start();
    app_.answerer().answer([typed](QDialog* dialog) {
        // The name Qt gives the edit field of its own file dialog. A dialog without such a field
        // is not the one meant, and returning false declines it.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit == nullptr)
            return false;
        edit->setText(typed);
        // Queued, so that accept() runs after this function has returned. Called directly, it
        // could open the "Make it?" box while the answer to the first dialog is still being given.
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        return true;
    });
    if (answer == QMessageBox::Yes)
        app_.answerer().click(QMessageBox::Yes);
    // No: the folder dialog is still open, and is then cancelled (a dialog is answered once, so from here).
    if (answer == QMessageBox::No)
        app_.answerer().answer([](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            // Takes only a message box that belongs to a file dialog, since the next line but one
            // closes that parent as well.
            if (box == nullptr || qobject_cast<QFileDialog*>(box->parentWidget()) == nullptr)
                return false;
            // The two calls run in the order they are queued: No closes the question, then reject
            // closes the folder dialog, which must still be open. reject is called by its name
            // because parentWidget() returns a plain QWidget, which has no such slot.
            QMetaObject::invokeMethod(box->button(QMessageBox::No), &QAbstractButton::click, Qt::QueuedConnection);
            QMetaObject::invokeMethod(box->parentWidget(), "reject", Qt::QueuedConnection);
            return true;
        });
    FolderDialog dialog(&app_.window());
    QCOMPARE(dialog.execute(QStringLiteral("Choose"), dir_.path()), chosen);
    // After a cancelled dialog the directory is empty and not the folder it was showing, so a
    // caller cannot take the starting folder for a choice.
    QCOMPARE(dialog.directory(), chosen ? songPath(typed) : QString());
    QCOMPARE(QFileInfo(songPath(typed)).isDir(), chosen);
    if (answer != QMessageBox::NoButton)
        QCOMPARE(app_.answerer().texts(), QStringList{"The folder " + songPath(typed) + " does not exist.\n\nMake it?"});
}

void MainWindowTest::folderScan()
{
    app_.start();
    app_.answerer().choose({songPath("music")});
    app_.answerer().click(QMessageBox::Ok);  // "x.mp3 is not a valid MP3."
    QVERIFY(app_.trigger("addDirectoryButton"));
    // As on the command line, deep.mp3 in the subfolder is left out and x.mp3 adds no row.
    QCOMPARE(captions(), (QStringList{songPath("music/one.mp3"), songPath("music/Two.MP3")}));
    QCOMPARE(app_.answerer().texts().last(), QStringLiteral("x.mp3 is not a valid MP3."));
    QCOMPARE(app_.panelText(0), QStringLiteral("2 song(s)"));
    QVERIFY(app_.panelText(2) != QStringLiteral("Total Space Needed: [n/a]"));
    QVERIFY(list()->isVisible());
    QVERIFY(app_.program().folderScanWindow.isHidden());
    // Hiding the window is not enough: its animation has to be stopped as well, or it would go on
    // running unseen.
    QVERIFY(!app_.program().folderScanWindow.animation->active());
    // A cancelled folder dialog shows no scan window.
    app_.answerer().cancel();
    QVERIFY(app_.trigger("addDirectoryAction"));
    QVERIFY(app_.program().folderScanWindow.isHidden());
    QCOMPARE(ListView::rows(list()), 2);
}

void MainWindowTest::folderScanThatFindsNothing()
{
    app_.start();
    app_.answerer().choose({songPath("empty")});
    // No answer is queued beyond the folder itself: a folder without songs ends the scan without a
    // question.
    QVERIFY(app_.trigger("addDirectoryButton"));
    QVERIFY(app_.program().folderScanWindow.isHidden());
    QCOMPARE(ListView::rows(list()), 0);
}

// The window answers during a scan: the scan window's Cancel, pressed while a song's read-error question is open,
// stops the scan at once; the songs found before stay listed, nothing more is asked.
void MainWindowTest::folderScanCancelled()
{
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    QVERIFY(QDir(dir_.path()).mkpath("cancel"));
    // QFile::copy() does not write over an existing file, so the folder must not hold these names
    // yet. Three copies are needed: one found before the cancel, one that raises the question and
    // one that must not be reached.
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        QVERIFY(QFile::copy(songPath("a.mp3"), songPath("cancel/") + name));
    // b.mp3 loses all its rights and therefore cannot be opened, which brings up the read-error
    // question in the middle of the scan.
    QFile::setPermissions(songPath("cancel/b.mp3"), QFileDevice::Permissions{});
    app_.start();
    app_.answerer().choose({songPath("cancel")});
    app_.answerer().answer([this](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // The scan window must be visible for this to be the box meant: the question asked while
        // the scan is under way.
        if (box == nullptr || !app_.program().folderScanWindow.isVisible())
            return false;
        // Cancel is pressed at once, while the question is still open, and Retry is queued to
        // follow it. Retry is the answer that would ask again for as long as the file cannot be
        // read, so a single box at the end proves that the cancel outweighs it.
        app_.program().folderScanWindow.findChild<QDialogButtonBox*>("scanButtons")->button(QDialogButtonBox::Cancel)->click();
        QMetaObject::invokeMethod(box->button(QMessageBox::Retry), &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    });
    {
        const Fixtures::Unprivileged rights;
        QVERIFY(app_.trigger("addDirectoryButton"));
    }
    // a.mp3 was added before the cancel and stays. c.mp3 could be read without trouble, so its
    // absence shows that the scan really stopped there.
    QCOMPARE(captions(), QStringList{songPath("cancel/a.mp3")});
    QCOMPARE(app_.answerer().boxes().size(), 1);
    QVERIFY(app_.program().folderScanWindow.isHidden());
    QVERIFY(!app_.program().folderScanWindow.animation->active());
}

// A name on disk that is not UTF-8 is listed (with U+FFFD where its bytes are not UTF-8) and read by its bytes.
void MainWindowTest::folderScanFindsNamesThatAreNotUtf8()
{
    Fixtures::ByteNamedDir folder;
    // The byte E9 followed by a full stop is not valid UTF-8. The path is kept as bytes, because
    // the text shown in the list no longer tells which byte stood there.
    const QByteArray raw = Fixtures::writeFileNamed(folder.path(), "caf\xE9.mp3", Fixtures::readFile(songPath("a.mp3")));
    QVERIFY(QFile::copy(songPath("a.mp3"), folder.filePath("good.mp3")));
    app_.start();
    app_.answerer().choose({folder.path()});
    QVERIFY(app_.trigger("addDirectoryButton"));
    QCOMPARE(column(0), (QStringList{folder.path() + "/caf\uFFFD.mp3", folder.filePath("good.mp3")}));
    // Both files hold the same bytes. Equal durations mean that the file was opened by its real
    // name; a path rebuilt from the caption with U+FFFD would lead nowhere.
    QCOMPARE(column(2).first(), column(2).last());  // read: the same playing time as its copy
    QCOMPARE(column(3).first(), column(3).last());
    // Dropped by a file manager: the URL carries the bytes percent-encoded.
    const QString listed = column(0).first();
    ListView::select(list(), 0);
    QVERIFY(app_.trigger("removeSongAction"));
    // The byte becomes %E9 while the slashes stay as they are. fromEncoded() takes the result as
    // it stands, whereas fromLocalFile() would need a QString, in which the byte has already been
    // replaced.
    drop({QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"))});
    QTRY_COMPARE(column(0).size(), 2);
    // The row was removed before the drop, so the last row is new, and it must have the same
    // caption as when the scan found it.
    QCOMPARE(column(0).last(), listed);
}

namespace {

// "Alt+X" for each text with an access key, as `where` names it; the keys that more than one text takes.
QStringList clashes(const QList<QPair<QString, QString>>& texts)
{
    QMap<QString, QStringList> byKey;
    for (const auto& [where, text] : texts)
        if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty())
            byKey[key.toString()] << where + u':' + text;
    QStringList clashes;
    for (auto key = byKey.begin(); key != byKey.end(); ++key)
        if (key.value().size() > 1)
            clashes << key.key() + u' ' + key.value().join(QStringLiteral(", "));
    return clashes;
}

// The texts a window's access keys come from: its menu bar's titles, buttons, labels and group boxes (menus apart).
QList<QPair<QString, QString>> windowTexts(QWidget* window)
{
    QList<QPair<QString, QString>> texts;
    // Only a main window has a menu bar. Its titles compete with the keys of the window's
    // controls; the items inside a menu do not, since their keys count only while the menu is
    // open.
    if (auto* main = qobject_cast<QMainWindow*>(window))
        for (QAction* menu : main->menuBar()->actions())
            texts << qMakePair(QStringLiteral("menu"), menu->text());
    // The window's own widgets, not those of the windows it owns.
    const auto own = [window](QWidget* widget) { return widget->window() == window; };
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (own(button))
            texts << qMakePair(button->objectName(), button->text());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (own(label))
            texts << qMakePair(label->objectName(), label->text());
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (own(group))
            texts << qMakePair(group->objectName(), group->title());
    return texts;
}

}  // namespace

// Alt + a letter reaches one thing: no two menus, no two items of one menu, no two controls of one window share
// an access key.
QStringList MainWindowTest::accessKeyClashes()
{
    // Needs a started program: the options dialog is looked up among the children of the main
    // window. The result names the window or menu for each clash, so a failing test shows them all
    // together.
    QStringList found;
    for (QWidget* window : QList<QWidget*>{&app_.window(), &app_.program().previewWindow, &app_.program().tagEditor,
                                           &app_.program().aboutDialog, &app_.program().folderScanWindow,
                                           app_.window().findChild<OptionsDialog*>()})
        for (const QString& clash : clashes(windowTexts(window)))
            found << window->objectName() + ": " + clash;
    // Each menu is examined by itself, so the same letter may be used in two different menus.
    for (QMenu* menu : app_.window().findChildren<QMenu*>()) {
        QList<QPair<QString, QString>> items;
        for (QAction* action : menu->actions())
            items << qMakePair(action->objectName(), action->text());
        for (const QString& clash : clashes(items))
            found << menu->objectName() + ": " + clash;
    }
    return found;
}

void MainWindowTest::accessKeysDoNotClash()
{
    app_.start();
    QVERIFY2(accessKeyClashes().isEmpty(), qPrintable(accessKeyClashes().join("; ")));
    // Alt+F opens the File menu.
    QCOMPARE(QKeySequence::mnemonic(app_.find<QMenu>("fileMenu")->title()), QKeySequence(Qt::ALT | Qt::Key_F));
}

// Each status panel is wide enough for what it shows of a very long list: nothing is cut off ("2000 song(s").
void MainWindowTest::statusPanelsHoldTheirTexts()
{
    app_.start();
    // Values far beyond an ordinary list, up to 3 GiB for one song and 20 TiB for all. The shifts
    // start from 64-bit constants because an int could not hold the results.
    const QList<std::pair<int, QString>> texts{
        {0, SongTotals::songCountText(2000)},
        {0, SongTotals::songCountText(100000)},
        {1, SongTotals::selectionEstimateText(Q_INT64_C(3) << 30)},
        {2, SongTotals::totalSpaceText(Q_INT64_C(20) << 40)},
    };
    for (const auto& [panel, text] : texts) {
        const auto* label = app_.find<QLabel>(QStringLiteral("statusPanel%1").arg(panel));
        // Compares the width inside the label's frame with the width of the text in the label's
        // own font, so a larger font or wider frame is taken into account.
        QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(text), qPrintable(text));
    }
}

// In German (LANG=de_DE.UTF-8), menus, boxes, the help pages and Qt's own buttons speak German, and the access
// keys still do not clash; English stays the texts' own language.
// At twice the scale on a 1280 × 800 screen the window has 640 by 400 of its own pixels: its smallest size fits
// there (the panels share what is left, the columns shrink), in English and in German.
void MainWindowTest::fitsASmallScreenAtDoubleScale()
{
    // English runs first, before the translation is installed. German words tend to be longer and
    // can widen buttons and labels, so one language does not answer for the other.
    for (const bool german : {false, true}) {
        if (german)
            Translations::install(QLocale(QLocale::German, QLocale::Germany));
        // Takes the translation away at the end of each pass, and also when a check fails and
        // leaves the function early. In the English pass there is none to remove.
        const auto english = qScopeGuard([] { Translations::remove(); });
        app_.start({songPath("a.mp3")});
        QTRY_COMPARE(ListView::rows(list()), 1);
        // The larger of the two in each direction: the layout's own minimum, and any minimum set
        // on the window by hand.
        const QSize smallest = app_.window().minimumSizeHint().expandedTo(app_.window().minimumSize());
        // The limits stay 20 pixels in width and 40 in height below the 640 by 400 available,
        // which leaves room for what surrounds the window.
        QVERIFY2(smallest.width() <= 620 && smallest.height() <= 360,
                 qPrintable(QStringLiteral("%1 × %2").arg(smallest.width()).arg(smallest.height())));
        // The next pass needs a window built anew in the other language, so this one is closed
        // down first.
        app_.stop();
    }
}

void MainWindowTest::germanTexts()
{
    Translations::install(QLocale(QLocale::German, QLocale::Germany));
    const auto english = qScopeGuard([] { Translations::remove(); });
    app_.start();
    QCOMPARE(app_.find<QMenu>("fileMenu")->title(), QStringLiteral("&Datei"));
    QCOMPARE(app_.find<QMenu>("toolsMenu")->title(), QStringLiteral("E&xtras"));
    QCOMPARE(app_.find<QMenu>("helpMenu")->title(), QStringLiteral("&Hilfe"));
    QCOMPARE(app_.find<QAction>("decodeButton")->text(), QStringLiteral("Dateien de&kodieren"));
    QCOMPARE(app_.panelText(0), QStringLiteral("0 Titel"));
    QCOMPARE(list()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Dateiname"));
    // The first-run question, and a button Qt draws.
    QCOMPARE(QCoreApplication::translate("FileManagerVerbBoxes", "Would you like Tunmill to add options to your file manager for you to decode MP3s?"),
             QStringLiteral("Soll Tunmill Ihrem Dateimanager Einträge hinzufügen, mit denen Sie MP3-Dateien dekodieren können?"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Close"), QStringLiteral("Schließen"));
    // Every help page's title, shown in the help window's title.
    const QFileInfoList pages = QDir(QStringLiteral(":/help/Tunmill")).entryInfoList({"*.html"});
    QCOMPARE(pages.size(), int(std::size(HelpPageTitles)));
    for (const QFileInfo& page : pages) {
        QFile file(page.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString title = QString::fromUtf8(file.readAll()).section(QStringLiteral("<title>"), 1).section(QStringLiteral("</title>"), 0, 0);
        QVERIFY2(QCoreApplication::translate("HelpPages", title.toUtf8().constData()) != title, qPrintable(title));
    }
    QVERIFY(app_.trigger("helpContentsAction"));
    auto* help = app_.window().findChild<HelpViewer*>();
    QCOMPARE(help->windowTitle(), QStringLiteral("Tunmill-Hilfe: Willkommen bei Tunmill"));
    // Every page has its German page, whose links lead to German pages.
    auto* browser = help->findChild<QTextBrowser*>();
    for (const QFileInfo& page : pages) {
        QVERIFY2(QFile::exists(":/help/Tunmill/de/" + page.fileName()), qPrintable(page.fileName()));
        help->showTopic(page.completeBaseName());
        QVERIFY2(browser->toPlainText().contains(QStringLiteral("Inhalt")) || page.completeBaseName() == "Welcome", qPrintable(page.fileName()));
        const QString html = browser->toHtml();
        QRegularExpressionMatchIterator links = QRegularExpression(QStringLiteral("href=\"([A-Za-z]+\\.html)\"")).globalMatch(html);
        while (links.hasNext()) {
            const QString link = links.next().captured(1);
            QVERIFY2(QFile::exists(":/help/Tunmill/de/" + link), qPrintable(page.fileName() + " → " + link));
        }
    }
    help->showTopic(QStringLiteral("Decoding"));
    QVERIFY(browser->toPlainText().startsWith(QStringLiteral("In WAV-Dateien dekodieren")));
    // Texts put together from the engine's words and numbers.
    QCOMPARE(EngineTexts::translated(QStringLiteral("12 damaged frames skipped at 0:12, 0:31, 1:05 and 2 more places; the song changed while it was decoded")),
             QStringLiteral("12 beschädigte Frames übersprungen bei 0:12, 0:31, 1:05 und 2 weiteren Stellen; der Titel wurde während des Dekodierens geändert"));
    QCOMPARE(EngineTexts::translated(QStringLiteral("cannot open /a: b.mp3: No such file or directory")),
             QStringLiteral("/a: b.mp3 kann nicht geöffnet werden: No such file or directory"));
    QCOMPARE(EngineTexts::translated(QStringLiteral("tags left out: chapter frames nested in chapter frames; the title (longer than 64 KiB)")),
             QStringLiteral("Tags weggelassen: Kapitel-Frames in Kapitel-Frames verschachtelt; der Titel (länger als 64 KiB)"));
    QCOMPARE(EngineTexts::translated(QStringLiteral("tags left out: part of the album artist (bytes that are not UTF-16)")),
             QStringLiteral("Tags weggelassen: ein Teil des Albuminterpreten (Bytes, die kein UTF-16 sind)"));
    QCOMPARE(NamePattern::problem(QStringLiteral("<titel>")), QStringLiteral("unbekannter Platzhalter <titel>"));
    QCOMPARE(EngineTexts::translated(QStringLiteral("its REPLAYGAIN_TRACK tags (gain \"+999 dB\", peak \"nan\") were not used, as they are "
                                                    "no gain from -51 to +51 dB with a peak from 0 to 354, so the song was measured")),
             QStringLiteral("die REPLAYGAIN_TRACK-Tags (Verstärkung \"+999 dB\", Spitze \"nan\") wurden nicht verwendet, da sie keine "
                            "Verstärkung von -51 bis +51 dB mit einer Spitze von 0 bis 354 angeben, daher wurde der Titel gemessen"));
    QVERIFY2(accessKeyClashes().isEmpty(), qPrintable(accessKeyClashes().join("; ")));
}

namespace {

// Every text a window shows of its own, by the widget that shows it (and its place among the window's widgets,
// which is the same in every language): labels, buttons, group boxes, tabs, hints in empty fields, menus and
// their items, the toolbar and the list's column headers.
QMap<QString, QString> shownTexts(const QList<QWidget*>& windows)
{
    QMap<QString, QString> texts;
    const auto keep = [&texts](const QString& key, const QString& text) {
        // Markup is the same in both languages; with it removed, the words alone are compared, and
        // a text made only of tags counts as empty.
        const QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
        // The running number keeps texts of widgets with equal or empty names apart. It counts
        // only texts that were kept, so two collections match key by key only if the windows are
        // gathered in the same order and show texts in the same places.
        if (!shown.trimmed().isEmpty())
            texts.insert(QStringLiteral("%1 (%2)").arg(key).arg(texts.size()), shown);
    };
    for (QWidget* window : windows) {
        const QString prefix = window->objectName() + u'/';
        keep(prefix + QStringLiteral("windowTitle"), window->windowTitle());
        for (const auto& [name, text] : windowTexts(window))
            keep(prefix + name, text);
        for (QLineEdit* edit : window->findChildren<QLineEdit*>())
            keep(prefix + edit->objectName() + QStringLiteral("/hint"), edit->placeholderText());
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
            for (int tab = 0; tab < tabs->count(); ++tab)
                keep(prefix + tabs->objectName() + QStringLiteral("/tab%1").arg(tab), tabs->tabText(tab));
        // Unlike windowTexts(), these searches do not stop at the window's own widgets: an action
        // of a child dialog is collected under the parent too. The prefix keeps the two entries
        // apart.
        for (QAction* action : window->findChildren<QAction*>())
            keep(prefix + action->objectName() + QStringLiteral("/action"), action->text());
        for (QMenu* menu : window->findChildren<QMenu*>())
            keep(prefix + menu->objectName() + QStringLiteral("/menu"), menu->title());
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
            if (view->model() != nullptr)
                for (int column = 0; column < view->model()->columnCount(); ++column)
                    keep(prefix + view->objectName() + QStringLiteral("/column%1").arg(column),
                         view->model()->headerData(column, Qt::Horizontal).toString());
    }
    return texts;
}

}  // namespace

// Every text of every window is German when the program speaks German: none is left in English (names, numbers
// and words that German writes alike aside).
void MainWindowTest::everyTextIsGerman()
{
    // A function and not a list, because the windows are asked for again after the restart;
    // pointers taken before stop() cannot be relied on afterwards.
    const auto windows = [this] {
        return QList<QWidget*>{&app_.window(), &app_.program().previewWindow, &app_.program().tagEditor, &app_.program().aboutDialog,
                               &app_.program().folderScanWindow, app_.window().findChild<OptionsDialog*>(),
                               app_.window().findChild<HelpViewer*>()};
    };
    app_.start();
    const QMap<QString, QString> english = shownTexts(windows());
    app_.stop();
    Translations::install(QLocale(QLocale::German, QLocale::Germany));
    const auto backToEnglish = qScopeGuard([] { Translations::remove(); });
    app_.start();
    const QMap<QString, QString> german = shownTexts(windows());
    // Texts that read the same in German. A new text that is rightly spelled alike in both
    // languages has to be added here, or it is reported as untranslated.
    const QSet<QString> alike{"Album", "Genre", "Standard", "Information", "Status", "Position", "&Format:", "Tunmill v" TUNMILL_VERSION,
                              "Copyright : ", "Original : ", "Tunmill", "&Information:", "[notag]", "OK"};
    QStringList untranslated;
    for (auto text = english.begin(); text != english.end(); ++text)
        if (german.value(text.key()) == text.value() && !alike.contains(text.value()))
            untranslated << text.key() + QStringLiteral(": ") + text.value();
    // If the collecting broke down and found next to nothing, the comparison below would pass
    // without having compared anything.
    QVERIFY2(english.size() > 50, qPrintable(QString::number(english.size())));
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral("\n"))));
}

// Every button's icon is there: the theme's, or our own of the same name where the theme has none (the tests run
// without one).
void MainWindowTest::buttonsHaveIcons()
{
    app_.start();
    for (const char* name : {"addFileButton", "addDirectoryButton", "removeFileButton", "clearAllButton", "decodeButton"})
        QVERIFY2(!app_.find<QAction>(name)->icon().pixmap(16, 16).isNull(), name);
    for (QPushButton* button : {app_.program().previewWindow.playButton, app_.program().previewWindow.pauseButton,
                                app_.program().previewWindow.stopButton})
        QVERIFY2(!button->icon().pixmap(16, 16).isNull(), qPrintable(button->objectName()));
}

// Where the style puts icons on a box's buttons, a button with its own text shows none: "Keep Both" without the
// red mark of "No".
void MainWindowTest::renamedButtonsShowNoStandardIcon()
{
    // Turns one style hint on and passes the others to the real style. Without it the test would
    // depend on whether the style in use puts icons on dialog buttons at all.
    class IconsOnButtons : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
        {
            return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(hint, option, widget, data);
        }
    };
    // The name is kept and not the style itself, because setStyle() deletes the style it replaces.
    // The guard puts a style of that name back even when a check fails.
    const QString style = QApplication::style()->name();
    QApplication::setStyle(new IconsOnButtons(QStyleFactory::create(style)));
    const auto restore = qScopeGuard([&style] { QApplication::setStyle(style); });
    QMap<QString, bool> hasIcon;
    // The icons are noted while the box is open, since its buttons do not outlast it. Cancel is
    // then clicked from the event loop, after this function has returned.
    app_.answerer().answer([&hasIcon](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr)
            return false;
        for (QAbstractButton* button : box->buttons())
            hasIcon[button->text()] = !button->icon().isNull();
        QMetaObject::invokeMethod(box->button(QMessageBox::Cancel), &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    });
    QCOMPARE(BatchBoxes::askAboutExistingFiles(QStringLiteral("/music"), {QStringLiteral("a.wav")}), std::nullopt);
    // Cancel keeps its standard text and does have an icon, which proves that the style hint took
    // effect. Without that entry the test would also pass if no button ever got an icon.
    QCOMPARE(hasIcon, (QMap<QString, bool>{{"&Overwrite", false}, {"&Keep Both", false}, {"&Skip Existing", false}, {"Cancel", true},
                                                {"Show Details...", false}}));
}

// Tab reaches every control of a window, top to bottom and left to right.
void MainWindowTest::tabGoesThroughEveryControlInOrder()
{
    app_.start({songPath("a.mp3")});
    QTRY_COMPARE(ListView::rows(list()), 1);
    const auto chain = [](QWidget* window) {
        QStringList names;
        QWidget* widget = window;
        // The focus chain is a ring through all the widgets of the window, hidden ones and Qt's
        // inner parts included. The walk ends when it is back at the window.
        while ((widget = widget->nextInFocusChain()) != window) {
            // Leaves what Tab would really stop at: visible, enabled and willing to take focus by
            // Tab. Names beginning with "qt_" belong to parts that Qt makes for itself.
            if (widget->window() == window && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
                && !widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1StringView("qt_")))
                names << widget->objectName();
        }
        return names;
    };
    PreviewWindow& preview = app_.program().previewWindow;
    // The song is set before the window is shown. A control that stayed disabled or hidden would
    // be missing from the chain.
    preview.songFile = songPath("a.mp3");
    preview.show();
    QCOMPARE(chain(&preview), (QStringList{"fileNameEdit", "informationEdit", "seekSlider", "playButton", "pauseButton", "stopButton"}));
    preview.close();
    TagEditorDialog& tags = app_.program().tagEditor;
    tags.songFile = songPath("a.mp3");
    tags.show();
    QCOMPARE(chain(&tags), (QStringList{"tabs", "titleEdit", "artistEdit", "albumEdit", "yearEdit", "genreCombo", "commentEdit",
                                        "saveButton", "cancelButton"}));
    tags.close();
}

// A screen reader names every control: those without text of their own (bars, sliders, the list, edits, icon
// buttons) carry an accessible name and description; the others are named by their text.
void MainWindowTest::everyControlHasAnAccessibleName()
{
    app_.start();
    QStringList unnamed;
    for (QWidget* window : QList<QWidget*>{&app_.window(), &app_.program().previewWindow, &app_.program().tagEditor,
                                           &app_.program().aboutDialog, &app_.program().folderScanWindow,
                                           app_.window().findChild<OptionsDialog*>()}) {
        // A label with a buddy lends its text to that control, so an edit field beside its label
        // needs no description of its own.
        QSet<QWidget*> labelled;  // by a label's text, which names them
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() != nullptr)
                labelled << label->buddy();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Skips widgets of other windows, and the small buttons inside a tab bar, which Qt
            // makes to scroll its tabs.
            if (widget->window() != window || qobject_cast<QTabBar*>(widget->parentWidget()) != nullptr)
                continue;
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSlider*>(widget)
                || qobject_cast<QProgressBar*>(widget) || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QLineEdit*>(widget)
                || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QComboBox*>(widget);
            // Parts of Qt's own compound widgets (a combo box's list, a scroll bar) are named by Qt.
            if (!control || widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1StringView("qt_")))
                continue;
            // A widget without an accessible interface gives an empty name and is therefore
            // reported, not passed over.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            const QString name = accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            const bool ownText = (button != nullptr && !button->text().isEmpty()) || labelled.contains(widget);
            const QString description = accessible != nullptr ? accessible->text(QAccessible::Description) : QString();
            // A name is required of each control, a description only of those without text: a
            // "Save" button passes with its name, a slider needs both.
            if (name.trimmed().isEmpty() || (!ownText && description.trimmed().isEmpty()))
                unnamed << window->objectName() + u'/' + widget->objectName();
        }
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void MainWindowTest::helpAndAbout()
{
    app_.start();
    QVERIFY(app_.trigger("helpContentsAction"));
    auto* help = app_.window().findChild<HelpViewer*>();
    QVERIFY(help != nullptr && help->isVisible());
    QCOMPARE(help->currentTopic(), QStringLiteral("Welcome"));
    QCOMPARE(help->windowTitle(), QStringLiteral("Tunmill Help: Welcome to Tunmill"));
    help->close();
    // The About box holds up the command until it is closed, so its answer is queued first and the
    // box is already hidden again when it is checked.
    app_.answerer().cancel();
    QVERIFY(app_.trigger("aboutAction"));
    QCOMPARE(app_.program().aboutDialog.windowTitle(), QStringLiteral("About Tunmill..."));
    QVERIFY(app_.program().aboutDialog.isHidden());
    // A label marks its access key by underlining it; no "&" shows.
    for (QWidget* window : std::initializer_list<QWidget*>{&app_.program().aboutDialog, &app_.program().folderScanWindow}) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            const QString shown = label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                                       : label->text();
            // In a label with a buddy the "&" marks the access key and is drawn as an underline.
            // Without a buddy it would be shown as a character.
            QVERIFY2(!shown.contains(u'&') || label->buddy() != nullptr, qPrintable(shown));
        }
    }
    // The maker's pages are named by the settings only; without them the menu item and the link wait.
    QVERIFY(!app_.find<QAction>("otherSoftwareAction")->isEnabled());
    // The dialog is closed, so isVisible() would be false whatever the state of the link.
    // isVisibleTo() tells whether the link would be seen if the dialog were open.
    QVERIFY(!app_.program().aboutDialog.linkLabel->isVisibleTo(&app_.program().aboutDialog));
    QSettings settings;
    settings.setValue("Web/MakerSite", "https://example.org/software");
    settings.setValue("Web/AboutLink", "https://example.org/about");
    // Written out before the program is started again: the menu item and the link change only with
    // the new start.
    settings.sync();
    app_.stop();
    app_.start();
    QVERIFY(app_.find<QAction>("otherSoftwareAction")->isEnabled());
    QVERIFY(app_.program().aboutDialog.linkLabel->isVisibleTo(&app_.program().aboutDialog));
    // The link shows the address it opens (here no browser opens it, and a box names it).
    QLabel* link = app_.program().aboutDialog.linkLabel;
    QVERIFY(link->text().contains("https://example.org/about"));
    // The word occurs only in the other address, so the link has not picked up the one meant for
    // the menu item.
    QVERIFY(!link->text().contains("software"));
    const QByteArray path = qgetenv("PATH");
    // With a PATH that leads nowhere no browser can be found, so the test opens none and gets the
    // box instead.
    qputenv("PATH", "/nonexistent");
    app_.answerer().click(QMessageBox::Ok);
    // The link's own target is only "#". The box must name the address from the settings, so that
    // is what the click opens.
    emit link->linkActivated(QStringLiteral("#"));
    // Restored before the comparison, because a failed check leaves the function and later tests
    // would run with the wrong PATH.
    qputenv("PATH", path);
    QCOMPARE(app_.answerer().texts().last(),
             QStringLiteral("The address could not be opened (no web browser could be started):\n\nhttps://example.org/about"));
    // Removes the group with both addresses in it, so that later tests start without them again.
    settings.remove("Web");
}

// When no browser can be started, a box shows the address (selectable, to be copied).
void MainWindowTest::webAddressWithoutABrowser()
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    app_.start();
    app_.answerer().click(QMessageBox::Ok);
    QVERIFY(app_.trigger("findMusicAction"));
    qputenv("PATH", path);
    QCOMPARE(app_.answerer().texts(), QStringList{"The address could not be opened (no web browser could be started):\n\n"
                                             + app_.window().web.findMusic});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
    // A folder (the summary's Open Folder) is worded for a file manager.
    qputenv("PATH", "/nonexistent");
    app_.answerer().click(QMessageBox::Ok);
    // The same call as for a web address, given a folder: the path decides which of the two
    // wordings the box uses.
    openInShell(QDir::tempPath());
    qputenv("PATH", path);
    QCOMPARE(app_.answerer().texts().last(), "The folder could not be opened (no file manager could be started):\n\n" + QDir::tempPath());
}

// Asked at the start until it has once been answered, whatever the answer.
void MainWindowTest::firstRunQuestion()
{
    // The question depends on this marker, so it is removed to make the start a first one. The
    // answer is queued before start() because the question comes up during it.
    QFile::remove(FileManagerVerb::firstRunMarker());
    app_.answerer().click(QMessageBox::No);
    app_.start();
    QCOMPARE(app_.answerer().texts(), QStringList{"Would you like Tunmill to add options to your file manager for you to decode MP3s?"});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Question);
    // Remembered as soon as it is answered: a second window started while the first is open does not ask.
    QVERIFY(FileManagerVerb::firstRunMarkerExists());
    {
        // Built while the first program is still open and with no answer queued. The count of
        // texts staying at one shows that it asked nothing.
        Program second({});
        QCOMPARE(app_.answerer().texts().size(), 1);
    }
    app_.stop();
    app_.start();
    QCOMPARE(app_.answerer().texts().size(), 1);
    // The answer was No, so nothing may have been entered: even the file for the entries must not
    // exist.
    QVERIFY(!QFile::exists(FileTypeKeys::defaultStoreFile()));
}

void MainWindowTest::fileManagerVerbCommands()
{
    app_.start();
    app_.answerer().click(QMessageBox::Yes);
    QVERIFY(app_.trigger("addVerbAction"));
    FileTypeKeys root;
    // Program and file are each in quotation marks, so a path with spaces stays one argument. "%1"
    // is the place of the file that was chosen.
    QCOMPARE(root.defaultValue("audio/mpeg\\Shell\\Decode with Tunmill\\command"),
             "\"" + QCoreApplication::applicationFilePath() + "\" \"%1\"");
    app_.answerer().click(QMessageBox::Yes);
    QVERIFY(app_.trigger("removeVerbAction"));
    // Read through the same object as before the removal, so it has to give the present state and
    // not a copy from the time it was made. A missing key reads as an empty text.
    QCOMPARE(root.defaultValue("audio/mpeg\\Shell\\Decode with Tunmill\\command"), QString());
    QCOMPARE(app_.answerer().texts(), (QStringList{"Would you like Tunmill to add options to your file manager for you to decode MP3s?",
                                              "Would you like Tunmill to remove the context menu items from your file manager?"}));
    // A store that cannot be written: the error box, and nothing else happens.
    QFile::remove(FileTypeKeys::defaultStoreFile());
    // A folder takes the place of the file. It cannot be opened for writing by anyone, the
    // superuser included, so the failure does not depend on who runs the test.
    QVERIFY(QDir().mkpath(FileTypeKeys::defaultStoreFile()));
    // Two answers for one command: Yes to the question, then Ok to the error box that follows it.
    app_.answerer().click(QMessageBox::Yes);
    app_.answerer().click(QMessageBox::Ok);
    QVERIFY(app_.trigger("addVerbAction"));
    QCOMPARE(app_.answerer().texts().last(), QStringLiteral("Failed to set data for ''"));
    QCOMPARE(app_.answerer().boxes().last().icon, QMessageBox::Critical);
    // rmdir() removes only an empty folder, so this also shows that nothing was put into it, and
    // it clears the way for the real file.
    QVERIFY(QDir().rmdir(FileTypeKeys::defaultStoreFile()));
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
