// The reader of songs on its worker: songs handed over in their order, each request's outcome, the read-error
// question asked on the owner's thread while the worker waits, and Cancel.
#include "session/SongReader.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// What a reader handed over, in order: the songs as paths below `folder`, "scanned:" before those a scan found.
struct Received {
    Received(SongReader& reader, const QString& folder)
    {
        QObject::connect(&reader, &SongReader::songsRead, &reader, [this, folder](const QList<SongList::FoundSong>& read) {
            for (const SongList::FoundSong& found : read)
                songs << (found.scannedFolder == folder ? "scanned:" : found.scannedFolder)
                             + QDir(folder).relativeFilePath(found.song.fileName());
        });
        QObject::connect(&reader, &SongReader::requestFinished, &reader,
                         [this](const SongReader::Outcome& outcome) { outcomes << outcome; });
    }
    bool waitFor(int count) const
    {
        return QTest::qWaitFor([&] { return outcomes.size() >= count; }, 30000);
    }

    QStringList songs;
    QList<SongReader::Outcome> outcomes;
};

QStringList names(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

}  // namespace

class SongReaderTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void requestsInTheirOrder();
    void cancelAtTheQuestion();
    void destroyedDuringTheQuestion();
    void scanListsSongsInTheirNumbersOrder();

private:
    // a.mp3, b.mp3, c.mp3 and sub/d.mp3, text.mp3 (no MPEG audio)
    QString songPath(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void SongReaderTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(dir_->path(), QFile::permissions(dir_->path()) | QFile::ReadOther | QFile::ExeOther);
    QVERIFY(QDir(dir_->path()).mkdir("sub"));
    QFile::setPermissions(songPath("sub"), QFile::permissions(songPath("sub")) | QFile::ReadOther | QFile::ExeOther);
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "sub/d.mp3"})
        Fixtures::writeFile(songPath(name), Fixtures::streamOfSeconds(1));
    Fixtures::writeFile(songPath("text.mp3"), "not audio");
}

// Requests end in the order asked, each with its songs before its outcome; a scan lists a folder's songs before
// its subfolders', each with the folder scanned.
void SongReaderTest::requestsInTheirOrder()
{
    const QString playlist = Fixtures::writeFile(songPath("list.m3u"), "c.mp3\ngone.mp3\nlist.m3u\na.mp3\n");
    SongReader reader({}, {});
    Received received(reader, dir_->path());
    QSignalSpy progress(&reader, &SongReader::playlistProgress);
    reader.readSongs({songPath("c.mp3"), songPath("missing.mp3"), songPath("text.mp3"), songPath("a.mp3")});
    reader.scanFolder(dir_->path(), true);
    reader.importPlaylist(playlist);
    QCOMPARE(reader.pending(), 3);
    QCOMPARE(reader.pending(SongReader::Source::Folder), 1);
    QVERIFY(received.waitFor(3));
    QCOMPARE(reader.pending(), 0);

    QCOMPARE(received.songs, (QStringList{"c.mp3", "a.mp3", "scanned:a.mp3", "scanned:b.mp3", "scanned:c.mp3",
                                          "scanned:sub/d.mp3", "c.mp3", "a.mp3"}));
    QCOMPARE(received.outcomes[0].source, SongReader::Source::Songs);
    QCOMPARE(names(received.outcomes[0].missing), QStringList{"missing.mp3"});
    QCOMPARE(names(received.outcomes[0].notMp3), QStringList{"text.mp3"});
    QCOMPARE(received.outcomes[1].source, SongReader::Source::Folder);
    QCOMPARE(received.outcomes[1].path, dir_->path());
    QCOMPARE(names(received.outcomes[1].notMp3), QStringList{"text.mp3"});
    QCOMPARE(received.outcomes[2].source, SongReader::Source::Playlist);
    QCOMPARE(names(received.outcomes[2].missing), QStringList{"gone.mp3"});
    QCOMPARE(names(received.outcomes[2].skippedPlaylists), QStringList{"list.m3u"});
    for (const SongReader::Outcome& outcome : received.outcomes) {
        QVERIFY(!outcome.cancelled);
        QVERIFY(outcome.error.isEmpty());
    }
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), (QVariantList{2, 2}));
}

// b.mp3 cannot be opened: the question comes on the owner's thread while the worker waits. A Cancel given then ends
// the scan and the requests waiting behind it at once, keeps the songs handed over so far and asks nothing more
// (here the answer was Retry); a request made after it is served.
void SongReaderTest::cancelAtTheQuestion()
{
    QFile::setPermissions(songPath("b.mp3"), QFileDevice::Permissions{});
    const Fixtures::Unprivileged rights;
    SongReader* target = nullptr;
    QStringList asked;
    QList<QThread*> askedOn;
    SongReader reader(
        [&](const AudioData& data, const FileStatus&) {
            asked << QFileInfo(data.fileName).fileName();
            askedOn << QThread::currentThread();
            target->cancel();
            return ReadAnswer::Retry;
        },
        {});
    target = &reader;
    Received received(reader, dir_->path());
    reader.scanFolder(dir_->path(), true);
    reader.readSongs({songPath("c.mp3")});
    QVERIFY(received.waitFor(2));
    QCOMPARE(received.songs, QStringList{"scanned:a.mp3"});
    QVERIFY(received.outcomes[0].cancelled);
    QVERIFY(received.outcomes[1].cancelled);
    QCOMPARE(asked, QStringList{"b.mp3"});
    QCOMPARE(askedOn, QList<QThread*>{QThread::currentThread()});

    reader.readSongs({songPath("c.mp3")});
    QVERIFY(received.waitFor(3));
    QVERIFY(!received.outcomes[2].cancelled);
    QCOMPARE(received.songs, (QStringList{"scanned:a.mp3", "c.mp3"}));
}

// The reader goes while its worker waits for an answer (the question asked once, its reader deleted meanwhile), or
// while requests wait: its worker ends, nothing more is asked or handed over.
void SongReaderTest::destroyedDuringTheQuestion()
{
    QFile::setPermissions(songPath("b.mp3"), QFileDevice::Permissions{});
    const Fixtures::Unprivileged rights;
    int asked = 0;
    QPointer<SongReader> reader = new SongReader(
        [&](const AudioData&, const FileStatus&) {
            ++asked;
            reader->deleteLater();
            return ReadAnswer::Retry;
        },
        {});
    reader->scanFolder(dir_->path(), false);
    reader->importPlaylist(songPath("none.m3u"));
    QTRY_VERIFY(reader.isNull());
    QCOMPARE(asked, 1);

    auto waiting = std::make_unique<SongReader>(nullptr, nullptr);
    waiting->scanFolder(dir_->path(), true);
    waiting->readSongs({songPath("a.mp3")});
    waiting.reset();
}

// A folder's songs in the order a file manager shows them: numbers by their value, letters in any case.
void SongReaderTest::scanListsSongsInTheirNumbersOrder()
{
    QTemporaryDir album;
    for (const char* name : {"s10.mp3", "s2.mp3", "S1.mp3", "s1b.mp3", "track 9.mp3", "track 10.mp3"})
        Fixtures::writeFile(album.filePath(name), Fixtures::streamOfSeconds(1));
    SongReader reader({}, {});
    Received received(reader, album.path());
    reader.scanFolder(album.path(), false);
    QVERIFY(received.waitFor(1));
    QCOMPARE(received.songs, (QStringList{"scanned:S1.mp3", "scanned:s1b.mp3", "scanned:s2.mp3", "scanned:s10.mp3", "scanned:track 9.mp3",
                                          "scanned:track 10.mp3"}));
}

QTEST_GUILESS_MAIN(SongReaderTest)
#include "tst_songreader.moc"
