// The batch decode of the main window on the offscreen platform: the songs given are listed, "Decode Files" is
// pressed and the folder chosen in its dialog as a user would. Prints the batch's time (from the folder's choice
// to the completion message) and the longest time between two turns of the event loop meanwhile, as seen by a
// timer that asks to run every 5 ms.
#include "app/Program.h"
#include "bench/OffscreenBench.h"
#include "tests/support/DialogAnswerer.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    OffscreenApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_batch_decode OUTPUT_FOLDER SONG...\n");
        return 2;
    }
    Program program({});
    program.mainWindow.show();
    QApplication::processEvents();
    QStringList listed;
    for (int i = 2; i < argc; ++i)
        listed << QString::fromLocal8Bit(argv[i]);
    listSongs(program.mainWindow, listed);
    const int songs = program.mainWindow.findChild<QTreeView*>("songView")->model()->rowCount();

    DialogAnswerer answerer;
    answerer.choose({QString::fromLocal8Bit(argv[1])});
    answerer.click(QMessageBox::Close);
    // The gaps between the timer's runs, from the first run of the batch to the completion message, are the
    // times the loop did not turn.
    QElapsedTimer clock;
    qint64 batchStart = -1, batchEnd = -1, lastTurn = 0, longestGap = 0;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (batchStart < 0 && program.mainWindow.isDecoding())
            batchStart = now;
        else if (batchStart >= 0 && batchEnd < 0)
            longestGap = std::max(longestGap, now - lastTurn);
        lastTurn = now;
    });
    // The summary is the first message box of the batch.
    ShowWatch completion(&app, [](QObject* shown) { return qobject_cast<QMessageBox*>(shown) != nullptr; }, [&] {
        batchEnd = clock.nsecsElapsed();
        longestGap = std::max(longestGap, batchEnd - lastTurn);
    });
    turns.start(5);
    clock.start();
    program.mainWindow.findChild<QAction*>("decodeButton")->trigger();  // returns at the file dialog's end; the batch runs on events
    while (program.mainWindow.isDecoding())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!answerer.unexpected().isEmpty() || answerer.texts() != QStringList{"Completed Decoding Process!"}) {
        std::fprintf(stderr, "the batch did not complete cleanly: %s\n", qPrintable(answerer.texts().join(" | ")));
        return 1;
    }
    std::printf("%d songs, batch %.3f s, longest gap between event-loop turns %.1f ms\n", songs, (batchEnd - batchStart) / 1e9,
                longestGap / 1e6);
    return 0;
}
