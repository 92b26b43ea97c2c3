#include "tags/TagEditorDialog.h"

#include "mpeg/GenreNames.h"
#include "mpeg/MpegAudioFile.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FixedLayout.h"
#include "platform/widgets/MessageBoxes.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>

using FixedLayout::NewEdit;
using FixedLayout::NewLabel;

namespace {

void NewBevel(QWidget* parent, int top)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, top, 401, 2);
}

QString YesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The Information tab: the file's size and playing time and its frame header's fields.
QString InformationLines(const MpegAudioFile& audio)
{
    const QString version = audio.Version() == 3 ? audio.VersionText() : audio.VersionText() + QStringLiteral(".0");
    return QStringList{
        QStringLiteral("Size: %1 bytes").arg(audio.Length()),
        QStringLiteral("Length: %1 seconds").arg(audio.Duration()),
        QStringLiteral("MPEG %1 layer %2").arg(version).arg(audio.LayerNr()),
        QStringLiteral("%1, %2hz").arg(audio.BitRateText(u"kbit")).arg(audio.SampleRate()),
        QStringLiteral("Mode : ") + audio.ModeText(),
        QStringLiteral("Copyright : ") + YesNo(audio.Copyright()),
        QStringLiteral("Original : ") + YesNo(audio.Original()),
        QStringLiteral("Error protected : ") + YesNo(audio.ErrorProt()),
    }.join(u'\n');
}

QString SaveFailureText(const QString& path, const FileStatus& result)
{
    const QString reason = result.Type() == FileStatus::Kind::SystemError ? qt_error_string(result.SystemCode())
                                                                         : QStringLiteral("the file no longer exists");
    return QStringLiteral("The tag could not be saved to %1: %2.\n\nNothing was written.")
        .arg(Paths::FileNamePart(path), reason);
}

}  // namespace

TagEditorDialog::TagEditorDialog(MpegAudioFile::ReadHooks readHooks, QWidget* parent)
    : QDialog(parent), readHooks_(std::move(readHooks))
{
    setObjectName(QStringLiteral("tagEditor"));
    setWindowTitle(QStringLiteral("File Information"));
    setFixedSize(417, 373);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setGeometry(0, 0, 417, 329);
    auto* standard = standardPage = new QWidget;
    standard->setObjectName(QStringLiteral("standardPage"));
    auto* information = new QWidget;
    information->setObjectName(QStringLiteral("informationPage"));
    tabs->addTab(standard, QStringLiteral("Standard"));
    tabs->addTab(information, QStringLiteral("Information"));

    QFont arial(QStringLiteral("Arial"), 9);
    auto* image = new QLabel(standard);
    image->setObjectName(QStringLiteral("iconImage"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(32, 32));
    image->setGeometry(16, 16, 32, 32);
    fileNameView = new QPlainTextEdit(standard);
    fileNameView->setObjectName(QStringLiteral("fileNameView"));
    fileNameView->setReadOnly(true);
    fileNameView->setFrameShape(QFrame::NoFrame);
    fileNameView->setFocusPolicy(Qt::NoFocus);
    fileNameView->setBackgroundRole(QPalette::Window);
    fileNameView->viewport()->setAutoFillBackground(false);
    fileNameView->setGeometry(56, 16, 337, 41);
    fileNameView->setAccessibleName(QStringLiteral("File name"));
    fileNameView->setAccessibleDescription(QStringLiteral("The song whose tag is edited"));
    NewBevel(standard, 64);
    QLabel* titleLabel = NewLabel(standard, "titleLabel", QStringLiteral("Title"), 17, 82);
    titleEdit = NewEdit(standard, "titleEdit", 65, 78, 331);
    QLabel* artistLabel = NewLabel(standard, "artistLabel", QStringLiteral("Artist"), 17, 112);
    artistEdit = NewEdit(standard, "artistEdit", 65, 108, 331);
    QLabel* albumLabel = NewLabel(standard, "albumLabel", QStringLiteral("Album"), 17, 142);
    albumEdit = NewEdit(standard, "albumEdit", 65, 138, 331);
    NewBevel(standard, 168);
    QLabel* yearLabel = NewLabel(standard, "yearLabel", QStringLiteral("Year"), 17, 182);
    yearEdit = NewEdit(standard, "yearEdit", 65, 178, 36);
    QLabel* genreLabel = NewLabel(standard, "genreLabel", QStringLiteral("Genre"), 17, 214);
    genreCombo = new QComboBox(standard);
    genreCombo->setObjectName(QStringLiteral("genreCombo"));
    genreCombo->setEditable(false);
    genreCombo->setGeometry(65, 210, 146, genreCombo->sizeHint().height());
    NewBevel(standard, 240);
    QLabel* commentLabel = NewLabel(standard, "commentLabel", QStringLiteral("Comment"), 17, 252);
    commentEdit = NewEdit(standard, "commentEdit", 17, 272, 384);
    // The labels name their fields for screen readers.
    titleLabel->setBuddy(titleEdit);
    artistLabel->setBuddy(artistEdit);
    albumLabel->setBuddy(albumEdit);
    yearLabel->setBuddy(yearEdit);
    genreLabel->setBuddy(genreCombo);
    commentLabel->setBuddy(commentEdit);
    for (QWidget* widget : standard->findChildren<QWidget*>())
        widget->setFont(arial);
    // Each field takes what the tag holds, so that nothing typed is cut off unseen at the save. (The comment
    // shares its last byte with the track number, which a save writes back; its field is left as it was.)
    for (QLineEdit* field : {titleEdit, artistEdit, albumEdit})
        field->setMaxLength(AudioDataWidth::Text);
    yearEdit->setMaxLength(AudioDataWidth::Year);
    QWidget::setTabOrder(titleEdit, artistEdit);
    QWidget::setTabOrder(artistEdit, albumEdit);
    QWidget::setTabOrder(albumEdit, yearEdit);
    QWidget::setTabOrder(yearEdit, genreCombo);
    QWidget::setTabOrder(genreCombo, commentEdit);

    informationView = new QPlainTextEdit(information);
    informationView->setObjectName(QStringLiteral("informationView"));
    informationView->setReadOnly(true);
    informationView->setFont(arial);
    informationView->document()->setDocumentMargin(2);  // the eight lines fit without a scroll bar
    informationView->setGeometry(8, 8, 393, 145);
    informationView->setAccessibleName(QStringLiteral("Information"));
    informationView->setAccessibleDescription(QStringLiteral("The song's MPEG header: version, layer, rate, mode, playing time"));

    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setGeometry(248, 341, 75, 25);
    saveButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(328, 341, 75, 25);
    // Save closes the dialog with OK also when writing fails.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        Guarded([this] { save(); });
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    fillGenres();
}

TagEditorDialog::~TagEditorDialog() = default;

void TagEditorDialog::fillGenres()
{
    // Sorted by name as the items come, each carrying its genre code.
    genreCombo->clear();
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
    for (const char32_t character : text.toUcs4())
        latin1 += character <= 0xFF ? QChar(character) : QChar(u'?');
    return latin1;
}

void TagEditorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { showSong(); });
}

void TagEditorDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        song.reset();
}

void TagEditorDialog::showSong()
{
    tabs->setCurrentWidget(standardPage);
    informationView->clear();
    fileNameView->clear();
    song = std::make_unique<MpegAudioFile>(readHooks_);
    song->SetFileName(songFile);
    const MpegAudioFile& audio = *song;
    artistEdit->setText(audio.Artist());
    fileNameView->setPlainText(NativePath::Readable(audio.FileName()));
    titleEdit->setText(audio.Title());
    yearEdit->setText(audio.Year());
    commentEdit->setText(audio.Comment());
    albumEdit->setText(audio.Album());
    genreCombo->setCurrentIndex(audio.GenreNr() == 255 ? -1 : genreIndex(audio.GenreNr()));
    informationView->setPlainText(InformationLines(audio));
    titleEdit->setFocus();
}

void TagEditorDialog::save()
{
    if (!song)
        return;
    const std::unique_ptr<MpegAudioFile> audio = std::move(song);
    const MpegAudioFile before = *audio;
    audio->SetTitle(latin1Text(titleEdit->text()));
    audio->SetArtist(latin1Text(artistEdit->text()));
    audio->SetYear(latin1Text(yearEdit->text()));
    audio->SetComment(latin1Text(commentEdit->text()));
    audio->SetAlbum(latin1Text(albumEdit->text()));
    if (genreCombo->currentIndex() >= 0)
        audio->SetGenreNr(quint8(genreCombo->currentData().toInt()));
    const FileStatus result = audio->WriteTag();
    if (!result.Ok()) {
        MessageBoxes::Show(QMessageBox::Warning, SaveFailureText(audio->FileName(), result), QMessageBox::Ok,
                           QMessageBox::Ok);
        return;
    }
    emit tagSaved(before, *audio);
}
