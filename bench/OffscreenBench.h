#pragma once
// What the benchmarks that drive the program's windows share: an application on the offscreen platform with
// Qt's own dialogs (so that a DialogAnswerer can answer them), and a watch that notes when a window is shown.
#include "app/MainWindow.h"
#include "mpeg/MpegAudioFile.h"
#include "shell/FileManagerVerb.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

class OffscreenApplication : public QApplication {
public:
    OffscreenApplication(int& argc, char** argv) : QApplication(offscreen(argc), argv)
    {
        setAttribute(Qt::AA_DontUseNativeDialogs);
        // Nobody would answer the first-run question, and nothing is to be written into the user's folders.
        Fixtures::privateDesktopFolders();
        FileManagerVerb::createFirstRunMarker();
    }

private:
    // The platform is chosen before the application starts.
    static int& offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

// The .mp3 files of a corpus folder that hold MPEG audio, by their full paths, in name order.
inline QStringList validSongs(const QString& folder)
{
    QStringList valid;
    const QDir corpus(folder);
    for (const QString& name : corpus.entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name)) {
        MpegAudioFile audio;
        audio.setFileName(corpus.filePath(name));
        if (audio.isValid())
            valid << corpus.absoluteFilePath(name);
    }
    return valid;
}

// Calls back once, when the first widget that `watched` (a widget, or the application for all) sees shown
// passes `accept`.
class ShowWatch : public QObject {
public:
    ShowWatch(QObject* watched, std::function<bool(QObject*)> accept, std::function<void()> onShown)
        : accept_(std::move(accept)), onShown_(std::move(onShown))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* shown, QEvent* event) override
    {
        if (onShown_ && event->type() == QEvent::Show && accept_(shown))
            std::exchange(onShown_, nullptr)();
        return false;
    }

private:
    std::function<bool(QObject*)> accept_;
    std::function<void()> onShown_;
};

// A folder of `count` valid songs, linked to files of the corpus (repeated when it holds fewer), in name order.
inline QStringList linkSongs(const QStringList& valid, const QString& folder, int count)
{
    QStringList links;
    for (int i = 0; i < count; ++i) {
        const QString link = QDir(folder).filePath(QStringLiteral("song%1.mp3").arg(i, 6, 10, QChar(u'0')));
        QFile::link(valid[i % valid.size()], link);
        links << link;
    }
    return links;
}

// The longest time between two turns of the event loop while it runs, in milliseconds.
class GapWatch {
public:
    GapWatch()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    double stopMs()
    {
        timer_.stop();
        return std::max(longest_, clock_.nsecsElapsed() - last_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Waits until the songs, folders and playlists the window was given are read.
inline void waitWhileReading(const MainWindow& window)
{
    while (window.isReading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Lists `songs` in the window as a drop does, and waits until they are read.
inline void listSongs(MainWindow& window, const QStringList& songs)
{
    window.addSongs(songs);
    waitWhileReading(window);
}
