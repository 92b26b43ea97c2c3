// The INI profile reader behind ".pls" playlists.
#include "platform/core/IniProfile.h"
#include "tests/support/Fixtures.h"

#include <QTemporaryDir>
#include <QTest>

// Checks how IniProfile finds sections, keys and numbers, and how it tells a missing file from one
// that cannot be read. Each test writes a profile or names a path, then reads through
// readString(), readInteger() or keys(). A value that is not found or is no valid number gives the
// caller's default, while a failing read throws, and only at the call that reads, not in the
// constructor.
class IniProfileTest : public QObject {
    Q_OBJECT

private slots:
    void readsValues();
    void integers_data();
    void integers();
    void missingFileReadsAsEmpty();
    void unreadableFileRaises();
};

void IniProfileTest::readsValues()
{
    QTemporaryDir dir;
    const QByteArray longValue(3000, 'v');
    IniProfile profile(Fixtures::writeFile(dir.filePath("a.ini"),
        "; comment\r\n[First]\r\nKey = one \r\nkey=duplicate\r\nLong=" + longValue + "\r\n"
        "[first]\nLater=ignored\n[Second]\nKey=two\nNoEquals\n=empty key\n"));
    QCOMPARE(profile.readString("FIRST", "KEY", "default"), QStringLiteral("one"));
    // 3000 characters were stored, and the value is cut to MaxValueLength without an error.
    QCOMPARE(profile.readString("first", "Long", ""), QString(IniProfile::MaxValueLength, u'v'));
    // The first section of a name wins, so the keys of the second one are not found. The same
    // holds for keys: one wins over duplicate.
    QCOMPARE(profile.readString("first", "Later", "default"), QStringLiteral("default"));
    QCOMPARE(profile.readString("second", "key", ""), QStringLiteral("two"));
    QCOMPARE(profile.readString("third", "key", "default"), QStringLiteral("default"));
    QCOMPARE(profile.keys("first"), (QStringList{"Key", "Long"}));
}

void IniProfileTest::integers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << QByteArray("42") << 42;
    QTest::newRow("negative") << QByteArray("-3") << -3;
    QTest::newRow("0x hexadecimal") << QByteArray("0x10") << 16;
    QTest::newRow("$ hexadecimal") << QByteArray("$1F") << 31;
    // 7 is the default that integers() passes, so it means the text was refused as a whole: 12abc
    // does not become 12.
    QTest::newRow("text") << QByteArray("twelve") << 7;
    QTest::newRow("trailing text") << QByteArray("12abc") << 7;
    QTest::newRow("empty") << QByteArray("") << 7;
    QTest::newRow("too large") << QByteArray("99999999999") << 7;
}

void IniProfileTest::integers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QTemporaryDir dir;
    IniProfile profile(Fixtures::writeFile(dir.filePath("n.ini"), "[s]\nn=" + text + "\n"));
    QCOMPARE(profile.readInteger("s", "n", 7), value);
}

void IniProfileTest::missingFileReadsAsEmpty()
{
    IniProfile profile(QStringLiteral("/nonexistent/list.pls"));
    QCOMPARE(profile.readInteger("playlist", "NumberOfEntries", 5), 5);
    QVERIFY(profile.keys("playlist").isEmpty());
}

void IniProfileTest::unreadableFileRaises()
{
    // On Linux this file can be opened, but reading it from address 0 fails, as nothing is mapped
    // there.
    IniProfile profile(QStringLiteral("/proc/self/mem"));
    QVERIFY_THROWS_EXCEPTION(IniError, profile.readString("playlist", "File1", ""));
    QVERIFY_THROWS_EXCEPTION(IniError, profile.keys("playlist"));
}

QTEST_GUILESS_MAIN(IniProfileTest)
#include "tst_iniprofile.moc"
