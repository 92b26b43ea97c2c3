// WAV names from a pattern and a song's tags: placeholders, empty fields, tag text that would make structure, the
// rules for other devices, and lengths.
#include "session/NamePattern.h"

#include "tests/support/Fixtures.h"

#include <QTemporaryDir>
#include <QTest>

// Drives NamePattern with hand-made fields and with fields read from a real file, and compares the
// path it builds. The naming cases are a table: names_data() lists a pattern, the device switch,
// the fields and the expected results, and names() checks one row per run.
// fieldsFromTheSongsTags() works the same way but starts from tag bytes written into a temporary
// song, so reading and naming are tested together. lengths() and problems() need no table and call
// NamePattern directly. The cases share no state beyond the two field builders, so they can run in
// any order.
Q_DECLARE_METATYPE(NamePattern::Fields)

namespace {

// The values are positional, so their order must follow the members of Fields. The empty third one
// is the album artist, which lets a row test its fallback to the artist. "3/12" and "1/2" carry
// totals, of which names keep only the first number.
NamePattern::Fields Tagged()
{
    return {QStringLiteral("Title"), QStringLiteral("Artist"), {}, QStringLiteral("Album"), QStringLiteral("3/12"),
            QStringLiteral("1/2"), QStringLiteral("1999"), QStringLiteral("Rock"), QStringLiteral("01 track"),
            QStringLiteral("Music")};
}

// Only the file name and folder are set; the rest stay empty, as for a song without tags.
NamePattern::Fields Untagged()
{
    NamePattern::Fields fields;
    fields.fileName = QStringLiteral("01 track");
    fields.folder = QStringLiteral("Music");
    return fields;
}

}  // namespace

class NamePatternTest : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void plainLetters_data();
    void plainLetters();
    void lengths();
    void problems();
    void fieldsFromTheSongsTags_data();
    void fieldsFromTheSongsTags();
};

void NamePatternTest::names_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("forDevices");
    // Fields can be a column only because it is declared as a metatype above. The values of each
    // row must follow the order of these columns.
    QTest::addColumn<NamePattern::Fields>("fields");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("changed");  // by the rules for other devices

    const NamePattern::Fields tagged = Tagged();
    NamePattern::Fields noTrack = tagged;
    noTrack.track.clear();
    NamePattern::Fields noArtist = tagged;
    noArtist.artist.clear();
    NamePattern::Fields twoDigits = tagged;
    twoDigits.track = QStringLiteral("03");
    NamePattern::Fields albumArtist = tagged;
    albumArtist.albumArtist = QStringLiteral("Various");
    // Holds a slash, which would start a folder on any system, along with characters that only the
    // device rules replace. The two rows using it differ just in the device switch.
    NamePattern::Fields hostile = tagged;
    hostile.title = QStringLiteral("AC/DC: Back? \"In\" <Black>*|");
    NamePattern::Fields dots = tagged;
    dots.title = QStringLiteral("..");
    dots.album = QStringLiteral(".");
    NamePattern::Fields hidden = tagged;
    hidden.title = QStringLiteral(".hidden");
    NamePattern::Fields reserved = tagged;
    reserved.title = QStringLiteral("con");
    reserved.album = QStringLiteral("Lpt1.live ");
    NamePattern::Fields control = tagged;
    control.title = QStringLiteral("a\tb\nc");
    NamePattern::Fields latin1 = tagged;
    latin1.title = QStringLiteral("Caf\u00e9 \u00dcber");
    NamePattern::Fields zeroTrack = tagged;
    zeroTrack.track = QStringLiteral("0");

    // Copies the tagged fields and swaps the track, so a row can state an odd track number in
    // place.
    const auto withTrack = [&](const char* track) {
        NamePattern::Fields fields = tagged;
        fields.track = QString::fromLatin1(track);
        return fields;
    };
    NamePattern::Fields dotTitle = tagged;
    dotTitle.title = QStringLiteral(" . ");
    NamePattern::Fields invisible = tagged;
    invisible.title = QStringLiteral("evil\u202Egpj.exe");
    invisible.artist = QStringLiteral("a\u200Eb\u200Fc\uFEFFd\u2028e\u2029f\u2066g\u00ADh");
    NamePattern::Fields longAlbum = tagged;
    // 254 letters and " bc" make 257 bytes. The cut at 255 leaves the letters and one space, so
    // the space becomes the last character only after cutting; trimming before the cut alone would
    // miss it.
    longAlbum.album = QString(254, u'a') + QStringLiteral(" bc");  // cut at 255 bytes: after the space

    QTest::newRow("default: the song's own name") << NamePattern::DefaultPattern << true << tagged << "01 track" << false;
    QTest::newRow("album folder, track and title") << "<album>/<track> - <title>" << true << tagged << "Album/03 - Title" << false;
    // The track is padded to two digits, 3/12 giving 03, while the disc stays a plain 1. The album
    // artist has its own rows below.
    QTest::newRow("every placeholder") << "<artist>/<album> (<year>)/<disc>-<track> <title> [<genre>] <filename> <folder>"
                                       << true << tagged << "Artist/Album (1999)/1-03 Title [Rock] 01 track Music" << false;
    QTest::newRow("\"03\" stays 03") << "<track>" << true << twoDigits << "03" << false;
    QTest::newRow("no track: no 00, no dangling separator") << "<track> - <title>" << true << noTrack << "Title" << false;
    QTest::newRow("track 0 counts as none") << "<track>. <title>" << true << zeroTrack << "Title" << false;
    // An empty field takes one neighbouring separator with it: "03 - " and " - Title" join as "03
    // - Title", not "03 -  - Title".
    QTest::newRow("empty field in the middle") << "<track> - <artist> - <title>" << true << noArtist << "03 - Title" << false;
    QTest::newRow("empty at the end") << "<title>_<artist>" << true << noArtist << "Title" << false;
    QTest::newRow("album artist falls back to the artist") << "<albumartist>" << true << tagged << "Artist" << false;
    QTest::newRow("album artist") << "<albumartist>" << true << albumArtist << "Various" << false;
    QTest::newRow("empty folder level left out") << "<artist>/<album>/<title>" << true << noArtist << "Album/Title" << false;
    QTest::newRow("untagged: the file name") << "<artist> - <title>" << true << Untagged() << "01 track" << false;
    // Both levels come out empty. The folder level is dropped and the last level takes the file
    // name, so the result has no slash.
    QTest::newRow("untagged in folders: the file name alone") << "<album>/<title>" << true << Untagged() << "01 track" << false;
    QTest::newRow("tag text makes no folders, devices") << "<title>" << true << hostile << "AC_DC_ Back_ _In_ _Black___" << true;
    QTest::newRow("tag text makes no folders, this system") << "<title>" << false << hostile << "AC_DC: Back? \"In\" <Black>*|" << false;
    // As path parts these would mean the parent and the current folder. Both count as empty here,
    // so the album level goes and the file name stands in for the title.
    QTest::newRow("\"..\" and \".\" are no names") << "<album>/<title>" << true << dots << "01 track" << false;
    QTest::newRow("no hidden files") << "<title>" << true << hidden << "hidden" << false;
    // The underscore goes before the first dot, since Windows reserves the name whatever its
    // extension: "Lpt1.live " becomes "Lpt1_.live", also losing its trailing space.
    QTest::newRow("names Windows reserves") << "<album>/<title>" << true << reserved << "Lpt1_.live/con_" << true;
    // Expected unchanged by the device rules, because control characters are replaced whether or
    // not those rules are on.
    QTest::newRow("control characters") << "<title>" << true << control << "a_b_c" << false;
    QTest::newRow("text beyond ASCII") << "<title>" << true << latin1 << "Caf\u00e9 \u00dcber" << false;
    // -1 held in an unsigned 32-bit number is 4294967295, so both spellings are tested. 999 is the
    // highest track kept.
    QTest::newRow("track -1 (4294967295 to a tagger) is no track") << "<track> - <title>" << true << withTrack("-1") << "Title" << false;
    QTest::newRow("a track past 999 is no track") << "<track> - <title>" << true << withTrack("999999999999/0") << "Title" << false;
    QTest::newRow("track 4294967295") << "<track> - <title>" << true << withTrack("4294967295") << "Title" << false;
    QTest::newRow("track 999") << "<track> - <title>" << true << withTrack("999") << "999 - Title" << false;
    QTest::newRow("a title of a dot names nothing") << "<track> - <title>" << true << dotTitle << "03" << false;
    // These characters are removed, not replaced by underscores, so the eight letters of the
    // artist close up.
    QTest::newRow("invisible and turning characters go") << "<artist> - <title>" << true << invisible << "abcdefgh - evilgpj.exe" << false;
    QTest::newRow("a folder cut before a space loses it, devices") << "<album>/<title>" << true << longAlbum << QString(254, u'a') + "/Title"
                                                                 << false;
    QTest::newRow("a folder cut before a space, this system") << "<album>/<title>" << false << longAlbum << QString(254, u'a') + " /Title"
                                                              << false;
    QTest::newRow("the song's folder") << "<folder>/<filename>" << true << tagged << "Music/01 track" << false;
}

void NamePatternTest::names()
{
    QFETCH(QString, pattern);
    QFETCH(bool, forDevices);
    QFETCH(NamePattern::Fields, fields);
    QFETCH(QString, name);
    QFETCH(bool, changed);
    NamePattern::Rules rules;
    rules.forDevices = forDevices;
    const NamePattern::Name made = NamePattern(pattern, rules).nameOf(fields);
    QCOMPARE(made.path, name);
    QCOMPARE(made.changedForDevices, changed);
}

void NamePatternTest::plainLetters_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("noSpaces");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("changed");  // said so in the report
    QTest::newRow("letters with a plain form") << "<title>" << "Ágætis byrjun" << "x" << false << "Agaetis byrjun" << true;
    QTest::newRow("ß, ł, œ and a ligature") << "<title>" << "Straße Łódź œuvre ﬁn" << "x" << false << "Strasse Lodz oeuvre fin" << true;
    QTest::newRow("plain already") << "<title>" << "Plain title" << "x" << false << "Plain title" << false;
    QTest::newRow("no spaces") << "<title>" << "Ágætis byrjun" << "x" << true << "Agaetis_byrjun" << true;
    QTest::newRow("nothing plain left: the file's name") << "<title>" << "東京" << "song" << false << "song" << true;
    QTest::newRow("nor in the file's name: the track") << "<title>" << "東京" << "東京" << false << "Track 03" << true;
    QTest::newRow("the default names, in plain letters too") << NamePattern::DefaultPattern << "" << "Café" << false << "Cafe" << true;
}

// Names for devices that read plain ASCII alone (samplers, telephones).
void NamePatternTest::plainLetters()
{
    QFETCH(QString, pattern);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    QFETCH(bool, noSpaces);
    QFETCH(QString, name);
    QFETCH(bool, changed);
    NamePattern::Fields fields;
    fields.title = title;
    fields.fileName = fileName;
    fields.track = QStringLiteral("3/12");
    NamePattern::Rules rules;
    rules.plainLetters = true;
    rules.noSpaces = noSpaces;
    const NamePattern named(pattern, rules);
    QVERIFY(!named.isDefault());
    const NamePattern::Name made = named.nameOf(fields);
    QCOMPARE(made.path, name);
    QCOMPARE(made.changedForPlainNames, changed);
}

// Each part at most 255 bytes, cut between characters; the file's part keeps room for ".wav".
void NamePatternTest::lengths()
{
    NamePattern::Fields fields = Tagged();
    fields.album = QString(300, u'a');
    fields.title = QString(300, u'\u00e9');  // two bytes each
    const QStringList parts = NamePattern(QStringLiteral("<album>/<title>")).nameOf(fields).path.split(u'/');
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0], QString(255, u'a'));
    // ".wav" takes 4 of the 255 bytes and leaves 251. At two bytes each, 125 characters fill 250;
    // one more would not fit. The folder above has no extension to allow for and uses all 255.
    QCOMPARE(parts[1], QString(125, u'\u00e9'));
    QVERIFY((parts[1] + ".wav").toUtf8().size() <= 255);
    // A character of four bytes is not split.
    QCOMPARE(NamePattern::fitted(QString(60, u'x') + QString::fromUcs4(U"\U0001F3B5").repeated(60), ".wav").toUtf8().size(), 60 + 4 * 47);
}

void NamePatternTest::problems()
{
    // An empty answer means the pattern can be used; otherwise the text says what is wrong with
    // it.
    QCOMPARE(NamePattern::problem(QStringLiteral("<album>/<track> - <title>")), QString());
    QCOMPARE(NamePattern::problem(QStringLiteral("<titel>")), QStringLiteral("unknown placeholder <titel>"));
    QCOMPARE(NamePattern::problem(QStringLiteral("song")), QStringLiteral("no placeholder"));
    // One placeholder for each of the ten values in Tagged(); adding one means changing this
    // count.
    QCOMPARE(NamePattern::placeholders().size(), 10);
}

void NamePatternTest::fieldsFromTheSongsTags_data()
{
    // The leading byte 3 is the ID3v2.4 mark for UTF-8 text. Without it the first letter would be
    // read as the encoding.
    const auto text = [](const char* id, const QByteArray& utf8) { return Fixtures::id3v2Frame(id, '\3' + utf8, 4); };
    const QByteArray v2 = Fixtures::id3v2Tag(text("TIT2", "Caf\xC3\xA9 \xC3\x9C") + text("TPE1", "Band") + text("TRCK", "3/12"), 4);
    // Here é is the single byte E9, where the frames above use two. Title, artist and track all
    // differ from the ID3v2 ones, so the name shows which tag was read.
    const QByteArray v1 = Fixtures::id3v1("Caf\xE9 v1", "Old Band", "Album", "1999", {}, 7);  // Latin-1
    QTest::addColumn<QByteArray>("before");  // the tag before the sound
    QTest::addColumn<QByteArray>("after");   // and behind it
    QTest::addColumn<QString>("name");
    QTest::newRow("ID3v2 only (UTF-8)") << v2 << QByteArray() << "03 - Band - Caf\u00e9 \u00dc";
    QTest::newRow("ID3v1 only (Latin-1)") << QByteArray() << v1 << "07 - Old Band - Caf\u00e9 v1";
    QTest::newRow("both: the ID3v2 tag's fields") << v2 << v1 << "03 - Band - Caf\u00e9 \u00dc";
    QTest::newRow("none: the file's name") << QByteArray() << QByteArray() << "song";
}

// A real file's tags through the naming both front ends share (ID3v2 where it has the field, else ID3v1).
void NamePatternTest::fieldsFromTheSongsTags()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, name);
    QTemporaryDir folder;
    // The ID3v2 tag goes before the sound and the ID3v1 tag at the very end, where each is looked
    // for. An empty array leaves that tag out.
    const QString song = Fixtures::writeFile(folder.filePath("song.mp3"), before + Fixtures::streamOfSeconds(1) + after);
    const NamePattern pattern(QStringLiteral("<track> - <artist> - <title>"));
    // The pattern itself says whether it needs tags, and that answer is passed on to the reading
    // of the fields.
    QCOMPARE(pattern.nameOf(NamePattern::fieldsOf(song, pattern.usesTags())).path, name);
}

QTEST_GUILESS_MAIN(NamePatternTest)
#include "tst_namepattern.moc"
