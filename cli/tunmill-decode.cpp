// tunmill-decode -o FOLDER INPUT...: converts MP3 files into WAV files without a window.
#include "cli/DecodeUsage.h"
#include "cli/StopOnSignals.h"
#include "engine/EnginePlayer.h"
#include "engine/NamePattern.h"
#include "engine/WavFormatNames.h"
#include "engine/WavNames.h"
#include "engine/library/DecoderNoise.h"
#include "session/AudioCd.h"
#include "session/BatchJobs.h"
#include "session/BatchReport.h"
#include "session/BatchRunner.h"
#include "session/DecodeOptions.h"
#include "session/LoudnessSurvey.h"
#include "platform/core/FileFinder.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text for standard error: paths as their bytes on disk.
QByteArray native(const QString& text)
{
    return NativePath::toNative(text);
}

// A song of the inputs and the folder below the output folder its WAV file goes into.
struct InputSong {
    QString path;
    QString subfolder;  // relative; empty for the output folder itself
};

// The songs of the inputs: a file as it is, a folder as its .mp3 files (with its subfolders' when `recursive`),
// found as the window's folder scan finds them. An input that cannot be read is named with the system's reason.
QList<InputSong> expandInputs(const QStringList& inputs, bool recursive, QStringList* problems)
{
    QList<InputSong> songs;
    FileFinder finder;
    finder.setFilename(QStringLiteral("*.mp3"));
    finder.setSubfolders(recursive);
    for (const QString& input : inputs) {
        struct stat info {};
        if (::stat(native(input).constData(), &info) != 0) {
            *problems << input + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        } else if (S_ISDIR(info.st_mode)) {
            // Both sides absolute: a relative input ("music", "./music", "music/") is not a folder below itself.
            const QDir root(QDir(input).absolutePath());
            finder.onFound = [&](const QString& folder, const QString& name) {
                const QString sub = root.relativeFilePath(QDir(folder).absolutePath());
                songs << InputSong{QDir(folder).filePath(name), sub == QLatin1StringView(".") ? QString() : sub};
            };
            try {
                finder.setLocation(input);
                finder.execute();
            } catch (const FileFinderError& error) {
                *problems << QString::fromStdString(error.what());
            }
        } else {
            songs << InputSong{input, {}};
        }
    }
    return songs;
}

// What the command line asks for, or why it is wrong.
struct Options {
    QString folder;
    QStringList inputs;
    int jobs = BatchJobs::processorCount();
    bool recursive = false;
    WavFormat format = WavFormat::AsSong;
    bool copyTags = true;
    WavNames::ExistingFiles existing = WavNames::ExistingFiles::KeepBoth;
    QString namePattern = NamePattern::DefaultPattern;
    bool namesForDevices = true;
    bool cueSheet = false;
    bool cdSectors = false;
    Loudness loudness = Loudness::None;
    int discMinutes = AudioCd::DiscMinutes[0];
    bool help = false;
    bool version = false;
    QString error;  // a usage error, in one line
};

Options parseArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FOLDER"));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")}, {}, QStringLiteral("N"));
    const QCommandLineOption recursive(QStringList{QStringLiteral("r"), QStringLiteral("recursive")});
    const QCommandLineOption format({QStringLiteral("f"), QStringLiteral("format")}, {}, QStringLiteral("FORMAT"));
    const QCommandLineOption noTags(QStringLiteral("no-tags"));
    const QCommandLineOption name({QStringLiteral("n"), QStringLiteral("name")}, {}, QStringLiteral("PATTERN"));
    const QCommandLineOption keepCharacters(QStringLiteral("keep-characters"));
    const QCommandLineOption cue(QStringLiteral("cue"));
    const QCommandLineOption cdSectors(QStringLiteral("cd-sectors"));
    const QCommandLineOption loudness(QStringLiteral("loudness"), {}, QStringLiteral("MODE"));
    const QCommandLineOption disc(QStringLiteral("disc"), {}, QStringLiteral("MINUTES"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"));
    const QCommandLineOption skipExisting(QStringLiteral("skip-existing"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({output, jobs, recursive, format, noTags, name, keepCharacters, cue, cdSectors, loudness, disc, overwrite, skipExisting, help, version});
    Options options;
    if (!parser.parse(QStringList{QStringLiteral("tunmill-decode")} + arguments)) {
        options.error = parser.errorText();
        return options;
    }
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    options.folder = parser.value(output);
    options.inputs = parser.positionalArguments();
    options.recursive = parser.isSet(recursive);
    options.copyTags = !parser.isSet(noTags);
    options.namesForDevices = !parser.isSet(keepCharacters);
    options.cueSheet = parser.isSet(cue);
    options.cdSectors = parser.isSet(cdSectors);
    if (parser.isSet(loudness)) {
        if (const std::optional<Loudness> named = DecodeOptions::loudnessNamed(parser.value(loudness)))
            options.loudness = *named;
        else
            options.error = QStringLiteral("--loudness wants one of %1, not \"%2\".")
                                .arg(DecodeOptions::loudnessNames().join(QStringLiteral(", ")), parser.value(loudness));
    }
    if (parser.isSet(disc)) {
        options.discMinutes = parser.value(disc).toInt();
        if (std::ranges::count(AudioCd::DiscMinutes, options.discMinutes) == 0)
            options.error = QStringLiteral("--disc wants 80 or 74 (minutes), not \"%1\".").arg(parser.value(disc));
    }
    if (parser.isSet(name)) {
        options.namePattern = parser.value(name);
        if (const QString problem = NamePattern::problem(options.namePattern); !problem.isEmpty())
            options.error = QStringLiteral("--name \"%1\": %2.").arg(options.namePattern, problem);
    }
    if (parser.isSet(format)) {
        if (const std::optional<WavFormat> named = WavFormatNames::named(parser.value(format)))
            options.format = *named;
        else
            options.error = QStringLiteral("--format wants one of %1, not \"%2\".")
                                .arg(WavFormatNames::names().join(QStringLiteral(", ")), parser.value(format));
    }
    if (parser.isSet(jobs)) {
        bool number = false;
        options.jobs = parser.value(jobs).toInt(&number);
        if (!number || options.jobs < 1)
            options.error = QStringLiteral("--jobs wants a whole number from 1 up, not \"%1\".").arg(parser.value(jobs));
    }
    if (options.cdSectors && options.format != WavFormat::AudioCd)
        options.error = QStringLiteral("--cd-sectors goes with --format cd.");
    if (parser.isSet(overwrite) && parser.isSet(skipExisting))
        options.error = QStringLiteral("--overwrite and --skip-existing cannot be given together.");
    else if (parser.isSet(overwrite))
        options.existing = WavNames::ExistingFiles::Replace;
    else if (parser.isSet(skipExisting))
        options.existing = WavNames::ExistingFiles::Skip;
    if (!options.error.isEmpty() || options.help || options.version)
        return options;
    if (options.folder.isEmpty())
        options.error = QStringLiteral("No output folder: give one with -o FOLDER.");
    else if (options.inputs.isEmpty())
        options.error = QStringLiteral("No INPUT: name the MP3 files or folders to decode.");
    return options;
}

// Progress on standard error: a redrawn bar on a terminal, plain lines elsewhere. Songs run side by side, each
// on a job of its own.
class Progress {
public:
    Progress(int songCount, int jobs) : total_(songCount), shares_(jobs, 0.0), terminal_(::isatty(STDERR_FILENO) != 0) {}

    void songStarted(int job, int index, const QString& song)
    {
        shares_[job] = 0.0;
        name_ = Paths::fileNamePart(song);
        if (terminal_)
            draw();
        else
            std::fprintf(stderr, "[%d/%d] %s\n", index + 1, total_, native(song).constData());
    }

    void position(int job, quint32 offset, quint32 range)
    {
        shares_[job] = range > 0 ? double(offset) / range : 0.0;
        if (terminal_)
            draw();
    }

    // A song left out, as its WAV file exists: it counts as done.
    void songSkipped()
    {
        ++finished_;
        if (terminal_)
            draw();
    }

    void songFinished(int job, const DecodeBatch::Outcome& outcome)
    {
        shares_[job] = 0.0;
        ++finished_;
        if (terminal_)
            std::fputs("\r\033[K", stderr);
        if (!outcome.error.isEmpty())
            std::fprintf(stderr, "failed: %s: %s\n", native(outcome.song).constData(), native(outcome.error).constData());
        else if (!terminal_)
            std::fprintf(stderr, "  wrote %s\n", native(outcome.output).constData());
        if (terminal_)
            draw();
    }

private:
    void draw()
    {
        constexpr int Width = 30;
        double running = 0;
        for (const double share : shares_)
            running += share;
        const double done = std::min(1.0, (finished_ + running) / total_);
        const int filled = int(done * Width);
        const int percent = int(done * 100);
        if (percent == drawnPercent_ && finished_ == drawnFinished_)
            return;
        drawnPercent_ = percent;
        drawnFinished_ = finished_;
        std::fprintf(stderr, "\r\033[K[%s%s] %3d%%  %d/%d  %s", QByteArray(filled, '#').constData(),
                     QByteArray(Width - filled, '.').constData(), percent, finished_, total_, native(name_).constData());
        std::fflush(stderr);
    }

    int total_;
    QList<double> shares_;  // of the song each job decodes
    bool terminal_;
    int finished_ = 0;
    QString name_;
    int drawnPercent_ = -1;
    int drawnFinished_ = -1;
};

}  // namespace

int main(int argc, char* argv[])
{
    DecoderNoise::filterStandardError();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // its numbers, as its English words
    const Options options = parseArguments(NativePath::arguments(argc, argv));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "tunmill-decode: %s\nTry 'tunmill-decode --help' for more.\n", native(options.error).constData());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tunmill-decode %s\n", TUNMILL_VERSION);
        return 0;
    }
    const QString output = QDir(options.folder).absolutePath();
    if (!NativePath::stat(output).isFolder && !QDir().mkpath(output)) {
        std::fprintf(stderr, "tunmill-decode: %s is not a folder and cannot be made one\n", native(options.folder).constData());
        return 2;
    }

    QStringList problems;
    const QList<InputSong> songs = expandInputs(options.inputs, options.recursive, &problems);
    for (const QString& problem : problems)
        std::fprintf(stderr, "tunmill-decode: %s\n", native(problem).constData());

    if (options.format == WavFormat::AudioCd) {
        QStringList paths;
        for (const InputSong& song : songs)
            paths << song.path;
        if (const double seconds = AudioCd::playingSeconds(paths); !AudioCd::fits(seconds, options.discMinutes))
            std::fprintf(stderr, "tunmill-decode: warning: the songs take %s of a CD with the pause before the first track, "
                                 "but a CD of %d minutes holds %s\n",
                         qPrintable(AudioCd::minutesText(AudioCd::discSeconds(seconds))), options.discMinutes,
                         qPrintable(AudioCd::minutesText(options.discMinutes * 60.0)));
    }

    // The output folder, and its subfolders for --recursive.
    WavFolders names(options.existing, NamePattern(options.namePattern, options.namesForDevices));
    const int jobCount = int(std::clamp<qsizetype>(songs.size(), 1, options.jobs));
    Progress progress(int(songs.size()), jobCount);
    QList<std::optional<DecodeBatch::Outcome>> outcomes(songs.size());
    QStringList plannedNames(songs.size());  // each WAV file's name before any numbering
    QStringList skipped;
    const std::vector<std::unique_ptr<EnginePlayer>> writers = BatchJobs::newWavWriters(jobCount);
    for (const std::unique_ptr<EnginePlayer>& writer : writers)
        writer->setWavFormat(options.format, options.copyTags);
    BatchRunner runner(BatchJobs::engines(writers));
    QList<int> songOfJob(jobCount, -1);  // the input index of the song each job decodes
    int next = 0;  // the songs are handed out in input order, so their WAV names are too
    QObject::connect(&runner, &BatchRunner::songStarted, [&](int job, int, const DecodeBatch::Song& song) {
        progress.songStarted(job, songOfJob[job], song.path);
    });
    QObject::connect(&runner, &BatchRunner::songProgress, [&progress](int job, quint32 offset, quint32 range) {
        progress.position(job, offset, range);
    });
    QObject::connect(&runner, &BatchRunner::songFinished, [&](int job, int, const DecodeBatch::Outcome& outcome) {
        outcomes[songOfJob[job]] = outcome;
        progress.songFinished(job, outcome);
    });
    QObject::connect(&runner, &BatchRunner::finished, &app, [&app] {
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QObject::connect(&runner, &BatchRunner::engineFailed, &app, [&app](const QString& message) {
        std::fprintf(stderr, "tunmill-decode: %s\n", native(QString(message).replace(u'\r', u'\n')).constData());
        app.exit(2);
    });
    // An album's gain before its songs: all of them measured first (or taken from their album tags).
    LoudnessSurvey survey;
    if (options.loudness == Loudness::Album && !songs.isEmpty()) {
        QList<LoudnessSurvey::Song> album;
        for (const InputSong& song : songs)
            album << LoudnessSurvey::Song{song.path, song.subfolder};
        QObject::connect(&survey, &LoudnessSurvey::finished, &app, &QCoreApplication::quit);
        std::fprintf(stderr, "Measuring the loudness of %lld song(s) as one album%s...\n", qlonglong(songs.size()),
                     options.recursive ? " per folder" : "");
        survey.start(album, jobCount, options.format);
        app.exec();
    }
    const StopOnSignals stopOnSignals;
    try {
        runner.start([&](int job, int) -> std::optional<DecodeBatch::Song> {
            while (next < songs.size()) {
                songOfJob[job] = next;
                const InputSong& song = songs[next++];
                const QString folder = song.subfolder.isEmpty() ? output : QDir(output).filePath(song.subfolder);
                if (const std::optional<QString> wav = names.nameFor(folder, song.path)) {
                    plannedNames[songOfJob[job]] = names.plannedName(*wav);
                    DecodeBatch::Song decoded{song.path, *wav, names.replaces()};
                    survey.setGainOf(&decoded, options.loudness);
                    return decoded;
                }
                skipped << song.path;
                progress.songSkipped();
            }
            return std::nullopt;
        });
    } catch (const EngineError& error) {
        std::fprintf(stderr, "tunmill-decode: %s\n", native(error.message().replace(u'\r', u'\n')).constData());
        return 2;
    }
    const int status = app.exec();

    BatchReport report;
    for (qsizetype song = 0; song < outcomes.size(); ++song)
        if (outcomes[song])
            report.add(*outcomes[song], plannedNames[song]);
    if (!songs.isEmpty())
        std::fprintf(stderr, "Converted %lld of %lld song(s).\n", qlonglong(report.written()), qlonglong(songs.size()));
    if (status == 2)  // the engine could not be started; said so
        return status;
    if (status != 0) {  // stopped by a signal; the engine drops the unfinished WAV files as the players go
        std::fprintf(stderr, "tunmill-decode: stopped; the songs being decoded were not written.\n");
        return status;
    }
    if (options.cdSectors && report.written() > 0) {
        if (const QString error = AudioCd::alignToSectors(report.writtenSongs()); !error.isEmpty())
            problems << QStringLiteral("cannot make the WAV files whole CD sectors: ") + error;
    }
    if (options.cueSheet && report.written() > 0) {
        QString error;
        if (const QString sheet = AudioCd::writeCueSheet(output, report.writtenSongs(), &error); !sheet.isEmpty())
            std::fprintf(stderr, "Cue sheet for burning: %s\n", native(sheet).constData());
        else
            problems << QStringLiteral("cannot write the cue sheet: ") + error;
    }
    const auto section = [](const char* heading, const QStringList& lines) {
        if (lines.isEmpty())
            return;
        std::fputs(heading, stderr);
        for (const QString& line : lines)
            std::fprintf(stderr, "  %s\n", native(line).constData());
    };
    const auto path = [](const QString& song) { return song; };
    section("Written under a numbered name (the name was taken):\n", report.renameLines(path, QStringLiteral(" -> ")));
    section("Irregular streams (damage, or a change of format; all the sound that could be decoded is kept):\n",
            report.damageLines(path));
    section("Written without some of their tags:\n", report.noteLines(path));
    section("Clipped (louder than the format holds; --format float keeps them whole):\n", report.clipLines(path));
    section("Equal loudness (gain to -18 LUFS, never past full scale):\n", report.gainLines(path));
    section("Skipped (the WAV file exists):\n", skipped);
    section("Failed:\n", problems + report.failureLines(path));
    if (const QStringList& changed = names.changedForDevices(); !changed.isEmpty())
        std::fprintf(stderr, "Names changed so that USB sticks and Windows accept them: %lld (the first: %s)\n",
                     qlonglong(changed.size()), native(changed.first()).constData());
    return problems.isEmpty() && report.failures().isEmpty() ? 0 : 1;
}
