#include "preview/PreviewWindow.h"

#include "mpeg/MpegAudioFile.h"
#include "platform/core/MinutesSeconds.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FixedLayout.h"
#include "preview/SeekBar.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {

// "128 kbps, MPEG 1 Audio Layer 3, 44100Hz"; "VBR, ..." for a file with a Xing header.
QString InformationLine(const MpegAudioFile& song)
{
    return QStringLiteral("%1, MPEG %2 Audio Layer %3, %4Hz")
        .arg(song.BitRateText(u" kbps"), song.VersionText())
        .arg(song.LayerNr())
        .arg(song.SampleRate());
}

}  // namespace

PreviewWindow::PreviewWindow(MpegAudioFile::ReadHooks readHooks, QWidget* parent)
    : QDialog(parent), readHooks_(std::move(readHooks))
{
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(QStringLiteral("MP3 Preview..."));
    setFixedSize(331, 156);
    player.setObjectName(QStringLiteral("player"));
    player.SetPriority(3);
    connect(&player, &EnginePlayer::stateChanged, this,
            [this](int state) { Guarded([&] { playerStateChanged(state); }); });
    connect(&player, &EnginePlayer::positionChanged, this,
            [this](quint32 offset, quint32) { Guarded([&] { showPosition(offset); }); });

    fileNameEdit = FixedLayout::NewEdit(this, "fileNameEdit", 88, 12, 225);
    informationEdit = FixedLayout::NewEdit(this, "informationEdit", 88, 36, 225);
    const std::pair<QLabel*, QLineEdit*> lines[] = {
        {FixedLayout::NewLabel(this, "fileNameLabel", QStringLiteral("&FileName:"), 16, 16), fileNameEdit},
        {FixedLayout::NewLabel(this, "informationLabel", QStringLiteral("&Information:"), 16, 40), informationEdit},
    };
    for (const auto& [label, edit] : lines) {
        label->setBuddy(edit);
        edit->setReadOnly(true);
        FixedLayout::KeepClearOf(edit, label);
    }

    seekSlider = new SeekBar(this);
    seekSlider->setObjectName(QStringLiteral("seekSlider"));
    seekSlider->setAccessibleName(QStringLiteral("Position"));
    seekSlider->setAccessibleDescription(QStringLiteral("Where the song plays; move it to go there"));
    seekSlider->setRange(0, 400);
    seekSlider->setValue(0);
    seekSlider->setTickPosition(QSlider::NoTicks);
    seekSlider->setGeometry(16, 72, 305, 25);
    connect(seekSlider, &SeekBar::MouseDown, this, [this] { Guarded([this] { seekStarted(); }); });
    connect(seekSlider, &SeekBar::MouseUp, this, [this] { Guarded([this] { seekReleased(); }); });
    // Where the seek bar stands in the song, and the song's length: "1:23 / 4:05".
    timeLabel = new QLabel(this);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeLabel->setGeometry(16, 98, 305, 18);
    connect(seekSlider, &QSlider::valueChanged, this, [this] { showTime(); });

    const struct {
        QPushButton** button;
        const char* name;
        const char* text;
        int left;
        QStyle::StandardPixmap glyph;
        void (PreviewWindow::*handler)();
    } buttons[] = {
        {&playButton, "playButton", "&Play", 24, QStyle::SP_MediaPlay, &PreviewWindow::play},
        {&pauseButton, "pauseButton", "P&ause", 128, QStyle::SP_MediaPause, &PreviewWindow::togglePause},
        {&stopButton, "stopButton", "&Stop", 232, QStyle::SP_MediaStop, &PreviewWindow::stop},
    };
    for (const auto& entry : buttons) {
        auto* button = *entry.button = new QPushButton(style()->standardIcon(entry.glyph), QString::fromLatin1(entry.text), this);
        button->setObjectName(QLatin1StringView(entry.name));
        button->setGeometry(entry.left, 122, 81, 22);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { Guarded([&] { (this->*handler)(); }); });
    }
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { startPlaying(); });
}

void PreviewWindow::startPlaying()
{
    MpegAudioFile song(readHooks_);
    song.SetFileName(songFile);
    player.Init();
    // Both show their beginning when the text is wider than the edit.
    fileNameEdit->setText(NativePath::Readable(Paths::FileNamePart(songFile)));
    fileNameEdit->setCursorPosition(0);
    informationEdit->setText(InformationLine(song));
    informationEdit->setCursorPosition(0);
    songSeconds_ = song.Duration();
    showTime();
    player.InputOpen(songFile);
    player.Play();
}

void PreviewWindow::done(int result)
{
    // The window closes also when the engine cannot be started (the error box has said why).
    Guarded([this] { stopPlaying(); });
    QDialog::done(result);
}

// The sound stream closes with the window, so that it does not linger in the desktop's mixer.
void PreviewWindow::stopPlaying()
{
    player.Stop();
    player.OutputClose();
}

void PreviewWindow::play()
{
    player.Play();
}

void PreviewWindow::togglePause()
{
    if (isPlaying) {
        player.Pause();
    } else if (isPaused) {
        player.InputSeek(quint32(seekSlider->value()), quint32(seekSlider->maximum()));
        player.Play();
    }
}

void PreviewWindow::stop()
{
    player.Stop();
    seekSlider->setValue(0);
}

void PreviewWindow::seekStarted()
{
    seeking_ = true;
    player.Stop();
}

void PreviewWindow::seekReleased()
{
    seeking_ = false;
    player.InputSeek(quint32(seekSlider->value()), quint32(seekSlider->maximum()));
    player.Play();
}

void PreviewWindow::showTime()
{
    const qint64 at = qint64(songSeconds_) * seekSlider->value() / std::max(1, seekSlider->maximum());
    timeLabel->setText(QString::fromStdString(MinutesSeconds(at)) + QStringLiteral(" / ")
                       + QString::fromStdString(MinutesSeconds(songSeconds_)));
}

void PreviewWindow::showPosition(quint32 offset)
{
    if (!seeking_)
        seekSlider->setValue(int(qMin<quint32>(offset, quint32(seekSlider->maximum()))));
}

void PreviewWindow::playerStateChanged(int state)
{
    switch (state) {
    case EnginePlayer::Stopped:
        isPlaying = isPaused = false;
        break;
    case EnginePlayer::Playing:
        isPlaying = true;
        break;
    case EnginePlayer::Paused:
        isPlaying = false;
        isPaused = true;
        break;
    default:
        break;
    }
}
