// The path rules: file-name part, folder, extension, full path and playlist entries; names as bytes.
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>

// Checks the path rules in two halves: the Paths functions, which work on text alone, and
// NativePath, which carries file names that need not be valid UTF-8. Qt Test runs each slot, and a
// slot with a matching _data slot once per row. Only the last test touches the disk; it takes one
// file through stat, list, resolve, open and remove, in that order, since removal ends its use.
class PathsTest : public QObject {
    Q_OBJECT

private slots:
    void parts_data();
    void parts();
    void fullPath();
    void playlistEntries_data();
    void playlistEntries();
    void namesAsBytes_data();
    void namesAsBytes();
    void namesFoundByTheirBytes();
};

void PathsTest::parts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("wav");
    QTest::newRow("plain") << "/music/song.mp3" << "song.mp3" << "/music/" << ".mp3" << "/music/song.wav";
    QTest::newRow("upper-case extension") << "/music/Song.MP3" << "Song.MP3" << "/music/" << ".MP3" << "/music/Song.wav";
    QTest::newRow("several dots") << "/m/a.b.mp3" << "a.b.mp3" << "/m/" << ".mp3" << "/m/a.b.wav";
    // The last dot belongs to the folder, so there is no extension to replace: ".wav" is added at
    // the end. Cutting at that dot would give "/m/dir.wav".
    QTest::newRow("dot only in a folder") << "/m/dir.x/Track" << "Track" << "/m/dir.x/" << "" << "/m/dir.x/Track.wav";
    QTest::newRow("no folder") << "song.pls" << "song.pls" << "" << ".pls" << "song.wav";
    QTest::newRow("folder ending in a slash") << "/m/" << "" << "/m/" << "" << "/m/.wav";
}

void PathsTest::parts()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, extension);
    QFETCH(QString, wav);
    QCOMPARE(Paths::fileNamePart(path), name);
    QCOMPARE(Paths::changeExtension(path, QStringLiteral(".wav")), wav);
    QCOMPARE(Paths::folderPart(path), folder);
    QCOMPARE(Paths::extension(path), extension);
    // The match ignores case: "/music/Song.MP3" keeps ".MP3" as its extension, yet hasExtension
    // must say true for ".mp3".
    QCOMPARE(Paths::hasExtension(path, QLatin1StringView(".mp3")), extension.toLower() == QLatin1StringView(".mp3"));
}

void PathsTest::fullPath()
{
    // "." is dropped, "b/.." cancels out and the double slash becomes one, which leaves
    // "/a/c/d.mp3".
    QCOMPARE(Paths::fullPath(QStringLiteral("/a/./b/../c//d.mp3")), QStringLiteral("/a/c/d.mp3"));
    QCOMPARE(Paths::fullPath(QStringLiteral("x/y.mp3")), QDir::currentPath() + QStringLiteral("/x/y.mp3"));
    QCOMPARE(Paths::fullPath(QString()), QString());
}

void PathsTest::playlistEntries_data()
{
    QTest::addColumn<QString>("playlist");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("bare name") << "/m/list.pls" << "a.mp3" << "/m/a.mp3";
    QTest::newRow("absolute") << "/m/list.pls" << "/x/a.mp3" << "/x/a.mp3";
    QTest::newRow("backslashes") << "/m/list.pls" << "sub\\a.mp3" << "/m/sub/a.mp3";
    // Backslashes count as slashes before the test for an absolute path, so the playlist's folder
    // is not put in front.
    QTest::newRow("leading backslash is absolute") << "/m/list.pls" << "\\x\\a.mp3" << "/x/a.mp3";
    // Unlike fullPath, this joins text only: ".." stays in the result.
    QTest::newRow("parent step kept") << "/m/list.pls" << "..\\a.mp3" << "/m/../a.mp3";
    QTest::newRow("relative playlist") << "list.pls" << "a.mp3" << "a.mp3";
}

void PathsTest::playlistEntries()
{
    QFETCH(QString, playlist);
    QFETCH(QString, entry);
    QFETCH(QString, resolved);
    QCOMPARE(Paths::resolvePlaylistEntry(playlist, entry), resolved);
}

void PathsTest::namesAsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readable");
    QTest::newRow("ASCII") << QByteArray("/m/a.mp3") << "/m/a.mp3";
    QTest::newRow("UTF-8, two to four bytes") << QByteArray("/m/caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5.mp3")
                                              << QString::fromUtf8("/m/café € 🎵.mp3");
    // 0xE9 would open a three-byte sequence, but a dot follows, so that one byte becomes one
    // U+FFFD.
    QTest::newRow("Latin-1") << QByteArray("/m/caf\xE9.mp3") << "/m/caf\uFFFD.mp3";
    // The literal is in two pieces because "a" is a hexadecimal digit and would otherwise be taken
    // into the \x80 escape.
    QTest::newRow("a lone continuation byte, and 0xFF") << QByteArray("\x80" "a\xFF") << "\uFFFDa\uFFFD";
    // Decoded loosely, C0 AF would give "/" and split the name in two; each byte gets its own
    // U+FFFD instead.
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << "a\uFFFD\uFFFD";
    QTest::newRow("an encoded surrogate") << QByteArray("\xED\xA0\x80") << "\uFFFD\uFFFD\uFFFD";
    // These bytes would decode to 0x110000, one above the highest code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << "\uFFFD\uFFFD\uFFFD\uFFFD";
    QTest::newRow("cut short at the end") << QByteArray("a\xE2\x82") << "a\uFFFD\uFFFD";
    // A pair of surrogates (a character beyond U+FFFF), then a byte that is not UTF-8.
    QTest::newRow("four-byte character, then a stray byte") << QByteArray("\xF0\x9F\x8E\xB5\xB5") << QString::fromUtf8("🎵\uFFFD");
    // These three bytes are valid, but look the same to the user as a replaced byte; toNative must
    // still tell them apart.
    QTest::newRow("U+FFFD itself") << QByteArray("\xEF\xBF\xBD") << "\uFFFD";
    // A byte-order mark at the start is part of the name (found by fuzzing: it was dropped).
    QTest::newRow("a leading byte-order mark, then a stray byte") << QByteArray("\xEF\xBB\xBF" "a\xFF") << QChar(0xFEFF) + QStringLiteral("a\uFFFD");
    QTest::newRow("a leading byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << QString(QChar(0xFEFF));
}

// Every name goes back to its own bytes; what the user sees has U+FFFD for bytes that are not UTF-8.
void PathsTest::namesAsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readable);
    const QString path = NativePath::fromNative(bytes);
    QCOMPARE(NativePath::toNative(path), bytes);
    QCOMPARE(NativePath::readable(path), readable);
}

void PathsTest::namesFoundByTheirBytes()
{
    Fixtures::ByteNamedDir dir;
    // Neither 0xE9 is valid UTF-8 here, so the folder's name, not just the file's, has to survive
    // as bytes.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/dossier \xE9t\xE9";
    // The system call takes the bytes as they are, with no conversion through QString.
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const QByteArray file = Fixtures::writeFileNamed(NativePath::fromNative(folder), "chanson \xE0 boire.mp3", "12345");

    const QString path = NativePath::fromNative(file);
    const NativePath::Info info = NativePath::stat(path);
    QVERIFY(info.exists && info.isFile && !info.isFolder);
    QCOMPARE(info.size, 5);
    QVERIFY(NativePath::stat(NativePath::fromNative(folder)).isFolder);
    // The readable form holds U+FFFD where the name has raw bytes, so it names another file, one
    // that does not exist. Use it for display, not for access.
    QVERIFY(!NativePath::stat(NativePath::readable(path)).exists);
    const QList<NativePath::Entry> entries = NativePath::list(NativePath::fromNative(folder));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().name, NativePath::fromNative("chanson \xE0 boire.mp3"));
    // The readable form (as Qt's file dialog gives it) leads back to the file, through the folder too.
    QCOMPARE(NativePath::resolve(NativePath::readable(path)), path);
    // With no file to match, resolve gives the path back unchanged.
    QCOMPARE(NativePath::resolve(dir.filePath("none\uFFFD.mp3")), dir.filePath("none\uFFFD.mp3"));
    QFile opened;
    // An empty text means the file was opened; a failure returns its message, as the last check
    // shows.
    QCOMPARE(NativePath::openToRead(&opened, path), QString());
    QCOMPARE(opened.readAll(), QByteArray("12345"));
    QVERIFY(NativePath::remove(path));
    QVERIFY(!NativePath::stat(path).exists);
    QCOMPARE(NativePath::openToRead(&opened, path), QStringLiteral("No such file or directory"));
}

QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
