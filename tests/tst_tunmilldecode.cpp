// tunmill-decode: WAV files identical to `mpg123 -w`'s, folders as inputs, failures in the summary and
// the exit status.
#include "platform/core/Paths.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

class TunmillDecodeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesLikeMpg123();
    void reportsFailures();
    void usage_data();
    void usage();
    void stoppedBySignalLeavesNoFile_data();
    void stoppedBySignalLeavesNoFile();
    void closedStandardErrorDoesNotEndTheRun();

private:
    struct Run {
        int exitCode = -1;
        QString errors;
    };
    static Run Decode(const QStringList& arguments);
    QTemporaryDir songs_;
};

TunmillDecodeTest::Run TunmillDecodeTest::Decode(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TUNMILL_DECODE), arguments);
    Run run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void TunmillDecodeTest::initTestCase()
{
    QVERIFY(Fixtures::Encode(songs_.filePath("a.b.mp3"), {"lame", "-V", "2"}, 44100, 2, 2.0));
    QVERIFY(Fixtures::Encode(songs_.filePath("mono.mp3"), {"lame", "-b", "32", "-m", "m"}, 16000, 1, 2.0));
    QVERIFY(Fixtures::Encode(songs_.filePath("layer2.mp3"), {"twolame", "-b", "160"}, 44100, 2, 2.0));
    Fixtures::WriteFile(songs_.filePath("notes.txt"), "not a song");
    QVERIFY(Fixtures::Encode(songs_.filePath("Upper.MP3"), {"lame", "-b", "64"}, 22050, 2, 1.0));
}

void TunmillDecodeTest::decodesLikeMpg123()
{
    QTemporaryDir out, reference;
    const Run run = Decode({"-o", out.path(), songs_.path()});
    QCOMPARE(run.exitCode, 0);
    // A folder stands for its .mp3 files in any case, as in the window's scan.
    QVERIFY2(run.errors.contains("Converted 4 of 4 song(s)."), qPrintable(run.errors));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"Upper.wav", "a.b.wav", "layer2.wav", "mono.wav"}));
    for (const QString& song : QStringList{"a.b.mp3", "layer2.mp3", "mono.mp3", "Upper.MP3"}) {
        const QString name = Paths::ChangeExtension(song, QString());
        const QString expected = reference.filePath(name + ".wav");
        QCOMPARE(QProcess::execute("mpg123", {"-q", "-w", expected, songs_.filePath(song)}), 0);
        // The whole file, header and samples.
        QVERIFY2(Fixtures::ReadFile(out.filePath(name + ".wav")) == Fixtures::ReadFile(expected), qPrintable(name));
    }
}

void TunmillDecodeTest::reportsFailures()
{
    QTemporaryDir out;
    const QString broken = Fixtures::WriteFile(songs_.filePath("broken.dat"), QByteArray(3000, 'x'));
    const Run run = Decode({"-o", out.path(), songs_.filePath("mono.mp3"), broken, songs_.filePath("gone.mp3")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains("Converted 1 of 2 song(s)."), qPrintable(run.errors));
    QVERIFY(run.errors.contains(broken + ": no MPEG audio"));
    QVERIFY(run.errors.contains(songs_.filePath("gone.mp3") + ": no such file or folder"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mono.wav"});
}

void TunmillDecodeTest::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("no output folder") << QStringList{"song.mp3"} << 2;
    QTest::newRow("no input") << QStringList{"-o", "/tmp"} << 2;
    QTest::newRow("output folder missing") << QStringList{"-o", "/nonexistent", "song.mp3"} << 2;
}

void TunmillDecodeTest::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QCOMPARE(Decode(arguments).exitCode, exitCode);
}

void TunmillDecodeTest::stoppedBySignalLeavesNoFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT (Ctrl-C)") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
}

// Stopped in the middle of a half-hour song: the exit status says so, and no temporary or partial file is left.
void TunmillDecodeTest::stoppedBySignalLeavesNoFile()
{
    QFETCH(int, signal);
    QTemporaryDir long_, out;
    const QString minute = long_.filePath("minute.mp3");
    QVERIFY(Fixtures::Encode(minute, {"lame", "-b", "128"}, 44100, 2, 60.0));
    const QString song = Fixtures::WriteFile(long_.filePath("long.mp3"), Fixtures::ReadFile(minute).repeated(30));
    QProcess process;
    process.start(QStringLiteral(TUNMILL_DECODE), {"-o", out.path(), song});
    const auto files = [&out] { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); };
    QTRY_VERIFY_WITH_TIMEOUT(!files().isEmpty(), 20000);  // the song's temporary WAV file
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    QCOMPARE(files(), QStringList());
    QVERIFY(process.readAllStandardError().contains("stopped; the song being decoded was not written"));
}

void TunmillDecodeTest::closedStandardErrorDoesNotEndTheRun()
{
    QTemporaryDir out;
    QProcess process;
    // Standard error is a pipe that nobody reads any more, as behind `| head -1` once head has ended.
    process.setChildProcessModifier([] {
        int closed[2];
        if (::pipe(closed) == 0) {
            ::close(closed[0]);
            ::dup2(closed[1], STDERR_FILENO);
        }
    });
    process.start(QStringLiteral(TUNMILL_DECODE), {"-o", out.path(), songs_.filePath("mono.mp3"), songs_.filePath("a.b.mp3")});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"a.b.wav", "mono.wav"}));
}

QTEST_GUILESS_MAIN(TunmillDecodeTest)
#include "tst_tunmilldecode.moc"
