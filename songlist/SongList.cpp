#include "songlist/SongList.h"

#include "mpeg/MpegAudioFile.h"
#include "platform/core/NativePath.h"
#include "songlist/SongTotals.h"


#include <utility>

int SongList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int SongList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SongList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Row& row = rows_[index.row()];
    switch (index.column()) {
    case FileNameColumn:
        return NativePath::Readable(row.path);
    case TitleColumn:
        return row.title;
    case DurationColumn:
        return row.duration;
    case QualityColumn:
        return row.quality;
    }
    return {};
}

QVariant SongList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QString names[ColumnCount] = {QStringLiteral("Filename"), QStringLiteral("Title"), QStringLiteral("Duration"),
                                               QStringLiteral("Quality")};
    return section >= 0 && section < ColumnCount ? names[section] : QVariant();
}

SongList::Added SongList::AddFile(const QString& given)
{
    const QString path = NativePath::Resolve(given);
    if (!NativePath::Stat(path).isFile)
        return Added::Missing;
    MpegAudioFile song(readHooks_);
    song.SetFileName(path);
    if (!song.IsValid())
        return Added::NotMp3;
    Append(song, path, song.Length());
    return Added::Yes;
}

void SongList::Append(const MpegAudioFile& song, const QString& caption, qint64 bytes)
{
    totalSeconds_ += song.Duration();
    totalBytes_ += bytes;
    if (holding_) {
        waiting_ << RowOf(song, caption);
        return;
    }
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_ << RowOf(song, caption);
    endInsertRows();
}

void SongList::Hold(bool holding)
{
    Flush();
    holding_ = holding;
}

void SongList::Flush()
{
    if (waiting_.isEmpty())
        return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + waiting_.size() - 1));
    rows_ << std::exchange(waiting_, {});
    endInsertRows();
}

void SongList::RemoveRow(int row)
{
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
}

void SongList::RemoveSong(int row)
{
    MpegAudioFile song;  // a file that cannot be read now counts with nothing; nobody is asked
    song.SetFileName(rows_[row].path);
    totalSeconds_ -= song.Duration();
    totalBytes_ -= SongTotals::QueryFileSize(song.FileName());
    RemoveRow(row);
}

void SongList::ReplaceSong(int row, const MpegAudioFile& before, const MpegAudioFile& after)
{
    rows_[row] = RowOf(after, rows_[row].path);
    totalSeconds_ += after.Duration() - before.Duration();
    totalBytes_ += after.Length() - before.Length();
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void SongList::Clear()
{
    beginResetModel();
    rows_.clear();
    waiting_.clear();
    endResetModel();
    ClearTotals();
}

void SongList::ClearTotals()
{
    totalBytes_ = 0;
    totalSeconds_ = 0;
}

QString SongList::DurationText(qint32 seconds)
{
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); };
    if (seconds >= 100 * 60)
        return QString::number(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
    return twoDigits(seconds / 60) + u':' + twoDigits(seconds % 60);
}

SongList::Row SongList::RowOf(const MpegAudioFile& song, const QString& caption)
{
    return {caption, song.Title(), DurationText(song.Duration()), song.BitRateText(u" kbit")};
}
