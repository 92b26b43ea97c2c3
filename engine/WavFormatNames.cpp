/*
 * Gives each WAV format a fixed short name and a translated label, and finds a format by its short
 * name. The lookup has no table of its own: names() lists the short names by the formats' numeric
 * values, and named() takes the position in that list as the format.
 */
#include "engine/WavFormatNames.h"

#include <QCoreApplication>

namespace WavFormatNames {

QString name(WavFormat format)
{
    switch (format) {
    case WavFormat::AudioCd:
        return QStringLiteral("cd");
    case WavFormat::Bits24:
        return QStringLiteral("24bit");
    case WavFormat::Float32:
        return QStringLiteral("float");
    case WavFormat::Mono:
        return QStringLiteral("mono");
    // Shares the final return with values outside the enum. Leaving out a default lets the
    // compiler warn about a format not handled here.
    case WavFormat::AsSong:
        break;
    }
    return QStringLiteral("song");
}

QStringList names()
{
    QStringList names;
    // Relies on the formats being numbered from 0 without gaps.
    for (uint32_t format = 0; format < WavFormatCount; ++format)
        names << name(WavFormat(format));
    return names;
}

std::optional<WavFormat> named(const QString& name)
{
    // The comparison is exact, with case: "cd" is found, "CD" and an empty text give no format.
    const qsizetype index = names().indexOf(name);
    return index < 0 ? std::nullopt : std::optional(WavFormat(index));
}

QString label(WavFormat format)
{
    switch (format) {
    case WavFormat::AudioCd:
        return QCoreApplication::translate("WavFormatNames", "Audio CD (44,100 Hz, 16-bit, stereo)");
    case WavFormat::Bits24:
        return QCoreApplication::translate("WavFormatNames", "24-bit (the song's rate and channels)");
    case WavFormat::Float32:
        return QCoreApplication::translate("WavFormatNames", "32-bit float (the song's rate and channels)");
    case WavFormat::Mono:
        return QCoreApplication::translate("WavFormatNames", "Mono (16-bit, the song's rate)");
    case WavFormat::AsSong:
        break;
    }
    return QCoreApplication::translate("WavFormatNames", "As the song (16-bit, the song's rate and channels)");
}

}  // namespace WavFormatNames
