// The batch session's policy without a window or a decoder: an engine of the test's own "decodes" a song by
// writing its path into the WAV file, or fails the songs it is told to. Existing files × name clashes × failures.
#include "engine/AudioEngine.h"
#include "platform/core/Paths.h"
#include "session/BatchSession.h"
#include "songlist/SongList.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ScriptedEngine : public AudioEngine {
public:
    QStringList failing;  // file names of songs whose input cannot be decoded
    bool cannotStart = false;

    void SetInputName(const QString& path) override { input_ = path; }
    void OutputOpen(const QString& output, bool) override { output_ = output.mid(int(qstrlen("wav:"))); }
    void OutputClose() override
    {
        if (!failed_)
            Fixtures::WriteFile(output_, input_.toUtf8());
    }
    void Play() override
    {
        if (cannotStart)
            throw EngineError(QStringLiteral("Cannot start the audio engine"));
        failed_ = failing.contains(Paths::FileNamePart(input_));
        QMetaObject::invokeMethod(this, [this] {
            if (failed_)
                emit inputFailed(QStringLiteral("cannot decode"));
            emit stateChanged(EndOfStream);
        }, Qt::QueuedConnection);
    }

private:
    QString input_;
    QString output_;
    bool failed_ = false;
};

using Answer = std::optional<WavNames::ExistingFiles>;

}  // namespace

Q_DECLARE_METATYPE(Answer)

class BatchSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void policy_data();
    void policy();
    void engineThatCannotStartEndsTheBatch();

private:
    QTemporaryDir dir_;
    QString Song(const QString& name) const { return dir_.filePath(name); }
};

void BatchSessionTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "x/a.mp3", "y/a.mp3"}) {
        QVERIFY(QDir(dir_.path()).mkpath(QFileInfo(Song(name)).path()));
        Fixtures::WriteFile(Song(name), Fixtures::StreamOfSeconds(2));
    }
}

void BatchSessionTest::policy_data()
{
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QStringList>("existing");  // WAV files in the folder before, holding "old"
    QTest::addColumn<Answer>("answer");         // to the existing-files question
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("files");     // the folder after: "name=song it holds"
    QTest::addColumn<QStringList>("report");    // renames and failures, as the window words them
    QTest::addColumn<int>("rowsLeft");

    const Answer none;
    const Answer replace = WavNames::ExistingFiles::Replace;
    const Answer keepBoth = WavNames::ExistingFiles::KeepBoth;
    QTest::newRow("three songs into an empty folder, each row leaving the list")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << none << QStringList{}
        << QStringList{"a.wav=a.mp3", "b.wav=b.mp3", "c.wav=c.mp3"} << QStringList{} << 0;
    QTest::newRow("two songs of one name: the later one is numbered")
        << QStringList{"x/a.mp3", "y/a.mp3"} << QStringList{} << none << QStringList{}
        << QStringList{"a (2).wav=y/a.mp3", "a.wav=x/a.mp3"} << QStringList{"a.mp3 → a (2).wav"} << 0;
    QTest::newRow("an existing file overwritten")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << replace << QStringList{}
        << QStringList{"a.wav=a.mp3", "b.wav=b.mp3"} << QStringList{} << 0;
    QTest::newRow("an existing file kept beside a numbered one")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{}
        << QStringList{"a (2).wav=a.mp3", "a.wav=old", "b.wav=b.mp3"} << QStringList{"a.mp3 → a (2).wav"} << 0;
    QTest::newRow("an existing file and no batch: nothing written, the list as it was")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << none << QStringList{}
        << QStringList{"a.wav=old"} << QStringList{} << 2;
    QTest::newRow("a failing song leaves no file and is reported with its reason")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << none << QStringList{"b.mp3"}
        << QStringList{"a.wav=a.mp3", "c.wav=c.mp3"} << QStringList{"b.mp3: cannot decode"} << 0;
    QTest::newRow("a failing song meant for a numbered name is only among the failures")
        << QStringList{"a.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{"a.mp3"}
        << QStringList{"a.wav=old"} << QStringList{"a.mp3: cannot decode"} << 0;
    QTest::newRow("a clash beside an existing file kept and a failure")
        << QStringList{"x/a.mp3", "b.mp3", "y/a.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{"b.mp3"}
        << QStringList{"a (2).wav=x/a.mp3", "a (3).wav=y/a.mp3", "a.wav=old"}
        << QStringList{"a.mp3 → a (2).wav", "a.mp3 → a (3).wav", "b.mp3: cannot decode"} << 0;
}

void BatchSessionTest::policy()
{
    QFETCH(QStringList, songs);
    QFETCH(QStringList, existing);
    QFETCH(Answer, answer);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, files);
    QFETCH(QStringList, report);
    QFETCH(int, rowsLeft);

    QTemporaryDir out;
    for (const QString& name : existing)
        Fixtures::WriteFile(out.filePath(name), "old");
    SongList list;
    for (const QString& song : songs)
        QCOMPARE(list.AddFile(Song(song)), SongList::Added::Yes);
    ScriptedEngine engine;
    engine.failing = failing;
    BatchSession session(list, engine);
    QSignalSpy finished(&session, &BatchSession::finished);
    QStringList asked;
    const bool started = session.Start(out.path(), [&](const QString&, const QStringList& names) {
        asked = names;
        return answer;
    });
    QCOMPARE(asked, existing);
    QCOMPARE(started, existing.isEmpty() || answer.has_value());
    if (started)
        QVERIFY(finished.wait(5000));
    QVERIFY(!session.Running());

    QStringList found;
    for (const QString& name : QDir(out.path()).entryList(QDir::Files, QDir::Name)) {
        const QString held = QString::fromUtf8(Fixtures::ReadFile(out.filePath(name)));
        found << name + u'=' + (held == "old" ? held : QDir(dir_.path()).relativeFilePath(held));
    }
    QCOMPARE(found, files);
    const BatchReport& done = session.Report();
    QCOMPARE(done.RenameLines(Paths::FileNamePart, QStringLiteral(" → ")) + done.FailureLines(Paths::FileNamePart), report);
    QCOMPARE(done.Written(), started ? int(songs.size() - failing.size()) : 0);
    QCOMPARE(list.rowCount(), rowsLeft);
    // The decoded songs counted in the totals until the end of their batch.
    QCOMPARE(list.TotalSeconds() == 0, started);
}

void BatchSessionTest::engineThatCannotStartEndsTheBatch()
{
    QTemporaryDir out;
    SongList list;
    QCOMPARE(list.AddFile(Song("a.mp3")), SongList::Added::Yes);
    ScriptedEngine engine;
    engine.cannotStart = true;
    BatchSession session(list, engine);
    try {
        session.Start(out.path(), [](const QString&, const QStringList&) { return Answer(); });
        QFAIL("no exception");
    } catch (const EngineError& error) {
        QCOMPARE(error.Message(), QStringLiteral("Cannot start the audio engine"));
    }
    QVERIFY(!session.Running());
    QCOMPARE(list.rowCount(), 1);
    // The next batch starts once the engine does.
    engine.cannotStart = false;
    QSignalSpy finished(&session, &BatchSession::finished);
    QVERIFY(session.Start(out.path(), [](const QString&, const QStringList&) { return Answer(); }));
    QVERIFY(finished.wait(5000));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"a.wav"});
}

QTEST_GUILESS_MAIN(BatchSessionTest)
#include "tst_batchsession.moc"
