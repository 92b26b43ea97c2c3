#pragma once
// What a song's decoded samples go through on their way into its WAV file: its channels mixed into the file's,
// the rate change (libsoxr), the gain of equal loudness (through the true-peak limiter, where one holds the song
// under a ceiling), the reduction to the file's samples (16 or 8 bits with dither, 24 or 32 bits, G.711, or float), and the count
// of the samples clipped at full scale. Where neither the rate nor the gain changes, the decoder gives the file's
// samples itself and they pass as they are, counted.
#include "engine/samples/ClipMeter.h"
#include "engine/decoding/Decoder.h"
#include "engine/samples/LoudnessMeter.h"
#include "engine/samples/PeakLimiter.h"
#include "engine/samples/Quantizer.h"
#include "engine/samples/Resampler.h"
#include "engine/samples/TruePeakMeter.h"
#include "engine/decoding/SampleFormat.h"

#include <optional>
#include <string>
#include <vector>

class WavSamples {
public:
    // Ready for a song of `stream` (its rate and channels) going into a WAV file of `format` with a gain of
    // `gainDb`; `layout` says what the decoder is to give. With `limitDbtp`, the gain goes through the limiter,
    // which keeps every true peak there. `measures`: the file's loudness and true peak are measured on its samples
    // as they are reduced. Empty, or why the samples cannot be made.
    std::string start(const PcmFormat& stream, WavFormat format, double gainDb, DecodedLayout* layout,
                      std::optional<double> limitDbtp = {}, bool measures = false);
    // No song: samples pass as they are, uncounted (the sound device's).
    void stop();
    // The same song again from its start.
    void restart();

    bool isStarted() const { return target_.rate != 0; }
    // What the WAV file holds.
    const PcmFormat& target() const { return target_; }
    // The next samples of the song, replaced by the file's; `last`: the song ends with them. Empty, or the reason.
    std::string convert(std::vector<unsigned char>* pcm, bool last);

    // Samples at full scale so far.
    int64_t clipped() const { return clipMeter_.clipped(); }
    // The song's peak, the gain applied, where the samples were reduced here (else the decoder's samples were
    // clipped out of sight, and only a decode in float finds it).
    std::optional<float> peak() const;
    // How far the limiter took the song's gain down at most, in dB (0: not at all, or no limiter).
    double limitedDb() const { return limiter_.isActive() ? limiter_.deepestDb() : 0.0; }
    // What the file's samples measure, where they were measured (asked for, and reduced here): its loudness in LUFS,
    // and its true peak in dBTP.
    std::optional<double> writtenLufs() const;
    std::optional<double> writtenTruePeak() const;

private:
    // The decoder gives float samples, made the file's here: after a rate change, for a gain, and for samples
    // the decoder does not give (mu-law).
    bool reduces() const
    {
        return resampler_.isActive() || limiter_.isActive() || quantizer_.gain() != 1.0f || !decoderGives(target_.encoding);
    }
    void startMeters();
    // The encodings the decoder gives as the file holds them.
    static bool decoderGives(int encoding)
    {
        return encoding == MPG123_ENC_SIGNED_16 || encoding == MPG123_ENC_SIGNED_24 || encoding == MPG123_ENC_FLOAT_32;
    }

    PcmFormat decoded_;  // what the decoder gives: the song's rate and channels
    PcmFormat target_;
    Resampler resampler_;  // while the WAV file's rate differs from the song's
    PeakLimiter limiter_;  // while it holds the song under a ceiling
    // The file's samples measured before they are reduced: in the channels the rate change sees, without the
    // quantizer's gain (added to what they measure).
    std::optional<LoudnessMeter> loudness_;
    std::optional<TruePeakMeter> truePeak_;
    double unmeasuredGainDb_ = 0;
    Quantizer quantizer_;
    ClipMeter clipMeter_;
};
