// The window's batch: the song list's rows into a conversion, with the test's own engines. Written rows leave the
// list in its order, failed and skipped ones stay with their reason; rows the user removes or adds during a batch
// leave it or join it; the kept folder structure gives the songs their subfolders.
#include "session/BatchSession.h"
#include "songlist/SongList.h"
#include "support/Fixtures.h"
#include "support/ScriptedEngine.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Answer = std::optional<WavNames::ExistingFiles>;

Conversion::Questions answering(Answer answer)
{
    return {[=](const QString&, const QStringList&) { return answer; }, [](qint64, qint64) { return true; },
            [](double, int) { return true; }, [](const QStringList&) { return true; }};
}

}  // namespace

Q_DECLARE_METATYPE(Answer)

class BatchSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void stopKeepsTheRowsNotWritten_data();
    void stopKeepsTheRowsNotWritten();
    void twoEnginesSettleRowsInListOrder();
    void rowsRemovedAndAddedDuringTheBatch();
    void keepFolderStructure();

private:
    QTemporaryDir dir_;
    QString songPath(const QString& name) const { return dir_.filePath(name); }
    // Adds the songs of the test folder by name.
    void addSongs(SongList& list, const QStringList& names) const
    {
        for (const QString& name : names)
            QCOMPARE(list.addFile(songPath(name)), SongList::Added::Yes);
    }
    static QStringList rowsOf(const SongList& list)
    {
        QStringList rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows << Paths::fileNamePart(list.path(row)) + QStringLiteral(": ") + list.index(row, SongList::StatusColumn).data().toString();
        return rows;
    }
};

void BatchSessionTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "x/a.mp3", "y/a.mp3"}) {
        QVERIFY(QDir(dir_.path()).mkpath(QFileInfo(songPath(name)).path()));
        Fixtures::writeFile(songPath(name), Fixtures::streamOfSeconds(2));
    }
}

void BatchSessionTest::rows_data()
{
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QStringList>("existing");  // WAV files in the folder before
    QTest::addColumn<Answer>("answer");         // to the existing-files question
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("rowsLeft");  // "song: status"

    QTest::newRow("three songs written, each row leaving the list")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << Answer() << QStringList{} << QStringList{};
    QTest::newRow("an existing file skipped: its song stays listed, the others are written")
        << QStringList{"a.mp3", "b.mp3", "x/a.mp3"} << QStringList{"a.wav"} << Answer(WavNames::ExistingFiles::Skip) << QStringList{}
        << QStringList{"a.mp3: Skipped: a.wav exists", "a.mp3: Skipped: a.wav exists"};
    QTest::newRow("an existing file and no batch: the list as it was")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << Answer() << QStringList{} << QStringList{"a.mp3: ", "b.mp3: "};
    QTest::newRow("a failing song stays listed with its reason")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << Answer() << QStringList{"b.mp3"}
        << QStringList{"b.mp3: Failed: cannot decode"};
    QTest::newRow("every song failing: every row stays")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << Answer() << QStringList{"a.mp3", "b.mp3", "c.mp3"}
        << QStringList{"a.mp3: Failed: cannot decode", "b.mp3: Failed: cannot decode", "c.mp3: Failed: cannot decode"};
}

void BatchSessionTest::rows()
{
    QFETCH(QStringList, songs);
    QFETCH(QStringList, existing);
    QFETCH(Answer, answer);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, rowsLeft);

    // One engine, and two side by side: the same rows.
    for (const int jobs : {1, 2}) {
        const QString context = QStringLiteral("%1 engine(s)").arg(jobs);
        QTemporaryDir out;
        for (const QString& name : existing)
            Fixtures::writeFile(out.filePath(name), "old");
        SongList list;
        // The model keeps Qt's rules while a batch takes rows off it.
        QAbstractItemModelTester modelRules(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        addSongs(list, songs);
        ScriptedEngine engines[2];
        for (ScriptedEngine& engine : engines)
            engine.failing = failing;
        Conversion conversion(jobs == 1 ? std::vector<AudioEngine*>{&engines[0]} : std::vector<AudioEngine*>{&engines[0], &engines[1]});
        BatchSession session(list, conversion);
        QSignalSpy finished(&conversion, &Conversion::finished);
        if (session.start(out.path(), answering(answer)))
            QVERIFY2(finished.wait(5000), qPrintable(context));
        QVERIFY2(rowsOf(list) == rowsLeft, qPrintable(context + ": " + rowsOf(list).join(", ")));
        // The totals count the rows listed, during the batch and after it.
        qint32 seconds = 0;
        for (int row = 0; row < list.rowCount(); ++row)
            seconds += list.seconds(row);
        QCOMPARE(list.totalSeconds(), seconds);
    }
}

void BatchSessionTest::stopKeepsTheRowsNotWritten_data()
{
    QTest::addColumn<int>("stopAt");  // the song being decoded when Stop comes
    QTest::newRow("during the first song") << 1;
    QTest::newRow("during the last song") << 3;
}

// The song being decoded keeps its row as it was, as do the songs after it.
void BatchSessionTest::stopKeepsTheRowsNotWritten()
{
    QFETCH(int, stopAt);
    QTemporaryDir out;
    SongList list;
    const QStringList songs{"a.mp3", "b.mp3", "c.mp3"};
    addSongs(list, songs);
    ScriptedEngine engine;
    engine.holding = true;
    Conversion conversion({&engine});
    BatchSession session(list, conversion);
    QVERIFY(session.start(out.path(), answering(Answer())));
    for (int song = 1; song < stopAt; ++song)
        engine.endSong();
    conversion.stop();
    ScriptedEngine::settleClose();
    QVERIFY(!conversion.running());
    QCOMPARE(list.rowCount(), 3 - (stopAt - 1));
    QCOMPARE(rowsOf(list).first(), songs[stopAt - 1] + ": ");
    QCOMPARE(conversion.report().songCount(), 3);
}

// Two engines: the second song may end first, but the rows leave the list in its order, and a failure is
// marked in its place.
void BatchSessionTest::twoEnginesSettleRowsInListOrder()
{
    QTemporaryDir out;
    SongList list;
    addSongs(list, {"a.mp3", "b.mp3", "c.mp3"});
    ScriptedEngine first, second;
    for (ScriptedEngine* engine : {&first, &second})
        engine->holding = true;
    second.failing = QStringList{"b.mp3"};
    Conversion conversion({&first, &second});
    BatchSession session(list, conversion);
    QSignalSpy finished(&conversion, &Conversion::finished);
    QVERIFY(session.start(out.path(), answering(Answer())));
    second.endSong();  // b fails before a ends: its row waits
    QCOMPARE(rowsOf(list), (QStringList{"a.mp3: ", "b.mp3: ", "c.mp3: "}));
    first.endSong();  // a written: a leaves, b is marked
    QCOMPARE(rowsOf(list), (QStringList{"b.mp3: Failed: cannot decode", "c.mp3: "}));
    second.endSong();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(rowsOf(list), QStringList{"b.mp3: Failed: cannot decode"});
}

// A row removed before its turn is not decoded and leaves the time left; a row added joins the batch; a row
// removed while its song is decoded is written all the same.
void BatchSessionTest::rowsRemovedAndAddedDuringTheBatch()
{
    QTemporaryDir out;
    SongList list;
    addSongs(list, {"a.mp3", "b.mp3", "c.mp3"});
    ScriptedEngine engine;
    engine.holding = true;
    Conversion conversion({&engine});
    BatchSession session(list, conversion);
    QSignalSpy finished(&conversion, &Conversion::finished);
    QVERIFY(session.start(out.path(), answering(Answer())));
    QCOMPARE(conversion.progress().left, 6.0);
    list.removeSong(2);  // c, not started
    QCOMPARE(conversion.progress().left, 4.0);
    addSongs(list, {"d.mp3"});
    QCOMPARE(conversion.progress().left, 6.0);
    list.removeSong(0);  // a, being decoded
    engine.endSong();
    engine.endSong();
    engine.endSong();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"a.wav", "b.wav", "d.wav"}));
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(conversion.report().songCount(), 3);
}

// Songs found by a folder scan keep their folders below the output folder; others go into it.
void BatchSessionTest::keepFolderStructure()
{
    QTemporaryDir out;
    SongList list;
    QCOMPARE(list.addFile(songPath("x/a.mp3"), dir_.path()), SongList::Added::Yes);
    QCOMPARE(list.addFile(songPath("y/a.mp3"), dir_.path()), SongList::Added::Yes);
    QCOMPARE(list.addFile(songPath("b.mp3"), dir_.path()), SongList::Added::Yes);
    QCOMPARE(list.addFile(songPath("c.mp3")), SongList::Added::Yes);
    ScriptedEngine engine;
    Conversion conversion({&engine});
    BatchSession session(list, conversion);
    QSignalSpy finished(&conversion, &Conversion::finished);
    DecodeOptions keepFolders;
    keepFolders.keepFolderStructure = true;
    QVERIFY(session.start(out.path(), answering(Answer()), keepFolders));
    QVERIFY(finished.wait(5000));
    QCOMPARE(Fixtures::filesBelow(out.path()), (QStringList{"b.wav", "c.wav", "x/a.wav", "y/a.wav"}));
}

QTEST_GUILESS_MAIN(BatchSessionTest)
#include "tst_batchsession.moc"
