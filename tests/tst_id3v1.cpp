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

constexpr quint32 Layer3At128 = 0xFFFB9064;

QByteArray Stream()
{
    return Fixtures::Frames(Layer3At128, 417, 10);
}

QByteArray Bytes(const char* text, int size)
{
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
    QString Write(const QString& name, const QByteArray& bytes) { return Fixtures::WriteFile(dir_.filePath(name), bytes); }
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
        << Fixtures::Id3v1("Title", "Artist", "Album", "1999", "A comment", 7, 17) << "Title" << "1999"
        << "A comment" << 7 << 17;
    QTest::newRow("comment fills all 30 bytes: the track is its last character")
        << Fixtures::Id3v1("T", {}, {}, "2001", "123456789012345678901234567890", 0, 255) << "T" << "2001"
        << "123456789012345678901234567890" << int('0') << 255;
    QTest::newRow("trailing blanks and NULs go, leading and inner blanks stay")
        << Fixtures::Id3v1("  Two  words  ", {}, {}, "1999", Bytes("x \0 \0", 5)) << "  Two  words" << "1999" << "x" << 0 << 0;
    QTest::newRow("a text ends at its first NUL") << Fixtures::Id3v1(Bytes("AB\0CD", 5)) << "AB" << QString(4, QChar(0))
        << "" << 0 << 0;
    QTest::newRow("bytes are read as Latin-1") << Fixtures::Id3v1("Caf\xE9 \xFF") << QString::fromLatin1("Caf\xE9 \xFF")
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
    audio.SetFileName(Write("tagged.mp3", Stream() + tag));
    QVERIFY(audio.IsValid());
    QVERIFY(audio.IsTagged());
    QCOMPARE(audio.Data().TagId, QStringLiteral("TAG"));
    QCOMPARE(audio.Title(), title);
    QCOMPARE(audio.Year(), year);
    QCOMPARE(audio.Comment(), comment);
    QCOMPARE(audio.Track(), track);
    QCOMPARE(audio.GenreNr(), genre);
}

void Id3v1Test::untaggedFile()
{
    QByteArray lowerCaseTag = Fixtures::Id3v1("Title", "Artist");
    lowerCaseTag.replace(0, 3, "tag");
    MpegAudioFile audio;
    audio.SetFileName(Write("song.mp3", Stream() + lowerCaseTag));
    QVERIFY(audio.IsValid());
    QVERIFY(!audio.IsTagged());
    QCOMPARE(audio.Data().TagId, QStringLiteral("BAD"));
    QCOMPARE(audio.Data().Title, QStringLiteral("song.mp3"));
    QCOMPARE(audio.Data().Artist, QStringLiteral("[notag]"));
    QCOMPARE(audio.Album(), QStringLiteral("[notag]"));
    QCOMPARE(audio.Comment(), QStringLiteral("[notag]"));
    QCOMPARE(audio.Year(), QStringLiteral("    "));
    QCOMPARE(audio.GenreNr(), 255);
    QCOMPARE(audio.Track(), 0);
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
    QTest::newRow("blanks before the NUL") << QString::fromLatin1(Bytes("ab \0 x", 6)) << "ab";
    QTest::newRow("NUL first") << QString::fromLatin1(Bytes("\0abc", 4)) << "";
    QTest::newRow("only blanks") << "    " << "";
}

void Id3v1Test::trimTagText()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(Id3v1Tag::TrimText(text), trimmed);
}

void Id3v1Test::settersKeepTheFieldWidths()
{
    MpegAudioFile audio;
    const QString forty = QStringLiteral("0123456789").repeated(4);
    audio.SetTitle(forty);
    audio.SetArtist(forty);
    audio.SetAlbum(forty);
    audio.SetComment(forty);
    audio.SetYear(QStringLiteral("19999"));
    audio.SetGenreNr(200);
    QCOMPARE(audio.Data().Title, forty.left(30));
    QCOMPARE(audio.Data().Artist, forty.left(30));
    QCOMPARE(audio.Album(), forty.left(30));
    QCOMPARE(audio.Comment(), forty.left(30));
    QCOMPARE(audio.Year(), QStringLiteral("1999"));
    QCOMPARE(audio.GenreNr(), 200);
}

void Id3v1Test::writeTagLayout_data()
{
    QTest::addColumn<QByteArray>("oldTag");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QByteArray>("expected");

    const QString thirty = QStringLiteral("123456789012345678901234567890");
    QTest::newRow("a 30-character comment loses its last character to track 0")
        << QByteArray() << thirty << Fixtures::Id3v1("New title", "Artist", {}, "2024", thirty.left(29).toLatin1(), 0, 12);
    QTest::newRow("the track read from the file is written back")
        << Fixtures::Id3v1("Old", {}, {}, "1990", "old", 9, 3) << QStringLiteral("Short")
        << Fixtures::Id3v1("New title", "Artist", {}, "2024", "Short", 9, 12);
}

void Id3v1Test::writeTagLayout()
{
    QFETCH(QByteArray, oldTag);
    QFETCH(QString, comment);
    QFETCH(QByteArray, expected);
    const QString path = Write("write.mp3", Stream() + oldTag);
    MpegAudioFile audio;
    audio.SetFileName(path);
    audio.SetTitle(QStringLiteral("New title"));
    audio.SetArtist(QStringLiteral("Artist"));
    audio.SetAlbum(QString());
    audio.SetYear(QStringLiteral("2024"));
    audio.SetComment(comment);
    audio.SetGenreNr(12);
    QVERIFY(audio.WriteTag().Ok());
    QCOMPARE(Fixtures::ReadFile(path), Stream() + expected);
    // The object describes the file as written.
    QCOMPARE(audio.Title(), QStringLiteral("New title"));
    QCOMPARE(audio.Comment(), comment.left(29));
}

void Id3v1Test::writeTagWithoutEditsKeepsTheBytes()
{
    const QByteArray tag = Fixtures::Id3v1("Caf\xE9", "\xFF\x80", "Album", Bytes("\0\0\0\0", 4), "note", 3, 250);
    const QString path = Write("roundtrip.mp3", Stream() + tag);
    MpegAudioFile audio;
    audio.SetFileName(path);
    QCOMPARE(audio.Year(), QString(4, QChar(0)));
    QVERIFY(audio.WriteTag().Ok());
    QCOMPARE(Fixtures::ReadFile(path), Stream() + tag);
}

void Id3v1Test::writeAndRemoveChangeTheLength_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("afterWrite");
    QTest::addColumn<int>("afterRemove");
    const QByteArray tag = Fixtures::Id3v1("T");
    QTest::newRow("tagged file") << Stream() + tag << 4298 << 4170;
    QTest::newRow("untagged file") << Stream() << 4298 << 4170;
    QTest::newRow("two tags: one removed per call") << Stream() + tag + tag << 4426 << 4298;
    QTest::newRow("a 128-byte file is never taken for a tag") << tag << 256 << 128;
}

// Writes a tag, then removes one.
void Id3v1Test::writeAndRemoveChangeTheLength()
{
    QFETCH(QByteArray, content);
    QFETCH(int, afterWrite);
    QFETCH(int, afterRemove);
    const QString path = Write("length.mp3", content);
    MpegAudioFile audio;
    audio.SetFileName(path);
    QVERIFY(audio.WriteTag().Ok());
    QCOMPARE(QFileInfo(path).size(), afterWrite);
    QVERIFY(audio.RemoveTag().Ok());
    QCOMPARE(QFileInfo(path).size(), afterRemove);
    QCOMPARE(audio.Length(), afterRemove);
}

void Id3v1Test::missingFileIsLeftAlone()
{
    MpegAudioFile audio;
    audio.SetAutoLoad(false);
    audio.SetFileName(dir_.filePath("missing.mp3"));
    audio.SetTitle(QStringLiteral("Kept"));
    QCOMPARE(audio.WriteTag(), FileStatus::NotMpeg());
    QCOMPARE(audio.RemoveTag(), FileStatus::NotMpeg());
    QCOMPARE(audio.Data().Title, QStringLiteral("Kept"));
    QVERIFY(!QFileInfo::exists(dir_.filePath("missing.mp3")));
}

void Id3v1Test::readOnlyFileIsNotWritten()
{
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    const QByteArray content = Stream() + Fixtures::Id3v1("Original");
    const QString path = Write("readonly.mp3", content);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const int result = Fixtures::RunUnprivileged([&path] {
        MpegAudioFile audio;
        audio.SetFileName(path);
        audio.SetTitle(QStringLiteral("Edited"));
        const FileStatus status = audio.WriteTag();
        // The edit is gone: the object was read again from the unchanged file.
        return audio.Title() == QStringLiteral("Original") ? status.SystemCode() : -1000;
    });
    QCOMPARE(result, EACCES);
    QCOMPARE(Fixtures::ReadFile(path), content);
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
        Write("full.mp3", Stream());
    else
        QVERIFY(Fixtures::Encode(path, {"lame", "-b", "64", tags, "--tt", "A Title Of The ID3v2 Tag"}, 44100, 2, 0.5));
    const QByteArray content = Fixtures::ReadFile(path);
    const int result = Fixtures::RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(content.size() + 50), rlim_t(content.size() + 50)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return -1;
        MpegAudioFile audio;
        audio.SetFileName(path);
        audio.SetTitle(QStringLiteral("Edited"));
        Id3v2Edit edit;
        if (titleLength > 0)
            edit.title = QString(titleLength, u'x');
        return audio.WriteTag(edit).SystemCode();
    });
    QCOMPARE(result, EFBIG);
    QCOMPARE(Fixtures::ReadFile(path), content);
}

// The fresh read at the end of a save does not ask whether to retry, even for a file it cannot take.
void Id3v1Test::writeTagAsksNothing()
{
    const QString path = Write("noaudio.mp3", QByteArray(300, 'x'));
    int asked = 0;
    MpegAudioFile audio;
    audio.SetAutoLoad(false);
    audio.SetHooks({[&asked](const AudioData&, const FileStatus&) {
                        ++asked;
                        return ReadAnswer::Cancel;
                    },
                    {}});
    audio.SetFileName(path);
    QVERIFY(audio.WriteTag().Ok());
    QCOMPARE(asked, 0);
    QVERIFY(audio.Hooks().onError);
    QCOMPARE(Fixtures::ReadFile(path).size(), 300 + 128);
}

void Id3v1Test::id3v2EditOfOddTags_data()
{
    QTest::addColumn<QByteArray>("frames");  // of a 2.4 tag
    QTest::addColumn<bool>("saved");         // else refused, the file as it was
    const QByteArray title = Fixtures::Id3v2Frame("TIT2", "\3Before", 4);
    QTest::newRow("a title frame whose encoding byte names no encoding") << Fixtures::Id3v2Frame("TIT2", "\5Before", 4) << true;
    QTest::newRow("a chapter holding a title") << title + Fixtures::Id3v2NestedChapters("CHAP", 1, title, 4) << true;
    QTest::newRow("chapters 20,000 deep") << title + Fixtures::Id3v2NestedChapters("CHAP", 20000, title, 4) << false;
}

// An edit of the ID3v2 tag: a title frame of an unknown encoding is written readable, chapters are kept; a tag
// that holds frames that are not read is refused as a whole, and said so, rather than written without them.
void Id3v1Test::id3v2EditOfOddTags()
{
    QFETCH(QByteArray, frames);
    QFETCH(bool, saved);
    const QString path = Write("odd.mp3", Fixtures::Id3v2Tag(frames, 4) + Stream());
    const QByteArray before = Fixtures::ReadFile(path);
    MpegAudioFile audio;
    audio.SetFileName(path);
    audio.SetTitle(QStringLiteral("Edited"));
    Id3v2Edit edit;
    edit.title = QStringLiteral("Edited Größe 日本");
    const FileStatus status = audio.WriteTag(edit);
    if (!saved) {
        QCOMPARE(status.Type(), FileStatus::Kind::TagKept);
        QVERIFY2(status.Reason().contains("chapter frames nested in chapter frames"), qPrintable(status.Reason()));
        QCOMPARE(Fixtures::ReadFile(path), before);
        return;
    }
    QVERIFY2(status.Ok(), qPrintable(status.Reason()));
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    QCOMPARE(QString::fromStdString(file.ID3v2Tag()->title().to8Bit(true)), *edit.title);
    const TagLib::ID3v2::FrameList chapters = file.ID3v2Tag()->frameListMap()["CHAP"];
    if (frames.contains("CHAP"))
        QCOMPARE(dynamic_cast<const TagLib::ID3v2::ChapterFrame*>(chapters.front())->embeddedFrameList().size(), 1u);
}

void Id3v1Test::genreNames()
{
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
