#pragma once
// The numbers of the song list: file sizes, WAV sizes, playing times, and the status-bar texts built from them.
// Sizes are 64-bit, so totals stay right past 4 GiB of WAV files; the texts give them in KiB as "kb".
#include <QLocale>
#include <QString>

namespace SongTotals {

// Bytes of the 16-bit WAV file of a song: its samples and the 44-byte header.
qint64 WavBytes(qint64 seconds, qint64 sampleRate, int channels);

QString SongCountText(int rows);
QString SelectionEstimateText(qint64 wavBytes, const QLocale& locale = {});
QString TotalSpaceText(qint64 wavBytes, const QLocale& locale = {});
QString TotalTimeText(qint64 totalSeconds, const QLocale& locale = {});

QString NoSelectionText();

}  // namespace SongTotals
