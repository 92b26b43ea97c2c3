#include "app/BatchProgressPanel.h"

#include "platform/core/NativePath.h"
#include "session/BatchSession.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

BatchProgressPanel::BatchProgressPanel(QWidget* parent) : QGroupBox(QStringLiteral("&Progress"), parent)
{
    setObjectName(QStringLiteral("progressPanel"));
    auto* layout = new QVBoxLayout(this);
    currentSongLabel = new QLabel(QStringLiteral("&Current File:"), this);
    currentSongLabel->setObjectName(QStringLiteral("currentSongLabel"));
    songProgressBar = new QProgressBar(this);
    songProgressBar->setObjectName(QStringLiteral("songProgressBar"));
    auto* totalLabel = new QLabel(QStringLiteral("&Total:"), this);
    totalProgressBar = new QProgressBar(this);
    totalProgressBar->setObjectName(QStringLiteral("totalProgressBar"));
    for (QProgressBar* bar : {songProgressBar, totalProgressBar}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    currentSongLabel->setBuddy(songProgressBar);
    totalLabel->setBuddy(totalProgressBar);
    layout->addWidget(currentSongLabel);
    layout->addWidget(songProgressBar);
    layout->addWidget(totalLabel);
    layout->addWidget(totalProgressBar);
    hide();
}

void BatchProgressPanel::Follow(const BatchSession& session)
{
    connect(&session, &BatchSession::songStarted, this, [this](const QString& output, int number, int count) {
        totalProgressBar->setMaximum(count);
        currentSongLabel->setText(QStringLiteral("&Exporting: %1 (File %2 of %3)").arg(NativePath::Readable(output)).arg(number).arg(count));
    });
    connect(&session, &BatchSession::songRangeKnown, songProgressBar, [this](quint32 range) { songProgressBar->setMaximum(int(range)); });
    connect(&session, &BatchSession::songProgress, songProgressBar, [this](quint32 offset) { songProgressBar->setValue(int(offset)); });
    connect(&session, &BatchSession::songFinished, totalProgressBar, &QProgressBar::setValue);
}

void BatchProgressPanel::Begin(int songCount)
{
    totalProgressBar->setRange(0, songCount);
    totalProgressBar->setValue(0);
    show();
}
