#pragma once
// What the benchmarks that drive the program's windows share: an application on the offscreen platform with
// Qt's own dialogs (so that a DialogAnswerer can answer them), and a watch that notes when a window is shown.
#include "mpeg/MpegAudioFile.h"
#include "shell/FileManagerVerb.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QStringList>

#include <functional>
#include <utility>

class OffscreenApplication : public QApplication {
public:
    OffscreenApplication(int& argc, char** argv) : QApplication(Offscreen(argc), argv)
    {
        setAttribute(Qt::AA_DontUseNativeDialogs);
        // Nobody would answer the first-run question, and nothing is to be written into the user's folders.
        Fixtures::PrivateDesktopFolders();
        FileManagerVerb::CreateFirstRunMarker();
    }

private:
    // The platform is chosen before the application starts.
    static int& Offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

// The .mp3 files of a corpus folder that hold MPEG audio, by their full paths, in name order.
inline QStringList ValidSongs(const QString& folder)
{
    QStringList valid;
    const QDir corpus(folder);
    for (const QString& name : corpus.entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name)) {
        MpegAudioFile audio;
        audio.SetFileName(corpus.filePath(name));
        if (audio.IsValid())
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
