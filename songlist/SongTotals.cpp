#include "songlist/SongTotals.h"

#include "platform/core/MinutesSeconds.h"

namespace SongTotals {

qint64 WavBytes(qint64 seconds, qint64 sampleRate, int channels)
{
    return seconds * sampleRate * channels * 2 + 44;
}

QString SongCountText(int rows)
{
    return QStringLiteral("%1 song(s)").arg(rows);
}

QString SelectionEstimateText(qint64 wavBytes, const QLocale& locale)
{
    return QStringLiteral("Approx. Size As WAV: ") + locale.toString(wavBytes / 1024) + QStringLiteral(" kb");
}

QString TotalSpaceText(qint64 wavBytes, const QLocale& locale)
{
    return QStringLiteral("Total Space Needed: ") + locale.toString(wavBytes / 1024) + QStringLiteral(" kb");
}

QString TotalTimeText(qint64 totalSeconds, const QLocale& locale)
{
    return QString::fromStdString(MinutesSeconds(totalSeconds)) + QStringLiteral(" minute(s) or ")
        + locale.toString(double(totalSeconds) / 3600, 'f', 2) + QStringLiteral(" hour(s)");
}

}  // namespace SongTotals
