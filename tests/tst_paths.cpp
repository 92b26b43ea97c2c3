// The path rules: file-name part, folder, extension, full path and playlist entries.
#include "platform/core/Paths.h"

#include <QDir>
#include <QTest>

class PathsTest : public QObject {
    Q_OBJECT

private slots:
    void parts_data();
    void parts();
    void fullPath();
    void playlistEntries_data();
    void playlistEntries();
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
    QCOMPARE(Paths::FileNamePart(path), name);
    QCOMPARE(Paths::ChangeExtension(path, QStringLiteral(".wav")), wav);
    QCOMPARE(Paths::FolderPart(path), folder);
    QCOMPARE(Paths::Extension(path), extension);
    QCOMPARE(Paths::HasExtension(path, QLatin1StringView(".mp3")), extension.toLower() == QLatin1StringView(".mp3"));
}

void PathsTest::fullPath()
{
    QCOMPARE(Paths::FullPath(QStringLiteral("/a/./b/../c//d.mp3")), QStringLiteral("/a/c/d.mp3"));
    QCOMPARE(Paths::FullPath(QStringLiteral("x/y.mp3")), QDir::currentPath() + QStringLiteral("/x/y.mp3"));
    QCOMPARE(Paths::FullPath(QString()), QString());
}

void PathsTest::playlistEntries_data()
{
    QTest::addColumn<QString>("playlist");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("bare name") << "/m/list.pls" << "a.mp3" << "/m/a.mp3";
    QTest::newRow("absolute") << "/m/list.pls" << "/x/a.mp3" << "/x/a.mp3";
    QTest::newRow("backslashes") << "/m/list.pls" << "sub\\a.mp3" << "/m/sub/a.mp3";
    QTest::newRow("leading backslash is absolute") << "/m/list.pls" << "\\x\\a.mp3" << "/x/a.mp3";
    QTest::newRow("parent step kept") << "/m/list.pls" << "..\\a.mp3" << "/m/../a.mp3";
    QTest::newRow("relative playlist") << "list.pls" << "a.mp3" << "a.mp3";
}

void PathsTest::playlistEntries()
{
    QFETCH(QString, playlist);
    QFETCH(QString, entry);
    QFETCH(QString, resolved);
    QCOMPARE(Paths::ResolvePlaylistEntry(playlist, entry), resolved);
}

QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
