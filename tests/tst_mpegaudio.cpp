// Reading an MPEG audio file: the header search and its confirmation, the Xing header, file facts, what a
// failed read leaves, the read-error callback, and real files made by encoders.
#include "mpeg/MpegAudioFile.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr quint32 Layer3At128 = 0xFFFB9064;  // MPEG-1 layer III, 128 kbit/s, 44100 Hz, frames of 417 bytes
constexpr quint32 Layer3At160 = 0xFFFBA064;  // the same at 160 kbit/s, frames of 522 bytes
constexpr quint32 Mpeg2At8 = 0xFFF314C4;     // MPEG-2 layer III, 8 kbit/s, 24000 Hz, mono, frames of 24 bytes

using Fixtures::frames;

}  // namespace

class MpegAudioFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void acceptsConfirmedHeaderAtStart();
    void searchPositions_data();
    void searchPositions();
    void loneHeaderNearEnd_data();
    void loneHeaderNearEnd();
    void xingHeader_data();
    void xingHeader();
    void xingWithoutFrameCount();
    void tinyFiles_data();
    void tinyFiles();
    void fileOf128BytesIsNotExaminedForTag();
    void missingFile_data();
    void missingFile();
    void retryRepeatsTheRead();
    void unopenableFileGivesSystemError();
    void reportsProgressEvery300Bytes_data();
    void reportsProgressEvery300Bytes();
    void fileFacts();
    void largeFilesUse64BitSizes_data();
    void largeFilesUse64BitSizes();
    void longPathsAreKept();
    void titleFallbacks();
    void titlesOfTheTags_data();
    void titlesOfTheTags();
    void durationTime();
    void realFiles_data();
    void realFiles();
    void randomFilesKeepTheInvariants();

private:
    QString write(const QString& name, const QByteArray& bytes) { return Fixtures::writeFile(dir_.filePath(name), bytes); }
    QTemporaryDir dir_;
};

void MpegAudioFileTest::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void MpegAudioFileTest::acceptsConfirmedHeaderAtStart()
{
    const QString path = write("stream.mp3", frames(Layer3At128, 417, 400));
    MpegAudioFile audio;
    audio.setAutoLoad(false);
    audio.setFileName(path);
    QVERIFY(audio.readData().ok());
    QVERIFY(audio.isValid());
    QCOMPARE(audio.version(), 1);
    QCOMPARE(audio.layerNr(), 3);
    QCOMPARE(audio.sampleRate(), 44100);
    QCOMPARE(audio.bitRate(), 128);
    QCOMPARE(audio.mode(), 1);
    QVERIFY(!audio.errorProt());
    QVERIFY(audio.original());
    QCOMPARE(audio.frameLength(), 417);
    QCOMPARE(audio.length(), 417 * 400);
    QCOMPARE(audio.duration(), 417 * 400 * 8 / 128000);
}

void MpegAudioFileTest::searchPositions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<int>("tagBytes");

    // A lone header at 0 (no second header 417 bytes on) before a 160 kbit/s stream.
    QTest::newRow("false sync before the real stream")
        << Fixtures::header(Layer3At128) + QByteArray(996, '\x11') + frames(Layer3At160, 522, 10) << 0 << 160 << 0;
    // FF FB 90 FF at 0 is a usable header without confirmation; the search resumes at byte 1 and so finds
    // the two-frame stream at byte 3. Resuming four bytes on would only find its unconfirmed second frame.
    QTest::newRow("after a failed confirmation the search resumes one byte on")
        << QByteArray("\xFF\xFB\x90", 3) + frames(Layer3At128, 417, 2) + QByteArray(500, '\0') << 0 << 128 << 0;
    // FF FB 90 FF at 50 has no room for its frame, so the search resumes four bytes on and never tries the
    // 24-byte frames that start at 53.
    QTest::newRow("after a frame without room the search resumes four bytes on")
        << QByteArray(50, '\0') + QByteArray("\xFF\xFB\x90", 3) + frames(Mpeg2At8, 24, 2) + QByteArray(10, '\0')
        << -1 << 0 << 0;
    QTest::newRow("ID3v2 tag in front")
        << QByteArray("ID3\x03\x00\x00\x00\x03\x73\x76", 10) + QByteArray(63990, '\x22') + frames(Layer3At128, 417, 40)
        << 0 << 128 << 64000;
    // Picture data that holds a confirmed header of its own (24-byte MPEG-2 frames) is skipped with its tag.
    QTest::newRow("ID3v2 tag holding a false stream")
        << QByteArray("ID3\x04\x00\x00\x00\x00\x01\x00", 10) + QByteArray(10, '\0') + frames(Mpeg2At8, 24, 5)
               + QByteArray(8, '\0') + frames(Layer3At128, 417, 40)
        << 0 << 128 << 138;
    // A footer (flag 0x10) adds ten bytes behind the tag; a false stream starts in them.
    QTest::newRow("ID3v2 tag with a footer")
        << QByteArray("ID3\x04\x00\x10\x00\x00\x00\x0A", 10) + QByteArray(10, '\0') + QByteArray("3DI\x04\x00\x10", 6)
               + Fixtures::header(Mpeg2At8) + QByteArray(20, '\0') + Fixtures::header(Mpeg2At8) + frames(Layer3At128, 417, 40)
        << 0 << 128 << 30;
    QTest::newRow("ID3v2 size past the end of the file: searched from the start")
        << QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + frames(Mpeg2At8, 24, 5) + frames(Layer3At128, 417, 40)
        << 0 << 8 << 0;
    QTest::newRow("no header at all") << QByteArray(5000, '\x7F') << -1 << 0 << 0;
}

void MpegAudioFileTest::searchPositions()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, bitRate);
    QFETCH(int, tagBytes);
    MpegAudioFile audio;
    audio.setAutoLoad(false);
    audio.setFileName(write("search.mp3", bytes));
    QCOMPARE(audio.readData(), result == 0 ? FileStatus() : FileStatus::notMpeg());
    QCOMPARE(audio.isValid(), result == 0);
    QCOMPARE(audio.bitRate(), bitRate);
    QCOMPARE(audio.length(), bytes.size());
    // Leading data counts in the playing time, a leading ID3v2 tag does not.
    if (result == 0)
        QCOMPARE(audio.duration(), (bytes.size() - tagBytes) * 8 / (bitRate * 1000));
    else
        QCOMPARE(audio.data().title, QStringLiteral("[notag]"));
}

void MpegAudioFileTest::loneHeaderNearEnd_data()
{
    QTest::addColumn<int>("bytesFromHeaderToEnd");
    QTest::addColumn<bool>("valid");
    // The frame of 417 bytes with 2 added (no CRC) must leave room behind the header's position.
    QTest::newRow("no room: rejected") << 415 << false;
    QTest::newRow("room, but the next header lies past the end") << 416 << true;
    QTest::newRow("room, fewer than 4 bytes for the next header") << 419 << true;
}

void MpegAudioFileTest::loneHeaderNearEnd()
{
    QFETCH(int, bytesFromHeaderToEnd);
    QFETCH(bool, valid);
    const QByteArray bytes = QByteArray(100, '\0') + Fixtures::header(Layer3At128)
        + QByteArray(bytesFromHeaderToEnd - 4, '\0');
    MpegAudioFile audio;
    audio.setAutoLoad(false);
    audio.setFileName(write("lone.mp3", bytes));
    QCOMPARE(audio.readData(), FileStatus::notMpeg());
    QCOMPARE(audio.isValid(), valid);
    QCOMPARE(audio.bitRate(), valid ? 128 : 0);
}

void MpegAudioFileTest::xingHeader_data()
{
    QTest::addColumn<quint32>("header");
    QTest::addColumn<int>("frameLength");
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("duration");

    // 1000 frames: MPEG-1 layer III at 44100 Hz play 26.12 s, MPEG-2 layer III at 24000 Hz 24.0 s.
    QTest::newRow("MPEG-1 stereo, all fields") << Layer3At128 << 417 << 36 << 0xFu << 26;
    QTest::newRow("MPEG-1 stereo, frame count only") << Layer3At128 << 417 << 36 << 0x1u << 26;
    QTest::newRow("MPEG-1 single channel") << 0xFFFB90C4u << 417 << 21 << 0x3u << 26;
    QTest::newRow("MPEG-2 single channel, 576 samples a frame") << 0xFFF384C4u << 192 << 13 << 0x1u << 24;
    QTest::newRow("MPEG-2 stereo") << 0xFFF38404u << 192 << 21 << 0x5u << 24;
}

void MpegAudioFileTest::xingHeader()
{
    QFETCH(quint32, header);
    QFETCH(int, frameLength);
    QFETCH(int, offset);
    QFETCH(quint32, flags);
    QFETCH(int, duration);
    const QByteArray bytes = Fixtures::xingFrame(header, frameLength, offset, flags, 1000) + frames(header, frameLength, 20);
    MpegAudioFile audio;
    audio.setAutoLoad(false);
    audio.setFileName(write("xing.mp3", bytes));
    QVERIFY(audio.readData().ok());
    QVERIFY(audio.isValid());
    QCOMPARE(audio.bitRate(), -1);
    QCOMPARE(audio.duration(), duration);
    QCOMPARE(audio.frameLength(), bytes.size() / 1000);
}

void MpegAudioFileTest::xingWithoutFrameCount()
{
    const QByteArray bytes = Fixtures::xingFrame(Layer3At128, 417, 36, 0x2, 0) + frames(Layer3At128, 417, 20);
    int asked = 0;
    MpegAudioFile audio;
    audio.setHooks({[&asked](const AudioData&, const FileStatus&) { ++asked; return ReadAnswer::Cancel; }, {}});
    audio.setAutoLoad(false);
    audio.setFileName(write("xing-no-count.mp3", bytes));
    // A file that reads the same again: nobody is asked to retry it.
    QCOMPARE(audio.readData(), FileStatus::notMpeg());
    QCOMPARE(asked, 0);
    QCOMPARE(audio.duration(), 0);
    QCOMPARE(audio.bitRate(), -1);
    QVERIFY(audio.isValid());
}

void MpegAudioFileTest::tinyFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    for (int size = 0; size <= 5; ++size)
        QTest::addRow("%d bytes", size) << Fixtures::header(Layer3At128).left(size) + QByteArray(qMax(0, size - 4), '\0') << 0;
    QTest::newRow("6 bytes") << Fixtures::header(Layer3At128) + QByteArray(2, '\0') << -1;
}

// Files of 5 bytes or fewer read as "nothing there", longer ones without audio as no MPEG audio; neither asks the
// callback, as a retry would read the same bytes.
void MpegAudioFileTest::tinyFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    int asked = 0;
    MpegAudioFile audio;
    audio.setHooks({[&asked](const AudioData&, const FileStatus&) { ++asked; return ReadAnswer::Ignore; }, {}});
    audio.setAutoLoad(false);
    const QString path = write("tiny.mp3", bytes);
    audio.setFileName(path);
    QCOMPARE(audio.readData(), result == 0 ? FileStatus() : FileStatus::notMpeg());
    QCOMPARE(asked, 0);
    QVERIFY(!audio.isValid());
    QCOMPARE(audio.fileName(), path);
    QCOMPARE(audio.length(), result == 0 ? 0 : 6);
}

void MpegAudioFileTest::fileOf128BytesIsNotExaminedForTag()
{
    // Five 24-byte frames with a tag's first bytes in the last 128 bytes: the file is 128 bytes long.
    QByteArray bytes = frames(Mpeg2At8, 24, 5) + QByteArray(8, '\0');
    bytes.replace(0 + 24 * 4 + 4, 3, "TAG");
    QCOMPARE(bytes.size(), 128);
    bytes.replace(4, 3, "TAG");
    MpegAudioFile audio;
    audio.setFileName(write("short.mp3", bytes));
    QVERIFY(audio.isValid());
    QVERIFY(!audio.isTagged());
    QCOMPARE(audio.data().title, QStringLiteral("[notag]"));
}

void MpegAudioFileTest::missingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("short name") << "gone.mp3" << "[not found: gone.mp3]";
    QTest::newRow("long name is cut to 30 characters") << "a-rather-long-song-name.mp3" << "[not found: a-rather-long-song";
    QTest::newRow("a folder is not a file") << "folder.mp3" << "[not found: folder.mp3]";
}

void MpegAudioFileTest::missingFile()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QDir(dir_.path()).mkdir(QStringLiteral("folder.mp3"));
    QList<AudioData> asked;
    MpegAudioFile audio;
    audio.setHooks({[&asked](const AudioData& data, const FileStatus&) { asked.append(data); return ReadAnswer::Cancel; }, {}});
    audio.setAutoLoad(false);
    audio.setFileName(dir_.filePath(name));
    QCOMPARE(audio.readData(), FileStatus::cancelled());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].title, title);
    QCOMPARE(asked[0].fileName, dir_.filePath(name));
    QCOMPARE(audio.data().tagId, QStringLiteral("BAD"));
    QVERIFY(!audio.isValid());

    audio.setHooks({});
    QCOMPARE(audio.readData(), FileStatus::notMpeg());
}

void MpegAudioFileTest::retryRepeatsTheRead()
{
    const QString path = dir_.filePath("appears.mp3");
    QFile::remove(path);
    int asked = 0;
    MpegAudioFile audio;
    audio.setHooks({[&](const AudioData&, const FileStatus&) {
                        if (++asked == 2)
                            Fixtures::writeFile(path, frames(Layer3At128, 417, 10));
                        return ReadAnswer::Retry;
                    },
                    {}});
    audio.setFileName(path);
    QCOMPARE(asked, 2);
    QVERIFY(audio.isValid());
    QCOMPARE(audio.data().title, QStringLiteral("appears.mp3"));
}

void MpegAudioFileTest::unopenableFileGivesSystemError()
{
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    const QString path = write("locked.mp3", frames(Layer3At128, 417, 10));
    QFile::setPermissions(path, QFileDevice::Permissions());
    const int result = Fixtures::runUnprivileged([&path] {
        MpegAudioFile audio;
        audio.setAutoLoad(false);
        audio.setFileName(path);
        const FileStatus status = audio.readData();
        const bool systemError = status.type() == FileStatus::Kind::SystemError;
        return audio.fileName() == path && !audio.isValid() && systemError ? status.systemCode() : -1000;
    });
    QCOMPARE(result, EACCES);
}

// A long header search tells its owner now and then, so that a window stays painted: at every 300 bytes passed
// one step at a time, once for a long step over bytes that hold no frame sync.
void MpegAudioFileTest::reportsProgressEvery300Bytes_data()
{
    QTest::addColumn<QByteArray>("front");
    QTest::addColumn<int>("reports");
    QTest::newRow("stream at 0") << QByteArray() << 0;
    QTest::newRow("stream at 296: the search ends at 300") << QByteArray(296, '\xFF') << 1;
    QTest::newRow("stream at 1000") << QByteArray(1000, '\xFF') << 3;
    QTest::newRow("stream at 100000") << QByteArray(100000, '\xFF') << 333;
    QTest::newRow("100000 bytes without a frame sync: one step") << QByteArray(100000, '\0') << 1;
}

void MpegAudioFileTest::reportsProgressEvery300Bytes()
{
    QFETCH(QByteArray, front);
    QFETCH(int, reports);
    const QString path = write("progress.mp3", front + frames(Layer3At128, 417, 10));
    int told = 0;
    MpegAudioFile audio({{}, [&told] { ++told; }});
    audio.setFileName(path);
    QVERIFY(audio.isValid());
    QCOMPARE(told, reports);
}

void MpegAudioFileTest::fileFacts()
{
    const QString path = write("stamped.mp3", frames(Layer3At128, 417, 10));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2024, 5, 17), QTime(13, 45, 31)), QFileDevice::FileModificationTime));
    file.close();

    // Relative names are read against the current folder and stored as full paths.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    MpegAudioFile audio;
    audio.setFileName(QStringLiteral("./sub/../stamped.mp3"));
    QDir::setCurrent(previous);
    QCOMPARE(audio.fileName(), path);
    // 2024-05-17 13:45:31 local time: date (44 << 9 | 5 << 5 | 17), time (13 << 11 | 45 << 5 | 31 / 2).
    QCOMPARE(audio.fileDate(), qint32(22705u << 16 | 28079u));
    QVERIFY(audio.isValid());

    // A stamp before 1980 has no DOS form; the file still counts as stamped.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(1970, 1, 2), QTime(0, 0)), QFileDevice::FileModificationTime));
    file.close();
    audio.readData();
    QCOMPARE(audio.fileDate(), -1);
    QVERIFY(audio.isValid());
}

void MpegAudioFileTest::largeFilesUse64BitSizes_data()
{
    QTest::addColumn<quint32>("header");
    QTest::addColumn<int>("frameLength");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("duration");
    QTest::newRow("2.2 GB at 320 kbit/s") << 0xFFFBE064u << 1044 << qint64(2'200'000'000) << 55000;
    QTest::newRow("5 GB at 128 kbit/s is clamped to 65535 s") << Layer3At128 << 417 << qint64(5'000'000'000) << 65535;
}

// Sparse files: a short stream, then zeros up to the size.
void MpegAudioFileTest::largeFilesUse64BitSizes()
{
    QFETCH(quint32, header);
    QFETCH(int, frameLength);
    QFETCH(qint64, size);
    QFETCH(int, duration);
    const QString path = write("large.mp3", frames(header, frameLength, 3));
    QVERIFY(QFile::resize(path, size));
    MpegAudioFile audio;
    audio.setFileName(path);
    QFile::remove(path);
    QVERIFY(audio.isValid());
    QCOMPARE(audio.length(), size);
    QCOMPARE(audio.duration(), duration);
}

void MpegAudioFileTest::longPathsAreKept()
{
    QString folder = dir_.path();
    for (int i = 0; i < 6; ++i) {
        folder += QStringLiteral("/a-folder-name-of-fifty-characters-to-make-it-long%1").arg(i);
        QVERIFY(QDir().mkpath(folder));
    }
    const QString path = Fixtures::writeFile(folder + QStringLiteral("/song.mp3"), frames(Layer3At128, 417, 10));
    QVERIFY(path.size() > 300);
    MpegAudioFile audio;
    audio.setFileName(path);
    QCOMPARE(audio.fileName(), path);
    QVERIFY(audio.isValid());
}

void MpegAudioFileTest::titleFallbacks()
{
    const QString name = QStringLiteral("a-song-name-longer-than-thirty-characters.mp3");
    const QString path = write(name, frames(Layer3At128, 417, 10));
    MpegAudioFile audio;
    audio.setFileName(path);
    QCOMPARE(audio.title(), QStringLiteral("Unknown Title"));
    QCOMPARE(audio.artist(), QStringLiteral("Unknown Artist"));
    QCOMPARE(audio.data().title, name.left(30));

    audio.setUnknownTitle(QString());
    audio.setUnknownArtist(QString());
    QCOMPARE(audio.title(), name.left(30));
    QCOMPARE(audio.artist(), QStringLiteral("[notag]"));

    MpegAudioFile fresh;  // never read: the zero record, and the fall-back texts
    QVERIFY(!fresh.isValid());
    QCOMPARE(fresh.title(), QStringLiteral("Unknown Title"));
    QCOMPARE(fresh.data().tagId, QString());
    QCOMPARE(fresh.genreNr(), 0);
}

void MpegAudioFileTest::titlesOfTheTags_data()
{
    QTest::addColumn<QStringList>("tagArguments");  // lame's
    QTest::addColumn<QString>("title");
    const QString longTitle = QStringLiteral("An ID3v2 Title Longer Than Thirty Characters");
    QTest::newRow("no tag") << QStringList{} << "Unknown Title";
    QTest::newRow("ID3v1 only") << QStringList{"--id3v1-only", "--tt", "Version One"} << "Version One";
    QTest::newRow("ID3v2 only: its whole title") << QStringList{"--id3v2-only", "--tt", longTitle} << longTitle;
    QTest::newRow("ID3v2 only, UTF-16 text") << QStringList{"--id3v2-only", "--id3v2-utf16", "--tt", "Grüße aus Köln"}
                                              << "Grüße aus Köln";
    QTest::newRow("ID3v2 only, no title in it") << QStringList{"--id3v2-only", "--ta", "Artist"} << "Unknown Title";
    QTest::newRow("both, a short title: the ID3v1 tag's") << QStringList{"--add-id3v2", "--tt", "Short"} << "Short";
    // Cut at the ID3v1 tag's 30 characters, or with characters it cannot hold: the ID3v2 tag's whole title.
    QTest::newRow("both, a long title: the ID3v2 tag's") << QStringList{"--add-id3v2", "--tt", longTitle} << longTitle;
    QTest::newRow("both, characters beyond Latin-1: the ID3v2 tag's")
        << QStringList{"--add-id3v2", "--id3v2-utf16", "--tt", "Snow \u2603 caf\u00e9"} << "Snow \u2603 caf\u00e9";
}

// The list's title: the ID3v1 tag's where there is one, else the ID3v2 tag's (not cut), else "Unknown Title".
void MpegAudioFileTest::titlesOfTheTags()
{
    QFETCH(QStringList, tagArguments);
    QFETCH(QString, title);
    const QString path = dir_.filePath(QStringLiteral("tagged.mp3"));
    QVERIFY(Fixtures::encode(path, QStringList{"lame", "-b", "64"} + tagArguments, 44100, 2, 0.5));
    MpegAudioFile audio;
    audio.setFileName(path);
    QVERIFY(audio.isValid());
    QCOMPARE(audio.title(), title);
}

void MpegAudioFileTest::durationTime()
{
    // 142598 frames of 1152 samples at 44100 Hz play 3724.99 s, which rounds to 3725 s = 1:02:05.
    const QByteArray bytes = Fixtures::xingFrame(Layer3At128, 417, 36, 0x1, 142598) + frames(Layer3At128, 417, 5);
    MpegAudioFile audio;
    audio.setFileName(write("long.mp3", bytes));
    QCOMPARE(audio.duration(), 3725);
    QCOMPARE(audio.durationTime(), QTime(1, 2, 5));
}

void MpegAudioFileTest::realFiles_data()
{
    QTest::addColumn<QStringList>("encoder");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<int>("mode");

    QTest::newRow("lame CBR 128 (Info header, read as CBR)")
        << QStringList{"lame", "-b", "128"} << 44100 << 2 << 1 << 3 << 128 << 1;
    QTest::newRow("lame VBR (Xing header)") << QStringList{"lame", "-V", "2"} << 44100 << 2 << 1 << 3 << -1 << 1;
    QTest::newRow("lame MPEG-2 VBR mono") << QStringList{"lame", "-V", "5", "-m", "m"} << 22050 << 1 << 2 << 3 << -1 << 3;
    QTest::newRow("lame MPEG-2.5 CBR 16") << QStringList{"lame", "-b", "16", "-m", "m"} << 8000 << 1 << 3 << 3 << 16 << 3;
    QTest::newRow("lame with an ID3v2 tag in front")
        << QStringList{"lame", "-b", "128", "--id3v2-only", "--tt", "Song"} << 44100 << 2 << 1 << 3 << 128 << 1;
    QTest::newRow("twolame layer II") << QStringList{"twolame", "-b", "192", "-m", "s"} << 48000 << 2 << 1 << 2 << 192 << 0;
}

// Two seconds of a tone: the playing time is about 2 s, read from the Xing frame count or the bit rate.
void MpegAudioFileTest::realFiles()
{
    QFETCH(QStringList, encoder);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(int, version);
    QFETCH(int, layer);
    QFETCH(int, bitRate);
    QFETCH(int, mode);
    const QString path = dir_.filePath(QStringLiteral("real.mp3"));
    QVERIFY(Fixtures::encode(path, encoder, sampleRate, channels, 2.0));
    MpegAudioFile audio;
    audio.setFileName(path);
    QVERIFY(audio.isValid());
    QCOMPARE(audio.version(), version);
    QCOMPARE(audio.layerNr(), layer);
    QCOMPARE(audio.sampleRate(), sampleRate);
    QCOMPARE(audio.bitRate(), bitRate);
    QCOMPARE(audio.mode(), mode);
    if (bitRate > 0)
        QCOMPARE(audio.duration(), audio.length() * 8 / (bitRate * 1000));
    QCOMPARE(audio.duration(), 2);
}

// Random bytes and damaged streams (run under the sanitizers too): every read ends, with a consistent record.
void MpegAudioFileTest::randomFilesKeepTheInvariants()
{
    QRandomGenerator random(20261216);
    const QByteArray stream = frames(Layer3At128, 417, 6) + Fixtures::xingFrame(0xFFF384C4u, 192, 13, 0xF, 7)
        + frames(0xFFF384C4u, 192, 3) + Fixtures::id3v1("T");
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = stream.left(int(random.bounded(stream.size() + 1)));
        for (int flips = int(random.bounded(40)); flips > 0 && !bytes.isEmpty(); --flips)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        if (round % 3 == 0) {
            bytes.resize(int(random.bounded(3000)));
            for (char& byte : bytes)
                byte = char(random.bounded(8) == 0 ? 0xFF : random.bounded(256));
        }
        MpegAudioFile audio;
        audio.setAutoLoad(false);
        audio.setFileName(write("random.mp3", bytes));
        const FileStatus result = audio.readData();
        QVERIFY(result.ok() || result == FileStatus::notMpeg());
        QCOMPARE(audio.length(), bytes.size() > 5 ? bytes.size() : 0);
        if (audio.isValid()) {
            QVERIFY(audio.version() >= 1 && audio.version() <= 3);
            QVERIFY(audio.layerNr() >= 1 && audio.layerNr() <= 3);
            QVERIFY(audio.sampleRate() >= 8000);
        } else if (result.ok()) {
            QVERIFY(bytes.size() <= 5);
        }
    }
}

QTEST_GUILESS_MAIN(MpegAudioFileTest)
#include "tst_mpegaudio.moc"
