#include "engine/samples/Loudness.h"

#include "engine/decoding/SongTags.h"
#include "engine/samples/ChannelMix.h"
#include "engine/samples/Resampler.h"
#include "engine/samples/TruePeakMeter.h"
#include "engine/samples/WavSamples.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

std::string SongLoudness::measure(const std::string& path, WavFormat format, SampleKeeper* kept, bool truePeak)
{
    Decoder probe;
    if (std::string error = probe.open(path); !error.empty())
        return "cannot open " + path + ": " + error;
    const PcmFormat stream = probe.streamFormat();
    probe.close();
    const PcmFormat target = wavFormatOf(format, stream.rate, stream.channels);
    const int channels = target.channels;
    // Where the rate changes, the peak that counts is the one after the change: the filter can take a sample
    // past the decoded song's peak.
    Resampler resampler;
    float resampledPeak = 0;
    std::optional<TruePeakMeter> truePeakMeter;  // on the samples as written
    std::vector<unsigned char> pcm;
    const auto resample = [&](const float* samples, size_t frames, bool last) {
        pcm.assign(reinterpret_cast<const unsigned char*>(samples), reinterpret_cast<const unsigned char*>(samples + frames * size_t(channels)));
        if (!resampler.convert(&pcm, last).empty())
            return;
        const auto* out = reinterpret_cast<const float*>(pcm.data());
        for (size_t i = 0; i < pcm.size() / sizeof(float); ++i)
            resampledPeak = std::max(resampledPeak, std::abs(out[i]));
        if (truePeakMeter)
            truePeakMeter->add(out, pcm.size() / sizeof(float) / size_t(channels));
    };
    std::string notes;
    std::vector<float> mixed;
    const std::string error = Decoder::decodeInFloat(path, 0, [&](const float* samples, size_t count, const PcmFormat& decoded) {
        // The decoder keeps its first format whatever the stream does later.
        if (!meter_) {
            meter_.emplace(channels, decoded.rate);
            if (target.rate != decoded.rate)
                resampler.start(decoded.rate, target.rate, channels);
            if (truePeak)
                truePeakMeter.emplace(channels, target.rate);
        }
        const size_t frames = count / size_t(decoded.channels);
        const float* asWritten = samples;
        if (decoded.channels != channels) {
            ChannelMix::convert(samples, frames, decoded.channels, channels, &mixed);
            asWritten = mixed.data();
        }
        meter_->add(asWritten, frames);
        if (resampler.isActive())
            resample(asWritten, frames, false);
        else if (truePeakMeter)
            truePeakMeter->add(asWritten, frames);
        if (kept != nullptr && !kept->keep(samples, count, decoded))
            kept = nullptr;
    }, &notes);
    if (!error.empty())
        return error;
    if (kept != nullptr)
        kept->setNotes(notes);
    if (resampler.isActive())
        resample(nullptr, 0, true);
    const double lufs = meter_ ? meter_->integrated() : -HUGE_VAL;
    // Silence has no loudness to bring up: it keeps its level.
    gainDb_ = std::isfinite(lufs) ? ReferenceLufs - lufs : 0;
    peak_ = meter_ ? std::max(meter_->peak(), resampledPeak) : 0;
    truePeak_ = truePeakMeter ? truePeakMeter->peak() : 0;
    return {};
}

std::optional<double> SongLoudness::tagNumber(std::string text, bool decibels)
{
    const auto trim = [&text] {
        text.erase(0, text.find_first_not_of(' '));
        // With no other character than spaces the search gives npos, and npos + 1 wraps to 0,
        // which is right for the text the line above has emptied.
        text.erase(text.find_last_not_of(' ') + 1);
    };
    trim();
    if (decibels && text.size() >= 2 && std::tolower(static_cast<unsigned char>(text[text.size() - 2])) == 'd'
        && std::tolower(static_cast<unsigned char>(text.back())) == 'b') {
        // "-6.20 dB" becomes "-6.20 ", so it is trimmed again: a space left at the end would fail
        // the check that the whole text was read.
        text.resize(text.size() - 2);
        trim();
    }
    // from_chars takes no leading plus. "+-3" keeps its plus and so is refused instead of being
    // read as -3.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.erase(0, 1);
    double value = 0;
    // from_chars reads the C locale's numbers, never the user's ("-2.50" is not -2 under a German locale).
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "3.5x" and "0x10" (read as 0 up to the x); the finite check is needed
    // because from_chars accepts "inf" and "nan".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<SongLoudness> SongLoudness::fromTags(const std::string& path, bool album, std::string* unused)
{
    return fromTags(SongTags::read(path), album, unused);
}

std::optional<SongLoudness> SongLoudness::fromTags(const SongTags& tags, bool album, std::string* unused)
{
    const std::string& gain = album ? tags.replayGainAlbumGain : tags.replayGainTrackGain;
    const std::string& peak = album ? tags.replayGainAlbumPeak : tags.replayGainTrackPeak;
    // Having neither tag is no complaint, so `unused` stays as it was. With just one of them, the
    // empty other fails to parse below and is reported.
    if (gain.empty() && peak.empty())
        return std::nullopt;
    const std::optional<double> gainDb = tagNumber(gain, true);
    const std::optional<double> peakValue = tagNumber(peak, false);
    if (!gainDb || std::abs(*gainDb) > MaxTagGainDb || !peakValue || *peakValue <= 0 || *peakValue > MaxTagPeak) {
        if (unused != nullptr)
            *unused = std::string("its REPLAYGAIN_") + (album ? "ALBUM" : "TRACK") + " tags (gain \"" + gain + "\", peak \""
                    + peak + "\") were not used, as they are no gain from -51 to +51 dB with a peak from 0 to 354, so the song was measured";
        return std::nullopt;
    }
    // meter_ stays empty here, which is how albumGain tells a tagged song from a measured one.
    SongLoudness song;
    song.gainDb_ = *gainDb;
    song.peak_ = *peakValue;
    return song;
}

std::string SongLoudness::trackGain(const std::string& path, WavFormat format, double targetLufs, std::optional<double> ceilingDbtp,
                                    std::optional<double> limitDbtp, BufferedSource* kept, TrackGain* result, std::string* unused)
{
    const bool measuresPeak = ceilingDbtp || limitDbtp;
    std::optional<SongLoudness> loudness = measuresPeak ? std::nullopt : fromTags(path, false, unused);
    if (!loudness) {
        loudness.emplace();
        if (std::string error = loudness->measure(path, format, kept, measuresPeak); !error.empty())
            return error;
    }
    const double wanted = loudness->gainDb() + targetLufs - ReferenceLufs;
    TrackGain& gain = *result;
    gain = {};
    gain.gainDb = limitDbtp ? wanted : safeGain(wanted, loudness->peak(), loudness->truePeak(), ceilingDbtp);
    gain.heldDb = wanted - gain.gainDb;
    gain.songLufs = ReferenceLufs - loudness->gainDb();
    if (loudness->truePeak() > 0)
        gain.songTruePeak = 20 * std::log10(loudness->truePeak());
    gain.fileLufs = gain.songLufs + gain.gainDb;
    if (gain.songTruePeak)
        gain.fileTruePeak = *gain.songTruePeak + gain.gainDb;
    // Where the limiter takes peaks off, it takes some loudness with them: the gain grows by what the file would
    // fall short, found on the samples kept (or, where the song was too long to keep, decoded again), until it
    // reaches the target.
    constexpr int Rounds = 4;
    const auto samples = [&](const Decoder::FloatSamples& piece) {
        if (kept != nullptr && kept->isComplete())
            return kept->readAgain([&](const unsigned char* bytes, size_t size) {
                piece(reinterpret_cast<const float*>(bytes), size / sizeof(float), kept->currentFormat());
            });
        Decoder::decodeInFloat(path, 0, piece);
    };
    if (limitDbtp && gain.fileTruePeak && *gain.fileTruePeak > *limitDbtp && std::isfinite(gain.songLufs))
        for (int round = 0;; ++round) {
            double truePeak = 0;
            gain.fileLufs = limitedLoudness(samples, format, gain.gainDb, *limitDbtp, &truePeak);
            gain.fileTruePeak = truePeak > 0 ? std::optional<double>(20 * std::log10(truePeak)) : std::nullopt;
            if (!std::isfinite(gain.fileLufs) || std::abs(targetLufs - gain.fileLufs) < 0.1 || round == Rounds)
                break;
            gain.gainDb += targetLufs - gain.fileLufs;
        }
    return {};
}

double SongLoudness::limitedLoudness(const SongSamples& song, WavFormat format, double gainDb, double limitDbtp, double* truePeak)
{
    // The file's samples in float (its rate and channels, once the song's are known), measured as the sample path
    // measures a file it writes. The decoder keeps its first format whatever the stream does later.
    WavSamples samples;
    bool started = false, failed = false;
    std::vector<unsigned char> pcm;
    song([&](const float* piece, size_t count, const PcmFormat& decoded) {
        if (!started) {
            const PcmFormat file = wavFormatOf(format, decoded.rate, decoded.channels);
            DecodedLayout layout;
            started = true;
            failed = !samples.start(decoded, customFormat(file.rate, file.channels, MPG123_ENC_FLOAT_32), gainDb, &layout, limitDbtp, true)
                          .empty();
        }
        pcm.assign(reinterpret_cast<const unsigned char*>(piece), reinterpret_cast<const unsigned char*>(piece + count));
        failed = failed || !samples.convert(&pcm, false).empty();
    });
    pcm.clear();
    if (!started || failed || !samples.convert(&pcm, true).empty() || !samples.writtenLufs())
        return -HUGE_VAL;
    *truePeak = samples.writtenTruePeak() ? std::pow(10.0, *samples.writtenTruePeak() / 20) : 0.0;
    return *samples.writtenLufs();
}

double SongLoudness::safeGain(double gainDb, double peak, double truePeak, std::optional<double> ceilingDbtp)
{
    // A few 16-bit steps below full scale, so that the dither's noise (under a step either way) and rounding never
    // take the peak to it.
    constexpr double Ceiling = 32764.0 / 32768.0;
    double gain = peak > 0 ? std::min(gainDb, 20.0 * std::log10(Ceiling / peak)) : gainDb;
    if (ceilingDbtp && truePeak > 0)
        gain = std::min(gain, *ceilingDbtp - TruePeakMarginDb - 20.0 * std::log10(truePeak));
    return gain;
}

std::optional<double> SongLoudness::albumGain(const std::vector<const SongLoudness*>& songs, double targetLufs,
                                              std::optional<double> ceilingDbtp, bool limited)
{
    std::vector<const LoudnessMeter*> meters;
    double peak = 0, truePeak = 0;
    for (const SongLoudness* song : songs) {
        if (!song->meter_)
            return std::nullopt;
        meters.push_back(&*song->meter_);
        peak = std::max(peak, song->peak_);
        truePeak = std::max(truePeak, song->truePeak_);
    }
    const double lufs = LoudnessMeter::integrated(meters);
    const double wanted = std::isfinite(lufs) ? targetLufs - lufs : 0;
    return limited ? wanted : safeGain(wanted, peak, truePeak, ceilingDbtp);
}
