/*
 * Shows a running Conversion: a row for each of the first engines, a count of the other busy ones,
 * and the progress and time of the whole batch. follow must come before batchBegins, because the
 * button handlers and showTotal use conversion_ without a check. The conversion's signals then
 * bring the data: progress reports are only stored in songs_, and the refresh_ timer moves the
 * bars later, while clock_ renews the time each second. batchBegins clears what the last batch
 * left and starts the clock; batchEnds stops both timers and hides the panel.
 */
#include "app/BatchProgressPanel.h"

#include "platform/core/MinutesSeconds.h"
#include "platform/core/NativePath.h"
#include "platform/widgets/ErrorGuard.h"
#include "session/Conversion.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The batch's bar counts in thousandths of the batch's playing time.
constexpr int TotalSteps = 1000;
// Songs shown with a bar of their own; the others decoded at the same time are counted in one line.
constexpr int SongsShown = 2;

}  // namespace

// Builds what does not depend on the conversion. The rows for songs wait for follow, because only
// there is the number of engines known.
BatchProgressPanel::BatchProgressPanel(QWidget* parent) : QGroupBox(tr("&Progress"), parent)
{
    setObjectName(QStringLiteral("progressPanel"));
    auto* layout = new QVBoxLayout(this);
    auto* totalLabel = new QLabel(tr("T&otal:"), this);
    totalProgressBar_ = new QProgressBar(this);
    totalProgressBar_->setObjectName(QStringLiteral("totalProgressBar"));
    totalProgressBar_->setAccessibleName(tr("Batch progress"));
    totalProgressBar_->setAccessibleDescription(tr("The playing time of the batch decoded so far"));
    totalProgressBar_->setTextVisible(false);
    totalLabel->setBuddy(totalProgressBar_);
    timeLabel_ = new QLabel(this);
    timeLabel_->setObjectName(QStringLiteral("batchTimeLabel"));
    pauseButton_ = new QPushButton(tr("Pa&use"), this);
    pauseButton_->setObjectName(QStringLiteral("pauseButton"));
    // The checked state is the paused state, so the toggled signal alone tells the conversion to
    // pause or resume.
    pauseButton_->setCheckable(true);
    stopButton_ = new QPushButton(tr("&Stop"), this);
    stopButton_->setObjectName(QStringLiteral("stopButton"));
    stopButton_->setToolTip(tr("Stop decoding (Esc); the songs being decoded leave no file"));
    // The menu's items press the buttons; their shortcuts work wherever the focus is in the window.
    pauseAction_ = new QAction(tr("Pa&use"), this);
    pauseAction_->setObjectName(QStringLiteral("pauseAction"));
    pauseAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    pauseAction_->setShortcutContext(Qt::WindowShortcut);
    // Disabled outside a batch, so that the shortcuts have nothing to trigger then; batchBegins
    // and batchEnds switch both actions.
    pauseAction_->setEnabled(false);
    // The action flips the button instead of calling the conversion, so menu, shortcut and mouse
    // all end in the one toggled handler that follow connects.
    connect(pauseAction_, &QAction::triggered, pauseButton_, &QPushButton::toggle);
    stopAction_ = new QAction(tr("&Stop"), this);
    stopAction_->setObjectName(QStringLiteral("stopAction"));
    stopAction_->setShortcut(Qt::Key_Escape);
    stopAction_->setShortcutContext(Qt::WindowShortcut);
    stopAction_->setEnabled(false);
    connect(stopAction_, &QAction::triggered, stopButton_, &QPushButton::click);
    // The batch's label and bar come first in the layout for now; follow inserts the song rows
    // above them by index.
    layout->addWidget(totalLabel);
    layout->addWidget(totalProgressBar_);
    auto* controls = new QHBoxLayout;
    controls->addWidget(timeLabel_, 1);
    controls->addWidget(pauseButton_);
    controls->addWidget(stopButton_);
    layout->addLayout(controls);
    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("batchClock"));
    // Renews the elapsed time even while no engine reports anything, as during a long pause
    // between reports.
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { showTotal(); });
    refresh_ = new QTimer(this);
    // The first report starts the timer and those within the next 100 ms only store their
    // positions, so reports cause at most about ten updates a second.
    refresh_->setSingleShot(true);
    refresh_->setInterval(100);
    connect(refresh_, &QTimer::timeout, this, [this] { refresh(); });
    hide();
}

// To be called once for a panel: a second call would add another set of rows and connect every
// signal again.
void BatchProgressPanel::follow(Conversion& conversion)
{
    conversion_ = &conversion;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // One engine gives one row; with eight, jobs 0 and 1 get rows and jobs 2 to 7 go to
    // showOthers. From here on, songs_.size() is the border between the two kinds.
    for (int job = 0; job < std::min(conversion.jobs(), SongsShown); ++job) {
        // The first song's label keeps the access key to the bars.
        const QString suffix = job == 0 ? QString() : QString::number(job + 1);
        Song song{new QLabel(job == 0 ? tr("&Current File:") : QString(), this), new QProgressBar(this)};
        song.label->setObjectName(QStringLiteral("currentSongLabel") + suffix);
        song.bar->setObjectName(QStringLiteral("songProgressBar") + suffix);
        song.bar->setAccessibleName(tr("Song progress %1").arg(job + 1));
        song.bar->setAccessibleDescription(tr("How far the song is decoded"));
        song.bar->setTextVisible(false);
        song.label->setBuddy(song.bar);
        // A long path is cut at the window's edge rather than widening the window; the tooltip has it whole.
        song.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Each row takes two places from the top: job 0 has 0 and 1, job 1 has 2 and 3. With two
        // rows the line for the others lands at 4, just above the batch's label.
        layout->insertWidget(2 * job, song.label);
        layout->insertWidget(2 * job + 1, song.bar);
        songs_ << song;
    }
    moreSongsLabel_ = new QLabel(this);
    moreSongsLabel_->setObjectName(QStringLiteral("moreSongsLabel"));
    moreSongsLabel_->hide();
    layout->insertWidget(2 * int(songs_.size()), moreSongsLabel_);
    connect(&conversion, &Conversion::songStarted, this, [this](int job, int, const QString& output, int number, int count) {
        if (job >= songs_.size())
            return showOthers(job, true);
        const QString text = tr("Exporting: %1 (File %2 of %3)").arg(NativePath::readable(output)).arg(number).arg(count);
        songs_[job].label->setText(job == 0 ? u'&' + text : text);
        songs_[job].label->setToolTip(text);
        // Cleared before the refresh below, which would otherwise draw the position stored for
        // this engine's previous song.
        songs_[job].position = 0;
        refresh();  // the batch's bar, with the songs done so far
    });
    // The range and the later offsets go to the bar unscaled, so both have to be in the same unit.
    connect(&conversion, &Conversion::songRangeKnown, this, [this](int job, quint32 range) {
        if (job < songs_.size())
            songs_[job].bar->setMaximum(int(range));
    });
    connect(&conversion, &Conversion::songProgress, this, [this](int job, quint32 offset) {
        if (job < songs_.size())
            songs_[job].position = int(offset);
        // A timer that is already running is left alone. Restarting it at each report would push
        // the update back again and again while reports come quickly.
        if (!refresh_->isActive())
            refresh_->start();
    });
    // An album's songs measured before the first is written: said where the first song shows, the batch's bar moving.
    connect(&conversion, &Conversion::songMeasured, this, [this](int measured, int count) {
        if (!songs_.isEmpty())
            songs_[0].label->setText(tr("Measuring loudness: %1 of %2 songs").arg(QLocale().toString(measured), QLocale().toString(count)));
        if (!refresh_->isActive())
            refresh_->start();
    });
    // An engine with no song left shows none.
    connect(&conversion, &Conversion::jobIdle, this, [this](int job) { showIdle(job); });
    connect(pauseButton_, &QPushButton::toggled, this, [this](bool paused) {
        guarded([&] {
            conversion_->pause(paused);
            pauseButton_->setText(paused ? tr("Res&ume") : tr("Pa&use"));
            pauseAction_->setText(pauseButton_->text());
        });
    });
    connect(stopButton_, &QPushButton::clicked, this, [this] { guarded([this] { conversion_->stop(); }); });
}

// Resets everything one batch can leave behind, since batchEnds hides the panel without clearing
// it.
void BatchProgressPanel::batchBegins()
{
    totalProgressBar_->setRange(0, TotalSteps);
    totalProgressBar_->setValue(0);
    for (int job = 0; job < songs_.size(); ++job)
        showIdle(job);
    // The loop above reaches only the engines with rows, so the set of the others is emptied here.
    othersBusy_.clear();
    moreSongsLabel_->hide();
    {
        // Unchecking a button left on pause would emit toggled, and its handler would call pause
        // on the conversion. The signal is held back for that reason, and the caption that the
        // handler would have changed is set by hand.
        const QSignalBlocker quiet(pauseButton_);
        pauseButton_->setChecked(false);
        pauseButton_->setText(tr("Pa&use"));
    }
    pauseAction_->setText(pauseButton_->text());
    pauseAction_->setEnabled(true);
    stopAction_->setEnabled(true);
    timeLabel_->setText(timeText(0, std::nullopt));
    clock_->start();
    show();
}

void BatchProgressPanel::showIdle(int job)
{
    if (job >= songs_.size())
        return showOthers(job, false);
    songs_[job].label->setText(job == 0 ? tr("&Current File:") : QString());
    // Sets the stored position together with the bar; with the bar alone, the next refresh would
    // bring the old value back.
    songs_[job].bar->setValue(songs_[job].position = 0);
}

// A set of job numbers rather than a counter, so an engine reported idle twice, or idle without
// having been busy, does not upset the count. With jobs 2 and 3 busy the line speaks of two songs,
// and it goes when the set is empty.
void BatchProgressPanel::showOthers(int job, bool busy)
{
    if (busy)
        othersBusy_.insert(job);
    else
        othersBusy_.remove(job);
    moreSongsLabel_->setText(tr("... and %n more song(s) being decoded", nullptr, int(othersBusy_.size())));
    moreSongsLabel_->setVisible(!othersBusy_.isEmpty());
}

void BatchProgressPanel::batchEnds()
{
    clock_->stop();
    // A report just before the end may have left this timer running, and it would still fire into
    // the hidden panel.
    refresh_->stop();
    pauseAction_->setEnabled(false);
    stopAction_->setEnabled(false);
    hide();
}

// Draws the stored positions of all rows at once, then the batch's figures, so that the bars move
// together.
void BatchProgressPanel::refresh()
{
    for (const Song& song : std::as_const(songs_))
        song.bar->setValue(song.position);
    showTotal();
}

void BatchProgressPanel::showTotal()
{
    // Until the batch has started (its questions may still be open), the last batch's figures are not its own.
    if (!conversion_->running())
        return;
    const Conversion::Seconds progress = conversion_->progress();
    const double all = progress.done + progress.left;
    // The share of the playing time already done: 90 seconds done and 210 left give 1000 * 90 /
    // 300 = 300 steps. A total of zero shows an empty bar instead of dividing by it.
    totalProgressBar_->setValue(all > 0 ? int(TotalSteps * progress.done / all) : 0);
    // Read once, so that the elapsed time and the estimate of the time left rest on the same
    // moment.
    const qint64 elapsedMs = conversion_->elapsedMs();
    timeLabel_->setText(timeText(elapsedMs / 1000, Conversion::secondsLeft(progress, elapsedMs)));
}

// Without an estimate the text gives the elapsed time alone, as at the start of a batch, where
// batchBegins passes none.
QString BatchProgressPanel::timeText(qint64 elapsedSeconds, std::optional<qint64> secondsLeft)
{
    const QString elapsed = QString::fromStdString(minutesSeconds(elapsedSeconds));
    if (!secondsLeft)
        return tr("Elapsed %1").arg(elapsed);
    return tr("Elapsed %1, about %2 left").arg(elapsed, QString::fromStdString(minutesSeconds(*secondsLeft)));
}
