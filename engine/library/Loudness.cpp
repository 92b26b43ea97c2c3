/*
 * Finds the gain in decibels that brings a song to ReferenceLufs, and the song's peak, either by
 * decoding it through libebur128 or from its ReplayGain tags. For one song the tags come first,
 * and the decode runs only when they do not serve. An album's gain needs the libebur128 states
 * that measure leaves behind, which a song read from tags does not have. Both ways end in
 * safeGain, which lowers a gain that the peak leaves no room for.
 */
#include "engine/library/Loudness.h"

#include "engine/library/SongTags.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

void SongLoudness::StateDeleter::operator()(ebur128_state* state) const
{
    ebur128_destroy(&state);
}

SongLoudness::SongLoudness() = default;
SongLoudness::~SongLoudness() = default;
SongLoudness::SongLoudness(SongLoudness&&) noexcept = default;
SongLoudness& SongLoudness::operator=(SongLoudness&&) noexcept = default;

std::string SongLoudness::measure(const std::string& path, WavFormat format, BufferedSource* kept)
{
    // Opened only to learn the stream's format, which decides how many channels the real decode
    // gives.
    Decoder probe;
    if (std::string error = probe.open(path); !error.empty())
        return "cannot open " + path + ": " + error;
    const PcmFormat stream = probe.streamFormat();
    probe.close();
    float peak = 0;
    bool noMemory = false;
    std::string notes;
    const std::string error = Decoder::decodeInFloat(path, decodedChannelsOf(format, stream), [&](const float* samples, size_t count, const PcmFormat& format) {
        // Made at the first block, which brings the channel count and rate; a file without samples
        // leaves state_ null. The histogram mode keeps the memory constant however long the song
        // is.
        if (!state_)
            state_.reset(ebur128_init(unsigned(format.channels), unsigned(format.rate), EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM));
        // Once set, the flag stays: a later block may get its state after all, but would then
        // measure only part of the song.
        noMemory = noMemory || !state_;
        if (noMemory)
            return;
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        // `count` covers all channels while the library wants frames: 2,304 stereo samples are
        // 1,152 frames.
        ebur128_add_frames_float(state_.get(), samples, count / size_t(format.channels));
        // After a refusal `kept` is null, so no further block is offered and no notes are set
        // below.
        if (kept != nullptr && !kept->keep(samples, count, format))
            kept = nullptr;
    }, &notes);
    if (!error.empty())
        return error;
    if (noMemory)
        return "cannot measure the loudness: out of memory";
    if (kept != nullptr)
        kept->setNotes(notes);
    // Minus infinity is also what the library reports for silence, so a song without samples is
    // treated like a silent one.
    double lufs = -HUGE_VAL;
    if (state_)
        ebur128_loudness_global(state_.get(), &lufs);
    // Silence has no loudness to bring up: it keeps its level.
    gainDb_ = std::isfinite(lufs) ? ReferenceLufs - lufs : 0;
    peak_ = peak;
    return {};
}

std::optional<SongLoudness> SongLoudness::fromTags(const std::string& path, bool album)
{
    const SongTags tags = SongTags::read(path);
    const std::string& gain = album ? tags.replayGainAlbumGain : tags.replayGainTrackGain;
    const std::string& peak = album ? tags.replayGainAlbumPeak : tags.replayGainTrackPeak;
    char* end = nullptr;
    // strtod stops at the unit, so "-6.20 dB" gives -6.2; `end` still at the start means there was
    // no number.
    const double gainDb = std::strtod(gain.c_str(), &end);
    if (gain.empty() || end == gain.c_str())
        return std::nullopt;
    char* peakEnd = nullptr;
    const double peakValue = std::strtod(peak.c_str(), &peakEnd);
    // A gain without a usable peak is refused as well, since safeGain could not limit it.
    if (peak.empty() || peakEnd == peak.c_str() || peakValue <= 0)
        return std::nullopt;
    SongLoudness song;
    song.gainDb_ = gainDb;
    song.peak_ = peakValue;
    return song;
}

std::string SongLoudness::trackGain(const std::string& path, WavFormat format, double* gainDb,
                                    std::unique_ptr<BufferedSource>* kept)
{
    std::optional<SongLoudness> loudness = fromTags(path, false);
    if (!loudness) {
        loudness.emplace();
        auto samples = std::make_unique<BufferedSource>();
        if (std::string error = loudness->measure(path, format, samples.get()); !error.empty())
            return error;
        // `*kept` is set only here: it stays as it was when the tags gave the gain or the song
        // passed the buffer's bound.
        if (samples->isComplete())
            *kept = std::move(samples);
    }
    *gainDb = safeGain(loudness->gainDb(), loudness->peak());
    return {};
}

double SongLoudness::safeGain(double gainDb, double peak)
{
    // A few 16-bit steps below full scale, so that the dither's noise (under a step either way) and rounding never
    // take the peak to it.
    constexpr double Ceiling = 32764.0 / 32768.0;
    // With a peak of 0.5 a gain of 8 dB is cut to about 6.02; with a peak of 1.2 even 0 dB becomes
    // about -1.58.
    return peak > 0 ? std::min(gainDb, 20.0 * std::log10(Ceiling / peak)) : gainDb;
}

std::optional<double> SongLoudness::albumGain(const std::vector<const SongLoudness*>& songs)
{
    std::vector<ebur128_state*> states;
    double peak = 0;
    for (const SongLoudness* song : songs) {
        // One song without a state voids the whole result, as the album's loudness would lack its
        // part.
        if (!song->state_)
            return std::nullopt;
        states.push_back(song->state_.get());
        // The album gets one gain, so its loudest peak sets the limit for all its songs.
        peak = std::max(peak, song->peak_);
    }
    double lufs = -HUGE_VAL;
    if (!states.empty())
        ebur128_loudness_global_multiple(states.data(), states.size(), &lufs);
    return safeGain(std::isfinite(lufs) ? ReferenceLufs - lufs : 0, peak);
}
