#include "songlist/SongTotals.h"

#include "platform/core/MinutesSeconds.h"

#include <QCoreApplication>

namespace SongTotals {

qint64 WavBytes(qint64 seconds, long sampleRate, int channels, WavFormat format)
{
    const PcmFormat written = WavFormatOf(format, sampleRate, channels);
    return seconds * written.rate * written.BlockAlign() + 44;
}

QString NoSelectionText()
{
    return QCoreApplication::translate("SongTotals", "Approx. Size As WAV: [n/a]");
}

QString SongCountText(int rows)
{
    return QCoreApplication::translate("SongTotals", "%1 song(s)").arg(rows);
}

QString SelectionEstimateText(qint64 wavBytes, const QLocale& locale)
{
    return QCoreApplication::translate("SongTotals", "Approx. Size As WAV: %1 kb").arg(locale.toString(wavBytes / 1024));
}

QString TotalSpaceText(qint64 wavBytes, const QLocale& locale)
{
    return QCoreApplication::translate("SongTotals", "Total Space Needed: %1 kb").arg(locale.toString(wavBytes / 1024));
}

QString TotalTimeText(qint64 totalSeconds, const QLocale& locale)
{
    return QCoreApplication::translate("SongTotals", "%1 minute(s) or %2 hour(s)")
        .arg(QString::fromStdString(MinutesSeconds(totalSeconds)), locale.toString(double(totalSeconds) / 3600, 'f', 2));
}

}  // namespace SongTotals
