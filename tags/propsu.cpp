/*
 * Shows and edits the ID3v1 tag of one song in a dialog of fixed size. The constructor places the
 * widgets by coordinates and FormCreate() fills the genre list once. When the program shows the
 * dialog, FormShow() reads the file named by SongFile into MPEGAudio, so SongFile must be set
 * first. btnSaveClick() moves that reader out, sets its fields from the widgets, writes the tag
 * and emits TagSaved() if that worked. Hiding the dialog frees a reader that is still there.
 */
#include "tags/propsu.h"

#include "mpeg/GenreNames.h"
#include "mpeg/MPEGAudio.h"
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

// Runs from 8 to 409, which leaves the same 8 pixels at the right of the 417 wide dialog as at the
// left.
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
QString InformationLines(const TMPEGAudio& audio)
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

// Expects a result other than 0. The -1 has to be caught first: qt_error_string() takes it to mean
// the last system error, not a missing file. Other values are passed to it as system error codes.
QString SaveFailureText(const QString& path, qint32 result)
{
    const QString reason = result == -1 ? QStringLiteral("the file no longer exists") : qt_error_string(result);
    return QStringLiteral("The tag could not be saved to %1: %2.\n\nNothing was written.")
        .arg(Paths::FileNamePart(path), reason);
}

}  // namespace

TfrmProps::TfrmProps(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProps"));
    setWindowTitle(QStringLiteral("File Information"));
    // The positions below are made for this size: the tabs end at 329 and the buttons reach from
    // 341 to 366. Changing one means checking the others.
    setFixedSize(417, 373);

    pgTabs = new QTabWidget(this);
    pgTabs->setObjectName(QStringLiteral("pgTabs"));
    pgTabs->setGeometry(0, 0, 417, 329);
    auto* standard = pgStandard = new QWidget;
    standard->setObjectName(QStringLiteral("pgStandard"));
    auto* information = new QWidget;
    information->setObjectName(QStringLiteral("pgInformation"));
    pgTabs->addTab(standard, QStringLiteral("Standard"));
    pgTabs->addTab(information, QStringLiteral("Information"));

    QFont arial(QStringLiteral("Arial"), 9);
    auto* image = new QLabel(standard);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(32, 32));
    image->setGeometry(16, 16, 32, 32);
    lblFilename = new QPlainTextEdit(standard);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    lblFilename->setReadOnly(true);
    lblFilename->setFrameShape(QFrame::NoFrame);
    lblFilename->setFocusPolicy(Qt::NoFocus);
    lblFilename->setBackgroundRole(QPalette::Window);
    lblFilename->viewport()->setAutoFillBackground(false);
    lblFilename->setGeometry(56, 16, 337, 41);
    NewBevel(standard, 64);
    NewLabel(standard, "Label1", QStringLiteral("Title"), 17, 82);
    edTitle = NewEdit(standard, "edTitle", 65, 78, 331);
    NewLabel(standard, "Label2", QStringLiteral("Artist"), 17, 112);
    edArtist = NewEdit(standard, "edArtist", 65, 108, 331);
    NewLabel(standard, "Label3", QStringLiteral("Album"), 17, 142);
    edAlbum = NewEdit(standard, "edAlbum", 65, 138, 331);
    NewBevel(standard, 168);
    NewLabel(standard, "Label4", QStringLiteral("Year"), 17, 182);
    edYear = NewEdit(standard, "edYear", 65, 178, 36);
    NewLabel(standard, "Label5", QStringLiteral("Genre"), 17, 214);
    cbGenres = new QComboBox(standard);
    cbGenres->setObjectName(QStringLiteral("cbGenres"));
    cbGenres->setEditable(false);
    cbGenres->setGeometry(65, 210, 146, cbGenres->sizeHint().height());
    NewBevel(standard, 240);
    NewLabel(standard, "Label6", QStringLiteral("Comment"), 17, 252);
    edComment = NewEdit(standard, "edComment", 17, 272, 384);
    // Runs after the last widget of the page is made, because only children that exist by now get
    // the font. The Information page is not below this one, so its view gets the font by itself.
    for (QWidget* widget : standard->findChildren<QWidget*>())
        widget->setFont(arial);
    QWidget::setTabOrder(edTitle, edArtist);
    QWidget::setTabOrder(edArtist, edAlbum);
    QWidget::setTabOrder(edAlbum, edYear);
    QWidget::setTabOrder(edYear, cbGenres);
    QWidget::setTabOrder(cbGenres, edComment);

    mmInfo = new QPlainTextEdit(information);
    mmInfo->setObjectName(QStringLiteral("mmInfo"));
    mmInfo->setReadOnly(true);
    mmInfo->setFont(arial);
    mmInfo->document()->setDocumentMargin(2);  // the eight lines fit without a scroll bar
    mmInfo->setGeometry(8, 8, 393, 145);

    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // Save ends at 248 + 75 = 323, 5 pixels before Cancel, which ends at 403.
    btnSave->setGeometry(248, 341, 75, 25);
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(328, 341, 75, 25);
    // Save closes the dialog with OK also when writing fails.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // accept() stands outside the guarded call, so the dialog also closes after an error that
        // Guarded() handles.
        Guarded([this] { btnSaveClick(); });
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the genre box made above.
    FormCreate();
}

// Defined here, where the class TMPEGAudio is complete. The header only declares it, and a
// unique_ptr cannot delete an incomplete type, so this must not move into the header.
TfrmProps::~TfrmProps() = default;

void TfrmProps::FormCreate()
{
    // Sorted by name as the items come, each carrying its genre code.
    cbGenres->clear();
    for (int code = 0; code < GenreCount; ++code) {
        const QString name = QString::fromLatin1(GenreNames[code]);
        int at = 0;
        // Equal names compare as 0 and are passed over, so the one with the lower code comes
        // first, and the list position differs from the code that the item carries.
        while (at < cbGenres->count() && cbGenres->itemText(at).compare(name, Qt::CaseInsensitive) <= 0)
            ++at;
        cbGenres->insertItem(at, name, code);
    }
}

int TfrmProps::FindGenreIndex(int code) const
{
    return cbGenres->findData(code);
}

QString TfrmProps::Latin1Text(const QString& text)
{
    QString latin1;
    // Works on whole code points: a character outside the 16-bit range takes two units in a
    // QString but becomes a single "?". U+00FF is the last one kept.
    for (const char32_t character : text.toUcs4())
        latin1 += character <= 0xFF ? QChar(character) : QChar(u'?');
    return latin1;
}

void TfrmProps::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimized window sends a spontaneous event, which must not reload the song over
    // the user's edits.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmProps::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Minimizing leaves the reader in place, since Save needs it when the window is back.
    if (!event->spontaneous())
        MPEGAudio.reset();
}

void TfrmProps::FormShow()
{
    pgTabs->setCurrentWidget(pgStandard);
    mmInfo->clear();
    lblFilename->clear();
    // The earlier reader, if one is left, is replaced, so the fields show what the file holds now.
    MPEGAudio = std::make_unique<TMPEGAudio>();
    MPEGAudio->SetFileName(SongFile);
    const TMPEGAudio& audio = *MPEGAudio;
    edArtist->setText(audio.Artist());
    lblFilename->setPlainText(NativePath::Readable(audio.FileName()));
    edTitle->setText(audio.Title());
    edYear->setText(audio.Year());
    edComment->setText(audio.Comment());
    edAlbum->setText(audio.Album());
    // 255 clears the selection, and so does a code that the list lacks, for which FindGenreIndex()
    // gives -1.
    cbGenres->setCurrentIndex(audio.GenreNr() == 255 ? -1 : FindGenreIndex(audio.GenreNr()));
    mmInfo->setPlainText(InformationLines(audio));
    edTitle->setFocus();
}

void TfrmProps::btnSaveClick()
{
    if (!MPEGAudio)
        return;
    // Emptying the member makes a second call before the next showing return at once, and keeps
    // the song alive here if the dialog is hidden while the message box is open.
    const std::unique_ptr<TMPEGAudio> audio = std::move(MPEGAudio);
    const TMPEGAudio before = *audio;
    // Characters outside Latin-1 are replaced without a question. The reader is changed even if
    // the write then fails, but it is dropped at the end of this call.
    audio->SetTitle(Latin1Text(edTitle->text()));
    audio->SetArtist(Latin1Text(edArtist->text()));
    audio->SetYear(Latin1Text(edYear->text()));
    audio->SetComment(Latin1Text(edComment->text()));
    audio->SetAlbum(Latin1Text(edAlbum->text()));
    // No selection leaves the genre number as read; its empty data would otherwise turn into code
    // 0.
    if (cbGenres->currentIndex() >= 0)
        audio->SetGenreNr(quint8(cbGenres->currentData().toInt()));
    const qint32 result = audio->WriteTag();
    if (result != 0) {
        MessageBoxes::Show(QMessageBox::Warning, SaveFailureText(audio->FileName(), result), QMessageBox::Ok,
                           QMessageBox::Ok);
        return;
    }
    // The signal is sent after a successful write only. Its arguments live until this method
    // returns, so a directly connected slot copies what it keeps.
    emit TagSaved(before, *audio);
}
