// What a given path is, and playlists of both kinds read into one shape, without a window.
#include "session/PlaylistImport.h"
#include "session/SongIntake.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Checks how a path is sorted into song, playlist, folder or neither, and that
// PlaylistImport::load() delivers .m3u and .pls files alike: a song count, the songs with their
// indexes, and the missing paths in the result. The tests share one temporary folder that
// initTestCase() fills once, so a file written by one test is still there for the next. The macro
// lets the Kind enum serve as a column of test data.
Q_DECLARE_METATYPE(SongIntake::Kind)

class SongIntakeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void kindOfPath_data();
    void kindOfPath();
    void playlistsOfBothKinds_data();
    void playlistsOfBothKinds();
    void playlistThatCannotBeRead();

private:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void SongIntakeTest::initTestCase()
{
    // Two of the folders have names with an extension, so a check that looked at the name alone
    // would get them wrong.
    for (const char* folder : {"Album.2001", "odd.mp3", "music"})
        QVERIFY(QDir(dir_.path()).mkpath(folder));
    // notes.txt holds the same MPEG stream as the songs, so its name is the one thing that can
    // keep it out.
    for (const char* name : {"a.mp3", "b.mp3", "LOUD.MP3", "notes.txt"})
        Fixtures::writeFile(path(name), Fixtures::streamOfSeconds(2));
}

void SongIntakeTest::kindOfPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<SongIntake::Kind>("kind");
    QTest::newRow("a song") << "a.mp3" << SongIntake::Kind::Song;
    QTest::newRow("a song in capitals") << "LOUD.MP3" << SongIntake::Kind::Song;
    // gone.mp3 is not among the files initTestCase() writes, so there is no content to judge by.
    QTest::newRow("a song that is not there yet: by its name") << "gone.mp3" << SongIntake::Kind::Song;
    QTest::newRow(".m3u in capitals") << "LIST.M3U" << SongIntake::Kind::Playlist;
    QTest::newRow(".pls") << "list.pls" << SongIntake::Kind::Playlist;
    QTest::newRow("a folder with a dot in its name") << "Album.2001" << SongIntake::Kind::Folder;
    QTest::newRow("a folder named like a song") << "odd.mp3" << SongIntake::Kind::Folder;
    QTest::newRow("a folder") << "music" << SongIntake::Kind::Folder;
    QTest::newRow("another file") << "notes.txt" << SongIntake::Kind::Neither;
    QTest::newRow("nothing of that name, no extension") << "nowhere" << SongIntake::Kind::Neither;
}

void SongIntakeTest::kindOfPath()
{
    QFETCH(QString, name);
    QFETCH(SongIntake::Kind, kind);
    QCOMPARE(SongIntake::kindOf(path(name)), kind);
}

void SongIntakeTest::playlistsOfBothKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QStringList>("missing");
    // notes.txt exists but ends up in neither list: a line without an MP3 name is passed over, not
    // reported as missing.
    QTest::newRow(".m3u: every line that names an MP3 file; missing ones named apart")
        << "list.m3u" << QByteArray("#EXTM3U\na.mp3\nnotes.txt\nmissing.mp3\nb.mp3\n") << QStringList{"a.mp3", "b.mp3"}
        << QStringList{"missing.mp3"};
    // b.mp3 comes before a.mp3 to show that the playlist's order is kept, not sorted.
    QTest::newRow(".pls: the entries that could be read; missing ones named apart")
        << "list.pls" << QByteArray("[playlist]\nNumberOfEntries=3\nFile1=b.mp3\nFile2=missing.mp3\nFile3=a.mp3\n")
        << QStringList{"b.mp3", "a.mp3"} << QStringList{"missing.mp3"};
}

void SongIntakeTest::playlistsOfBothKinds()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, songs);
    QFETCH(QStringList, missing);
    // Starts at -1 so that a count callback that never ran cannot pass for an announced count of
    // 0.
    const QString playlist = Fixtures::writeFile(path(name), content);
    int announced = -1;
    QStringList handed;
    const PlaylistImport::Result result = PlaylistImport::load(
        playlist, {}, {}, [&](int count) { announced = count; },
        [&](const MpegAudioFile& song, int index) {
            // The index counts songs handed over, not playlist entries: a.mp3 is File3 in the .pls
            // row but arrives with index 1. A failed QCOMPARE leaves just this lambda, and the
            // import goes on.
            QCOMPARE(index, handed.size());
            handed << QDir(dir_.path()).relativeFilePath(song.fileName());
        });
    QVERIFY(result.read);
    QVERIFY(result.error.isEmpty());
    // The announced count leaves out missing entries: the .pls row claims three, and 2 is
    // expected.
    QCOMPARE(announced, songs.size());
    QCOMPARE(handed, songs);
    QStringList named;
    for (const QString& path : result.missing)
        named << QDir(dir_.path()).relativeFilePath(path);
    QCOMPARE(named, missing);
}

// Nothing is handed over: the caller's list stays as it was.
void SongIntakeTest::playlistThatCannotBeRead()
{
    bool begun = false;
    const auto begin = [&](int) { begun = true; };
    const auto song = [](const MpegAudioFile&, int) {};
    const PlaylistImport::Result missing = PlaylistImport::load(path("none.m3u"), {}, {}, begin, song);
    QVERIFY(!missing.read);
    // A playlist that opens but fails to read (the process's own memory): its entry count is asked about, given up.
    const QString unreadablePath = path("memory.pls");
    // The link gives the memory file a name ending in .pls, which its own path lacks.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), unreadablePath));
    QStringList asked;
    const PlaylistImport::Result unreadable = PlaylistImport::load(
        unreadablePath, {}, [&](const QString& path) { asked << path; return ReadAnswer::Cancel; }, begin, song);
    QVERIFY(!unreadable.read);
    QCOMPARE(asked.size(), 1);
    // Both loads share the begin callback, so this covers the missing playlist as well as the
    // unreadable one.
    QVERIFY(!begun);
}

QTEST_GUILESS_MAIN(SongIntakeTest)
#include "tst_songintake.moc"
