#pragma once
// The song list without its window: one row per song (the path as listed, title, playing time, quality) and the
// running totals of playing time and file sizes shown in the status bar. A table model, so that any view can
// show it; the main window is one.
#include "mpeg/MpegAudioFile.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class SongList : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { FileNameColumn, TitleColumn, DurationColumn, QualityColumn, ColumnCount };

    // What happens to a file the user adds by name.
    enum class Added { Yes, Missing, NotMp3 };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The hooks of the reads of files added by name.
    void SetReadHooks(const MpegAudioFile::ReadHooks& hooks) { readHooks_ = hooks; }
    // A file by name: added when it exists and is an MP3, its size taken with its header. A name that came with
    // U+FFFD for bytes that are not UTF-8 (Qt's file dialog) is found on disk.
    Added AddFile(const QString& given);
    // A song read elsewhere (a playlist), listed as `caption`; `bytes` is what it adds to the total size.
    void Append(const MpegAudioFile& song, const QString& caption, qint64 bytes);
    // While held, appended rows wait and enter the list together at the next Flush (a view lays out all its rows
    // after each insertion, which makes row-by-row insertion quadratic). The totals count them at once.
    void Hold(bool holding);
    void Flush();
    bool Holding() const { return holding_; }

    QString Path(int row) const { return rows_[row].path; }
    // The row only: a decoded song leaves the list but counts in the totals until its batch ends.
    void RemoveRow(int row);
    // The row, and the file as it is on disk now from the totals.
    void RemoveSong(int row);
    // The row shows `after`; the totals move by the difference to `before`.
    void ReplaceSong(int row, const MpegAudioFile& before, const MpegAudioFile& after);
    void Clear();
    void ClearTotals();

    qint64 TotalBytes() const { return totalBytes_; }
    qint32 TotalSeconds() const { return totalSeconds_; }

    // "mm:ss", minutes going past 59 ("75:00"); from 100 minutes on "h:mm:ss".
    static QString DurationText(qint32 seconds);

private:
    struct Row {
        QString path;
        QString title;
        QString duration;
        QString quality;
    };
    static Row RowOf(const MpegAudioFile& song, const QString& caption);

    MpegAudioFile::ReadHooks readHooks_;
    QList<Row> rows_;
    QList<Row> waiting_;
    bool holding_ = false;
    qint64 totalBytes_ = 0;
    qint32 totalSeconds_ = 0;
};
