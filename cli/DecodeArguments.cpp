#include "cli/DecodeArguments.h"

#include "engine/WavFormatNames.h"
#include "session/AudioCd.h"
#include "session/BatchJobs.h"

#include <QCommandLineParser>

#include <algorithm>
#include <optional>
#include <type_traits>

DecodeArguments DecodeArguments::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FOLDER"));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")}, {}, QStringLiteral("N"));
    const QCommandLineOption recursive(QStringList{QStringLiteral("r"), QStringLiteral("recursive")});
    const QCommandLineOption format({QStringLiteral("f"), QStringLiteral("format")}, {}, QStringLiteral("FORMAT"));
    const QCommandLineOption noTags(QStringLiteral("no-tags"));
    const QCommandLineOption name({QStringLiteral("n"), QStringLiteral("name")}, {}, QStringLiteral("PATTERN"));
    const QCommandLineOption keepCharacters(QStringLiteral("keep-characters"));
    const QCommandLineOption cue(QStringLiteral("cue"));
    const QCommandLineOption cdSectors(QStringLiteral("cd-sectors"));
    const QCommandLineOption shortTracks(QStringLiteral("short-tracks"), {}, QStringLiteral("HOW"));
    const QCommandLineOption rate(QStringLiteral("rate"), {}, QStringLiteral("HZ"));
    const QCommandLineOption channels(QStringLiteral("channels"), {}, QStringLiteral("N"));
    const QCommandLineOption samples(QStringLiteral("samples"), {}, QStringLiteral("KIND"));
    const QCommandLineOption loudness(QStringLiteral("loudness"), {}, QStringLiteral("MODE"));
    const QCommandLineOption loudnessTarget(QStringLiteral("loudness-target"), {}, QStringLiteral("LUFS"));
    const QCommandLineOption truePeak(QStringLiteral("true-peak"), {}, QStringLiteral("DBTP"));
    const QCommandLineOption limit(QStringLiteral("limit"));
    const QCommandLineOption bext(QStringLiteral("bext"));
    const QCommandLineOption disc(QStringLiteral("disc"), {}, QStringLiteral("MINUTES"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"));
    const QCommandLineOption skipExisting(QStringLiteral("skip-existing"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({output, jobs, recursive, format, rate, channels, samples, noTags, name, keepCharacters, cue, cdSectors,
                       shortTracks, loudness, loudnessTarget, truePeak, limit, bext, disc, overwrite, skipExisting, help, version});
    DecodeArguments parsed;
    parsed.jobs = BatchJobs::processorCount();
    if (!parser.parse(QStringList{QStringLiteral("tunmill-decode")} + arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    DecodeOptions& decode = parsed.decode;
    parsed.help = parser.isSet(help);
    parsed.version = parser.isSet(version);
    parsed.folder = parser.value(output);
    parsed.inputs = parser.positionalArguments();
    parsed.recursive = parser.isSet(recursive);
    decode.copyTags = !parser.isSet(noTags);
    decode.namesForDevices = !parser.isSet(keepCharacters);
    decode.cueSheet = parser.isSet(cue);
    decode.cdSectors = parser.isSet(cdSectors);
    decode.broadcastChunk = parser.isSet(bext);
    // An option that names one of `names`, into `choice`; another name is a usage error.
    const auto chosen = [&](const QCommandLineOption& option, const QStringList& names, auto* choice) {
        if (!parser.isSet(option))
            return;
        if (const qsizetype index = names.indexOf(parser.value(option)); index >= 0)
            *choice = std::remove_pointer_t<decltype(choice)>(index);
        else
            parsed.error = QStringLiteral("--%1 wants one of %2, not \"%3\".")
                               .arg(option.names().constLast(), names.join(QStringLiteral(", ")), parser.value(option));
    };
    chosen(loudness, DecodeOptions::loudnessNames(), &decode.loudness);
    chosen(shortTracks, DecodeOptions::shortTracksNames(), &decode.shortTracks);
    // A target alone asks for each song's loudness.
    if (parser.isSet(loudnessTarget)) {
        if (const std::optional<QString> target = DecodeOptions::targetNamed(parser.value(loudnessTarget))) {
            decode.loudnessTarget = *target;
            if (!parser.isSet(loudness))
                decode.loudness = Loudness::Track;
        } else {
            QStringList names;
            for (const DecodeOptions::LoudnessTarget& target : DecodeOptions::LoudnessTargets)
                names << QString::fromLatin1(target.name);
            parsed.error = QStringLiteral("--loudness-target wants one of %1 or a loudness from -30 to -5 (LUFS), not \"%2\".")
                               .arg(names.join(QStringLiteral(", ")), parser.value(loudnessTarget));
        }
    }
    if (parser.isSet(truePeak)) {
        bool number = false;
        const double dbtp = parser.value(truePeak).toDouble(&number);
        if (!number || dbtp < -9 || dbtp > 0)
            parsed.error = QStringLiteral("--true-peak wants a ceiling from -9 to 0 (dBTP), not \"%1\".").arg(parser.value(truePeak));
        decode.truePeak = dbtp;
    }
    decode.limitsPeaks = parser.isSet(limit);
    if (decode.limitsPeaks && decode.loudness == Loudness::None)
        parsed.error = QStringLiteral("--limit goes with a gain: --loudness track or album, or --loudness-target.");
    if (parser.isSet(disc)) {
        decode.discMinutes = parser.value(disc).toInt();
        if (std::ranges::count(AudioCd::DiscMinutes, decode.discMinutes) == 0)
            parsed.error = QStringLiteral("--disc wants 80 or 74 (minutes), not \"%1\".").arg(parser.value(disc));
    }
    if (parser.isSet(name)) {
        decode.namePattern = parser.value(name);
        if (const QString problem = NamePattern::problem(decode.namePattern); !problem.isEmpty())
            parsed.error = QStringLiteral("--name \"%1\": %2.").arg(decode.namePattern, problem);
    }
    if (parser.isSet(format)) {
        if (const std::optional<WavFormat> named = WavFormatNames::named(parser.value(format)))
            decode.format = *named;
        else
            parsed.error = QStringLiteral("--format wants one of %1, not \"%2\".")
                               .arg(WavFormatNames::names().join(QStringLiteral(", ")), parser.value(format));
    }
    // The format's rate, channels and samples changed: a custom format.
    long customRate = 0;
    int customChannels = 0, customEncoding = -1;
    if (parser.isSet(rate)) {
        customRate = parser.value(rate).toLong();
        if (customRate < CustomRates[0] || customRate > CustomRates[1])
            parsed.error = QStringLiteral("--rate wants a rate from 8000 to 192000 (Hz), not \"%1\".").arg(parser.value(rate));
    }
    if (parser.isSet(channels)) {
        customChannels = parser.value(channels).toInt();
        if (customChannels != 1 && customChannels != 2)
            parsed.error = QStringLiteral("--channels wants 1 or 2, not \"%1\".").arg(parser.value(channels));
    }
    if (parser.isSet(samples)) {
        if (const qsizetype kind = WavFormatNames::sampleNames().indexOf(parser.value(samples)); kind >= 0)
            customEncoding = CustomEncodings[kind];
        else
            parsed.error = QStringLiteral("--samples wants one of %1, not \"%2\".")
                               .arg(WavFormatNames::sampleNames().join(QStringLiteral(", ")), parser.value(samples));
    }
    decode.format = WavFormatNames::changed(decode.format, customRate, customChannels, customEncoding);
    if (parser.isSet(jobs)) {
        bool number = false;
        const int asked = parser.value(jobs).toInt(&number);
        if (!number || asked < 1)
            parsed.error = QStringLiteral("--jobs wants a whole number from 1 up, not \"%1\".").arg(parser.value(jobs));
        parsed.jobs = BatchJobs::bounded(asked);
    }
    if (decode.cdSectors && decode.format != WavFormat::AudioCd)
        parsed.error = QStringLiteral("--cd-sectors goes with --format cd.");
    if (decode.cueSheet && decode.format != WavFormat::AudioCd)
        parsed.error = QStringLiteral("--cue goes with --format cd: a burner takes 44,100 Hz 16-bit stereo files alone.");
    if (parser.isSet(overwrite) && parser.isSet(skipExisting))
        parsed.error = QStringLiteral("--overwrite and --skip-existing cannot be given together.");
    else if (parser.isSet(overwrite))
        parsed.existing = WavNames::ExistingFiles::Replace;
    else if (parser.isSet(skipExisting))
        parsed.existing = WavNames::ExistingFiles::Skip;
    if (!parsed.error.isEmpty() || parsed.help || parsed.version)
        return parsed;
    if (parsed.folder.isEmpty())
        parsed.error = QStringLiteral("No output folder: give one with -o FOLDER.");
    else if (parsed.inputs.isEmpty())
        parsed.error = QStringLiteral("No INPUT: name the MP3 files or folders to decode.");
    return parsed;
}
