#pragma once
// The formats samples come in: what a decoder gives (PcmFormat), and the format a WAV file is asked to hold
// (WavFormat), with what a song becomes in it.
#include <mpg123.h>

#include <cstdint>

// Samples at a rate, in a number of channels, in one of the libmpg123 encodings used here: 16-bit, 24-bit or
// 32-bit float.
struct PcmFormat {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    bool operator==(const PcmFormat&) const = default;

    int bytesPerSample() const
    {
        return encoding == MPG123_ENC_SIGNED_24 ? 3 : encoding == MPG123_ENC_FLOAT_32 ? 4 : encoding == MPG123_ENC_ULAW_8 ? 1 : 2;
    }
    int blockAlign() const { return channels * bytesPerSample(); }
};

// What the WAV files hold. The numbers are stored in settings and sent to the engine: never renumbered.
enum class WavFormat : uint32_t {
    AsSong = 0,   // the song's rate and channels, 16-bit: the decoder's own output
    AudioCd = 1,  // 44,100 Hz, 16-bit, stereo
    Bits24 = 2,   // the song's rate and channels, 24-bit
    Float32 = 3,  // the song's rate and channels, 32-bit float
    Mono = 4,     // the song's rate, 16-bit, one channel
    // Destinations: what the programs and devices the files go to take.
    Video = 5,    // video editing: 48,000 Hz, 24-bit, stereo
    Speech = 6,   // speech recognition: 16,000 Hz, 16-bit, mono
    Phone = 7,    // telephones and hold music: 8,000 Hz, G.711 mu-law, mono
    Sampler = 8,  // samplers and DJ players: 44,100 Hz, 16-bit, stereo, a plain header and nothing else
};
inline constexpr uint32_t WavFormatCount = 9;

// What a song of `rate` Hz in `channels` channels becomes in a WAV file of `format`.
inline PcmFormat wavFormatOf(WavFormat format, long rate, int channels)
{
    switch (format) {
    case WavFormat::AudioCd:
        return {44100, 2, MPG123_ENC_SIGNED_16};
    case WavFormat::Bits24:
        return {rate, channels, MPG123_ENC_SIGNED_24};
    case WavFormat::Float32:
        return {rate, channels, MPG123_ENC_FLOAT_32};
    case WavFormat::Mono:
        return {rate, 1, MPG123_ENC_SIGNED_16};
    case WavFormat::Video:
        return {48000, 2, MPG123_ENC_SIGNED_24};
    case WavFormat::Speech:
        return {16000, 1, MPG123_ENC_SIGNED_16};
    case WavFormat::Phone:
        return {8000, 1, MPG123_ENC_ULAW_8};
    case WavFormat::Sampler:
        return {44100, 2, MPG123_ENC_SIGNED_16};
    case WavFormat::AsSong:
        break;
    }
    return {rate, channels, MPG123_ENC_SIGNED_16};
}
