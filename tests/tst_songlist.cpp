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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>


class SongListTest : public QObject {
    Q_OBJECT

private slots:
    void minutesSeconds_data();
    void minutesSeconds();
    void estimates_data();
    void estimates();
    void queryFileSize();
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
    QTest::newRow("3725: minutes past 59") << qint64(3725) << "62:05";
}

void SongListTest::minutesSeconds()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(MinutesSeconds(seconds)), text);
}

void SongListTest::estimates_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("total");
    QTest::newRow("missing file") << qint64(-1) << "Approx. Size As WAV: 0 kb" << "Total Space Needed: 0 kb";
    QTest::newRow("1,023 bytes") << qint64(1023) << "Approx. Size As WAV: 0 kb" << "Total Space Needed: 0 kb";
    QTest::newRow("1,048,576 bytes") << qint64(1048576) << "Approx. Size As WAV: 11,264 kb" << "Total Space Needed: 11,264 kb";
    QTest::newRow("past 2 GiB stays positive") << qint64(3) * 1024 * 1024 * 1024 << "Approx. Size As WAV: 34,603,008 kb"
                                                << "Total Space Needed: 34,603,008 kb";
}

void SongListTest::estimates()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, selection);
    QFETCH(QString, total);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(SongTotals::SelectionEstimateText(bytes, english), selection);
    QCOMPARE(SongTotals::TotalSpaceText(bytes, english), total);
    QCOMPARE(SongTotals::TotalTimeText(5400, english), QStringLiteral("90:00 minute(s) or 1.50 hour(s)"));
    QCOMPARE(SongTotals::TotalTimeText(5400, QLocale(QLocale::German, QLocale::Germany)),
             QStringLiteral("90:00 minute(s) or 1,50 hour(s)"));
}

void SongListTest::queryFileSize()
{
    QTemporaryDir dir;
    Fixtures::WriteFile(dir.filePath("five.mp3"), "12345");
    QCOMPARE(SongTotals::QueryFileSize(dir.filePath("five.mp3")), 5);
    QCOMPARE(SongTotals::QueryFileSize(dir.filePath("missing.mp3")), -1);
    QCOMPARE(SongTotals::QueryFileSize(dir.path()), 0);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const qint64 relative = SongTotals::QueryFileSize(QStringLiteral("five.mp3"));
    QDir::setCurrent(previous);
    QCOMPARE(relative, 5);
}

void SongListTest::durationColumn_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("two-digit minutes") << 59 << "00:59";
    QTest::newRow("minutes past 59") << 75 * 60 << "75:00";
    QTest::newRow("last before hours") << 100 * 60 - 1 << "99:59";
    QTest::newRow("from 100 minutes on, hours") << 100 * 60 << "1:40:00";
}

void SongListTest::durationColumn()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(SongList::DurationText(seconds), text);
}

void SongListTest::songList()
{
    QTemporaryDir dir;
    const QString longer = Fixtures::WriteFile(dir.filePath("longer.mp3"), Fixtures::StreamOfSeconds(62));
    const QString shorter = Fixtures::WriteFile(dir.filePath("shorter.mp3"), Fixtures::StreamOfSeconds(3));
    Fixtures::WriteFile(dir.filePath("text.mp3"), "not audio");
    SongList list;
    QCOMPARE(list.AddFile(dir.filePath("missing.mp3")), SongList::Added::Missing);
    QCOMPARE(list.AddFile(dir.filePath("text.mp3")), SongList::Added::NotMp3);
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.TotalBytes(), 0);

    // Held rows wait and enter in one insertion; the totals count them at once.
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.Hold(true);
    QCOMPARE(list.AddFile(longer), SongList::Added::Yes);
    QCOMPARE(list.AddFile(shorter), SongList::Added::Yes);
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.TotalSeconds(), 65);
    list.Hold(false);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.index(0, SongList::FileNameColumn).data().toString(), longer);
    QCOMPARE(list.index(0, SongList::DurationColumn).data().toString(), QStringLiteral("01:02"));
    const qint64 bothSizes = QFileInfo(longer).size() + QFileInfo(shorter).size();
    QCOMPARE(list.TotalBytes(), bothSizes);

    // A decoded song leaves its row but still counts; a removed one counts no more, as its file is now.
    list.RemoveRow(1);
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.TotalBytes(), bothSizes);
    Fixtures::WriteFile(longer, Fixtures::StreamOfSeconds(2));
    list.RemoveSong(0);
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.TotalSeconds(), 65 - 2);
    QCOMPARE(list.TotalBytes(), bothSizes - QFileInfo(longer).size());
    list.Clear();
    QCOMPARE(list.TotalSeconds(), 0);
    QCOMPARE(list.TotalBytes(), 0);
}

void SongListTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter gets a period") << "Cannot start the audio engine" << "Cannot start the audio engine.";
    QTest::newRow("a closing parenthesis sorts before the period")
        << "Cannot open the store (/x/keys)" << "Cannot open the store (/x/keys)";
    QTest::newRow("a period stays single") << "Done." << "Done.";
    QTest::newRow("a carriage return breaks the line") << "Interface mismatch\rExpected 3.8, Got 2.5"
                                                       << "Interface mismatch\nExpected 3.8, Got 2.5.";
}

void SongListTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message), text);
}

void SongListTest::findFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("sub"));
    for (const char* name : {"b.mp3", "A.MP3", "c.txt", "sub/d.mp3"})
        Fixtures::WriteFile(dir.filePath(name), "x");
    FileFinder finder;
    finder.SetFilename(QStringLiteral("*.mp3"));
    QStringList found;
    int completions = 0;
    finder.OnFound = [&](const QString& folder, const QString& name) {
        found << QDir(folder).filePath(name);
        finder.Execute();  // busy: returns at once
    };
    finder.OnComplete = [&] { ++completions; };
    finder.SetLocation(dir.path());
    finder.Execute();
    QCOMPARE(found, (QStringList{dir.filePath("A.MP3"), dir.filePath("b.mp3")}));
    QCOMPARE(completions, 1);
    QVERIFY_THROWS_EXCEPTION(FileFinderError, finder.SetLocation(dir.filePath("*")));
    QCOMPARE(finder.Location(), dir.path());
}

// A song whose name on disk is not UTF-8 (Latin-1 here) is found, added and read by its bytes, and shown with
// U+FFFD; the shown form, as Qt's file dialog hands it over, finds it too.
void SongListTest::namesThatAreNotUtf8()
{
    Fixtures::ByteNamedDir dir;
    const QByteArray stream = Fixtures::StreamOfSeconds(3);
    const QString song = NativePath::FromNative(Fixtures::WriteFileNamed(dir.path(), "caf\xE9.mp3", stream));

    FileFinder finder;
    finder.SetFilename(QStringLiteral("*.mp3"));
    QStringList found;
    finder.OnFound = [&](const QString& folder, const QString& name) { found << QDir(folder).filePath(name); };
    finder.SetLocation(dir.path());
    finder.Execute();
    QCOMPARE(found, QStringList{song});

    SongList list;
    QCOMPARE(list.AddFile(song), SongList::Added::Yes);
    QCOMPARE(list.AddFile(NativePath::Readable(song)), SongList::Added::Yes);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.TotalBytes(), 2 * stream.size());
    QCOMPARE(list.TotalSeconds(), 6);
    QCOMPARE(list.data(list.index(0, SongList::FileNameColumn)).toString(), dir.path() + "/caf\uFFFD.mp3");
}

QTEST_GUILESS_MAIN(SongListTest)
#include "tst_songlist.moc"
