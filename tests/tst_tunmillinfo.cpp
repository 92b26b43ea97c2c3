// tunmill-info: one JSON line per file, keys in the documented order, also for files that cannot be read.
#include "tests/support/Fixtures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>


// Runs the real tunmill-info executable, whose path comes from the TUNMILL_INFO macro, and checks
// its exit code and standard output. Each test works alone: the two that need files build them in
// a temporary directory, start the program and compare the bytes it printed. Ordinary arguments go
// through run(), while the name that is not UTF-8 takes a route through the shell.
class TunmillInfoTest : public QObject {
    Q_OBJECT

private slots:
    void printsOneLinePerFile();
    void help();
    void nameThatIsNotUtf8();

private:
    static QByteArray run(const QStringList& arguments, int* exitCode);
};

// A timeout or failed start returns empty output and leaves *exitCode as the caller set it, so
// callers should start it at a value they don't expect. A crash gives -1.
QByteArray TunmillInfoTest::run(const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(QStringLiteral(TUNMILL_INFO), arguments);
    if (!process.waitForFinished(30000))
        return {};
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

void TunmillInfoTest::printsOneLinePerFile()
{
    QTemporaryDir dir;
    // The year needs its explicit length of 4, because a plain C string would end at the first
    // NUL.
    const QString song = Fixtures::writeFile(dir.filePath("song.mp3"), Fixtures::frames(0xFFFB9064, 417, 100)
        + Fixtures::id3v1("Title \"quoted\"", "Artist", "Album", QByteArray("\0\0\0\0", 4), "Comment", 5, 17));
    const QString broken = Fixtures::writeFile(dir.filePath("broken.mp3"), QByteArray(1000, 'x'));
    const QString missing = dir.filePath("missing.mp3");

    int exitCode = 0;
    const QList<QByteArray> lines = run({song, broken, missing, dir.path()}, &exitCode).split('\n');
    QCOMPARE(exitCode, 1);
    // Four lines that each end in a newline split into five parts, the last one empty. A failed
    // check leaves the test, so lines[0] to lines[3] exist below.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.last().isEmpty());

    const QStringList order = {"TagId", "Title", "Artist", "Album", "Year", "Comment", "GenreNr", "Track",
                               "Duration", "Length", "Version", "LayerNr", "SampleRate", "BitRate", "Mode",
                               "Copyright", "Original", "ErrorProt", "Padding", "FrameLength", "FileName",
                               "FileDate", "Result", "IsValid"};
    QList<QJsonObject> objects;
    for (int i = 0; i < 4; ++i) {
        QJsonParseError error;
        objects << QJsonDocument::fromJson(lines[i], &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QStringList keys;
        // Key order is read from the raw text because QJsonObject does not keep it. The escaped
        // quotes in the title don't match, as a backslash follows the word.
        const QRegularExpression key(QStringLiteral("\"(\\w+)\":"));
        for (auto it = key.globalMatch(QString::fromUtf8(lines[i])); it.hasNext();)
            keys << it.next().captured(1);
        QCOMPARE(keys, order);
    }

    const QJsonObject& read = objects[0];
    QCOMPARE(read["Title"].toString(), QStringLiteral("Title \"quoted\""));
    QCOMPARE(read["Year"].toString(), QString(4, QChar(0)));
    QCOMPARE(read["Track"].toInt(), 5);
    QCOMPARE(read["GenreNr"].toInt(), 17);
    QCOMPARE(read["BitRate"].toInt(), 128);
    // Size of the whole file: 100 frames of 417 bytes plus the 128-byte ID3v1 tag.
    QCOMPARE(read["Length"].toInt(), 41828);
    QCOMPARE(read["Original"].toBool(), true);
    QCOMPARE(read["FileName"].toString(), song);
    QCOMPARE(read["Result"].toInt(), 0);
    QCOMPARE(read["IsValid"].toBool(), true);

    QCOMPARE(objects[1]["Result"].toInt(), -1);
    QCOMPARE(objects[1]["Length"].toInt(), 1000);
    QCOMPARE(objects[1]["IsValid"].toBool(), false);
    QCOMPARE(objects[2]["Title"].toString(), QStringLiteral("[not found: missing.mp3]"));
    QCOMPARE(objects[2]["Result"].toInt(), -1);
    QCOMPARE(objects[3]["Result"].toInt(), -1);
}

// A valid song whose name is Latin-1 on disk, named by its bytes (through the shell): read, and its name given
// with the odd byte as an escape.
void TunmillInfoTest::nameThatIsNotUtf8()
{
    Fixtures::ByteNamedDir dir;
    Fixtures::writeFileNamed(dir.path(), "caf\xE9.mp3", Fixtures::frames(0xFFFB9064, 417, 100));
    QProcess shell;
    // printf turns octal 351 into the byte 0xE9, which a QString argument could not carry
    // reliably. exec makes the exit code the program's own.
    shell.start("sh", {"-c", R"sh(exec "$0" "$(printf '%s/caf\351.mp3' "$1")")sh", TUNMILL_INFO, dir.path()});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 0);
    const QByteArray line = shell.readAllStandardOutput();
    // 0xDC00 + 0xE9 gives the lone surrogate udce9, compared as raw bytes without a JSON parser.
    QVERIFY2(line.contains(",\"FileName\":\"" + QFile::encodeName(dir.path()) + "/caf\\udce9.mp3\","), line.constData());
    QVERIFY2(line.contains(",\"Result\":0,\"IsValid\":true}"), line.constData());
}

void TunmillInfoTest::help()
{
    int exitCode = -1;
    const QByteArray text = run({QStringLiteral("--help")}, &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY(text.contains("Usage: tunmill-info FILE..."));
    QVERIFY(text.contains("IsValid"));
}

QTEST_GUILESS_MAIN(TunmillInfoTest)
#include "tst_tunmillinfo.moc"
