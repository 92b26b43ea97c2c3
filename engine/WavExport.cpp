#include "engine/WavExport.h"

WavExport::WavExport(AudioEngine& player) : player_(player)
{
    connect(&player_, &AudioEngine::inputFailed, this, [this](const QString& reason) { Failed(reason); });
    connect(&player_, &AudioEngine::outputFailed, this, [this](const QString& reason) { Failed(reason); });
    connect(&player_, &AudioEngine::damageFound, this, [this](const QString& damage) {
        if (Listening())
            current_.damage += (current_.damage.isEmpty() ? QString() : QStringLiteral("; ")) + damage;
    });
    connect(&player_, &AudioEngine::outputNoted, this, [this](const QString& note) {
        if (Listening())
            current_.note = note;
    });
    connect(&player_, &AudioEngine::outputRenamed, this, [this](const QString& path) {
        if (Listening())
            current_.output = path;
    });
    // Queued: the song ends after the call that closed it has returned, whichever engine reports it.
    connect(
        &player_, &AudioEngine::outputClosed, this,
        [this] {
            if (state_ != State::Closing)
                return;
            state_ = State::Idle;
            emit finished(current_);
        },
        Qt::QueuedConnection);
}

void WavExport::Start(const QString& song, const QString& outputPath, bool replace)
{
    current_ = {song, outputPath, {}, {}, {}};
    player_.SetInputName(song);
    player_.OutputOpen(QStringLiteral("wav:") + outputPath, replace);
    player_.Play();
    state_ = State::Decoding;
}

void WavExport::Failed(const QString& reason)
{
    if (Listening() && current_.error.isEmpty())
        current_.error = reason;
}

void WavExport::Abandon()
{
    if (state_ != State::Decoding)
        return;
    player_.Stop();
    current_.stopped = true;
    current_.error.clear();
    current_.damage.clear();
    current_.note.clear();
    Finish();
}

void WavExport::Finish()
{
    if (state_ != State::Decoding)
        return;
    state_ = State::Closing;
    player_.OutputClose();
}
