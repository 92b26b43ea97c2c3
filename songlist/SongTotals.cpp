/*
 * Estimates how much space and time songs take and turns row counts, byte counts and seconds into
 * translated display texts.
 */
#include "songlist/SongTotals.h"

#include "platform/core/MinutesSeconds.h"

#include <QCoreApplication>

namespace SongTotals {

qint64 wavBytes(qint64 seconds, long sampleRate, int channels, WavFormat format)
{
    const PcmFormat written = wavFormatOf(format, sampleRate, channels);
    // The 64-bit seconds come first, so the whole product is 64-bit: 180 seconds at a written rate
    // of 44100 with 4-byte blocks give 31752044 bytes.
    return seconds * written.rate * written.blockAlign() + 44;
}

QString noSelectionText()
{
    return QCoreApplication::translate("SongTotals", "Approx. Size As WAV: [n/a]");
}

QString songCountText(int rows)
{
    return QCoreApplication::translate("SongTotals", "%1 song(s)").arg(rows);
}

QString selectionEstimateText(qint64 wavBytes, const QLocale& locale)
{
    return QCoreApplication::translate("SongTotals", "Approx. Size As WAV: %1 kb").arg(locale.toString(wavBytes / 1024));
}

QString totalSpaceText(qint64 wavBytes, const QLocale& locale)
{
    return QCoreApplication::translate("SongTotals", "Total Space Needed: %1 kb").arg(locale.toString(wavBytes / 1024));
}

QString totalTimeText(qint64 totalSeconds, const QLocale& locale)
{
    // Both arguments go in at once; 5400 seconds show as 1.50 hours in an English locale.
    return QCoreApplication::translate("SongTotals", "%1 minute(s) or %2 hour(s)")
        .arg(QString::fromStdString(minutesSeconds(totalSeconds)), locale.toString(double(totalSeconds) / 3600, 'f', 2));
}

}  // namespace SongTotals
