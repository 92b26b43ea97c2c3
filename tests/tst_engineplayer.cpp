// The audio engine component: WAV files equal to libmpg123's own decode, notifications on the owning thread,
// pause, seek (and the clock), stop and destruction mid-song, failing inputs and outputs, and the start-up failures.
#include "engine/EnginePlayer.h"
#include "tests/support/Fixtures.h"

#include <mpg123.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// What a player reported, in order.
class Recorder : public QObject {
public:
    // The recorder is the context object of the connections, so they end when either side is
    // destroyed. Tests create it right after the player and before the first call on it, so no
    // early notification is missed.
    explicit Recorder(EnginePlayer& player)
    {
        connect(&player, &EnginePlayer::stateChanged, this, [this](int state) {
            // Combined with the old value, so a single state change handled on the wrong thread
            // leaves the flag false for good.
            onOwningThread = onOwningThread && QThread::currentThread() == thread();
            states << state;
        });
        // The range is kept from here as well as from rangeChanged, so a check on ranges can be
        // met by either signal.
        connect(&player, &EnginePlayer::positionChanged, this, [this](quint32 offset, quint32 range) {
            positions << offset;
            ranges << range;
        });
        connect(&player, &EnginePlayer::timeChanged, this, [this](quint32 milliseconds) { times << milliseconds; });
        connect(&player, &EnginePlayer::rangeChanged, this, [this](quint32 range) {
            ranges << range;
        });
        connect(&player, &EnginePlayer::inputFailed, this, [this](const QString& reason) {
            inputErrors << reason;
        });
        connect(&player, &EnginePlayer::outputFailed, this, [this](const QString& reason) {
            outputErrors << reason;
        });
        connect(&player, &EnginePlayer::damageFound, this, [this](const QString& note) { notes << note; });
        connect(&player, &EnginePlayer::outputClosed, this, [this] { ++closed; });
    }

    // Closes the player's output and waits until the engine says it is closed.
    bool closeOutput(EnginePlayer& player, int timeoutMs = 20000)
    {
        // Counted before the request, so a notification that arrives during the call itself is
        // seen too. A count rather than a flag lets one recorder wait for several closes in turn.
        const int before = closed;
        player.outputClose();
        QDeadlineTimer deadline(timeoutMs);
        // qWait runs the event loop, which delivers notifications queued from another thread; a
        // plain sleep would wait in vain.
        while (closed == before && !deadline.hasExpired())
            QTest::qWait(5);
        return closed > before;
    }

    // True if the state was reported at any time since the list was last cleared, not only from
    // now on. Clear states before waiting for the same state a second time, or the earlier report
    // satisfies the wait at once.
    bool waitForState(int state, int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!states.contains(state) && !deadline.hasExpired())
            QTest::qWait(5);
        return states.contains(state);
    }

    QList<int> states;
    QList<quint32> positions;
    QList<quint32> times;
    QList<quint32> ranges;
    QStringList inputErrors;
    QStringList outputErrors;
    QStringList notes;
    int closed = 0;
    bool onOwningThread = true;
};

// libmpg123's own decode of a file: 16-bit samples, gapless, and the samples per channel and channel count.
struct Pcm {
    // Channels are interleaved. samples() divides by the channel count, which stays 0 until a
    // decode has succeeded, so call it only then. For example, 529200 bytes of stereo are 529200 /
    // (2 * 2) = 132300 samples per channel.
    QByteArray bytes;
    int channels = 0;
    long rate = 0;
    qint64 samples() const { return bytes.size() / (2 * channels); }
};

// The reference the engine's WAV files are measured against. A file that cannot be opened gives an
// empty result with 0 channels, so callers compare sizes or channels before they rely on it.
Pcm decodeWithLibmpg123(const QString& path)
{
    Pcm pcm;
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    // Adds to the library's default flags instead of replacing them, which keeps its gapless
    // decoding on.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // All output formats are cleared first, then 16-bit is allowed at each rate the library
    // supports, in mono and stereo. The song thus keeps its own rate and channel count, and no
    // other sample encoding can be chosen.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle, QFile::encodeName(path).constData()) == MPG123_OK) {
        unsigned char buffer[65536];
        size_t done = 0;
        int code = MPG123_OK;
        // MPG123_NEW_FORMAT is no failure: the library reports it when the format becomes known,
        // before the first samples. Anything else, the end of the song included, leaves the loop.
        while ((code = mpg123_read(handle, buffer, sizeof buffer, &done)) == MPG123_OK || code == MPG123_NEW_FORMAT)
            pcm.bytes.append(reinterpret_cast<const char*>(buffer), qsizetype(done));
        // The read that ends the loop may still have delivered bytes along with its end code;
        // without this line the last samples would be lost. When it delivered none, done is 0 and
        // nothing is added.
        pcm.bytes.append(reinterpret_cast<const char*>(buffer), qsizetype(done));
        int encoding = 0;
        // Asked after reading, when the format is known, and before the close, which ends the
        // stream it belongs to.
        mpg123_getformat(handle, &pcm.rate, &pcm.channels, &encoding);
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return pcm;
}

// The largest difference between two blocks of 16-bit samples of the same size.
int largestDifference(const QByteArray& a, const QByteArray& b)
{
    int largest = 0;
    // The bounds come from the first block alone, so the second must be at least as long;
    // seekIsExact compares the sizes before it calls this. A last odd byte is left out.
    for (qsizetype i = 0; i + 1 < a.size(); i += 2) {
        const auto sample = [](const QByteArray& bytes, qsizetype at) {
            // Joins a little-endian pair and restores the sign: the bytes FE FF give 0xFFFE, which
            // is -2. Widening to int lets a difference reach 65535 without overflow.
            return int(qint16(quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1])) << 8));
        };
        largest = std::max(largest, std::abs(sample(a, i) - sample(b, i)));
    }
    return largest;
}

}  // namespace

// Songs are encoded once into a shared folder, while each test that writes a WAV uses an output
// folder of its own, so the checks on what is left there cannot disturb each other.
class EnginePlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wavEqualsLibmpg123_data();
    void wavEqualsLibmpg123();
    void oneComponentDecodesSongAfterSong();
    void pauseAndResumeLoseNothing();
    void seekIsExact_data();
    void seekIsExact();
    void stopMidSongLeavesNoFile();
    void destroyMidSongLeavesNoFile();
    void failingSongsEndWithAReason_data();
    void failingSongsEndWithAReason();
    void songChangedWhileDecoded_data();
    void songChangedWhileDecoded();
    void playsOnTheSoundOutput();
    void missingSoundOutputIsAnError();

private:
    QString songPath(const QString& name) const { return songs_.filePath(name); }
    // Hidden files are listed too, so an unfinished file under a dotted name would not go
    // unnoticed. Folders are not listed.
    QStringList filesIn(const QTemporaryDir& dir) const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir songs_;
};

void EnginePlayerTest::initTestCase()
{
    // Set before any player exists. Only missingSoundOutputIsAnError changes it, and it puts this
    // value back.
    qputenv("TUNMILL_AUDIO_OUTPUT", "dummy");
    // One row per song: file name, encoder with its arguments, then rate, channels and length of
    // the sound to encode. If one encoding fails, Qt Test runs none of the tests, since they all
    // rely on these files.
    const struct {
        const char* name;
        QStringList encoder;
        int rate;
        int channels;
        double seconds;
    } songs[] = {
        {"cbr.mp3", {"lame", "-b", "128"}, 44100, 2, 3.0},
        {"vbr.mp3", {"lame", "-V", "2"}, 44100, 2, 3.0},
        {"vbr-no-xing.mp3", {"lame", "-V", "2", "-t"}, 44100, 2, 3.0},
        {"mpeg2-mono.mp3", {"lame", "-V", "5", "-m", "m"}, 22050, 1, 2.0},
        {"mpeg25.mp3", {"lame", "-b", "16", "-m", "m"}, 8000, 1, 2.0},
        {"layer2.mp3", {"twolame", "-b", "192"}, 48000, 2, 2.0},
        {"id3v2.mp3", {"lame", "-b", "96", "--id3v2-only", "--tt", "Song"}, 44100, 2, 1.0},
        {"long-mpeg1.mp3", {"lame", "-V", "9"}, 32000, 2, 100.0},
        {"long-layer2.mp3", {"twolame", "-b", "64", "-m", "m"}, 32000, 1, 100.0},
        {"long-mpeg2-layer2.mp3", {"twolame", "-b", "32", "-m", "m"}, 24000, 1, 120.0},
        {"long-mpeg2.mp3", {"lame", "-b", "32", "-m", "m"}, 22050, 1, 60.0},
    };
    for (const auto& song : songs)
        QVERIFY(Fixtures::encode(songPath(song.name), song.encoder, song.rate, song.channels, song.seconds));
}

// The short songs vary the stream's format and headers; the long ones reach the decoding in
// segments, except the last, which is long but decoded by one thread.
void EnginePlayerTest::wavEqualsLibmpg123_data()
{
    QTest::addColumn<QString>("song");
    QTest::newRow("MPEG-1 layer III CBR") << "cbr.mp3";
    QTest::newRow("VBR with a Xing header") << "vbr.mp3";
    QTest::newRow("VBR without a Xing header") << "vbr-no-xing.mp3";
    QTest::newRow("MPEG-2 mono") << "mpeg2-mono.mp3";
    QTest::newRow("MPEG-2.5") << "mpeg25.mp3";
    QTest::newRow("layer II") << "layer2.mp3";
    QTest::newRow("ID3v2 tag in front") << "id3v2.mp3";
    QTest::newRow("MPEG-1 layer III long enough to decode in segments") << "long-mpeg1.mp3";
    QTest::newRow("MPEG-1 layer II long enough to decode in segments") << "long-layer2.mp3";
    QTest::newRow("MPEG-2 layer II long enough to decode in segments") << "long-mpeg2-layer2.mp3";
    QTest::newRow("MPEG-2 layer III, long (decoded by one thread)") << "long-mpeg2.mp3";
}

void EnginePlayerTest::wavEqualsLibmpg123()
{
    QFETCH(QString, song);
    QTemporaryDir out;
    const QString wavPath = out.filePath(QStringLiteral("song.wav"));
    EnginePlayer player;
    Recorder recorder(player);
    player.setInputName(songPath(song));
    player.outputOpen(QStringLiteral("wav:") + wavPath, false);
    player.play();
    QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream));
    // Until the output is closed the file has no final name.
    QVERIFY(!QFileInfo::exists(wavPath));
    // Closing is what gives the file its final name, so it has to be waited for before the folder
    // is listed or the WAV read.
    QVERIFY(recorder.closeOutput(player));
    QCOMPARE(filesIn(out), QStringList{"song.wav"});

    const Pcm expected = decodeWithLibmpg123(songPath(song));
    const Fixtures::Wav wav = Fixtures::readWav(wavPath);
    QVERIFY(wav.valid);
    // Format tag 1 in a WAV header means plain PCM.
    QCOMPARE(wav.format, 1);
    QCOMPARE(wav.bits, 16);
    QCOMPARE(wav.channels, expected.channels);
    QCOMPARE(wav.rate, int(expected.rate));
    // Compared before the contents, so a wrong length shows both numbers; the check of the bytes
    // would only say that they differ.
    QCOMPARE(wav.data.size(), expected.bytes.size());
    QVERIFY(wav.data == expected.bytes);

    // The whole list is compared, so a repeated state or an extra one in between fails as well.
    QCOMPARE(recorder.states, (QList<int>{EnginePlayer::Playing, EnginePlayer::EndOfStream}));
    QVERIFY(recorder.ranges.contains(400));
    // Positions are counted in 400ths of the song, so a finished song ends on 400. Repeated
    // positions are allowed below, steps back are not.
    QCOMPARE(recorder.positions.last(), 400u);
    QVERIFY(std::is_sorted(recorder.positions.begin(), recorder.positions.end()));
    QVERIFY(recorder.onOwningThread);
    QVERIFY(recorder.inputErrors.isEmpty() && recorder.outputErrors.isEmpty());
}

void EnginePlayerTest::oneComponentDecodesSongAfterSong()
{
    QTemporaryDir out;
    EnginePlayer player;
    Recorder recorder(player);
    // Three different formats in a row, 44100 Hz stereo, 48000 Hz stereo and 8000 Hz mono, so
    // anything kept over from the song before would spoil the next WAV.
    const QStringList songs = {"cbr.mp3", "layer2.mp3", "mpeg25.mp3"};
    for (const QString& song : songs) {
        // Without this the previous song's EndOfStream would end the wait below before the new
        // song is decoded.
        recorder.states.clear();
        player.setInputName(songPath(song));
        player.outputOpen(QStringLiteral("wav:") + out.filePath(song + QStringLiteral(".wav")), false);
        player.play();
        QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream));
        QVERIFY(recorder.closeOutput(player));
        QVERIFY(Fixtures::readWav(out.filePath(song + QStringLiteral(".wav"))).data == decodeWithLibmpg123(songPath(song)).bytes);
    }
    QCOMPARE(filesIn(out).size(), 3);
}

void EnginePlayerTest::pauseAndResumeLoseNothing()
{
    QTemporaryDir out;
    const QString wavPath = out.filePath(QStringLiteral("long.wav"));
    EnginePlayer player;
    Recorder recorder(player);
    player.setInputName(songPath("long-mpeg1.mp3"));
    player.outputOpen(QStringLiteral("wav:") + wavPath, false);
    player.play();
    // Requested straight after Play, without a return to the event loop; the 100-second song gives
    // the pause time to take effect before the end.
    player.pause();
    QVERIFY(recorder.waitForState(EnginePlayer::Paused));
    // Counted once the pause is confirmed. The event loop then runs for 100 ms, so a position
    // reported after the pause would show up as a longer list.
    const qsizetype positionsWhenPaused = recorder.positions.size();
    QTest::qWait(100);
    QCOMPARE(recorder.positions.size(), positionsWhenPaused);
    QVERIFY(!recorder.states.contains(EnginePlayer::EndOfStream));
    player.play();
    QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream));
    // In the engine's numbers: playing, paused, playing again, end of stream.
    QCOMPARE(recorder.states, (QList<int>{1, 2, 1, 3}));
    QVERIFY(recorder.closeOutput(player));
    QVERIFY(Fixtures::readWav(wavPath).data == decodeWithLibmpg123(songPath("long-mpeg1.mp3")).bytes);
}

// Offsets are in 400ths of the song: 200 is the middle, 390 is 97.5 percent in.
void EnginePlayerTest::seekIsExact_data()
{
    QTest::addColumn<QString>("song");
    QTest::addColumn<quint32>("offset");
    QTest::newRow("CBR to the middle") << "cbr.mp3" << 200u;
    QTest::newRow("VBR without a Xing header to the middle") << "vbr-no-xing.mp3" << 200u;
    QTest::newRow("MPEG-2 mono near the end") << "mpeg2-mono.mp3" << 390u;
    QTest::newRow("layer II, a quarter in") << "layer2.mp3" << 100u;
}

// A seek before Play: the WAV holds the samples from offset/range of the song on, sample-exact. The decoder's
// filter banks start in another phase after a seek, so a sample may differ in its last bit from a decode from
// the start; a sample off by one position would differ by far more on these tones.
void EnginePlayerTest::seekIsExact()
{
    QFETCH(QString, song);
    QFETCH(quint32, offset);
    QTemporaryDir out;
    const QString wavPath = out.filePath(QStringLiteral("seek.wav"));
    EnginePlayer player;
    Recorder recorder(player);
    // The input is opened here rather than only named, so the seek has a song to work on. The seek
    // in turn comes before Play, so that no samples from the start get into the WAV.
    player.inputOpen(songPath(song));
    player.outputOpen(QStringLiteral("wav:") + wavPath, false);
    player.inputSeek(offset, 400);
    player.play();
    QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream));
    QVERIFY(recorder.closeOutput(player));

    const Pcm whole = decodeWithLibmpg123(songPath(song));
    // Multiplied before dividing, so the point is rounded down only once. With 132300 samples and
    // offset 200 the first is 66150, which in stereo lies 66150 * 4 = 264600 bytes into the
    // decode.
    const qint64 first = whole.samples() * offset / 400;
    const QByteArray expected = whole.bytes.mid(first * 2 * whole.channels);
    const Fixtures::Wav wav = Fixtures::readWav(wavPath);
    // Needed before the next check too, which reads both blocks up to the length of the first.
    QCOMPARE(wav.data.size(), expected.size());
    QVERIFY2(largestDifference(wav.data, expected) <= 1, qPrintable(QString::number(largestDifference(wav.data, expected))));
    QCOMPARE(recorder.positions.first(), 0u);  // reported when the input was opened
    QCOMPARE(recorder.positions.at(1), offset);
    // The clock, in tenths of a second: the point sought, then on to the song's end.
    const auto tenths = [&whole](qint64 sample) { return quint32(sample * 10 / whole.rate * 100); };
    QCOMPARE(recorder.times.first(), 0u);
    // The clock is cut to whole tenths, then given in milliseconds: sample 66150 at 44100 Hz is 15
    // tenths, so 1500.
    QCOMPARE(recorder.times.at(1), tenths(first));
    QCOMPARE(recorder.times.last(), tenths(whole.samples()));
    QVERIFY(std::is_sorted(recorder.times.begin() + 1, recorder.times.end()));
}

void EnginePlayerTest::stopMidSongLeavesNoFile()
{
    QTemporaryDir out;
    EnginePlayer player;
    Recorder recorder(player);
    player.setInputName(songPath("long-mpeg1.mp3"));
    player.outputOpen(QStringLiteral("wav:") + out.filePath(QStringLiteral("long.wav")), false);
    player.play();
    player.stop();
    QVERIFY(recorder.waitForState(EnginePlayer::Stopped));
    // A stop puts the position back to the start.
    QCOMPARE(recorder.positions.last(), 0u);
    QVERIFY(recorder.closeOutput(player));
    // The stop leaves the output open; closing it after an unfinished song must discard the file
    // instead of giving it its final name.
    QVERIFY(filesIn(out).isEmpty());
}

void EnginePlayerTest::destroyMidSongLeavesNoFile()
{
    QTemporaryDir out;
    // Held by pointer so that the player can be destroyed in the middle of the test while the
    // recorder lives on.
    auto player = std::make_unique<EnginePlayer>();
    Recorder recorder(*player);
    player->setInputName(songPath("long-mpeg1.mp3"));
    player->outputOpen(QStringLiteral("wav:") + out.filePath(QStringLiteral("long.wav")), false);
    player->play();
    // One position may come from opening the input alone; a second shows that the song is under
    // way.
    QTRY_VERIFY(recorder.positions.size() > 1);
    // No event loop runs between this and the check of the folder, so the destructor itself has to
    // end the work and remove the unfinished file.
    player.reset();
    QVERIFY(filesIn(out).isEmpty());
    QTest::qWait(20);  // notifications queued before the end are dropped with the component
}

void EnginePlayerTest::failingSongsEndWithAReason_data()
{
    // In the input column @ stands for the songs folder; output names are relative to the test's
    // own folder. The reason is only a part of the expected message.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("inputFails");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing input") << "@/missing.mp3" << "out.wav" << true << "No such file";
    QTest::newRow("input without MPEG audio") << "@/text.mp3" << "out.wav" << true << "no MPEG audio";
    QTest::newRow("output folder missing") << "@/cbr.mp3" << "missing-folder/out.wav" << false << "No such file";
    QTest::newRow("output name is a folder") << "@/cbr.mp3" << "existing-folder" << false << "Is a directory";
}

void EnginePlayerTest::failingSongsEndWithAReason()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, inputFails);
    QFETCH(QString, reason);
    Fixtures::writeFile(songPath("text.mp3"), QByteArray("This is not MPEG audio.\n").repeated(400));
    QTemporaryDir out;
    // Made for every row, so the check on folders below also shows that the existing folder
    // survives and that a missing one is not created.
    QDir(out.path()).mkdir(QStringLiteral("existing-folder"));
    EnginePlayer player;
    Recorder recorder(player);
    player.setInputName(input.replace(u'@', songs_.path()));
    player.outputOpen(QStringLiteral("wav:") + out.filePath(output), false);
    player.play();
    // A failed song ends with the same state as a finished one; only the error lists tell them
    // apart.
    QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream));
    QVERIFY(recorder.closeOutput(player));
    const QStringList& errors = inputFails ? recorder.inputErrors : recorder.outputErrors;
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
    QCOMPARE(filesIn(out), QStringList());
    QCOMPARE(QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"existing-folder"});

    // The component goes on with the next song.
    recorder.states.clear();
    player.setInputName(songPath("mpeg25.mp3"));
    player.outputOpen(QStringLiteral("wav:") + out.filePath(QStringLiteral("next.wav")), false);
    player.play();
    QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream));
    QVERIFY(recorder.closeOutput(player));
    QCOMPARE(filesIn(out), QStringList{"next.wav"});
}

void EnginePlayerTest::songChangedWhileDecoded_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("left alone: no note") << "";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("written again in place") << "rewritten";
    QTest::newRow("replaced by another file") << "replaced";
}

// A song whose file changes while it is decoded gives a WAV file that is not the song as it was: it is written
// with a note, never as a clean success.
void EnginePlayerTest::songChangedWhileDecoded()
{
    QFETCH(QString, change);
    QTemporaryDir out;
    const QString song = out.filePath("changing.mp3");
    // Twenty times 100 seconds, about 33 minutes, so that decoding is still going on when the file
    // is changed. The test alters its own copy, as the shared song is needed by others.
    const QByteArray bytes = Fixtures::readFile(songPath("long-mpeg1.mp3")).repeated(20);  // half an hour
    Fixtures::writeFile(song, bytes);
    EnginePlayer player;
    Recorder recorder(player);
    player.setInputName(song);
    player.outputOpen(QStringLiteral("wav:") + out.filePath(QStringLiteral("changing.wav")), false);
    player.play();
    // The change has to come after decoding has begun, or the altered file would simply be the
    // song.
    QTRY_VERIFY(recorder.positions.size() > 1);
    if (change == "cut") {
        QVERIFY(QFile::resize(song, bytes.size() / 5));
    } else if (change == "rewritten") {
        QFile file(song);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // These are the bytes already there, so neither size nor content changes; the note must
        // come from noticing the write itself.
        QCOMPARE(file.write(bytes.left(4096)), 4096);
    } else if (change == "replaced") {
        Fixtures::writeFile(out.filePath("other.mp3"), bytes);
        // The C function replaces an existing file in one step, where QFile::rename would refuse.
        // The new file holds the same bytes, so only its identity differs.
        QVERIFY(::rename(QFile::encodeName(out.filePath("other.mp3")).constData(), QFile::encodeName(song).constData()) == 0);
    }
    QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream, 60000));
    QVERIFY(recorder.closeOutput(player));
    // A change is no input failure: the song runs to its end and the WAV still gets its final
    // name, with the note as the only sign.
    QVERIFY(recorder.inputErrors.isEmpty());
    QVERIFY(Fixtures::readWav(out.filePath("changing.wav")).valid);
    if (change.isEmpty())
        QCOMPARE(recorder.notes, QStringList());
    else
        QVERIFY2(recorder.notes.join(u'|').contains("the song changed while it was decoded"), qPrintable(recorder.notes.join(u'|')));
}

void EnginePlayerTest::playsOnTheSoundOutput()
{
    EnginePlayer player;
    Recorder recorder(player);
    // With no outputOpen call the player uses the sound output, here the one named in
    // initTestCase.
    player.inputOpen(songPath("mpeg25.mp3"));
    player.play();
    QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream));
    QVERIFY2(recorder.outputErrors.isEmpty(), qPrintable(recorder.outputErrors.join(";")));
    QCOMPARE(recorder.positions.last(), 400u);
    // Play after the end starts the song again.
    recorder.states.clear();
    // Neither the input nor the output is opened again; Play alone has to be enough.
    player.play();
    QVERIFY(recorder.waitForState(EnginePlayer::EndOfStream));
}

void EnginePlayerTest::missingSoundOutputIsAnError()
{
    qputenv("TUNMILL_AUDIO_OUTPUT", "no-such-driver");
    EnginePlayer player;
    Recorder recorder(player);
    player.inputOpen(songPath("cbr.mp3"));
    player.play();
    // Kept in a variable and checked only after the setting is restored: a failing QVERIFY returns
    // at once and would leave the wrong driver for whatever runs next.
    const bool ended = recorder.waitForState(EnginePlayer::EndOfStream);
    qputenv("TUNMILL_AUDIO_OUTPUT", "dummy");
    QVERIFY(ended);
    QCOMPARE(recorder.outputErrors.size(), 1);
    QVERIFY2(recorder.outputErrors.first().contains("no sound output"), qPrintable(recorder.outputErrors.first()));
}

// A main without a GUI application, so no display is needed; the event loop that delivers the
// notifications is still there.
QTEST_GUILESS_MAIN(EnginePlayerTest)
#include "tst_engineplayer.moc"
