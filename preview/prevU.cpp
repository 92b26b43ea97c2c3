#include "prevU.h"

#include "FixedLayout.h"

#include <QPushButton>
#include <QSlider>
#include <QStyle>

TfrmPreview::TfrmPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("MP3 Preview..."));
    setFixedSize(331, 138);
    Player.setObjectName(QStringLiteral("Player"));

    Edit1 = FixedLayout::NewEdit(this, "Edit1", 88, 12, 225);
    Edit2 = FixedLayout::NewEdit(this, "Edit2", 88, 36, 225);
    FixedLayout::NewLabel(this, "Label1", QStringLiteral("&FileName:"), 16, 16)->setBuddy(Edit1);
    FixedLayout::NewLabel(this, "Label2", QStringLiteral("&Information:"), 16, 40)->setBuddy(Edit2);
    for (QLineEdit* edit : {Edit1, Edit2})
        edit->setReadOnly(true);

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
