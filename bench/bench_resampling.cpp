// The Audio CD format's rate change measured on a sweep: a linear sweep from 0 to 24 kHz at 48 kHz (float,
// -6 dBFS) through the resampler the WAV files use, with float output so that the filter is seen without 16-bit
// rounding. Where the sweep is above the CD's Nyquist frequency, all that comes out is aliasing: its level, the
// loudest 4,096-sample stretch, relative to the sweep. Also the level of the passband (at 1 kHz and 20 kHz).
#include "engine/samples/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr double InRate = 48000, OutRate = 44100, Seconds = 20, Amplitude = 0.5;

double decibels(double ratio)
{
    return 20 * std::log10(std::max(ratio, 1e-20));
}

// The sweep's frequency at output sample `i`.
double frequencyAt(size_t i)
{
    return (InRate / 2) * (double(i) / OutRate) / Seconds;
}

// The RMS of the output over the 4,096 samples from `start`, relative to the sweep's RMS.
double levelAt(const std::vector<float>& out, size_t start)
{
    double power = 0;
    for (size_t i = start; i < start + 4096; ++i)
        power += double(out[i]) * out[i];
    return std::sqrt(power / 4096) / (Amplitude / std::sqrt(2.0));
}

}  // namespace

int main()
{
    const size_t count = size_t(InRate * Seconds);
    std::vector<float> sweep(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / InRate;
        // Phase of a linear sweep from 0 to InRate / 2 over Seconds.
        sweep[i] = float(Amplitude * std::sin(M_PI * (InRate / 2) / Seconds * t * t));
    }
    std::vector<unsigned char> pcm(count * sizeof(float));
    std::memcpy(pcm.data(), sweep.data(), pcm.size());
    Resampler resampler;
    if (const std::string error = resampler.start(long(InRate), long(OutRate), 1); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (const std::string error = resampler.convert(&pcm, true); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<float> out(pcm.size() / sizeof(float));
    std::memcpy(out.data(), pcm.data(), pcm.size());

    double worstAlias = 0;
    double aliasFrom = 0;
    for (size_t start = 0; start + 4096 < out.size(); start += 1024) {
        // Stretches wholly above the output's Nyquist frequency (22,050 Hz) hold nothing but aliasing.
        if (frequencyAt(start) > OutRate / 2 + 100) {
            const double level = levelAt(out, start);
            if (level > worstAlias) {
                worstAlias = level;
                aliasFrom = frequencyAt(start);
            }
        }
    }
    const auto levelNear = [&](double hertz) { return levelAt(out, size_t(hertz / (InRate / 2) * Seconds * OutRate)); };
    std::printf("%zu samples at 48,000 Hz -> %zu at 44,100 Hz (%.0f expected)\n", count, out.size(), count * OutRate / InRate);
    std::printf("passband level: %+.3f dB at 1 kHz, %+.3f dB at 20 kHz\n", decibels(levelNear(1000)), decibels(levelNear(20000)));
    std::printf("aliasing (sweep above 22,150 Hz): loudest stretch %.1f dB below the sweep (at %.0f Hz)\n",
                -decibels(worstAlias), aliasFrom);
    return 0;
}
