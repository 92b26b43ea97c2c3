// The preview on a real sound server: a private PulseAudio server with a null sink takes the engine's sound
// through its normal list of outputs, and what reaches the sink is recorded and compared with the song.
#include "app/Program.h"
#include "shell/FileManagerVerb.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PrivatePulse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include "tests/support/ListView.h"

#include <memory>

class RealSoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void previewIsHeardInRealTime();
    void mixerNamesTheStreamUntilTheWindowCloses_data();
    void mixerNamesTheStreamUntilTheWindowCloses();

private:
    QTemporaryDir dir_;
    PrivatePulse pulse_;
};

void RealSoundTest::initTestCase()
{
    ProgramFixture::setUpProcess();
    qunsetenv("TUNMILL_AUDIO_OUTPUT");  // the engine's own list: PulseAudio first
    QVERIFY2(pulse_.start(), qPrintable(pulse_.error()));
    QVERIFY(Fixtures::encode(dir_.filePath("tone.mp3"), {"lame", "-b", "128"}, 44100, 2, 8.0));
    QVERIFY(Fixtures::encode(dir_.filePath("titled.mp3"), {"lame", "-b", "128", "--tt", "Größe 日本"}, 44100, 2, 8.0));
}

// The recording holds the 440 Hz tone for the song's eight seconds, and the seek bar moves at the pace of the
// sound: from a quarter to three quarters of the song in half its playing time.
void RealSoundTest::previewIsHeardInRealTime()
{
    MonitorRecorder recorder(pulse_);
    QString error;
    QVERIFY2(recorder.start(&error), qPrintable(error));

    ProgramFixture app;
    app.init();
    app.start();
    PreviewWindow& preview = app.program().previewWindow;
    QStringList outputErrors;
    QList<int> states;
    QElapsedTimer clock;
    qint64 atQuarter = -1;
    qint64 atThreeQuarters = -1;
    connect(&preview.player, &EnginePlayer::outputFailed, this,
            [&](const QString& reason) { outputErrors << reason; });
    connect(&preview.player, &EnginePlayer::stateChanged, this, [&](int state) { states << state; });
    connect(&preview.player, &EnginePlayer::positionChanged, this, [&](quint32 offset, quint32) {
        if (atQuarter < 0 && offset >= 100)
            atQuarter = clock.elapsed();
        if (atThreeQuarters < 0 && offset >= 300)
            atThreeQuarters = clock.elapsed();
    });

    app.addSongs({dir_.filePath("tone.mp3")});
    ListView::select(app.songView(), 0);
    clock.start();
    QVERIFY(app.trigger("previewAction"));
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(EnginePlayer::EndOfStream), 30000);
    const qint64 playedMs = clock.elapsed();
    QTest::qWait(300);
    recorder.stop();

    QVERIFY2(outputErrors.isEmpty(), qPrintable(outputErrors.join(" | ")));
    QCOMPARE(states, (QList<int>{EnginePlayer::Playing, EnginePlayer::EndOfStream}));
    QVERIFY2(playedMs > 7500, qPrintable(QString::number(playedMs)));
    const qint64 halfSongMs = atThreeQuarters - atQuarter;
    QVERIFY2(halfSongMs > 3200 && halfSongMs < 4800, qPrintable(QString::number(halfSongMs)));

    // The left channel of the recording: where the sound is, how long, and its pitch.
    const QByteArray samples = recorder.samples();
    const auto* pcm = reinterpret_cast<const qint16*>(samples.constData());
    const qsizetype frames = samples.size() / 4;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < frames; ++i) {
        if (std::abs(int(pcm[2 * i])) > 1000) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    QVERIFY2(first >= 0, "nothing but silence reached the sink");
    const double seconds = double(last - first) / PrivatePulse::Rate;
    QVERIFY2(seconds > 7.8 && seconds < 8.2, qPrintable(QString::number(seconds)));
    int crossings = 0;
    for (qsizetype i = first + 1; i <= last; ++i)
        crossings += (pcm[2 * (i - 1)] < 0) != (pcm[2 * i] < 0);
    const double hertz = crossings / 2.0 / seconds;
    QVERIFY2(hertz > 430 && hertz < 450, qPrintable(QString::number(hertz)));
    qInfo("played for %lld ms, half the song in %lld ms, %.3f s of sound at %.1f Hz", playedMs, halfSongMs, seconds, hertz);
    const QString problems = app.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// The sound server's mixer lists the preview's stream as "Tunmill" with the song's title (or file name) while the
// window plays, and not after it closes.
void RealSoundTest::mixerNamesTheStreamUntilTheWindowCloses_data()
{
    QTest::addColumn<QString>("song");
    QTest::addColumn<QString>("name");
    QTest::newRow("untagged: its file name") << "tone.mp3" << "tone.mp3";
    QTest::newRow("its title") << "titled.mp3" << "Größe 日本";
}

void RealSoundTest::mixerNamesTheStreamUntilTheWindowCloses()
{
    QFETCH(QString, song);
    QFETCH(QString, name);
    const auto streams = [this] {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {"-s", pulse_.server(), "list", "sink-inputs"});
        pactl.waitForFinished(10000);
        return QString::fromUtf8(pactl.readAllStandardOutput());
    };
    ProgramFixture app;
    app.init();
    app.start();
    PreviewWindow& preview = app.program().previewWindow;
    QList<int> states;
    connect(&preview.player, &EnginePlayer::stateChanged, this, [&](int state) { states << state; });
    app.addSongs({dir_.filePath(song)});
    ListView::select(app.songView(), 0);
    QVERIFY(app.trigger("previewAction"));
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(EnginePlayer::Playing), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(streams().contains(QStringLiteral("application.name = \"Tunmill\"")), 5000);
    QVERIFY2(streams().contains(QStringLiteral("media.name = \"%1\"").arg(name)), qPrintable(streams()));
    preview.close();
    QTRY_VERIFY_WITH_TIMEOUT(!streams().contains(QStringLiteral("Sink Input #")), 5000);
    const QString problems = app.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_MAIN(RealSoundTest)
#include "tst_realsound.moc"
