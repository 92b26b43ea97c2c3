#include "preview/PreviewWindow.h"

#include "mpeg/MpegAudioFile.h"
#include "platform/core/MinutesSeconds.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/ThemeIcon.h"
#include "preview/SeekBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// "128 kbps, MPEG 1 Audio Layer 3, 44100Hz"; "VBR, ..." for a file with a Xing header.
QString informationLine(const MpegAudioFile& song)
{
    return QStringLiteral("%1, MPEG %2 Audio Layer %3, %4Hz")
        .arg(song.bitRateText(u" kbps"), song.versionText())
        .arg(song.layerNr())
        .arg(song.sampleRate());
}

}  // namespace

PreviewWindow::PreviewWindow(MpegAudioFile::ReadHooks readHooks, QWidget* parent)
    : QDialog(parent), readHooks_(std::move(readHooks))
{
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(tr("MP3 Preview..."));
    player.setObjectName(QStringLiteral("player"));
    player.setPriority(3);
    connect(&player, &EnginePlayer::stateChanged, this,
            [this](AudioEngine::State state) { guarded([&] { playerStateChanged(state); }); });
    connect(&player, &EnginePlayer::positionChanged, this,
            [this](quint32 offset, quint32) { guarded([&] { showPosition(offset); }); });
    // The time from the engine's clock: a step of the seek bar is several seconds of a long song.
    connect(&player, &EnginePlayer::timeChanged, this, [this](quint32 milliseconds) {
        if (!seeking_)
            showTime(milliseconds / 1000);
    });

    // Laid out by Qt, so that the window follows the desktop's font and scaling: the two lines, the seek bar with
    // the time below it, the three buttons.
    auto* layout = new QVBoxLayout(this);
    auto* lines = new QGridLayout;
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* labelName;
        const char* label;
    } fields[] = {
        {&fileNameEdit, "fileNameEdit", "fileNameLabel", QT_TR_NOOP("&FileName:")},
        {&informationEdit, "informationEdit", "informationLabel", QT_TR_NOOP("&Information:")},
    };
    for (int row = 0; row < 2; ++row) {
        auto* label = new QLabel(tr(fields[row].label), this);
        label->setObjectName(QLatin1StringView(fields[row].labelName));
        auto* edit = *fields[row].edit = new QLineEdit(this);
        edit->setObjectName(QLatin1StringView(fields[row].name));
        edit->setReadOnly(true);
        label->setBuddy(edit);
        lines->addWidget(label, row, 0);
        lines->addWidget(edit, row, 1);
    }
    layout->addLayout(lines);

    seekSlider = new SeekBar(this);
    seekSlider->setObjectName(QStringLiteral("seekSlider"));
    seekSlider->setAccessibleName(tr("Position"));
    seekSlider->setAccessibleDescription(tr("Where the song plays; move it to go there"));
    seekSlider->setRange(0, 400);
    seekSlider->setValue(0);
    seekSlider->setTickPosition(QSlider::NoTicks);
    layout->addSpacing(8);
    layout->addWidget(seekSlider);
    connect(seekSlider, &SeekBar::mouseDown, this, [this] { guarded([this] { seekStarted(); }); });
    connect(seekSlider, &SeekBar::mouseUp, this, [this] { guarded([this] { seekReleased(); }); });
    // Where the seek bar stands in the song, and the song's length: "1:23 / 4:05".
    timeLabel = new QLabel(this);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(timeLabel);
    // Moved by the user: the time of the point chosen.
    connect(seekSlider, &QSlider::valueChanged, this, [this](int value) {
        showTime(qint64(songSeconds_) * value / std::max(1, seekSlider->maximum()));
    });

    const struct {
        QPushButton** button;
        const char* name;
        const char* text;
        const char* icon;  // a freedesktop icon name
        void (PreviewWindow::*handler)();
    } buttons[] = {
        {&playButton, "playButton", QT_TR_NOOP("&Play"), "media-playback-start", &PreviewWindow::play},
        {&pauseButton, "pauseButton", QT_TR_NOOP("P&ause"), "media-playback-pause", &PreviewWindow::togglePause},
        {&stopButton, "stopButton", QT_TR_NOOP("&Stop"), "media-playback-stop", &PreviewWindow::stop},
    };
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    for (const auto& entry : buttons) {
        auto* button = *entry.button = new QPushButton(themeIcon(QLatin1StringView(entry.icon)), tr(entry.text), this);
        button->setObjectName(QLatin1StringView(entry.name));
        button->setAutoDefault(false);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { guarded([&] { (this->*handler)(); }); });
    }
    resize(std::max(331, sizeHint().width()), sizeHint().height());
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { startPlaying(); });
}

void PreviewWindow::startPlaying()
{
    MpegAudioFile song(readHooks_);
    song.setFileName(songFile);
    player.init();
    // Both show their beginning when the text is wider than the edit.
    fileNameEdit->setText(NativePath::readable(Paths::fileNamePart(songFile)));
    fileNameEdit->setCursorPosition(0);
    informationEdit->setText(informationLine(song));
    informationEdit->setCursorPosition(0);
    // The information line is shown whole: the window grows to it.
    QStyleOptionFrame frame;
    frame.initFrom(informationEdit);
    const int textWidth = informationEdit->fontMetrics().horizontalAdvance(informationEdit->text());
    informationEdit->setMinimumWidth(
        style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(textWidth + 8, informationEdit->height()), informationEdit).width());
    if (width() < sizeHint().width())
        resize(sizeHint().width(), height());
    songSeconds_ = song.duration();
    showTime(0);
    player.inputOpen(songFile);
    player.play();
}

void PreviewWindow::done(int result)
{
    // The window closes also when the engine cannot be started (the error box has said why).
    guarded([this] { stopPlaying(); });
    QDialog::done(result);
}

// The sound stream closes with the window, so that it does not linger in the desktop's mixer.
void PreviewWindow::stopPlaying()
{
    player.stop();
    player.outputClose();
}

void PreviewWindow::play()
{
    player.play();
}

void PreviewWindow::togglePause()
{
    if (isPlaying) {
        player.pause();
    } else if (isPaused) {
        player.inputSeek(quint32(seekSlider->value()), quint32(seekSlider->maximum()));
        player.play();
    }
}

void PreviewWindow::stop()
{
    player.stop();
    seekSlider->setValue(0);
}

void PreviewWindow::seekStarted()
{
    seeking_ = true;
    player.stop();
}

void PreviewWindow::seekReleased()
{
    seeking_ = false;
    player.inputSeek(quint32(seekSlider->value()), quint32(seekSlider->maximum()));
    player.play();
}

void PreviewWindow::showTime(qint64 at)
{
    timeLabel->setText(QString::fromStdString(minutesSeconds(at)) + QStringLiteral(" / ")
                       + QString::fromStdString(minutesSeconds(songSeconds_)));
}

void PreviewWindow::showPosition(quint32 offset)
{
    if (seeking_)
        return;
    // The engine's clock shows the time.
    const QSignalBlocker quiet(seekSlider);
    seekSlider->setValue(int(qMin<quint32>(offset, quint32(seekSlider->maximum()))));
}

void PreviewWindow::playerStateChanged(AudioEngine::State state)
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
