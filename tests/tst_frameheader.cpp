// Decoding of single frame headers: the version, layer, bit-rate and frequency tables, reserved values, the
// header flags and the frame length.
#include "mpeg/MpegAudioFile.h"
#include "tests/support/Fixtures.h"

#include <QTemporaryDir>

#include <QTest>

namespace {

// Builds a header from its fields (protection bit 1 = no CRC).
quint32 makeHeader(quint32 versionBits, quint32 layerBits, quint32 bitRateIndex, quint32 frequencyIndex,
                   quint32 padding = 0, quint32 mode = 0, quint32 protection = 1)
{
    // Nothing is masked, so a value too wide for its field spills into the neighbouring one and
    // callers must keep to the field widths. makeHeader(3, 1, 9, 0) gives 0xFFFB9000: eleven sync
    // bits, version 11, layer 01, protection 1, then index 9 in the next four bits.
    return 0xFFE00000u | versionBits << 19 | layerBits << 17 | protection << 16 | bitRateIndex << 12
        | frequencyIndex << 10 | padding << 9 | mode << 6;
}

}  // namespace

// Qt Test calls a _data slot before its partner, which then runs once for each row. QFETCH looks a
// column up by name and type at run time, so both must agree between the two slots.
class FrameHeaderTest : public QObject {
    Q_OBJECT

private slots:
    void bitRateRows_data();
    void bitRateRows();
    void sampleRates_data();
    void sampleRates();
    void reservedValuesAreNeverValid_data();
    void reservedValuesAreNeverValid();
    void flags();
    void frameLength_data();
    void frameLength();
};

void FrameHeaderTest::bitRateRows_data()
{
    QTest::addColumn<quint32>("versionBits");
    QTest::addColumn<quint32>("layerBits");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("layer");
    QTest::addColumn<QList<int>>("rates");
    // Each list gives the kbit/s for the sixteen bit-rate indexes in order. Both ends are 0,
    // because index 0 is free format and index 15 is reserved.
    const QList<int> v1l1 = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0};
    const QList<int> v1l2 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
    const QList<int> v1l3 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    const QList<int> v2l1 = {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0};
    const QList<int> v2l23 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    // The layer bits count down: 3 is layer I, 2 is layer II and 1 is layer III. The u suffix
    // matters, as a row value must have exactly the type of its column.
    QTest::newRow("MPEG-1 layer I") << 3u << 3u << 1 << 1 << v1l1;
    QTest::newRow("MPEG-1 layer II") << 3u << 2u << 1 << 2 << v1l2;
    QTest::newRow("MPEG-1 layer III") << 3u << 1u << 1 << 3 << v1l3;
    QTest::newRow("MPEG-2 layer I") << 2u << 3u << 2 << 1 << v2l1;
    QTest::newRow("MPEG-2 layer II") << 2u << 2u << 2 << 2 << v2l23;
    QTest::newRow("MPEG-2 layer III") << 2u << 1u << 2 << 3 << v2l23;
    // Version bits 00 read back as version 3, and the rate lists are the ones used for MPEG-2.
    QTest::newRow("MPEG-2.5 layer I") << 0u << 3u << 3 << 1 << v2l1;
    QTest::newRow("MPEG-2.5 layer II") << 0u << 2u << 3 << 2 << v2l23;
    QTest::newRow("MPEG-2.5 layer III") << 0u << 1u << 3 << 3 << v2l23;
}

void FrameHeaderTest::bitRateRows()
{
    QFETCH(quint32, versionBits);
    QFETCH(quint32, layerBits);
    QFETCH(int, version);
    QFETCH(int, layer);
    QFETCH(QList<int>, rates);
    for (quint32 index = 0; index < 16; ++index) {
        // A new object for each index keeps a value left by the previous header from passing.
        // Version and layer are compared at indexes 0 and 15 too, so a bit rate of 0 must not wipe
        // them.
        MpegAudioFile audio;
        audio.decodeHeader(makeHeader(versionBits, layerBits, index, 0));
        QCOMPARE(audio.version(), version);
        QCOMPARE(audio.layerNr(), layer);
        QCOMPARE(audio.bitRate(), rates[int(index)]);
    }
}

void FrameHeaderTest::sampleRates_data()
{
    QTest::addColumn<quint32>("versionBits");
    QTest::addColumn<QList<int>>("rates");
    QTest::newRow("MPEG-1") << 3u << QList<int>{44100, 48000, 32000, 0};
    QTest::newRow("MPEG-2") << 2u << QList<int>{22050, 24000, 16000, 0};
    QTest::newRow("MPEG-2.5 (version bits 00)") << 0u << QList<int>{11025, 12000, 8000, 0};
}

void FrameHeaderTest::sampleRates()
{
    QFETCH(quint32, versionBits);
    QFETCH(QList<int>, rates);
    for (quint32 index = 0; index < 4; ++index) {
        MpegAudioFile audio;
        // Layer III at index 9 has a bit rate in all three versions, so only the frequency field
        // can make the sample rate 0.
        audio.decodeHeader(makeHeader(versionBits, 1, 9, index));
        QCOMPARE(audio.sampleRate(), rates[int(index)]);
    }
}

void FrameHeaderTest::reservedValuesAreNeverValid_data()
{
    QTest::addColumn<quint32>("header");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("layer");
    // A reserved version zeroes the layer too, although the layer bits here say III. Reserved
    // layer bits, in the next row, leave the version standing.
    QTest::newRow("version bits 01") << makeHeader(1, 1, 9, 0) << 0 << 0;
    QTest::newRow("layer bits 00") << makeHeader(3, 0, 9, 0) << 1 << 0;
    QTest::newRow("bit-rate index 0 (free format)") << makeHeader(3, 1, 0, 0) << 1 << 3;
    QTest::newRow("bit-rate index 15") << makeHeader(3, 1, 15, 0) << 1 << 3;
    QTest::newRow("frequency index 3") << makeHeader(3, 1, 9, 3) << 1 << 3;
    // Clears the lowest of the eleven sync bits, so 0xFFFB9000 becomes 0xFFDB9000. The other
    // fields are still well formed, yet version and layer must both be 0.
    QTest::newRow("no frame sync") << (makeHeader(3, 1, 9, 0) & ~0x00200000u) << 0 << 0;
}

// Judged through a file of such headers at a fixed spacing, which would confirm any header taken as usable.
void FrameHeaderTest::reservedValuesAreNeverValid()
{
    QFETCH(quint32, header);
    QFETCH(int, version);
    QFETCH(int, layer);
    MpegAudioFile decoded;
    decoded.decodeHeader(header);
    QCOMPARE(decoded.version(), version);
    QCOMPARE(decoded.layerNr(), layer);

    QTemporaryDir dir;
    MpegAudioFile audio;
    // The copies stand 417 bytes apart, the frame length of the valid 128 kbit/s, 44100 Hz header
    // from which each row differs in one field.
    audio.setFileName(Fixtures::writeFile(dir.filePath("reserved.mp3"), Fixtures::frames(header, 417, 20)));
    QVERIFY(!audio.isValid());
    QCOMPARE(audio.bitRate(), 0);
}

void FrameHeaderTest::flags()
{
    MpegAudioFile audio;
    audio.decodeHeader(0xFFFB9064);  // MPEG-1 layer III, 128 kbit/s, 44100 Hz, joint stereo, original
    QCOMPARE(audio.mode(), 1);
    QCOMPARE(audio.modeText(), QStringLiteral("Joint-Stereo"));
    QVERIFY(!audio.errorProt());
    QVERIFY(audio.original());
    QVERIFY(!audio.copyright());
    QVERIFY(!audio.padding());

    audio.decodeHeader(0xFFFA92C8);  // protection bit 0, padding, single channel, copyright
    QVERIFY(audio.errorProt());
    QVERIFY(audio.padding());
    QVERIFY(audio.copyright());
    QVERIFY(!audio.original());
    QCOMPARE(audio.modeText(), QStringLiteral("Single-Channel"));

    const QStringList names = {"Stereo", "Joint-Stereo", "Dual-Channel", "Single-Channel"};
    for (quint32 mode = 0; mode < 4; ++mode) {
        audio.decodeHeader(makeHeader(3, 1, 9, 0, 0, mode));
        QCOMPARE(audio.modeText(), names[int(mode)]);
    }
}

void FrameHeaderTest::frameLength_data()
{
    QTest::addColumn<quint32>("header");
    QTest::addColumn<int>("length");
    // 144 * 128000 / 44100 is 417.96 and the fraction is dropped. Padding then adds one byte.
    QTest::newRow("MPEG-1 layer III 128 kbit/s 44100 Hz") << makeHeader(3, 1, 9, 0) << 417;
    QTest::newRow("MPEG-1 layer III padded") << makeHeader(3, 1, 9, 0, 1) << 418;
    QTest::newRow("MPEG-1 layer III 320 kbit/s 48000 Hz") << makeHeader(3, 1, 14, 1) << 960;
    QTest::newRow("MPEG-1 layer II 192 kbit/s 48000 Hz") << makeHeader(3, 2, 10, 1) << 576;
    QTest::newRow("MPEG-1 layer I 384 kbit/s 44100 Hz, 4-byte slots") << makeHeader(3, 3, 12, 0) << 416;
    QTest::newRow("MPEG-1 layer I padded by one slot") << makeHeader(3, 3, 12, 0, 1) << 420;
    // Half the samples halve the factor: 72 * 64000 / 22050 is 208.98, cut to 208. Layer II keeps
    // the factor 144 in MPEG-2.
    QTest::newRow("MPEG-2 layer III 64 kbit/s 22050 Hz, 576 samples") << makeHeader(2, 1, 8, 0) << 208;
    QTest::newRow("MPEG-2 layer III padded") << makeHeader(2, 1, 8, 0, 1) << 209;
    QTest::newRow("MPEG-2 layer II 64 kbit/s 24000 Hz") << makeHeader(2, 2, 8, 1) << 384;
    QTest::newRow("MPEG-2.5 layer III 16 kbit/s 8000 Hz") << makeHeader(0, 1, 2, 2) << 144;
    QTest::newRow("MPEG-2 layer I 256 kbit/s 16000 Hz") << makeHeader(2, 3, 14, 2) << 768;
}

void FrameHeaderTest::frameLength()
{
    QFETCH(quint32, header);
    QFETCH(int, length);
    MpegAudioFile audio;
    audio.decodeHeader(header);
    QCOMPARE(audio.frameLength(), length);
}

QTEST_GUILESS_MAIN(FrameHeaderTest)
#include "tst_frameheader.moc"
