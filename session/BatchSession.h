#pragma once
// The window's batch: the song list's rows into a conversion. It hands the conversion the rows (with the
// subfolders their folder scan found, where the folder structure is kept), and follows the list while the
// conversion runs: rows added join it, rows removed before their turn leave it. Each written song's row leaves the
// list, in the list's order; a failed or skipped song's row stays with the reason as its status.
#include "session/Conversion.h"
#include "session/DecodeOptions.h"

#include <QObject>
#include <QPersistentModelIndex>

class SongList;

class BatchSession : public QObject {
    Q_OBJECT

public:
    BatchSession(SongList& songs, Conversion& conversion, QObject* parent = nullptr);

    // Starts converting the list into `folder` as `options` say: false when a question was answered with no batch
    // (or a batch runs already). Throws EngineError when an engine cannot start; the batch has then ended.
    bool start(const QString& folder, const Conversion::Questions& ask, const DecodeOptions& options = {});

private:
    Conversion::Song songOf(int row) const;
    void rowsAdded(int first, int last);
    void rowsLeaving(int first, int last);
    void settle(int song, const DecodeBatch::Outcome& outcome);

    SongList& songs_;
    Conversion& conversion_;
    DecodeOptions options_;
    QList<QPersistentModelIndex> rows_;  // of the conversion's songs
    bool removing_ = false;  // a written song's row is being taken out
};
