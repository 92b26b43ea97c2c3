// The rate change of the Audio CD format: a song's samples given in steps, some of them empty (a decoder's step
// may give none, its last one at the end of some songs), come out as they do without the empty steps.
#include "engine/samples/Resampler.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Two seconds of a 1 kHz sine at 48 kHz, stereo, as float bytes, cut into `steps` of `frames`.
std::vector<std::vector<unsigned char>> steps(size_t frames)
{
    std::vector<std::vector<unsigned char>> cut;
    const size_t total = 96000;
    for (size_t first = 0; first < total; first += frames) {
        std::vector<float> samples;
        for (size_t i = first; i < std::min(total, first + frames); ++i) {
            const float value = float(0.5 * std::sin(2 * M_PI * 1000 * double(i) / 48000));
            samples.insert(samples.end(), {value, value});
        }
        std::vector<unsigned char> bytes(samples.size() * sizeof(float));
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        cut.push_back(std::move(bytes));
    }
    return cut;
}

// The output of the steps at 44.1 kHz, or the first error.
std::vector<unsigned char> converted(const std::vector<std::vector<unsigned char>>& input, std::string* error)
{
    Resampler resampler;
    *error = resampler.start(48000, 44100, 2);
    std::vector<unsigned char> out;
    for (size_t i = 0; i < input.size() && error->empty(); ++i) {
        std::vector<unsigned char> pcm = input[i];
        *error = resampler.convert(&pcm, i + 1 == input.size());
        out.insert(out.end(), pcm.begin(), pcm.end());
    }
    return out;
}

}  // namespace

class ResamplerTest : public QObject {
    Q_OBJECT

private slots:
    void emptyStepsChangeNothing();
};

void ResamplerTest::emptyStepsChangeNothing()
{
    const std::vector<std::vector<unsigned char>> plain = steps(4096);
    std::vector<std::vector<unsigned char>> withEmpty;
    for (const std::vector<unsigned char>& step : plain) {
        withEmpty.push_back(step);
        withEmpty.emplace_back();  // an empty step after each, the last one too
    }
    std::string error;
    const std::vector<unsigned char> expected = converted(plain, &error);
    QCOMPARE(QString::fromStdString(error), QString());
    QCOMPARE(expected.size(), size_t(88200 * 2 * sizeof(float)));
    const std::vector<unsigned char> got = converted(withEmpty, &error);
    QCOMPARE(QString::fromStdString(error), QString());
    QVERIFY(got == expected);
}

QTEST_GUILESS_MAIN(ResamplerTest)
#include "tst_resampler.moc"
