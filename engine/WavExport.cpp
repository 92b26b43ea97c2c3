#include "engine/WavExport.h"

#include <QCoreApplication>

WavExport::WavExport(AudioEngine& player) : player_(player)
{
    connect(&player_, &AudioEngine::inputFailed, this, [this](const QString& reason) { Failed(reason); });
    connect(&player_, &AudioEngine::outputFailed, this, [this](const QString& reason) { Failed(reason); });
    connect(&player_, &AudioEngine::damageFound, this, [this](const QString& damage) {
        if (busy_)
            current_.damage += (current_.damage.isEmpty() ? QString() : QStringLiteral("; ")) + damage;
    });
    connect(&player_, &AudioEngine::outputNoted, this, [this](const QString& note) {
        if (busy_)
            current_.note = note;
    });
    connect(&player_, &AudioEngine::outputRenamed, this, [this](const QString& path) {
        if (busy_)
            current_.output = path;
    });
}

void WavExport::Start(const QString& song, const QString& outputPath, bool replace)
{
    current_ = {song, outputPath, {}, {}, {}};
    player_.SetInputName(song);
    player_.OutputOpen(QStringLiteral("wav:") + outputPath, replace);
    player_.Play();
    busy_ = true;
}

void WavExport::Failed(const QString& reason)
{
    if (busy_ && current_.error.isEmpty())
        current_.error = reason;
}

WavExport::Outcome WavExport::Abandon()
{
    player_.Stop();
    Outcome outcome = Finish();
    outcome.stopped = true;
    outcome.error.clear();
    outcome.damage.clear();
    outcome.note.clear();
    return outcome;
}

WavExport::Outcome WavExport::Finish()
{
    player_.OutputClose();
    // The close itself may fail (the file cannot be named) or take a numbered name; its notification is queued
    // behind the end of stream.
    QCoreApplication::sendPostedEvents(&player_);
    busy_ = false;
    return current_;
}
