// The conversion's policy without a window or a decoder (the test's own engines): existing files × name clashes ×
// failures; Stop and Pause; the time left; the questions before a conversion; names, the album's survey, the
// cue sheet at the end.
#include "session/AudioCd.h"
#include "session/BatchJobs.h"
#include "session/Conversion.h"
#include "session/DestinationCheck.h"
#include "support/Fixtures.h"
#include "support/ScriptedEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

using Answer = std::optional<WavNames::ExistingFiles>;

// Answers the existing-files question with `answer`, noting the names asked about; the other questions go on.
Conversion::Questions answering(Answer answer, QStringList* asked = nullptr)
{
    return {[=](const QString&, const QStringList& names) {
                if (asked != nullptr)
                    *asked = names;
                return answer;
            },
            [](qint64, qint64) { return true; }, [](double, int) { return true; }, [](const QStringList&) { return true; }};
}

std::vector<AudioEngine*> enginesOf(std::initializer_list<ScriptedEngine*> engines)
{
    return {engines.begin(), engines.end()};
}

}  // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(WavFormat)
Q_DECLARE_METATYPE(Loudness)
Q_DECLARE_METATYPE(EngineGain)
Q_DECLARE_METATYPE(QList<Conversion::Phase>)

class ConversionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeSectorsCloseInTheSongsOrder();
    void destinationsRefuseWhatTheyDoNotTake_data();
    void destinationsRefuseWhatTheyDoNotTake();
    void discsHoldTheirTracks_data();
    void discsHoldTheirTracks();
    void policy_data();
    void policy();
    void engineThatCannotStartEndsTheConversion();
    void stop_data();
    void stop();
    void pauseHoldsTheNextSong();
    void progressAndTimeLeft();
    void twoEnginesSettleInOrder();
    void twoEnginesWithNothingToDecodeEndOnce();
    void subfoldersBelowTheFolder();
    void namePatternNamesTheFiles();
    void folderMeetsAFileOfTheBatch_data();
    void folderMeetsAFileOfTheBatch();
    void shortOfSpaceAsksFirst();
    void discLengthAsksFirst_data();
    void discLengthAsksFirst();
    void cueSheetNamesTheWrittenFilesOffTheCallersThread();
    void loudnessAsksEachSongsGain_data();
    void loudnessAsksEachSongsGain();
    void formatGoesToTheEngines();
    void folderThatTakesNoFilesAsksNothing();
    void secondsLeft_data();
    void secondsLeft();
    void jobsFromTheSettingsAreBounded_data();
    void jobsFromTheSettingsAreBounded();

private:
    QTemporaryDir dir_;
    QString songPath(const QString& name) const { return dir_.filePath(name); }
    // The songs of the test folder by name, as their headers give them.
    QList<Conversion::Song> songs(const QStringList& names, const QString& subfolder = {}) const
    {
        QList<Conversion::Song> songs;
        for (const QString& name : names)
            songs << Conversion::songAt(songPath(name), subfolder, WavFormat::AsSong);
        return songs;
    }
};

void ConversionTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "x/a.mp3", "y/a.mp3"}) {
        QVERIFY(QDir(dir_.path()).mkpath(QFileInfo(songPath(name)).path()));
        Fixtures::writeFile(songPath(name), Fixtures::streamOfSeconds(2));
    }
}

void ConversionTest::policy_data()
{
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QStringList>("existing");  // WAV files in the folder before, holding "old"
    QTest::addColumn<Answer>("answer");         // to the existing-files question
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("files");     // the folder after: "name=song it holds"
    QTest::addColumn<QStringList>("report");    // renames, skipped songs and failures, as the window words them

    const Answer none;
    const Answer replace = WavNames::ExistingFiles::Replace;
    const Answer keepBoth = WavNames::ExistingFiles::KeepBoth;
    const Answer skip = WavNames::ExistingFiles::Skip;
    QTest::newRow("three songs into an empty folder")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << none << QStringList{}
        << QStringList{"a.wav=a.mp3", "b.wav=b.mp3", "c.wav=c.mp3"} << QStringList{};
    QTest::newRow("two songs of one name: the later one is numbered")
        << QStringList{"x/a.mp3", "y/a.mp3"} << QStringList{} << none << QStringList{}
        << QStringList{"a (2).wav=y/a.mp3", "a.wav=x/a.mp3"} << QStringList{"a.mp3 → a (2).wav"};
    QTest::newRow("an existing file overwritten")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << replace << QStringList{}
        << QStringList{"a.wav=a.mp3", "b.wav=b.mp3"} << QStringList{};
    QTest::newRow("an existing file kept beside a numbered one")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{}
        << QStringList{"a (2).wav=a.mp3", "a.wav=old", "b.wav=b.mp3"} << QStringList{"a.mp3 → a (2).wav"};
    QTest::newRow("an existing file skipped: the others are written")
        << QStringList{"a.mp3", "b.mp3", "x/a.mp3"} << QStringList{"a.wav"} << skip << QStringList{}
        << QStringList{"a.wav=old", "b.wav=b.mp3"} << QStringList{"skipped a.mp3", "skipped a.mp3"};
    QTest::newRow("an existing file and no conversion: nothing written")
        << QStringList{"a.mp3", "b.mp3"} << QStringList{"a.wav"} << none << QStringList{}
        << QStringList{"a.wav=old"} << QStringList{};
    QTest::newRow("a failing song leaves no file")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << none << QStringList{"b.mp3"}
        << QStringList{"a.wav=a.mp3", "c.wav=c.mp3"} << QStringList{"b.mp3: cannot decode"};
    QTest::newRow("every song failing")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{} << none << QStringList{"a.mp3", "b.mp3", "c.mp3"}
        << QStringList{} << QStringList{"a.mp3: cannot decode", "b.mp3: cannot decode", "c.mp3: cannot decode"};
    QTest::newRow("a failing song meant for a numbered name is only among the failures")
        << QStringList{"a.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{"a.mp3"}
        << QStringList{"a.wav=old"} << QStringList{"a.mp3: cannot decode"};
    QTest::newRow("a clash beside an existing file kept and a failure")
        << QStringList{"x/a.mp3", "b.mp3", "y/a.mp3"} << QStringList{"a.wav"} << keepBoth << QStringList{"b.mp3"}
        << QStringList{"a (2).wav=x/a.mp3", "a (3).wav=y/a.mp3", "a.wav=old"}
        << QStringList{"a.mp3 → a (2).wav", "a.mp3 → a (3).wav", "b.mp3: cannot decode"};
}

void ConversionTest::policy()
{
    QFETCH(QStringList, songs);
    QFETCH(QStringList, existing);
    QFETCH(Answer, answer);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, files);
    QFETCH(QStringList, report);

    // One engine, and two side by side: the same files and report.
    for (const int jobs : {1, 2}) {
        const QString context = QStringLiteral("%1 engine(s)").arg(jobs);
        QTemporaryDir out;
        for (const QString& name : existing)
            Fixtures::writeFile(out.filePath(name), "old");
        ScriptedEngine engines[2];
        for (ScriptedEngine& engine : engines)
            engine.failing = failing;
        Conversion conversion(jobs == 1 ? enginesOf({&engines[0]}) : enginesOf({&engines[0], &engines[1]}));
        QSignalSpy finished(&conversion, &Conversion::finished);
        QStringList asked;
        const bool started = conversion.start(out.path(), this->songs(songs), {}, answering(answer, &asked));
        QCOMPARE(asked, existing);
        QCOMPARE(started, existing.isEmpty() || answer.has_value());
        if (started)
            QVERIFY2(finished.wait(5000), qPrintable(context));
        QVERIFY(!conversion.running());

        QStringList found;
        for (const QString& name : QDir(out.path()).entryList(QDir::Files, QDir::Name)) {
            const QString held = QString::fromUtf8(Fixtures::readFile(out.filePath(name)));
            found << name + u'=' + (held == "old" ? held : QDir(dir_.path()).relativeFilePath(held));
        }
        QVERIFY2(found == files, qPrintable(context + ": " + found.join(", ")));
        const BatchReport& done = conversion.report();
        QStringList skipped;
        for (const QString& song : done.skipped())
            skipped << QStringLiteral("skipped ") + Paths::fileNamePart(song);
        const QStringList lines = done.renameLines(Paths::fileNamePart) + skipped + done.failureLines(Paths::fileNamePart);
        QVERIFY2(lines == report, qPrintable(context + ": " + lines.join(", ")));
        QCOMPARE(done.written(), started ? int(songs.size() - failing.size() - done.skipped().size()) : 0);
        if (started)
            QCOMPARE(done.songCount(), int(songs.size()));
    }
}

void ConversionTest::engineThatCannotStartEndsTheConversion()
{
    QTemporaryDir out;
    ScriptedEngine engine;
    engine.cannotStart = true;
    Conversion conversion(enginesOf({&engine}));
    try {
        conversion.start(out.path(), songs({"a.mp3"}), {}, answering(Answer()));
        QFAIL("no exception");
    } catch (const EngineError& error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot start the audio engine"));
    }
    QVERIFY(!conversion.running());
    // The next conversion starts once the engine does.
    engine.cannotStart = false;
    QSignalSpy finished(&conversion, &Conversion::finished);
    QVERIFY(conversion.start(out.path(), songs({"a.mp3"}), {}, answering(Answer())));
    QVERIFY(finished.wait(5000));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"a.wav"});
}

void ConversionTest::stop_data()
{
    QTest::addColumn<int>("stopAt");  // the song being decoded when Stop comes
    QTest::newRow("during the first song") << 1;
    QTest::newRow("during the last song") << 3;
}

// The song being decoded leaves no file, nor do the songs after it.
void ConversionTest::stop()
{
    QFETCH(int, stopAt);
    QTemporaryDir out;
    const QStringList names{"a.mp3", "b.mp3", "c.mp3"};
    ScriptedEngine engine;
    engine.holding = true;
    Conversion conversion(enginesOf({&engine}));
    QSignalSpy finished(&conversion, &Conversion::finished);
    QVERIFY(conversion.start(out.path(), songs(names), {}, answering(Answer())));
    for (int song = 1; song < stopAt; ++song)
        engine.endSong();
    QVERIFY(finished.isEmpty());
    conversion.stop();
    ScriptedEngine::settleClose();
    QCOMPARE(finished.size(), 1);
    QVERIFY(!conversion.running());
    QStringList written;
    for (const QString& song : names.mid(0, stopAt - 1))
        written << Paths::wavFileName(song);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), written);
    QVERIFY(conversion.report().stopped());
    QCOMPARE(conversion.report().written(), stopAt - 1);
    QCOMPARE(conversion.report().songCount(), 3);
}

// A song that ends while the conversion is paused is written; the next one waits for Resume.
void ConversionTest::pauseHoldsTheNextSong()
{
    QTemporaryDir out;
    ScriptedEngine engine;
    engine.holding = true;
    Conversion conversion(enginesOf({&engine}));
    QSignalSpy finished(&conversion, &Conversion::finished);
    QVERIFY(conversion.start(out.path(), songs({"a.mp3", "b.mp3"}), {}, answering(Answer())));
    conversion.pause(true);
    QVERIFY(conversion.paused());
    engine.endSong();
    QCOMPARE(engine.commands, (QStringList{"Play", "Pause"}));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"a.wav"});
    conversion.pause(false);
    QCOMPARE(engine.commands, (QStringList{"Play", "Pause", "Play"}));
    engine.endSong();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"a.wav", "b.wav"}));
}

// The playing time decoded and left, by the songs' own lengths: halfway through the first of three songs of two
// seconds, one second is done and five are left; a failed song counts as handled; a song withdrawn before its
// turn leaves the time left, a song added joins it.
void ConversionTest::progressAndTimeLeft()
{
    QTemporaryDir out;
    ScriptedEngine engine;
    engine.holding = true;
    engine.failing = QStringList{"b.mp3"};
    Conversion conversion(enginesOf({&engine}));
    QVERIFY(conversion.start(out.path(), songs({"a.mp3", "b.mp3", "c.mp3"}), {}, answering(Answer())));
    const auto progress = [&] { return std::pair(conversion.progress().done, conversion.progress().left); };
    QCOMPARE(progress(), std::pair(0.0, 6.0));
    engine.halfWay();
    QCOMPARE(progress(), std::pair(1.0, 5.0));
    engine.endSong();
    QCOMPARE(progress(), std::pair(2.0, 4.0));
    engine.halfWay();
    engine.endSong();  // b fails
    QCOMPARE(progress(), std::pair(4.0, 2.0));
    conversion.withdraw(2);
    QCOMPARE(progress(), std::pair(4.0, 0.0));
    QCOMPARE(conversion.add(songs({"x/a.mp3"}).first()), 3);
    QCOMPARE(progress(), std::pair(4.0, 2.0));
    conversion.stop();
    ScriptedEngine::settleClose();
}

// Two engines: the second song may end first, but the outcomes settle in the songs' order; each start names its
// song's number and the count so far.
void ConversionTest::twoEnginesSettleInOrder()
{
    QTemporaryDir out;
    ScriptedEngine first, second;
    for (ScriptedEngine* engine : {&first, &second})
        engine->holding = true;
    second.failing = QStringList{"b.mp3"};
    Conversion conversion(enginesOf({&first, &second}));
    QStringList started, settled;
    connect(&conversion, &Conversion::songStarted, this, [&](int job, int song, const QString& output, int number, int count) {
        started << QStringLiteral("%1:%2:%3 %4/%5").arg(job).arg(song).arg(Paths::fileNamePart(output)).arg(number).arg(count);
    });
    connect(&conversion, &Conversion::songSettled, this, [&](int song, const DecodeBatch::Outcome& outcome) {
        settled << QStringLiteral("%1 %2").arg(song).arg(outcome.error.isEmpty() ? "written" : outcome.error);
    });
    QSignalSpy finished(&conversion, &Conversion::finished);
    QVERIFY(conversion.start(out.path(), songs({"a.mp3", "b.mp3", "c.mp3"}), {}, answering(Answer())));
    QCOMPARE(started, (QStringList{"0:0:a.wav 1/3", "1:1:b.wav 2/3"}));
    second.endSong();  // b fails before a ends: its outcome waits
    QCOMPARE(settled, QStringList());
    QCOMPARE(started.last(), QStringLiteral("1:2:c.wav 3/3"));
    first.endSong();
    QCOMPARE(settled, (QStringList{"0 written", "1 cannot decode"}));
    QVERIFY(finished.isEmpty());
    second.endSong();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(settled.last(), QStringLiteral("2 written"));
    QCOMPARE(conversion.report().failureLines(Paths::fileNamePart), QStringList{"b.mp3: cannot decode"});
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"a.wav", "c.wav"}));
}

// Every song skipped: neither engine gets one, and the conversion ends once, with its report.
void ConversionTest::twoEnginesWithNothingToDecodeEndOnce()
{
    QTemporaryDir out;
    for (const char* name : {"a.wav", "b.wav"})
        Fixtures::writeFile(out.filePath(name), "old");
    ScriptedEngine first, second;
    Conversion conversion(enginesOf({&first, &second}));
    QSignalSpy finished(&conversion, &Conversion::finished);
    QSignalSpy skipped(&conversion, &Conversion::songSkipped);
    QVERIFY(conversion.start(out.path(), songs({"a.mp3", "b.mp3"}), {}, answering(WavNames::ExistingFiles::Skip)));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!conversion.running());
    QCOMPARE(conversion.report().skipped().size(), 2);
    QCOMPARE(skipped.size(), 2);
    QCOMPARE(skipped.first().at(1).toString(), out.filePath("a.wav"));
    QVERIFY(first.commands.isEmpty() && second.commands.isEmpty());
}

// Songs with a subfolder go into it below the output folder; others go into the folder itself.
void ConversionTest::subfoldersBelowTheFolder()
{
    QTemporaryDir out;
    QVERIFY(QDir(out.path()).mkpath("y"));
    Fixtures::writeFile(out.filePath("y/a.wav"), "old");
    ScriptedEngine engine;
    Conversion conversion(enginesOf({&engine}));
    QSignalSpy finished(&conversion, &Conversion::finished);
    QStringList asked;
    const QList<Conversion::Song> songs = this->songs({"x/a.mp3"}, "x") + this->songs({"y/a.mp3"}, "y") + this->songs({"b.mp3", "c.mp3"});
    QVERIFY(conversion.start(out.path(), songs, {}, answering(WavNames::ExistingFiles::KeepBoth, &asked)));
    QVERIFY(finished.wait(5000));
    QCOMPARE(asked, QStringList{"y/a.wav"});
    QCOMPARE(Fixtures::filesBelow(out.path()), (QStringList{"b.wav", "c.wav", "x/a.wav", "y/a (2).wav", "y/a.wav"}));
}

// A name pattern places the files and is what the existing-files question and the numbering look at; a song's
// folder level comes below its subfolder.
void ConversionTest::namePatternNamesTheFiles()
{
    QTemporaryDir out;
    const QString folder = QFileInfo(dir_.path()).fileName();
    QVERIFY(QDir(out.path()).mkpath(folder));
    Fixtures::writeFile(out.filePath(folder + "/a.wav"), "old");
    ScriptedEngine engine;
    Conversion conversion(enginesOf({&engine}));
    QSignalSpy finished(&conversion, &Conversion::finished);
    QStringList asked;
    DecodeOptions named;
    named.namePattern = QStringLiteral("<folder>/<filename>");
    QVERIFY(conversion.start(out.path(), songs({"x/a.mp3"}, "x") + songs({"a.mp3", "b.mp3"}), named,
                             answering(WavNames::ExistingFiles::KeepBoth, &asked)));
    QVERIFY(finished.wait(5000));
    QCOMPARE(asked, QStringList{folder + "/a.wav"});
    QCOMPARE(Fixtures::filesBelow(out.path()), (QStringList{folder + "/a (2).wav", folder + "/a.wav", folder + "/b.wav", "x/x/a.wav"}));
    // Only the file numbered past the one that was there is reported as renamed.
    QCOMPARE(conversion.report().renameLines(Paths::fileNamePart), QStringList{"a.mp3 → a (2).wav"});
}

void ConversionTest::folderMeetsAFileOfTheBatch_data()
{
    QTest::addColumn<bool>("fileFirst");
    QTest::newRow("the file first: the folder is numbered") << true;
    QTest::newRow("the folder first: the file is numbered") << false;
}

// "<album>/<title>": one song is "T.wav", another has the album "T.wav". Whichever comes first keeps its name, the
// other is numbered past it, and both songs are written (two engines: both are named before either is written).
void ConversionTest::folderMeetsAFileOfTheBatch()
{
    QFETCH(bool, fileFirst);
    QTemporaryDir in, out;
    const auto text = [](const char* id, const QByteArray& utf8) { return Fixtures::id3v2Frame(id, '\3' + utf8, 4); };
    const QString file = Fixtures::writeFile(in.filePath("file.mp3"), Fixtures::id3v2Tag(text("TIT2", "T"), 4) + Fixtures::streamOfSeconds(1));
    const QString inFolder = Fixtures::writeFile(in.filePath("folder.mp3"),
                                                 Fixtures::id3v2Tag(text("TIT2", "X") + text("TALB", "T.wav"), 4) + Fixtures::streamOfSeconds(1));
    ScriptedEngine first, second;
    Conversion conversion(enginesOf({&first, &second}));
    QSignalSpy finished(&conversion, &Conversion::finished);
    DecodeOptions named;
    named.namePattern = QStringLiteral("<album>/<title>");
    QList<Conversion::Song> songs{Conversion::songAt(file, {}, WavFormat::AsSong), Conversion::songAt(inFolder, {}, WavFormat::AsSong)};
    if (!fileFirst)
        std::reverse(songs.begin(), songs.end());
    QVERIFY(conversion.start(out.path(), songs, named, answering(Answer())));
    QVERIFY(finished.wait(5000));
    QCOMPARE(conversion.report().failureLines(Paths::fileNamePart), QStringList());
    QCOMPARE(Fixtures::filesBelow(out.path()), (fileFirst ? QStringList{"T (2).wav/X.wav", "T.wav"} : QStringList{"T (2).wav", "T.wav/X.wav"}));
    QCOMPARE(Fixtures::readFile(out.filePath(fileFirst ? "T.wav" : "T (2).wav")), file.toUtf8());
}

// WAV files that need more than the folder's free space: asked before anything is written; No is no conversion.
void ConversionTest::shortOfSpaceAsksFirst()
{
    // Songs whose Xing header claims 18 hours each: 11.5 GB of WAV apiece, 11.5 TB for the thousand.
    QTemporaryDir in, out;
    const QByteArray longSong = Fixtures::xingFrame(0xFFFB9064, 417, 36, 0x1, quint32(65000LL * 44100 / 1152)) + Fixtures::frames(0xFFFB9064, 417, 4);
    QList<Conversion::Song> songs;
    qint64 total = 0;
    for (int i = 0; i < 1000; ++i) {
        songs << Conversion::songAt(Fixtures::writeFile(in.filePath(QStringLiteral("%1.mp3").arg(i)), longSong), {}, WavFormat::AsSong);
        total += songs.last().wavBytes;
    }
    QVERIFY(songs.first().wavBytes > 11'000'000'000LL);
    ScriptedEngine engine;
    Conversion conversion(enginesOf({&engine}));
    qint64 needed = 0, available = -1;
    Conversion::Questions ask = answering(Answer());
    ask.shortOfSpace = [&](qint64 bytes, qint64 free) {
        needed = bytes;
        available = free;
        return false;
    };
    QVERIFY(!conversion.start(out.path(), songs, {}, ask));
    QVERIFY(!conversion.running());
    QCOMPARE(needed, total);
    QVERIFY(available >= 0 && available < needed);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void ConversionTest::discLengthAsksFirst_data()
{
    QTest::addColumn<WavFormat>("format");
    QTest::addColumn<int>("songSeconds");
    QTest::addColumn<int>("discMinutes");
    QTest::addColumn<QString>("asked");  // the disc's time the question names; empty: not asked
    QTest::newRow("85 minutes with the pause, on an 80-minute CD") << WavFormat::AudioCd << 84 * 60 + 58 << 80 << "85:00";
    QTest::newRow("80:00 with the pause fits an 80-minute CD") << WavFormat::AudioCd << 79 * 60 + 58 << 80 << "";
    QTest::newRow("80:01 with the pause does not") << WavFormat::AudioCd << 79 * 60 + 59 << 80 << "80:01";
    QTest::newRow("77 minutes on a 74-minute CD") << WavFormat::AudioCd << 77 * 60 << 74 << "77:02";
    QTest::newRow("not for a CD: not checked") << WavFormat::AsSong << 84 * 60 << 80 << "";
}

// Songs in the Audio CD format that take more than the chosen CD (the pause before the first track counted):
// asked before anything is written; No is no conversion.
void ConversionTest::discLengthAsksFirst()
{
    QFETCH(WavFormat, format);
    QFETCH(int, songSeconds);
    QFETCH(int, discMinutes);
    QFETCH(QString, asked);
    QTemporaryDir in, out;
    // Two songs whose Xing headers give them their playing time.
    QList<Conversion::Song> songs;
    for (const int seconds : {songSeconds / 2, songSeconds - songSeconds / 2}) {
        const QByteArray song = Fixtures::xingFrame(0xFFFB9064, 417, 36, 0x1, quint32(std::ceil(seconds * 44100.0 / 1152)))
                              + Fixtures::frames(0xFFFB9064, 417, 4);
        songs << Conversion::songAt(Fixtures::writeFile(in.filePath(QStringLiteral("%1.mp3").arg(songs.size())), song), {}, format);
    }
    QCOMPARE(songs[0].seconds + songs[1].seconds, songSeconds);
    ScriptedEngine engine;
    Conversion conversion(enginesOf({&engine}));
    QStringList questions;
    Conversion::Questions ask = answering(Answer());
    ask.tooLongForDisc = [&](double discSeconds, int minutes) {
        questions << QStringLiteral("%1 of %2").arg(AudioCd::minutesText(discSeconds)).arg(minutes);
        return false;
    };
    DecodeOptions options;
    options.format = format;
    options.discMinutes = discMinutes;
    QCOMPARE(conversion.start(out.path(), songs, options, ask), asked.isEmpty());
    QCOMPARE(questions, asked.isEmpty() ? QStringList() : QStringList{QStringLiteral("%1 of %2").arg(asked).arg(discMinutes)});
    if (asked.isEmpty())
        conversion.stop();
    else
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The cue sheet names the WAV files written, in the songs' order, from the output folder; a song that failed has
// no track; a cue sheet of that name already there is kept. It is written in the finishing phase, off the
// caller's thread, which goes on meanwhile.
void ConversionTest::cueSheetNamesTheWrittenFilesOffTheCallersThread()
{
    QTemporaryDir out;
    Fixtures::writeFile(out.filePath(QDir(out.path()).dirName() + ".cue"), "theirs");
    ScriptedEngine first, second;
    first.failing = second.failing = {"c.mp3"};
    Conversion conversion(enginesOf({&first, &second}));
    QList<Conversion::Phase> phases;
    connect(&conversion, &Conversion::phaseChanged, this, [&](Conversion::Phase phase) {
        phases << phase;
        if (phase == Conversion::Phase::Finishing)
            QVERIFY(conversion.report().cueSheets().isEmpty() && conversion.running());
    });
    QSignalSpy finished(&conversion, &Conversion::finished);
    DecodeOptions options;
    options.format = WavFormat::AudioCd;
    options.cueSheet = true;
    QVERIFY(conversion.start(out.path(), songs({"b.mp3", "c.mp3", "a.mp3"}), options, answering(Answer())));
    QVERIFY(finished.wait(5000));
    QCOMPARE(phases, (QList<Conversion::Phase>{Conversion::Phase::Decoding, Conversion::Phase::Finishing}));
    QCOMPARE(conversion.report().cueSheets().size(), 1);
    const QString sheet = conversion.report().cueSheets().first();
    QCOMPARE(sheet, out.filePath(QDir(out.path()).dirName() + " (2).cue"));
    const QString text = QString::fromUtf8(Fixtures::readFile(sheet));
    QCOMPARE(text, "FILE \"b.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"b\"\n    INDEX 01 00:00:00\n"
                   "FILE \"a.wav\" WAVE\n  TRACK 02 AUDIO\n    TITLE \"a\"\n    INDEX 01 00:00:00\n");
    QCOMPARE(Fixtures::readFile(out.filePath(QDir(out.path()).dirName() + ".cue")), QByteArray("theirs"));
}

void ConversionTest::loudnessAsksEachSongsGain_data()
{
    QTest::addColumn<Loudness>("loudness");
    QTest::addColumn<EngineGain>("gain");  // asked of the engine for each song
    QTest::addColumn<QList<Conversion::Phase>>("phases");
    using enum Conversion::Phase;
    QTest::newRow("none") << Loudness::None << GainNone << QList<Conversion::Phase>{Decoding};
    QTest::newRow("each song its own") << Loudness::Track << GainTrack << QList<Conversion::Phase>{Decoding};
    QTest::newRow("the album's, measured before the first song") << Loudness::Album << GainFixed
                                                                 << QList<Conversion::Phase>{Measuring, Decoding};
}

// The engine is told each song's gain before it starts: none, the song's own, or the album's one gain (silence
// here: no gain).
void ConversionTest::loudnessAsksEachSongsGain()
{
    QFETCH(Loudness, loudness);
    QFETCH(EngineGain, gain);
    QFETCH(QList<Conversion::Phase>, phases);
    QTemporaryDir out;
    ScriptedEngine engine;
    Conversion conversion(enginesOf({&engine}));
    QList<Conversion::Phase> seen;
    connect(&conversion, &Conversion::phaseChanged, this, [&](Conversion::Phase phase) { seen << phase; });
    QSignalSpy finished(&conversion, &Conversion::finished);
    DecodeOptions options;
    options.loudness = loudness;
    QVERIFY(conversion.start(out.path(), songs({"a.mp3", "b.mp3", "c.mp3"}), options, answering(Answer())));
    QVERIFY(conversion.running());
    QVERIFY(finished.wait(5000));
    QCOMPARE(engine.gains, (QList<QPair<EngineGain, double>>(3, {gain, 0.0})));
    QCOMPARE(conversion.report().written(), 3);
    QCOMPARE(seen, phases);
}

// The engines write what the options ask for.
void ConversionTest::formatGoesToTheEngines()
{
    QTemporaryDir out;
    ScriptedEngine first, second;
    Conversion conversion(enginesOf({&first, &second}));
    QSignalSpy finished(&conversion, &Conversion::finished);
    DecodeOptions options;
    options.format = WavFormat::Float32;
    QVERIFY(conversion.start(out.path(), songs({"a.mp3"}), options, answering(Answer())));
    QVERIFY(finished.wait(5000));
    QCOMPARE(first.format, WavFormat::Float32);
    QCOMPARE(second.format, WavFormat::Float32);
}

// A folder nothing can be written into fails the conversion once, before any question or song.
void ConversionTest::folderThatTakesNoFilesAsksNothing()
{
    ScriptedEngine engine;
    Conversion conversion(enginesOf({&engine}));
    QStringList asked;
    try {
        conversion.start("/proc", songs({"a.mp3"}), {}, answering(Answer(), &asked));
        QFAIL("no exception");
    } catch (const FolderError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).startsWith("cannot write into /proc: "), error.what());
    }
    QVERIFY(!conversion.running());
    QVERIFY(engine.commands.isEmpty());
}

void ConversionTest::secondsLeft_data()
{
    QTest::addColumn<double>("done");
    QTest::addColumn<double>("left");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<qint64>("expected");  // -1: not known yet
    QTest::newRow("nothing decoded yet") << 0.0 << 10.0 << qint64(5000) << qint64(-1);
    QTest::newRow("under a second of work") << 2.0 << 8.0 << qint64(500) << qint64(-1);
    QTest::newRow("two seconds of sound in four: eight take sixteen") << 2.0 << 8.0 << qint64(4000) << qint64(16);
    QTest::newRow("half done") << 30.0 << 30.0 << qint64(5000) << qint64(5);
    QTest::newRow("all done") << 30.0 << 0.0 << qint64(5000) << qint64(0);
}

void ConversionTest::secondsLeft()
{
    QFETCH(double, done);
    QFETCH(double, left);
    QFETCH(qint64, elapsedMs);
    QFETCH(qint64, expected);
    QCOMPARE(Conversion::secondsLeft({done, left}, elapsedMs).value_or(-1), expected);
}

void ConversionTest::jobsFromTheSettingsAreBounded_data()
{
    QTest::addColumn<QVariant>("setting");  // Batch/Jobs
    QTest::addColumn<int>("jobs");          // -1: the processors; -4: four times the processors
    QTest::newRow("none") << QVariant() << -1;
    QTest::newRow("not a number") << QVariant("many") << -1;
    QTest::newRow("zero") << QVariant(0) << -1;
    QTest::newRow("one") << QVariant(1) << 1;
    QTest::newRow("four times the processors") << QVariant(4 * BatchJobs::processorCount()) << -4;
    QTest::newRow("a hundred thousand: the bound") << QVariant(100000) << -4;
}

// A setting can ask for any number of songs side by side; each is a thread, so the window takes at most four per
// processor.
void ConversionTest::jobsFromTheSettingsAreBounded()
{
    QFETCH(QVariant, setting);
    QFETCH(int, jobs);
    QCoreApplication::setOrganizationName(QStringLiteral("TunmillTest"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QTemporaryDir config;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    QSettings().setValue(QStringLiteral("Batch/Jobs"), setting);
    const int expected = jobs > 0 ? jobs : -jobs * BatchJobs::processorCount();
    QCOMPARE(BatchJobs::fromSettings(), expected);
    QCOMPARE(Conversion(BatchJobs::fromSettings()).jobs(), expected);
}

// Files of whole sectors close in the songs' order whichever job ends first, each with what the file before
// carries on (a failed song passes on what it was given); the last song's file keeps its end.
void ConversionTest::wholeSectorsCloseInTheSongsOrder()
{
    QTemporaryDir out;
    ScriptedEngine first, second;
    first.holding = second.holding = true;
    second.failing = {"b.mp3"};
    Conversion conversion(enginesOf({&first, &second}));
    QSignalSpy finished(&conversion, &Conversion::finished);
    DecodeOptions options;
    options.format = WavFormat::AudioCd;
    options.cdSectors = true;
    QVERIFY(conversion.start(out.path(), songs({"a.mp3", "b.mp3", "c.mp3"}), options, answering(Answer())));
    QVERIFY(first.wholeSectors && second.wholeSectors);
    second.endSong();  // b ends first, and fails; its close waits for a's
    QVERIFY(second.closes.isEmpty());
    first.endSong();   // a closes, then b with a's carry; c goes to a's job, free first
    ScriptedEngine::settleClose();
    const QByteArray a = songPath("a.mp3").toUtf8();
    QCOMPARE(first.closes, (QList<QPair<QByteArray, bool>>{{QByteArray(), false}}));
    QCOMPARE(second.closes, (QList<QPair<QByteArray, bool>>{{a, false}}));
    QCOMPARE(first.commands, (QStringList{"Play", "Play"}));
    first.endSong();
    ScriptedEngine::settleClose();
    QCOMPARE(first.closes.last(), (QPair<QByteArray, bool>(a, true)));  // b's failure passed a's end on to c
    QVERIFY(finished.wait(5000) || !finished.isEmpty());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"a.wav", "c.wav"}));
}

namespace {

// A WAV file's bytes: a "fmt " chunk of `tag` (extensible: 0xFFFE with PCM inside), one second of silence, and
// `extra` chunks behind it.
QByteArray wavBytes(quint16 tag, quint32 rate, quint16 channels, quint16 bits, const QByteArray& extra = {})
{
    const auto le = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char(value >> (8 * i)));
        return out;
    };
    const quint16 align = quint16(channels * bits / 8);
    QByteArray fmt = le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) + le(bits, 2);
    if (tag == 0xFFFE)
        fmt += le(22, 2) + le(bits, 2) + le(3, 4) + le(1, 2) + QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    const QByteArray data(int(rate * align), '\0');
    const QByteArray body = "WAVEfmt " + le(quint32(fmt.size()), 4) + fmt + "data" + le(quint32(data.size()), 4) + data + extra;
    return "RIFF" + le(quint32(body.size()), 4) + body;
}

}  // namespace

void ConversionTest::destinationsRefuseWhatTheyDoNotTake_data()
{
    QTest::addColumn<WavFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");  // empty: it fits
    const QByteArray tags = QByteArray("LIST\x04\x00\x00\x00INFO", 12);
    QTest::newRow("a sampler's plain file") << WavFormat::Sampler << "a.wav" << wavBytes(1, 44100, 2, 16) << "";
    QTest::newRow("a sampler's file with tags") << WavFormat::Sampler << "a.wav" << wavBytes(1, 44100, 2, 16, tags)
                                                << "it holds a \"LIST\" chunk beside its samples";
    QTest::newRow("an extensible header for a sampler") << WavFormat::Sampler << "a.wav" << wavBytes(0xFFFE, 44100, 2, 16)
                                                        << "its header says format 65534 of 16 bits, not format 1 of 16 bits";
    QTest::newRow("an accented name for a sampler") << WavFormat::Sampler << "é.wav" << wavBytes(1, 44100, 2, 16)
                                                    << "its name is not in plain letters";
    QTest::newRow("speech at 44.1 kHz") << WavFormat::Speech << "a.wav" << wavBytes(1, 44100, 1, 16)
                                        << "it is 44100 Hz in 1 channel(s), not 16000 Hz in 1";
    QTest::newRow("speech in stereo") << WavFormat::Speech << "a.wav" << wavBytes(1, 16000, 2, 16)
                                      << "it is 16000 Hz in 2 channel(s), not 16000 Hz in 1";
    QTest::newRow("a telephone's name with a space") << WavFormat::Phone << "a b.wav" << wavBytes(7, 8000, 1, 8)
                                                     << "its name has spaces";
    const QByteArray tooLong = wavBytes(7, 8000, 1, 8, "JUNK" + QByteArray("\xA0\x8F\x3E\x00", 4) + QByteArray(0x3E8FA0, '\0'));
    QTest::newRow("a telephone's file past 4 MB")
        << WavFormat::Phone << "a.wav" << tooLong
        << QStringLiteral("it is %1 bytes, more than the 4 MB telephone systems take").arg(tooLong.size());
    QTest::newRow("16-bit for a telephone") << WavFormat::Phone << "a.wav" << wavBytes(1, 8000, 1, 16)
                                            << "its header says format 1 of 16 bits, not format 7 of 8 bits";
    QTest::newRow("video of 16 bits") << WavFormat::Video << "a.wav" << wavBytes(1, 48000, 2, 16)
                                      << "its header says format 1 of 16 bits, not format 1 of 24 bits";
}

// The check after writing names the first rule of the destination a file breaks, from its bytes.
void ConversionTest::destinationsRefuseWhatTheyDoNotTake()
{
    QFETCH(WavFormat, format);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = Fixtures::writeFile(dir.filePath(name), bytes);
    QVERIFY(DestinationCheck::checks(format));
    QCOMPARE(DestinationCheck::problem(path, format), problem);
}

void ConversionTest::discsHoldTheirTracks_data()
{
    QTest::addColumn<QList<double>>("seconds");  // each track's
    QTest::addColumn<int>("discMinutes");
    QTest::addColumn<QList<int>>("tracksPerDisc");
    QTest::newRow("none") << QList<double>() << 80 << QList<int>();
    QTest::newRow("three of 30 minutes on 80-minute discs") << QList<double>{1800, 1800, 1800} << 80 << QList<int>{2, 1};
    QTest::newRow("two that fill 74 minutes with the pause") << QList<double>{2219, 2219} << 74 << QList<int>{2};
    QTest::newRow("two a second too long for 74 minutes with the pause") << QList<double>{2219, 2220} << 74 << QList<int>{1, 1};
    QTest::newRow("100 short songs") << QList<double>(100, 5.0) << 80 << QList<int>{99, 1};
    QTest::newRow("a song longer than a disc, alone on it") << QList<double>{60, 85 * 60, 60} << 80 << QList<int>{1, 1, 1};
}

// Discs of at most 99 tracks, each within the disc's minutes with the pause before its first track, in order.
void ConversionTest::discsHoldTheirTracks()
{
    QFETCH(QList<double>, seconds);
    QFETCH(int, discMinutes);
    QFETCH(QList<int>, tracksPerDisc);
    QList<AudioCd::Track> tracks;
    for (qsizetype i = 0; i < seconds.size(); ++i)
        tracks << AudioCd::Track{QString::number(i), QString::number(i) + ".wav"};
    const QList<QList<AudioCd::Track>> discs = AudioCd::discs(tracks, seconds, discMinutes);
    QList<int> sizes;
    QStringList order;
    for (const QList<AudioCd::Track>& disc : discs) {
        sizes << int(disc.size());
        for (const AudioCd::Track& track : disc)
            order << track.song;
    }
    QCOMPARE(sizes, tracksPerDisc);
    QCOMPARE(order.size(), seconds.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        QCOMPARE(order[i], QString::number(i));
}

QTEST_GUILESS_MAIN(ConversionTest)
#include "tst_conversion.moc"
