// ID3v1 tags: reading the last 128 bytes, cleaning the texts, the setters, writing and removing tags, and the
// genre names.
#include "mpeg/GenreNames.h"
#include "mpeg/Id3v1Tag.h"
#include "mpeg/MpegAudioFile.h"
#include "tests/support/Fixtures.h"

#include <QFile>

#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Tests how the 128-byte tag at the end of an MPEG file is read, edited, saved and removed. Tests
// put generated frames and a hand-made tag into a temporary directory, load the file into
// MpegAudioFile, and compare its getters or, after a save, the whole file byte for byte. A save
// that is not refused outright ends with a fresh read, so the object then describes the file and
// not the edits. Saves that must fail run inside helpers that hand back a code, which is checked
// outside.
constexpr quint32 Layer3At128 = 0xFFFB9064;

QByteArray stream()
{
    // The spacing is the real frame length of this header, so the headers confirm one another. Ten
    // frames make 4170 bytes, the number on which the length checks below build.
    return Fixtures::frames(Layer3At128, 417, 10);
}

QByteArray bytes(const char* text, int size)
{
    // The size is passed because a QByteArray made from the pointer alone would stop at the first
    // NUL, and these texts hold NULs inside.
    return QByteArray(text, size);
}

}  // namespace

class Id3v1Test : public QObject {
    Q_OBJECT

private slots:
    void readsTag_data();
    void readsTag();
    void untaggedFile();
    void trimTagText_data();
    void trimTagText();
    void settersKeepTheFieldWidths();
    void writeTagLayout_data();
    void writeTagLayout();
    void writeTagWithoutEditsKeepsTheBytes();
    void writeAndRemoveChangeTheLength_data();
    void writeAndRemoveChangeTheLength();
    void missingFileIsLeftAlone();
    void readOnlyFileIsNotWritten();
    void failedSaveLeavesTheFileAsItWas_data();
    void failedSaveLeavesTheFileAsItWas();
    void writeTagAsksNothing();
    void id3v2EditOfOddTags_data();
    void id3v2EditOfOddTags();
    void genreNames();

private:
    // The directory lasts as long as the test object and is shared by all tests, so each file name
    // belongs to one test. Nothing may create missing.mp3.
    QString write(const QString& name, const QByteArray& bytes) { return Fixtures::writeFile(dir_.filePath(name), bytes); }
    QTemporaryDir dir_;
};

void Id3v1Test::readsTag_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("genre");

    QTest::newRow("byte 125 zero, track 7")
        << Fixtures::id3v1("Title", "Artist", "Album", "1999", "A comment", 7, 17) << "Title" << "1999"
        << "A comment" << 7 << 17;
    // Byte 125 is not zero, so byte 126 belongs to the comment, yet track() still returns it: the
    // character 0 has the code 48.
    QTest::newRow("comment fills all 30 bytes: the track is its last character")
        << Fixtures::id3v1("T", {}, {}, "2001", "123456789012345678901234567890", 0, 255) << "T" << "2001"
        << "123456789012345678901234567890" << int('0') << 255;
    QTest::newRow("trailing blanks and NULs go, leading and inner blanks stay")
        << Fixtures::id3v1("  Two  words  ", {}, {}, "1999", bytes("x \0 \0", 5)) << "  Two  words" << "1999" << "x" << 0 << 0;
    // The year is not trimmed as the texts are: four NUL bytes come back as four NUL characters,
    // not as an empty string.
    QTest::newRow("a text ends at its first NUL") << Fixtures::id3v1(bytes("AB\0CD", 5)) << "AB" << QString(4, QChar(0))
        << "" << 0 << 0;
    QTest::newRow("bytes are read as Latin-1") << Fixtures::id3v1("Caf\xE9 \xFF") << QString::fromLatin1("Caf\xE9 \xFF")
        << QString(4, QChar(0)) << "" << 0 << 0;
}

void Id3v1Test::readsTag()
{
    QFETCH(QByteArray, tag);
    QFETCH(QString, title);
    QFETCH(QString, year);
    QFETCH(QString, comment);
    QFETCH(int, track);
    QFETCH(int, genre);
    MpegAudioFile audio;
    audio.setFileName(write("tagged.mp3", stream() + tag));
    QVERIFY(audio.isValid());
    QVERIFY(audio.isTagged());
    QCOMPARE(audio.data().tagId, QStringLiteral("TAG"));
    QCOMPARE(audio.title(), title);
    QCOMPARE(audio.year(), year);
    QCOMPARE(audio.comment(), comment);
    QCOMPARE(audio.track(), track);
    QCOMPARE(audio.genreNr(), genre);
}

void Id3v1Test::untaggedFile()
{
    QByteArray lowerCaseTag = Fixtures::id3v1("Title", "Artist");
    lowerCaseTag.replace(0, 3, "tag");
    MpegAudioFile audio;
    audio.setFileName(write("song.mp3", stream() + lowerCaseTag));
    QVERIFY(audio.isValid());
    QVERIFY(!audio.isTagged());
    // Without a tag the fields hold substitutes: the file name as title, four blanks as year and
    // 255 as genre.
    QCOMPARE(audio.data().tagId, QStringLiteral("BAD"));
    QCOMPARE(audio.data().title, QStringLiteral("song.mp3"));
    QCOMPARE(audio.data().artist, QStringLiteral("[notag]"));
    QCOMPARE(audio.album(), QStringLiteral("[notag]"));
    QCOMPARE(audio.comment(), QStringLiteral("[notag]"));
    QCOMPARE(audio.year(), QStringLiteral("    "));
    QCOMPARE(audio.genreNr(), 255);
    QCOMPARE(audio.track(), 0);
}

void Id3v1Test::trimTagText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("trailing blanks") << "abc   " << "abc";
    QTest::newRow("leading blanks stay") << "  abc" << "  abc";
    QTest::newRow("cut at the first NUL") << QStringLiteral("ab\0cd").append(QChar(0)) << "ab";
    // Shows the order of the steps: the cut at the NUL leaves one trailing blank, which is then
    // trimmed. Trimming first would find x at the end, and the blank before the NUL would remain.
    QTest::newRow("blanks before the NUL") << QString::fromLatin1(bytes("ab \0 x", 6)) << "ab";
    QTest::newRow("NUL first") << QString::fromLatin1(bytes("\0abc", 4)) << "";
    QTest::newRow("only blanks") << "    " << "";
}

void Id3v1Test::trimTagText()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(Id3v1Tag::trimText(text), trimmed);
}

// No file is set, so the setters are checked alone. Text that is too long is cut, not refused: 40
// characters become 30, and 19999 becomes 1999. Genre 200 lies past the 126 names and is stored as
// given.
void Id3v1Test::settersKeepTheFieldWidths()
{
    MpegAudioFile audio;
    const QString forty = QStringLiteral("0123456789").repeated(4);
    audio.setTitle(forty);
    audio.setArtist(forty);
    audio.setAlbum(forty);
    audio.setComment(forty);
    audio.setYear(QStringLiteral("19999"));
    audio.setGenreNr(200);
    QCOMPARE(audio.data().title, forty.left(30));
    QCOMPARE(audio.data().artist, forty.left(30));
    QCOMPARE(audio.album(), forty.left(30));
    QCOMPARE(audio.comment(), forty.left(30));
    QCOMPARE(audio.year(), QStringLiteral("1999"));
    QCOMPARE(audio.genreNr(), 200);
}

void Id3v1Test::writeTagLayout_data()
{
    QTest::addColumn<QByteArray>("oldTag");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QByteArray>("expected");

    const QString thirty = QStringLiteral("123456789012345678901234567890");
    // Bytes 125 and 126 are the zero marker and the track, so a written comment has at most 29
    // characters, even though setComment() keeps 30.
    QTest::newRow("a 30-character comment loses its last character to track 0")
        << QByteArray() << thirty << Fixtures::id3v1("New title", "Artist", {}, "2024", thirty.left(29).toLatin1(), 0, 12);
    QTest::newRow("the track read from the file is written back")
        << Fixtures::id3v1("Old", {}, {}, "1990", "old", 9, 3) << QStringLiteral("Short")
        << Fixtures::id3v1("New title", "Artist", {}, "2024", "Short", 9, 12);
}

void Id3v1Test::writeTagLayout()
{
    QFETCH(QByteArray, oldTag);
    QFETCH(QString, comment);
    QFETCH(QByteArray, expected);
    const QString path = write("write.mp3", stream() + oldTag);
    MpegAudioFile audio;
    audio.setFileName(path);
    audio.setTitle(QStringLiteral("New title"));
    audio.setArtist(QStringLiteral("Artist"));
    audio.setAlbum(QString());
    audio.setYear(QStringLiteral("2024"));
    audio.setComment(comment);
    audio.setGenreNr(12);
    QVERIFY(audio.writeTag().ok());
    QCOMPARE(Fixtures::readFile(path), stream() + expected);
    // The object describes the file as written.
    QCOMPARE(audio.title(), QStringLiteral("New title"));
    QCOMPARE(audio.comment(), comment.left(29));
}

void Id3v1Test::writeTagWithoutEditsKeepsTheBytes()
{
    // Latin-1 maps each byte to the character of the same number and back, so the texts survive.
    // The year would change if its NULs were turned into blanks, and genre 250 if it were limited
    // to the known names.
    const QByteArray tag = Fixtures::id3v1("Caf\xE9", "\xFF\x80", "Album", bytes("\0\0\0\0", 4), "note", 3, 250);
    const QString path = write("roundtrip.mp3", stream() + tag);
    MpegAudioFile audio;
    audio.setFileName(path);
    QCOMPARE(audio.year(), QString(4, QChar(0)));
    QVERIFY(audio.writeTag().ok());
    QCOMPARE(Fixtures::readFile(path), stream() + tag);
}

void Id3v1Test::writeAndRemoveChangeTheLength_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("afterWrite");
    QTest::addColumn<int>("afterRemove");
    const QByteArray tag = Fixtures::id3v1("T");
    QTest::newRow("tagged file") << stream() + tag << 4298 << 4170;
    QTest::newRow("untagged file") << stream() << 4298 << 4170;
    // Only the last 128 bytes count as the tag. The write replaces the second tag, so the length
    // stays 4170 + 256 = 4426, and the removal uncovers the first one at 4298.
    QTest::newRow("two tags: one removed per call") << stream() + tag + tag << 4426 << 4298;
    // A file must be longer than a tag to count as tagged. These 128 bytes get a tag appended,
    // which makes 256, and the removal takes only that one off.
    QTest::newRow("a 128-byte file is never taken for a tag") << tag << 256 << 128;
}

// Writes a tag, then removes one.
void Id3v1Test::writeAndRemoveChangeTheLength()
{
    QFETCH(QByteArray, content);
    QFETCH(int, afterWrite);
    QFETCH(int, afterRemove);
    const QString path = write("length.mp3", content);
    MpegAudioFile audio;
    audio.setFileName(path);
    QVERIFY(audio.writeTag().ok());
    QCOMPARE(QFileInfo(path).size(), afterWrite);
    QVERIFY(audio.removeTag().ok());
    QCOMPARE(QFileInfo(path).size(), afterRemove);
    QCOMPARE(audio.length(), afterRemove);
}

// Both calls are refused for a file that does not exist. The refusal must neither create the file
// nor reset the object, so the title set before stays.
void Id3v1Test::missingFileIsLeftAlone()
{
    MpegAudioFile audio;
    audio.setAutoLoad(false);
    audio.setFileName(dir_.filePath("missing.mp3"));
    audio.setTitle(QStringLiteral("Kept"));
    QCOMPARE(audio.writeTag(), FileStatus::notMpeg());
    QCOMPARE(audio.removeTag(), FileStatus::notMpeg());
    QCOMPARE(audio.data().title, QStringLiteral("Kept"));
    QVERIFY(!QFileInfo::exists(dir_.filePath("missing.mp3")));
}

void Id3v1Test::readOnlyFileIsNotWritten()
{
    // QTemporaryDir opens its directory to the owner alone. Without these rights an unprivileged
    // process could not reach the file, and the test would fail on the directory instead.
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    const QByteArray content = stream() + Fixtures::id3v1("Original");
    const QString path = write("readonly.mp3", content);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Root is not held back by the file's permission bits, so the save must run without privileges
    // for the write to be refused at all.
    const int result = Fixtures::runUnprivileged([&path] {
        MpegAudioFile audio;
        audio.setFileName(path);
        audio.setTitle(QStringLiteral("Edited"));
        const FileStatus status = audio.writeTag();
        // The edit is gone: the object was read again from the unchanged file.
        return audio.title() == QStringLiteral("Original") ? status.systemCode() : -1000;
    });
    // The result would be -1000 if the object still held the edited title, so EACCES proves both
    // the cause of the failure and the fresh read.
    QCOMPARE(result, EACCES);
    QCOMPARE(Fixtures::readFile(path), content);
}

void Id3v1Test::failedSaveLeavesTheFileAsItWas_data()
{
    QTest::addColumn<QString>("tags");      // lame's choice of tags; empty: frames made here, without tags
    QTest::addColumn<int>("titleLength");   // of the ID3v2 edit; 0: none
    // The tag does not fit (the file may not grow by 128 bytes, as on a full disk): it is taken back out.
    QTest::newRow("the ID3v1 tag cannot be appended") << "" << 0;
    // The ID3v2 tag grows past the file's limit: TagLib's write stops halfway (without saying so), and the ID3v1
    // tag then finds no room.
    QTest::newRow("the ID3v2 write fails") << "--add-id3v2" << 5000;
    // The ID3v2 tag is rewritten in place, then the ID3v1 tag cannot be appended: the ID3v2 change goes too.
    QTest::newRow("the ID3v1 write fails after the ID3v2 write") << "--id3v2-only" << 3;
}

// A save that fails on a full disk leaves the file byte for byte as it was.
void Id3v1Test::failedSaveLeavesTheFileAsItWas()
{
    QFETCH(QString, tags);
    QFETCH(int, titleLength);
    const QString path = dir_.filePath("full.mp3");
    if (tags.isEmpty())
        write("full.mp3", stream());
    else
        QVERIFY(Fixtures::encode(path, {"lame", "-b", "64", tags, "--tt", "A Title Of The ID3v2 Tag"}, 44100, 2, 0.5));
    const QByteArray content = Fixtures::readFile(path);
    const int result = Fixtures::runInChild([&] {
        // Passing the size limit raises SIGXFSZ, which ends a process by default. When it is
        // ignored, the write fails with EFBIG instead, the code checked below. Signal and limit
        // hold for the whole process, so they are set only inside runInChild().
        std::signal(SIGXFSZ, SIG_IGN);
        // 50 bytes of room are too few for the 128 of an ID3v1 tag: 4170 bytes of frames give a
        // limit of 4220, while the tagged file needs 4298.
        const rlimit limit{rlim_t(content.size() + 50), rlim_t(content.size() + 50)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return -1;
        MpegAudioFile audio;
        audio.setFileName(path);
        audio.setTitle(QStringLiteral("Edited"));
        Id3v2Edit edit;
        // The title is optional, and a length of 0 leaves it unset. Three characters fit in the
        // place of the 24 given to lame, but 5000 do not.
        if (titleLength > 0)
            edit.title = QString(titleLength, u'x');
        return audio.writeTag(edit).systemCode();
    });
    QCOMPARE(result, EFBIG);
    QCOMPARE(Fixtures::readFile(path), content);
}

// The fresh read at the end of a save does not ask whether to retry, even for a file it cannot take.
void Id3v1Test::writeTagAsksNothing()
{
    // 300 bytes of x hold no frame, but the file exists, so the tag is still appended, unlike for
    // the missing file above.
    const QString path = write("noaudio.mp3", QByteArray(300, 'x'));
    int asked = 0;
    MpegAudioFile audio;
    audio.setAutoLoad(false);
    audio.setHooks({[&asked](const AudioData&, const FileStatus&) {
                        ++asked;
                        return ReadAnswer::Cancel;
                    },
                    {}});
    audio.setFileName(path);
    QVERIFY(audio.writeTag().ok());
    QCOMPARE(asked, 0);
    // The hook must still be installed after the save, so that later reads can ask again.
    QVERIFY(audio.hooks().onError);
    QCOMPARE(Fixtures::readFile(path).size(), 300 + 128);
}

void Id3v1Test::id3v2EditOfOddTags_data()
{
    QTest::addColumn<QByteArray>("frames");  // of a 2.4 tag
    QTest::addColumn<bool>("saved");         // else refused, the file as it was
    // The first byte of a text frame names its encoding. 3 is UTF-8, while the 5 in the first row
    // lies past the last one that ID3v2.4 defines.
    const QByteArray title = Fixtures::id3v2Frame("TIT2", "\3Before", 4);
    QTest::newRow("a title frame whose encoding byte names no encoding") << Fixtures::id3v2Frame("TIT2", "\5Before", 4) << true;
    QTest::newRow("a chapter holding a title") << title + Fixtures::id3v2NestedChapters("CHAP", 1, title, 4) << true;
    QTest::newRow("chapters 20,000 deep") << title + Fixtures::id3v2NestedChapters("CHAP", 20000, title, 4) << false;
}

// An edit of the ID3v2 tag: a title frame of an unknown encoding is written readable, chapters are kept; a tag
// that holds frames that are not read is refused as a whole, and said so, rather than written without them.
void Id3v1Test::id3v2EditOfOddTags()
{
    QFETCH(QByteArray, frames);
    QFETCH(bool, saved);
    const QString path = write("odd.mp3", Fixtures::id3v2Tag(frames, 4) + stream());
    const QByteArray before = Fixtures::readFile(path);
    MpegAudioFile audio;
    audio.setFileName(path);
    audio.setTitle(QStringLiteral("Edited"));
    Id3v2Edit edit;
    edit.title = QStringLiteral("Edited Größe 日本");
    const FileStatus status = audio.writeTag(edit);
    if (!saved) {
        QCOMPARE(status.type(), FileStatus::Kind::TagKept);
        QVERIFY2(status.reason().contains("chapter frames nested in chapter frames"), qPrintable(status.reason()));
        // The ID3v1 title was edited as well, so the refusal covers both tags and neither is
        // written.
        QCOMPARE(Fixtures::readFile(path), before);
        return;
    }
    QVERIFY2(status.ok(), qPrintable(status.reason()));
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    QCOMPARE(QString::fromStdString(file.ID3v2Tag()->title().to8Bit(true)), *edit.title);
    const TagLib::ID3v2::FrameList chapters = file.ID3v2Tag()->frameListMap()["CHAP"];
    // The condition guards front(), which must not be called on the empty list of the row without
    // chapters. The one embedded frame is the chapter's own title, which has survived the rewrite.
    if (frames.contains("CHAP"))
        QCOMPARE(dynamic_cast<const TagLib::ID3v2::ChapterFrame*>(chapters.front())->embeddedFrameList().size(), 1u);
}

void Id3v1Test::genreNames()
{
    // The position is the genre number, so an entry added or removed in the middle shifts all that
    // follow. Names are compared letter for letter.
    QCOMPARE(int(GenreNames.size()), 126);
    QCOMPARE(GenreNames[0], "Blues");
    QCOMPARE(GenreNames[14], "R&B");
    QCOMPARE(GenreNames[67], "Psychadelic");
    QCOMPARE(GenreNames[92], "Progessive Rock");
    QCOMPARE(GenreNames[123], "A capella");
    QCOMPARE(GenreNames[125], "Dance Hall");
}

QTEST_GUILESS_MAIN(Id3v1Test)
#include "tst_id3v1.moc"
