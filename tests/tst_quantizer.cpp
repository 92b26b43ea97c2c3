// 16-bit samples with TPDF dither as the dither is defined (eight xorshift generators from fixed seeds, one per
// sample of eight in a row of the song; noise the difference of a step's two halves; rounded half up, in float):
// every processor's fast path (eight at once, or two vectors of four) gives those very samples, whatever the sizes the
// song's samples come in, so a song gives the same file on every machine and through every path of the samples.
#include "engine/samples/Quantizer.h"

#include <QTest>

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The dither as defined, one sample at a time; `lanes` and `at` (the song's sample) carry on from piece to piece.
std::vector<int16_t> dithered(const std::vector<float>& samples, float gain, uint32_t* lanes, size_t* at)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i < samples.size(); ++i) {
        uint32_t& state = lanes[(*at)++ % Quantizer::Lanes];
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float noise = float(int(state & 0xFFFF) - int(state >> 16)) / 65536.0f;
        const float value = std::clamp(samples[i] * gain * 32768.0f + noise, -32768.0f, 32767.0f);
        out.push_back(int16_t(int(value + 32768.5f) - 32768));  // half up: all positive, then truncated
    }
    return out;
}

}  // namespace

class QuantizerTest : public QObject {
    Q_OBJECT

private slots:
    void samplesAsTheDitherIsDefined_data();
    void samplesAsTheDitherIsDefined();
};

void QuantizerTest::samplesAsTheDitherIsDefined_data()
{
    QTest::addColumn<float>("gain");
    QTest::addColumn<QList<int>>("pieces");  // sizes of the calls, in samples
    QTest::newRow("one piece, no gain") << 1.0f << QList<int>{65536};
    QTest::newRow("pieces that are no multiple of eight") << 0.5f << QList<int>{8191, 3, 4096, 1, 20000};
    QTest::newRow("a gain past full scale: clipped") << 4.0f << QList<int>{12345};
    QTest::newRow("silence in: dither alone") << 0.0f << QList<int>{777, 10000};
}

void QuantizerTest::samplesAsTheDitherIsDefined()
{
    QFETCH(float, gain);
    QFETCH(QList<int>, pieces);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> sound(-1.0f, 1.0f);
    Quantizer quantizer;
    quantizer.setGain(gain);
    uint32_t lanes[Quantizer::Lanes];
    std::copy(std::begin(Quantizer::Seeds), std::end(Quantizer::Seeds), lanes);
    float peak = 0;
    size_t at = 0;
    for (const int piece : pieces) {
        std::vector<float> samples(static_cast<size_t>(piece));
        for (float& sample : samples) {
            sample = sound(random);
            peak = std::max(peak, std::abs(sample * gain));
        }
        std::vector<unsigned char> pcm(samples.size() * sizeof(float));
        std::memcpy(pcm.data(), samples.data(), pcm.size());
        quantizer.convert(&pcm, MPG123_ENC_SIGNED_16);
        QCOMPARE(pcm.size(), samples.size() * sizeof(int16_t));
        std::vector<int16_t> given(samples.size());
        std::memcpy(given.data(), pcm.data(), pcm.size());
        const std::vector<int16_t> expected = dithered(samples, gain, lanes, &at);
        const auto differs = std::mismatch(given.begin(), given.end(), expected.begin());
        QVERIFY2(differs.first == given.end(), qPrintable(QString("sample %1 of a piece of %2: %3, defined %4")
                                                               .arg(differs.first - given.begin()).arg(piece)
                                                               .arg(differs.first == given.end() ? 0 : *differs.first)
                                                               .arg(differs.first == given.end() ? 0 : *differs.second)));
    }
    QCOMPARE(quantizer.peak(), peak);
}

QTEST_GUILESS_MAIN(QuantizerTest)
#include "tst_quantizer.moc"
