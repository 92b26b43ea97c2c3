// tunmill-decode -o FOLDER INPUT...: converts MP3 files into WAV files without a window.
#include "cli/StopOnSignals.h"
#include "engine/DecodeBatch.h"
#include "engine/XaudioPlayer.h"
#include "platform/core/FindFile.h"
#include "platform/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

const char* const Usage = R"(Usage: tunmill-decode -o FOLDER INPUT...

Decodes every INPUT into a WAV file in FOLDER, one song after another, with the same
engine and the same steps as the program's "Decode Files". An INPUT is an .mp3 file or
a folder, which stands for every .mp3 file directly in it (by name; .MP3 too). The WAV file of
song.mp3 is FOLDER/song.wav; a file of that name is replaced. A WAV file appears under
its name only when it is complete.

Progress goes to standard error: a progress bar on a terminal, one line per song
otherwise. At the end comes a summary with the reason of every song that failed.

Options:
  -o, --output FOLDER   where the WAV files go (must exist)
  -h, --help            this text

Environment:
  TUNMILL_AUDIO_OUTPUT  sound output drivers (not used for WAV files)

Exit status: 0 when every song was converted, 1 when any failed, 2 for wrong usage or
when the engine cannot start, 128 + the signal's number when stopped by SIGINT, SIGTERM
or SIGHUP (the song being decoded then leaves no file behind).
)";

// The songs of the inputs: a file as it is, a folder as its .mp3 files, found as the window's folder scan finds
// them.
QStringList ExpandInputs(const QStringList& inputs, QStringList* problems)
{
    QStringList songs;
    TFindFile finder;
    finder.SetFilename(QStringLiteral("*.mp3"));
    finder.OnFound = [&songs](const QString& folder, const QString& name) { songs << QDir(folder).filePath(name); };
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        if (info.isDir()) {
            finder.SetLocation(input);
            finder.Execute();
        } else if (info.isFile()) {
            songs << input;
        } else {
            *problems << input + QStringLiteral(": no such file or folder");
        }
    }
    return songs;
}

// Progress on standard error: a redrawn bar on a terminal, plain lines elsewhere.
class Progress {
public:
    explicit Progress(int songCount) : total_(songCount), terminal_(::isatty(STDERR_FILENO) != 0) {}

    void SongStarted(int index, const QString& song)
    {
        index_ = index;
        name_ = Paths::FileNamePart(song);
        if (terminal_)
            Draw(0, 1);
        else
            std::fprintf(stderr, "[%d/%d] %s\n", index + 1, total_, qPrintable(song));
    }

    void Position(quint32 offset, quint32 range)
    {
        if (terminal_)
            Draw(offset, range);
    }

    void SongFinished(const DecodeBatch::Outcome& outcome)
    {
        if (terminal_)
            std::fputs("\r\033[K", stderr);
        if (!outcome.error.isEmpty())
            std::fprintf(stderr, "failed: %s: %s\n", qPrintable(outcome.song), qPrintable(outcome.error));
        else if (!terminal_)
            std::fprintf(stderr, "  wrote %s\n", qPrintable(outcome.output));
    }

private:
    void Draw(quint32 offset, quint32 range)
    {
        constexpr int Width = 30;
        const double done = (index_ + (range > 0 ? double(offset) / range : 0.0)) / total_;
        const int filled = int(done * Width);
        const int percent = int(done * 100);
        if (percent == drawnPercent_ && index_ == drawnIndex_)
            return;
        drawnPercent_ = percent;
        drawnIndex_ = index_;
        std::fprintf(stderr, "\r\033[K[%s%s] %3d%%  %d/%d  %s", QByteArray(filled, '#').constData(),
                     QByteArray(Width - filled, '.').constData(), percent, index_ + 1, total_,
                     qPrintable(name_));
        std::fflush(stderr);
    }

    int total_;
    bool terminal_;
    int index_ = 0;
    QString name_;
    int drawnPercent_ = -1;
    int drawnIndex_ = -1;
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString folder;
    QStringList inputs;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1StringView("-h") || argument == QLatin1StringView("--help")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (argument == QLatin1StringView("-o") || argument == QLatin1StringView("--output")) {
            if (++i == arguments.size())
                break;
            folder = arguments[i];
        } else if (argument == QLatin1StringView("--")) {
            inputs << arguments.mid(i + 1);
            break;
        } else {
            inputs << argument;
        }
    }
    if (folder.isEmpty() || inputs.isEmpty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "tunmill-decode: %s is not a folder\n", qPrintable(folder));
        return 2;
    }

    QStringList problems;
    const QStringList songs = ExpandInputs(inputs, &problems);
    for (const QString& problem : problems)
        std::fprintf(stderr, "tunmill-decode: %s\n", qPrintable(problem));

    Progress progress(int(songs.size()));
    int finished = 0;
    TXaudioPlayer player;
    DecodeBatch batch(player);
    const QString output = QDir(folder).absolutePath();
    int next = 0;
    QObject::connect(&batch, &DecodeBatch::SongStarted, [&](const DecodeBatch::Song& song) { progress.SongStarted(next - 1, song.path); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyInputPosition,
                     [&](TXaudioPlayer*, quint32 offset, quint32 range) { progress.Position(offset, range); });
    QObject::connect(&batch, &DecodeBatch::SongFinished, [&](const DecodeBatch::Outcome& outcome) {
        progress.SongFinished(outcome);
        ++finished;
    });
    QObject::connect(&batch, &DecodeBatch::Finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&player, &TXaudioPlayer::OnNotifyPlayerState, [&](TXaudioPlayer*, int state) { batch.PlayerState(state); });
    const StopOnSignals stopOnSignals;
    try {
        batch.Start([&]() -> std::optional<DecodeBatch::Song> {
            if (next >= songs.size())
                return std::nullopt;
            const QString& song = songs[next++];
            return DecodeBatch::Song{song, QDir(output).filePath(Paths::WavFileName(song))};
        });
    } catch (const EXaudioException& error) {
        std::fprintf(stderr, "tunmill-decode: %s\n", qPrintable(error.Message().replace(u'\r', u'\n')));
        return 2;
    }
    const int status = app.exec();

    const QList<DecodeBatch::Outcome>& failures = batch.Failures();
    std::fprintf(stderr, "Converted %lld of %lld song(s).\n", qlonglong(finished - failures.size()), qlonglong(songs.size()));
    if (status != 0) {  // stopped by a signal; the engine drops the unfinished WAV file as the player goes
        std::fprintf(stderr, "tunmill-decode: stopped; the song being decoded was not written.\n");
        return status;
    }
    if (!failures.isEmpty() || !problems.isEmpty()) {
        std::fprintf(stderr, "Failed:\n");
        for (const QString& problem : problems)
            std::fprintf(stderr, "  %s\n", qPrintable(problem));
        for (const DecodeBatch::Outcome& failure : failures)
            std::fprintf(stderr, "  %s: %s\n", qPrintable(failure.song), qPrintable(failure.error));
        return 1;
    }
    return 0;
}
