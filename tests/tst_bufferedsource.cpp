// A song's samples kept in memory and given again: what comes out is what went in, across the large pieces the
// memory comes in, whatever the sizes handed over; the pieces serve the next song; a song past the bound is
// dropped and its memory given back. The same kept in a file, which is given back only for the song as it was.
#include "engine/decoding/BufferedSource.h"
#include "engine/decoding/SampleFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <mpg123.h>

#include <numeric>
#include <vector>

namespace {

const PcmFormat Stereo{44100, 2, MPG123_ENC_FLOAT_32};

// `count` samples counting up from `first`: no two alike within a song, and two songs apart.
std::vector<float> counting(size_t count, float first)
{
    std::vector<float> samples(count);
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

// Keeps `samples` in steps of uneven sizes (whole frames, as a decoder gives them).
bool keepAll(SampleKeeper* source, const std::vector<float>& samples)
{
    const size_t steps[] = {2, 2304, 131072, 18, 1000000};
    for (size_t done = 0, i = 0; done < samples.size(); ++i) {
        const size_t step = std::min(steps[i % std::size(steps)], samples.size() - done);
        if (!source->keep(samples.data() + done, step, Stereo))
            return false;
        done += step;
    }
    return true;
}

// Everything the source gives, in order; the steps in whole frames, Done with the last one.
std::vector<float> givenAll(PcmSource* source)
{
    std::vector<float> given;
    std::vector<unsigned char> pcm;
    std::string reason;
    for (PcmSource::Step step = PcmSource::Step::Data; step == PcmSource::Step::Data;) {
        step = source->next(&pcm, &reason);
        if (step == PcmSource::Step::Error || pcm.size() % size_t(Stereo.blockAlign()) != 0)
            return {};
        const auto* samples = reinterpret_cast<const float*>(pcm.data());
        given.insert(given.end(), samples, samples + pcm.size() / sizeof(float));
    }
    return given;
}

}  // namespace

class BufferedSourceTest : public QObject {
    Q_OBJECT

private slots:
    void givesWhatItKept();
    void piecesServeTheNextSong();
    void songPastTheBoundIsDropped();
    void fileGivesWhatItKept();
    void fileOnlyForTheSongAsItWas_data();
    void fileOnlyForTheSongAsItWas();
};

void BufferedSourceTest::givesWhatItKept()
{
    SampleMemory memory;
    BufferedSource source(memory);
    // Three pieces and a part of a fourth.
    const std::vector<float> samples = counting(3 * SampleMemory::PieceBytes / sizeof(float) + 123456, 0);
    QVERIFY(keepAll(&source, samples));
    QVERIFY(source.isComplete());
    QVERIFY(givenAll(&source) == samples);
    QCOMPARE(source.position(), int64_t(samples.size() / 2));
}

void BufferedSourceTest::piecesServeTheNextSong()
{
    SampleMemory memory;
    const size_t count = 2 * SampleMemory::PieceBytes / sizeof(float) + 1000;
    {
        BufferedSource first(memory);
        QVERIFY(keepAll(&first, counting(count, 0)));
        QVERIFY(!memory.hasSpares());
    }
    QVERIFY(memory.hasSpares());
    BufferedSource second(memory);
    const std::vector<float> samples = counting(count, 1e6f);
    QVERIFY(keepAll(&second, samples));
    QVERIFY(!memory.hasSpares());  // the first song's three pieces, taken again
    QVERIFY(givenAll(&second) == samples);
}

void BufferedSourceTest::songPastTheBoundIsDropped()
{
    SampleMemory memory;
    BufferedSource source(memory);
    const std::vector<float> piece = counting(SampleMemory::PieceBytes / sizeof(float), 0);
    for (size_t kept = 0; kept < BufferedSource::MaxBytes; kept += SampleMemory::PieceBytes)
        QVERIFY(source.keep(piece.data(), piece.size(), Stereo));
    QVERIFY(!source.keep(piece.data(), 2, Stereo));
    QVERIFY(!source.isComplete());
    QVERIFY(!source.keep(piece.data(), 2, Stereo));  // and stays dropped
    QVERIFY(memory.hasSpares());
}

void BufferedSourceTest::fileGivesWhatItKept()
{
    QTemporaryDir folder;
    const std::string song = folder.filePath("song.mp3").toStdString(), kept = folder.filePath("kept").toStdString();
    QFile::copy(QFINDTESTDATA("tst_bufferedsource.cpp"), QString::fromStdString(song));
    const std::vector<float> samples = counting(3 * 131072 + 1234, 0);
    SampleFile file(kept, FileStamp::of(song));
    QVERIFY(keepAll(&file, samples));
    file.setNotes("the stream breaks off at 0:01");
    QVERIFY(file.finish());
    SampleFileSource source;
    QVERIFY(source.open(kept, FileStamp::of(song), {44100, 2, MPG123_ENC_FLOAT_32}));
    QVERIFY(givenAll(&source) == samples);
    QCOMPARE(source.notes(), std::string("the stream breaks off at 0:01"));
    QCOMPARE(source.position(), int64_t(samples.size() / 2));
}

void BufferedSourceTest::fileOnlyForTheSongAsItWas_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("the song written since") << 0;
    QTest::newRow("another format asked for") << 1;
    QTest::newRow("the file cut short") << 2;
    QTest::newRow("never finished") << 3;
    QTest::newRow("no samples") << 4;
}

// Where the file is not the song's samples as the song is now, it is not read: the song is decoded instead.
void BufferedSourceTest::fileOnlyForTheSongAsItWas()
{
    QFETCH(int, change);
    QTemporaryDir folder;
    const QString song = folder.filePath("song.mp3"), kept = folder.filePath("kept");
    QFile::copy(QFINDTESTDATA("tst_bufferedsource.cpp"), song);
    {
        SampleFile file(kept.toStdString(), FileStamp::of(song.toStdString()));
        if (change != 4)
            QVERIFY(keepAll(&file, counting(5000, 0)));
        QCOMPARE(change == 3 || file.finish(), change != 4);
    }
    PcmFormat format{44100, 2, MPG123_ENC_FLOAT_32};
    if (change == 0) {
        QFile written(song);
        QVERIFY(written.open(QIODevice::Append));
        written.write("x");
    } else if (change == 1) {
        format.channels = 1;
    } else if (change == 2) {
        QVERIFY(QFile::resize(kept, QFileInfo(kept).size() - 8));
    }
    SampleFileSource source;
    QVERIFY(!source.open(kept.toStdString(), FileStamp::of(song.toStdString()), format));
}

QTEST_GUILESS_MAIN(BufferedSourceTest)
#include "tst_bufferedsource.moc"
