#pragma once
// Equal loudness, by ReplayGain 2.0: a song's loudness is its integrated loudness by EBU R128 (measured over the
// song decoded in float, a pass of its own: decoding is cheap), and its gain brings it to a target (ReplayGain's
// -18 LUFS by default), but never so far that its peak would pass full scale (clip prevention). A song's own
// REPLAYGAIN_TRACK_GAIN and _PEAK tags (or _ALBUM_ ones, for an album) stand for a measurement where it has them.
// An album's songs get one gain, from their loudness together, so that they keep their differences.
#include "engine/decoding/BufferedSource.h"
#include "engine/decoding/Decoder.h"
#include "engine/samples/LoudnessMeter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SongTags;

class SongLoudness {
public:
    static constexpr double ReferenceLufs = -18.0;
    // How far under a true-peak ceiling a song is held: meters that oversample otherwise (ffmpeg's, to 192 kHz)
    // and the dither find up to a tenth of a decibel more.
    static constexpr double TruePeakMarginDb = 0.2;

    // The song at `path` measured as a WAV file of `format` holds it (a mono song is louder on two channels, a
    // stereo song mixed into one less loud), its samples (as the decoder gives them in float) kept in `kept` where
    // given. Empty on success, else the reason.
    // `truePeak`: its true peak is measured too, as the file holds it (after a rate change).
    std::string measure(const std::string& path, WavFormat format, SampleKeeper* kept = nullptr, bool truePeak = false);
    // Tag gains past this many dB either way are not taken: no song needs them, and a tag can say anything.
    static constexpr double MaxTagGainDb = 51.0;
    // A tag's peak past this would have clip prevention take more than MaxTagGainDb off.
    static constexpr double MaxTagPeak = 354.0;

    // The song's gain and peak from its ReplayGain tags (the album's with `album`), where it has both and they are a
    // gain within MaxTagGainDb and a peak above 0 (read as the tags write them, whatever the user's locale). Where
    // it has such tags that are not, `unused` says which and that the song is measured instead.
    static std::optional<SongLoudness> fromTags(const std::string& path, bool album, std::string* unused = nullptr);
    static std::optional<SongLoudness> fromTags(const SongTags& tags, bool album, std::string* unused = nullptr);
    // A ReplayGain tag's number ("-6.20 dB", "+3.5", "0.988011"), with " dB" behind it where `decibels`; none for
    // anything else (hexadecimal, "nan", "inf", other words).
    static std::optional<double> tagNumber(std::string text, bool decibels);

    // Its gain to the reference (ReferenceLufs), in dB, and its sample peak (1.0: full scale).
    double gainDb() const { return gainDb_; }
    double peak() const { return peak_; }
    // Its true peak (1.0: full scale), where it was measured; else 0.
    double truePeak() const { return truePeak_; }

    // A song's gain to a target, and what it was worked out from.
    struct TrackGain {
        double gainDb = 0;
        double heldDb = 0;  // how far the true-peak ceiling held the gain under the target
        // The song's loudness as measured or tagged, and its true peak where measured (dBTP)...
        double songLufs = ReferenceLufs;
        std::optional<double> songTruePeak;
        // ...and its WAV file's, with the gain (and the limiter's work, where it limits).
        double fileLufs = ReferenceLufs;
        std::optional<double> fileTruePeak;
    };
    // The song's own gain to `targetLufs` in a WAV file of `format`, clip prevention included: from its track tags,
    // else measured, and then its samples kept in `kept` as far as they fit; `unused` as fromTags says. Empty, or
    // why it cannot be measured.
    // With `ceilingDbtp` its true peak is measured (its tags are not used: they do not say it), and the gain keeps
    // it there. `limitDbtp`: instead, a limiter holds the peaks there, and the gain goes to the target (the
    // loudness the limiter takes off made up for, as far as the samples were kept to find it).
    static std::string trackGain(const std::string& path, WavFormat format, double targetLufs, std::optional<double> ceilingDbtp,
                                 std::optional<double> limitDbtp, BufferedSource* kept, TrackGain* result,
                                 std::string* unused = nullptr);

    // A song's samples as the decoder gives them in float, handed to `piece` from the first: kept, or decoded.
    using SongSamples = std::function<void(const Decoder::FloatSamples& piece)>;
    // What a WAV file of `format` made from `song` with `gainDb` through the limiter at `limitDbtp` measures: its
    // loudness (LUFS; -infinity where it cannot be found), and its `truePeak` (1.0: full scale).
    static double limitedLoudness(const SongSamples& song, WavFormat format, double gainDb, double limitDbtp, double* truePeak);

    // The gain that brings `gainDb` about without pushing `peak` to full scale, nor `truePeak` (where measured)
    // past `ceilingDbtp` (where given).
    static double safeGain(double gainDb, double peak, double truePeak = 0, std::optional<double> ceilingDbtp = {});
    // One gain to `targetLufs` for songs measured together, clip prevention included (from their loudness as one
    // programme, and the highest peak; the whole way where a limiter holds the peaks). None when a song of them was
    // not measured (its loudness came from tags).
    static std::optional<double> albumGain(const std::vector<const SongLoudness*>& songs, double targetLufs,
                                           std::optional<double> ceilingDbtp = {}, bool limited = false);

private:
    std::optional<LoudnessMeter> meter_;  // once measured
    double gainDb_ = 0;
    double peak_ = 0;
    double truePeak_ = 0;
};
