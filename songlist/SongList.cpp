/*
 * Holds the songs as table rows and keeps the set of listed files and the two totals in step with
 * them. A file added by name is read by readFile and then goes through append, the one place where
 * rows enter. Each change to the rows adjusts the totals and then emits totalsChanged. Rows store
 * display text beside the raw numbers, from which WAV sizes are worked out for the current format.
 */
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
        return NativePath::readable(row.path);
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
QString listedKey(const QString& path)
{
    // The path is cleaned as text, so "/m/a/../x.mp3" becomes "/m/x.mp3"; symbolic links are not
    // followed, and a link and its target count as two files.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

SongList::FileRead SongList::readFile(const QString& given, const MpegAudioFile::ReadHooks& hooks)
{
    const QString path = NativePath::resolve(given);
    if (!NativePath::stat(path).isFile)
        return {Added::Missing, {}};
    FileRead read{Added::Yes, MpegAudioFile(hooks)};
    read.song.setUnknownTitle({});
    read.song.setAutoLoad(false);
    read.song.setFileName(path);
    // Cancellation is tested first, so that a read the user gave up is not reported as a file that
    // is no MP3.
    if (read.song.readData().type() == FileStatus::Kind::Cancelled)
        read.result = Added::Unread;
    else if (!read.song.isValid())
        read.result = Added::NotMp3;
    return read;
}

SongList::Added SongList::addFile(const QString& given, const QString& scannedFolder)
{
    // A listed file is turned away before the cost of reading it. One that has vanished from disk
    // passes on to readFile, which answers Missing.
    if (const QString path = NativePath::resolve(given); NativePath::stat(path).isFile && listed_.contains(listedKey(path)))
        return Added::AlreadyListed;
    FileRead read = readFile(given);
    if (read.result != Added::Yes)
        return read.result;
    append({{std::move(read.song), scannedFolder}});
    return Added::Yes;
}

int SongList::append(const QList<FoundSong>& songs)
{
    QList<Row> added;
    for (const FoundSong& found : songs) {
        const QString key = listedKey(found.song.fileName());
        if (listed_.contains(key))
            continue;
        // The key goes in at once, so a file that occurs twice in the same batch is also added
        // only once.
        listed_.insert(key);
        Row row = rowOf(found.song);
        row.scannedFolder = found.scannedFolder;
        addToTotals(row, +1);
        added << row;
    }
    if (added.isEmpty())
        return 0;
    // The last row is inclusive: 3 songs added to 10 rows are rows 10 to 12. An empty batch has
    // returned above, since it would give a last row before the first.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + added.size() - 1));
    rows_ << added;
    endInsertRows();
    emit totalsChanged();
    return int(added.size());
}

void SongList::addToTotals(const Row& row, int sign)
{
    totalSeconds_ += sign * row.seconds;
    totalBytes_ += sign * wavBytesOf(row);
}

QString SongList::subfolder(int row) const
{
    const Row& song = rows_[row];
    if (song.scannedFolder.isEmpty())
        return {};
    // With "/music" scanned, "/music/a/b/x.mp3" gives "a/b", "/music/x.mp3" gives "." and a song
    // outside gives a path starting with ".."; the last two count as no subfolder.
    const QString sub = QDir(song.scannedFolder).relativeFilePath(QFileInfo(song.path).path());
    return sub == QLatin1StringView(".") || sub.startsWith(QLatin1StringView("..")) ? QString() : sub;
}

void SongList::setStatus(int row, const QString& reason)
{
    rows_[row].status = reason;
    emit dataChanged(index(row, StatusColumn), index(row, StatusColumn));
}

void SongList::removeSong(int row)
{
    beginRemoveRows({}, row, row);
    // The totals and the key are taken from the row, so both steps must come before it is removed.
    addToTotals(rows_[row], -1);
    listed_.remove(listedKey(rows_[row].path));
    rows_.removeAt(row);
    endRemoveRows();
    emit totalsChanged();
}

void SongList::replaceSong(int row, const MpegAudioFile& after)
{
    // The old row's share has to leave the totals before the row is overwritten, as its numbers
    // are gone afterwards.
    addToTotals(rows_[row], -1);
    rows_[row] = rowOf(after);
    addToTotals(rows_[row], +1);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit totalsChanged();
}

void SongList::clear()
{
    beginResetModel();
    rows_.clear();
    listed_.clear();
    totalBytes_ = 0;
    totalSeconds_ = 0;
    endResetModel();
    emit totalsChanged();
}

QString SongList::durationText(qint32 seconds)
{
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); };
    // 5999 seconds still give "99:59", while 6000 give "1:40:00".
    if (seconds >= 100 * 60)
        return QString::number(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
    return twoDigits(seconds / 60) + u':' + twoDigits(seconds % 60);
}

SongList::Row SongList::rowOf(const MpegAudioFile& song)
{
    // The values follow the order of Row's fields; the two empty ones are the status and the
    // scanned folder, which append fills in afterwards.
    return {song.fileName(), song.title(), durationText(song.duration()), song.bitRateText(u" kbit"), {}, {}, song.duration(),
            qint32(song.sampleRate()), qint8(song.channels())};
}

qint64 SongList::wavBytesOf(const Row& row) const
{
    return SongTotals::wavBytes(row.seconds, row.sampleRate, row.channels, format_);
}

void SongList::setWavFormat(WavFormat format)
{
    // addToTotals subtracts sizes in the current format, so the byte total must be summed anew
    // with every change of it; the seconds do not depend on the format.
    format_ = format;
    totalBytes_ = 0;
    for (const Row& row : rows_)
        totalBytes_ += wavBytesOf(row);
    emit totalsChanged();
}
