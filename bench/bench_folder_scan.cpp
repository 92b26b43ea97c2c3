// The folder scan of "Add Directory" with thousands of songs, on the offscreen platform. Per folder size: the
// scan's time and songs per second beside reading the same files in a plain loop, the longest time the window's
// event loop did not turn during the scan (user input waits at most that long), and the time from the scan
// window's Cancel to the scan's end, with the songs it kept. Run under LD_PRELOAD of the slow-open library for a
// slow file system.
#include "app/Program.h"
#include "bench/OffscreenBench.h"
#include "tests/support/DialogAnswerer.h"

#include <QPushButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace {

double readAll(const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : files) {
        MpegAudioFile audio;
        audio.setFileName(file);
    }
    return timer.nsecsElapsed() / 1e9;
}

int listedSongs(const Program& program)
{
    return program.mainWindow.findChild<QTreeView*>("songView")->model()->rowCount();
}

// "Add Directory" with `folder` chosen in its dialog, as a user does; returns once the scan window is shown.
void startScan(Program& program, DialogAnswerer& answerer, const QString& folder)
{
    answerer.choose({folder});
    program.mainWindow.findChild<QAction*>("addDirectoryButton")->trigger();
}

}  // namespace

int main(int argc, char* argv[])
{
    OffscreenApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_folder_scan CORPUS_FOLDER [SONGS...]\n");
        return 2;
    }
    const QStringList valid = validSongs(QString::fromLocal8Bit(argv[1]));
    if (valid.isEmpty()) {
        std::fprintf(stderr, "no valid MP3 files in %s\n", argv[1]);
        return 2;
    }
    std::printf("%lld valid songs in %s; open(2) delayed by %s us\n", qlonglong(valid.size()), argv[1],
                qgetenv("LD_PRELOAD").contains("slow_open") ? qgetenv("TUNMILL_OPEN_DELAY_US").constData() : "0");
    std::printf("%8s %10s %10s %12s %12s %12s %12s\n", "songs", "scan s", "songs/s", "plain read s", "max gap ms",
                "cancel ms", "kept songs");
    QList<int> counts{500, 1000, 2000, 4000};
    if (argc > 2) {
        counts.clear();
        for (int i = 2; i < argc; ++i)
            counts << QByteArray(argv[i]).toInt();
    }
    for (const int count : counts) {
        QTemporaryDir folder;
        const QStringList songs = linkSongs(valid, folder.path(), count);
        readAll(songs);  // warm the cache
        const double reading = readAll(songs);

        // The whole scan, timed from the scan window's showing to the last song listed.
        double scan = 0, longestGap = 0;
        {
            Program program({});
            program.mainWindow.show();
            QApplication::processEvents();
            DialogAnswerer answerer;
            QElapsedTimer timer;
            GapWatch gaps;
            ShowWatch scanStart(&program.folderScanWindow, [](QObject*) { return true; }, [&] {
                timer.start();
                gaps.start();
            });
            startScan(program, answerer, folder.path());
            waitWhileReading(program.mainWindow);
            scan = timer.nsecsElapsed() / 1e9;
            longestGap = gaps.stopMs();
            if (!answerer.unexpected().isEmpty() || listedSongs(program) != count) {
                std::fprintf(stderr, "the scan listed %d of %d songs\n", listedSongs(program), count);
                return 1;
            }
        }

        // Cancel once a quarter of the songs are listed: the time until the scan has ended.
        double cancelMs = 0;
        int kept = 0;
        {
            Program program({});
            program.mainWindow.show();
            QApplication::processEvents();
            DialogAnswerer answerer;
            startScan(program, answerer, folder.path());
            while (listedSongs(program) < count / 4)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            QElapsedTimer timer;
            timer.start();
            program.folderScanWindow.findChild<QDialogButtonBox*>("scanButtons")->button(QDialogButtonBox::Cancel)->click();
            waitWhileReading(program.mainWindow);
            cancelMs = timer.nsecsElapsed() / 1e6;
            kept = listedSongs(program);
        }
        std::printf("%8d %10.3f %10.0f %12.3f %12.1f %12.1f %12d\n", count, scan, count / scan, reading, longestGap, cancelMs,
                    kept);
        std::fflush(stdout);
    }
    return 0;
}
