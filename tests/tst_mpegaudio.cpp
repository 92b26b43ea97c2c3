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

using Fixtures::Frames;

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
    QString Write(const QString& name, const QByteArray& bytes) { return Fixtures::WriteFile(dir_.filePath(name), bytes); }
    QTemporaryDir dir_;
};

void MpegAudioFileTest::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void MpegAudioFileTest::acceptsConfirmedHeaderAtStart()
{
    const QString path = Write("stream.mp3", Frames(Layer3At128, 417, 400));
    MpegAudioFile audio;
    audio.SetAutoLoad(false);
    audio.SetFileName(path);
    QVERIFY(audio.ReadData().Ok());
    QVERIFY(audio.IsValid());
    QCOMPARE(audio.Version(), 1);
    QCOMPARE(audio.LayerNr(), 3);
    QCOMPARE(audio.SampleRate(), 44100);
    QCOMPARE(audio.BitRate(), 128);
    QCOMPARE(audio.Mode(), 1);
    QVERIFY(!audio.ErrorProt());
    QVERIFY(audio.Original());
    QCOMPARE(audio.FrameLength(), 417);
    QCOMPARE(audio.Length(), 417 * 400);
    QCOMPARE(audio.Duration(), 417 * 400 * 8 / 128000);
}

void MpegAudioFileTest::searchPositions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<int>("tagBytes");

    // A lone header at 0 (no second header 417 bytes on) before a 160 kbit/s stream.
    QTest::newRow("false sync before the real stream")
        << Fixtures::Header(Layer3At128) + QByteArray(996, '\x11') + Frames(Layer3At160, 522, 10) << 0 << 160 << 0;
    // FF FB 90 FF at 0 is a usable header without confirmation; the search resumes at byte 1 and so finds
    // the two-frame stream at byte 3. Resuming four bytes on would only find its unconfirmed second frame.
    QTest::newRow("after a failed confirmation the search resumes one byte on")
        << QByteArray("\xFF\xFB\x90", 3) + Frames(Layer3At128, 417, 2) + QByteArray(500, '\0') << 0 << 128 << 0;
    // FF FB 90 FF at 50 has no room for its frame, so the search resumes four bytes on and never tries the
    // 24-byte frames that start at 53.
    QTest::newRow("after a frame without room the search resumes four bytes on")
        << QByteArray(50, '\0') + QByteArray("\xFF\xFB\x90", 3) + Frames(Mpeg2At8, 24, 2) + QByteArray(10, '\0')
        << -1 << 0 << 0;
    QTest::newRow("ID3v2 tag in front")
        << QByteArray("ID3\x03\x00\x00\x00\x03\x73\x76", 10) + QByteArray(63990, '\x22') + Frames(Layer3At128, 417, 40)
        << 0 << 128 << 64000;
    // Picture data that holds a confirmed header of its own (24-byte MPEG-2 frames) is skipped with its tag.
    QTest::newRow("ID3v2 tag holding a false stream")
        << QByteArray("ID3\x04\x00\x00\x00\x00\x01\x00", 10) + QByteArray(10, '\0') + Frames(Mpeg2At8, 24, 5)
               + QByteArray(8, '\0') + Frames(Layer3At128, 417, 40)
        << 0 << 128 << 138;
    // A footer (flag 0x10) adds ten bytes behind the tag; a false stream starts in them.
    QTest::newRow("ID3v2 tag with a footer")
        << QByteArray("ID3\x04\x00\x10\x00\x00\x00\x0A", 10) + QByteArray(10, '\0') + QByteArray("3DI\x04\x00\x10", 6)
               + Fixtures::Header(Mpeg2At8) + QByteArray(20, '\0') + Fixtures::Header(Mpeg2At8) + Frames(Layer3At128, 417, 40)
        << 0 << 128 << 30;
    QTest::newRow("ID3v2 size past the end of the file: searched from the start")
        << QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + Frames(Mpeg2At8, 24, 5) + Frames(Layer3At128, 417, 40)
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
    audio.SetAutoLoad(false);
    audio.SetFileName(Write("search.mp3", bytes));
    QCOMPARE(audio.ReadData(), result == 0 ? FileStatus() : FileStatus::NotMpeg());
    QCOMPARE(audio.IsValid(), result == 0);
    QCOMPARE(audio.BitRate(), bitRate);
    QCOMPARE(audio.Length(), bytes.size());
    // Leading data counts in the playing time, a leading ID3v2 tag does not.
    if (result == 0)
        QCOMPARE(audio.Duration(), (bytes.size() - tagBytes) * 8 / (bitRate * 1000));
    else
        QCOMPARE(audio.Data().Title, QStringLiteral("[notag]"));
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
    const QByteArray bytes = QByteArray(100, '\0') + Fixtures::Header(Layer3At128)
        + QByteArray(bytesFromHeaderToEnd - 4, '\0');
    MpegAudioFile audio;
    audio.SetAutoLoad(false);
    audio.SetFileName(Write("lone.mp3", bytes));
    QCOMPARE(audio.ReadData(), FileStatus::NotMpeg());
    QCOMPARE(audio.IsValid(), valid);
    QCOMPARE(audio.BitRate(), valid ? 128 : 0);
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
    const QByteArray bytes = Fixtures::XingFrame(header, frameLength, offset, flags, 1000) + Frames(header, frameLength, 20);
    MpegAudioFile audio;
    audio.SetAutoLoad(false);
    audio.SetFileName(Write("xing.mp3", bytes));
    QVERIFY(audio.ReadData().Ok());
    QVERIFY(audio.IsValid());
    QCOMPARE(audio.BitRate(), -1);
    QCOMPARE(audio.Duration(), duration);
    QCOMPARE(audio.FrameLength(), bytes.size() / 1000);
}

void MpegAudioFileTest::xingWithoutFrameCount()
{
    const QByteArray bytes = Fixtures::XingFrame(Layer3At128, 417, 36, 0x2, 0) + Frames(Layer3At128, 417, 20);
    int asked = 0;
    MpegAudioFile audio;
    audio.SetHooks({[&asked](const AudioData&, const FileStatus&) { ++asked; return ReadAnswer::Cancel; }, {}});
    audio.SetAutoLoad(false);
    audio.SetFileName(Write("xing-no-count.mp3", bytes));
    // A file that reads the same again: nobody is asked to retry it.
    QCOMPARE(audio.ReadData(), FileStatus::NotMpeg());
    QCOMPARE(asked, 0);
    QCOMPARE(audio.Duration(), 0);
    QCOMPARE(audio.BitRate(), -1);
    QVERIFY(audio.IsValid());
}

void MpegAudioFileTest::tinyFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    for (int size = 0; size <= 5; ++size)
        QTest::addRow("%d bytes", size) << Fixtures::Header(Layer3At128).left(size) + QByteArray(qMax(0, size - 4), '\0') << 0;
    QTest::newRow("6 bytes") << Fixtures::Header(Layer3At128) + QByteArray(2, '\0') << -1;
}

// Files of 5 bytes or fewer read as "nothing there", longer ones without audio as no MPEG audio; neither asks the
// callback, as a retry would read the same bytes.
void MpegAudioFileTest::tinyFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    int asked = 0;
    MpegAudioFile audio;
    audio.SetHooks({[&asked](const AudioData&, const FileStatus&) { ++asked; return ReadAnswer::Ignore; }, {}});
    audio.SetAutoLoad(false);
    const QString path = Write("tiny.mp3", bytes);
    audio.SetFileName(path);
    QCOMPARE(audio.ReadData(), result == 0 ? FileStatus() : FileStatus::NotMpeg());
    QCOMPARE(asked, 0);
    QVERIFY(!audio.IsValid());
    QCOMPARE(audio.FileName(), path);
    QCOMPARE(audio.Length(), result == 0 ? 0 : 6);
}

void MpegAudioFileTest::fileOf128BytesIsNotExaminedForTag()
{
    // Five 24-byte frames with a tag's first bytes in the last 128 bytes: the file is 128 bytes long.
    QByteArray bytes = Frames(Mpeg2At8, 24, 5) + QByteArray(8, '\0');
    bytes.replace(0 + 24 * 4 + 4, 3, "TAG");
    QCOMPARE(bytes.size(), 128);
    bytes.replace(4, 3, "TAG");
    MpegAudioFile audio;
    audio.SetFileName(Write("short.mp3", bytes));
    QVERIFY(audio.IsValid());
    QVERIFY(!audio.IsTagged());
    QCOMPARE(audio.Data().Title, QStringLiteral("[notag]"));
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
    audio.SetHooks({[&asked](const AudioData& data, const FileStatus&) { asked.append(data); return ReadAnswer::Cancel; }, {}});
    audio.SetAutoLoad(false);
    audio.SetFileName(dir_.filePath(name));
    QCOMPARE(audio.ReadData(), FileStatus::Cancelled());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].Title, title);
    QCOMPARE(asked[0].FileName, dir_.filePath(name));
    QCOMPARE(audio.Data().TagId, QStringLiteral("BAD"));
    QVERIFY(!audio.IsValid());

    audio.SetHooks({});
    QCOMPARE(audio.ReadData(), FileStatus::NotMpeg());
}

void MpegAudioFileTest::retryRepeatsTheRead()
{
    const QString path = dir_.filePath("appears.mp3");
    QFile::remove(path);
    int asked = 0;
    MpegAudioFile audio;
    audio.SetHooks({[&](const AudioData&, const FileStatus&) {
                        if (++asked == 2)
                            Fixtures::WriteFile(path, Frames(Layer3At128, 417, 10));
                        return ReadAnswer::Retry;
                    },
                    {}});
    audio.SetFileName(path);
    QCOMPARE(asked, 2);
    QVERIFY(audio.IsValid());
    QCOMPARE(audio.Data().Title, QStringLiteral("appears.mp3"));
}

void MpegAudioFileTest::unopenableFileGivesSystemError()
{
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    const QString path = Write("locked.mp3", Frames(Layer3At128, 417, 10));
    QFile::setPermissions(path, QFileDevice::Permissions());
    const int result = Fixtures::RunUnprivileged([&path] {
        MpegAudioFile audio;
        audio.SetAutoLoad(false);
        audio.SetFileName(path);
        const FileStatus status = audio.ReadData();
        const bool systemError = status.Type() == FileStatus::Kind::SystemError;
        return audio.FileName() == path && !audio.IsValid() && systemError ? status.SystemCode() : -1000;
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
    const QString path = Write("progress.mp3", front + Frames(Layer3At128, 417, 10));
    int told = 0;
    MpegAudioFile audio({{}, [&told] { ++told; }});
    audio.SetFileName(path);
    QVERIFY(audio.IsValid());
    QCOMPARE(told, reports);
}

void MpegAudioFileTest::fileFacts()
{
    const QString path = Write("stamped.mp3", Frames(Layer3At128, 417, 10));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2024, 5, 17), QTime(13, 45, 31)), QFileDevice::FileModificationTime));
    file.close();

    // Relative names are read against the current folder and stored as full paths.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    MpegAudioFile audio;
    audio.SetFileName(QStringLiteral("./sub/../stamped.mp3"));
    QDir::setCurrent(previous);
    QCOMPARE(audio.FileName(), path);
    // 2024-05-17 13:45:31 local time: date (44 << 9 | 5 << 5 | 17), time (13 << 11 | 45 << 5 | 31 / 2).
    QCOMPARE(audio.FileDate(), qint32(22705u << 16 | 28079u));
    QVERIFY(audio.IsValid());

    // A stamp before 1980 has no DOS form; the file still counts as stamped.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(1970, 1, 2), QTime(0, 0)), QFileDevice::FileModificationTime));
    file.close();
    audio.ReadData();
    QCOMPARE(audio.FileDate(), -1);
    QVERIFY(audio.IsValid());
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
    const QString path = Write("large.mp3", Frames(header, frameLength, 3));
    QVERIFY(QFile::resize(path, size));
    MpegAudioFile audio;
    audio.SetFileName(path);
    QFile::remove(path);
    QVERIFY(audio.IsValid());
    QCOMPARE(audio.Length(), size);
    QCOMPARE(audio.Duration(), duration);
}

void MpegAudioFileTest::longPathsAreKept()
{
    QString folder = dir_.path();
    for (int i = 0; i < 6; ++i) {
        folder += QStringLiteral("/a-folder-name-of-fifty-characters-to-make-it-long%1").arg(i);
        QVERIFY(QDir().mkpath(folder));
    }
    const QString path = Fixtures::WriteFile(folder + QStringLiteral("/song.mp3"), Frames(Layer3At128, 417, 10));
    QVERIFY(path.size() > 300);
    MpegAudioFile audio;
    audio.SetFileName(path);
    QCOMPARE(audio.FileName(), path);
    QVERIFY(audio.IsValid());
}

void MpegAudioFileTest::titleFallbacks()
{
    const QString name = QStringLiteral("a-song-name-longer-than-thirty-characters.mp3");
    const QString path = Write(name, Frames(Layer3At128, 417, 10));
    MpegAudioFile audio;
    audio.SetFileName(path);
    QCOMPARE(audio.Title(), QStringLiteral("Unknown Title"));
    QCOMPARE(audio.Artist(), QStringLiteral("Unknown Artist"));
    QCOMPARE(audio.Data().Title, name.left(30));

    audio.SetUnknownTitle(QString());
    audio.SetUnknownArtist(QString());
    QCOMPARE(audio.Title(), name.left(30));
    QCOMPARE(audio.Artist(), QStringLiteral("[notag]"));

    MpegAudioFile fresh;  // never read: the zero record, and the fall-back texts
    QVERIFY(!fresh.IsValid());
    QCOMPARE(fresh.Title(), QStringLiteral("Unknown Title"));
    QCOMPARE(fresh.Data().TagId, QString());
    QCOMPARE(fresh.GenreNr(), 0);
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
    QVERIFY(Fixtures::Encode(path, QStringList{"lame", "-b", "64"} + tagArguments, 44100, 2, 0.5));
    MpegAudioFile audio;
    audio.SetFileName(path);
    QVERIFY(audio.IsValid());
    QCOMPARE(audio.Title(), title);
}

void MpegAudioFileTest::durationTime()
{
    // 142598 frames of 1152 samples at 44100 Hz play 3724.99 s, which rounds to 3725 s = 1:02:05.
    const QByteArray bytes = Fixtures::XingFrame(Layer3At128, 417, 36, 0x1, 142598) + Frames(Layer3At128, 417, 5);
    MpegAudioFile audio;
    audio.SetFileName(Write("long.mp3", bytes));
    QCOMPARE(audio.Duration(), 3725);
    QCOMPARE(audio.DurationTime(), QTime(1, 2, 5));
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
    QVERIFY(Fixtures::Encode(path, encoder, sampleRate, channels, 2.0));
    MpegAudioFile audio;
    audio.SetFileName(path);
    QVERIFY(audio.IsValid());
    QCOMPARE(audio.Version(), version);
    QCOMPARE(audio.LayerNr(), layer);
    QCOMPARE(audio.SampleRate(), sampleRate);
    QCOMPARE(audio.BitRate(), bitRate);
    QCOMPARE(audio.Mode(), mode);
    if (bitRate > 0)
        QCOMPARE(audio.Duration(), audio.Length() * 8 / (bitRate * 1000));
    QCOMPARE(audio.Duration(), 2);
}

// Random bytes and damaged streams (run under the sanitizers too): every read ends, with a consistent record.
void MpegAudioFileTest::randomFilesKeepTheInvariants()
{
    QRandomGenerator random(20261216);
    const QByteArray stream = Frames(Layer3At128, 417, 6) + Fixtures::XingFrame(0xFFF384C4u, 192, 13, 0xF, 7)
        + Frames(0xFFF384C4u, 192, 3) + Fixtures::Id3v1("T");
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
        audio.SetAutoLoad(false);
        audio.SetFileName(Write("random.mp3", bytes));
        const FileStatus result = audio.ReadData();
        QVERIFY(result.Ok() || result == FileStatus::NotMpeg());
        QCOMPARE(audio.Length(), bytes.size() > 5 ? bytes.size() : 0);
        if (audio.IsValid()) {
            QVERIFY(audio.Version() >= 1 && audio.Version() <= 3);
            QVERIFY(audio.LayerNr() >= 1 && audio.LayerNr() <= 3);
            QVERIFY(audio.SampleRate() >= 8000);
        } else if (result.Ok()) {
            QVERIFY(bytes.size() <= 5);
        }
    }
}

QTEST_GUILESS_MAIN(MpegAudioFileTest)
#include "tst_mpegaudio.moc"
