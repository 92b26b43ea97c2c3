#include "preview/prevU.h"

#include "mpeg/MPEGAudio.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FixedLayout.h"
#include "preview/SeekBar.h"

#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <utility>

namespace {

// "128 kbps, MPEG 1 Audio Layer 3, 44100Hz"; "VBR, ..." for a file with a Xing header.
QString InformationLine(const TMPEGAudio& song)
{
    return QStringLiteral("%1, MPEG %2 Audio Layer %3, %4Hz")
        .arg(song.BitRateText(u" kbps"), song.VersionText())
        .arg(song.LayerNr())
        .arg(song.SampleRate());
}

}  // namespace

TfrmPreview::TfrmPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("MP3 Preview..."));
    setFixedSize(331, 138);
    Player.setObjectName(QStringLiteral("Player"));
    Player.SetPriority(3);
    connect(&Player, &TXaudioPlayer::OnNotifyPlayerState, this,
            [this](TXaudioPlayer*, int state) { Guarded([&] { PlayerNotifyPlayerState(state); }); });
    connect(&Player, &TXaudioPlayer::OnNotifyInputPosition, this,
            [this](TXaudioPlayer*, quint32 offset, quint32) { Guarded([&] { PlayerNotifyInputPosition(offset); }); });

    Edit1 = FixedLayout::NewEdit(this, "Edit1", 88, 12, 225);
    Edit2 = FixedLayout::NewEdit(this, "Edit2", 88, 36, 225);
    const std::pair<QLabel*, QLineEdit*> lines[] = {
        {FixedLayout::NewLabel(this, "Label1", QStringLiteral("&FileName:"), 16, 16), Edit1},
        {FixedLayout::NewLabel(this, "Label2", QStringLiteral("&Information:"), 16, 40), Edit2},
    };
    for (const auto& [label, edit] : lines) {
        label->setBuddy(edit);
        edit->setReadOnly(true);
        FixedLayout::KeepClearOf(edit, label);
    }

    RzTrackBar1 = new SeekBar(this);
    RzTrackBar1->setObjectName(QStringLiteral("RzTrackBar1"));
    RzTrackBar1->setRange(0, 400);
    RzTrackBar1->setValue(0);
    RzTrackBar1->setTickPosition(QSlider::NoTicks);
    RzTrackBar1->setGeometry(16, 72, 305, 25);
    connect(RzTrackBar1, &SeekBar::MouseDown, this, [this] { Guarded([this] { RzTrackBar1MouseDown(); }); });
    connect(RzTrackBar1, &SeekBar::MouseUp, this, [this] { Guarded([this] { RzTrackBar1MouseUp(); }); });

    const struct {
        QPushButton** button;
        const char* name;
        const char* text;
        int left;
        QStyle::StandardPixmap glyph;
        void (TfrmPreview::*handler)();
    } buttons[] = {
        {&ToolbarButton971, "ToolbarButton971", "&Play", 24, QStyle::SP_MediaPlay, &TfrmPreview::ToolbarButton971Click},
        {&ToolbarButton972, "ToolbarButton972", "&Pause", 128, QStyle::SP_MediaPause, &TfrmPreview::ToolbarButton972Click},
        {&ToolbarButton973, "ToolbarButton973", "&Stop", 232, QStyle::SP_MediaStop, &TfrmPreview::ToolbarButton973Click},
    };
    for (const auto& entry : buttons) {
        auto* button = *entry.button = new QPushButton(style()->standardIcon(entry.glyph), QString::fromLatin1(entry.text), this);
        button->setObjectName(QLatin1StringView(entry.name));
        button->setGeometry(entry.left, 104, 81, 22);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { Guarded([&] { (this->*handler)(); }); });
    }
}

void TfrmPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmPreview::FormShow()
{
    TMPEGAudio song;
    song.SetFileName(SongFile);
    Player.Init();
    // Both show their beginning when the text is wider than the edit.
    Edit1->setText(NativePath::Readable(Paths::FileNamePart(SongFile)));
    Edit1->setCursorPosition(0);
    Edit2->setText(InformationLine(song));
    Edit2->setCursorPosition(0);
    Player.InputOpen(SongFile);
    Player.Play();
}

void TfrmPreview::done(int result)
{
    // The window closes also when the engine cannot be started (the error box has said why).
    Guarded([this] { FormClose(); });
    QDialog::done(result);
}

void TfrmPreview::FormClose()
{
    Player.Stop();
}

void TfrmPreview::ToolbarButton971Click()
{
    Player.Play();
}

void TfrmPreview::ToolbarButton972Click()
{
    if (IsPlaying) {
        Player.Pause();
    } else if (IsPaused) {
        Player.InputSeek(quint32(RzTrackBar1->value()), quint32(RzTrackBar1->maximum()));
        Player.Play();
    }
}

void TfrmPreview::ToolbarButton973Click()
{
    Player.Stop();
    RzTrackBar1->setValue(0);
}

void TfrmPreview::RzTrackBar1MouseDown()
{
    seeking_ = true;
    Player.Stop();
}

void TfrmPreview::RzTrackBar1MouseUp()
{
    seeking_ = false;
    Player.InputSeek(quint32(RzTrackBar1->value()), quint32(RzTrackBar1->maximum()));
    Player.Play();
}

void TfrmPreview::PlayerNotifyInputPosition(quint32 offset)
{
    if (!seeking_)
        RzTrackBar1->setValue(int(qMin<quint32>(offset, quint32(RzTrackBar1->maximum()))));
}

void TfrmPreview::PlayerNotifyPlayerState(int state)
{
    switch (state) {
    case TXaudioPlayer::Stopped:
        IsPlaying = IsPaused = false;
        break;
    case TXaudioPlayer::Playing:
        IsPlaying = true;
        break;
    case TXaudioPlayer::Paused:
        IsPlaying = false;
        IsPaused = true;
        break;
    default:
        break;
    }
}
