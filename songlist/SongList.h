#pragma once
// The song list without its window: one row per song (the path as listed, title, playing time, quality, and why
// its last batch did not write it) and the totals of playing time and WAV sizes of the rows listed, shown in the
// status bar. A file is listed once. A table model, so that any view can show it; the main window is one.
#include "engine/decoding/SampleFormat.h"
#include "mpeg/MpegAudioFile.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>

class SongList : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { FileNameColumn, TitleColumn, DurationColumn, QualityColumn, StatusColumn, ColumnCount };

    // What happens to a file the user adds by name.
    // Unread: the file could not be read and the user gave up at the reader's question, which named it.
    enum class Added { Yes, Missing, NotMp3, Unread, AlreadyListed };
    // A song file read by name: Yes with the song as read, or why not.
    struct FileRead {
        Added result = Added::Missing;
        MpegAudioFile song;
    };
    // A song read for the list, with the folder whose scan found it (below which its WAV file may keep its
    // folder), or none.
    struct FoundSong {
        MpegAudioFile song;
        QString scannedFolder;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads a file by name, on any thread: its header when it exists and is an MP3. A name that came with U+FFFD
    // for bytes that are not UTF-8 (Qt's file dialog) is found on disk. An untagged song is titled by its file name.
    static FileRead readFile(const QString& given, const MpegAudioFile::ReadHooks& hooks = {});
    // A file by name, read here: added when it exists, is an MP3 and is not listed yet.
    Added addFile(const QString& given, const QString& scannedFolder = {});
    // Songs read elsewhere, in one insertion (a view lays out all its rows after each insertion, so that
    // row-by-row insertion of thousands of songs is quadratic); those whose file is listed already are left out.
    // The number added.
    int append(const QList<FoundSong>& songs);

    QString path(int row) const { return rows_[row].path; }
    // The song's folder below the folder scanned ("sub/deeper"); empty when it is that folder, or was not scanned.
    QString subfolder(int row) const;
    qint32 seconds(int row) const { return rows_[row].seconds; }
    qint64 wavBytes(int row) const { return wavBytesOf(rows_[row]); }
    // Why the row's song was not written by the last batch; an empty reason clears it.
    void setStatus(int row, const QString& reason);
    // The row leaves the list and its totals.
    void removeSong(int row);
    // The row shows the song as it is now.
    void replaceSong(int row, const MpegAudioFile& after);
    void clear();

    // The format the WAV sizes are given for.
    void setWavFormat(WavFormat format);
    WavFormat format() const { return format_; }
    // Of the rows listed: bytes of the WAV files, seconds of playing time.
    qint64 totalBytes() const { return totalBytes_; }
    qint32 totalSeconds() const { return totalSeconds_; }

    // "mm:ss", minutes going past 59 ("75:00"); from 100 minutes on "h:mm:ss".
    static QString durationText(qint32 seconds);

signals:
    // The rows shown or their totals changed.
    void totalsChanged();

private:
    struct Row {
        QString path;
        QString title;
        QString duration;
        QString quality;
        QString status;
        QString scannedFolder;
        qint32 seconds = 0;
        qint32 sampleRate = 0;
        qint8 channels = 0;
    };
    static Row rowOf(const MpegAudioFile& song);
    qint64 wavBytesOf(const Row& row) const;
    void addToTotals(const Row& row, int sign);

    QList<Row> rows_;
    QSet<QString> listed_;  // the paths of the rows listed
    WavFormat format_ = WavFormat::AsSong;
    qint64 totalBytes_ = 0;
    qint32 totalSeconds_ = 0;
};
