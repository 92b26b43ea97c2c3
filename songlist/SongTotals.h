#pragma once
// The numbers of the song list: file sizes, WAV sizes, playing times, and the status-bar texts built from them.
// Sizes are 64-bit, so totals stay right past 4 GiB of WAV files; the texts give them in KiB as "kb".
#include "engine/decoding/SampleFormat.h"

#include <QLocale>
#include <QString>

namespace SongTotals {

// Bytes of the WAV file of a song in `format`: its samples and the 44 bytes of the plain header.
qint64 wavBytes(qint64 seconds, long sampleRate, int channels, WavFormat format = WavFormat::AsSong);

QString songCountText(int rows);
QString selectionEstimateText(qint64 wavBytes, const QLocale& locale = {});
QString totalSpaceText(qint64 wavBytes, const QLocale& locale = {});
QString totalTimeText(qint64 totalSeconds, const QLocale& locale = {});

QString noSelectionText();

}  // namespace SongTotals
