// The last step of a WAV file: a file, link, folder or other writer's file that appears under the final name
// while the song is written is never replaced (the song takes the next free number) unless replacing was asked
// for; any name the file system takes works, however long; and a file system that refuses to truncate files
// still gets its WAV files.
#include "engine/player/Output.h"
#include "tests/support/Fixtures.h"

#include <mpg123.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// ftruncate as some FUSE, phone and network mounts answer it, while set.
bool refuseTruncate = false;

int truncate(int fd, off_t length)
{
    if (refuseTruncate) {
        errno = EPERM;
        return -1;
    }
    return int(::syscall(SYS_ftruncate, fd, length));
}

}  // namespace

extern "C" int ftruncate(int fd, off_t length)
{
    return truncate(fd, length);
}

extern "C" int ftruncate64(int fd, off_t length)
{
    return truncate(fd, length);
}

namespace {

QByteArray samples(int frames, char seed)
{
    QByteArray bytes(frames * 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

// Opens a WAV output at `path` and writes `samples` into it (not yet closed); empty, or the first error.
QString write(Output& output, const QString& path, const QByteArray& samples, bool replace = false)
{
    std::string error = output.openFile(QFile::encodeName(path).toStdString(), replace);
    if (error.empty())
        error = output.start({44100, 2, MPG123_ENC_SIGNED_16}, samples.size() / 4);
    if (error.empty())
        error = output.play(reinterpret_cast<const unsigned char*>(samples.constData()), size_t(samples.size()));
    return QString::fromStdString(error);
}

}  // namespace

class WavOutputTest : public QObject {
    Q_OBJECT

private slots:
    void nothingIsReplaced_data();
    void nothingIsReplaced();
    void anyLegalNameWorks_data();
    void anyLegalNameWorks();
    void noTruncateNeeded();
    void headerThatDoesNotMatchFailsTheFile();
    void tagsFitOrAreLeftOut();
    void removedWhileWritten_data();
    void removedWhileWritten();
};

void WavOutputTest::nothingIsReplaced_data()
{
    QTest::addColumn<QString>("appears");  // what appears under x.wav while the song is written
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("written");  // where the song's WAV file stands then
    QTest::newRow("nothing") << "" << false << "x.wav";
    QTest::newRow("a plain file") << "file" << false << "x (2).wav";
    QTest::newRow("a symbolic link") << "link" << false << "x (2).wav";
    QTest::newRow("a folder") << "folder" << false << "x (2).wav";
    QTest::newRow("another writer's finished WAV file") << "writer" << false << "x (2).wav";
    QTest::newRow("a plain file and x (2).wav: the next number") << "two files" << false << "x (3).wav";
    QTest::newRow("a plain file, replacing asked for") << "file" << true << "x.wav";
}

void WavOutputTest::nothingIsReplaced()
{
    QFETCH(QString, appears);
    QFETCH(bool, replace);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.wav");
    const QByteArray ours = samples(1000, 1);
    Output output;
    QCOMPARE(write(output, path, ours, replace), QString());

    const QByteArray theirs = "the user's own file";
    Output other;
    if (appears == "file" || appears == "two files")
        Fixtures::writeFile(path, theirs);
    if (appears == "two files")
        Fixtures::writeFile(dir.filePath("x (2).wav"), theirs);
    if (appears == "link") {
        Fixtures::writeFile(dir.filePath("target"), theirs);
        QVERIFY(QFile::link(dir.filePath("target"), path));
    }
    if (appears == "folder")
        QVERIFY(QDir(dir.path()).mkdir("x.wav"));
    if (appears == "writer") {
        QCOMPARE(write(other, path, samples(500, 2)), QString());
        QCOMPARE(QString::fromStdString(other.close(true)), QString());
    }

    QCOMPARE(QString::fromStdString(output.close(true)), QString());
    QCOMPARE(QString::fromStdString(output.writtenPath()), dir.filePath(written));
    const Fixtures::Wav wav = Fixtures::readWav(dir.filePath(written));
    QVERIFY(wav.valid);
    QCOMPARE(wav.data, ours);
    // What stood there first is as it was.
    if (!replace && (appears == "file" || appears == "two files"))
        QCOMPARE(Fixtures::readFile(path), theirs);
    if (appears == "link") {
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(Fixtures::readFile(dir.filePath("target")), theirs);
    }
    if (appears == "folder")
        QVERIFY(QFileInfo(path).isDir());
    if (appears == "writer")
        QCOMPARE(Fixtures::readWav(path).data, samples(500, 2));
    // No hidden part file is left.
    QCOMPARE(QDir(dir.path()).entryList({".*part*"}, QDir::Files | QDir::Hidden), QStringList());
}

void WavOutputTest::anyLegalNameWorks_data()
{
    QTest::addColumn<QString>("name");
    const auto named = [](const QString& unit, int bytes) {  // a name of `bytes` bytes with ".wav"
        const int unitBytes = int(unit.toUtf8().size());
        QString name = unit.repeated((bytes - 4) / unitBytes);
        name += QString(u'x').repeated((bytes - 4) % unitBytes);
        return name + QStringLiteral(".wav");
    };
    for (const int bytes : {240, 250, 255}) {
        QTest::addRow("%d bytes of ASCII", bytes) << named(QStringLiteral("a"), bytes);
        QTest::addRow("%d bytes of two-byte UTF-8", bytes) << named(QStringLiteral("é"), bytes);
        QTest::addRow("%d bytes of three-byte UTF-8", bytes) << named(QStringLiteral("歌"), bytes);
    }
}

void WavOutputTest::anyLegalNameWorks()
{
    QFETCH(QString, name);
    QCOMPARE(QFile::encodeName(name).size() <= 255, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    Output output;
    QCOMPARE(write(output, path, samples(100, 3)), QString());
    QCOMPARE(QString::fromStdString(output.close(true)), QString());
    QCOMPARE(Fixtures::readWav(path).data, samples(100, 3));
}

// A WAV file is never truncated on its way, only when a second pass wrote less than the first.
void WavOutputTest::noTruncateNeeded()
{
    QTemporaryDir dir;
    refuseTruncate = true;
    Output output;
    QCOMPARE(write(output, dir.filePath("fuse.wav"), samples(800, 4)), QString());
    const std::string closed = output.close(true);
    // Written again from the start, shorter: the old samples behind the new ones are cut off, or the reason said.
    Output again;
    QCOMPARE(write(again, dir.filePath("again.wav"), samples(800, 5)), QString());
    QCOMPARE(QString::fromStdString(again.rewind()), QString());
    const QByteArray shorter = samples(300, 6);
    QCOMPARE(QString::fromStdString(again.play(reinterpret_cast<const unsigned char*>(shorter.constData()),
                                                size_t(shorter.size()))), QString());
    const std::string refused = again.close(true);
    refuseTruncate = false;
    QCOMPARE(QString::fromStdString(closed), QString());
    QCOMPARE(Fixtures::readWav(dir.filePath("fuse.wav")).data, samples(800, 4));
    QVERIFY2(QString::fromStdString(refused).contains("Operation not permitted"), refused.c_str());
    QVERIFY(!QFileInfo::exists(dir.filePath("again.wav")));

    Output allowed;
    QCOMPARE(write(allowed, dir.filePath("again.wav"), samples(800, 5)), QString());
    QCOMPARE(QString::fromStdString(allowed.rewind()), QString());
    QCOMPARE(QString::fromStdString(allowed.play(reinterpret_cast<const unsigned char*>(shorter.constData()),
                                                  size_t(shorter.size()))), QString());
    QCOMPARE(QString::fromStdString(allowed.close(true)), QString());
    const Fixtures::Wav wav = Fixtures::readWav(dir.filePath("again.wav"));
    QVERIFY(wav.valid);
    QCOMPARE(wav.data, shorter);
}

// Samples that end inside a frame make a header that cannot describe them: the file is refused with the reason,
// and no file stands under its name.
void WavOutputTest::headerThatDoesNotMatchFailsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.wav");
    Output output;
    QCOMPARE(write(output, path, samples(10, 1).left(39)), QString());
    QCOMPARE(QString::fromStdString(output.close(true)),
             "the header of " + path + " does not match its samples: its samples do not end with a whole frame");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Tags go into a WAV file only where its 32-bit RIFF size still counts them: the room they take is known before
// they are written (at most WrittenBytes, here for a 5,000-character title), and at the edge of 4 GiB a file
// keeps its song and goes without them.
void WavOutputTest::tagsFitOrAreLeftOut()
{
    QTemporaryDir dir;
    SongTags tags;
    tags.title = std::string(5000, 't');
    tags.artist = "Artist";
    tags.comment = std::string(300, 'c');
    tags.year = 1999;
    Output plain, tagged;
    QCOMPARE(write(plain, dir.filePath("plain.wav"), samples(800, 2)), QString());
    QCOMPARE(QString::fromStdString(plain.close(true)), QString());
    QCOMPARE(write(tagged, dir.filePath("tagged.wav"), samples(800, 2)), QString());
    tagged.setTags(tags);
    QCOMPARE(QString::fromStdString(tagged.close(true)), QString());
    QCOMPARE(QString::fromStdString(tagged.note()), QString());
    const qint64 added = QFileInfo(dir.filePath("tagged.wav")).size() - QFileInfo(dir.filePath("plain.wav")).size();
    QVERIFY2(added > 10000 && uint64_t(added) <= tags.writtenBytes(), qPrintable(QString::number(added)));

    const uint64_t riffLimit = 0xFFFFFFFFull + 8;
    QVERIFY(riffHasRoom(riffLimit - tags.writtenBytes(), tags.writtenBytes()));
    QVERIFY(!riffHasRoom(riffLimit - tags.writtenBytes() + 1, tags.writtenBytes()));
    QVERIFY(!riffHasRoom(riffLimit - 7 * 1024, tags.writtenBytes()));  // a float file with 7 KB of room
}

void WavOutputTest::removedWhileWritten_data()
{
    QTest::addColumn<bool>("folder");  // the folder goes, else the file alone
    QTest::newRow("the folder") << true;
    QTest::newRow("the file") << false;
}

// A WAV file whose folder (or whose hidden file) is removed while it is written fails with that reason.
void WavOutputTest::removedWhileWritten()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("out"));
    const QString path = dir.filePath("out/x.wav");
    Output output;
    QCOMPARE(write(output, path, samples(100, 1)), QString());
    if (folder) {
        QVERIFY(QDir(dir.filePath("out")).removeRecursively());
    } else {
        for (const QString& part : QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(dir.filePath("out/" + part)));
    }
    QCOMPARE(QString::fromStdString(output.close(true)),
             "cannot write " + path + (folder ? ": its folder is gone" : ": its file was removed while it was written"));
}

QTEST_GUILESS_MAIN(WavOutputTest)
#include "tst_wavoutput.moc"
