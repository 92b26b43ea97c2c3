#include "propsu.h"

#include "FixedLayout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

}  // namespace

TfrmProps::TfrmProps(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProps"));
    setWindowTitle(QStringLiteral("File Information"));
    setFixedSize(417, 373);

    pgTabs = new QTabWidget(this);
    pgTabs->setObjectName(QStringLiteral("pgTabs"));
    pgTabs->setGeometry(0, 0, 417, 329);
    auto* standard = new QWidget;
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
    mmInfo->setGeometry(8, 8, 393, 145);

    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(248, 341, 75, 25);
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(328, 341, 75, 25);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
