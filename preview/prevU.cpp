#include "prevU.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

TfrmPreview::TfrmPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("MP3 Preview..."));
    setFixedSize(331, 138);
    Player.setObjectName(QStringLiteral("Player"));

    auto* label1 = new QLabel(QStringLiteral("&FileName:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(16, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setGeometry(88, 12, 225, Edit1->sizeHint().height());
    label1->setBuddy(Edit1);
    auto* label2 = new QLabel(QStringLiteral("&Information:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->move(16, 40);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setGeometry(88, 36, 225, Edit2->sizeHint().height());
    label2->setBuddy(Edit2);

    RzTrackBar1 = new QSlider(Qt::Horizontal, this);
    RzTrackBar1->setObjectName(QStringLiteral("RzTrackBar1"));
    RzTrackBar1->setRange(0, 400);
    RzTrackBar1->setValue(0);
    RzTrackBar1->setTickPosition(QSlider::NoTicks);
    RzTrackBar1->setGeometry(16, 72, 305, 25);

    const struct {
        QPushButton** button;
        const char* name;
        const char* text;
        int left;
        QStyle::StandardPixmap glyph;
    } buttons[] = {
        {&ToolbarButton971, "ToolbarButton971", "&Play", 24, QStyle::SP_MediaPlay},
        {&ToolbarButton972, "ToolbarButton972", "&Pause", 128, QStyle::SP_MediaPause},
        {&ToolbarButton973, "ToolbarButton973", "&Stop", 232, QStyle::SP_MediaStop},
    };
    for (const auto& entry : buttons) {
        *entry.button = new QPushButton(style()->standardIcon(entry.glyph), QString::fromLatin1(entry.text), this);
        (*entry.button)->setObjectName(QLatin1StringView(entry.name));
        (*entry.button)->setGeometry(entry.left, 104, 81, 22);
    }
}
