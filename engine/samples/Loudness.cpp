#include "engine/samples/Loudness.h"

#include "engine/decoding/SongTags.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::string SongLoudness::measure(const std::string& path, WavFormat format, BufferedSource* kept)
{
    Decoder probe;
    if (std::string error = probe.open(path); !error.empty())
        return "cannot open " + path + ": " + error;
    const PcmFormat stream = probe.streamFormat();
    probe.close();
    std::string notes;
    const std::string error = Decoder::decodeInFloat(path, decodedChannelsOf(format, stream), [&](const float* samples, size_t count, const PcmFormat& format) {
        // The decoder keeps its first format whatever the stream does later.
        if (!meter_)
            meter_.emplace(format.channels, format.rate);
        meter_->add(samples, count / size_t(format.channels));
        if (kept != nullptr && !kept->keep(samples, count, format))
            kept = nullptr;
    }, &notes);
    if (!error.empty())
        return error;
    if (kept != nullptr)
        kept->setNotes(notes);
    const double lufs = meter_ ? meter_->integrated() : -HUGE_VAL;
    // Silence has no loudness to bring up: it keeps its level.
    gainDb_ = std::isfinite(lufs) ? ReferenceLufs - lufs : 0;
    peak_ = meter_ ? meter_->peak() : 0;
    return {};
}

std::optional<SongLoudness> SongLoudness::fromTags(const std::string& path, bool album)
{
    const SongTags tags = SongTags::read(path);
    const std::string& gain = album ? tags.replayGainAlbumGain : tags.replayGainTrackGain;
    const std::string& peak = album ? tags.replayGainAlbumPeak : tags.replayGainTrackPeak;
    char* end = nullptr;
    const double gainDb = std::strtod(gain.c_str(), &end);
    if (gain.empty() || end == gain.c_str())
        return std::nullopt;
    char* peakEnd = nullptr;
    const double peakValue = std::strtod(peak.c_str(), &peakEnd);
    if (peak.empty() || peakEnd == peak.c_str() || peakValue <= 0)
        return std::nullopt;
    SongLoudness song;
    song.gainDb_ = gainDb;
    song.peak_ = peakValue;
    return song;
}

std::string SongLoudness::trackGain(const std::string& path, WavFormat format, double* gainDb, BufferedSource* kept)
{
    std::optional<SongLoudness> loudness = fromTags(path, false);
    if (!loudness) {
        loudness.emplace();
        if (std::string error = loudness->measure(path, format, kept); !error.empty())
            return error;
    }
    *gainDb = safeGain(loudness->gainDb(), loudness->peak());
    return {};
}

double SongLoudness::safeGain(double gainDb, double peak)
{
    // A few 16-bit steps below full scale, so that the dither's noise (under a step either way) and rounding never
    // take the peak to it.
    constexpr double Ceiling = 32764.0 / 32768.0;
    return peak > 0 ? std::min(gainDb, 20.0 * std::log10(Ceiling / peak)) : gainDb;
}

std::optional<double> SongLoudness::albumGain(const std::vector<const SongLoudness*>& songs)
{
    std::vector<const LoudnessMeter*> meters;
    double peak = 0;
    for (const SongLoudness* song : songs) {
        if (!song->meter_)
            return std::nullopt;
        meters.push_back(&*song->meter_);
        peak = std::max(peak, song->peak_);
    }
    const double lufs = LoudnessMeter::integrated(meters);
    return safeGain(std::isfinite(lufs) ? ReferenceLufs - lufs : 0, peak);
}
