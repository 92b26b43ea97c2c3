// The loudness meter against libebur128, the reference implementation of EBU R128, over sounds that reach each of
// its parts: the K-weighting at every rate a song can have (its high-pass near 38 Hz too), mono and stereo, both
// gates, steps of 100 ms that are not a whole number of samples, samples handed over in uneven pieces, silence,
// songs shorter than a block, and several songs measured as one album. And one figure from the standard itself.
// The true-peak meter against libebur128's too.
#include "engine/samples/LoudnessMeter.h"
#include "engine/samples/TruePeakMeter.h"

#include <QTest>

#include <ebur128.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

struct Sound {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;  // interleaved
};

// `seconds` of sound, each sample `value(frame, channel)`.
Sound sound(int rate, int channels, double seconds, const std::function<double(size_t, int)>& value)
{
    Sound made{rate, channels, {}};
    const auto frames = size_t(seconds * rate);
    made.samples.reserve(frames * size_t(channels));
    for (size_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            made.samples.push_back(float(value(frame, channel)));
    return made;
}

double sine(double hz, size_t frame, int rate)
{
    return std::sin(2 * M_PI * hz * double(frame) / rate);
}

// Hands the sound over in pieces of uneven sizes, none a multiple of a 100 ms step.
void feed(LoudnessMeter* meter, const Sound& sound)
{
    const size_t frames = sound.samples.size() / size_t(sound.channels);
    const size_t pieces[] = {1, 777, 4096, 3, 10007};
    for (size_t done = 0, i = 0; done < frames; ++i) {
        const size_t piece = std::min(pieces[i % std::size(pieces)], frames - done);
        meter->add(sound.samples.data() + done * size_t(sound.channels), piece);
        done += piece;
    }
}

struct Reference {
    ebur128_state* state;
    explicit Reference(const Sound& sound)
        : state(ebur128_init(unsigned(sound.channels), unsigned(sound.rate), EBUR128_MODE_I))
    {
        ebur128_add_frames_float(state, sound.samples.data(), sound.samples.size() / size_t(sound.channels));
    }
    ~Reference() { ebur128_destroy(&state); }
};

double referenceLufs(const Sound& sound)
{
    double lufs = 0;
    ebur128_loudness_global(Reference(sound).state, &lufs);
    return lufs;
}

double meteredLufs(const Sound& sound)
{
    LoudnessMeter meter(sound.channels, sound.rate);
    feed(&meter, sound);
    return meter.integrated();
}

}  // namespace

class LoudnessMeterTest : public QObject {
    Q_OBJECT

private slots:
    void measuresAsTheReference_data();
    void measuresAsTheReference();
    void sineOnOneChannelAsTheStandardSays();
    void albumIsItsSongsAsOneProgramme();
    void peakIsTheLargestMagnitude();
    void truePeakAsTheReference_data();
    void truePeakAsTheReference();
};

void LoudnessMeterTest::measuresAsTheReference_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("kind");
    // kind 0: noise at -20 dBFS with a 100 Hz tone; 1: 30 Hz and 12 kHz tones (the filters' two ends); 2: quiet
    // noise with loud bursts (the relative gate leaves the quiet out); 3: silence; 4: 0.3 s of noise (no block);
    // 5: -75 dBFS noise with one -30 dBFS second (the absolute gate).
    const int rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    for (const int rate : rates)
        for (const int channels : {1, 2})
            QTest::addRow("%d Hz, %d ch, noise and tone", rate, channels) << rate << channels << 0;
    QTest::newRow("48 kHz, the filters' ends") << 48000 << 2 << 1;
    QTest::newRow("44.1 kHz, the filters' ends") << 44100 << 1 << 1;
    QTest::newRow("bursts in quiet, stereo") << 44100 << 2 << 2;
    QTest::newRow("bursts in quiet, mono 11.025 kHz") << 11025 << 1 << 2;
    QTest::newRow("silence") << 44100 << 2 << 3;
    QTest::newRow("shorter than a block") << 48000 << 2 << 4;
    QTest::newRow("almost all below -70 LUFS") << 44100 << 2 << 5;
}

void LoudnessMeterTest::measuresAsTheReference()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, kind);
    std::mt19937 random(uint32_t(rate * 10 + channels));
    std::normal_distribution<double> noise(0.0, 1.0);
    const double ends = rate > 24000 ? 12000 : rate / 2.5;  // a high tone below the rate's limit
    const Sound made = sound(rate, channels, kind == 4 ? 0.3 : 8.0, [&](size_t frame, int channel) {
        const double seconds = double(frame) / rate;
        switch (kind) {
        case 0:
            return 0.1 * noise(random) + 0.3 * sine(100 + 50 * channel, frame, rate);
        case 1:
            return 0.5 * sine(30, frame, rate) + 0.2 * sine(ends, frame, rate);
        case 2:
            return (std::fmod(seconds, 2.0) < 0.5 ? 0.5 : 0.002) * noise(random);
        case 3:
            return 0.0;
        case 4:
            return 0.3 * noise(random);
        default:
            return (seconds >= 3 && seconds < 4 ? 0.03 : 0.0002) * noise(random);
        }
    });
    const double reference = referenceLufs(made);
    const double metered = meteredLufs(made);
    if (std::isinf(reference)) {
        QVERIFY2(std::isinf(metered) && metered < 0, qPrintable(QString::number(metered)));
        return;
    }
    QVERIFY2(std::abs(metered - reference) < 0.001,
             qPrintable(QStringLiteral("%1 LUFS, the reference %2").arg(metered, 0, 'f', 4).arg(reference, 0, 'f', 4)));
}

void LoudnessMeterTest::sineOnOneChannelAsTheStandardSays()
{
    // BS.1770: a 0 dBFS sine of 997 Hz on one channel of stereo reads -3.01 LKFS.
    const Sound made = sound(48000, 2, 20.0, [](size_t frame, int channel) {
        return channel == 0 ? sine(997, frame, 48000) : 0.0;
    });
    QCOMPARE(std::round(meteredLufs(made) * 100) / 100, -3.01);
}

void LoudnessMeterTest::albumIsItsSongsAsOneProgramme()
{
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    // Two songs 6 LU apart, one at another rate, and a quiet one (30 LU down) that the album's relative gate leaves
    // out: the gating runs over all their blocks together.
    const std::vector<Sound> songs = {
        sound(44100, 2, 6.0, [&](size_t, int) { return 0.3 * noise(random); }),
        sound(44100, 2, 9.0, [&](size_t, int) { return 0.15 * noise(random); }),
        sound(22050, 2, 5.0, [&](size_t frame, int) { return 0.2 * sine(440, frame, 22050); }),
        sound(44100, 2, 7.0, [&](size_t, int) { return 0.01 * noise(random); }),
    };
    std::vector<LoudnessMeter> meters;
    std::vector<Reference> references;
    meters.reserve(songs.size());
    references.reserve(songs.size());
    std::vector<ebur128_state*> states;
    for (const Sound& song : songs) {
        meters.emplace_back(song.channels, song.rate);
        feed(&meters.back(), song);
        states.push_back(references.emplace_back(song).state);
    }
    double reference = 0;
    ebur128_loudness_global_multiple(states.data(), states.size(), &reference);
    const double album = LoudnessMeter::integrated({&meters[0], &meters[1], &meters[2], &meters[3]});
    QVERIFY2(std::abs(album - reference) < 0.001, qPrintable(QStringLiteral("%1, the reference %2").arg(album).arg(reference)));
    // Not the loudness of one song alone, nor their mean.
    QVERIFY(std::abs(album - meters[0].integrated()) > 1.0);
}

void LoudnessMeterTest::peakIsTheLargestMagnitude()
{
    Sound made = sound(44100, 2, 1.0, [](size_t frame, int channel) { return 0.25 * sine(1000 + channel, frame, 44100); });
    made.samples[12345] = -1.5f;  // a sample past full scale, on the right channel
    LoudnessMeter meter(2, 44100);
    feed(&meter, made);
    QCOMPARE(meter.peak(), 1.5f);
}

void LoudnessMeterTest::truePeakAsTheReference_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("kind");
    // kind 0: a sine at a quarter of the rate, 45 degrees off its samples (3 dB between them); 1: quiet noise with a
    // few loud bursts, the loudest late (the meter's peak rises block by block); 2: a tone near the rate's limit;
    // 3: silence; 4: one full-scale click in silence, at the end of the sound.
    for (const int rate : {22050, 44100, 48000, 96000, 192000})
        QTest::addRow("%d Hz, quarter-rate sine", rate) << rate << 2 << 0;
    QTest::newRow("bursts, stereo") << 44100 << 2 << 1;
    QTest::newRow("bursts, mono") << 48000 << 1 << 1;
    QTest::newRow("near the limit, 44.1 kHz") << 44100 << 2 << 2;
    QTest::newRow("near the limit, 96 kHz") << 96000 << 1 << 2;
    QTest::newRow("silence") << 44100 << 2 << 3;
    QTest::newRow("a click at the end") << 44100 << 2 << 4;
}

void LoudnessMeterTest::truePeakAsTheReference()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, kind);
    std::mt19937 random(uint32_t(rate + kind));
    std::normal_distribution<double> noise(0.0, 1.0);
    const double seconds = 3.0;
    const auto last = size_t(seconds * rate) - 1;
    const Sound made = sound(rate, channels, seconds, [&](size_t frame, int channel) {
        const double at = double(frame) / rate;
        switch (kind) {
        case 0:
            return 0.6 * std::sin(M_PI / 2 * double(frame) + M_PI / 4 + channel);
        case 1:
            return (std::fmod(at, 1.0) < 0.05 ? 0.2 + 0.2 * at : 0.01) * noise(random);
        case 2:
            return 0.5 * sine(rate * 0.45, frame, rate) * (channel == 0 ? 1 : 0.5);
        case 3:
            return 0.0;
        default:
            return frame == last - 3 ? 1.0 : 0.0;
        }
    });
    ebur128_state* reference = ebur128_init(unsigned(channels), unsigned(rate), EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_float(reference, made.samples.data(), made.samples.size() / size_t(channels));
    double expected = 0;
    for (int channel = 0; channel < channels; ++channel) {
        double peak = 0;
        ebur128_true_peak(reference, unsigned(channel), &peak);
        expected = std::max(expected, peak);
    }
    ebur128_destroy(&reference);
    TruePeakMeter meter(channels, rate);
    const size_t frames = made.samples.size() / size_t(channels);
    const size_t pieces[] = {1, 777, 4096, 3, 10007};
    for (size_t done = 0, i = 0; done < frames; ++i) {
        const size_t piece = std::min(pieces[i % std::size(pieces)], frames - done);
        meter.add(made.samples.data() + done * size_t(channels), piece);
        done += piece;
    }
    const auto decibels = [](double peak) { return peak > 0 ? 20 * std::log10(peak) : -200.0; };
    QVERIFY2(std::abs(decibels(meter.peak()) - decibels(expected)) < 0.01,
             qPrintable(QStringLiteral("%1 dBTP, the reference %2").arg(decibels(meter.peak())).arg(decibels(expected))));
}

QTEST_GUILESS_MAIN(LoudnessMeterTest)
#include "tst_loudnessmeter.moc"
