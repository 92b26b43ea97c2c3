// How soon the preview is heard: on a private PulseAudio server with a null sink whose monitor is recorded, the
// time from asking for a preview to the first sound at the sink, and from letting go of the seek bar in a
// 60-minute song to the sound of the point chosen (the song is silent before it and a tone after it). Beside
// them, mpg123 playing the same file through PulseAudio from its start and from the same point (-k).
#include "app/Program.h"
#include "bench/OffscreenBench.h"
#include "preview/SeekBar.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ListView.h"
#include "tests/support/PrivatePulse.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Clock = MonitorRecorder::Clock;

// Milliseconds from `start` to the first sound the recorder hears after it, waiting up to 10 s; -1 for none.
double msToSound(const MonitorRecorder& recorder, Clock::time_point start)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (const auto heard = recorder.firstSound(start))
            return std::chrono::duration<double, std::milli>(*heard - start).count();
        QTest::qWait(1);
    }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

void waitForState(EnginePlayer& player, int state)
{
    bool reached = false;
    const auto connection = QObject::connect(&player, &EnginePlayer::stateChanged,
                                             [&](int reported) { reached = reached || reported == state; });
    QElapsedTimer waited;
    waited.start();
    while (!reached && waited.elapsed() < 10000)
        QTest::qWait(1);
    QObject::disconnect(connection);
}

// mpg123 through PulseAudio, from `firstFrame` on: the time from its start to the first sound.
double mpg123ToSound(const MonitorRecorder& recorder, const QString& song, int firstFrame)
{
    QProcess mpg123;
    const Clock::time_point start = Clock::now();
    mpg123.start(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("pulse"),
                                            QStringLiteral("-k"), QString::number(firstFrame), song});
    const double ms = msToSound(recorder, start);
    mpg123.kill();
    mpg123.waitForFinished();
    QTest::qWait(300);  // silence again at the sink
    return ms;
}

}  // namespace

int main(int argc, char* argv[])
{
    OffscreenApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    qunsetenv("TUNMILL_AUDIO_OUTPUT");
    PrivatePulse pulse;
    if (!pulse.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(pulse.error()));
        return 1;
    }
    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.mp3");
    const QString long60 = dir.filePath("sixty-minutes.mp3");
    if (!Fixtures::encode(tone, {"lame", "-b", "128"}, 44100, 2, 10.0)
        || !Fixtures::encode(dir.filePath("quiet.mp3"), {"lame", "-b", "128", "-t"}, 44100, 2, 10.0, 0)
        || !Fixtures::encode(dir.filePath("loud.mp3"), {"lame", "-b", "128", "-t"}, 44100, 2, 10.0)) {
        return 1;
    }
    // Silent for 45 minutes, then a tone: three quarters of the way in is where the sound starts.
    Fixtures::writeFile(long60, Fixtures::readFile(dir.filePath("quiet.mp3")).repeated(270)
                                    + Fixtures::readFile(dir.filePath("loud.mp3")).repeated(90));
    // Frames of the silent part: 128 kbit/s frames at 44100 Hz average 417.96 bytes.
    const int quietFrames = int(std::lround(QFileInfo(long60).size() * 0.75 / (144000.0 * 128 / 44100)));
    MonitorRecorder recorder(pulse);
    QString error;
    if (!recorder.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    DialogAnswerer answerer;
    Program program({});
    program.mainWindow.show();
    QApplication::processEvents();
    listSongs(program.mainWindow, {tone, long60});
    PreviewWindow& preview = program.previewWindow;
    QTreeView* list = program.mainWindow.findChild<QTreeView*>("songView");
    std::vector<double> play, seek, mpg123Play, mpg123Seek;
    int seekValue = 0;
    // A fresh server takes most of a second to pass the first sound of all to the monitor, whoever plays it: one
    // stream first, so that the rounds measure the players and not the server's start.
    mpg123ToSound(recorder, tone, 0);
    for (int round = 0; round < rounds; ++round) {
        ListView::select(list, 0);
        Clock::time_point start = Clock::now();
        program.mainWindow.findChild<QAction*>("previewAction")->trigger();
        play.push_back(msToSound(recorder, start));
        preview.close();
        waitForState(preview.player, EnginePlayer::Stopped);
        QTest::qWait(300);

        ListView::select(list, 1);
        program.mainWindow.findChild<QAction*>("previewAction")->trigger();
        waitForState(preview.player, EnginePlayer::Playing);
        QTest::qWait(300);
        SeekBar* bar = preview.seekSlider;
        const QPoint at(bar->width() * 3 / 4, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::qWait(200);
        // Where the sound starts: exactly three quarters in, whatever point of the bar the press took.
        bar->setValue(300);
        seekValue = bar->value();
        start = Clock::now();
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        seek.push_back(msToSound(recorder, start));
        preview.close();
        waitForState(preview.player, EnginePlayer::Stopped);
        QTest::qWait(300);

        mpg123Play.push_back(mpg123ToSound(recorder, tone, 0));
        mpg123Seek.push_back(mpg123ToSound(recorder, long60, quietFrames));
        std::fprintf(stderr, "round %d: %.1f %.1f %.1f %.1f ms (bar at %d)\n", round + 1, play.back(), seek.back(),
                     mpg123Play.back(), mpg123Seek.back(), seekValue);
    }
    recorder.stop();
    if (!answerer.unexpected().isEmpty() || std::count(play.begin(), play.end(), -1.0) + std::count(seek.begin(), seek.end(), -1.0) > 0) {
        std::fprintf(stderr, "no sound heard in some rounds: %s\n", qPrintable(answerer.unexpected().join(" | ")));
        return 1;
    }
    std::printf("%d rounds, medians\n", rounds);
    std::printf("preview asked -> first sound        %7.1f ms   mpg123 start -> first sound        %7.1f ms\n",
                median(play), median(mpg123Play));
    std::printf("seek bar let go (60 min) -> sound   %7.1f ms   mpg123 -k start (same point) -> sound %7.1f ms\n",
                median(seek), median(mpg123Seek));
    return 0;
}
