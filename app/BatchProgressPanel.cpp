#include "app/BatchProgressPanel.h"

#include "platform/core/MinutesSeconds.h"
#include "platform/core/NativePath.h"
#include "platform/widgets/ErrorGuard.h"
#include "session/BatchSession.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The batch's bar counts in thousandths of the batch's playing time.
constexpr int TotalSteps = 1000;

}  // namespace

BatchProgressPanel::BatchProgressPanel(QWidget* parent) : QGroupBox(QStringLiteral("&Progress"), parent)
{
    setObjectName(QStringLiteral("progressPanel"));
    auto* layout = new QVBoxLayout(this);
    currentSongLabel_ = new QLabel(QStringLiteral("&Current File:"), this);
    currentSongLabel_->setObjectName(QStringLiteral("currentSongLabel"));
    songProgressBar_ = new QProgressBar(this);
    songProgressBar_->setObjectName(QStringLiteral("songProgressBar"));
    songProgressBar_->setAccessibleName(QStringLiteral("Song progress"));
    auto* totalLabel = new QLabel(QStringLiteral("&Total:"), this);
    totalProgressBar_ = new QProgressBar(this);
    totalProgressBar_->setObjectName(QStringLiteral("totalProgressBar"));
    totalProgressBar_->setAccessibleName(QStringLiteral("Batch progress"));
    for (QProgressBar* bar : {songProgressBar_, totalProgressBar_}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    currentSongLabel_->setBuddy(songProgressBar_);
    totalLabel->setBuddy(totalProgressBar_);
    timeLabel_ = new QLabel(this);
    timeLabel_->setObjectName(QStringLiteral("batchTimeLabel"));
    pauseButton_ = new QPushButton(QStringLiteral("P&ause"), this);
    pauseButton_->setObjectName(QStringLiteral("pauseButton"));
    pauseButton_->setCheckable(true);
    stopButton_ = new QPushButton(QStringLiteral("&Stop"), this);
    stopButton_->setObjectName(QStringLiteral("stopButton"));
    stopButton_->setShortcut(Qt::Key_Escape);
    stopButton_->setToolTip(QStringLiteral("Stop decoding (Esc); the song being decoded leaves no file"));
    layout->addWidget(currentSongLabel_);
    layout->addWidget(songProgressBar_);
    layout->addWidget(totalLabel);
    layout->addWidget(totalProgressBar_);
    auto* controls = new QHBoxLayout;
    controls->addWidget(timeLabel_, 1);
    controls->addWidget(pauseButton_);
    controls->addWidget(stopButton_);
    layout->addLayout(controls);
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, [this] { ShowTotal(); });
    hide();
}

void BatchProgressPanel::Follow(BatchSession& session)
{
    session_ = &session;
    connect(&session, &BatchSession::songStarted, this, [this](const QString& output, int number, int count) {
        currentSongLabel_->setText(QStringLiteral("&Exporting: %1 (File %2 of %3)").arg(NativePath::Readable(output)).arg(number).arg(count));
        songProgressBar_->setValue(0);
    });
    connect(&session, &BatchSession::songRangeKnown, songProgressBar_, [this](quint32 range) { songProgressBar_->setMaximum(int(range)); });
    connect(&session, &BatchSession::songProgress, songProgressBar_, [this](quint32 offset) {
        songProgressBar_->setValue(int(offset));
        ShowTotal();
    });
    connect(pauseButton_, &QPushButton::toggled, this, [this](bool paused) {
        Guarded([&] {
            session_->Pause(paused);
            pauseButton_->setText(paused ? QStringLiteral("Res&ume") : QStringLiteral("P&ause"));
        });
    });
    connect(stopButton_, &QPushButton::clicked, this, [this] { Guarded([this] { session_->Stop(); }); });
}

void BatchProgressPanel::Begin()
{
    totalProgressBar_->setRange(0, TotalSteps);
    totalProgressBar_->setValue(0);
    songProgressBar_->setValue(0);
    {
        const QSignalBlocker quiet(pauseButton_);
        pauseButton_->setChecked(false);
        pauseButton_->setText(QStringLiteral("P&ause"));
    }
    timeLabel_->setText(TimeText(0, std::nullopt));
    clock_.start();
    show();
}

void BatchProgressPanel::End()
{
    clock_.stop();
    hide();
}

void BatchProgressPanel::ShowTotal()
{
    const BatchSession::Seconds progress = session_->Progress();
    const double all = progress.done + progress.left;
    totalProgressBar_->setValue(all > 0 ? int(TotalSteps * progress.done / all) : 0);
    const qint64 elapsedMs = session_->ElapsedMs();
    timeLabel_->setText(TimeText(elapsedMs / 1000, BatchSession::SecondsLeft(progress, elapsedMs)));
}

QString BatchProgressPanel::TimeText(qint64 elapsedSeconds, std::optional<qint64> secondsLeft)
{
    const QString elapsed = QStringLiteral("Elapsed ") + QString::fromStdString(MinutesSeconds(elapsedSeconds));
    if (!secondsLeft)
        return elapsed;
    return elapsed + QStringLiteral(", about ") + QString::fromStdString(MinutesSeconds(*secondsLeft)) + QStringLiteral(" left");
}
