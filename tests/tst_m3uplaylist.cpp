// The .m3u reader: which lines name songs, how entries become paths, and a playlist that cannot be read.
#include "mpeg/M3uPlaylist.h"
#include "platform/core/NativePath.h"
#include "tests/support/Fixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

// Runs the .m3u reader on small playlists written into a temporary folder and compares the songs,
// the playlists and the error it returns. songs_data() supplies rows of playlist bytes and
// expected entries, and songs() turns relative entries into paths in that folder before comparing.
// The other two tests cover entries that are themselves playlists and a playlist that does not
// exist. The songs named are never created, so the reader is expected to name them without looking
// for them on disk.
class M3uPlaylistTest : public QObject {
    Q_OBJECT

private slots:
    void songs_data();
    void songs();
    void missingPlaylistIsNamed();
    void playlistLinesAreNamed();

private:
    QTemporaryDir dir_;
};

void M3uPlaylistTest::songs_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("songs");  // relative to the playlist's folder unless absolute
    QTest::newRow("LF lines, a final line end adds nothing") << QByteArray("a.mp3\nb.mp3\n") << QStringList{"a.mp3", "b.mp3"};
    QTest::newRow("CR LF and CR lines") << QByteArray("a.mp3\r\nb.mp3\rc.mp3") << QStringList{"a.mp3", "b.mp3", "c.mp3"};
    QTest::newRow("comments and empty lines are skipped")
        << QByteArray("#EXTM3U\n\n#EXTINF:10,Song\na.mp3\n\n") << QStringList{"a.mp3"};
    QTest::newRow("only MP3 files, in any case") << QByteArray("notes.txt\nLOUD.MP3\nlist.m3u\nx.Mp3\n")
                                                 << QStringList{"LOUD.MP3", "x.Mp3"};
    // A backslash is an ordinary character in a Unix file name, so without the conversion this
    // entry would name one file in the playlist's own folder instead of deep.mp3 in sub.
    QTest::newRow("backslashes of Windows playlists") << QByteArray("sub\\deep.mp3\n") << QStringList{"sub/deep.mp3"};
    QTest::newRow("absolute entries stay") << QByteArray("/music/a.mp3\n") << QStringList{"/music/a.mp3"};
    QTest::newRow("an empty playlist") << QByteArray() << QStringList{};
    // The literal is split after the mark because a hex escape takes as many hex digits as follow:
    // the C of "Caf" would otherwise become part of the last byte.
    QTest::newRow(".m3u8: UTF-8 after a byte-order mark") << QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9.mp3\n")
                                                       << QStringList{QString::fromUtf8("Caf\xC3\xA9.mp3")};
    // Written on a system whose names are Latin-1: the entry keeps its bytes, as the file on disk has them.
    QTest::newRow("a name that is not UTF-8") << QByteArray("caf\xE9.mp3\n") << QStringList{NativePath::fromNative("caf\xE9.mp3")};
}

void M3uPlaylistTest::songs()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, songs);
    const QString playlist = Fixtures::writeFile(dir_.filePath("list.m3u"), content);
    QStringList expected;
    for (const QString& song : songs)
        expected << (song.startsWith('/') ? song : dir_.filePath(song));
    const M3uPlaylist::Contents contents = M3uPlaylist::songs(playlist);
    QCOMPARE(contents.songs, expected);
    QVERIFY(contents.error.isEmpty());
}

void M3uPlaylistTest::playlistLinesAreNamed()
{
    // The playlist names itself and a file that was never written; both must come back in order,
    // so the caller decides what to do about them.
    const QString playlist = Fixtures::writeFile(dir_.filePath("list.m3u"), "a.mp3\nlist.m3u\nother.PLS\nnotes.txt\n");
    const M3uPlaylist::Contents contents = M3uPlaylist::songs(playlist);
    QCOMPARE(contents.songs, QStringList{dir_.filePath("a.mp3")});
    QCOMPARE(contents.playlists, (QStringList{dir_.filePath("list.m3u"), dir_.filePath("other.PLS")}));
}

void M3uPlaylistTest::missingPlaylistIsNamed()
{
    const M3uPlaylist::Contents contents = M3uPlaylist::songs(dir_.filePath("none.m3u"));
    QVERIFY(contents.songs.isEmpty());
    // Only the start is compared, since the system's reason may follow the file name.
    QVERIFY2(contents.error.startsWith(QStringLiteral("Cannot open file \"%1\".").arg(dir_.filePath("none.m3u"))),
             qPrintable(contents.error));
}

QTEST_GUILESS_MAIN(M3uPlaylistTest)
#include "tst_m3uplaylist.moc"
