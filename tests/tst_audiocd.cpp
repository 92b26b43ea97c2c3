// Ready for an audio CD, as tunmill-decode makes it: the cue sheet read by the burners' own readers (cdrdao,
// cuetools), the CD's length checked before decoding, files of whole CD sectors for gapless tracks, and equal
// loudness measured by another program (ffmpeg's ebur128 filter).
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {

using Fixtures::Run;
using Fixtures::run;

Run decode(const QStringList& arguments)
{
    return run(QStringLiteral(TUNMILL_DECODE), arguments);
}

using Fixtures::lufsOf;
using Fixtures::truePeakOf;

// What tunmill-decode's summary says each song's gain was, by file name.
QMap<QString, double> gainsTold(const QString& errors)
{
    QMap<QString, double> gains;
    QRegularExpressionMatchIterator lines = QRegularExpression("  .*/([^/]+): ([-+][0-9.]+) dB( \\(.*\\))?\\n").globalMatch(errors);
    while (lines.hasNext()) {
        const QRegularExpressionMatch line = lines.next();
        gains.insert(line.captured(1), line.captured(2).toDouble());
    }
    return gains;
}

// A song whose Xing header gives it `seconds` of playing time, and only a few frames of silence to decode.
QByteArray songOfSeconds(int seconds)
{
    return Fixtures::xingFrame(0xFFFB9064, 417, 36, 0x1, quint32(std::ceil(seconds * 44100.0 / 1152)))
         + Fixtures::frames(0xFFFB9064, 417, 4);
}

}  // namespace

class AudioCdTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cueSheetReadByBurners();
    void discLengthWarned_data();
    void discLengthWarned();
    void wholeSectorsKeepTheJoinedSound();
    void wholeSectorsOnlyForAudioCd();
    void sheetsBurnersRead_data();
    void sheetsBurnersRead();
    void manySongsTakeOneSheetADisc();
    void shortSongsPaddedToATrack();
    void secondRunsKeepOneSheetOfEverySong();
    void aFailedSongLosesNoOtherSound();
    void songsShorterThanASectorJoinTheNext();
    void shortSongsJoinedToTheNextTrack_data();
    void shortSongsJoinedToTheNextTrack();
    void resumingOverFilesOfAnotherRun();
    void loudnessByTrack();
    void loudnessTargets_data();
    void loudnessTargets();
    void truePeakCeiling_data();
    void truePeakCeiling();
    void limiterHoldsTheCeilingAtTheTarget_data();
    void limiterHoldsTheCeilingAtTheTarget();
    void broadcastWaveFiles();
    void loudnessByAlbumKeepsTheDifference();
    void albumDecodedOnceWritesTheSameFiles_data();
    void albumDecodedOnceWritesTheSameFiles();
    void albumsByTheirTagsElseTheirFolders();
    void loudnessNeverClips_data();
    void loudnessNeverClips();
    void loudnessFromReplayGainTags();
    void replayGainTagsThatLie_data();
    void replayGainTagsThatLie();

private:
    QTemporaryDir songs_;  // pink noise, quiet (-30 dB) at 44.1 kHz, loud (-6 dB) at 48 kHz, and mono at 22.05 kHz
};

// Three songs of one album, two with title and artist and one with neither, in the order given: cdrdao takes the
// sheet as three audio tracks with the WAV files' lengths, cuetools reads the CD-Text (quotes as apostrophes; the
// album for the disc, as every song has it; the file name for a song without a title).
void AudioCdTest::cueSheetReadByBurners()
{
    QTemporaryDir in, out;
    const auto tagged = [](const char* title) {
        return QStringList{"lame", "-b", "128", "--tt", title, "--ta", "AC/DC", "--tl", "Back in Black"};
    };
    QVERIFY(Fixtures::encode(in.filePath("2.mp3"), tagged("Hells \"Bells\""), 48000, 2, 5.0));
    QVERIFY(Fixtures::encode(in.filePath("1.mp3"), tagged("Shoot to Thrill"), 44100, 1, 4.5));
    QVERIFY(Fixtures::encode(in.filePath("untagged.mp3"), {"lame", "-b", "128", "--tl", "Back in Black"}, 44100, 2, 4.2));
    const QString folder = out.filePath("CD");
    const Run done = decode({"--format", "cd", "--cue", "-o", folder, in.filePath("2.mp3"), in.filePath("1.mp3"), in.filePath("untagged.mp3")});
    QCOMPARE(done.exitCode, 0);
    const QString sheet = QDir(folder).filePath("CD.cue");
    QVERIFY2(done.errors.contains("Cue sheet for burning: " + sheet + "\n"), qPrintable(done.errors));

    // cdrdao, run in the sheet's folder as a burner is: three tracks, each starting where the WAV files before it
    // end (in sectors of 588 frames).
    const Run toc = run("cdrdao", {"show-toc", "CD.cue"}, folder);
    QVERIFY2(toc.exitCode == 0 && !toc.errors.contains("ERROR"), qPrintable(toc.errors));
    QCOMPARE(toc.output.count("Mode AUDIO"), 3);
    qint64 frames = 0;
    for (const QString wav : {"2.wav", "1.wav"}) {
        const Fixtures::Wav samples = Fixtures::readWav(QDir(folder).filePath(wav));
        QCOMPARE(samples.rate, 44100);
        frames += samples.data.size() / 4;
    }
    const QRegularExpression thirdStart("TRACK  3 .*?START +\\d\\d:\\d\\d:\\d\\d\\( *(\\d+)\\)", QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch third = thirdStart.match(toc.output);
    QVERIFY2(third.hasMatch(), qPrintable(toc.output));
    QVERIFY(qAbs(third.captured(1).toLongLong() - frames / 588) <= 2);

    QCOMPARE(run("cuebreakpoints", {sheet}).exitCode, 0);
    const Run print = run("cueprint", {sheet});
    QCOMPARE(print.exitCode, 0);
    const QStringList lines{"no. of tracks:\t3\nperformer:\t\nsongwriter:\t\ntitle:\t\tBack in Black\n",
                            "perfomer:\tAC/DC\ntitle:\t\tHells 'Bells'\n", "perfomer:\tAC/DC\ntitle:\t\tShoot to Thrill\n",
                            "perfomer:\t\ntitle:\t\tuntagged\n"};
    for (const QString& line : lines)
        QVERIFY2(print.output.contains(line), qPrintable(line + " not in\n" + print.output));
}

void AudioCdTest::discLengthWarned_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("songSeconds");
    QTest::addColumn<QString>("warning");  // empty: none
    QTest::newRow("85 minutes on an 80-minute CD") << QStringList{"--format", "cd"} << 84 * 60 + 58
                                                   << "the songs take 85:00 of a CD with the pause before the first track, but a CD of 80 minutes holds 80:00";
    QTest::newRow("77 minutes fit an 80-minute CD") << QStringList{"--format", "cd"} << 77 * 60 << "";
    QTest::newRow("77 minutes on a 74-minute CD") << QStringList{"--format", "cd", "--disc", "74"} << 77 * 60
                                                  << "the songs take 77:02 of a CD with the pause before the first track, but a CD of 74 minutes holds 74:00";
    QTest::newRow("not for a CD") << QStringList{"--format", "song"} << 84 * 60 << "";
}

// The warning comes before any song is decoded, and the songs are decoded all the same.
void AudioCdTest::discLengthWarned()
{
    QFETCH(QStringList, options);
    QFETCH(int, songSeconds);
    QFETCH(QString, warning);
    QTemporaryDir in, out;
    Fixtures::writeFile(in.filePath("a.mp3"), songOfSeconds(songSeconds / 2));
    Fixtures::writeFile(in.filePath("b.mp3"), songOfSeconds(songSeconds - songSeconds / 2));
    const Run done = decode(options + QStringList{"-o", out.path(), in.path()});
    QCOMPARE(done.exitCode, 0);
    if (warning.isEmpty()) {
        QVERIFY2(!done.errors.contains("warning"), qPrintable(done.errors));
    } else {
        QVERIFY2(done.errors.startsWith("tunmill-decode: warning: " + warning + "\n"), qPrintable(done.errors));
    }
    QCOMPARE(QDir(out.path()).entryList({"*.wav"}).size(), 2);
}

// Three songs (one at another rate, one tagged): every file but the last holds whole sectors of 588 frames, the
// joined samples equal the joined samples written without the option, with fewer than 588 silent frames added
// at the end; the tags behind the samples stay.
void AudioCdTest::wholeSectorsKeepTheJoinedSound()
{
    QTemporaryDir in, plain, aligned;
    QVERIFY(Fixtures::encode(in.filePath("1.mp3"), {"lame", "-b", "128", "--tt", "First Title"}, 44100, 2, 2.3, 440));
    QVERIFY(Fixtures::encode(in.filePath("2.mp3"), {"lame", "-b", "128"}, 48000, 2, 1.7, 660));
    QVERIFY(Fixtures::encode(in.filePath("3.mp3"), {"lame", "-b", "64", "-m", "m"}, 22050, 1, 1.1, 880));
    const QStringList songs{in.filePath("1.mp3"), in.filePath("2.mp3"), in.filePath("3.mp3")};
    QCOMPARE(decode(QStringList{"--format", "cd", "-o", plain.path()} + songs).exitCode, 0);
    const Run done = decode(QStringList{"--format", "cd", "--cd-sectors", "-o", aligned.path()} + songs);
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));

    QByteArray before, after;
    for (const QString wav : {"1.wav", "2.wav", "3.wav"}) {
        const Fixtures::Wav plainFile = Fixtures::readWav(QDir(plain.path()).filePath(wav));
        const Fixtures::Wav alignedFile = Fixtures::readWav(QDir(aligned.path()).filePath(wav));
        QVERIFY2(alignedFile.valid && alignedFile.rate == 44100 && alignedFile.channels == 2, qPrintable(wav));
        QVERIFY2(alignedFile.data.size() % (588 * 4) == 0, qPrintable(wav + QString(": %1 bytes").arg(alignedFile.data.size())));
        before += plainFile.data;
        after += alignedFile.data;
    }
    QVERIFY(after.size() >= before.size() && after.size() - before.size() < 588 * 4);
    QVERIFY(after.startsWith(before));
    QCOMPARE(after.mid(before.size()), QByteArray(after.size() - before.size(), '\0'));
    QVERIFY(Fixtures::readFile(QDir(aligned.path()).filePath("1.wav")).contains("First Title"));
    QCOMPARE(QDir(aligned.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"1.wav", "2.wav", "3.wav"}));
}

// Whole sectors and cue sheets are for a burner, which takes 44,100 Hz 16-bit stereo alone.
void AudioCdTest::wholeSectorsOnlyForAudioCd()
{
    QTemporaryDir out;
    Run done = decode({"--cd-sectors", "-o", out.path(), "x.mp3"});
    QCOMPARE(done.exitCode, 2);
    QVERIFY2(done.errors.startsWith("tunmill-decode: --cd-sectors goes with --format cd.\n"), qPrintable(done.errors));
    done = decode({"--cue", "--format", "mono", "-o", out.path(), "x.mp3"});
    QCOMPARE(done.exitCode, 2);
    QVERIFY2(done.errors.startsWith("tunmill-decode: --cue goes with --format cd"), qPrintable(done.errors));
}

namespace {

// The sheet as burners read it, run in its folder: cdrdao's table of contents and size check, cuetools'
// breakpoints; empty when all of them took it, else what they said. `tracks`: how many cdrdao found.
QString burnersRefuse(const QString& folder, const QString& sheet, int* tracks = nullptr)
{
    const Run toc = run("cdrdao", {"show-toc", sheet}, folder);
    if (toc.exitCode != 0 || toc.errors.contains("ERROR") || toc.errors.contains("WARNING"))
        return "cdrdao show-toc: " + QString::number(toc.exitCode) + " " + toc.errors;
    if (tracks != nullptr)
        *tracks = int(toc.output.count("Mode AUDIO"));
    const Run size = run("cdrdao", {"toc-size", sheet}, folder);
    if (size.exitCode != 0 || size.errors.contains("ERROR"))
        return "cdrdao toc-size: " + size.errors;
    const Run breaks = run("cuebreakpoints", {sheet}, folder);
    if (breaks.exitCode != 0)
        return "cuebreakpoints: " + breaks.errors;
    return {};
}

// The files a sheet's FILE lines name, as bytes.
QList<QByteArray> filesNamed(const QByteArray& sheet)
{
    QList<QByteArray> files;
    for (const QByteArray& line : sheet.split('\n'))
        if (line.startsWith("FILE \""))
            files << line.mid(6, line.lastIndexOf('"') - 6);
    return files;
}

}  // namespace

void AudioCdTest::sheetsBurnersRead_data()
{
    QTest::addColumn<QByteArray>("fileName");  // the song's, as bytes
    QTest::addColumn<QByteArray>("title");     // UTF-8, in its ID3v2 tag
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("cdText");    // the sheet's TITLE line for the track, as bytes
    QTest::addColumn<QString>("section");      // a heading of the summary the run gives

    const QByteArray longTitle = QByteArray("Long title ").repeated(28);
    QTest::newRow("a 300-character title named by it")
        << QByteArray("long.mp3") << longTitle << QStringList{"--name", "<title>"} << "TITLE \"" + longTitle.left(80).trimmed() + "\""
        << "Named so that burners read them in the cue sheet";
    QTest::newRow("a title ending in a backslash") << QByteArray("intro.mp3") << QByteArray("Intro\\") << QStringList()
                                                   << QByteArray("TITLE \"Intro\"") << "";
    QTest::newRow("45 accented letters: 45 bytes of Latin-1")
        << QByteArray("e.mp3") << QString(45, u'é').toUtf8() << QStringList() << "TITLE \"" + QByteArray(45, '\xe9') + "\"" << "";
    QTest::newRow("letters Latin-1 lacks") << QByteArray("a.mp3") << QByteArray("Łódź 東京") << QStringList()
                                          << QByteArray("TITLE \"L\xf3" "dz ??\"") << "CD-Text holds Latin-1 alone";
    QTest::newRow("a quote in the file name") << QByteArray("say \"hi\".mp3") << QByteArray() << QStringList{"--keep-characters"}
                                              << QByteArray("TITLE \"say 'hi'\"") << "Named so that burners read them";
    QTest::newRow("a newline and a carriage return in the file name") << QByteArray("two\nlines\r.mp3") << QByteArray()
                                                                      << QStringList() << QByteArray() << "Named so that burners";
    QTest::newRow("a file name that is not UTF-8") << QByteArray("caf\xe9.mp3") << QByteArray() << QStringList() << QByteArray()
                                                   << "Named so that burners";
    QTest::newRow("a title of a quote named by it, names kept as they are")
        << QByteArray("q.mp3") << QByteArray("\"Quoted\"") << QStringList{"--name", "<title>", "--keep-characters"}
        << QByteArray("TITLE \"'Quoted'\"") << "Named so that burners";
}

// Each sheet is read by cdrdao and cuetools as a burner reads it, every file it names is there under that name,
// and its CD-Text is Latin-1 within 80 bytes.
void AudioCdTest::sheetsBurnersRead()
{
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, title);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, cdText);
    QFETCH(QString, section);
    Fixtures::ByteNamedDir in;
    QTemporaryDir out;
    const QByteArray sound = Fixtures::readFile(songs_.filePath("quiet.mp3"));
    const QByteArray tag = title.isEmpty() ? QByteArray() : Fixtures::id3v2Tag(Fixtures::id3v2Frame("TIT2", '\3' + title, 4), 4);
    Fixtures::writeFileNamed(in.path(), fileName, tag + sound);
    Fixtures::writeFile(in.filePath("other.mp3"), sound);
    const QString folder = out.filePath("CD");
    // The folder as the input: its files' names reach the program as the bytes they are.
    const Run done = decode(QStringList{"--format", "cd", "--cue", "-o", folder} + options + QStringList{in.path()});
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    const QByteArray sheet = Fixtures::readFile(QDir(folder).filePath("CD.cue"));
    int tracks = 0;
    QCOMPARE(burnersRefuse(folder, "CD.cue", &tracks), QString());
    QCOMPARE(tracks, 2);
    QCOMPARE(run("cueprint", {"CD.cue"}, folder).output.count("track number:"), 2);
    const QList<QByteArray> files = filesNamed(sheet);
    QCOMPARE(files.size(), 2);
    for (const QByteArray& file : files) {
        QVERIFY2(file.size() <= 128, file.constData());
        QVERIFY2(QFile::exists(QDir(folder).filePath(QString::fromUtf8(file))), file.constData());
        for (const char c : file)
            QVERIFY2(uchar(c) >= 0x20 && uchar(c) < 0x7f && c != '"' && c != '\\', file.constData());
    }
    if (!cdText.isEmpty())
        QVERIFY2(sheet.contains("    " + cdText + "\n"), sheet.constData());
    if (!section.isEmpty())
        QVERIFY2(done.errors.contains(section), qPrintable(done.errors));
}

// 250 songs: one sheet a disc of at most 99 tracks, the tracks in the songs' order, each sheet one a burner takes.
void AudioCdTest::manySongsTakeOneSheetADisc()
{
    QTemporaryDir in, out;
    const QByteArray sound = Fixtures::readFile(songs_.filePath("quiet.mp3"));
    QStringList songs;
    for (int i = 1; i <= 250; ++i)
        songs << Fixtures::writeFile(in.filePath(QStringLiteral("%1.mp3").arg(i, 3, 10, QChar(u'0'))), sound);
    const QString folder = out.filePath("Box");
    const Run done = decode(QStringList{"--format", "cd", "--cue", "-o", folder} + songs);
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    QVERIFY2(done.errors.startsWith("tunmill-decode: warning: The 250 songs make more tracks than the 99 a CD holds: a cue sheet is "
                                    "written for each disc.\n"),
             qPrintable(done.errors.left(300)));
    QCOMPARE(QDir(folder).entryList({"*.cue"}), (QStringList{"Box-1.cue", "Box-2.cue", "Box-3.cue"}));
    QList<QByteArray> named;
    for (const QString sheet : {"Box-1.cue", "Box-2.cue", "Box-3.cue"}) {
        int tracks = 0;
        QCOMPARE(burnersRefuse(folder, sheet, &tracks), QString());
        QCOMPARE(tracks, sheet == QLatin1String("Box-3.cue") ? 52 : 99);
        named += filesNamed(Fixtures::readFile(QDir(folder).filePath(sheet)));
    }
    QCOMPARE(named.size(), 250);
    for (int i = 0; i < named.size(); ++i)
        QCOMPARE(named[i], QStringLiteral("%1.wav").arg(i + 1, 3, 10, QChar(u'0')).toLatin1());
}

// A 2-second song and a 10 ms one, with whole sectors: each track's file holds its song and then silence to 4
// seconds (and a sector more, which the sectors may move), so cdrdao takes every track; no file is empty.
void AudioCdTest::shortSongsPaddedToATrack()
{
    QTemporaryDir in, plain, cd;
    QVERIFY(Fixtures::encode(in.filePath("1.mp3"), {"lame", "-b", "128"}, 44100, 2, 2.0, 440));
    QVERIFY(Fixtures::encode(in.filePath("2.mp3"), {"lame", "-b", "128"}, 44100, 2, 0.01, 660));
    QVERIFY(Fixtures::encode(in.filePath("3.mp3"), {"lame", "-b", "128"}, 44100, 2, 5.0, 880));
    const QStringList songs{in.filePath("1.mp3"), in.filePath("2.mp3"), in.filePath("3.mp3")};
    QCOMPARE(decode(QStringList{"--format", "cd", "-o", plain.path()} + songs).exitCode, 0);
    const Run done = decode(QStringList{"--format", "cd", "--cd-sectors", "--cue", "-o", cd.path()} + songs);
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    QVERIFY2(done.errors.contains("warning: 2 song(s) shorter than the 4 seconds a CD track lasts at least: padded with silence to 4 "
                                  "seconds.\n"),
             qPrintable(done.errors));
    const QString sheet = QDir(cd.path()).dirName() + ".cue";
    int tracks = 0;
    QCOMPARE(burnersRefuse(cd.path(), sheet, &tracks), QString());
    QCOMPARE(tracks, 3);
    // The sound of each song stays where it was, silence after the short ones.
    QByteArray expected, joined;
    for (const QString wav : {"1.wav", "2.wav", "3.wav"}) {
        const QByteArray song = Fixtures::readWav(QDir(plain.path()).filePath(wav)).data;
        expected += song + QByteArray(std::max<qsizetype>(0, (4 * 44100 + 588) * 4 - song.size()), '\0');
        const Fixtures::Wav file = Fixtures::readWav(QDir(cd.path()).filePath(wav));
        QVERIFY2(file.valid && file.data.size() >= 4 * 44100 * 4, qPrintable(wav));
        joined += file.data;
    }
    QVERIFY(joined.startsWith(expected));
    QCOMPARE(joined.mid(expected.size()), QByteArray(joined.size() - expected.size(), '\0'));
}

// A second run into the folder: with --overwrite the sheet is replaced (one sheet, as before); with
// --skip-existing the new sheet names every song of the run in order, the kept files too.
void AudioCdTest::secondRunsKeepOneSheetOfEverySong()
{
    QTemporaryDir out;
    const QString folder = out.filePath("CD");
    const QStringList first{songs_.filePath("quiet.mp3"), songs_.filePath("loud.mp3")};
    QCOMPARE(decode(QStringList{"--format", "cd", "--cue", "-o", folder} + first).exitCode, 0);
    const QByteArray sheet = Fixtures::readFile(QDir(folder).filePath("CD.cue"));
    QCOMPARE(decode(QStringList{"--format", "cd", "--cue", "--overwrite", "-o", folder} + first).exitCode, 0);
    QCOMPARE(QDir(folder).entryList({"*.cue"}), QStringList{"CD.cue"});
    QCOMPARE(Fixtures::readFile(QDir(folder).filePath("CD.cue")), sheet);

    const Run skipping = decode({"--format", "cd", "--cue", "--skip-existing", "-o", folder, songs_.filePath("quiet.mp3"),
                                 songs_.filePath("mono.mp3"), songs_.filePath("loud.mp3")});
    QVERIFY2(skipping.exitCode == 0, qPrintable(skipping.errors));
    QCOMPARE(QDir(folder).entryList({"*.cue"}), (QStringList{"CD (2).cue", "CD.cue"}));
    QCOMPARE(filesNamed(Fixtures::readFile(QDir(folder).filePath("CD (2).cue"))), (QList<QByteArray>{"quiet.wav", "mono.wav", "loud.wav"}));
    int tracks = 0;
    QCOMPARE(burnersRefuse(folder, "CD (2).cue", &tracks), QString());
    QCOMPARE(tracks, 3);
}

void AudioCdTest::initTestCase()
{
    QVERIFY(Fixtures::encodeSynth(songs_.filePath("quiet.mp3"), {"lame", "-b", "192"}, 44100, 2, 8.0, {"pinknoise", "vol", "-30dB"}));
    QVERIFY(Fixtures::encodeSynth(songs_.filePath("loud.mp3"), {"lame", "-b", "192"}, 48000, 2, 8.0, {"pinknoise", "vol", "-6dB"}));
    QVERIFY(Fixtures::encodeSynth(songs_.filePath("mono.mp3"), {"lame", "-b", "96", "-m", "m"}, 22050, 1, 8.0, {"pinknoise", "vol", "-20dB"}));
}

// Each song brought to -18 LUFS, as ffmpeg measures the files, in the Audio CD format (the mono song on two
// channels), as the song, and mixed into one channel.
void AudioCdTest::loudnessByTrack()
{
    for (const QString format : {"cd", "song", "mono"}) {
        QTemporaryDir out;
        const Run done = decode({"--loudness", "track", "--format", format, "-o", out.path(), songs_.path()});
        QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
        QCOMPARE(gainsTold(done.errors).keys(), (QList<QString>{"loud.mp3", "mono.mp3", "quiet.mp3"}));
        for (const QString wav : {"quiet.wav", "loud.wav", "mono.wav"}) {
            const double lufs = lufsOf(QDir(out.path()).filePath(wav));
            QVERIFY2(qAbs(lufs + 18) <= 0.5, qPrintable(QString("%1 %2: %3 LUFS").arg(format, wav).arg(lufs)));
        }
    }
}

// One gain for the album: the songs' difference in loudness stays what it was (within 0.5 LU), the loud one ends
// near -18 LUFS.
void AudioCdTest::loudnessTargets_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("lufs");  // each file's, as ffmpeg measures it
    QTest::newRow("EBU R128") << QStringList{"--loudness-target", "ebu"} << -23.0;
    QTest::newRow("ATSC A/85") << QStringList{"--loudness-target", "atsc"} << -24.0;
    QTest::newRow("podcast") << QStringList{"--loudness-target", "podcast"} << -16.0;
    QTest::newRow("podcast in mono") << QStringList{"--loudness-target", "podcast", "--format", "mono"} << -19.0;
    QTest::newRow("a number, by album") << QStringList{"--loudness-target=-26.5", "--loudness", "album"} << -26.5;
}

// A target given brings each song there (the track's loudness where only a target is given), as ffmpeg's ebur128
// filter measures the files; the summary names the target.
void AudioCdTest::loudnessTargets()
{
    QFETCH(QStringList, options);
    QFETCH(double, lufs);
    QTemporaryDir out;
    const bool album = options.contains("album");
    // Songs a gain can bring to the target without their peaks passing full scale.
    const QStringList songs = album ? QStringList{songs_.filePath("loud.mp3")} : QStringList{songs_.filePath("loud.mp3"), songs_.filePath("mono.mp3")};
    const Run done = decode(options + QStringList{"-o", out.path()} + songs);
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    QVERIFY2(done.errors.contains(QStringLiteral("Brought to equal loudness, %1 LUFS").arg(QLocale(QLocale::English).toString(lufs))),
             qPrintable(done.errors));
    for (const QString& song : songs) {
        const QString wav = QDir(out.path()).filePath(QFileInfo(song).completeBaseName() + ".wav");
        const double measured = lufsOf(wav);
        QVERIFY2(qAbs(measured - lufs) <= 0.5, qPrintable(QString("%1: %2 LUFS").arg(wav).arg(measured)));
    }
}

void AudioCdTest::truePeakCeiling_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("ceiling");  // NaN: none
    QTest::newRow("streaming: -1 dBTP") << QStringList{"--loudness-target", "streaming"} << -1.0;
    QTest::newRow("EBU R128, a ceiling of -6 dBTP") << QStringList{"--loudness-target", "ebu", "--true-peak=-6"} << -6.0;
    QTest::newRow("by album") << QStringList{"--loudness-target", "streaming", "--loudness", "album"} << -1.0;
    QTest::newRow("ReplayGain: the sample peak alone") << QStringList{"--loudness", "track"} << std::nan("");
}

// A quiet song with a short square burst: with a target other than ReplayGain's, the gain stops where the file's
// true peak (as ffmpeg measures it, oversampled) reaches the ceiling, and the summary says how far under the target
// that held it; ReplayGain's files keep their sample peak from full scale alone, as before.
void AudioCdTest::truePeakCeiling()
{
    QFETCH(QStringList, options);
    QFETCH(double, ceiling);
    QTemporaryDir in, out;
    const QString wav = Fixtures::writeFile(in.filePath("burst.wav"), Fixtures::quietWithABurst(8.0, -30, -12, 44100, true));
    QCOMPARE(run("lame", {"--quiet", "-b", "192", wav, in.filePath("burst.mp3")}).exitCode, 0);
    const Run done = decode(options + QStringList{"-o", out.path(), in.filePath("burst.mp3")});
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    const double peak = truePeakOf(out.filePath("burst.wav"));
    if (std::isnan(ceiling)) {
        QVERIFY2(!done.errors.contains("true peak"), qPrintable(done.errors));
        return;
    }
    QVERIFY2(peak <= ceiling, qPrintable(QString("%1 dBTP over a ceiling of %2").arg(peak).arg(ceiling)));
    QVERIFY2(peak > ceiling - 1.0, qPrintable(QString("%1 dBTP, far under %2").arg(peak).arg(ceiling)));
    if (options.contains("album"))
        return;
    // The gains line: the song's loudness and true peak, the gain that moved them to what ffmpeg measures of the file.
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("burst.mp3: ([-+][0-9.]+) dB \\(from ([-+][0-9.]+) LUFS, true peak ([-+][0-9.]+) dBTP; "
                                          "its true peak held it at %1 dBTP, ").arg(ceiling, 0, 'f', 1))
            .match(done.errors);
    QVERIFY2(line.hasMatch(), qPrintable(done.errors));
    const double gain = line.captured(1).toDouble();
    QVERIFY2(qAbs(line.captured(2).toDouble() + gain - lufsOf(out.filePath("burst.wav"))) <= 0.3, qPrintable(done.errors));
    QVERIFY2(qAbs(line.captured(3).toDouble() + gain - peak) <= 0.3, qPrintable(QString("ffmpeg: %1 dBTP\n%2").arg(peak).arg(done.errors)));
}

void AudioCdTest::limiterHoldsTheCeilingAtTheTarget_data()
{
    QTest::addColumn<QString>("song");  // burst: quiet with a short full-scale burst (long: ten minutes of it); a
                                        // mono sine; pink noise at -40 or -8 dBFS; a master whose decode passes full
                                        // scale
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("lufs");
    QTest::addColumn<double>("ceiling");
    QTest::addColumn<bool>("limited");  // the summary names the limiting
    QTest::newRow("burst, EBU R128") << "burst" << QStringList{"--loudness-target", "ebu"} << -23.0 << -1.0 << true;
    QTest::newRow("burst, ATSC, -2 dBTP") << "burst" << QStringList{"--loudness-target", "atsc", "--true-peak=-2"} << -24.0 << -2.0 << true;
    QTest::newRow("burst, podcast") << "burst" << QStringList{"--loudness-target", "podcast"} << -16.0 << -1.0 << true;
    QTest::newRow("burst, streaming") << "burst" << QStringList{"--loudness-target", "streaming"} << -14.0 << -1.0 << true;
    QTest::newRow("burst, ReplayGain: 0 dBTP") << "burst" << QStringList{"--loudness", "track"} << -18.0 << 0.0 << true;
    QTest::newRow("mono sine, podcast") << "sine" << QStringList{"--loudness-target", "podcast", "--format", "mono"} << -19.0 << -1.0 << false;
    QTest::newRow("pink -40 dBFS, streaming") << "pink40" << QStringList{"--loudness-target", "streaming"} << -14.0 << -1.0 << false;
    QTest::newRow("pink -8 dBFS, EBU R128") << "pink8" << QStringList{"--loudness-target", "ebu"} << -23.0 << -1.0 << false;
    QTest::newRow("loud master, streaming") << "master" << QStringList{"--loudness-target", "streaming"} << -14.0 << -1.0 << false;
    QTest::newRow("loud master, -9 LUFS") << "master" << QStringList{"--loudness-target=-9"} << -9.0 << -1.0 << true;
    QTest::newRow("burst, ten minutes: too long to keep") << "long" << QStringList{"--loudness-target", "streaming"} << -14.0 << -1.0 << true;
    QTest::newRow("burst, by album") << "burst" << QStringList{"--loudness-target", "streaming", "--loudness", "album"} << -14.0 << -1.0 << true;
}

// --limit: the gain goes the whole way, and the limiter holds the file's true peak at the ceiling; both as ffmpeg's
// ebur128 filter measures the file (oversampled to 192 kHz), and the summary says how much the peaks were taken down.
// The Broadcast Wave chunk's loudness and true peak are the limited file's; the file has the song's every frame, in
// place (a song the limiter leaves alone comes out as without it, byte for byte). By album, the album's gain goes the whole
// way and the limiter holds each song's peaks (what limiting takes off one song is not made up: the album keeps its
// songs' differences).
void AudioCdTest::limiterHoldsTheCeilingAtTheTarget()
{
    QFETCH(QString, song);
    QFETCH(QStringList, options);
    QFETCH(double, lufs);
    QFETCH(double, ceiling);
    QFETCH(bool, limited);
    QTemporaryDir in, out;
    const QString mp3 = in.filePath(song + ".mp3");
    const QStringList lame{"lame", "-b", "192"};
    if (song == "burst" || song == "long") {
        const QString wav = Fixtures::writeFile(in.filePath("burst.wav"), Fixtures::quietWithABurst(song == "long" ? 60.0 : 8.0, -30, -0.5, 44100, true));
        QCOMPARE(run("lame", {"--quiet", "-b", "192", wav, mp3}).exitCode, 0);
        if (song == "long")  // ten times over: longer than the samples a song keeps in memory
            Fixtures::writeFile(mp3, Fixtures::readFile(mp3).repeated(10));
    } else if (song == "sine") {
        QVERIFY(Fixtures::encodeSynth(mp3, lame, 44100, 1, 6.0, {"sine", "997", "vol", "-20dB"}));
    } else {
        const QStringList synth = song == "master" ? QStringList{"pinknoise", "gain", "-n", "0"}
                                                   : QStringList{"pinknoise", "vol", song == "pink40" ? "-40dB" : "-8dB"};
        QVERIFY(Fixtures::encodeSynth(mp3, lame, 44100, 2, 6.0, synth));
    }
    const Run done = decode(options + QStringList{"--limit", "--bext", "-o", out.path(), mp3});
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    const QString wav = out.filePath(song + ".wav");
    const double measured = lufsOf(wav), peak = truePeakOf(wav);
    QVERIFY2(peak <= ceiling, qPrintable(QString("%1 dBTP over %2\n%3").arg(peak).arg(ceiling).arg(done.errors)));
    const QString note = QStringLiteral("its true peak limited to %1 dBTP, by ").arg(ceiling, 0, 'f', 1);
    QVERIFY2(done.errors.contains(note) == limited, qPrintable(done.errors));
    QVERIFY2(!done.errors.contains("held it"), qPrintable(done.errors));
    QTemporaryDir unlimited;
    QCOMPARE(decode(options + QStringList{"--bext", "-o", unlimited.path(), mp3}).exitCode, 0);
    const Fixtures::Wav as = Fixtures::readWav(wav), without = Fixtures::readWav(unlimited.filePath(song + ".wav"));
    QCOMPARE(as.data.size(), without.data.size());
    if (!limited)
        QVERIFY(as.data == without.data);
    if (options.contains("album"))
        return;
    QVERIFY2(qAbs(measured - lufs) <= 0.5, qPrintable(QString("%1 LUFS\n%2").arg(measured).arg(done.errors)));
    const QByteArray bytes = Fixtures::readFile(wav);
    const QByteArray bext = bytes.mid(bytes.indexOf("bext") + 8);
    const auto number = [&bext](int at) { return qFromLittleEndian<qint16>(bext.constData() + at) / 100.0; };
    QVERIFY2(qAbs(number(412) - measured) <= 0.1, qPrintable(QString("bext %1 LUFS, ffmpeg %2").arg(number(412)).arg(measured)));
    QVERIFY2(qAbs(number(416) - peak) <= 0.2, qPrintable(QString("bext %1 dBTP, ffmpeg %2").arg(number(416)).arg(peak)));
}

// --format broadcast: 48 kHz 24-bit at -23 LUFS, with a bext chunk (version 2) that ffprobe reads (description,
// originator, date, coding history) and whose loudness and true peak are what ffmpeg measures of the file; --bext
// puts one into a song's own format too, its loudness unknown where none was measured.
void AudioCdTest::broadcastWaveFiles()
{
    QTemporaryDir in, out, plain;
    const QString song = in.filePath("song.mp3");
    QVERIFY(Fixtures::encodeSynth(song, {"lame", "-b", "192", "--tt", "News at Six"}, 44100, 2, 6.0, {"pinknoise", "vol", "-12dB"}));
    const Run done = decode({"--format", "broadcast", "-o", out.path(), song});
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    QVERIFY2(done.errors.contains("1 of 1 WAV files fit Broadcast Wave (48 kHz, 24-bit, EBU R128)"), qPrintable(done.errors));
    const QString wav = out.filePath("song.wav");
    const Run probe = run("ffprobe", {"-v", "error", "-show_entries", "stream=sample_rate,codec_name:format_tags", "-of", "default=nw=1", wav});
    for (const QString line : {"codec_name=pcm_s24le", "sample_rate=48000", "TAG:comment=News at Six", "TAG:encoded_by=Tunmill",
                               "TAG:coding_history=A=MPEG,F=44100,M=stereo,T=song.mp3", "A=PCM,F=48000,W=24,M=stereo,T=Tunmill"})
        QVERIFY2(probe.output.contains(line), qPrintable(line + " not in\n" + probe.output));
    const QByteArray bytes = Fixtures::readFile(wav);
    const QByteArray bext = bytes.mid(bytes.indexOf("bext") + 8);
    const auto number = [&bext](int at) { return qFromLittleEndian<qint16>(bext.constData() + at); };
    QCOMPARE(number(346), qint16(2));                 // version
    QVERIFY(qAbs(number(412) / 100.0 - lufsOf(wav)) <= 0.1);
    QCOMPARE(quint16(number(414)), quint16(0x7FFF));  // the loudness range: not measured
    QVERIFY2(qAbs(number(416) / 100.0 - truePeakOf(wav)) <= 0.2, qPrintable(QString("%1 dBTP, ffmpeg %2").arg(number(416) / 100.0).arg(truePeakOf(wav))));
    QVERIFY(qAbs(lufsOf(wav) + 23) <= 0.5);

    // By album, and a mono song on both channels: the chunk says what the file measures.
    QTemporaryDir album;
    const QString mono = in.filePath("mono.mp3");
    QVERIFY(Fixtures::encodeSynth(mono, {"lame", "-b", "96", "-m", "m"}, 44100, 1, 5.0, {"pinknoise", "vol", "-20dB"}));
    QVERIFY2(decode({"--format", "broadcast", "--loudness", "album", "-o", album.path(), song, mono}).exitCode == 0, "album");
    for (const QString file : {"song.wav", "mono.wav"}) {
        const QString written = album.filePath(file);
        const QByteArray chunk = Fixtures::readFile(written).mid(Fixtures::readFile(written).indexOf("bext") + 8);
        const double lufs = qFromLittleEndian<qint16>(chunk.constData() + 412) / 100.0, peak = qFromLittleEndian<qint16>(chunk.constData() + 416) / 100.0;
        QVERIFY2(qAbs(lufs - lufsOf(written)) <= 0.1, qPrintable(QString("%1: %2 LUFS, ffmpeg %3").arg(file).arg(lufs).arg(lufsOf(written))));
        QVERIFY2(qAbs(peak - truePeakOf(written)) <= 0.2, qPrintable(QString("%1: %2 dBTP, ffmpeg %3").arg(file).arg(peak).arg(truePeakOf(written))));
    }

    QVERIFY2(decode({"--bext", "-o", plain.path(), song}).exitCode == 0, "--bext");
    const QByteArray own = Fixtures::readFile(plain.filePath("song.wav"));
    QVERIFY(own.contains("bext"));
    QCOMPARE(quint16(qFromLittleEndian<qint16>(own.constData() + own.indexOf("bext") + 8 + 412)), quint16(0x7FFF));
}

void AudioCdTest::albumDecodedOnceWritesTheSameFiles_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("as the songs are") << QStringList{};
    QTest::newRow("Audio CD: two songs at other rates") << QStringList{"--format", "cd"};
    QTest::newRow("EBU R128, limited") << QStringList{"--loudness-target", "ebu", "--limit"};
}

// By album, the samples decoded to measure a song are kept in the temporary folder and written from there: the
// gains and every byte of the files are those of decoding each song again (where the temporary folder cannot be
// made), and nothing is left in the temporary folder.
void AudioCdTest::albumDecodedOnceWritesTheSameFiles()
{
    QFETCH(QStringList, options);
    QTemporaryDir temporary, once, twice;
    const QByteArray system = qgetenv("TMPDIR");
    const auto decodeWithTemporary = [&](const QString& folder, const QString& out) {
        qputenv("TMPDIR", folder.toLocal8Bit());
        const Run done = decode(options + QStringList{"--loudness", "album", "-o", out, songs_.path()});
        qputenv("TMPDIR", system);
        return done;
    };
    const Run kept = decodeWithTemporary(temporary.path(), once.path());
    QVERIFY2(kept.exitCode == 0, qPrintable(kept.errors));
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    const Run again = decodeWithTemporary(temporary.filePath("missing"), twice.path());
    QVERIFY2(again.exitCode == 0, qPrintable(again.errors));
    QCOMPARE(gainsTold(kept.errors), gainsTold(again.errors));
    QCOMPARE(gainsTold(kept.errors).size(), 3);
    const QStringList files = QDir(once.path()).entryList(QDir::Files);
    QCOMPARE(files, QDir(twice.path()).entryList(QDir::Files));
    for (const QString& file : files)
        QVERIFY2(Fixtures::readFile(once.filePath(file)) == Fixtures::readFile(twice.filePath(file)), qPrintable(file));
}

void AudioCdTest::loudnessByAlbumKeepsTheDifference()
{
    QTemporaryDir plain, album;
    QCOMPARE(decode({"-o", plain.path(), songs_.path()}).exitCode, 0);
    const Run done = decode({"--loudness", "album", "--format", "cd", "-o", album.path(), songs_.path()});
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    const QMap<QString, double> gains = gainsTold(done.errors);
    QCOMPARE(gains.size(), 3);
    QCOMPARE(gains.value("quiet.mp3"), gains.value("loud.mp3"));
    QCOMPARE(gains.value("mono.mp3"), gains.value("loud.mp3"));
    const double before = lufsOf(plain.filePath("loud.wav")) - lufsOf(plain.filePath("quiet.wav"));
    const double after = lufsOf(album.filePath("loud.wav")) - lufsOf(album.filePath("quiet.wav"));
    QVERIFY2(before > 20 && qAbs(after - before) <= 0.5, qPrintable(QString("%1 LU before, %2 after").arg(before).arg(after)));
    QVERIFY(qAbs(lufsOf(album.filePath("loud.wav")) + 18) <= 1.0);
}

// Album loudness: an album is the songs that share their album tag (in two folders here), and songs without one make
// an album of each folder. Each album gets the gain it gets alone.
void AudioCdTest::albumsByTheirTagsElseTheirFolders()
{
    QTemporaryDir in;
    QVERIFY(QDir(in.path()).mkpath("x") && QDir(in.path()).mkpath("y"));
    const QByteArray albumTag = Fixtures::id3v2Tag(Fixtures::id3v2Frame("TALB", "\3A", 4), 4);
    const QString taggedQuiet = Fixtures::writeFile(in.filePath("x/quiet.mp3"), albumTag + Fixtures::readFile(songs_.filePath("quiet.mp3")));
    const QString taggedLoud = Fixtures::writeFile(in.filePath("y/loud.mp3"), albumTag + Fixtures::readFile(songs_.filePath("loud.mp3")));
    const QString untaggedX = Fixtures::writeFile(in.filePath("x/mono.mp3"), Fixtures::readFile(songs_.filePath("mono.mp3")));
    const QString untaggedY = Fixtures::writeFile(in.filePath("y/plain.mp3"), Fixtures::readFile(songs_.filePath("quiet.mp3")));
    const auto albumGains = [](const QStringList& inputs) {
        QTemporaryDir out;
        const Run done = decode(QStringList{"--loudness", "album", "-r", "-o", out.path()} + inputs);
        return done.exitCode == 0 ? gainsTold(done.errors) : QMap<QString, double>();
    };
    const QMap<QString, double> together = albumGains({in.path()});
    QCOMPARE(together.size(), 4);
    QCOMPARE(together.value("quiet.mp3"), together.value("loud.mp3"));
    QCOMPARE(together.value("quiet.mp3"), albumGains({taggedQuiet, taggedLoud}).value("quiet.mp3"));
    QCOMPARE(together.value("mono.mp3"), albumGains({untaggedX}).value("mono.mp3"));
    QCOMPARE(together.value("plain.mp3"), albumGains({untaggedY}).value("plain.mp3"));
    QVERIFY2(together.value("plain.mp3") > together.value("quiet.mp3") + 10, "the quiet song alone gets more than its loud album");
}

void AudioCdTest::loudnessNeverClips_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("burstDb");
    QTest::addColumn<double>("most");  // the largest gain the song may get, in dB
    QTest::addColumn<bool>("square");  // a square burst
    QTest::newRow("as the song, by track") << "song" << "track" << 44100 << -1.0 << 5.0 << false;
    QTest::newRow("Audio CD from 48 kHz: the peak after the rate change") << "cd" << "track" << 48000 << -3.0 << 5.0 << true;
    QTest::newRow("Audio CD from 48 kHz, by album") << "cd" << "album" << 48000 << -3.0 << 5.0 << true;
    QTest::newRow("mono, 48 kHz") << "mono" << "track" << 48000 << -1.0 << 5.0 << false;
    QTest::newRow("a burst at full scale, by album: the gain rounded down") << "song" << "album" << 44100 << 0.0 << 1.0 << false;
}

// A quiet song with a loud burst would need +15 dB to reach -18 LUFS: the gain stops short of full scale, measured
// on what is written (after a rate change), and no sample of the file is at it.
void AudioCdTest::loudnessNeverClips()
{
    QFETCH(QString, format);
    QFETCH(QString, mode);
    QFETCH(int, rate);
    QFETCH(double, burstDb);
    QFETCH(double, most);
    QFETCH(bool, square);
    QTemporaryDir in, out;
    const QString wav = Fixtures::writeFile(in.filePath("burst.wav"), Fixtures::quietWithABurst(10.0, -30, burstDb, rate, square));
    QCOMPARE(QProcess::execute("lame", {"--quiet", "-b", "192", wav, in.filePath("burst.mp3")}), 0);
    QFile::remove(wav);
    const Run done = decode({"--loudness", mode, "--format", format, "-o", out.path(), in.filePath("burst.mp3")});
    QVERIFY2(done.exitCode == 0 && !done.errors.contains("Clipped"), qPrintable(done.errors));
    const double gain = gainsTold(done.errors).value("burst.mp3", std::nan(""));
    QVERIFY2(gain <= most && gain > most - 5, qPrintable(done.errors));
    const Fixtures::Wav written = Fixtures::readWav(out.filePath("burst.wav"));
    const auto* samples = reinterpret_cast<const qint16*>(written.data.constData());
    int peak = 0;
    for (qsizetype i = 0; i < written.data.size() / 2; ++i)
        peak = std::max(peak, qAbs(int(samples[i])));
    QVERIFY2(peak > 30000 && peak < 32767, qPrintable(QString::number(peak)));
}

// A song's own REPLAYGAIN tags stand for the measurement (the track's for a track, the album's for an album).
void AudioCdTest::loudnessFromReplayGainTags()
{
    QTemporaryDir in;
    const auto txxx = [](const QByteArray& key, const QByteArray& value) {
        return Fixtures::id3v2Frame("TXXX", '\3' + key + '\0' + value, 4);
    };
    const QByteArray tag = Fixtures::id3v2Tag(txxx("REPLAYGAIN_TRACK_GAIN", "-3.50 dB") + txxx("REPLAYGAIN_TRACK_PEAK", "0.5")
                                                  + txxx("REPLAYGAIN_ALBUM_GAIN", "+1.25 dB") + txxx("REPLAYGAIN_ALBUM_PEAK", "0.5"), 4);
    Fixtures::writeFile(in.filePath("tagged.mp3"), tag + Fixtures::readFile(songs_.filePath("quiet.mp3")));
    for (const QString mode : {"track", "album"}) {
        QTemporaryDir out;
        const Run done = decode({"--loudness", mode, "-o", out.path(), in.path()});
        QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
        QCOMPARE(gainsTold(done.errors).value("tagged.mp3"), mode == "track" ? -3.5 : 1.25);
    }
}

void AudioCdTest::replayGainTagsThatLie_data()
{
    QTest::addColumn<QByteArray>("gain");  // REPLAYGAIN_TRACK_GAIN
    QTest::addColumn<QByteArray>("peak");  // REPLAYGAIN_TRACK_PEAK
    QTest::addColumn<double>("used");      // the gain taken from them; NaN: not used, the song measured
    const double measured = std::nan("");
    QTest::newRow("+999 dB, peak nan") << QByteArray("+999 dB") << QByteArray("nan") << measured;
    QTest::newRow("hexadecimal, a tiny peak") << QByteArray("0x1p10") << QByteArray("1e-60") << measured;
    QTest::newRow("-1e308 dB") << QByteArray("-1e308 dB") << QByteArray("0.5") << measured;
    QTest::newRow("-inf") << QByteArray("-inf") << QByteArray("0.5") << measured;
    QTest::newRow("a peak of inf") << QByteArray("-3.50 dB") << QByteArray("inf") << measured;
    QTest::newRow("a peak that would silence it") << QByteArray("-3.50 dB") << QByteArray("1e300") << measured;
    QTest::newRow("+52 dB, past the range") << QByteArray("+52 dB") << QByteArray("0.001") << measured;
    QTest::newRow("words") << QByteArray("loud") << QByteArray("0.5") << measured;
    QTest::newRow("a gain in the range, with dB") << QByteArray("-2.50 dB") << QByteArray("0.300000") << -2.5;
    QTest::newRow("a gain without dB, a plus sign and spaces") << QByteArray(" +3.5 ") << QByteArray("0.25") << 3.5;
}

// ReplayGain tags say anything a tagger (or an attacker) wrote: only a gain from -51 to +51 dB with a peak above 0
// stands for the song's loudness, read as the tags write numbers whatever the user's locale (German here); else
// the song is measured and the summary says why its tags were not used. No sample is ever NaN or Inf.
void AudioCdTest::replayGainTagsThatLie()
{
    QFETCH(QByteArray, gain);
    QFETCH(QByteArray, peak);
    QFETCH(double, used);
    QTemporaryDir in, untagged;
    const auto txxx = [](const QByteArray& key, const QByteArray& value) {
        return Fixtures::id3v2Frame("TXXX", '\3' + key + '\0' + value, 4);
    };
    const QByteArray tag = Fixtures::id3v2Tag(txxx("REPLAYGAIN_TRACK_GAIN", gain) + txxx("REPLAYGAIN_TRACK_PEAK", peak), 4);
    Fixtures::writeFile(in.filePath("tagged.mp3"), tag + Fixtures::readFile(songs_.filePath("quiet.mp3")));
    const Run reference = decode({"--loudness", "track", "-o", untagged.path(), songs_.filePath("quiet.mp3")});
    const double measured = gainsTold(reference.errors).value("quiet.mp3");
    QVERIFY2(reference.exitCode == 0 && measured > 0, qPrintable(reference.errors));
    for (const QString format : {"float", "song"}) {
        QTemporaryDir out;
        const Run done = run("env", {"LC_ALL=de_DE.UTF-8", TUNMILL_DECODE, "--format", format, "--loudness", "track", "-o", out.path(),
                                     in.filePath("tagged.mp3")});
        QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
        const double told = gainsTold(done.errors).value("tagged.mp3", std::nan(""));
        QCOMPARE(told, std::isnan(used) ? measured : used);
        QCOMPARE(done.errors.contains("tags (gain \"" + gain + "\", peak \"" + peak + "\") were not used"), std::isnan(used));
        const Fixtures::Wav written = Fixtures::readWav(out.filePath("tagged.wav"));
        QVERIFY(written.valid && !written.data.isEmpty());
        double largest = 0;
        if (format == "float") {
            const auto* samples = reinterpret_cast<const float*>(written.data.constData());
            for (qsizetype i = 0; i < written.data.size() / 4; ++i) {
                QVERIFY2(std::isfinite(samples[i]), qPrintable(QString::number(i)));
                largest = std::max(largest, double(std::abs(samples[i])));
            }
            QVERIFY2(largest > 0.01 && largest < 1.0, qPrintable(QString::number(largest)));
        }
    }
}

namespace {

// The samples of WAV files joined, as sox reads them (an independent reader), 16-bit stereo bytes.
QByteArray joinedBySox(const QStringList& wavs)
{
    QTemporaryDir work;
    const QString raw = work.filePath("joined.raw");
    const Run joined = run("sox", wavs + QStringList{"-t", "raw", raw});
    return joined.exitCode == 0 ? Fixtures::readFile(raw) : QByteArray("sox: " + joined.errors.toUtf8());
}

QStringList in(const QString& folder, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths << QDir(folder).filePath(name);
    return paths;
}

// Every file whole sectors, read by sox; the joined sound is `expected`, then silence to the last sector.
void checkWholeSectorsHold(const QStringList& wavs, const QByteArray& expected)
{
    for (const QString& wav : wavs) {
        const Run samples = run("soxi", {"-s", wav});
        QVERIFY2(samples.exitCode == 0 && samples.output.trimmed().toLongLong() % 588 == 0, qPrintable(wav + ": " + samples.output));
    }
    const QByteArray joined = joinedBySox(wavs);
    QVERIFY2(joined.startsWith(expected), qPrintable(QStringLiteral("%1 bytes joined, %2 expected").arg(joined.size()).arg(expected.size())));
    QVERIFY(joined.size() - expected.size() < 588 * 4);
    QCOMPARE(joined.mid(expected.size()), QByteArray(joined.size() - expected.size(), '\0'));
}

}  // namespace

// Whole sectors are made as the files are written: a song in the middle that fails (no MPEG audio in it) passes
// on what the song before carried into it, so the files written hold all of their songs' sound.
void AudioCdTest::aFailedSongLosesNoOtherSound()
{
    QTemporaryDir songs, plain, cd;
    QVERIFY(Fixtures::encode(songs.filePath("1.mp3"), {"lame", "-b", "128"}, 48000, 2, 5.1, 440));
    Fixtures::writeFile(songs.filePath("2.mp3"), QByteArray(3000, 'x'));
    QVERIFY(Fixtures::encode(songs.filePath("3.mp3"), {"lame", "-b", "128"}, 44100, 2, 4.7, 880));
    const QStringList all = in(songs.path(), {"1.mp3", "2.mp3", "3.mp3"});
    QCOMPARE(decode(QStringList{"--format", "cd", "-o", plain.path()} + all).exitCode, 1);
    const Run done = decode(QStringList{"--format", "cd", "--cd-sectors", "-j", "2", "-o", cd.path()} + all);
    QCOMPARE(done.exitCode, 1);
    QVERIFY2(done.errors.contains("Failed; no WAV file was written (1):\n  " + all[1]), qPrintable(done.errors));
    checkWholeSectorsHold(in(cd.path(), {"1.wav", "3.wav"}), joinedBySox(in(plain.path(), {"1.wav", "3.wav"})));
    QCOMPARE(QDir(cd.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"1.wav", "3.wav"}));
}

// A song of one sample and one of 10 ms, with whole sectors and no cue sheet: they make no file of their own (it
// would hold no sector); their sound starts the next file, and the summary says so.
void AudioCdTest::songsShorterThanASectorJoinTheNext()
{
    QTemporaryDir songs, plain, cd;
    QVERIFY(Fixtures::encode(songs.filePath("1.mp3"), {"lame", "-b", "128"}, 44100, 2, 5.0, 440));
    // One sample: sox counts it as "1s".
    const QString sample = songs.filePath("sample.wav");
    QCOMPARE(run("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", sample, "synth", "1s", "sine", "660"}).exitCode, 0);
    QCOMPARE(run("lame", {"--quiet", "-b", "128", sample, songs.filePath("2.mp3")}).exitCode, 0);
    QVERIFY(Fixtures::encode(songs.filePath("3.mp3"), {"lame", "-b", "128"}, 44100, 2, 0.01, 880));
    QVERIFY(Fixtures::encode(songs.filePath("4.mp3"), {"lame", "-b", "128"}, 44100, 2, 4.2, 990));
    const QStringList all = in(songs.path(), {"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
    QCOMPARE(decode(QStringList{"--format", "cd", "-o", plain.path()} + all).exitCode, 0);
    QCOMPARE(Fixtures::readWav(QDir(plain.path()).filePath("2.wav")).data.size(), 4);
    const Run done = decode(QStringList{"--format", "cd", "--cd-sectors", "-o", cd.path()} + all);
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    QCOMPARE(QDir(cd.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"1.wav", "4.wav"}));
    checkWholeSectorsHold(in(cd.path(), {"1.wav", "4.wav"}), joinedBySox(in(plain.path(), {"1.wav", "2.wav", "3.wav", "4.wav"})));
    QVERIFY2(done.errors.contains("Joined to the next track, too short for one of their own (a CD sector, or 4 seconds where short "
                                  "songs are joined): their sound starts the next WAV file (2):\n  " + all[1] + "\n  " + all[2] + "\n"),
             qPrintable(done.errors));
}

void AudioCdTest::shortSongsJoinedToTheNextTrack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("files as they are") << QStringList();
    QTest::newRow("whole sectors") << QStringList{"--cd-sectors"};
}

// With --short-tracks join, a 2-second and a 10 ms song make no track of their own: their sound starts the next
// song's file and track (cdrdao takes 3 tracks of 5 songs); the last song, short too, is padded instead.
void AudioCdTest::shortSongsJoinedToTheNextTrack()
{
    QFETCH(QStringList, options);
    QTemporaryDir songs, plain, cd;
    const QList<std::pair<double, int>> lengths{{5.0, 440}, {2.0, 550}, {0.01, 660}, {4.5, 770}, {3.0, 880}};
    QStringList all;
    for (const auto& [seconds, hertz] : lengths) {
        all << songs.filePath(QStringLiteral("%1.mp3").arg(all.size() + 1));
        QVERIFY(Fixtures::encode(all.last(), {"lame", "-b", "128"}, 44100, 2, seconds, hertz));
    }
    QCOMPARE(decode(QStringList{"--format", "cd", "-o", plain.path()} + all).exitCode, 0);
    const Run done = decode(QStringList{"--format", "cd", "--cue", "--short-tracks", "join", "-o", cd.path()} + options + all);
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    QCOMPARE(QDir(cd.path()).entryList({"*.wav"}), (QStringList{"1.wav", "4.wav", "5.wav"}));
    const QString sheet = QDir(cd.path()).dirName() + ".cue";
    int tracks = 0;
    QCOMPARE(burnersRefuse(cd.path(), sheet, &tracks), QString());
    QCOMPARE(tracks, 3);
    const QByteArray expected = joinedBySox(in(plain.path(), {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"}));
    const QByteArray joined = joinedBySox(in(cd.path(), {"1.wav", "4.wav", "5.wav"}));
    QVERIFY(joined.startsWith(expected));
    QCOMPARE(joined.mid(expected.size()), QByteArray(joined.size() - expected.size(), '\0'));
    QVERIFY(Fixtures::readWav(QDir(cd.path()).filePath("5.wav")).data.size() >= 4 * 44100 * 4);
    QVERIFY2(done.errors.contains("warning: 3 song(s) shorter than the 4 seconds a CD track lasts at least: joined to the next track.\n"),
             qPrintable(done.errors));
}

// --skip-existing --cd-sectors over a file another run wrote (not whole sectors): said before the songs, and the
// file before it ends in silence to a whole sector instead of carrying into it; no frame is lost or doubled.
void AudioCdTest::resumingOverFilesOfAnotherRun()
{
    QTemporaryDir songs, folder;
    QVERIFY(Fixtures::encode(songs.filePath("1.mp3"), {"lame", "-b", "128"}, 44100, 2, 5.3, 440));
    QVERIFY(Fixtures::encode(songs.filePath("2.mp3"), {"lame", "-b", "128"}, 44100, 2, 4.4, 660));
    QVERIFY(Fixtures::encode(songs.filePath("3.mp3"), {"lame", "-b", "128"}, 44100, 2, 6.1, 880));
    const QStringList all = in(songs.path(), {"1.mp3", "2.mp3", "3.mp3"});
    QCOMPARE(decode(QStringList{"--format", "cd", "-o", folder.path()} + all).exitCode, 0);
    QByteArray expected;
    for (const QString& wav : in(folder.path(), {"1.wav", "2.wav", "3.wav"})) {
        const QByteArray song = joinedBySox({wav});
        expected += song + QByteArray((588 * 4 - song.size() % (588 * 4)) % (588 * 4), '\0');
    }
    const QByteArray kept = Fixtures::readFile(folder.filePath("2.wav"));
    QVERIFY(QFile::remove(folder.filePath("1.wav")) && QFile::remove(folder.filePath("3.wav")));
    const Run done = decode(QStringList{"--format", "cd", "--cd-sectors", "--skip-existing", "-o", folder.path()} + all);
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    QCOMPARE(Fixtures::readFile(folder.filePath("2.wav")), kept);
    // The kept file is as it was (not whole sectors): it goes into the joined sound padded as a burner pads it.
    QByteArray joined;
    for (const QString& wav : in(folder.path(), {"1.wav", "2.wav", "3.wav"})) {
        const QByteArray song = joinedBySox({wav});
        joined += song + QByteArray((588 * 4 - song.size() % (588 * 4)) % (588 * 4), '\0');
    }
    QCOMPARE(joined.size(), expected.size());
    QVERIFY(joined == expected);
    QVERIFY2(done.errors.startsWith("tunmill-decode: warning: 1 WAV file(s) kept from before: the tracks are not gapless where they "
                                    "join the others"),
             qPrintable(done.errors));
}

QTEST_GUILESS_MAIN(AudioCdTest)
#include "tst_audiocd.moc"
