// tunmill-decode -o FOLDER INPUT...: converts MP3 files into WAV files without a window.
#include "cli/DecodeArguments.h"
#include "cli/DecodeUsage.h"
#include "cli/InputSongs.h"
#include "cli/PrintableText.h"
#include "cli/ProgressLine.h"
#include "cli/StopOnSignals.h"
#include "platform/core/NativePath.h"
#include "session/AudioCd.h"
#include "session/BatchJobs.h"
#include "session/Conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// A message in lines of its own where it has several (the engine's, "\r" between them).
void printError(const QString& message)
{
    // Split before escaping, as PrintableText would show each "\r" as visible text. The program's
    // name stands before the first line only.
    QByteArray lines;
    for (const QString& line : message.split(u'\r'))
        lines += (lines.isEmpty() ? "" : "\n") + PrintableText::of(line);
    std::fprintf(stderr, "tunmill-decode: %s\n", lines.constData());
}

// The questions a conversion asks before it starts, answered from the command line: existing files as its
// options say, the rest with a warning and on.
Conversion::Questions answersFrom(const DecodeArguments& arguments)
{
    return {
        [existing = arguments.existing](const QString&, const QStringList&) { return existing; },
        [](qint64 needed, qint64 available) {
            std::fprintf(stderr, "tunmill-decode: warning: the WAV files need about %s KiB, but the folder has only %s KiB free\n",
                         qPrintable(QLocale().toString(needed / 1024)), qPrintable(QLocale().toString(available / 1024)));
            return true;
        },
        [](double discSeconds, int discMinutes) {
            std::fprintf(stderr, "tunmill-decode: warning: the songs take %s of a CD with the pause before the first track, "
                                 "but a CD of %d minutes holds %s\n",
                         qPrintable(AudioCd::minutesText(discSeconds)), discMinutes, qPrintable(AudioCd::minutesText(discMinutes * 60.0)));
            return true;
        },
        [](const QStringList& limits) {
            for (const QString& limit : limits)
                std::fprintf(stderr, "tunmill-decode: warning: %s\n", qPrintable(limit));
            return true;
        },
    };
}

// The summary after the songs, section by section, each song by its path.
void printReport(const BatchReport& report)
{
    for (const QString& sheet : report.cueSheets())
        std::fprintf(stderr, "Cue sheet for burning: %s\n", PrintableText::of(sheet).constData());
    for (const BatchReport::Section& section : report.sections([](const QString& song) { return song; })) {
        std::fprintf(stderr, "%s\n", PrintableText::of(section.heading).constData());
        for (const QString& line : section.lines)
            std::fprintf(stderr, "  %s\n", PrintableText::of(line).constData());
    }
}

}  // namespace

// Usage errors, help and version leave before anything is created. After that the songs are
// collected, the conversion's signals are wired to the progress display, and start() sets the work
// going before the event loop runs. The loop's return value tells how it ended: 0 for finished, 2
// for an engine failure, 128 plus the signal's number for a stop.
int main(int argc, char* argv[])
{
    BatchJobs::filterDecoderNoise();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // its numbers, as its English words
    const DecodeArguments arguments = DecodeArguments::parse(NativePath::arguments(argc, argv));
    // Tested before help, so "--help --jobs 0" ends with the usage error and status 2.
    if (!arguments.error.isEmpty()) {
        std::fprintf(stderr, "tunmill-decode: %s\nTry 'tunmill-decode --help' for more.\n", PrintableText::of(arguments.error).constData());
        return 2;
    }
    if (arguments.help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (arguments.version) {
        std::printf("tunmill-decode %s\n", TUNMILL_VERSION);
        return 0;
    }
    const QString output = QDir(arguments.folder).absolutePath();
    // mkpath makes missing parent folders too; it fails where a plain file already has the name.
    if (!NativePath::stat(output).isFolder && !QDir().mkpath(output)) {
        printError(QStringLiteral("%1 is not a folder and cannot be made one").arg(arguments.folder));
        return 2;
    }

    QStringList problems;
    const QList<Conversion::Song> songs = InputSongs::find(arguments.inputs, arguments.recursive, arguments.decode.format, &problems);
    for (const QString& problem : problems)
        printError(problem);

    // No more jobs than songs, and at least one: 3 songs with 8 jobs allowed give 3, no songs give
    // 1. std::clamp needs an upper bound of 1 or more; parse() refuses a smaller --jobs.
    Conversion conversion(int(std::clamp<qsizetype>(songs.size(), 1, arguments.jobs)));
    // The conversion's own job count sizes the display, since its job numbers index the shares.
    ProgressLine progress(int(songs.size()), conversion.jobs());
    QObject::connect(&conversion, &Conversion::phaseChanged, [&](Conversion::Phase phase) {
        if (phase == Conversion::Phase::Measuring)
            std::fprintf(stderr, "Measuring the loudness of %lld song(s) as one album%s...\n", qlonglong(songs.size()),
                         arguments.recursive ? " per folder" : "");
    });
    QObject::connect(&conversion, &Conversion::songStarted, [&](int job, int song) { progress.songStarted(job, conversion.song(song).path); });
    QObject::connect(&conversion, &Conversion::songProgress,
                     [&progress](int job, quint32 offset, quint32 range) { progress.position(job, offset, range); });
    QObject::connect(&conversion, &Conversion::songSkipped, [&progress] { progress.songSkipped(); });
    QObject::connect(&conversion, &Conversion::songFinished,
                     [&progress](int job, int, const BatchReport::Outcome& outcome) { progress.songFinished(job, outcome); });
    QObject::connect(&conversion, &Conversion::songSettled,
                     [&progress](int song, const BatchReport::Outcome& outcome) { progress.songSettled(song, outcome); });
    // Queued, because quit() has no effect before the loop runs: a conversion that finishes inside
    // start() would otherwise leave app.exec() waiting for good.
    QObject::connect(&conversion, &Conversion::finished, &app, [&app] {
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QObject::connect(&conversion, &Conversion::engineFailed, &app, [&app](const QString& message) {
        printError(message);
        app.exit(2);
    });
    // Its notifier needs the application object above. Made before start(), so that a signal
    // arriving during start() waits in the pipe and ends the loop once it runs.
    const StopOnSignals stopOnSignals;
    try {
        conversion.start(output, songs, arguments.decode, answersFrom(arguments));
    } catch (const std::exception& error) {  // a folder that takes no files, an engine that cannot start
        printError(QString::fromStdString(error.what()));
        return 2;
    }
    conversion.addInputProblems(problems);
    const int status = app.exec();

    const BatchReport& report = conversion.report();
    // Left out when the inputs gave no song, as it would read 0 of 0.
    if (!songs.isEmpty())
        std::fprintf(stderr, "Converted %lld of %lld song(s).\n", qlonglong(report.written()), qlonglong(songs.size()));
    // Cannot be mistaken for a signal, as those give 129 or more (SIGHUP is 1).
    if (status == 2)  // the engine could not be started; said so
        return status;
    // A stopped run leaves here, without the summary sections.
    if (status != 0) {  // stopped by a signal; the engine drops the unfinished WAV files as the players go
        printError(QStringLiteral("stopped; the songs being decoded were not written."));
        return status;
    }
    printReport(report);
    return report.failed() ? 1 : 0;
}
