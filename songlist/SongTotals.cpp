#include "songlist/SongTotals.h"

#include "platform/core/MinutesSeconds.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

namespace SongTotals {

qint64 QueryFileSize(const QString& path)
{
    const NativePath::Info info = NativePath::Stat(Paths::FullPath(path));
    return info.exists ? info.size : -1;
}

qint64 WavEstimateKb(qint64 bytes)
{
    return bytes / 1024 * 11;
}

QString SongCountText(int rows)
{
    return QStringLiteral("%1 song(s)").arg(rows);
}

QString SelectionEstimateText(qint64 bytes, const QLocale& locale)
{
    return QStringLiteral("Approx. Size As WAV: ") + locale.toString(WavEstimateKb(bytes)) + QStringLiteral(" kb");
}

QString TotalSpaceText(qint64 totalBytes, const QLocale& locale)
{
    return QStringLiteral("Total Space Needed: ") + locale.toString(WavEstimateKb(totalBytes)) + QStringLiteral(" kb");
}

QString TotalTimeText(qint64 totalSeconds, const QLocale& locale)
{
    return QString::fromStdString(MinutesSeconds(totalSeconds)) + QStringLiteral(" minute(s) or ")
        + locale.toString(double(totalSeconds) / 3600, 'f', 2) + QStringLiteral(" hour(s)");
}

}  // namespace SongTotals
