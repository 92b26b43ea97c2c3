// The engine's WAV writer: the same bytes as libout123's WAV files where the sizes fit 32 bits, RF64 that other
// programs read where they do not, and the system's reason when the disk is full; and the check of a finished
// file's header against its samples, which finds every way a header can be wrong.
#include "engine/wavfile/BroadcastChunk.h"
#include "engine/wavfile/WavCheck.h"
#include "engine/wavfile/WavFile.h"
#include "tests/support/Fixtures.h"

#include <out123.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Fills 16-bit samples with a pattern that depends on the byte's position: bytes 0 to 5 are 0, 7,
// 14, 21, 28 and 36. The i / 5 term keeps it from repeating every 256 bytes, so a lost or shifted
// stretch shows up in a comparison. Zero frames give an empty array.
QByteArray samples(int frames, int channels)
{
    QByteArray bytes(frames * channels * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 5);
    return bytes;
}

// Writes `samples` with our writer; the error text of the first step that fails, or empty.
QString writeOurs(const QString& path, long rate, int channels, qint64 expectedFrames, const QByteArray& samples)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return QStringLiteral("cannot open");
    WavFile file;
    file.attach(fd, path.toStdString());
    std::string error = file.start({rate, channels, MPG123_ENC_SIGNED_16}, expectedFrames);
    if (error.empty())
        error = file.write(reinterpret_cast<const unsigned char*>(samples.constData()), size_t(samples.size()));
    if (error.empty())
        error = file.finish();
    return QString::fromStdString(error);
}

// The reference file, in the same 16-bit encoding writeOurs uses. The && chain stops at the first
// step that fails, and a play that takes fewer bytes than it was given counts as a failure.
bool writeWithLibout123(const QString& path, long rate, int channels, const QByteArray& samples)
{
    out123_handle* handle = out123_new();
    bool ok = handle != nullptr && out123_open(handle, "wav", QFile::encodeName(path).constData()) == OUT123_OK
        && out123_start(handle, rate, channels, MPG123_ENC_SIGNED_16) == OUT123_OK
        && out123_play(handle, const_cast<char*>(samples.constData()), size_t(samples.size())) == size_t(samples.size());
    out123_close(handle);
    // Read after the close and before out123_del frees the handle; a null handle never gets this
    // far, as `ok` is already false.
    ok = ok && out123_errcode(handle) == OUT123_OK;
    out123_del(handle);
    return ok;
}

}  // namespace

class WavFileTest : public QObject {
    Q_OBJECT

private slots:
    void sameBytesAsLibout123_data();
    void sameBytesAsLibout123();
    void rf64ForLongSongs();
    void fullDiskGivesTheSystemsReason();
    void headerCheck_data();
    void headerCheck();
    void broadcastChunkInRiffAndRf64();
};

void WavFileTest::sameBytesAsLibout123_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("frames");
    QTest::newRow("stereo 44100") << 44100 << 2 << 11025;
    QTest::newRow("mono 8000") << 8000 << 1 << 1153;
    QTest::newRow("one frame") << 22050 << 2 << 1;
    // Zero frames leave only the header to compare.
    QTest::newRow("no samples") << 48000 << 2 << 0;
}

void WavFileTest::sameBytesAsLibout123()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, frames);
    QTemporaryDir dir;
    const QByteArray pcm = samples(frames, channels);
    QVERIFY(writeWithLibout123(dir.filePath("theirs.wav"), rate, channels, pcm));
    // Comparing with an empty text, rather than testing a bool, prints the writer's error when it
    // fails.
    QCOMPARE(writeOurs(dir.filePath("ours.wav"), rate, channels, frames, pcm), QString());
    QCOMPARE(Fixtures::readFile(dir.filePath("ours.wav")), Fixtures::readFile(dir.filePath("theirs.wav")));
}

// A song announced longer than a RIFF size can hold: RF64 with its 64-bit sizes in "ds64", as sox and ffmpeg read it.
void WavFileTest::rf64ForLongSongs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.wav");
    const int frames = 4410;
    const QByteArray pcm = samples(frames, 2);
    // 1,111,320,000 frames of 4 bytes are 4,445,280,000 bytes, past the 4,294,967,295 that 32 bits
    // hold. Only 4410 frames are really written.
    const qint64 sevenHours = qint64(7) * 3600 * 44100;
    QCOMPARE(writeOurs(path, 44100, 2, sevenHours, pcm), QString());
    const QByteArray bytes = Fixtures::readFile(path);
    QCOMPARE(bytes.left(4), QByteArray("RF64"));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), 0xFFFFFFFFu);
    QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEds64"));
    // The 64-bit fields must hold what was written, not what was announced: 17,640 bytes of
    // samples behind 80 of header give a RIFF size of 17,712, then 17,640 and 4410.
    QCOMPARE(qFromLittleEndian<quint64>(bytes.constData() + 20), quint64(bytes.size() - 8));
    QCOMPARE(qFromLittleEndian<quint64>(bytes.constData() + 28), quint64(pcm.size()));
    QCOMPARE(qFromLittleEndian<quint64>(bytes.constData() + 36), quint64(frames));
    // The 32-bit data size is all ones too, which sends a reader to "ds64" for the real one.
    QCOMPARE(bytes.mid(72, 8), QByteArray("data\xFF\xFF\xFF\xFF", 8));
    QCOMPARE(bytes.mid(80), pcm);

    QProcess soxi;
    soxi.start("soxi", {"-s", path});
    QVERIFY(soxi.waitForFinished());
    // soxi -s prints samples per channel, which is the frame count.
    QCOMPARE(soxi.readAllStandardOutput().trimmed(), QByteArray::number(frames));
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-f", "s16le", "-"});
    QVERIFY(ffmpeg.waitForFinished());
    QCOMPARE(ffmpeg.readAllStandardOutput(), pcm);
}

void WavFileTest::fullDiskGivesTheSystemsReason()
{
    // Linux's /dev/full opens normally and fails each write with ENOSPC, so the error must already
    // come out of start(). The path given to attach() is just the name the message shows.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    WavFile file;
    file.attach(fd, "/music/song.wav");
    QCOMPARE(QString::fromStdString(file.start({44100, 2, MPG123_ENC_SIGNED_16}, 100)), QStringLiteral("cannot write /music/song.wav: No space left on device"));
}

void WavFileTest::headerCheck_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("frames");      // negative: that many, announced as seven hours (RF64)
    QTest::addColumn<qint64>("at");          // where a byte is changed; -1: none, -2: the file loses its last byte
    QTest::addColumn<QString>("complaint");  // empty: the header matches
    const int s16 = MPG123_ENC_SIGNED_16, s24 = MPG123_ENC_SIGNED_24, f32 = MPG123_ENC_FLOAT_32;
    QTest::newRow("16-bit as written") << s16 << 2 << 100 << qint64(-1) << "";
    QTest::newRow("24-bit mono, an odd length: the pad byte") << s24 << 1 << 101 << qint64(-1) << "";
    QTest::newRow("float as written") << f32 << 2 << 100 << qint64(-1) << "";
    QTest::newRow("float as RF64 (announced seven hours long)") << f32 << 2 << -100 << qint64(-1) << "";
    QTest::newRow("24-bit mono as RF64, an odd length") << s24 << 1 << -101 << qint64(-1) << "";
    QTest::newRow("RIFF size") << s16 << 2 << 100 << qint64(4) << "its RIFF size is";
    QTest::newRow("the file cut short") << s16 << 2 << 100 << qint64(-2) << "its RIFF size is";
    QTest::newRow("format number") << s16 << 2 << 100 << qint64(20) << "its format is not the 16-bit integer";
    QTest::newRow("24-bit format number") << s24 << 2 << 100 << qint64(20) << "its format is not the 24-bit";
    QTest::newRow("mu-law as written") << int(MPG123_ENC_ULAW_8) << 1 << 101 << qint64(-1) << "";
    QTest::newRow("mu-law's format number") << int(MPG123_ENC_ULAW_8) << 1 << 100 << qint64(20) << "its format is not the 8-bit mu-law";
    QTest::newRow("mu-law's fact count") << int(MPG123_ENC_ULAW_8) << 1 << 100 << qint64(46) << "its fact chunk";
    QTest::newRow("channels") << s16 << 2 << 100 << qint64(22) << "channel(s)";
    QTest::newRow("rate") << f32 << 1 << 100 << qint64(24) << "Hz";
    QTest::newRow("block size") << s16 << 2 << 100 << qint64(32) << "block size";
    QTest::newRow("data size") << s16 << 2 << 100 << qint64(40) << "its data chunk says";
    QTest::newRow("float's fact count") << f32 << 2 << 100 << qint64(46) << "its fact chunk";
}

// A header is read back from the disk and compared with what was written: a match passes, each wrong field is
// named.
void WavFileTest::headerCheck()
{
    QFETCH(int, encoding);
    QFETCH(int, channels);
    QFETCH(int, frames);
    QFETCH(qint64, at);
    QFETCH(QString, complaint);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.wav");
    const PcmFormat format {44100, channels, encoding};
    // Must come before the sign is dropped below: a row of -100 announces 1,111,320,000 frames and
    // writes 100.
    const qint64 announced = frames < 0 ? qint64(7) * 3600 * 44100 : frames;
    frames = qAbs(frames);
    const QByteArray samples(frames * format.blockAlign(), '\x11');
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    WavFile file;
    file.attach(fd, path.toStdString());
    QCOMPARE(file.start(format, announced), std::string());
    QCOMPARE(file.write(reinterpret_cast<const unsigned char*>(samples.constData()), size_t(samples.size())), std::string());
    // A copy of what the writer holds once all samples are in; changing the file later doesn't
    // touch it.
    const WavContents written = file.contents();
    QCOMPARE(file.finish(), std::string());
    QByteArray bytes = Fixtures::readFile(path);
    if (at == -2)
        bytes.chop(1);
    else if (at >= 0)
        bytes[at] = char(bytes[at] ^ 0x40);
    Fixtures::writeFile(path, bytes);
    const QString problem = QString::fromStdString(checkWavFile(path.toStdString(), written));
    // An empty complaint needs its own branch, since every text contains the empty string and a
    // wrong complaint would pass.
    if (complaint.isEmpty())
        QCOMPARE(problem, QString());
    else
        QVERIFY2(problem.contains(complaint), qPrintable(problem));
}

// A bext chunk added behind the samples of a RIFF file and of an RF64 file: each file's size (the RF64 one in its
// ds64 chunk) counts it, the header check still matches, and ffprobe reads the chunk's fields.
void WavFileTest::broadcastChunkInRiffAndRf64()
{
    for (const bool rf64 : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.wav");
        const PcmFormat format{48000, 2, MPG123_ENC_SIGNED_24};
        const QByteArray samples(4800 * format.blockAlign(), '\x01');
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        WavFile file;
        file.attach(fd, path.toStdString());
        QCOMPARE(file.start(format, rf64 ? qint64(7) * 3600 * 48000 : 4800), std::string());
        QCOMPARE(file.write(reinterpret_cast<const unsigned char*>(samples.constData()), size_t(samples.size())), std::string());
        QCOMPARE(file.finish(), std::string());
        BroadcastInfo info;
        info.description = "A description";
        info.originator = "Tunmill";
        info.originationDate = "2027-01-04";
        info.originationTime = "12:00:00";
        info.loudness = -23.04;
        info.codingHistory = "A=PCM,F=48000,W=24,M=stereo,T=Tunmill\r\n";
        QCOMPARE(BroadcastChunk::appendTo(path.toStdString(), BroadcastChunk::of(info)), std::string());
        const QByteArray bytes = Fixtures::readFile(path);
        QCOMPARE(bytes.left(4), QByteArray(rf64 ? "RF64" : "RIFF"));
        QCOMPARE(rf64 ? qFromLittleEndian<quint64>(bytes.constData() + 20) : quint64(qFromLittleEndian<quint32>(bytes.constData() + 4)),
                 quint64(bytes.size() - 8));
        QCOMPARE(checkWavFile(path.toStdString(), {format, quint64(samples.size())}), std::string());
        const qsizetype bext = bytes.indexOf("bext") + 8;
        QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + bext + 346), qint16(2));
        QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + bext + 412), qint16(-2304));
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-show_entries", "format_tags=comment,coding_history", "-of", "default=nw=1", path});
        QVERIFY(probe.waitForFinished());
        const QString tags = QString::fromUtf8(probe.readAllStandardOutput());
        QVERIFY2(tags.contains("TAG:comment=A description") && tags.contains("TAG:coding_history=A=PCM,F=48000"), qPrintable(tags));
    }
}

QTEST_GUILESS_MAIN(WavFileTest)
#include "tst_wavfile.moc"
