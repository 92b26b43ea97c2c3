#pragma once
// The formats samples come in: what a decoder gives (PcmFormat), and the format a WAV file is asked to hold
// (WavFormat), with what a song becomes in it.
#include <mpg123.h>

#include <cstdint>
#include <iterator>

// Samples at a rate, in a number of channels, in one of the libmpg123 encodings used here: 16-, 24- or 32-bit
// integers, 32-bit float, 8-bit unsigned, G.711 mu-law or A-law.
struct PcmFormat {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    bool operator==(const PcmFormat&) const = default;

    int bytesPerSample() const
    {
        switch (encoding) {
        case MPG123_ENC_SIGNED_24:
            return 3;
        case MPG123_ENC_FLOAT_32:
        case MPG123_ENC_SIGNED_32:
            return 4;
        case MPG123_ENC_ULAW_8:
        case MPG123_ENC_ALAW_8:
        case MPG123_ENC_UNSIGNED_8:
            return 1;
        default:
            return 2;
        }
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
    Broadcast = 9,  // Broadcast Wave: 48,000 Hz, 24-bit, stereo, with its bext chunk, at EBU R128's loudness
};
inline constexpr uint32_t WavFormatCount = 10;  // the named formats; beyond them, custom ones

// A custom format: any rate and channels, in any of the sample encodings above. It carries its shape in its number
// (bit 31 set; the rate in bits 0-17, 0 for the song's; the channels in bits 18-19, 0 for the song's; the
// encoding's place in CustomEncodings in bits 20-23), so that it goes wherever a named format goes.
inline constexpr int CustomEncodings[] = {MPG123_ENC_SIGNED_16, MPG123_ENC_SIGNED_24, MPG123_ENC_SIGNED_32, MPG123_ENC_FLOAT_32,
                                          MPG123_ENC_ULAW_8,    MPG123_ENC_ALAW_8,    MPG123_ENC_UNSIGNED_8};
inline constexpr uint32_t CustomFlag = 0x80000000u;
inline constexpr long CustomRates[] = {8000, 192000};  // the lowest and highest rate a custom format takes

inline bool isCustom(WavFormat format)
{
    return (uint32_t(format) & CustomFlag) != 0;
}

inline WavFormat customFormat(long rate, int channels, int encoding)
{
    uint32_t kind = 0;
    while (kind + 1 < std::size(CustomEncodings) && CustomEncodings[kind] != encoding)
        ++kind;
    return WavFormat(CustomFlag | (uint32_t(rate) & 0x3FFFF) | (uint32_t(channels & 3) << 18) | (kind << 20));
}

// What a custom format holds (a rate or channels of 0: the song's).
inline PcmFormat customShape(WavFormat format)
{
    const uint32_t value = uint32_t(format);
    const uint32_t kind = (value >> 20) & 0xF;
    return {long(value & 0x3FFFF), int((value >> 18) & 3), kind < std::size(CustomEncodings) ? CustomEncodings[kind] : MPG123_ENC_SIGNED_16};
}

// What a song of `rate` Hz in `channels` channels becomes in a WAV file of `format`.
inline PcmFormat wavFormatOf(WavFormat format, long rate, int channels)
{
    if (isCustom(format)) {
        const PcmFormat shape = customShape(format);
        return {shape.rate != 0 ? shape.rate : rate, shape.channels != 0 ? shape.channels : channels, shape.encoding};
    }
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
    case WavFormat::Broadcast:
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
