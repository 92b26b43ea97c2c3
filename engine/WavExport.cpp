#include "engine/WavExport.h"

WavExport::WavExport(AudioEngine& player) : player_(player)
{
    connect(&player_, &AudioEngine::inputFailed, this, [this](const QString& reason) { failed(reason); });
    connect(&player_, &AudioEngine::outputFailed, this, [this](const QString& reason) { failed(reason); });
    connect(&player_, &AudioEngine::damageFound, this, [this](const QString& damage) {
        if (listening())
            current_.damage += (current_.damage.isEmpty() ? QString() : QStringLiteral("; ")) + damage;
    });
    connect(&player_, &AudioEngine::outputNoted, this, [this](const QString& note) {
        if (listening())
            current_.note = note;
    });
    connect(&player_, &AudioEngine::outputClipped, this, [this](qint64 samples, double peakDb) {
        if (listening()) {
            current_.clippedSamples = samples;
            current_.peakDb = peakDb;
        }
    });
    connect(&player_, &AudioEngine::outputLimited, this, [this](double reductionDb, double ceilingDbtp) {
        if (listening()) {
            current_.limitedDb = reductionDb;
            current_.limitCeilingDbtp = ceilingDbtp;
        }
    });
    connect(&player_, &AudioEngine::songMeasured, this, [this](double lufs, std::optional<double> truePeakDbtp) {
        if (listening()) {
            current_.songLufs = lufs;
            current_.songTruePeak = truePeakDbtp;
        }
    });
    connect(&player_, &AudioEngine::outputGained, this, [this](double gainDb, const QString& gainNote) {
        if (listening()) {
            current_.gainDb = gainDb;
            current_.gainNote = gainNote;
        }
    });
    connect(&player_, &AudioEngine::outputRenamed, this, [this](const QString& path) {
        if (listening())
            current_.output = path;
    });
    connect(&player_, &AudioEngine::outputCarried, this, [this](const QByteArray& frames, bool joinedOn) {
        if (state_ == State::Closing) {
            current_.carried = frames;
            current_.joinedOn = joinedOn;
        }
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

void WavExport::start(const QString& song, const QString& outputPath, bool replace, EngineGain gain, double gainDb,
                      const QString& samples)
{
    current_ = {};
    current_.song = song;
    current_.output = outputPath;
    player_.setInputName(song);
    player_.outputOpen(QStringLiteral("wav:") + outputPath, replace);
    player_.setGain(gain, gainDb);
    player_.setInputSamples(samples);
    player_.play();
    state_ = State::Decoding;
}

void WavExport::failed(const QString& reason)
{
    if (listening() && current_.error.isEmpty())
        current_.error = reason;
}

void WavExport::abandon()
{
    if (state_ != State::Decoding)
        return;
    player_.stop();
    // From here on listening() is false, so late reports about the stopped song cannot refill the
    // fields cleared below.
    current_.stopped = true;
    current_.error.clear();
    current_.damage.clear();
    current_.note.clear();
    finish();
}

void WavExport::finish()
{
    // A repeated end of stream, or one that arrives after abandon, does not close the output
    // twice.
    if (state_ != State::Decoding)
        return;
    state_ = State::Closing;
    player_.outputClose();
}

void WavExport::finishCarrying(const QByteArray& carried, bool last)
{
    if (state_ != State::Decoding)
        return;
    state_ = State::Closing;
    player_.outputCloseCarrying(carried, last);
}
