// A long song list on the offscreen platform: lists of growing length (links to the short corpus copies) are
// scanned in with "Add Directory", then a batch runs on each for a few seconds and is stopped. Prints per length
// the scan's songs per second, the memory per song, the time one row takes to leave the list (as a batch takes
// written songs off it), and the longest time the event loop did not turn while the list filled and while the
// batch emptied it.
#include "app/Program.h"
#include "bench/OffscreenBench.h"
#include "tests/support/DialogAnswerer.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <unistd.h>

namespace {

// Resident memory of the process, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    OffscreenApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_big_list CORPUS_FOLDER SCRATCH_FOLDER [SONGS...]\n");
        return 2;
    }
    const QStringList valid = validSongs(QString::fromLocal8Bit(argv[1]));
    const QString scratch = QString::fromLocal8Bit(argv[2]);
    QList<int> counts{1000, 10000, 50000};
    if (argc > 3) {
        counts.clear();
        for (int i = 3; i < argc; ++i)
            counts << QByteArray(argv[i]).toInt();
    }
    if (valid.isEmpty())
        return 2;
    std::printf("%8s %10s %12s %12s %14s %12s %14s %10s\n", "songs", "scan s", "songs/s", "bytes/song", "row leaves us",
                "fill gap ms", "empty gap ms", "start ms");
    for (const int count : counts) {
        QTemporaryDir folder;
        linkSongs(valid, folder.path(), count);
        Program program({});
        program.mainWindow.show();
        QApplication::processEvents();
        auto* view = program.mainWindow.findChild<QTreeView*>("songView");
        QAbstractItemModel* list = view->model();

        // The list fills: "Add Directory".
        DialogAnswerer answerer;
        answerer.choose({folder.path()});
        GapWatch gaps;
        const qint64 before = residentBytes();
        QElapsedTimer timer;
        // From the scan window's showing: the folder dialog's own listing is not the list's filling.
        ShowWatch scanStart(&program.folderScanWindow, [](QObject*) { return true; }, [&] {
            timer.start();
            gaps.start();
        });
        timer.start();
        QTimer::singleShot(0, [&] { program.mainWindow.findChild<QAction*>("addDirectoryButton")->trigger(); });
        while (list->rowCount() < count && timer.elapsed() < 600000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double scan = timer.nsecsElapsed() / 1e9;
        QApplication::processEvents();
        const double fillGap = gaps.stopMs();
        const qint64 perSong = (residentBytes() - before) / count;

        // The list empties: a batch for three seconds, then Stop; the time a row takes to leave comes from the
        // rows the batch took off. The question about the scratch folder's free space, if any, is answered Yes,
        // the summary closed.
        answerer.choose({scratch});
        for (int box = 0; box < 2; ++box)
            answerer.answer([](QDialog* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                if (box == nullptr)
                    return false;
                QAbstractButton* button = box->button(box->text().startsWith(QLatin1StringView("The WAV files need")) ? QMessageBox::Yes
                                                                                                                  : QMessageBox::Close);
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return true;
            });
        // From the first song on: the batch's start (the check for existing WAV files, one look per song) is timed
        // apart.
        QElapsedTimer start;
        double startMs = 0;
        const QMetaObject::Connection started =
            QObject::connect(&program.mainWindow.conversion(), &Conversion::songStarted, [&] {
                if (startMs == 0) {
                    startMs = start.nsecsElapsed() / 1e6;
                    gaps.start();
                    timer.start();
                }
            });
        start.start();
        timer.start();
        program.mainWindow.findChild<QAction*>("decodeButton")->trigger();
        QElapsedTimer removals;
        qint64 removalNs = 0;
        int removed = 0;
        QObject::connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, [&] { removals.start(); });
        QObject::connect(list, &QAbstractItemModel::rowsRemoved, [&] {
            removalNs += removals.nsecsElapsed();
            ++removed;
        });
        while (timer.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double emptyGap = gaps.stopMs();
        program.mainWindow.findChild<QPushButton*>("stopButton")->click();
        while (program.mainWindow.isDecoding())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        for (const QString& name : QDir(scratch).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(scratch).filePath(name));
        QObject::disconnect(started);
        std::printf("%8d %10.3f %12.0f %12lld %14.1f %12.1f %14.1f %10.1f\n", count, scan, count / scan, qlonglong(perSong),
                    removed > 0 ? removalNs / 1e3 / removed : 0.0, fillGap, emptyGap, startMs);
        std::fflush(stdout);
    }
    return 0;
}
