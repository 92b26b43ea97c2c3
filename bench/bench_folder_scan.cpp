// The folder scan with thousands of songs, on the offscreen platform: songs per second through "Add Directory",
// and how much of that is spent outside the MPEG reader (list rows, totals, status bar). Scans of growing
// folders show whether the cost per song grows with the number of rows.
#include "app/Program.h"
#include "app/ReadErrorBoxes.h"
#include "bench/OffscreenBench.h"
#include "tests/support/DialogAnswerer.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace {

// A folder of `count` valid songs, linked to files of the corpus (repeated when it holds fewer).
QStringList LinkSongs(const QStringList& valid, const QString& folder, int count)
{
    QStringList links;
    for (int i = 0; i < count; ++i) {
        const QString link = QDir(folder).filePath(QStringLiteral("song%1.mp3").arg(i, 5, 10, QChar(u'0')));
        QFile::link(valid[i % valid.size()], link);
        links << link;
    }
    return links;
}

double ReadAll(const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : files) {
        MpegAudioFile audio(WindowReadHooks());
        audio.SetFileName(file);
    }
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char* argv[])
{
    OffscreenApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_folder_scan CORPUS_FOLDER [SONGS...]\n");
        return 2;
    }
    const QStringList valid = ValidSongs(QString::fromLocal8Bit(argv[1]));
    if (valid.isEmpty()) {
        std::fprintf(stderr, "no valid MP3 files in %s\n", argv[1]);
        return 2;
    }
    std::printf("%lld valid songs in %s; \"outside reads\" is the scan's time beyond reading the same files with the same "
                "windows open\n",
                qlonglong(valid.size()), argv[1]);
    std::printf("%8s %12s %14s %16s %14s\n", "songs", "scan s", "songs/s", "reading s", "outside reads");
    QList<int> counts{500, 1000, 2000, 4000};
    if (argc > 2) {
        counts.clear();
        for (int i = 2; i < argc; ++i)
            counts << QByteArray(argv[i]).toInt();
    }
    for (const int count : counts) {
        QTemporaryDir folder;
        const QStringList songs = LinkSongs(valid, folder.path(), count);
        Program program({});
        program.mainWindow.show();
        QApplication::processEvents();
        // The reader repaints as it searches: the reference reads the same files with the same windows open.
        program.folderScanWindow.show();
        ReadAll(songs);  // warm the cache
        const double reading = ReadAll(songs);
        program.folderScanWindow.hide();
        QApplication::processEvents();

        // "Add Directory", the folder chosen in its dialog as a user would; timed from the scan window's showing.
        DialogAnswerer answerer;
        answerer.Choose({folder.path()});
        QElapsedTimer timer;
        ShowWatch scanStart(&program.folderScanWindow, [](QObject*) { return true; }, [&] { timer.start(); });
        program.mainWindow.findChild<QAction*>("addDirectoryButton")->trigger();
        const double scan = timer.nsecsElapsed() / 1e9;
        if (!answerer.Unexpected().isEmpty() || program.mainWindow.findChild<QTreeView*>("songView")->model()->rowCount() != count) {
            std::fprintf(stderr, "the scan listed %d of %d songs\n", program.mainWindow.findChild<QTreeView*>("songView")->model()->rowCount(), count);
            return 1;
        }
        std::printf("%8d %12.3f %14.0f %16.3f %13.1f%%\n", count, scan, count / scan, reading,
                    100 * (scan - reading) / reading);
    }
    return 0;
}
