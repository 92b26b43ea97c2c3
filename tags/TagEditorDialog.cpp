/*
 * Shows one song's tags for editing and writes them back on Save. The constructor builds the
 * widgets once; each time the program shows the dialog, showSong() opens the file named by
 * songFile, which must therefore be set before showing. showSong() fills the fields and remembers
 * them in shown_. save() takes the reader out of song, puts the fields into its ID3v1 data and
 * compares with shown_ to pass on just the edited ones for the ID3v2 tag. Hiding drops the reader,
 * and without one save() does nothing. A successful write ends in tagSaved().
 */
#include "tags/TagEditorDialog.h"

#include "mpeg/GenreNames.h"
#include "mpeg/MpegAudioFile.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Free functions have no tr(), so the class name is given as the context; their texts then sit
// with the dialog's own in the translation files.
QString yesNo(bool value)
{
    return value ? QCoreApplication::translate("TagEditorDialog", "Yes") : QCoreApplication::translate("TagEditorDialog", "No");
}

// The Information tab: the file's size and playing time and its frame header's fields.
QString informationLines(const MpegAudioFile& audio)
{
    // Version 3 keeps its text as it is; the others get ".0" appended, so that a text of "1" would
    // read "MPEG 1.0".
    const QString version = audio.version() == 3 ? audio.versionText() : audio.versionText() + QStringLiteral(".0");
    return QStringList{
        QCoreApplication::translate("TagEditorDialog", "Size: %1 bytes").arg(audio.length()),
        QCoreApplication::translate("TagEditorDialog", "Length: %1 seconds").arg(audio.duration()),
        QCoreApplication::translate("TagEditorDialog", "MPEG %1 layer %2").arg(version).arg(audio.layerNr()),
        QCoreApplication::translate("TagEditorDialog", "%1, %2hz").arg(audio.bitRateText(u"kbit")).arg(audio.sampleRate()),
        QCoreApplication::translate("TagEditorDialog", "Mode : ") + audio.modeText(),
        QCoreApplication::translate("TagEditorDialog", "Copyright : ") + yesNo(audio.copyright()),
        QCoreApplication::translate("TagEditorDialog", "Original : ") + yesNo(audio.original()),
        QCoreApplication::translate("TagEditorDialog", "Error protected : ") + yesNo(audio.errorProt()),
    }.join(u'\n');
}

// To be called with a failed result only: whatever is neither a system error nor a kept tag is
// reported as a missing file, so a new failure kind needs its own branch here.
QString saveFailureText(const QString& path, const FileStatus& result)
{
    const QString reason = result.type() == FileStatus::Kind::SystemError ? qt_error_string(result.systemCode())
        : result.type() == FileStatus::Kind::TagKept
        ? QCoreApplication::translate("TagEditorDialog", "its ID3v2 tag holds frames that are not read (%1), so it was left as it is")
              .arg(result.detail())
        : QCoreApplication::translate("TagEditorDialog", "the file no longer exists");
    // The two-argument arg() fills both places in one pass, so a file name that itself contains
    // "%2" is not mistaken for the place of the reason.
    return QCoreApplication::translate("TagEditorDialog", "The tag could not be saved to %1: %2.\n\nNothing was written.")
        .arg(Paths::fileNamePart(path), reason);
}

}  // namespace

TagEditorDialog::TagEditorDialog(MpegAudioFile::ReadHooks readHooks, QWidget* parent)
    : QDialog(parent), readHooks_(std::move(readHooks))
{
    setObjectName(QStringLiteral("tagEditor"));
    setWindowTitle(tr("File Information"));
    // Laid out by Qt, so that the dialog follows the desktop's font and scaling; the fields take the width.
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    layout->addWidget(tabs);
    auto* standard = standardPage = new QWidget;
    standard->setObjectName(QStringLiteral("standardPage"));
    auto* information = new QWidget;
    information->setObjectName(QStringLiteral("informationPage"));
    // The pages are created without a parent; addTab() hands them to the tab widget, which then
    // owns them.
    tabs->addTab(standard, tr("Standard"));
    tabs->addTab(information, tr("Information"));

    auto* page = new QVBoxLayout(standard);
    auto* head = new QHBoxLayout;
    auto* image = new QLabel(standard);
    image->setObjectName(QStringLiteral("iconImage"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(32, 32));
    image->setAlignment(Qt::AlignTop);
    head->addWidget(image);
    fileNameView = new QPlainTextEdit(standard);
    fileNameView->setObjectName(QStringLiteral("fileNameView"));
    fileNameView->setReadOnly(true);
    fileNameView->setFrameShape(QFrame::NoFrame);
    // Without focus, frame and a background of its own the view looks like a label, yet it wraps a
    // long path and scrolls.
    fileNameView->setFocusPolicy(Qt::NoFocus);
    fileNameView->setBackgroundRole(QPalette::Window);
    fileNameView->viewport()->setAutoFillBackground(false);
    // Room for two lines of text: with a line spacing of 16 and no frame that is 32 + 0 + 8 = 40
    // pixels.
    fileNameView->setFixedHeight(fileNameView->fontMetrics().lineSpacing() * 2 + 2 * fileNameView->frameWidth() + 8);
    fileNameView->setAccessibleName(tr("File name"));
    fileNameView->setAccessibleDescription(tr("The song whose tag is edited"));
    head->addWidget(fileNameView, 1);
    page->addLayout(head);

    // The fields in groups between bevels: title, artist, album; year and genre; the comment below its label.
    const auto bevel = [standard, page] {
        auto* line = new QFrame(standard);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        page->addWidget(line);
    };
    const auto field = [standard](const char* name) {
        auto* edit = new QLineEdit(standard);
        edit->setObjectName(QLatin1StringView(name));
        return edit;
    };
    const auto label = [standard](const char* name, const QString& text, QWidget* buddy) {
        auto* shown = new QLabel(text, standard);
        shown->setObjectName(QLatin1StringView(name));
        shown->setBuddy(buddy);  // which names the field for screen readers
        return shown;
    };
    titleEdit = field("titleEdit");
    artistEdit = field("artistEdit");
    albumEdit = field("albumEdit");
    yearEdit = field("yearEdit");
    genreCombo = new QComboBox(standard);
    genreCombo->setObjectName(QStringLiteral("genreCombo"));
    genreCombo->setEditable(false);
    commentEdit = field("commentEdit");
    // The page is filled from top to bottom in the order of these calls, so moving a bevel() or
    // addLayout() call moves the group on screen.
    bevel();
    auto* names = new QGridLayout;
    names->addWidget(label("titleLabel", tr("Title"), titleEdit), 0, 0);
    names->addWidget(titleEdit, 0, 1);
    names->addWidget(label("artistLabel", tr("Artist"), artistEdit), 1, 0);
    names->addWidget(artistEdit, 1, 1);
    names->addWidget(label("albumLabel", tr("Album"), albumEdit), 2, 0);
    names->addWidget(albumEdit, 2, 1);
    page->addLayout(names);
    bevel();
    auto* yearAndGenre = new QGridLayout;
    yearAndGenre->addWidget(label("yearLabel", tr("Year"), yearEdit), 0, 0);
    yearAndGenre->addWidget(yearEdit, 0, 1, Qt::AlignLeft);
    yearAndGenre->addWidget(label("genreLabel", tr("Genre"), genreCombo), 1, 0);
    yearAndGenre->addWidget(genreCombo, 1, 1, Qt::AlignLeft);
    // The second column takes the spare width, which keeps the left-aligned year and genre next to
    // their labels.
    yearAndGenre->setColumnStretch(1, 1);
    // Both columns of labels line up.
    names->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("Artist")) + 12);
    yearAndGenre->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("Artist")) + 12);
    yearEdit->setFixedWidth(yearEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    page->addLayout(yearAndGenre);
    bevel();
    page->addWidget(label("commentLabel", tr("Comment"), commentEdit));
    page->addWidget(commentEdit);
    page->addStretch(1);
    // Each field takes what the tags hold, so that nothing typed is cut off unseen at the save: an ID3v2 tag any
    // length, an ID3v1 tag alone its widths (set with each song; the comment shares its end with the track
    // number). A year is digits. What a song's tags lack is hinted at, never saved.
    yearEdit->setMaxLength(AudioDataWidth::Year);
    // The validator matches the whole text, and the pattern allows an empty one, so that a year
    // can be cleared. It checks what is typed, not what setText() puts in.
    yearEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), yearEdit));
    albumEdit->setPlaceholderText(QStringLiteral("[notag]"));
    commentEdit->setPlaceholderText(QStringLiteral("[notag]"));
    // Each call places its second widget right after its first, so the chain has to be kept in
    // this order when a field is added.
    QWidget::setTabOrder(titleEdit, artistEdit);
    QWidget::setTabOrder(artistEdit, albumEdit);
    QWidget::setTabOrder(albumEdit, yearEdit);
    QWidget::setTabOrder(yearEdit, genreCombo);
    QWidget::setTabOrder(genreCombo, commentEdit);

    auto* informationLayout = new QVBoxLayout(information);
    informationView = new QPlainTextEdit(information);
    informationView->setObjectName(QStringLiteral("informationView"));
    informationView->setReadOnly(true);
    informationView->document()->setDocumentMargin(2);
    informationView->setAccessibleName(tr("Information"));
    informationView->setAccessibleDescription(tr("The song's MPEG header: version, layer, rate, mode, playing time"));
    informationLayout->addWidget(informationView);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    saveButton = new QPushButton(tr("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    // As the default button it is also pressed by Enter in one of the line edits.
    saveButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    // Save closes the dialog with OK also when writing fails; not when the user goes back to the fields.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        // Stays false when save() throws before the assignment, so an error that guarded() handles
        // closes the dialog as a failed write does.
        bool back = false;
        guarded([this, &back] { back = !save(); });
        if (!back)
            accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Comes before the size is worked out, as the genre names count towards the width the combo
    // box asks for.
    fillGenres();
    // 417 by 373 is the least size; a larger font can ask for more. A hint of 450 by 360 gives 450
    // by 373.
    resize(std::max(417, sizeHint().width()), std::max(373, sizeHint().height()));
}

TagEditorDialog::~TagEditorDialog() = default;

void TagEditorDialog::fillGenres()
{
    // Sorted by name as the items come, each carrying its genre code.
    genreCombo->clear();
    // Each name is inserted behind those that sort before or equal to it, ignoring case, so equal
    // names keep the order of their codes. Names Rock, Blues and Pop with codes 0, 1 and 2 end up
    // as Blues, Pop, Rock carrying 1, 2 and 0. An index in the list is therefore not a genre code:
    // go through the item data.
    for (int code = 0; code < GenreCount; ++code) {
        const QString name = QString::fromLatin1(GenreNames[code]);
        int at = 0;
        while (at < genreCombo->count() && genreCombo->itemText(at).compare(name, Qt::CaseInsensitive) <= 0)
            ++at;
        genreCombo->insertItem(at, name, code);
    }
}

int TagEditorDialog::genreIndex(int code) const
{
    return genreCombo->findData(code);
}

QString TagEditorDialog::latin1Text(const QString& text)
{
    QString latin1;
    // Goes by code points, not UTF-16 units, so a character stored as a surrogate pair becomes one
    // "?" and not two. U+00E9 is kept, U+0141 becomes "?". The result is never longer than the
    // text typed.
    for (const char32_t character : text.toUcs4())
        latin1 += character <= 0xFF ? QChar(character) : QChar(u'?');
    return latin1;
}

void TagEditorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. Reading the song again then would throw away what the user has typed.
    if (!event->spontaneous())
        guarded([this] { showSong(); });
}

void TagEditorDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A minimized dialog keeps its reader; without it a later Save would find no song and write
    // nothing.
    if (!event->spontaneous())
        song.reset();
}

void TagEditorDialog::showSong()
{
    tabs->setCurrentWidget(standardPage);
    informationView->clear();
    fileNameView->clear();
    // A new reader each time, so that a song shown again is read afresh from its file.
    song = std::make_unique<MpegAudioFile>(readHooks_);
    song->setFileName(songFile);
    const MpegAudioFile& audio = *song;
    fileNameView->setPlainText(NativePath::readable(audio.fileName()));
    // Each field from the ID3v2 tag where the song has one and it holds the field, else from the ID3v1 tag.
    const std::optional<Id3v2Fields> id3v2 = Id3v2Fields::readFrom(audio.fileName());
    // Without an ID3v2 tag this is an empty set of fields, and each pick() below falls through to
    // the ID3v1 value.
    const Id3v2Fields v2 = id3v2.value_or(Id3v2Fields{});
    const bool v1 = audio.isTagged();
    const auto pick = [v1](const QString& fromId3v2, const QString& fromId3v1) {
        return !fromId3v2.isEmpty() ? fromId3v2 : v1 ? fromId3v1 : QString();
    };
    // The tag's last comment byte holds the track number, and a track number wants a zero byte before it
    // (ID3v1.1); a longer comment read from an older tag is shown whole, and saved as it was.
    const int commentRoom = AudioDataWidth::Text - (audio.track() != 0 ? 2 : 1);
    // A fresh line edit tells Qt's default limit, which undoes a narrow one left by the song shown
    // before. The limits must be set ahead of the texts, because setText() cuts to the limit in
    // force.
    const int unlimited = QLineEdit().maxLength();
    for (QLineEdit* edit : {titleEdit, artistEdit, albumEdit})
        edit->setMaxLength(id3v2 ? unlimited : AudioDataWidth::Text);
    commentEdit->setMaxLength(id3v2 ? unlimited : std::max<int>(commentRoom, int(audio.comment().size())));
    titleEdit->setText(pick(v2.title, audio.data().title));
    titleEdit->setPlaceholderText(audio.unknownTitle());
    artistEdit->setText(pick(v2.artist, audio.data().artist));
    artistEdit->setPlaceholderText(audio.unknownArtist());
    albumEdit->setText(pick(v2.album, audio.album()));
    commentEdit->setText(pick(v2.comment, audio.comment()));
    // A year of 0 in the ID3v2 fields counts as none and is passed as empty text, so that the
    // ID3v1 year is used.
    yearEdit->setText(pick(v2.year != 0 ? QString::number(v2.year) : QString(), audio.year().trimmed()));
    // The ID3v2 genre is looked up by its whole name, ignoring case. One that is not in the list
    // falls back to the ID3v1 code, where 255 selects nothing.
    const int v2Genre = v2.genre.isEmpty() ? -1 : genreCombo->findText(v2.genre, Qt::MatchFixedString);
    genreCombo->setCurrentIndex(v2Genre >= 0 ? v2Genre : audio.genreNr() == 255 ? -1 : genreIndex(audio.genreNr()));
    // Read back from the widgets once they are all filled, so that a text cut or altered by its
    // field does not pass for an edit. The order is that of the members of Shown.
    shown_ = {titleEdit->text(), artistEdit->text(), albumEdit->text(), yearEdit->text(), commentEdit->text(),
              genreCombo->currentIndex()};
    informationView->setPlainText(informationLines(audio));
    titleEdit->setFocus();
}

// The fields whose text differs from what was shown, as typed (an ID3v2 tag holds any character).
Id3v2Edit TagEditorDialog::changedFields() const
{
    // An untouched field gives no value, a cleared one gives an empty text, and the two must stay
    // apart. The comparison is made before trimming: "Intro" changed to "Intro " counts as changed
    // and is passed as "Intro".
    const auto changed = [](const QLineEdit* edit, const QString& shown) {
        return edit->text() != shown ? std::optional(edit->text().trimmed()) : std::nullopt;
    };
    Id3v2Edit edit;
    edit.title = changed(titleEdit, shown_.title);
    edit.artist = changed(artistEdit, shown_.artist);
    edit.album = changed(albumEdit, shown_.album);
    edit.comment = changed(commentEdit, shown_.comment);
    // A cleared year converts to 0.
    if (yearEdit->text() != shown_.year)
        edit.year = yearEdit->text().trimmed().toUInt();
    // With nothing selected no genre is passed on. The list is not editable and has no empty item,
    // so a genre once chosen can be replaced but not taken away.
    if (genreCombo->currentIndex() != shown_.genre && genreCombo->currentIndex() >= 0)
        edit.genre = genreCombo->currentText();
    return edit;
}

bool TagEditorDialog::save()
{
    if (!song)
        return true;
    // What the ID3v1 tag cannot hold is said before anything is written; the ID3v2 tag keeps it (given one).
    QStringList lost;
    // One entry for each field with such characters, so that the question names both the
    // characters and the field.
    for (const auto& [edit, name] : {std::pair{titleEdit, tr("Title")}, {artistEdit, tr("Artist")}, {albumEdit, tr("Album")},
                                      {commentEdit, tr("Comment")}}) {
        if (const QString characters = charactersOutsideLatin1(edit->text()); !characters.isEmpty())
            lost << tr("%1 (%2)").arg(characters, name);
    }
    if (!lost.isEmpty()) {
        const QString question = tr("The ID3v1 tag holds Latin-1 characters only: %1 will read \"?\" there. The ID3v2 "
                                    "tag keeps the text whole.\n\nSave?").arg(lost.join(QStringLiteral(", ")));
        // Asked while song still holds the reader: after a No the fields and the reader are as
        // they were, and Save can be pressed again.
        if (MessageBoxes::show(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
            return false;
    }
    // From here on the reader belongs to this call, so hiding the dialog while a message is open
    // cannot free it. A further save() before the next showing finds no song and returns at once.
    const std::unique_ptr<MpegAudioFile> audio = std::move(song);
    // Copied before the setters run, as tagSaved() needs the song's old values.
    const MpegAudioFile before = *audio;
    audio->setTitle(latin1Text(titleEdit->text()));
    audio->setArtist(latin1Text(artistEdit->text()));
    audio->setYear(latin1Text(yearEdit->text()));
    audio->setComment(latin1Text(commentEdit->text()));
    audio->setAlbum(latin1Text(albumEdit->text()));
    // Without a selection currentData() would convert to 0, a genre code like the others; the
    // reader's own genre is left instead.
    if (genreCombo->currentIndex() >= 0)
        audio->setGenreNr(quint8(genreCombo->currentData().toInt()));
    Id3v2Edit edit = changedFields();
    // Asks for an ID3v2 tag only when the ID3v1 tag would lose characters; otherwise a save does
    // not request a new one.
    edit.addTag = !lost.isEmpty();
    const FileStatus result = audio->writeTag(edit);
    if (!result.ok()) {
        MessageBoxes::show(QMessageBox::Warning, saveFailureText(audio->fileName(), result), QMessageBox::Ok,
                           QMessageBox::Ok);
        // True although nothing was saved: the failure has been reported, and false would keep the
        // dialog open with no reader left to save with.
        return true;
    }
    // Both songs are local to this call, so a directly connected slot must copy what it wants to
    // keep.
    emit tagSaved(before, *audio);
    return true;
}
