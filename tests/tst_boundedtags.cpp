// Tags read within bounds: chapter frames nested without end and compressed frames that unpack to megabytes are
// not read (and named), nothing else of the tag is lost, and an ordinary tag reads as TagLib reads it.
#include "platform/tags/BoundedTags.h"
#include "tests/support/Fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>

namespace {

// The leading byte 3 is ID3v2's text encoding mark for UTF-8 and counts towards the frame's size:
// "Kept" makes a body of five bytes.
QByteArray title(const QByteArray& text, int version)
{
    return Fixtures::id3v2Frame("TIT2", '\3' + text, version);
}

}  // namespace

class BoundedTagsTest : public QObject {
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void unpackingStopsAtTheLimit();
    void textThatIsNotAllValid_data();
    void textThatIsNotAllValid();
};

void BoundedTagsTest::reading_data()
{
    QTest::addColumn<QByteArray>("frames");  // behind a title frame "Kept" that is always read
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("leftOut");    // empty: everything read

    // Built as 2.4 but also used in a 2.3 row: its size of 5 is written alike in both, as plain
    // and 7-bit sizes differ only from 128 on.
    const QByteArray deepTitle = title("Deep", 4);
    // One repeated letter packs to a tiny fraction of its size, so a small frame unpacks to 1 MiB.
    const QByteArray big(1024 * 1024, 'a');
    QTest::newRow("a chapter holding a title") << Fixtures::id3v2NestedChapters("CHAP", 1, deepTitle, 4) << 4 << "";
    QTest::newRow("a table of contents holding a title")
        << Fixtures::id3v2NestedChapters("CTOC", 1, deepTitle, 3) << 3 << "";
    // Depth 2 is the first that counts as nested, since depth 1 is read; 20000 would take a reader
    // that recurses once per level very deep into its stack.
    for (const int depth : {2, 3, 20000}) {
        QTest::newRow(qPrintable(QStringLiteral("chapters %1 deep").arg(depth)))
            << Fixtures::id3v2NestedChapters("CHAP", depth, deepTitle, 4) << 4 << "chapter frames nested in chapter frames";
        QTest::newRow(qPrintable(QStringLiteral("tables of contents %1 deep").arg(depth)))
            << Fixtures::id3v2NestedChapters("CTOC", depth, deepTitle, 4) << 4 << "chapter frames nested in chapter frames";
    }
    for (const int version : {3, 4}) {
        const QString v = QStringLiteral(" (2.%1)").arg(version);
        QTest::newRow(qPrintable("a compressed title" + v))
            << Fixtures::id3v2CompressedFrame("TALB", '\3' + QByteArray("Packed"), version) << version << "";
        QTest::newRow(qPrintable("a compressed frame of 1 MiB that says so" + v))
            << Fixtures::id3v2CompressedFrame("TALB", '\3' + big, version) << version
            << "the compressed TALB frame claims more than 64 KiB";
        // The claim of 100 bytes passes a check of the stated size, so only counting the bytes
        // while unpacking finds this one.
        QTest::newRow(qPrintable("a compressed frame of 1 MiB that claims 100 bytes" + v))
            << Fixtures::id3v2CompressedFrame("TALB", '\3' + big, version, 100) << version
            << "the compressed TALB frame unpacks to more than 64 KiB";
        QTest::newRow(qPrintable("a compressed frame of 1 MiB in a chapter" + v))
            << Fixtures::id3v2NestedChapters("CHAP", 1, Fixtures::id3v2CompressedFrame("TIT2", '\3' + big, version, 100), version)
            << version << "the compressed TIT2 frame unpacks to more than 64 KiB (in a chapter frame)";
    }
}

void BoundedTagsTest::reading()
{
    QFETCH(QByteArray, frames);
    QFETCH(int, version);
    QFETCH(QString, leftOut);
    QTemporaryDir dir;
    // The artist stands behind the tested frames, so it is found only if a frame left out is
    // stepped over by its exact length.
    const QByteArray tag = Fixtures::id3v2Tag(title("Kept", version) + frames + Fixtures::id3v2Frame("TPE1", "\3Behind", version), version);
    const QString path = Fixtures::writeFile(dir.filePath("song.mp3"), tag + Fixtures::frames(0xFFFB9064, 417, 10));
    BoundedTags tags(QFile::encodeName(path).toStdString());
    // The tag belongs to TagLib's file, so id3 must not be used after tags is gone.
    const TagLib::ID3v2::Tag* id3 = tags.file().ID3v2Tag();
    QVERIFY(id3 != nullptr);
    QCOMPARE(QString::fromStdString(id3->title().to8Bit(true)), QStringLiteral("Kept"));
    QCOMPARE(QString::fromStdString(id3->artist().to8Bit(true)), QStringLiteral("Behind"));  // the frames behind
    // Only the first entry is compared; an empty list becomes an empty string, which matches the
    // rows that expect everything read.
    QCOMPARE(QString::fromStdString(tags.leftOut().empty() ? std::string() : tags.leftOut().front()), leftOut);
    if (!leftOut.isEmpty())
        return;
    // Nothing to fear: read as TagLib reads it, chapters built and compressed frames unpacked.
    const TagLib::ID3v2::FrameList chapters = id3->frameListMap()["CHAP"];
    if (!chapters.isEmpty())
        QCOMPARE(dynamic_cast<const TagLib::ID3v2::ChapterFrame*>(chapters.front())->embeddedFrameList().size(), 1u);
    if (frames.startsWith("TALB"))
        QCOMPARE(QString::fromStdString(id3->album().to8Bit(true)), QStringLiteral("Packed"));
}

void BoundedTagsTest::unpackingStopsAtTheLimit()
{
    // The limit itself must still fit and one byte more must not.
    for (const int size : {0, 1000, int(BoundedTags::TextLimit), int(BoundedTags::TextLimit) + 1, 1 << 20}) {
        // qCompress puts a four-byte length before the zlib stream, which mid(4) cuts off. For
        // size 0 it gives nothing but those four bytes, so unpacksWithin gets empty input and must
        // return true.
        const QByteArray packed = qCompress(QByteArray(size, 'x'), 9).mid(4);
        QCOMPARE(unpacksWithin(packed.constData(), size_t(packed.size()), BoundedTags::TextLimit), size <= int(BoundedTags::TextLimit));
    }
}

// A text frame whose bytes are not all valid in its encoding is read again from its bytes, keeping every valid
// character; valid frames, and frames whose bytes are not plain, are TagLib's alone.
void BoundedTagsTest::textThatIsNotAllValid_data()
{
    QTest::addColumn<QByteArray>("data");  // the title frame's data: its encoding byte, then the text
    QTest::addColumn<int>("version");
    QTest::addColumn<quint16>("flags");
    QTest::addColumn<QString>("recovered");  // null: not read again
    QTest::addColumn<QString>("encoding");

    QTest::newRow("UTF-8 with a Latin-1 byte") << QByteArray("\3Caf\xe9 au lait") << 4 << quint16(0) << "Caf au lait" << "UTF-8";
    QTest::newRow("UTF-8 cut in a character, then valid")
        << QByteArray("\3Cr\xc3\xa8me \xe2\x82 br\xc3\xbbl\xc3\xa9" "e") << 4 << quint16(0) << "Crème  brûlée" << "UTF-8";
    QTest::newRow("UTF-8 with an overlong slash and a surrogate")
        << QByteArray("\3a\xc0\xaf" "b\xed\xa0\x80" "c", 10) << 4 << quint16(0) << "abc" << "UTF-8";
    QTest::newRow("UTF-8 in two strings, one broken")
        << QByteArray("\3One\0Tw\xffo", 10) << 4 << quint16(0) << "One Two" << "UTF-8";
    QTest::newRow("UTF-16 with a lone surrogate (2.3)")
        << QByteArray("\1\xff\xfe" "A\0\x00\xd8" "B\0", 9) << 3 << quint16(0) << "AB" << "UTF-16";
    QTest::newRow("UTF-16 big-endian with an emoji and an odd byte")
        << QByteArray("\2\0A\xd8\x3d\xde\x00\0B\0", 10) << 4 << quint16(0) << "A\U0001F600B" << "UTF-16";
    QTest::newRow("valid UTF-8") << QByteArray("\3Caf\xc3\xa9") << 4 << quint16(0) << QString() << QString();
    QTest::newRow("Latin-1") << QByteArray("\0Caf\xe9") << 4 << quint16(0) << QString() << QString();
    QTest::newRow("an encoding byte of no encoding") << QByteArray("\x09" "Caf\xe9") << 4 << quint16(0) << QString() << QString();
    QTest::newRow("broken UTF-8 in a grouped frame") << QByteArray("\3\x01" "Caf\xe9") << 4 << quint16(0x0040) << QString()
                                                     << QString();
}

void BoundedTagsTest::textThatIsNotAllValid()
{
    QFETCH(QByteArray, data);
    QFETCH(int, version);
    QFETCH(quint16, flags);
    QFETCH(QString, recovered);
    QFETCH(QString, encoding);
    QTemporaryDir dir;
    const QByteArray tag = Fixtures::id3v2Tag(Fixtures::id3v2Frame("TPE1", "\3Before", version)
                                                  + Fixtures::id3v2Frame("TIT2", data, version, flags)
                                                  + Fixtures::id3v2Frame("TALB", "\3Behind", version),
                                              version);
    const QString path = Fixtures::writeFile(dir.filePath("song.mp3"), tag + Fixtures::frames(0xFFFB9064, 417, 10));
    const BoundedTags tags(QFile::encodeName(path).toStdString());
    const TextRecovery::Recovered* text = tags.recovered("TIT2");
    QCOMPARE(text != nullptr, !recovered.isNull());
    if (text != nullptr) {
        QCOMPARE(QString::fromStdString(text->text), recovered);
        QCOMPARE(QString::fromStdString(text->encoding), encoding);
    }
    QVERIFY(tags.recovered("TPE1") == nullptr && tags.recovered("TALB") == nullptr);
}

QTEST_GUILESS_MAIN(BoundedTagsTest)
#include "tst_boundedtags.moc"
