/*
 * Feeds the song list's rows into a conversion and writes each song's result back to its row. The
 * position of an entry in rows_ is the conversion's song number, so both must grow together and
 * entries are not taken out during a batch. The entries are persistent indexes, which follow their
 * rows as the list changes and turn invalid once a row is gone.
 */
#include "session/BatchSession.h"

#include "session/EngineTexts.h"
#include "songlist/SongList.h"

#include <QFileInfo>

BatchSession::BatchSession(SongList& songs, Conversion& conversion, QObject* parent)
    : QObject(parent), songs_(songs), conversion_(conversion)
{
    connect(&conversion_, &Conversion::songStarted, this, [this](int, int song) {
        if (rows_[song].isValid())
            songs_.setStatus(rows_[song].row(), {});
    });
    connect(&conversion_, &Conversion::songSkipped, this, [this](int song, const QString& wav) {
        if (rows_[song].isValid())
            songs_.setStatus(rows_[song].row(), tr("Skipped: %1 exists").arg(QFileInfo(wav).fileName()));
    });
    connect(&conversion_, &Conversion::songSettled, this, &BatchSession::settle);
    connect(&songs_, &SongList::rowsInserted, this, [this](const QModelIndex&, int first, int last) { rowsAdded(first, last); });
    // Must act before the removal: afterwards the indexes are invalid and no longer tell which
    // songs left.
    connect(&songs_, &SongList::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        rowsLeaving(first, last);
    });
    connect(&songs_, &SongList::modelAboutToBeReset, this, [this] { rowsLeaving(0, songs_.rowCount() - 1); });
}

Conversion::Song BatchSession::songOf(int row) const
{
    return {songs_.path(row), options_.keepFolderStructure ? songs_.subfolder(row) : QString(), double(songs_.seconds(row)),
            songs_.wavBytes(row)};
}

bool BatchSession::start(const QString& folder, const Conversion::Questions& ask, const DecodeOptions& options)
{
    if (conversion_.running())
        return false;
    options_ = options;
    QList<Conversion::Song> songs;
    QList<QPersistentModelIndex> rows;
    for (int row = 0; row < songs_.rowCount(); ++row) {
        songs << songOf(row);
        rows << QPersistentModelIndex(songs_.index(row, 0));
    }
    // Set before the conversion starts, as start can already emit songSkipped or songStarted,
    // whose handlers look up rows_.
    rows_ = rows;
    return conversion_.start(folder, songs, options, ask);
}

// Songs added during a batch join it.
void BatchSession::rowsAdded(int first, int last)
{
    if (!conversion_.running())
        return;
    for (int row = first; row <= last; ++row) {
        // New rows take the next song numbers wherever they were inserted: in a batch of five,
        // rows added at 1 and 2 become songs 5 and 6.
        rows_ << QPersistentModelIndex(songs_.index(row, 0));
        conversion_.add(songOf(row));
    }
}

// Rows the user removes during a batch leave it.
void BatchSession::rowsLeaving(int first, int last)
{
    // removing_ marks a removal made by settle, which would otherwise withdraw the song just
    // written.
    if (!conversion_.running() || removing_)
        return;
    for (qsizetype song = 0; song < rows_.size(); ++song)
        if (rows_[song].isValid() && rows_[song].row() >= first && rows_[song].row() <= last)
            conversion_.withdraw(int(song));
}

// A song's end, in the list's order: a written song's row leaves the list; a failed one stays with its reason, a
// stopped one as it was. A row the user removed meanwhile is gone already.
void BatchSession::settle(int song, const DecodeBatch::Outcome& outcome)
{
    const QPersistentModelIndex row = rows_[song];
    if (outcome.stopped || !row.isValid())
        return;
    if (outcome.error.isEmpty()) {
        removing_ = true;
        // The row is looked up now, since earlier removals move it: once song 0 has left, song 1
        // stands at row 0.
        songs_.removeSong(row.row());
        removing_ = false;
    } else {
        songs_.setStatus(row.row(), tr("Failed: ") + EngineTexts::translated(outcome.error));
    }
}
