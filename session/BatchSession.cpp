#include "session/BatchSession.h"

#include "engine/AudioEngine.h"
#include "platform/core/Paths.h"
#include "songlist/SongList.h"

BatchSession::BatchSession(SongList& songs, AudioEngine& engine, QObject* parent)
    : QObject(parent), songs_(songs), batch_(engine)
{
    connect(&engine, &AudioEngine::stateChanged, this, [this](int state) {
        try {
            batch_.PlayerState(state);
        } catch (const EngineError& error) {
            emit engineFailed(error.Message());
        }
    });
    connect(&engine, &AudioEngine::rangeChanged, this, [this](quint32 range) {
        if (Running())
            emit songRangeKnown(range);
    });
    connect(&engine, &AudioEngine::positionChanged, this, [this](quint32 offset, quint32 range) {
        if (Running())
            emit songProgress(offset, range);
    });
    connect(&batch_, &DecodeBatch::SongFinished, this, &BatchSession::SongDone);
    connect(&batch_, &DecodeBatch::Finished, this, &BatchSession::Finish);
}

bool BatchSession::Start(const QString& folder, const ExistingFilesQuestion& askAboutExistingFiles)
{
    if (Running())
        return false;
    songs_.Flush();
    WavNames::RemoveStaleParts(folder);
    QStringList songs;
    for (int row = 0; row < songs_.rowCount(); ++row)
        songs << songs_.Path(row);
    // Nothing is replaced that the user has not said may be.
    WavNames::ExistingFiles existing = WavNames::ExistingFiles::KeepBoth;
    if (const QStringList taken = WavNames::Existing(folder, songs); !taken.isEmpty()) {
        QStringList names;
        for (const QString& song : taken)
            names << Paths::WavFileName(song);
        names.removeDuplicates();  // songs of one name share one existing file
        const std::optional<WavNames::ExistingFiles> answer = askAboutExistingFiles(folder, names);
        if (!answer)
            return false;
        existing = *answer;
    }
    names_.emplace(folder, existing);
    report_ = {};
    batch_.Start([this] { return NextSong(); });
    return true;
}

// Always the first row; none when the list is empty.
std::optional<DecodeBatch::Song> BatchSession::NextSong()
{
    songs_.Flush();
    if (songs_.rowCount() == 0)
        return std::nullopt;
    const QString song = songs_.Path(0);
    const QString output = names_->For(song);
    decodingRow_ = QPersistentModelIndex(songs_.index(0, 0));
    // Songs finished plus the rows still listed, this one among them: right also when the list changes.
    emit songStarted(output, report_.Finished() + 1, report_.Finished() + songs_.rowCount());
    return DecodeBatch::Song{song, output, names_->Replaces()};
}

// The row of the song that ended leaves the list, unless the user has removed it meanwhile.
void BatchSession::SongDone(const DecodeBatch::Outcome& outcome)
{
    report_.Add(outcome);
    if (decodingRow_.isValid())
        songs_.RemoveRow(decodingRow_.row());
    decodingRow_ = QPersistentModelIndex();
    emit songFinished(report_.Finished());
}

void BatchSession::Finish()
{
    names_.reset();
    songs_.ClearTotals();
    emit finished();
}
