#include "engine/WavFormatNames.h"

#include <QCoreApplication>
#include <QLocale>

namespace WavFormatNames {

QString name(WavFormat format)
{
    if (isCustom(format))
        return QStringLiteral("custom");
    switch (format) {
    case WavFormat::AudioCd:
        return QStringLiteral("cd");
    case WavFormat::Bits24:
        return QStringLiteral("24bit");
    case WavFormat::Float32:
        return QStringLiteral("float");
    case WavFormat::Mono:
        return QStringLiteral("mono");
    case WavFormat::Video:
        return QStringLiteral("video");
    case WavFormat::Speech:
        return QStringLiteral("speech");
    case WavFormat::Phone:
        return QStringLiteral("phone");
    case WavFormat::Sampler:
        return QStringLiteral("sampler");
    case WavFormat::Broadcast:
        return QStringLiteral("broadcast");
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
    if (isCustom(format)) {
        const PcmFormat shape = customShape(format);
        const QLocale locale;
        const QString rate = shape.rate != 0 ? QCoreApplication::translate("WavFormatNames", "%1 Hz").arg(locale.toString(qlonglong(shape.rate)))
                                             : QCoreApplication::translate("WavFormatNames", "the song's rate");
        const QString channels = shape.channels == 1   ? QCoreApplication::translate("WavFormatNames", "mono")
                                 : shape.channels == 2 ? QCoreApplication::translate("WavFormatNames", "stereo")
                                                       : QCoreApplication::translate("WavFormatNames", "the song's channels");
        return QCoreApplication::translate("WavFormatNames", "Custom (%1, %2, %3)").arg(rate, channels, sampleLabel(shape.encoding));
    }
    switch (format) {
    case WavFormat::AudioCd:
        return QCoreApplication::translate("WavFormatNames", "Audio CD (44,100 Hz, 16-bit, stereo)");
    case WavFormat::Bits24:
        return QCoreApplication::translate("WavFormatNames", "24-bit (the song's rate and channels)");
    case WavFormat::Float32:
        return QCoreApplication::translate("WavFormatNames", "32-bit float (the song's rate and channels)");
    case WavFormat::Mono:
        return QCoreApplication::translate("WavFormatNames", "Mono (16-bit, the song's rate)");
    case WavFormat::Video:
        return QCoreApplication::translate("WavFormatNames", "Video editing (48 kHz, 24-bit, stereo)");
    case WavFormat::Speech:
        return QCoreApplication::translate("WavFormatNames", "Speech recognition (16 kHz, mono, 16-bit)");
    case WavFormat::Phone:
        return QCoreApplication::translate("WavFormatNames", "Telephone (8 kHz, mono, G.711 mu-law)");
    case WavFormat::Sampler:
        return QCoreApplication::translate("WavFormatNames", "Sampler and DJ player (44.1 kHz, 16-bit, stereo, plain)");
    case WavFormat::Broadcast:
        return QCoreApplication::translate("WavFormatNames", "Broadcast Wave (48 kHz, 24-bit, EBU R128)");
    case WavFormat::AsSong:
        break;
    }
    return QCoreApplication::translate("WavFormatNames", "As the song (16-bit, the song's rate and channels)");
}

QString purpose(WavFormat format)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("WavFormatNames", text); };
    if (isCustom(format))
        return tr("Any rate, channels and samples, as chosen below.");
    switch (format) {
    case WavFormat::AudioCd:
        return tr("For burning audio CDs, and for most players.");
    case WavFormat::Bits24:
        return tr("For editing: room below the loudest sound.");
    case WavFormat::Float32:
        return tr("For editing: nothing clipped, however loud.");
    case WavFormat::Mono:
        return tr("One channel, for speech and small speakers.");
    case WavFormat::Video:
        return tr("For a video project: 44.1 kHz sound drifts out of sync in a 48 kHz project.");
    case WavFormat::Speech:
        return tr("For speech recognition (whisper.cpp, Vosk), which takes 16 kHz mono alone.");
    case WavFormat::Phone:
        return tr("For telephone systems and hold music: names without spaces, files up to 4 MB.");
    case WavFormat::Sampler:
        return tr("For samplers and DJ players: no tags, names in plain letters.");
    case WavFormat::Broadcast:
        return tr("For broadcasting: -23 LUFS, -1 dBTP, loudness and origin in a bext chunk.");
    case WavFormat::AsSong:
        break;
    }
    return tr("The decoder's own samples, nothing changed.");
}

QStringList sampleNames()
{
    return {QStringLiteral("16"), QStringLiteral("24"), QStringLiteral("32"), QStringLiteral("float"), QStringLiteral("ulaw"),
            QStringLiteral("alaw"), QStringLiteral("8")};
}

QString sampleLabel(int encoding)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("WavFormatNames", text); };
    switch (encoding) {
    case MPG123_ENC_SIGNED_24:
        return tr("24-bit");
    case MPG123_ENC_SIGNED_32:
        return tr("32-bit");
    case MPG123_ENC_FLOAT_32:
        return tr("32-bit float");
    case MPG123_ENC_ULAW_8:
        return tr("G.711 mu-law");
    case MPG123_ENC_ALAW_8:
        return tr("G.711 A-law");
    case MPG123_ENC_UNSIGNED_8:
        return tr("8-bit");
    default:
        return tr("16-bit");
    }
}

WavFormat changed(WavFormat base, long rate, int channels, int encoding)
{
    if (rate == 0 && channels == 0 && encoding < 0)
        return base;
    // What the base holds, its song-dependent rate and channels kept as 0.
    const PcmFormat shape = isCustom(base) ? customShape(base) : wavFormatOf(base, 0, 0);
    return customFormat(rate != 0 ? rate : shape.rate, channels != 0 ? channels : shape.channels, encoding >= 0 ? encoding : shape.encoding);
}

}  // namespace WavFormatNames
