#include "session/DecodeOptions.h"

#include "engine/WavFormatNames.h"
#include "session/AudioCd.h"

#include <QSettings>

#include <algorithm>

namespace {

const QString FormatKey = QStringLiteral("Batch/WavFormat");
const QString CopyTagsKey = QStringLiteral("Batch/CopyTags");
const QString SubfoldersKey = QStringLiteral("Scan/Subfolders");
const QString KeepFoldersKey = QStringLiteral("Batch/KeepFolderStructure");
const QString NamePatternKey = QStringLiteral("Batch/NamePattern");
const QString NamesForDevicesKey = QStringLiteral("Batch/NamesForDevices");
const QString CueSheetKey = QStringLiteral("Batch/CueSheet");
const QString DiscMinutesKey = QStringLiteral("Batch/DiscMinutes");
const QString CdSectorsKey = QStringLiteral("Batch/CdSectors");
const QString LoudnessKey = QStringLiteral("Batch/Loudness");
const QString ShortTracksKey = QStringLiteral("Batch/ShortTracks");
const QString LoudnessTargetKey = QStringLiteral("Batch/LoudnessTarget");
const QString BroadcastChunkKey = QStringLiteral("Batch/BroadcastChunk");
const QString LimitPeaksKey = QStringLiteral("Batch/LimitPeaks");
const QString CustomRateKey = QStringLiteral("Batch/CustomRate");
const QString CustomChannelsKey = QStringLiteral("Batch/CustomChannels");
const QString CustomSamplesKey = QStringLiteral("Batch/CustomSamples");

// The custom format the settings hold, its values bounded (a rate or channels out of range: the song's).
WavFormat customFromSettings(const QSettings& settings)
{
    long rate = settings.value(CustomRateKey).toLongLong();
    if (rate < CustomRates[0] || rate > CustomRates[1])
        rate = 0;
    int channels = settings.value(CustomChannelsKey).toInt();
    if (channels != 1 && channels != 2)
        channels = 0;
    const qsizetype kind = std::max<qsizetype>(0, WavFormatNames::sampleNames().indexOf(settings.value(CustomSamplesKey).toString()));
    return customFormat(rate, channels, CustomEncodings[kind]);
}

// The choice of `names` (in the enum's order) that `name` is.
template <typename Choice>
std::optional<Choice> choiceNamed(const QStringList& names, const QString& name)
{
    const qsizetype index = names.indexOf(name);
    return index < 0 ? std::nullopt : std::optional<Choice>(Choice(index));
}

}  // namespace

DecodeOptions DecodeOptions::load()
{
    const QSettings settings;
    DecodeOptions options;
    const QString format = settings.value(FormatKey).toString();
    options.format = format == QLatin1StringView("custom") ? customFromSettings(settings)
                                                         : WavFormatNames::named(format).value_or(options.format);
    options.copyTags = settings.value(CopyTagsKey, options.copyTags).toBool();
    options.includeSubfolders = settings.value(SubfoldersKey, options.includeSubfolders).toBool();
    options.keepFolderStructure = settings.value(KeepFoldersKey, options.keepFolderStructure).toBool();
    // A pattern that cannot be used (edited by hand) gives the default names.
    if (const QString pattern = settings.value(NamePatternKey).toString(); NamePattern::problem(pattern).isEmpty())
        options.namePattern = pattern;
    options.namesForDevices = settings.value(NamesForDevicesKey, options.namesForDevices).toBool();
    options.cueSheet = settings.value(CueSheetKey, options.cueSheet).toBool();
    if (const int minutes = settings.value(DiscMinutesKey).toInt(); std::ranges::count(AudioCd::DiscMinutes, minutes) > 0)
        options.discMinutes = minutes;
    options.cdSectors = settings.value(CdSectorsKey, options.cdSectors).toBool();
    options.loudness = choiceNamed<Loudness>(loudnessNames(), settings.value(LoudnessKey).toString()).value_or(options.loudness);
    options.broadcastChunk = settings.value(BroadcastChunkKey, options.broadcastChunk).toBool();
    options.limitsPeaks = settings.value(LimitPeaksKey, options.limitsPeaks).toBool();
    options.loudnessTarget = targetNamed(settings.value(LoudnessTargetKey).toString()).value_or(options.loudnessTarget);
    options.shortTracks =
        choiceNamed<ShortTracks>(shortTracksNames(), settings.value(ShortTracksKey).toString()).value_or(options.shortTracks);
    return options;
}

void DecodeOptions::save() const
{
    QSettings settings;
    settings.setValue(FormatKey, WavFormatNames::name(format));
    if (isCustom(format)) {
        const PcmFormat shape = customShape(format);
        settings.setValue(CustomRateKey, qlonglong(shape.rate));
        settings.setValue(CustomChannelsKey, shape.channels);
        settings.setValue(CustomSamplesKey,
                          WavFormatNames::sampleNames().at(std::find(std::begin(CustomEncodings), std::end(CustomEncodings), shape.encoding)
                                                           - std::begin(CustomEncodings)));
    }
    settings.setValue(CopyTagsKey, copyTags);
    settings.setValue(SubfoldersKey, includeSubfolders);
    settings.setValue(KeepFoldersKey, keepFolderStructure);
    settings.setValue(NamePatternKey, namePattern);
    settings.setValue(NamesForDevicesKey, namesForDevices);
    settings.setValue(CueSheetKey, cueSheet);
    settings.setValue(DiscMinutesKey, discMinutes);
    settings.setValue(CdSectorsKey, cdSectors);
    settings.setValue(LoudnessKey, loudnessNames().at(int(loudness)));
    settings.setValue(ShortTracksKey, shortTracksNames().at(int(shortTracks)));
    settings.setValue(LoudnessTargetKey, loudnessTarget);
    settings.setValue(BroadcastChunkKey, broadcastChunk);
    settings.setValue(LimitPeaksKey, limitsPeaks);
}

// Samplers and telephones read plain letters alone; telephone systems take no spaces either.
NamePattern DecodeOptions::pattern() const
{
    NamePattern::Rules rules;
    rules.forDevices = namesForDevices;
    rules.plainLetters = format == WavFormat::Sampler || format == WavFormat::Phone;
    rules.noSpaces = format == WavFormat::Phone;
    rules.cueSheet = writesCueSheet();
    return NamePattern(namePattern, rules);
}

std::optional<QString> DecodeOptions::targetNamed(const QString& name)
{
    for (const LoudnessTarget& target : LoudnessTargets)
        if (name == QLatin1StringView(target.name))
            return name;
    bool number = false;
    const double lufs = name.toDouble(&number);  // in the C locale's way, whatever the user's
    if (!number || lufs < LowestTarget || lufs > HighestTarget)
        return std::nullopt;
    return QString::number(lufs);
}

double DecodeOptions::targetLufs() const
{
    const bool mono = wavFormatOf(format, 44100, 2).channels == 1;
    for (const LoudnessTarget& target : LoudnessTargets)
        if (loudnessTarget == QLatin1StringView(target.name))
            return mono ? target.monoLufs : target.lufs;
    return loudnessTarget.toDouble();
}

DecodeOptions DecodeOptions::asTaken() const
{
    DecodeOptions taken = *this;
    if (format == WavFormat::Broadcast) {
        if (taken.loudness == Loudness::None)
            taken.loudness = Loudness::Track;
        if (taken.loudnessTarget == QLatin1StringView("replaygain"))
            taken.loudnessTarget = QStringLiteral("ebu");
    }
    return taken;
}

// The order must follow the enum Loudness, as save() and loudnessNamed() convert by position
// alone.
QStringList DecodeOptions::loudnessNames()
{
    return {QStringLiteral("none"), QStringLiteral("track"), QStringLiteral("album")};
}


QStringList DecodeOptions::shortTracksNames()
{
    return {QStringLiteral("pad"), QStringLiteral("join")};
}
