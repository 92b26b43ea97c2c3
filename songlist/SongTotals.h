#pragma once
// The numbers of the song list: file sizes, WAV size estimates, playing times, and the status-bar texts built
// from them. Sizes are 64-bit, so totals stay right past 2 GiB of MP3 files.
#include <QLocale>
#include <QString>

namespace SongTotals {

// The size in bytes of the file (0 for a folder) at the path taken against the current folder; -1 when nothing
// of that name exists.
qint64 QueryFileSize(const QString& path);
// Kilobytes of the WAV file made from an MP3 file of that size: (bytes div 1024) x 11.
qint64 WavEstimateKb(qint64 bytes);

QString SongCountText(int rows);
QString SelectionEstimateText(qint64 bytes, const QLocale& locale = {});
QString TotalSpaceText(qint64 totalBytes, const QLocale& locale = {});
QString TotalTimeText(qint64 totalSeconds, const QLocale& locale = {});

inline const QString NoSelectionText = QStringLiteral("Approx. Size As WAV: [n/a]");

}  // namespace SongTotals
