// The file information dialog as a user meets it: opened for the selected song from the main window, its
// Standard and Information tabs, Save and Cancel, failed saves, and the song's row after a save. Real windows on
// the offscreen platform; the dialog is answered as a user would.
#include "app/Program.h"
#include "mpeg/Id3v1Tag.h"
#include "mpeg/MpegAudioFile.h"
#include "shell/FileManagerVerb.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include "tests/support/ListView.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr quint32 Layer3At128 = 0xFFFB9064;  // MPEG-1 layer III, 128 kbit/s, 44100 Hz, joint stereo, original
constexpr quint32 Mpeg25Layer3At80 = 0xFFE39064;  // MPEG-2.5 layer III, 80 kbit/s, 11025 Hz

QByteArray audio()
{
    return Fixtures::frames(Layer3At128, 417, 40);
}

// What the user saw when the dialog opened.
struct Shown {
    QString title, artist, album, year, comment, genre, fileName, info;
    int genreIndex = -2;
    bool standardTabFirst = false;
    bool focusOnTitle = false;
};

}  // namespace

class TagEditorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noSelection();
    void untaggedSongShowsPlaceholdersAndSavesNone();
    void charactersBeyondLatin1_data();
    void charactersBeyondLatin1();
    void fieldsComeFromTheId3v2Tag();
    void yearTakesDigitsOnly();
    void save_data();
    void save();
    void informationTab_data();
    void informationTab();
    void informationIsRebuiltAtEachOpening();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void failedSave_data();
    void failedSave();
    void rowShowsTheSavedTag();
    void fieldsTakeOnlyWhatTheTagHolds();
    void id3v2FieldsFollowTheEdit_data();
    void id3v2FieldsFollowTheEdit();

private:
    QString songPath(const QString& name) const { return dir_.filePath(name); }
    // Lists the song, selects it, opens the dialog, runs `edit` in it, then presses the button `close`
    // ("saveButton", "cancelButton" or "" for Escape). Returns what the dialog showed.
    Shown edit(const QString& path, const std::function<void(TagEditorDialog&)>& edit = {},
               const QString& close = QStringLiteral("saveButton"));
    TagEditorDialog& props() { return app_.program().tagEditor; }
    QTreeView* list() { return app_.songView(); }

    QTemporaryDir dir_;
    ProgramFixture app_;
};

void TagEditorTest::initTestCase()
{
    ProgramFixture::setUpProcess();
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
}

void TagEditorTest::init()
{
    app_.init();
    app_.start();
}

void TagEditorTest::cleanup()
{
    const QString problems = app_.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

Shown TagEditorTest::edit(const QString& path, const std::function<void(TagEditorDialog&)>& edit, const QString& close)
{
    app_.addSongs({path});
    ListView::select(list(), ListView::rows(list()) - 1);
    Shown shown;
    app_.answerer().answer([&](QDialog* dialog) {
        auto* props = qobject_cast<TagEditorDialog*>(dialog);
        if (props == nullptr)
            return false;
        shown = {props->titleEdit->text(), props->artistEdit->text(), props->albumEdit->text(), props->yearEdit->text(),
                 props->commentEdit->text(), props->genreCombo->currentText(), props->fileNameView->toPlainText(),
                 props->informationView->toPlainText(), props->genreCombo->currentIndex(),
                 props->tabs->currentWidget() == props->standardPage, props->focusWidget() == props->titleEdit};
        if (edit)
            edit(*props);
        if (close.isEmpty())
            QApplication::postEvent(props, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        else
            QMetaObject::invokeMethod(props->findChild<QPushButton*>(close), &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    });
    if (!app_.trigger("editTagsAction"))
        QTest::qFail("no \"Edit ID3 Tags\" to choose", __FILE__, __LINE__);
    return shown;
}

void TagEditorTest::noSelection()
{
    app_.answerer().click(QMessageBox::Ok);
    QVERIFY(app_.trigger("editTagsMenuAction"));
    QCOMPARE(app_.answerer().texts(), QStringList{"No currently selected file to edit!"});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Information);
    QVERIFY(props().isHidden());
}

// A song without a tag: its fields are empty, with the fall-back texts as greyed hints; a save writes what the
// user filled in and leaves the rest empty, never the hints.
void TagEditorTest::untaggedSongShowsPlaceholdersAndSavesNone()
{
    const QString path = Fixtures::writeFile(songPath("plain.mp3"), audio());
    QStringList hints;
    const Shown shown = edit(path, [&hints](TagEditorDialog& props) {
        for (const QLineEdit* field : {props.titleEdit, props.artistEdit, props.albumEdit, props.commentEdit})
            hints << field->placeholderText();
        props.titleEdit->setText(QStringLiteral("Typed Title"));
        props.artistEdit->setText(QStringLiteral("Typed Artist"));
    }, QStringLiteral("saveButton"));
    QCOMPARE(hints, (QStringList{"Unknown Title", "Unknown Artist", "[notag]", "[notag]"}));
    QCOMPARE((QStringList{shown.title, shown.artist, shown.album, shown.comment, shown.year}), QStringList(5, QString()));
    QCOMPARE(shown.genreIndex, -1);
    QCOMPARE(shown.fileName, path);
    QVERIFY(shown.standardTabFirst);
    QVERIFY(shown.focusOnTitle);
    QCOMPARE(Fixtures::readFile(path), audio() + Fixtures::id3v1("Typed Title", "Typed Artist", {}, {}, {}, 0, 255));
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    QVERIFY(!file.hasID3v2Tag());
    QCOMPARE(QString::fromStdString(file.ID3v1Tag()->album().to8Bit(true)), QString());
    QVERIFY(!props().song);
}

void TagEditorTest::charactersBeyondLatin1_data()
{
    QTest::addColumn<QString>("tags");  // lame's: the song's tags before the edit
    QTest::addColumn<bool>("save");     // the answer to the question
    QTest::newRow("no tag, saved") << "" << true;
    QTest::newRow("both tags, saved") << "--add-id3v2" << true;
    QTest::newRow("both tags, back to the fields") << "--add-id3v2" << false;
}

// Text that the ID3v1 tag (Latin-1) cannot hold: the question names the characters before anything is written;
// saved, the ID3v2 tag holds the text whole (a song without one is given one), the ID3v1 tag "?" for them, and the
// list shows the whole title.
void TagEditorTest::charactersBeyondLatin1()
{
    QFETCH(QString, tags);
    QFETCH(bool, save);
    const QString path = songPath("unicode.mp3");
    QStringList lame{"lame", "-b", "64"};
    if (!tags.isEmpty())
        lame << tags << "--tt" << "Old";
    QVERIFY(Fixtures::encode(path, lame, 44100, 2, 0.5));
    const QByteArray before = Fixtures::readFile(path);
    const QString title = QString::fromUtf8("Ünïcødé Größe 日本語");
    bool stayed = false;
    std::function<void()> closeWhenBack;
    edit(path, [&](TagEditorDialog& props) {
        app_.answerer().click(save ? QMessageBox::Yes : QMessageBox::No);  // the question
        props.titleEdit->setText(title);
        // Back from the question, the dialog stays with the text typed; then it is closed.
        closeWhenBack = [&] {
            if (!app_.answerer().texts().isEmpty() && QApplication::activeModalWidget() == &props) {
                stayed = props.isVisible() && props.titleEdit->text() == title;
                props.reject();
            } else {
                QTimer::singleShot(10, &props, closeWhenBack);
            }
        };
        if (!save)
            closeWhenBack();
    }, QStringLiteral("saveButton"));
    QCOMPARE(app_.answerer().texts(), QStringList{QString::fromUtf8("The ID3v1 tag holds Latin-1 characters only: 日本語 (Title) "
                                                                    "will read \"?\" there. The ID3v2 tag keeps the text whole.\n\nSave?")});
    if (!save) {
        QVERIFY(stayed);
        QCOMPARE(Fixtures::readFile(path), before);
        QFile::remove(path);
        return;
    }
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    QVERIFY(file.hasID3v2Tag() && file.hasID3v1Tag());
    QCOMPARE(QString::fromStdString(file.ID3v2Tag()->title().to8Bit(true)), title);
    QCOMPARE(QString::fromStdString(file.ID3v1Tag()->title().to8Bit(true)), QString::fromUtf8("Ünïcødé Größe ???"));
    QCOMPARE(ListView::text(list(), ListView::rows(list()) - 1, 1), title);
    QFile::remove(path);
}

// Every field shown comes from the ID3v2 tag where the song has one; an unchanged field is saved as it was there.
void TagEditorTest::fieldsComeFromTheId3v2Tag()
{
    const QString path = songPath("v2fields.mp3");
    QVERIFY(Fixtures::encode(path, {"lame", "-b", "64", "--id3v2-only", "--tt", "Title", "--ta", "Artist Of The ID3v2 Tag",
                                    "--tl", "Album", "--ty", "1999", "--tc", "Remark", "--tg", "Jazz"},
                             44100, 2, 0.5));
    const Shown shown = edit(path, [](TagEditorDialog& props) { props.yearEdit->setText(QStringLiteral("2001")); },
                             QStringLiteral("saveButton"));
    QCOMPARE((QStringList{shown.title, shown.artist, shown.album, shown.year, shown.comment, shown.genre}),
             (QStringList{"Title", "Artist Of The ID3v2 Tag", "Album", "1999", "Remark", "Jazz"}));
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    const TagLib::ID3v2::Tag* id3v2 = file.ID3v2Tag();
    QCOMPARE(QString::fromStdString(id3v2->artist().to8Bit(true)), QStringLiteral("Artist Of The ID3v2 Tag"));
    QCOMPARE(QString::fromStdString(id3v2->album().to8Bit(true)), QStringLiteral("Album"));
    QCOMPARE(id3v2->year(), 2001u);
    QCOMPARE(QString::fromStdString(file.ID3v1Tag()->comment().to8Bit(true)), QStringLiteral("Remark"));
    QFile::remove(path);
}

void TagEditorTest::yearTakesDigitsOnly()
{
    const QString path = Fixtures::writeFile(songPath("year.mp3"), audio() + Fixtures::id3v1("T", {}, {}, "1999", {}, 0, 0));
    QString typed;
    edit(path, [&typed](TagEditorDialog& props) {
        props.yearEdit->clear();
        QTest::keyClicks(props.yearEdit, QStringLiteral("19x9"));
        typed = props.yearEdit->text();
    }, QStringLiteral("saveButton"));
    QCOMPARE(typed, QStringLiteral("199"));
    QCOMPARE(Fixtures::readFile(path).right(128).mid(93, 4), QByteArray("199\0", 4));
}

void TagEditorTest::save_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("title");  // typed over the shown title unless null
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("genre");  // chosen by name unless empty
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("genreShown");  // the item selected when the dialog opened, -1 for none

    const QByteArray tag = Fixtures::id3v1("Title", "Artist", "Album", "1999", "Comment", 0, 130);
    QTest::newRow("a genre without a name selects nothing and is kept") << tag << QString() << QString() << QString()
                                                                        << tag << -1;
    QTest::newRow("a genre chosen by name writes its code")
        << tag << QString() << QString() << "Dance Hall"
        << Fixtures::id3v1("Title", "Artist", "Album", "1999", "Comment", 0, 125) << -1;
    QTest::newRow("a 40-character title and a 6-character year are taken as 30 and 4")
        << tag << QString(40, 'T') << "199901" << QString()
        << Fixtures::id3v1(QByteArray(30, 'T'), "Artist", "Album", "1999", "Comment", 0, 130) << -1;
    const QByteArray latin1 = Fixtures::id3v1("Caf\xE9 \xDF\xA0", "\xC6ther", "Alb\xFCm", "2001", "n\xF8te", 5, 17);
    QTest::newRow("Latin-1 bytes go back unchanged, genre and track too") << latin1 << QString() << QString()
                                                                          << QString() << latin1 << 0;
}

void TagEditorTest::save()
{
    QFETCH(QByteArray, tag);
    QFETCH(QString, title);
    QFETCH(QString, year);
    QFETCH(QString, genre);
    QFETCH(QByteArray, saved);
    QFETCH(int, genreShown);
    const QString path = Fixtures::writeFile(songPath("save.mp3"), audio() + tag);
    const Shown shown = edit(path, [&](TagEditorDialog& props) {
        if (!title.isNull())
            props.titleEdit->setText(title);
        if (!year.isNull())
            props.yearEdit->setText(year);
        if (!genre.isEmpty())
            props.genreCombo->setCurrentIndex(props.genreCombo->findText(genre));
    });
    if (genreShown >= 0)
        QCOMPARE(shown.genre, QStringLiteral("Rock"));
    else
        QCOMPARE(shown.genreIndex, -1);
    QCOMPARE(Fixtures::readFile(path), audio() + saved);
    // Another reader finds the same title and genre.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    const TagLib::ID3v1::Tag* written = file.ID3v1Tag();
    QVERIFY(written != nullptr);
    QCOMPARE(QString::fromStdWString(written->title().toWString()),
             Id3v1Tag::trimText(QString::fromLatin1(saved.mid(3, 30))));
    QCOMPARE(int(written->genreNumber()), int(quint8(saved[127])));
}

void TagEditorTest::id3v2FieldsFollowTheEdit_data()
{
    QTest::addColumn<QString>("tags");       // lame's choice of tags
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<bool>("id3v2After");    // the file has an ID3v2 tag after the save
    const QString longTitle = QStringLiteral("An ID3v2 Title Longer Than Thirty Characters");
    QTest::newRow("ID3v2 only: its whole title") << "--id3v2-only" << longTitle << true;
    QTest::newRow("both tags: the ID3v2 tag's whole title") << "--add-id3v2" << longTitle << true;
    QTest::newRow("ID3v1 only: no ID3v2 tag is added") << "--id3v1-only" << longTitle.left(30) << false;
}

// Saving writes the ID3v1 tag as ever, and the fields the user changed into the ID3v2 tag the song has (an
// unchanged title stays whole there); the sound stays as it was.
void TagEditorTest::id3v2FieldsFollowTheEdit()
{
    QFETCH(QString, tags);
    QFETCH(QString, shownTitle);
    QFETCH(bool, id3v2After);
    const QString path = songPath("v2.mp3");
    QVERIFY(Fixtures::encode(path, {"lame", "-b", "64", tags, "--tt", "An ID3v2 Title Longer Than Thirty Characters", "--ta",
                                    "Old Artist", "--tg", "Rock"},
                             44100, 2, 0.5));
    const auto sound = [&path] {
        QTemporaryDir work;
        QProcess::execute("mpg123", {"-q", "-w", work.filePath("x.wav"), path});
        return Fixtures::readWav(work.filePath("x.wav")).data;
    };
    const QByteArray soundBefore = sound();
    const Shown shown = edit(path, [](TagEditorDialog& props) {
        props.artistEdit->setText(QStringLiteral("Neue Künstlerin"));
        props.genreCombo->setCurrentIndex(props.genreCombo->findText(QStringLiteral("Jazz")));
    });
    QCOMPARE(shown.title, shownTitle);
    QVERIFY(!soundBefore.isEmpty());
    QCOMPARE(sound(), soundBefore);

    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    const TagLib::ID3v1::Tag* id3v1 = file.ID3v1Tag();
    QVERIFY(file.hasID3v1Tag() && id3v1 != nullptr);
    QCOMPARE(QString::fromStdWString(id3v1->title().toWString()), shownTitle.left(30));
    QCOMPARE(QString::fromStdWString(id3v1->artist().toWString()), QStringLiteral("Neue Künstlerin"));
    QCOMPARE(QString::fromStdWString(id3v1->genre().toWString()), QStringLiteral("Jazz"));
    QCOMPARE(file.hasID3v2Tag(), id3v2After);
    if (id3v2After) {
        const TagLib::ID3v2::Tag* id3v2 = file.ID3v2Tag();
        QCOMPARE(QString::fromStdWString(id3v2->title().toWString()), QStringLiteral("An ID3v2 Title Longer Than Thirty Characters"));
        QCOMPARE(QString::fromStdWString(id3v2->artist().toWString()), QStringLiteral("Neue Künstlerin"));
        QCOMPARE(QString::fromStdWString(id3v2->genre().toWString()), QStringLiteral("Jazz"));
    }
    QFile::remove(path);
}

// Typed into the fields, a text stops where the tag's field ends, so the user sees what will be saved.
void TagEditorTest::fieldsTakeOnlyWhatTheTagHolds()
{
    const QString path = Fixtures::writeFile(songPath("typed.mp3"), audio());
    QList<int> lengths;
    edit(path, [&](TagEditorDialog& props) {
        for (QLineEdit* field : {props.titleEdit, props.artistEdit, props.albumEdit, props.yearEdit, props.commentEdit}) {
            field->clear();
            QTest::keyClicks(field, QString(40, field == props.yearEdit ? u'1' : u'x'));
            lengths << int(field->text().size());
        }
    });
    // The comment keeps its last byte for the track number (none here).
    QCOMPARE(lengths, (QList<int>{30, 30, 30, 4, 29}));
    QCOMPARE(Fixtures::readFile(path).right(128), Fixtures::id3v1(QByteArray(30, 'x'), QByteArray(30, 'x'), QByteArray(30, 'x'),
                                                                  "1111", QByteArray(29, 'x'), 0, 255));
    // With a track number (ID3v1.1), 28: a zero byte, then the track.
    Fixtures::writeFile(path, audio() + Fixtures::id3v1("T", "A", "B", "2001", "short", 7, 12));
    edit(path, [&](TagEditorDialog& props) {
        props.commentEdit->clear();
        QTest::keyClicks(props.commentEdit, QString(40, u'y'));
    });
    QCOMPARE(Fixtures::readFile(path).right(128).mid(97), QByteArray(28, 'y') + '\0' + char(7) + char(12));
}

void TagEditorTest::informationTab_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("lines");
    const QByteArray mpeg1 = audio();
    QTest::newRow("MPEG-1 layer III, joint stereo")
        << mpeg1
        << "Size: 16680 bytes\nLength: 1 seconds\nMPEG 1.0 layer 3\n128kbit, 44100hz\nMode : Joint-Stereo\n"
           "Copyright : No\nOriginal : Yes\nError protected : No";
    QTest::newRow("MPEG-2.5") << Fixtures::frames(Mpeg25Layer3At80, 522, 20)
                              << "Size: 10440 bytes\nLength: 1 seconds\nMPEG 2.5 layer 3\n80kbit, 11025hz\n"
                                 "Mode : Joint-Stereo\nCopyright : No\nOriginal : Yes\nError protected : No";
    QTest::newRow("a Xing header: VBR") << Fixtures::streamOfSeconds(60)
                                        << "Size: 2085 bytes\nLength: 60 seconds\nMPEG 1.0 layer 3\nVBR, 44100hz\n"
                                           "Mode : Joint-Stereo\nCopyright : No\nOriginal : Yes\nError protected : No";
}

void TagEditorTest::informationTab()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, lines);
    const QString path = Fixtures::writeFile(songPath("info.mp3"), content);
    QCOMPARE(edit(path, {}, QStringLiteral("cancelButton")).info, lines);
}

void TagEditorTest::informationIsRebuiltAtEachOpening()
{
    const QString first = Fixtures::writeFile(songPath("first.mp3"), audio() + Fixtures::id3v1("First", {}, {}, {}, {}, 0, 0));
    const QString second = Fixtures::writeFile(songPath("second.mp3"), Fixtures::frames(Mpeg25Layer3At80, 522, 20));
    edit(first, [](TagEditorDialog& props) { props.tabs->setCurrentIndex(1); }, QStringLiteral("cancelButton"));
    const Shown shown = edit(second, {}, QStringLiteral("cancelButton"));
    QVERIFY(shown.standardTabFirst);
    QCOMPARE(shown.title, QString());
    QCOMPARE(shown.genreIndex, -1);
    QVERIFY(shown.info.startsWith(QStringLiteral("Size: 10440 bytes\n")));
    QCOMPARE(shown.info.count(u'\n'), 7);
}

void TagEditorTest::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("close");
    QTest::newRow("Cancel") << "cancelButton";
    QTest::newRow("Escape") << "";
}

void TagEditorTest::cancelWritesNothing()
{
    QFETCH(QString, close);
    const QByteArray content = audio() + Fixtures::id3v1("Kept");
    const QString path = Fixtures::writeFile(songPath("cancel.mp3"), content);
    edit(path, [](TagEditorDialog& props) {
        props.titleEdit->setText(QStringLiteral("Typed"));
        props.genreCombo->setCurrentIndex(3);
    }, close);
    QCOMPARE(Fixtures::readFile(path), content);
    QVERIFY(!props().song);
    QCOMPARE(ListView::text(list(), 0, 1), QStringLiteral("Kept"));
}

void TagEditorTest::failedSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the file was removed while the dialog was open") << "vanish" << "the file no longer exists";
    QTest::newRow("the file is read-only") << "read-only" << "Permission denied";
    QTest::newRow("the ID3v2 tag nests chapter frames without end")
        << "nested" << "its ID3v2 tag holds frames that are not read (chapter frames nested in chapter frames), so it was left as it is";
}

void TagEditorTest::failedSave()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    const bool vanish = how == "vanish";
    const QByteArray nested = how == "nested"
        ? Fixtures::id3v2Tag(Fixtures::id3v2NestedChapters("CHAP", 20000, Fixtures::id3v2Frame("TIT2", "\3Deep", 4), 4), 4)
        : QByteArray();
    const QByteArray content = nested + audio() + Fixtures::id3v1("Original");
    const QString path = Fixtures::writeFile(songPath("failing.mp3"), content);
    if (how == "read-only")
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        std::optional<Fixtures::Unprivileged> rights;
        if (how == "read-only")
            rights.emplace();
        edit(path, [&](TagEditorDialog& props) {
            app_.answerer().click(QMessageBox::Ok);  // the warning
            props.titleEdit->setText(QStringLiteral("Edited"));
            if (vanish)
                QFile::remove(path);
        });
    }
    QCOMPARE(app_.answerer().texts(), QStringList{QStringLiteral("The tag could not be saved to failing.mp3: %1.\n\n"
                                                            "Nothing was written.").arg(reason)});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
    QVERIFY(props().isHidden());
    QVERIFY(!props().song);
    if (vanish)
        QVERIFY(!QFile::exists(path));
    else
        QCOMPARE(Fixtures::readFile(path), content);
    QCOMPARE(ListView::text(list(), 0, 1), QStringLiteral("Original"));
    QFile::remove(path);
}

// The row of the song shows what was saved; the totals and the WAV size, made from the sound, stay (a tag added
// makes the file 128 bytes longer).
void TagEditorTest::rowShowsTheSavedTag()
{
    const QString tagged = Fixtures::writeFile(songPath("tagged.mp3"), audio() + Fixtures::id3v1("Old"));
    const QString plain = Fixtures::writeFile(songPath("untagged.mp3"), audio());
    edit(tagged, [](TagEditorDialog& props) { props.titleEdit->setText(QStringLiteral("New")); });
    const qint64 bytesBefore = app_.window().totalBytes();
    edit(plain, [](TagEditorDialog& props) { props.titleEdit->setText(QStringLiteral("Named")); });
    QCOMPARE(ListView::text(list(), 0, 1), QStringLiteral("New"));
    QCOMPARE(ListView::text(list(), 1, 1), QStringLiteral("Named"));
    // One second at 44.1 kHz, two channels: 176,444 bytes, with the tag as without.
    QCOMPARE(app_.window().totalBytes(), bytesBefore + 176444);
    QCOMPARE(QFileInfo(plain).size(), audio().size() + 128);
    QCOMPARE(app_.panelText(1), QStringLiteral("Approx. Size As WAV: 172 kb"));
}

QTEST_MAIN(TagEditorTest)
#include "tst_tageditor.moc"
