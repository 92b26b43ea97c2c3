// The song list without a window, its numbers and status-bar texts, and the error box text of the error guard.
#include "platform/core/MinutesSeconds.h"
#include "songlist/SongList.h"
#include "songlist/SongTotals.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/core/FileFinder.h"
#include "platform/core/NativePath.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>


// Checks the song list model and the functions around it: time and size texts, error box texts,
// the file finder, and file names that are not valid UTF-8. The text functions are tested with
// tables of rows. songList() is instead one long sequence in which each step works on the rows
// left by the steps before, so its signal counts and totals are running values, and a step added
// or moved changes the numbers after it. The songs are generated streams of known length, which
// lets the expected totals be worked out by hand.
class SongListTest : public QObject {
    Q_OBJECT

private slots:
    void minutesSeconds_data();
    void minutesSeconds();
    void estimates_data();
    void estimates();
    void durationColumn_data();
    void durationColumn();
    void songList();
    void errorBoxText_data();
    void errorBoxText();
    void findFile();
    void namesThatAreNotUtf8();
};

void SongListTest::minutesSeconds_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0:00";
    QTest::newRow("59") << qint64(59) << "0:59";
    // 3725 = 62 * 60 + 5; the minutes run on and no hours are split off.
    QTest::newRow("3725: minutes past 59") << qint64(3725) << "62:05";
}

void SongListTest::minutesSeconds()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // The leading :: is needed: inside this class the plain name finds the test slot, not the
    // function under test. errorBoxText() below needs it for the same reason.
    QCOMPARE(QString::fromStdString(::minutesSeconds(seconds)), text);
}

void SongListTest::estimates_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("total");
    // 20 * 44100 * 2 channels * 2 bytes + 44 for the header = 3,528,044 bytes, which is 3,445.4
    // units of 1024.
    QTest::newRow("20 s, 44.1 kHz stereo: 3,528,044 bytes")
        << qint64(20) << 44100 << 2 << "Approx. Size As WAV: 3,445 kb" << "Total Space Needed: 3,445 kb";
    QTest::newRow("20 s, 22.05 kHz mono") << qint64(20) << 22050 << 1 << "Approx. Size As WAV: 861 kb"
                                          << "Total Space Needed: 861 kb";
    // Only the 44 header bytes are left, less than one kb, so the text shows 0.
    QTest::newRow("no playing time: the header only") << qint64(0) << 44100 << 2 << "Approx. Size As WAV: 0 kb"
                                                      << "Total Space Needed: 0 kb";
    // 65535 * 48000 * 4 + 44 = 12,582,720,044 bytes, too many for 32 bits. Divided by 1024 that is
    // 12,287,812.54, so this row also shows that the fraction is dropped, not rounded.
    QTest::newRow("18 hours at 48 kHz stereo, past 4 GiB") << qint64(65535) << 48000 << 2 << "Approx. Size As WAV: 12,287,812 kb"
                                                           << "Total Space Needed: 12,287,812 kb";
}

void SongListTest::estimates()
{
    QFETCH(qint64, seconds);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QString, selection);
    QFETCH(QString, total);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const qint64 bytes = SongTotals::wavBytes(seconds, rate, channels);
    QCOMPARE(SongTotals::selectionEstimateText(bytes, english), selection);
    QCOMPARE(SongTotals::totalSpaceText(bytes, english), total);
    // Does not depend on the row: 5400 s are 90 minutes or 1.5 hours. The locale decides the
    // decimal separator, a point in English and a comma in German.
    QCOMPARE(SongTotals::totalTimeText(5400, english), QStringLiteral("90:00 minute(s) or 1.50 hour(s)"));
    QCOMPARE(SongTotals::totalTimeText(5400, QLocale(QLocale::German, QLocale::Germany)),
             QStringLiteral("90:00 minute(s) or 1,50 hour(s)"));
}

void SongListTest::durationColumn_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Minutes are padded to two digits here, while minutesSeconds() gives 0:59 for the same time.
    QTest::newRow("two-digit minutes") << 59 << "00:59";
    QTest::newRow("minutes past 59") << 75 * 60 << "75:00";
    QTest::newRow("last before hours") << 100 * 60 - 1 << "99:59";
    // 6000 s is the first value with an hours part, 1 h 40 min; one second less still reads 99:59.
    QTest::newRow("from 100 minutes on, hours") << 100 * 60 << "1:40:00";
}

void SongListTest::durationColumn()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(SongList::durationText(seconds), text);
}

void SongListTest::songList()
{
    QTemporaryDir dir;
    // 62 and 3 seconds make every mix of the two songs tell itself apart in the totals: 65 for
    // both, 3 for the shorter alone.
    const QString longer = Fixtures::writeFile(dir.filePath("longer.mp3"), Fixtures::streamOfSeconds(62));
    const QString shorter = Fixtures::writeFile(dir.filePath("shorter.mp3"), Fixtures::streamOfSeconds(3));
    Fixtures::writeFile(dir.filePath("text.mp3"), "not audio");
    SongList list;
    // Qt's rules for a model, through adds, batches, removals and clearing.
    QAbstractItemModelTester modelRules(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(list.addFile(dir.filePath("missing.mp3")), SongList::Added::Missing);
    QCOMPARE(list.addFile(dir.filePath("text.mp3")), SongList::Added::NotMp3);
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.totalBytes(), 0);

    // Songs read elsewhere enter in one insertion, a file listed once within them; the totals say so once.
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    // Both spies start after the two refused files, so their counts begin with the batch below.
    QSignalSpy totalsChanged(&list, &SongList::totalsChanged);
    const SongList::FileRead read = SongList::readFile(longer);
    QCOMPARE(read.result, SongList::Added::Yes);
    // The third entry repeats the first, so the batch of three adds 2 rows. It still makes one
    // rowsInserted and one totalsChanged signal, not one for each song.
    QCOMPARE(list.append({{read.song, {}}, {SongList::readFile(shorter).song, {}}, {read.song, {}}}), 2);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(totalsChanged.size(), 1);
    QCOMPARE(list.totalSeconds(), 65);
    // A file is listed once, however it is named.
    QCOMPARE(list.addFile(longer), SongList::Added::AlreadyListed);
    // The path leaves the folder and comes back in by its name, so it differs as text but names
    // the same file.
    QCOMPARE(list.addFile(dir.path() + "/./../" + QFileInfo(dir.path()).fileName() + "/longer.mp3"), SongList::Added::AlreadyListed);
    // A batch with nothing new must not announce an insertion, which the unchanged signal count
    // below confirms.
    QCOMPARE(list.append({{read.song, {}}}), 0);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.index(0, SongList::FileNameColumn).data().toString(), longer);
    QCOMPARE(list.index(0, SongList::DurationColumn).data().toString(), QStringLiteral("01:02"));
    // Untagged: its file name, as the songs of a .pls playlist read.
    QCOMPARE(list.index(0, SongList::TitleColumn).data().toString(), QStringLiteral("longer.mp3"));
    // The WAV sizes from what the files hold: 44.1 kHz, two channels, 16 bits, and the header.
    QCOMPARE(list.wavBytes(0), 62 * 44100 * 4 + 44);
    // Each song becomes a WAV file of its own, so the 44 header bytes count once for each:
    // 10,936,844 + 529,244 = 11,466,088.
    QCOMPARE(list.totalBytes(), 62 * 44100 * 4 + 44 + 3 * 44100 * 4 + 44);

    // Other formats, other sizes.
    list.setWavFormat(WavFormat::Mono);
    // One channel halves the samples but not the headers: 5,468,444 + 264,644 = 5,733,088.
    QCOMPARE(list.totalBytes(), 62 * 44100 * 2 + 44 + 3 * 44100 * 2 + 44);
    list.setWavFormat(WavFormat::AsSong);
    // One signal from the batch and one from each of the two format changes; the refused
    // duplicates in between sent none.
    QCOMPARE(totalsChanged.size(), 3);
    // A row that leaves the list leaves its totals, and its file may be added again.
    list.removeSong(0);
    QCOMPARE(totalsChanged.size(), 4);
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.totalSeconds(), 3);
    QCOMPARE(list.totalBytes(), 3 * 44100 * 4 + 44);
    // Succeeds only if removing the row also made the list forget the file's path.
    QCOMPARE(list.addFile(longer), SongList::Added::Yes);
    QCOMPARE(list.totalSeconds(), 65);

    // A failed song's reason in its status column; an empty one clears it.
    list.setStatus(0, QStringLiteral("Failed: cannot decode"));
    QCOMPARE(list.index(0, SongList::StatusColumn).data().toString(), QStringLiteral("Failed: cannot decode"));
    QCOMPARE(list.index(0, SongList::StatusColumn).data(Qt::ToolTipRole).toString(), QStringLiteral("Failed: cannot decode"));
    list.setStatus(0, {});
    QCOMPARE(list.index(0, SongList::StatusColumn).data().toString(), QString());

    // Empties the spy, so the count at the end covers just clear() and the add after it.
    totalsChanged.clear();
    list.clear();
    QCOMPARE(list.totalSeconds(), 0);
    QCOMPARE(list.totalBytes(), 0);
    QCOMPARE(list.addFile(shorter), SongList::Added::Yes);
    // One signal for the clearing and one for the added song. That the add succeeded shows that
    // clear() forgets the listed paths too.
    QCOMPARE(totalsChanged.size(), 2);
}

void SongListTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter gets a period") << "Cannot start the audio engine" << "Cannot start the audio engine.";
    // The period is added when the last character has a higher code than '.' (0x2E). ')' is 0x29
    // and stays as it is, while a letter, or the digit 5 (0x35) in the last row, gets one.
    QTest::newRow("a closing parenthesis sorts before the period")
        << "Cannot open the store (/x/keys)" << "Cannot open the store (/x/keys)";
    QTest::newRow("a period stays single") << "Done." << "Done.";
    // The carriage return becomes a newline, and just the end of the whole message gets a period,
    // not each line.
    QTest::newRow("a carriage return breaks the line") << "Interface mismatch\rExpected 3.8, Got 2.5"
                                                       << "Interface mismatch\nExpected 3.8, Got 2.5.";
}

void SongListTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(::errorBoxText(message), text);
}

void SongListTest::findFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("sub"));
    // One file in capitals, one with another extension and one in a subfolder: the first must be
    // found, the other two must not.
    for (const char* name : {"b.mp3", "A.MP3", "c.txt", "sub/d.mp3"})
        Fixtures::writeFile(dir.filePath(name), "x");
    FileFinder finder;
    finder.setFilename(QStringLiteral("*.mp3"));
    QStringList found;
    int completions = 0;
    finder.onFound = [&](const QString& folder, const QString& name) {
        found << QDir(folder).filePath(name);
        // Calls the finder from inside its own callback. A search that started over here would
        // report files twice and complete more than once, which the checks below would catch.
        finder.execute();  // busy: returns at once
    };
    finder.onComplete = [&] { ++completions; };
    finder.setLocation(dir.path());
    finder.execute();
    // A.MP3 comes first although b.mp3 was written first, so the result does not follow the order
    // of creation.
    QCOMPARE(found, (QStringList{dir.filePath("A.MP3"), dir.filePath("b.mp3")}));
    QCOMPARE(completions, 1);
    // A location with a wildcard is refused by an exception, and the one set before stays in
    // force.
    QVERIFY_THROWS_EXCEPTION(FileFinderError, finder.setLocation(dir.filePath("*")));
    QCOMPARE(finder.location(), dir.path());
}

// A song whose name on disk is not UTF-8 (Latin-1 here) is found, added and read by its bytes, and shown with
// U+FFFD; the shown form, as Qt's file dialog hands it over, finds it too.
void SongListTest::namesThatAreNotUtf8()
{
    Fixtures::ByteNamedDir dir;
    const QByteArray stream = Fixtures::streamOfSeconds(3);
    // 0xE9 opens a three-byte sequence in UTF-8, but a '.' follows, so the name cannot be decoded
    // as UTF-8. fromNative() gives the string form that the finder's result is compared with.
    const QString song = NativePath::fromNative(Fixtures::writeFileNamed(dir.path(), "caf\xE9.mp3", stream));

    FileFinder finder;
    finder.setFilename(QStringLiteral("*.mp3"));
    QStringList found;
    finder.onFound = [&](const QString& folder, const QString& name) { found << QDir(folder).filePath(name); };
    finder.setLocation(dir.path());
    finder.execute();
    QCOMPARE(found, QStringList{song});

    SongList list;
    QCOMPARE(list.addFile(song), SongList::Added::Yes);
    // The shown form names the same file.
    QCOMPARE(list.addFile(NativePath::readable(song)), SongList::Added::AlreadyListed);
    // U+FFFD does not tell which byte it replaced, so the shown path cannot simply be encoded back
    // into the name on disk; it still has to lead to the listed file and not add a second row.
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.totalSeconds(), 3);
    // The column holds the readable form, not the path string the song was added with.
    QCOMPARE(list.data(list.index(0, SongList::FileNameColumn)).toString(), dir.path() + "/caf\uFFFD.mp3");
}

// A core application without a GUI is enough for the model, so the test needs no display.
QTEST_GUILESS_MAIN(SongListTest)
#include "tst_songlist.moc"
