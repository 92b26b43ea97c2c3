// tunmill-decode: WAV files identical to `mpg123 -w`'s, folders as inputs, failures in the summary and
// the exit status.
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

class TunmillDecodeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesLikeMpg123();
    void reportsFailures();
    void usage_data();
    void usage();
    void outputFolderAndInputs();
    void relativeFolderInputs_data();
    void relativeFolderInputs();
    void stoppedBySignalLeavesNoFile_data();
    void stoppedBySignalLeavesNoFile();
    void closedStandardErrorDoesNotEndTheRun();
    void jobsSideBySideReportAsOne();
    void namesNeverClash_data();
    void namesNeverClash();
    void longNameTakenIsShortened_data();
    void longNameTakenIsShortened();
    void damagedStreamsKeepTheirSound_data();
    void damagedStreamsKeepTheirSound();
    void brokenFrameDecodedAsOneDecoderDoes();
    void decoderMessagesStayOut();
    void formatChangeIsConverted_data();
    void formatChangeIsConverted();
    void namesThatAreNotUtf8AreKept();
    void twoRunsIntoOneFolderLoseNothing();
    void namesFromTags();
    void printedNamesCannotRedrawTheTerminal();
    void eachSongsLinesStandTogether();
    void folderThatTakesNoFilesIsOneError();

private:
    using Run = Fixtures::Run;
    static Run decode(const QStringList& arguments, const QString& workingFolder = {});
    QTemporaryDir songs_;
};

TunmillDecodeTest::Run TunmillDecodeTest::decode(const QStringList& arguments, const QString& workingFolder)
{
    return Fixtures::run(QStringLiteral(TUNMILL_DECODE), arguments, workingFolder);
}

void TunmillDecodeTest::initTestCase()
{
    QVERIFY(Fixtures::encode(songs_.filePath("a.b.mp3"), {"lame", "-V", "2"}, 44100, 2, 2.0));
    QVERIFY(Fixtures::encode(songs_.filePath("mono.mp3"), {"lame", "-b", "32", "-m", "m"}, 16000, 1, 2.0));
    QVERIFY(Fixtures::encode(songs_.filePath("layer2.mp3"), {"twolame", "-b", "160"}, 44100, 2, 2.0));
    Fixtures::writeFile(songs_.filePath("notes.txt"), "not a song");
    QVERIFY(Fixtures::encode(songs_.filePath("Upper.MP3"), {"lame", "-b", "64"}, 22050, 2, 1.0));
}

void TunmillDecodeTest::decodesLikeMpg123()
{
    QTemporaryDir out, reference;
    const Run run = decode({"-o", out.path(), songs_.path()});
    QCOMPARE(run.exitCode, 0);
    // A folder stands for its .mp3 files in any case, as in the window's scan.
    QVERIFY2(run.errors.contains("Converted 4 of 4 song(s)."), qPrintable(run.errors));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"Upper.wav", "a.b.wav", "layer2.wav", "mono.wav"}));
    for (const QString& song : QStringList{"a.b.mp3", "layer2.mp3", "mono.mp3", "Upper.MP3"}) {
        const QString name = Paths::changeExtension(song, QString());
        const QString expected = reference.filePath(name + ".wav");
        QCOMPARE(QProcess::execute("mpg123", {"-q", "-w", expected, songs_.filePath(song)}), 0);
        // The whole file, header and samples.
        QVERIFY2(Fixtures::readFile(out.filePath(name + ".wav")) == Fixtures::readFile(expected), qPrintable(name));
    }
}

void TunmillDecodeTest::reportsFailures()
{
    QTemporaryDir out;
    const QString broken = Fixtures::writeFile(songs_.filePath("broken.dat"), QByteArray(3000, 'x'));
    const Run run = decode({"-o", out.path(), songs_.filePath("mono.mp3"), broken, songs_.filePath("gone.mp3")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains("Converted 1 of 2 song(s)."), qPrintable(run.errors));
    QVERIFY(run.errors.contains(broken + ": no MPEG audio"));
    QVERIFY(run.errors.contains(songs_.filePath("gone.mp3") + ": No such file or directory"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mono.wav"});
}

void TunmillDecodeTest::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("named");  // what the first line of standard error names (usage errors)
    QTest::newRow("help") << QStringList{"--help"} << 0 << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "";
    QTest::newRow("no output folder") << QStringList{"song.mp3"} << 2 << "-o FOLDER";
    QTest::newRow("no input") << QStringList{"-o", "/tmp"} << 2 << "No INPUT";
    QTest::newRow("an output folder that cannot be made") << QStringList{"-o", "/proc/tunmill", "song.mp3"} << 2 << "/proc/tunmill";
    QTest::newRow("no jobs") << QStringList{"-j", "0", "-o", "/tmp", "song.mp3"} << 2 << "--jobs";
    QTest::newRow("jobs not a number") << QStringList{"-j", "abc", "-o", "/tmp", "song.mp3"} << 2 << "\"abc\"";
    QTest::newRow("an unknown option") << QStringList{"--bogus", "-o", "/tmp", "song.mp3"} << 2 << "bogus";
    QTest::newRow("an unknown format") << QStringList{"--format", "mp3", "-o", "/tmp", "song.mp3"} << 2 << "\"mp3\"";
    QTest::newRow("a custom rate below 8 kHz") << QStringList{"--rate", "7999", "-o", "/tmp", "song.mp3"} << 2 << "\"7999\"";
    QTest::newRow("three channels") << QStringList{"--channels", "3", "-o", "/tmp", "song.mp3"} << 2 << "--channels";
    QTest::newRow("samples of 12 bits") << QStringList{"--samples", "12", "-o", "/tmp", "song.mp3"} << 2 << "--samples";
    QTest::newRow("short tracks neither padded nor joined") << QStringList{"--short-tracks", "cut", "-o", "/tmp", "song.mp3"} << 2
                                                            << "--short-tracks";
    QTest::newRow("overwrite and skip together") << QStringList{"--overwrite", "--skip-existing", "-o", "/tmp", "song.mp3"} << 2
                                                 << "--skip-existing";
}

// Usage errors name what is wrong in a line or two, not the whole help, and write nothing.
void TunmillDecodeTest::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, named);
    const Run run = decode(arguments);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 2) {
        QVERIFY2(run.errors.startsWith("tunmill-decode: ") && run.errors.split(u'\n', Qt::SkipEmptyParts).size() <= 2,
                 qPrintable(run.errors));
        QVERIFY2(run.errors.section(u'\n', 0, 0).contains(named), qPrintable(run.errors));
    }
    if (arguments == QStringList{"--version"})
        QVERIFY2(run.output.startsWith("tunmill-decode 1."), qPrintable(run.output));
}

// An output folder that does not exist is made; --skip-existing leaves out the songs whose WAV file is there and
// says so; --recursive takes the subfolders' songs, whose WAV files keep their folders.
void TunmillDecodeTest::outputFolderAndInputs()
{
    QTemporaryDir in, out;
    QVERIFY(QDir(in.path()).mkpath("sub/deeper"));
    for (const char* name : {"top.mp3", "sub/mid.mp3", "sub/deeper/low.mp3"})
        QVERIFY(QFile::copy(songs_.filePath("mono.mp3"), in.filePath(name)));
    const QString made = out.filePath("new/folder");
    Run run = decode({"-o", made, in.path()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QDir(made).entryList(QDir::Files), QStringList{"top.wav"});

    QVERIFY(QDir(out.path()).mkpath("r"));
    Fixtures::writeFile(out.filePath("r/top.wav"), "old");
    run = decode({"-r", "--skip-existing", "-o", out.filePath("r"), in.path()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.contains("Skipped, as their WAV file exists (1):\n  " + in.filePath("top.mp3")), qPrintable(run.errors));
    QCOMPARE(Fixtures::readFile(out.filePath("r/top.wav")), QByteArray("old"));
    for (const char* wav : {"r/sub/mid.wav", "r/sub/deeper/low.wav"})
        QVERIFY2(QFileInfo(out.filePath(wav)).size() > 44, wav);
}

void TunmillDecodeTest::relativeFolderInputs_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("recursive");
    for (const char* input : {"music", "./music", "music/"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 alone").arg(input))) << input << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 with its subfolders").arg(input))) << input << true;
    }
}

// A folder named relative to the working folder puts its songs' WAV files where an absolute name would.
void TunmillDecodeTest::relativeFolderInputs()
{
    QFETCH(QString, input);
    QFETCH(bool, recursive);
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath("music/in"));
    for (const char* name : {"music/top.mp3", "music/in/low.mp3"})
        QVERIFY(QFile::copy(songs_.filePath("mono.mp3"), work.filePath(name)));
    const QStringList options = recursive ? QStringList{"-r"} : QStringList{};
    const Run run = decode(options + QStringList{"-o", "out", input}, work.path());
    QCOMPARE(run.exitCode, 0);
    QDir out(work.filePath("out"));
    QStringList written;
    for (const QString& wav : {QStringLiteral("top.wav"), QStringLiteral("in/low.wav")})
        if (out.exists(wav))
            written << wav;
    const QStringList expected = recursive ? QStringList{"top.wav", "in/low.wav"} : QStringList{"top.wav"};
    QCOMPARE(written, expected);
    QVERIFY2(!out.exists("music"), qPrintable(run.errors));
}

void TunmillDecodeTest::stoppedBySignalLeavesNoFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT (Ctrl-C)") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
}

// Stopped in the middle of a half-hour song: the exit status says so, and no temporary or partial file is left.
void TunmillDecodeTest::stoppedBySignalLeavesNoFile()
{
    QFETCH(int, signal);
    QTemporaryDir long_, out;
    const QString minute = long_.filePath("minute.mp3");
    QVERIFY(Fixtures::encode(minute, {"lame", "-b", "128"}, 44100, 2, 60.0));
    const QString song = Fixtures::writeFile(long_.filePath("long.mp3"), Fixtures::readFile(minute).repeated(30));
    QProcess process;
    process.start(QStringLiteral(TUNMILL_DECODE), {"-o", out.path(), song});
    const auto files = [&out] { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); };
    QTRY_VERIFY_WITH_TIMEOUT(!files().isEmpty(), 20000);  // the song's temporary WAV file
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    QCOMPARE(files(), QStringList());
    QVERIFY(process.readAllStandardError().contains("stopped; the songs being decoded were not written"));
}

void TunmillDecodeTest::closedStandardErrorDoesNotEndTheRun()
{
    QTemporaryDir out;
    QProcess process;
    // Standard error is a pipe that nobody reads any more, as behind `| head -1` once head has ended.
    process.setChildProcessModifier([] {
        int closed[2];
        if (::pipe(closed) == 0) {
            ::close(closed[0]);
            ::dup2(closed[1], STDERR_FILENO);
        }
    });
    process.start(QStringLiteral(TUNMILL_DECODE), {"-o", out.path(), songs_.filePath("mono.mp3"), songs_.filePath("a.b.mp3")});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"a.b.wav", "mono.wav"}));
}

// Songs decoded side by side: the same WAV files and the same summary, in input order, as one after another.
void TunmillDecodeTest::jobsSideBySideReportAsOne()
{
    const QString broken = Fixtures::writeFile(songs_.filePath("broken.dat"), QByteArray(3000, 'x'));
    const QStringList songs{songs_.filePath("layer2.mp3"), broken, songs_.filePath("mono.mp3"), songs_.filePath("a.b.mp3"),
                            songs_.filePath("gone.mp3"), songs_.filePath("Upper.MP3")};
    QTemporaryDir one, three;
    const Run alone = decode(QStringList{"-j", "1", "-o", one.path()} + songs);
    const Run sideBySide = decode(QStringList{"--jobs", "3", "-o", three.path()} + songs);
    QCOMPARE(alone.exitCode, 1);
    QCOMPARE(sideBySide.exitCode, 1);
    const auto summary = [](const QString& errors) { return errors.mid(errors.indexOf("Converted ")); };
    QCOMPARE(summary(sideBySide.errors), summary(alone.errors));
    QVERIFY2(summary(alone.errors).startsWith("Converted 4 of 5 song(s).\nFailed; no WAV file was written (2):\n  " + songs_.filePath("gone.mp3")
                                              + ": No such file or directory\n  " + broken + ": no MPEG audio"),
             qPrintable(alone.errors));
    const QStringList files = QDir(one.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files, (QStringList{"Upper.wav", "a.b.wav", "layer2.wav", "mono.wav"}));
    QCOMPARE(QDir(three.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    for (const QString& file : files)
        QVERIFY2(Fixtures::readFile(one.filePath(file)) == Fixtures::readFile(three.filePath(file)), qPrintable(file));
    QFile::remove(broken);
}

void TunmillDecodeTest::namesNeverClash_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("numbered");
    // x.wav stands in the folder already: kept, or replaced by the first song of that name.
    QTest::newRow("existing file kept") << QStringList{} << QStringList{"x (2).wav", "x (3).wav", "x.wav"}
                                        << "A/x.mp3 → x (2).wav\n  B/x.mp3 → x (3).wav\n";
    QTest::newRow("--overwrite") << QStringList{"--overwrite"} << QStringList{"x (2).wav", "x.wav"} << "B/x.mp3 → x (2).wav\n";
}

void TunmillDecodeTest::namesNeverClash()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, files);
    QFETCH(QString, numbered);
    QTemporaryDir in, out;
    QVERIFY(QDir(in.path()).mkpath("A") && QDir(in.path()).mkpath("B"));
    QVERIFY(QFile::copy(songs_.filePath("mono.mp3"), in.filePath("A/x.mp3")));
    QVERIFY(QFile::copy(songs_.filePath("Upper.MP3"), in.filePath("B/x.mp3")));
    Fixtures::writeFile(out.filePath("x.wav"), "old");
    Fixtures::writeFile(out.filePath(".x.wav.part-999999999-3"), "left by a run that was killed");
    const Run run = decode(options + QStringList{"-o", out.path(), in.filePath("A/x.mp3"), in.filePath("B/x.mp3")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    // The songs' folders in full (a line's start only: a temporary folder's own name may end in "A" or "B").
    QString lines = numbered;
    lines.replace(QRegularExpression(QStringLiteral("(^|\n  )([AB]/)")), QStringLiteral("\\1") + in.path() + QStringLiteral("/\\2"));
    const QString heading = QStringLiteral("Written under a numbered name, as the name was taken (%1):\n  ").arg(lines.count(u'→'));
    QVERIFY2(run.errors.contains(heading + lines), qPrintable(run.errors));
    QCOMPARE(Fixtures::readFile(out.filePath("x.wav")) == "old", options.isEmpty());
    const QString last = out.filePath(files[files.size() - 2]);  // the numbered file of B's song
    QCOMPARE(Fixtures::readWav(last).rate, 22050);
}

void TunmillDecodeTest::longNameTakenIsShortened_data()
{
    QTest::addColumn<int>("nameBytes");  // of the song's file name, and so of its WAV file's
    for (int bytes = 251; bytes <= 255; ++bytes)
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(bytes))) << bytes;
}

// A WAV name that is taken and too long for its number: the number fits, the name is cut at a character's end
// (two-byte characters here), decided before the song is decoded, and reported as a numbered name.
void TunmillDecodeTest::longNameTakenIsShortened()
{
    QFETCH(int, nameBytes);
    QTemporaryDir in, out;
    const int stemBytes = nameBytes - 4;
    const QString stem = QString(stemBytes % 2, u'a') + QString(stemBytes / 2, u'é');
    const QString song = in.filePath(stem + ".mp3");
    QCOMPARE(QFile::encodeName(QFileInfo(song).fileName()).size(), nameBytes);
    QVERIFY(QFile::copy(songs_.filePath("mono.mp3"), song));
    Fixtures::writeFile(out.filePath(stem + ".wav"), "old");
    const Run run = decode({"-o", out.path(), song});
    QCOMPARE(run.exitCode, 0);
    QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    files.removeOne(stem + ".wav");
    QCOMPARE(files.size(), 1);
    const QString numbered = files.first();
    QVERIFY2(numbered.endsWith(" (2).wav") && stem.startsWith(numbered.chopped(8)), qPrintable(numbered));
    const int bytes = int(QFile::encodeName(numbered).size());
    QVERIFY2(bytes <= 255 && bytes >= 254, qPrintable(QString::number(bytes)));
    QVERIFY2(run.errors.contains("Written under a numbered name, as the name was taken (1):\n  " + song + " → " + numbered),
             qPrintable(run.errors));
    QCOMPARE(Fixtures::readFile(out.filePath(stem + ".wav")), QByteArray("old"));
}

void TunmillDecodeTest::damagedStreamsKeepTheirSound_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("report");  // a pattern
    // Cut inside a frame, its ID3v1 tag behind the cut: the sound up to the cut, as mpg123 keeps it.
    QTest::newRow("cut short") << "cut" << 8.0 << R"(the stream breaks off at 0:04 \(Error reading the stream\. \(code 18\)\))";
    // 4,000 zero bytes amid the frames (9.6 frames of 418 bytes; more are lost where false frames in the damage
    // mislead the decoder's search): the sound before them, as mpg123 keeps it, and the sound behind them.
    QTest::newRow("zeroed bytes in the middle") << "zeroed" << 8.0 << "(1\\d) damaged frames skipped at 0:03";
    // Long enough to decode in segments: the damage sends it back to one decoder from the start, from the first
    // segment as from a later one.
    QTest::newRow("zeroed bytes in a long song") << "zeroed" << 60.0 << "(1\\d) damaged frames skipped at 0:29";
    QTest::newRow("zeroed bytes early in a long song") << "zeroed early" << 60.0 << "(1\\d) damaged frames skipped at 0:05";
    // Two tagged files joined end to end: the tags between their frames are no damage.
    QTest::newRow("files joined, tags between") << "joined" << 4.0 << "";
}

void TunmillDecodeTest::damagedStreamsKeepTheirSound()
{
    QFETCH(QString, damage);
    QFETCH(double, seconds);
    QFETCH(QString, report);
    QTemporaryDir dir;
    const QString clean = dir.filePath("clean.mp3");
    const QStringList tags = damage == "joined" ? QStringList{"--add-id3v2", "--tt", "Tagged"} : QStringList{};
    QVERIFY(Fixtures::encode(clean, QStringList{"lame", "-b", "128"} + tags, 44100, 2, seconds));
    QByteArray bytes = Fixtures::readFile(clean);
    if (damage == "cut") {
        bytes.truncate(bytes.size() * 6 / 10 + 101);
        bytes += Fixtures::id3v1("Cut Short");
    }
    else if (damage.startsWith("zeroed"))
        bytes.replace(bytes.size() / (damage == "zeroed" ? 2 : 10), 4000, QByteArray(4000, '\0'));
    else
        bytes += bytes;
    const QString song = Fixtures::writeFile(dir.filePath("damaged.mp3"), bytes);
    // Segments where the song is long enough (one job), and one decoder (two jobs): the same file.
    QVERIFY(QDir(dir.path()).mkdir("segments") && QDir(dir.path()).mkdir("one"));
    const Run run = decode({"-j", "1", "-o", dir.filePath("segments"), song});
    QCOMPARE(run.exitCode, 0);
    const Run oneDecoder = decode({"-j", "2", "-o", dir.filePath("one"), song});
    QCOMPARE(oneDecoder.exitCode, 0);
    const QString irregular = "Written with an irregular stream (damage, or a change of format); the WAV files hold all the sound that could be decoded (1):\n";
    const QRegularExpressionMatch reported
        = QRegularExpression(QRegularExpression::escape(irregular + "  " + song + ": ") + report + "\n").match(run.errors);
    QVERIFY2(report.isEmpty() ? !run.errors.contains(irregular) : reported.hasMatch(), qPrintable(run.errors));
    const QByteArray ours = Fixtures::readWav(dir.filePath("segments/damaged.wav")).data;
    QVERIFY(ours == Fixtures::readWav(dir.filePath("one/damaged.wav")).data);

    QProcess::execute("mpg123", {"-q", "-w", dir.filePath("theirs.wav"), song});
    const QByteArray theirs = Fixtures::readWav(dir.filePath("theirs.wav")).data;
    QVERIFY(theirs.size() > 44100 * 4 * seconds * 0.08);  // the sound before the damage
    QVERIFY(ours.startsWith(theirs));
    QProcess::execute("mpg123", {"-q", "-w", dir.filePath("clean.wav"), clean});
    const QByteArray whole = Fixtures::readWav(dir.filePath("clean.wav")).data;
    if (damage.startsWith("zeroed"))  // all but the frames the report names (give or take one: the end's padding)
        QVERIFY2(qAbs((whole.size() - ours.size()) / (1152.0 * 4) - reported.captured(1).toInt()) <= 1.0,
                 qPrintable(QString::number(whole.size() - ours.size())));
    else
        QCOMPARE(ours.size(), theirs.size());
}

// A frame whose bits the decoder cannot make sense of (here a bit of its side information cleared) is decoded in
// part; the decoder goes on a step out of phase, and so its samples differ from a fresh decoder's by a least step
// here and there to the song's end. A song long enough to be decoded in segments then holds what one decoder
// gives, as mpg123 -w writes it, also far behind the damage.
void TunmillDecodeTest::brokenFrameDecodedAsOneDecoderDoes()
{
    QTemporaryDir dir;
    const QString noise = dir.filePath("noise.wav"), clean = dir.filePath("clean.mp3");
    QCOMPARE(QProcess::execute("sox", {"-R", "-n", "-r", "44100", "-c", "2", noise, "synth", "60", "pinknoise", "vol", "0.3"}), 0);
    QCOMPARE(QProcess::execute("lame", {"--quiet", "-V", "0", noise, clean}), 0);
    // Frame 305's place: MPEG-1 layer III frames at 44,100 Hz, 144 * bit rate / rate bytes (and the padding byte).
    const QByteArray bytes = Fixtures::readFile(clean);
    static const int Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    qsizetype at = 0;
    for (int frame = 0; frame < 305; ++frame)
        at += 144000 * Rates[(uchar(bytes[at + 2]) >> 4) % 15] / 44100 + ((uchar(bytes[at + 2]) >> 1) & 1);
    QCOMPARE(uchar(bytes[at]), uchar(0xFF));
    // The first bit of its side information whose loss the decoder reports as a frame it cannot decode whole,
    // and that changes its samples to the end: the last five seconds differ from the clean song's.
    QCOMPARE(QProcess::execute("mpg123", {"-q", "-w", dir.filePath("clean.wav"), clean}), 0);
    const QByteArray cleanEnd = Fixtures::readWav(dir.filePath("clean.wav")).data.right(44100 * 4 * 5);
    QString song;
    for (int bit = 32; bit < 36 * 8 && song.isEmpty(); ++bit) {
        QByteArray damaged = bytes;
        damaged[at + bit / 8] = char(uchar(damaged[at + bit / 8]) & ~(0x80 >> (bit % 8)));
        if (damaged == bytes)
            continue;
        const QString candidate = Fixtures::writeFile(dir.filePath("damaged.mp3"), damaged);
        QProcess mpg123;
        mpg123.start("mpg123", {"-w", dir.filePath("theirs.wav"), candidate});
        QVERIFY(mpg123.waitForFinished(60000));
        if (QString::fromUtf8(mpg123.readAllStandardError()).contains("dequantization failed")
            && Fixtures::readWav(dir.filePath("theirs.wav")).data.right(cleanEnd.size()) != cleanEnd)
            song = candidate;
    }
    QVERIFY(!song.isEmpty());
    QVERIFY(QDir(dir.path()).mkdir("segments") && QDir(dir.path()).mkdir("one"));
    QCOMPARE(decode({"-j", "1", "-o", dir.filePath("segments"), song}).exitCode, 0);
    QCOMPARE(decode({"-j", "2", "-o", dir.filePath("one"), song, clean}).exitCode, 0);
    const QByteArray theirs = Fixtures::readWav(dir.filePath("theirs.wav")).data;
    QVERIFY(theirs.size() > 44100 * 4 * 59);
    QVERIFY(Fixtures::readWav(dir.filePath("one/damaged.wav")).data == theirs);
    QVERIFY(Fixtures::readWav(dir.filePath("segments/damaged.wav")).data == theirs);
}

// Layer II frames whose joint-stereo bound lies past their subbands (32 kbit/s at 48 kHz, the bound at 16): the
// decoder's own message for each, which it writes however quiet it is asked to be, stays out of the report.
void TunmillDecodeTest::decoderMessagesStayOut()
{
    QTemporaryDir dir;
    const QString song = Fixtures::writeFile(dir.filePath("bound.mp3"), Fixtures::frames(0xFFFD1470, 96, 40));
    const Run run = decode({"-o", dir.path(), song});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.errors.startsWith("[1/1] " + song + "\n  wrote ") && !run.errors.contains("Truncating"), qPrintable(run.errors));
    QVERIFY(QFileInfo(dir.filePath("bound.wav")).size() > 44);
}

void TunmillDecodeTest::formatChangeIsConverted_data()
{
    QTest::addColumn<double>("firstSeconds");
    QTest::addColumn<bool>("damagedAtTheChange");
    QTest::newRow("short song, one thread") << 3.0 << false;
    QTest::newRow("long song, segments fall back to one thread") << 60.0 << false;
    // The first frames of the new format come right after damaged bytes: they are the song's too.
    QTest::newRow("damage right before the change") << 3.0 << true;
}

// A stream spliced from 44.1 kHz stereo and 22.05 kHz mono: written whole in the first part's format.
void TunmillDecodeTest::formatChangeIsConverted()
{
    QFETCH(double, firstSeconds);
    QFETCH(bool, damagedAtTheChange);
    QTemporaryDir dir;
    QVERIFY(Fixtures::encode(dir.filePath("first.mp3"), {"lame", "-b", "128"}, 44100, 2, firstSeconds));
    QVERIFY(Fixtures::encode(dir.filePath("second.mp3"), {"lame", "-b", "32", "-m", "m"}, 22050, 1, 3.0));
    QByteArray first = Fixtures::readFile(dir.filePath("first.mp3"));
    if (damagedAtTheChange)  // two frames' worth
        first.replace(first.size() - 900, 900, QByteArray(900, '\0'));
    const QString song = Fixtures::writeFile(dir.filePath("spliced.mp3"), first + Fixtures::readFile(dir.filePath("second.mp3")));
    const Run run = decode({"-o", dir.path(), song});
    QCOMPARE(run.exitCode, 0);
    const int at = int(firstSeconds) - (damagedAtTheChange ? 1 : 0);
    QVERIFY2(run.errors.contains(QStringLiteral("the stream changes to 22050 Hz mono at %1:%2 (converted to 44100 Hz stereo)")
                                     .arg(at / 60).arg(at % 60, 2, 10, QChar(u'0'))),
             qPrintable(run.errors));
    QCOMPARE(run.errors.contains(song + ": 2 damaged frames skipped at 0:02; the stream changes"), damagedAtTheChange);
    const Fixtures::Wav wav = Fixtures::readWav(dir.filePath("spliced.wav"));
    QCOMPARE(wav.rate, 44100);
    QCOMPARE(wav.channels, 2);
    const double seconds = wav.data.size() / 4.0 / 44100;
    QVERIFY2(qAbs(seconds - (firstSeconds + 3.0)) < 0.2, qPrintable(QString::number(seconds)));
}

// A file whose name holds bytes that are not UTF-8 (Latin-1 here) is decoded into a WAV file whose name has
// the same bytes, from a folder and from the command line alike.
void TunmillDecodeTest::namesThatAreNotUtf8AreKept()
{
    Fixtures::ByteNamedDir in, fromFolder, fromArgument;
    Fixtures::writeFileNamed(in.path(), "caf\xE9.mp3", Fixtures::readFile(songs_.filePath("mono.mp3")));
    QCOMPARE(decode({"-o", fromFolder.path(), in.path()}).exitCode, 0);
    // The name goes to the program as bytes, through the shell.
    QProcess shell;
    shell.start("sh", {"-c", R"sh(exec "$0" -o "$1" "$(printf '%s/caf\351.mp3' "$2")")sh", TUNMILL_DECODE, fromArgument.path(), in.path()});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitCode(), 0);
    QVERIFY2(shell.readAllStandardError().contains("/caf\xE9.mp3"), "the summary names the file by its bytes");

    QTemporaryDir reference;
    QCOMPARE(QProcess::execute("mpg123", {"-q", "-w", reference.filePath("x.wav"), songs_.filePath("mono.mp3")}), 0);
    for (const Fixtures::ByteNamedDir* out : {&fromFolder, &fromArgument}) {
        const QByteArray wav = QFile::encodeName(out->path()) + "/caf\xE9.wav";
        QFile file;
        QCOMPARE(NativePath::openToRead(&file, NativePath::fromNative(wav)), QString());
        QVERIFY(file.readAll() == Fixtures::readFile(reference.filePath("x.wav")));
    }
}

// Two runs at once, each with its own song.mp3: both WAV files stay, whichever run names its file last takes the
// next number and says so.
void TunmillDecodeTest::twoRunsIntoOneFolderLoseNothing()
{
    QTemporaryDir out, a, b;
    QVERIFY(QFile::copy(songs_.filePath("a.b.mp3"), a.filePath("song.mp3")));
    QVERIFY(QFile::copy(songs_.filePath("mono.mp3"), b.filePath("song.mp3")));
    QProcess first, second;
    first.start(QStringLiteral(TUNMILL_DECODE), {"-o", out.path(), a.filePath("song.mp3")});
    second.start(QStringLiteral(TUNMILL_DECODE), {"-o", out.path(), b.filePath("song.mp3")});
    QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    const QString errors = QString::fromUtf8(first.readAllStandardError() + second.readAllStandardError());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"song (2).wav", "song.wav"}));
    QVERIFY2(errors.contains("Written under a numbered name") && errors.contains("→ song (2).wav"), qPrintable(errors));
    // Each song in a WAV file of its own: one is stereo, the other mono.
    QCOMPARE(Fixtures::readWav(out.filePath("song.wav")).channels + Fixtures::readWav(out.filePath("song (2).wav")).channels, 3);
}

// --name with --recursive: ID3v2, ID3v1 and no tags; tag text that would make folders or that other devices refuse;
// the songs' kept folders; --keep-characters.
void TunmillDecodeTest::namesFromTags()
{
    QTemporaryDir in, out;
    QVERIFY(QDir(in.path()).mkpath("sub"));
    const QByteArray sound = Fixtures::readFile(songs_.filePath("mono.mp3"));
    const auto text = [](const char* id, const QByteArray& value) { return Fixtures::id3v2Frame(id, '\3' + value, 4); };
    Fixtures::writeFile(in.filePath("a.mp3"), Fixtures::id3v2Tag(text("TIT2", "AC/DC: Back? \"In\"") + text("TPE1", "Band")
                                                                    + text("TALB", "Live") + text("TRCK", "3/12"), 4) + sound);
    Fixtures::writeFile(in.filePath("sub/b.mp3"), sound + Fixtures::id3v1("Second", "Band", "Live", "1999", {}, 4));
    Fixtures::writeFile(in.filePath("sub/c.mp3"), sound);
    const QString pattern = QStringLiteral("<album>/<track> - <title>");

    Run run = decode({"-r", "--name", pattern, "-o", out.filePath("usb"), in.path()});
    QCOMPARE(run.exitCode, 0);
    const auto written = Fixtures::filesBelow;
    QCOMPARE(written(out.filePath("usb")), (QStringList{"Live/03 - AC_DC_ Back_ _In_.wav", "sub/Live/04 - Second.wav", "sub/c.wav"}));
    QVERIFY2(run.errors.contains("Named so that USB sticks and Windows accept them (1):\n  Live/03 - AC_DC_ Back_ _In_.wav\n"),
             qPrintable(run.errors));
    QVERIFY2(!run.errors.contains("numbered name"), qPrintable(run.errors));

    run = decode({"-r", "--name", pattern, "--keep-characters", "-o", out.filePath("here"), in.path()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(written(out.filePath("here")), (QStringList{"Live/03 - AC_DC: Back? \"In\".wav", "sub/Live/04 - Second.wav", "sub/c.wav"}));
    QVERIFY(!run.errors.contains("Named so that"));

    run = decode({"--name", "<titel>", "-o", out.filePath("none"), in.path()});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.contains("--name \"<titel>\": unknown placeholder <titel>."), qPrintable(run.errors));
}

// A song's name may hold a newline, a carriage return or an escape sequence: what is printed shows them escaped, so
// that no name can clear the screen or pass for a line of its own.
void TunmillDecodeTest::printedNamesCannotRedrawTheTerminal()
{
    QTemporaryDir in, out;
    const QString name = QStringLiteral("evil\x1b[2J\nname\r") + QChar(0x9b);
    const QString song = Fixtures::writeFile(in.filePath(name + ".mp3"), Fixtures::readFile(songs_.filePath("mono.mp3")));
    const QString broken = Fixtures::writeFile(in.filePath("broken\x07.mp3"), QByteArray(3000, 'x'));
    const Run run = decode({"-o", out.path(), song, broken});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(!run.errors.contains(u'\x1b') && !run.errors.contains(u'\r') && !run.errors.contains(u'\x07')
                 && !run.errors.contains(QChar(0x9b)),
             qPrintable(run.errors));
    QVERIFY2(run.errors.contains("[1/2] " + in.path() + "/evil\\e[2J\\nname\\r\\u009b.mp3\n"), qPrintable(run.errors));
    QVERIFY2(run.errors.contains("  wrote " + out.path() + "/evil\\e[2J\\nname\\r\\u009b.wav\n"), qPrintable(run.errors));
    QVERIFY2(run.errors.contains("  " + in.path() + "/broken\\x07.mp3: no MPEG audio in " + in.path() + "/broken\\x07.mp3\n"),
             qPrintable(run.errors));
    // The file itself keeps its name.
    QVERIFY(QFile::exists(out.filePath(name + ".wav")));
}

// Songs side by side end in any order; a log shows each song's number and path with its own outcome under it,
// in the songs' order.
void TunmillDecodeTest::eachSongsLinesStandTogether()
{
    QTemporaryDir out;
    const QStringList songs{songs_.filePath("layer2.mp3"), songs_.filePath("Upper.MP3"), songs_.filePath("mono.mp3"), songs_.filePath("a.b.mp3")};
    const Run run = decode(QStringList{"-j", "2", "-o", out.path()} + songs);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.errors.split(u'\n');
    for (int song = 0; song < songs.size(); ++song) {
        const qsizetype at = lines.indexOf(QStringLiteral("[%1/4] %2").arg(song + 1).arg(songs[song]));
        QVERIFY2(at >= 0 && at + 1 < lines.size(), qPrintable(run.errors));
        QCOMPARE(lines[at + 1], "  wrote " + out.filePath(Paths::changeExtension(Paths::fileNamePart(songs[song]), ".wav")));
        QCOMPARE(at, 2 * song);
    }
}

// An output folder that takes no files is one error before any song, not a failure for each.
void TunmillDecodeTest::folderThatTakesNoFilesIsOneError()
{
    const Run run = decode({"-o", "/proc", songs_.filePath("mono.mp3"), songs_.filePath("a.b.mp3")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errors.startsWith("tunmill-decode: cannot write into /proc: "), qPrintable(run.errors));
    QCOMPARE(run.errors.count(u'\n'), 1);
}

QTEST_GUILESS_MAIN(TunmillDecodeTest)
#include "tst_tunmilldecode.moc"
