#pragma once
// The user's choices for decoding, remembered in the settings: the WAV files' format, whether the songs' tags go
// into them, whether a folder is scanned with its subfolders, and whether the WAV files of songs found by a scan
// keep their folders below the output folder, how the WAV files are named, and what a batch does for an audio CD.
#include "session/NamePattern.h"
#include "engine/decoding/SampleFormat.h"

#include <QStringList>

#include <optional>

// Equal loudness: none, each song to -18 LUFS, or each album as one (its songs keep their differences).
enum class Loudness { None, Track, Album };
// A song shorter than a CD track may be, with a cue sheet: padded with silence to 4 seconds, or joined to the
// next track (at the start of its file).
enum class ShortTracks { Pad, Join };

struct DecodeOptions {
    WavFormat format = WavFormat::AsSong;
    bool copyTags = true;
    bool includeSubfolders = false;
    bool keepFolderStructure = false;
    QString namePattern = NamePattern::DefaultPattern;
    bool namesForDevices = true;
    bool cueSheet = false;  // a cue sheet of the WAV files written, for burning them
    int discMinutes = 80;   // the disc that songs in the Audio CD format are checked against (74 or 80)
    bool cdSectors = false;  // Audio CD files of whole sectors, for gapless burning
    Loudness loudness = Loudness::None;
    // The loudness equal loudness brings the songs to: one of LoudnessTargets by its name, or a number.
    QString loudnessTarget = QStringLiteral("replaygain");
    ShortTracks shortTracks = ShortTracks::Pad;

    // A cue sheet and whole sectors go with the Audio CD format alone.
    bool writesCueSheet() const { return cueSheet && format == WavFormat::AudioCd; }
    bool wholeSectors() const { return cdSectors && format == WavFormat::AudioCd; }
    bool joinsShortTracks() const { return writesCueSheet() && shortTracks == ShortTracks::Join; }
    // The files carry samples into the next as they are written (whole sectors, or short songs joined on).
    bool carriesSamples() const { return wholeSectors() || joinsShortTracks(); }
    NamePattern pattern() const;
    // A sampler's files hold nothing but their samples: no tags.
    bool writesTags() const { return copyTags && format != WavFormat::Sampler; }

    // The choices as the settings hold them (the defaults above where they hold none, or a format they do not know).
    static DecodeOptions load();
    // The loudness choices as the settings and --loudness name them: "none", "track", "album".
    static QStringList loudnessNames();
    // The named loudness targets, and their loudness (a podcast's is lower in mono, as podcast services ask).
    struct LoudnessTarget {
        const char* name;
        double lufs;
        double monoLufs;
    };
    static constexpr LoudnessTarget LoudnessTargets[] = {
        {"replaygain", -18, -18}, {"ebu", -23, -23}, {"atsc", -24, -24}, {"podcast", -16, -19}, {"streaming", -14, -14}};
    static constexpr double LowestTarget = -30, HighestTarget = -5;
    // `name` as a target (a name above, or a number of LUFS within the bounds); none for anything else.
    static std::optional<QString> targetNamed(const QString& name);
    // The target's loudness for the WAV files of `format`.
    double targetLufs() const;
    // The true peak a gain may take a song to, in dBTP: as given, else -1 dBTP for a target other than
    // ReplayGain's (whose files keep only their sample peaks from full scale, as ReplayGain does).
    // With limiting, the true peak the limiter holds songs at: the same, or 0 dBTP for ReplayGain's.
    std::optional<double> truePeak;
    std::optional<double> truePeakCeiling() const
    {
        if (truePeak)
            return truePeak;
        if (loudnessTarget != QLatin1StringView("replaygain"))
            return -1.0;
        return limitsPeaks ? std::optional<double>(0.0) : std::nullopt;
    }
    // Where the gain to the target would take a song's true peak past the ceiling: the peaks limited (the song
    // reaches the target), else the gain lowered (the song stays under it).
    bool limitsPeaks = false;
    // A Broadcast Wave chunk in every WAV file (a sampler's aside, which holds nothing but its samples).
    bool broadcastChunk = false;
    bool writesBroadcastChunk() const { return (broadcastChunk || format == WavFormat::Broadcast) && format != WavFormat::Sampler; }
    // The choices as a batch takes them: the Broadcast Wave format is at EBU R128's loudness unless another was
    // chosen.
    DecodeOptions asTaken() const;
    // The short-track choices as the settings and --short-tracks name them: "pad", "join".
    static QStringList shortTracksNames();
    void save() const;
    bool operator==(const DecodeOptions&) const = default;
};
