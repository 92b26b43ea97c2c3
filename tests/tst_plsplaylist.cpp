// Loading ".pls" playlists: entry numbering, path resolution, error answers, and what is appended.
#include "mpeg/PlsPlaylist.h"
#include "platform/core/Paths.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Read as an MPEG header, 0xFFFB9064 is MPEG-1 Layer III at 128 kbps and 44100 Hz without padding.
// 144 * 128000 / 44100 rounds down to 417 bytes a frame, so header and length must change
// together.
QByteArray stream()
{
    return Fixtures::frames(0xFFFB9064, 417, 10);
}

}  // namespace

// The songs are made once and shared, while each test builds its own PlsPlaylist. Its first
// callback is asked about a song that cannot be read, its second about the playlist file itself.
// Tests set them to note the question and give a fixed answer, so a question that should not come
// shows up in asked_ or in a local counter.
class PlsPlaylistTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void entryNumbering_data();
    void entryNumbering();
    void entryPaths_data();
    void entryPaths();
    void cancelStopsTheLoad();
    void withoutCallbackUnreadableEntriesAreSkipped();
    void itemsTakeTheListsSettings();
    void loadingTwiceAppendsTwice();
    void missingPlaylist();
    void playlistEntriesAreSkipped_data();
    void playlistEntriesAreSkipped();
    void entriesThatAreNotFilesAreSkipped_data();
    void entriesThatAreNotFilesAreSkipped();
    void unreadablePlaylistAsksTheListError_data();
    void unreadablePlaylistAsksTheListError();
    void itemsOutOfRange();

private:
    // Each call overwrites the same file, so a test must load one text before it writes the next.
    // Bare entry names resolve against music/, where the songs lie.
    QString playlistFile(const QByteArray& text) { return Fixtures::writeFile(dir_.filePath("music/list.pls"), text); }
    QTemporaryDir dir_;
    // Paths the callbacks were asked about, in order.
    QStringList asked_;
};

// The folders must exist before the songs are written into them. A failed check here keeps the
// tests from running.
void PlsPlaylistTest::initTestCase()
{
    QVERIFY(QDir(dir_.path()).mkpath("music/sub"));
    QVERIFY(QDir(dir_.path()).mkpath("other"));
    for (const char* name : {"music/a.mp3", "music/b.mp3", "music/c.mp3", "music/d.mp3", "music/sub/e.mp3",
                             "other/f.mp3"})
        Fixtures::writeFile(dir_.filePath(name), stream());
    // Eighteen songs, one more than the 0x10 row may load, so reading one entry too far would find
    // a real file and show up in the result.
    for (int k = 0; k <= 17; ++k)
        Fixtures::writeFile(dir_.filePath(QStringLiteral("music/n%1.mp3").arg(k)), stream());
    Fixtures::writeFile(dir_.filePath("music/tiny.mp3"), "12345");
}

// Runs before each test and each data row; asked_ would otherwise carry questions over from the
// one before.
void PlsPlaylistTest::init()
{
    asked_.clear();
}

void PlsPlaylistTest::entryNumbering_data()
{
    QTest::addColumn<QByteArray>("playlist");
    QTest::addColumn<QStringList>("loaded");

    QTest::newRow("numbered 1 to 3") << QByteArray("[playlist]\nNumberOfEntries=3\nFile1=a.mp3\nFile2=b.mp3\nFile3=c.mp3\n")
                                     << QStringList{"a.mp3", "b.mp3", "c.mp3"};
    // Entries are read from 0 up to and including the count. Here that is 0 to 3, and File3, which
    // does not exist, is passed over without harm; this is how lists numbered from 0 and from 1
    // both load whole.
    QTest::newRow("numbered 0 to 2") << QByteArray("[playlist]\nNumberOfEntries=3\nFile0=a.mp3\nFile1=b.mp3\nFile2=c.mp3\n")
                                     << QStringList{"a.mp3", "b.mp3", "c.mp3"};
    QTest::newRow("an entry above the count is not read")
        << QByteArray("[playlist]\nNumberOfEntries=3\nFile1=a.mp3\nFile4=d.mp3\n") << QStringList{"a.mp3"};
    // A missing count acts as 0, which leaves the range 0 to 0: File0 loads and File1 does not.
    QTest::newRow("count missing: only entry 0")
        << QByteArray("[playlist]\nFile0=a.mp3\nFile1=b.mp3\n") << QStringList{"a.mp3"};
    QTest::newRow("count not a number: only entry 0")
        << QByteArray("[playlist]\nNumberOfEntries=three\nFile0=a.mp3\nFile1=b.mp3\n") << QStringList{"a.mp3"};
    // The range 0 to -1 is empty, so not even File0 is read.
    QTest::newRow("negative count: nothing") << QByteArray("[playlist]\nNumberOfEntries=-1\nFile0=a.mp3\n")
                                              << QStringList{};
    QByteArray hex = "[playlist]\nNumberOfEntries=0x10\n";
    QStringList sixteen;
    for (int k = 0; k <= 17; ++k) {
        // One arg() call fills both %1 places, so File5 names n5.mp3.
        hex += QStringLiteral("File%1=n%1.mp3\n").arg(k).toLatin1();
        if (k <= 16)
            sixteen << QStringLiteral("n%1.mp3").arg(k);
    }
    // 0x10 is 16, and both ends count, so seventeen songs load; File17 is in the text but out of
    // range.
    QTest::newRow("hexadecimal count 0x10 reads entries 0 to 16") << hex << sixteen;
    QTest::newRow("names without regard to case, Windows line ends")
        << QByteArray("[PlayList]\r\nnumberofentries = 2\r\nfile1 =  a.mp3 \r\nFILE2=b.mp3\r\n")
        << QStringList{"a.mp3", "b.mp3"};
    // "$2" has to be read as a number: as text that is no number it would act as 0, and File1
    // would be left out. The File1 of the other section must not win either.
    QTest::newRow("other sections and keys are ignored")
        << QByteArray("[other]\nFile1=c.mp3\n[playlist]\nTitle1=x\nNumberOfEntries=$2\nFile1=a.mp3\n")
        << QStringList{"a.mp3"};
    QTest::newRow("a file read without a header is still appended")
        << QByteArray("[playlist]\nNumberOfEntries=1\nFile1=tiny.mp3\n") << QStringList{"tiny.mp3"};
    // The count is the highest 32-bit int. A loop over all the numbers would take far too long,
    // and an int counter stepped past the end would overflow.
    QTest::newRow("the highest possible entry number is read, and only the keys that exist")
        << QByteArray("[playlist]\nNumberOfEntries=2147483647\nFile2147483647=a.mp3\n") << QStringList{"a.mp3"};
    // Songs load in the order of their numbers, not of their lines: File1 stands last in the text
    // but comes first.
    QTest::newRow("entries far apart") << QByteArray("[playlist]\nNumberOfEntries=99999999\nFile10000000=b.mp3\nFile1=a.mp3\n")
                                       << QStringList{"a.mp3", "b.mp3"};
    QTest::newRow("a last entry that cannot be read is skipped")
        << QByteArray("[playlist]\nNumberOfEntries=2\nFile1=a.mp3\nFile2=missing.mp3\n") << QStringList{"a.mp3"};
}

void PlsPlaylistTest::entryNumbering()
{
    QFETCH(QByteArray, playlist);
    QFETCH(QStringList, loaded);
    PlsPlaylist list;
    // Whole is the answer even for rows where entries are skipped or nothing loads; it does not
    // mean that every entry became an item.
    QCOMPARE(list.loadPlaylist(playlistFile(playlist)), PlsPlaylist::Loaded::Whole);
    QStringList names;
    // The 7 is the length of "/music/", so the temporary folder's path, "/music/" and "a.mp3"
    // together leave "a.mp3".
    for (int i = 0; i < list.count(); ++i)
        names << list.items(i).fileName().mid(dir_.path().size() + 7);
    QCOMPARE(names, loaded);
}

void PlsPlaylistTest::entryPaths_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("resolved");  // relative to the temporary folder; empty when not loaded
    QTest::newRow("bare name: the playlist's folder in front") << "a.mp3" << "music/a.mp3";
    QTest::newRow("subfolder with backslashes") << "sub\\e.mp3" << "music/sub/e.mp3";
    // The item's file name is expected without the "..": music/../other/f.mp3 has become
    // other/f.mp3 by then.
    QTest::newRow("parent-folder step is kept") << "../other/f.mp3" << "other/f.mp3";
    QTest::newRow("absolute path") << "@/other/f.mp3" << "other/f.mp3";
    // With its backslashes turned to slashes this is "//server/share/a.mp3", an absolute path to a
    // file that does not exist.
    QTest::newRow("network path") << "\\\\server\\share\\a.mp3" << "";
    // Nothing is fetched: the address is handled like any file name and ends among the missing
    // songs.
    QTest::newRow("web address") << "http://example.invalid/a.mp3" << "";
}

void PlsPlaylistTest::entryPaths()
{
    QFETCH(QString, entry);
    QFETCH(QString, resolved);
    // "@" stands for the temporary folder, whose path differs from run to run.
    entry.replace(u'@', dir_.path());
    // Cancel would stop the load, so a question asked by mistake shows both in asked_ and in the
    // result.
    PlsPlaylist list({[this](const AudioData& data, const FileStatus&) {
                          asked_ << data.fileName;
                          return ReadAnswer::Cancel;
                      },
                      {}});
    const PlsPlaylist::Loaded result = list.loadPlaylist(playlistFile("[playlist]\nNumberOfEntries=1\nFile1=" + entry.toUtf8() + "\n"));
    if (resolved.isEmpty()) {  // no such file: named, not read, nobody asked
        QCOMPARE(result, PlsPlaylist::Loaded::Whole);
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.missingSongs().size(), 1);
        QVERIFY(asked_.isEmpty());
    } else {
        QCOMPARE(result, PlsPlaylist::Loaded::Whole);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.items(0).fileName(), dir_.filePath(resolved));
        QVERIFY(asked_.isEmpty());
    }
}

void PlsPlaylistTest::cancelStopsTheLoad()
{
    // A file that cannot be read (a file that holds no MPEG audio asks nothing: it reads the same again).
    const QString locked = Fixtures::writeFile(dir_.filePath("music/locked.mp3"), "a song, once");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // A temporary folder is open to its owner only. Without these rights another user could not
    // reach a.mp3 either, and the first question would be about the wrong file.
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    Fixtures::writeFile(dir_.filePath("music/text.mp3"), "words, not a song");
    QList<FileStatus> statuses;
    PlsPlaylist list({[&](const AudioData& data, const FileStatus& status) {
                          asked_ << data.fileName;
                          statuses << status;
                          return ReadAnswer::Cancel;
                      },
                      {}});
    const QString path = playlistFile("[playlist]\nNumberOfEntries=5\nFile1=a.mp3\nFile2=text.mp3\nFile3=b.mp3\nFile4=locked.mp3\nFile5=d.mp3\n");
    // Permission bits do not hold back root, so the load must run without that privilege for
    // locked.mp3 to fail. This comes after the files are written, which still needs the rights.
    const Fixtures::Unprivileged nobody;
    QCOMPARE(list.loadPlaylist(path), PlsPlaylist::Loaded::Stopped);
    QCOMPARE(list.count(), 2);
    QCOMPARE(asked_, QStringList{locked});
    QCOMPARE(statuses, QList<FileStatus>{FileStatus::systemError(EACCES)});
}

void PlsPlaylistTest::withoutCallbackUnreadableEntriesAreSkipped()
{
    PlsPlaylist list;
    QCOMPARE(list.loadPlaylist(playlistFile("[playlist]\nNumberOfEntries=3\nFile1=a.mp3\nFile2=gone.mp3\nFile3=c.mp3\n")),
             PlsPlaylist::Loaded::Whole);
    QCOMPARE(list.count(), 2);
    // addFile answers a missing file with notMpeg, not with a system error, so a caller cannot
    // tell the two cases apart by the status.
    QCOMPARE(list.addFile(dir_.filePath("music/gone.mp3")), FileStatus::notMpeg());
}

void PlsPlaylistTest::itemsTakeTheListsSettings()
{
    PlsPlaylist list;
    QVERIFY(list.addFile(dir_.filePath("music/a.mp3")).ok());
    // Empty fall-back texts: an untagged file's title is its name.
    QCOMPARE(list.items(0).title(), QStringLiteral("a.mp3"));
    QCOMPARE(list.items(0).artist(), QStringLiteral("[notag]"));
    QVERIFY(!list.items(0).autoLoad());

    // The text is changed between the two addFile calls: an item added afterwards must carry it,
    // which is what the last check looks at.
    list.setUnknownTitle(QStringLiteral("Nameless"));
    QVERIFY(list.addFile(dir_.filePath("music/b.mp3")).ok());
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.items(1).title(), QStringLiteral("Nameless"));
}

// A load adds to the list and does not clear it: 2 + 2 gives 4 items, and item 2 is a.mp3 again.
void PlsPlaylistTest::loadingTwiceAppendsTwice()
{
    PlsPlaylist list;
    const QString path = playlistFile("[playlist]\nNumberOfEntries=2\nFile1=a.mp3\nFile2=b.mp3\n");
    list.loadPlaylist(path);
    QCOMPARE(list.loadPlaylist(path), PlsPlaylist::Loaded::Whole);
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.items(2).fileName(), list.items(0).fileName());
}

// A playlist that does not exist acts like an empty one: no item, no question. This differs from
// one that opens but cannot be read, for which the second callback is asked.
void PlsPlaylistTest::missingPlaylist()
{
    PlsPlaylist list({}, [this](const QString& path) { asked_ << path; return ReadAnswer::Cancel; });
    QCOMPARE(list.loadPlaylist(dir_.filePath("none.pls")), PlsPlaylist::Loaded::Whole);
    QCOMPARE(list.count(), 0);
    QVERIFY(asked_.isEmpty());
}

void PlsPlaylistTest::playlistEntriesAreSkipped_data()
{
    // The files in the last three rows are never made, so the extension alone must decide, before
    // any look at the disk; otherwise they would count as missing songs.
    QTest::addColumn<QString>("entry");
    QTest::newRow("the playlist itself") << "list.pls";
    QTest::newRow("another .pls") << "other.pls";
    QTest::newRow("an .m3u") << "sub\\x.M3U";
    QTest::newRow("an .m3u8") << "y.m3u8";
}

// An entry that is a playlist is not read as a song (which would ask about a file that holds no audio, again
// and again for the playlist itself); it is named, and the other entries load.
void PlsPlaylistTest::playlistEntriesAreSkipped()
{
    QFETCH(QString, entry);
    int asked = 0;
    PlsPlaylist list({[&asked](const AudioData&, const FileStatus&) {
                          ++asked;
                          return ReadAnswer::Cancel;
                      },
                      {}});
    const QString path = playlistFile("[playlist]\nNumberOfEntries=3\nFile1=a.mp3\nFile2=" + entry.toUtf8() + "\nFile3=b.mp3\n");
    QCOMPARE(list.loadPlaylist(path), PlsPlaylist::Loaded::Whole);
    QCOMPARE(asked, 0);
    QCOMPARE(list.count(), 2);
    // The entry is named by its resolved path, not as written in the playlist: "sub\x.M3U" appears
    // with music/sub in front.
    QCOMPARE(list.skippedPlaylists(), QStringList{Paths::resolvePlaylistEntry(path, entry)});
}

void PlsPlaylistTest::entriesThatAreNotFilesAreSkipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("isPlaylist");  // named among the playlists, else among the missing songs
    // The entry's own name ends in .mp3; only the link's target, list.pls, shows that it is a
    // playlist.
    QTest::newRow("a link to the playlist itself") << "link" << true;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("a FIFO") << "fifo" << false;
}

// An entry named like a song that is not a song's file is named and never read (no question that comes back at
// every Retry, no read that waits on a FIFO forever); the other entries load.
void PlsPlaylistTest::entriesThatAreNotFilesAreSkipped()
{
    QFETCH(QString, kind);
    QFETCH(bool, isPlaylist);
    // A folder of its own for each row, because x.mp3 is a link, a folder or a FIFO in turn and
    // the name must be free.
    QTemporaryDir dir;
    const QString path = Fixtures::writeFile(dir.filePath("list.pls"), "[playlist]\nNumberOfEntries=3\nFile1=a.mp3\nFile2=x.mp3\n"
                                                                      "File3=b.mp3\n");
    for (const char* name : {"a.mp3", "b.mp3"})
        Fixtures::writeFile(dir.filePath(name), stream());
    const QString entry = dir.filePath("x.mp3");
    if (kind == "link")
        QVERIFY(QFile::link(path, entry));
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("x.mp3"));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    int asked = 0;
    // Retry makes a mistake plain: if x.mp3 were asked about, nothing would have changed at the
    // next try and the question would return.
    PlsPlaylist list({[&asked](const AudioData&, const FileStatus&) {
                          ++asked;
                          return ReadAnswer::Retry;
                      },
                      {}});
    QCOMPARE(list.loadPlaylist(path), PlsPlaylist::Loaded::Whole);
    QCOMPARE(asked, 0);
    QCOMPARE(list.count(), 2);
    // The entry must be in exactly one of the two lists, so a caller can report it once and under
    // the right heading.
    QCOMPARE(list.skippedPlaylists(), isPlaylist ? QStringList{entry} : QStringList{});
    QCOMPARE(list.missingSongs(), isPlaylist ? QStringList{} : QStringList{entry});
}

// The number of answers in a row is also the number of questions expected: only Retry leads to a
// second one, while Cancel and Ignore both end the load.
void PlsPlaylistTest::unreadablePlaylistAsksTheListError_data()
{
    QTest::addColumn<QList<ReadAnswer>>("answers");
    QTest::newRow("Cancel") << QList<ReadAnswer>{ReadAnswer::Cancel};
    QTest::newRow("Ignore") << QList<ReadAnswer>{ReadAnswer::Ignore};
    QTest::newRow("Retry, then Cancel") << QList<ReadAnswer>{ReadAnswer::Retry, ReadAnswer::Cancel};
}

// A file that opens but fails to read: the process's own memory file fails its first read.
void PlsPlaylistTest::unreadablePlaylistAsksTheListError()
{
    QFETCH(QList<ReadAnswer>, answers);
    // The first read is at address 0, which is not mapped in the process, so it fails although the
    // file opened. This needs Linux's /proc.
    const QString path = QStringLiteral("/proc/self/mem");
    // Taken before the load, because the callback removes each answer as it gives it.
    const int expectedAsks = int(answers.size());
    PlsPlaylist list({}, [&](const QString& playlist) {
        asked_ << playlist;
        // Once the answers run out, Cancel ends the load, so a question too many fails the count
        // below instead of taking from an empty list.
        return answers.isEmpty() ? ReadAnswer::Cancel : answers.takeFirst();
    });
    QCOMPARE(list.loadPlaylist(path), PlsPlaylist::Loaded::Unreadable);
    QCOMPARE(asked_.size(), expectedAsks);
    QCOMPARE(asked_.first(), path);
    QCOMPARE(list.count(), 0);
}

// items() checks both ends of the range: on an empty list, 0 is already too high, and -1 must
// throw as well instead of being turned into a large index.
void PlsPlaylistTest::itemsOutOfRange()
{
    PlsPlaylist list;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.items(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.items(-1));
}

QTEST_GUILESS_MAIN(PlsPlaylistTest)
#include "tst_plsplaylist.moc"
