// The batch session's policy without a window or a decoder: an engine of the test's own "decodes" a song by
// writing its path into the WAV file, or fails the songs it is told to, or holds a song until the test ends it.
// Existing files × name clashes × failures; Stop and Pause; the time left.
#include "engine/AudioEngine.h"
#include "platform/core/Paths.h"
#include "session/AudioCd.h"
#include "session/BatchSession.h"
#include "songlist/SongList.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

using Answer = std::optional<WavNames::ExistingFiles>;

// Delivers what a song's close sends, as the event loop would: the engine's notification that the output is
// closed, then the song's end that follows from it.
void settleClose()
{
    for (int hop = 0; hop < 2; ++hop)
        QCoreApplication::sendPostedEvents();
}

class ScriptedEngine : public AudioEngine {
public:
    QStringList failing;  // file names of songs whose input cannot be decoded
    QList<QPair<EngineGain, double>> gains;  // asked for, song by song
    bool cannotStart = false;
    bool holding = false;  // songs end only when the test ends them
    QStringList commands;  // Play, Pause and Stop as given

    void setInputName(const QString& path) override { input_ = path; }
    void outputOpen(const QString& output, bool) override
    {
        output_ = output.mid(int(qstrlen("wav:")));
        stopped_ = false;
    }
    void setGain(EngineGain gain, double gainDb) override { gains << QPair<EngineGain, double>(gain, gainDb); }
    // Closed as the engine closes it: afterwards, as a notification.
    void outputClose() override
    {
        if (!failed_ && !stopped_)
            Fixtures::writeFile(output_, input_.toUtf8());
        QMetaObject::invokeMethod(this, [this] { emit outputClosed(); }, Qt::QueuedConnection);
    }
    void play() override
    {
        if (cannotStart)
            throw EngineError(QStringLiteral("Cannot start the audio engine"));
        commands << QStringLiteral("Play");
        failed_ = failing.contains(Paths::fileNamePart(input_));
        if (!holding)
            QMetaObject::invokeMethod(this, [this] { endSong(); }, Qt::QueuedConnection);
    }
    void pause() override { commands << QStringLiteral("Pause"); }
    void stop() override
    {
        commands << QStringLiteral("Stop");
        stopped_ = true;
    }
    // Halfway through the song, then at its end.
    void halfWay() { emit positionChanged(50, 100); }
    void endSong()
    {
        if (failed_)
            emit inputFailed(QStringLiteral("cannot decode"));
        emit stateChanged(EndOfStream);
        settleClose();
    }

private:
    QString input_;
    QString output_;
    bool failed_ = false;
    bool stopped_ = false;
};

// Answers the existing-files question with `answer`, noting the names asked about; the free space never runs short.
BatchSession::Questions answering(Answer answer, QStringList* asked = nullptr)
{
    return {[=](const QString&, const QStringList& names) {
                if (asked != nullptr)
                    *asked = names;
                return answer;
            },
            [](qint64, qint64) { return true; }, [](double, int) { return true; }};
}

}  // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(WavFormat)
Q_DECLARE_METATYPE(Loudness)
Q_DECLARE_METATYPE(EngineGain)

class BatchSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void policy_data();
    void policy();
    void engineThatCannotStartEndsTheBatch();
    void stop_data();
    void stop();
    void pauseHoldsTheNextSong();
    void progressAndTimeLeft();
    void twoEnginesSettleRowsInListOrder();
    void twoEnginesWithNothingToDecodeEndOnce();
    void keepFolderStructure();
    void namePatternNamesTheFiles();
    void shortOfSpaceAsksFirst();
    void discLengthAsksFirst_data();
    void discLengthAsksFirst();
    void cueSheetNamesTheWrittenFiles();
    void loudnessAsksEachSongsGain_data();
    void loudnessAsksEachSongsGain();
    void secondsLeft_data();
    void secondsLeft();

private:
    QTemporaryDir dir_;
    QString songPath(const QString& name) const { return dir_.filePath(name); }
    // Adds the songs of the test folder by name.
    void addSongs(SongList& list, const QStringList& names) const
    {
        for (const QString& name : names)
            QCOMPARE(list.addFile(songPath(name)), SongList::Added::Yes);
    }
};

void BatchSessionTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "x/a.mp3", "y/a.mp3"}) {
        QVERIFY(QDir(dir_.path()).mkpath(QFileInfo(songPath(name)).path()));
        Fixtures::writeFile(songPath(name), Fixtures::streamOfSeconds(2));
    }
}

void BatchSessionTest::policy_data()
{
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QStringList>("existing");  // WAV files in the folder before, holding "old"
    QTest::addColumn<Answer>("answer");         // to the existing-files question
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("files");     // the folder after: "name=song it holds"
    QTest::addColumn<QStringList>("report");    // renames, skipped songs and failures, as the window words them
    QTest::addColumn<QStringList>("rowsLeft");  // "song: status"

    const Answer none;
    const Answer replace = WavNames::ExistingFiles::Replace;
    const Answer keepBoth = WavNames::ExistingFiles::KeepBoth;
    const Answer skip = WavNames::ExistingFiles::Skip;
    QTest::newRow("three songs into an empty folder, each row leaving the list")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << none << QStringList{}
        << QStringList{"a.wav=a.mp3", "b.wav=b.mp3", "c.wav=c.mp3"} << QStringList{} << QStringList{};
    QTest::newRow("two songs of one name: the later one is numbered")
        << QStringList{"x/a.mp3", "y/a.mp3"} << QStringList{} << none << QStringList{}
        << QStringList{"a (2).wav=y/a.mp3", "a.wav=x/a.mp3"} << QStringList{"a.mp3 → a (2).wav"} << QStringList{};
    QTest::newRow("an existing file overwritten")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << replace << QStringList{}
        << QStringList{"a.wav=a.mp3", "b.wav=b.mp3"} << QStringList{} << QStringList{};
    QTest::newRow("an existing file kept beside a numbered one")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{}
        << QStringList{"a (2).wav=a.mp3", "a.wav=old", "b.wav=b.mp3"} << QStringList{"a.mp3 → a (2).wav"} << QStringList{};
    QTest::newRow("an existing file skipped: its song stays listed, the others are written")
        << QStringList{"a.mp3", "b.mp3", "x/a.mp3"} << QStringList{"a.wav"} << skip << QStringList{}
        << QStringList{"a.wav=old", "b.wav=b.mp3"} << QStringList{"skipped a.mp3", "skipped a.mp3"}
        << QStringList{"a.mp3: Skipped: a.wav exists", "a.mp3: Skipped: a.wav exists"};
    QTest::newRow("an existing file and no batch: nothing written, the list as it was")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << none << QStringList{}
        << QStringList{"a.wav=old"} << QStringList{} << QStringList{"a.mp3: ", "b.mp3: "};
    QTest::newRow("a failing song leaves no file and stays listed with its reason")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << none << QStringList{"b.mp3"}
        << QStringList{"a.wav=a.mp3", "c.wav=c.mp3"} << QStringList{"b.mp3: cannot decode"}
        << QStringList{"b.mp3: Failed: cannot decode"};
    QTest::newRow("every song failing: every row stays")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << none << QStringList{"a.mp3", "b.mp3", "c.mp3"}
        << QStringList{} << QStringList{"a.mp3: cannot decode", "b.mp3: cannot decode", "c.mp3: cannot decode"}
        << QStringList{"a.mp3: Failed: cannot decode", "b.mp3: Failed: cannot decode", "c.mp3: Failed: cannot decode"};
    QTest::newRow("a failing song meant for a numbered name is only among the failures")
        << QStringList{"a.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{"a.mp3"}
        << QStringList{"a.wav=old"} << QStringList{"a.mp3: cannot decode"} << QStringList{"a.mp3: Failed: cannot decode"};
    QTest::newRow("a clash beside an existing file kept and a failure")
        << QStringList{"x/a.mp3", "b.mp3", "y/a.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{"b.mp3"}
        << QStringList{"a (2).wav=x/a.mp3", "a (3).wav=y/a.mp3", "a.wav=old"}
        << QStringList{"a.mp3 → a (2).wav", "a.mp3 → a (3).wav", "b.mp3: cannot decode"}
        << QStringList{"b.mp3: Failed: cannot decode"};
}

void BatchSessionTest::policy()
{
    QFETCH(QStringList, songs);
    QFETCH(QStringList, existing);
    QFETCH(Answer, answer);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, files);
    QFETCH(QStringList, report);
    QFETCH(QStringList, rowsLeft);

    // One engine, and two side by side: the same files, report and rows.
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
        BatchSession session(list, jobs == 1 ? std::vector<AudioEngine*>{&engines[0]} : std::vector<AudioEngine*>{&engines[0], &engines[1]});
        QSignalSpy finished(&session, &BatchSession::finished);
        QStringList asked;
        const bool started = session.start(out.path(), answering(answer, &asked));
        QCOMPARE(asked, existing);
        QCOMPARE(started, existing.isEmpty() || answer.has_value());
        if (started)
            QVERIFY2(finished.wait(5000), qPrintable(context));
        QVERIFY(!session.running());

        QStringList found;
        for (const QString& name : QDir(out.path()).entryList(QDir::Files, QDir::Name)) {
            const QString held = QString::fromUtf8(Fixtures::readFile(out.filePath(name)));
            found << name + u'=' + (held == "old" ? held : QDir(dir_.path()).relativeFilePath(held));
        }
        QVERIFY2(found == files, qPrintable(context + ": " + found.join(", ")));
        const BatchReport& done = session.report();
        QStringList skipped;
        for (const QString& song : done.skipped())
            skipped << QStringLiteral("skipped ") + Paths::fileNamePart(song);
        const QStringList lines = done.renameLines(Paths::fileNamePart, QStringLiteral(" → ")) + skipped + done.failureLines(Paths::fileNamePart);
        QVERIFY2(lines == report, qPrintable(context + ": " + lines.join(", ")));
        QCOMPARE(done.written(), started ? int(songs.size() - failing.size() - done.skipped().size()) : 0);
        QStringList left;
        qint32 seconds = 0;
        for (int row = 0; row < list.rowCount(); ++row) {
            left << Paths::fileNamePart(list.path(row)) + QStringLiteral(": ") + list.index(row, SongList::StatusColumn).data().toString();
            seconds += list.seconds(row);
        }
        QVERIFY2(left == rowsLeft, qPrintable(context + ": " + left.join(", ")));
        // The totals count the rows listed, during the batch and after it.
        QCOMPARE(list.totalSeconds(), seconds);
        if (started)
            QCOMPARE(done.songCount(), int(songs.size()));
    }
}

void BatchSessionTest::engineThatCannotStartEndsTheBatch()
{
    QTemporaryDir out;
    SongList list;
    QCOMPARE(list.addFile(songPath("a.mp3")), SongList::Added::Yes);
    ScriptedEngine engine;
    engine.cannotStart = true;
    BatchSession session(list, {&engine});
    try {
        session.start(out.path(), answering(Answer()));
        QFAIL("no exception");
    } catch (const EngineError& error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot start the audio engine"));
    }
    QVERIFY(!session.running());
    QCOMPARE(list.rowCount(), 1);
    // The next batch starts once the engine does.
    engine.cannotStart = false;
    QSignalSpy finished(&session, &BatchSession::finished);
    QVERIFY(session.start(out.path(), answering(Answer())));
    QVERIFY(finished.wait(5000));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"a.wav"});
}

void BatchSessionTest::stop_data()
{
    QTest::addColumn<int>("stopAt");  // the song being decoded when Stop comes
    QTest::newRow("during the first song") << 1;
    QTest::newRow("during the last song") << 3;
}

// The song being decoded leaves no file and keeps its row, as do the songs after it.
void BatchSessionTest::stop()
{
    QFETCH(int, stopAt);
    QTemporaryDir out;
    SongList list;
    const QStringList songs{"a.mp3", "b.mp3", "c.mp3"};
    addSongs(list, songs);
    ScriptedEngine engine;
    engine.holding = true;
    BatchSession session(list, {&engine});
    QSignalSpy finished(&session, &BatchSession::finished);
    QVERIFY(session.start(out.path(), answering(Answer())));
    for (int song = 1; song < stopAt; ++song)
        engine.endSong();
    QVERIFY(finished.isEmpty());
    session.stop();
    settleClose();
    QCOMPARE(finished.size(), 1);
    QVERIFY(!session.running());
    QStringList written;
    for (const QString& song : songs.mid(0, stopAt - 1))
        written << Paths::wavFileName(song);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), written);
    QCOMPARE(list.rowCount(), 3 - (stopAt - 1));
    QCOMPARE(Paths::fileNamePart(list.path(0)), songs[stopAt - 1]);
    QCOMPARE(list.index(0, SongList::StatusColumn).data().toString(), QString());
    QVERIFY(session.report().stopped());
    QCOMPARE(session.report().written(), stopAt - 1);
    QCOMPARE(session.report().songCount(), 3);
}

// A song that ends while the batch is paused is written; the next one waits for Resume.
void BatchSessionTest::pauseHoldsTheNextSong()
{
    QTemporaryDir out;
    SongList list;
    addSongs(list, {"a.mp3", "b.mp3"});
    ScriptedEngine engine;
    engine.holding = true;
    BatchSession session(list, {&engine});
    QSignalSpy finished(&session, &BatchSession::finished);
    QVERIFY(session.start(out.path(), answering(Answer())));
    session.pause(true);
    QVERIFY(session.paused());
    engine.endSong();
    QCOMPARE(engine.commands, (QStringList{"Play", "Pause"}));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"a.wav"});
    QCOMPARE(list.rowCount(), 1);
    session.pause(false);
    QCOMPARE(engine.commands, (QStringList{"Play", "Pause", "Play"}));
    engine.endSong();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"a.wav", "b.wav"}));
}

// The batch's playing time decoded and left, by the songs' own lengths: halfway through the first of two songs of
// two seconds, one second is done and three are left; a failed song counts as handled.
void BatchSessionTest::progressAndTimeLeft()
{
    QTemporaryDir out;
    SongList list;
    addSongs(list, {"a.mp3", "b.mp3", "c.mp3"});
    ScriptedEngine engine;
    engine.holding = true;
    engine.failing = QStringList{"b.mp3"};
    BatchSession session(list, {&engine});
    QVERIFY(session.start(out.path(), answering(Answer())));
    const auto progress = [&] { return std::pair(session.progress().done, session.progress().left); };
    QCOMPARE(progress(), std::pair(0.0, 6.0));
    engine.halfWay();
    QCOMPARE(progress(), std::pair(1.0, 5.0));
    engine.endSong();
    QCOMPARE(progress(), std::pair(2.0, 4.0));
    engine.halfWay();
    engine.endSong();  // b fails and stays listed
    QCOMPARE(progress(), std::pair(4.0, 2.0));
    // A row the user removes leaves the time left.
    list.removeSong(list.rowCount() - 1);
    QCOMPARE(progress(), std::pair(4.0, 0.0));
    session.stop();
    settleClose();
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
    BatchSession session(list, {&first, &second});
    QStringList started;
    connect(&session, &BatchSession::songStarted, this, [&](int job, const QString& output, int number, int count) {
        started << QStringLiteral("%1:%2 %3/%4").arg(job).arg(Paths::fileNamePart(output)).arg(number).arg(count);
    });
    QSignalSpy finished(&session, &BatchSession::finished);
    QVERIFY(session.start(out.path(), answering(Answer())));
    QCOMPARE(started, (QStringList{"0:a.wav 1/3", "1:b.wav 2/3"}));
    second.endSong();  // b fails before a ends: its row waits
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.index(1, SongList::StatusColumn).data().toString(), QString());
    QCOMPARE(started.last(), QStringLiteral("1:c.wav 3/3"));
    first.endSong();  // a written: a leaves, b is marked
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.index(0, SongList::StatusColumn).data().toString(), QStringLiteral("Failed: cannot decode"));
    QVERIFY(finished.isEmpty());
    second.endSong();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(session.report().failureLines(Paths::fileNamePart), QStringList{"b.mp3: cannot decode"});
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"a.wav", "c.wav"}));
}

// Every song skipped: neither engine gets one, and the batch ends once, with its report.
void BatchSessionTest::twoEnginesWithNothingToDecodeEndOnce()
{
    QTemporaryDir out;
    SongList list;
    addSongs(list, {"a.mp3", "b.mp3"});
    for (const char* name : {"a.wav", "b.wav"})
        Fixtures::writeFile(out.filePath(name), "old");
    ScriptedEngine first, second;
    BatchSession session(list, {&first, &second});
    QSignalSpy finished(&session, &BatchSession::finished);
    QVERIFY(session.start(out.path(), answering(WavNames::ExistingFiles::Skip)));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!session.running());
    QCOMPARE(session.report().skipped().size(), 2);
    QVERIFY(first.commands.isEmpty() && second.commands.isEmpty());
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
    QVERIFY(QDir(out.path()).mkpath("y"));
    Fixtures::writeFile(out.filePath("y/a.wav"), "old");
    ScriptedEngine engine;
    BatchSession session(list, {&engine});
    QSignalSpy finished(&session, &BatchSession::finished);
    QStringList asked;
    DecodeOptions keepFolders;
    keepFolders.keepFolderStructure = true;
    QVERIFY(session.start(out.path(), answering(WavNames::ExistingFiles::KeepBoth, &asked), keepFolders));
    QVERIFY(finished.wait(5000));
    QCOMPARE(asked, QStringList{"y/a.wav"});
    QCOMPARE(Fixtures::filesBelow(out.path()), (QStringList{"b.wav", "c.wav", "x/a.wav", "y/a (2).wav", "y/a.wav"}));
}

// A name pattern places the files and is what the existing-files question and the numbering look at; a song's
// folder level comes below the kept folder structure.
void BatchSessionTest::namePatternNamesTheFiles()
{
    QTemporaryDir out;
    SongList list;
    QCOMPARE(list.addFile(songPath("x/a.mp3"), dir_.path()), SongList::Added::Yes);
    QCOMPARE(list.addFile(songPath("a.mp3")), SongList::Added::Yes);
    QCOMPARE(list.addFile(songPath("b.mp3")), SongList::Added::Yes);
    const QString folder = QFileInfo(dir_.path()).fileName();
    QVERIFY(QDir(out.path()).mkpath(folder));
    Fixtures::writeFile(out.filePath(folder + "/a.wav"), "old");
    ScriptedEngine engine;
    BatchSession session(list, {&engine});
    QSignalSpy finished(&session, &BatchSession::finished);
    QStringList asked;
    DecodeOptions named;
    named.keepFolderStructure = true;
    named.namePattern = QStringLiteral("<folder>/<filename>");
    QVERIFY(session.start(out.path(), answering(WavNames::ExistingFiles::KeepBoth, &asked), named));
    QVERIFY(finished.wait(5000));
    QCOMPARE(asked, QStringList{folder + "/a.wav"});
    QCOMPARE(Fixtures::filesBelow(out.path()), (QStringList{folder + "/a (2).wav", folder + "/a.wav", folder + "/b.wav", "x/x/a.wav"}));
    // Only the file numbered past the one that was there is reported as renamed.
    QCOMPARE(session.report().renameLines(Paths::fileNamePart, " -> "), QStringList{"a.mp3 -> a (2).wav"});
}

// WAV files that need more than the folder's free space: asked before anything is written; No is no batch.
void BatchSessionTest::shortOfSpaceAsksFirst()
{
    // Songs whose Xing header claims 18 hours each: 11.5 GB of WAV apiece, 11.5 TB for the thousand.
    QTemporaryDir in, out;
    const QByteArray longSong = Fixtures::xingFrame(0xFFFB9064, 417, 36, 0x1, quint32(65000LL * 44100 / 1152)) + Fixtures::frames(0xFFFB9064, 417, 4);
    SongList list;
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(list.addFile(Fixtures::writeFile(in.filePath(QStringLiteral("%1.mp3").arg(i)), longSong)), SongList::Added::Yes);
    ScriptedEngine engine;
    BatchSession session(list, {&engine});
    qint64 needed = 0, available = -1;
    BatchSession::Questions ask = answering(Answer());
    ask.shortOfSpace = [&](qint64 bytes, qint64 free) {
        needed = bytes;
        available = free;
        return false;
    };
    QVERIFY(!session.start(out.path(), ask));
    QVERIFY(!session.running());
    QCOMPARE(needed, list.totalBytes());
    QVERIFY(available >= 0 && available < needed);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(list.rowCount(), 1000);
}

void BatchSessionTest::discLengthAsksFirst_data()
{
    QTest::addColumn<WavFormat>("format");
    QTest::addColumn<int>("songSeconds");
    QTest::addColumn<int>("discMinutes");
    QTest::addColumn<QString>("asked");  // the disc's time the question names; empty: not asked
    QTest::newRow("85 minutes with the pause, on an 80-minute CD") << WavFormat::AudioCd << 84 * 60 + 58 << 80 << "85:00";
    QTest::newRow("80:00 with the pause fits an 80-minute CD") << WavFormat::AudioCd << 79 * 60 + 58 << 80 << "";
    QTest::newRow("80:01 with the pause does not") << WavFormat::AudioCd << 79 * 60 + 59 << 80 << "80:01";
    QTest::newRow("77 minutes on a 74-minute CD") << WavFormat::AudioCd << 77 * 60 << 74 << "77:02";
    QTest::newRow("not for a CD: not checked") << WavFormat::AsSong << 84 * 60 << 80 << "";
}

// Songs in the Audio CD format that take more than the chosen CD (the pause before the first track counted):
// asked before anything is written; No is no batch.
void BatchSessionTest::discLengthAsksFirst()
{
    QFETCH(WavFormat, format);
    QFETCH(int, songSeconds);
    QFETCH(int, discMinutes);
    QFETCH(QString, asked);
    QTemporaryDir in, out;
    SongList list;
    // Two songs whose Xing headers give them their playing time.
    for (const int seconds : {songSeconds / 2, songSeconds - songSeconds / 2}) {
        const QByteArray song = Fixtures::xingFrame(0xFFFB9064, 417, 36, 0x1, quint32(std::ceil(seconds * 44100.0 / 1152)))
                              + Fixtures::frames(0xFFFB9064, 417, 4);
        QCOMPARE(list.addFile(Fixtures::writeFile(in.filePath(QStringLiteral("%1.mp3").arg(list.rowCount())), song)), SongList::Added::Yes);
    }
    QCOMPARE(list.totalSeconds(), songSeconds);
    ScriptedEngine engine;
    BatchSession session(list, {&engine});
    QStringList questions;
    BatchSession::Questions ask = answering(Answer());
    ask.tooLongForDisc = [&](double discSeconds, int minutes) {
        questions << QStringLiteral("%1 of %2").arg(AudioCd::minutesText(discSeconds)).arg(minutes);
        return false;
    };
    DecodeOptions options;
    options.format = format;
    options.discMinutes = discMinutes;
    QCOMPARE(session.start(out.path(), ask, options), asked.isEmpty());
    QCOMPARE(questions, asked.isEmpty() ? QStringList() : QStringList{QStringLiteral("%1 of %2").arg(asked).arg(discMinutes)});
    if (asked.isEmpty())
        session.stop();
    else
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The cue sheet names the WAV files written, in the list's order, from the output folder; a song that failed has
// no track; a cue sheet of that name already there is kept.
void BatchSessionTest::cueSheetNamesTheWrittenFiles()
{
    QTemporaryDir out;
    SongList list;
    addSongs(list, {"b.mp3", "c.mp3", "a.mp3"});
    Fixtures::writeFile(out.filePath(QDir(out.path()).dirName() + ".cue"), "theirs");
    ScriptedEngine first, second;
    first.failing = second.failing = {"c.mp3"};
    BatchSession session(list, {&first, &second});
    QSignalSpy finished(&session, &BatchSession::finished);
    DecodeOptions options;
    options.cueSheet = true;
    QVERIFY(session.start(out.path(), answering(Answer()), options));
    QVERIFY(finished.wait(5000));
    const QString sheet = session.report().cueSheet();
    QCOMPARE(sheet, out.filePath(QDir(out.path()).dirName() + " (2).cue"));
    const QString text = QString::fromUtf8(Fixtures::readFile(sheet));
    QCOMPARE(text, "FILE \"b.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"b\"\n    INDEX 01 00:00:00\n"
                   "FILE \"a.wav\" WAVE\n  TRACK 02 AUDIO\n    TITLE \"a\"\n    INDEX 01 00:00:00\n");
    QCOMPARE(Fixtures::readFile(out.filePath(QDir(out.path()).dirName() + ".cue")), QByteArray("theirs"));
}

void BatchSessionTest::loudnessAsksEachSongsGain_data()
{
    QTest::addColumn<Loudness>("loudness");
    QTest::addColumn<EngineGain>("gain");  // asked of the engine for each song
    QTest::newRow("none") << Loudness::None << GainNone;
    QTest::newRow("each song its own") << Loudness::Track << GainTrack;
    QTest::newRow("the album's, measured before the first song") << Loudness::Album << GainFixed;
}

// The engine is told each song's gain before it starts: none, the song's own, or the album's one gain (silence
// here: no gain).
void BatchSessionTest::loudnessAsksEachSongsGain()
{
    QFETCH(Loudness, loudness);
    QFETCH(EngineGain, gain);
    QTemporaryDir out;
    SongList list;
    addSongs(list, {"a.mp3", "b.mp3", "c.mp3"});
    ScriptedEngine engine;
    BatchSession session(list, {&engine});
    QSignalSpy finished(&session, &BatchSession::finished);
    DecodeOptions options;
    options.loudness = loudness;
    QVERIFY(session.start(out.path(), answering(Answer()), options));
    QVERIFY(session.running());
    QVERIFY(finished.wait(5000));
    QCOMPARE(engine.gains, (QList<QPair<EngineGain, double>>(3, {gain, 0.0})));
    QCOMPARE(session.report().written(), 3);
}

void BatchSessionTest::secondsLeft_data()
{
    QTest::addColumn<double>("done");
    QTest::addColumn<double>("left");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<qint64>("expected");  // -1: not known yet
    QTest::newRow("nothing decoded yet") << 0.0 << 10.0 << qint64(5000) << qint64(-1);
    QTest::newRow("under a second of work") << 2.0 << 8.0 << qint64(500) << qint64(-1);
    QTest::newRow("two seconds of sound in four: eight take sixteen") << 2.0 << 8.0 << qint64(4000) << qint64(16);
    QTest::newRow("half done") << 30.0 << 30.0 << qint64(5000) << qint64(5);
    QTest::newRow("all done") << 30.0 << 0.0 << qint64(5000) << qint64(0);
}

void BatchSessionTest::secondsLeft()
{
    QFETCH(double, done);
    QFETCH(double, left);
    QFETCH(qint64, elapsedMs);
    QFETCH(qint64, expected);
    QCOMPARE(BatchSession::secondsLeft({done, left}, elapsedMs).value_or(-1), expected);
}

QTEST_GUILESS_MAIN(BatchSessionTest)
#include "tst_batchsession.moc"
