#include "songlist/SongList.h"

#include "mpeg/MpegAudioFile.h"
#include "platform/core/NativePath.h"
#include "songlist/SongTotals.h"

#include <QDir>
#include <QFileInfo>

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
    case StatusColumn:
        return row.status;
    }
    return {};
}

QVariant SongList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QString names[ColumnCount] = {tr("Filename"), tr("Title"), tr("Duration"),
                                               tr("Quality"), tr("Status")};
    return section >= 0 && section < ColumnCount ? names[section] : QVariant();
}

namespace {

// One file, however it was named (relative, with "." or ".." steps).
QString ListedKey(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

SongList::FileRead SongList::ReadFile(const QString& given, const MpegAudioFile::ReadHooks& hooks)
{
    const QString path = NativePath::Resolve(given);
    if (!NativePath::Stat(path).isFile)
        return {Added::Missing, {}};
    FileRead read{Added::Yes, MpegAudioFile(hooks)};
    read.song.SetUnknownTitle({});
    read.song.SetAutoLoad(false);
    read.song.SetFileName(path);
    if (read.song.ReadData().Type() == FileStatus::Kind::Cancelled)
        read.result = Added::Unread;
    else if (!read.song.IsValid())
        read.result = Added::NotMp3;
    return read;
}

SongList::Added SongList::AddFile(const QString& given, const QString& scannedFolder)
{
    if (const QString path = NativePath::Resolve(given); NativePath::Stat(path).isFile && listed_.contains(ListedKey(path)))
        return Added::AlreadyListed;
    FileRead read = ReadFile(given);
    if (read.result != Added::Yes)
        return read.result;
    Append({{std::move(read.song), scannedFolder}});
    return Added::Yes;
}

int SongList::Append(const QList<FoundSong>& songs)
{
    QList<Row> added;
    for (const FoundSong& found : songs) {
        const QString key = ListedKey(found.song.FileName());
        if (listed_.contains(key))
            continue;
        listed_.insert(key);
        Row row = RowOf(found.song);
        row.scannedFolder = found.scannedFolder;
        Count(row, +1);
        added << row;
    }
    if (added.isEmpty())
        return 0;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + added.size() - 1));
    rows_ << added;
    endInsertRows();
    emit totalsChanged();
    return int(added.size());
}

void SongList::Count(const Row& row, int sign)
{
    totalSeconds_ += sign * row.seconds;
    totalBytes_ += sign * WavBytesOf(row);
}

QString SongList::Subfolder(int row) const
{
    const Row& song = rows_[row];
    if (song.scannedFolder.isEmpty())
        return {};
    const QString sub = QDir(song.scannedFolder).relativeFilePath(QFileInfo(song.path).path());
    return sub == QLatin1StringView(".") || sub.startsWith(QLatin1StringView("..")) ? QString() : sub;
}

void SongList::SetStatus(int row, const QString& reason)
{
    rows_[row].status = reason;
    emit dataChanged(index(row, StatusColumn), index(row, StatusColumn));
}

void SongList::RemoveRow(int row)
{
    beginRemoveRows({}, row, row);
    Count(rows_[row], -1);
    listed_.remove(ListedKey(rows_[row].path));
    rows_.removeAt(row);
    endRemoveRows();
    emit totalsChanged();
}

void SongList::ReplaceSong(int row, const MpegAudioFile& after)
{
    Count(rows_[row], -1);
    rows_[row] = RowOf(after);
    Count(rows_[row], +1);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit totalsChanged();
}

void SongList::Clear()
{
    beginResetModel();
    rows_.clear();
    listed_.clear();
    totalBytes_ = 0;
    totalSeconds_ = 0;
    endResetModel();
    emit totalsChanged();
}

QString SongList::DurationText(qint32 seconds)
{
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); };
    if (seconds >= 100 * 60)
        return QString::number(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
    return twoDigits(seconds / 60) + u':' + twoDigits(seconds % 60);
}

SongList::Row SongList::RowOf(const MpegAudioFile& song)
{
    return {song.FileName(), song.Title(), DurationText(song.Duration()), song.BitRateText(u" kbit"), {}, {}, song.Duration(),
            qint32(song.SampleRate()), qint8(song.Channels())};
}

qint64 SongList::WavBytesOf(const Row& row) const
{
    return SongTotals::WavBytes(row.seconds, row.sampleRate, row.channels, format_);
}

void SongList::SetWavFormat(WavFormat format)
{
    format_ = format;
    totalBytes_ = 0;
    for (const Row& row : rows_)
        totalBytes_ += WavBytesOf(row);
    emit totalsChanged();
}
