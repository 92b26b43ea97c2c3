// The WAV formats and the tags in WAV files as tunmill-decode writes them and other programs read them: each
// format's header and length for an MPEG-1 stereo, an MPEG-2 mono and a VBR song, a tone kept a tone at its
// frequency, float samples equal to mpg123's, a tone below 16 bits' last step kept by dither, clipped samples
// told, and the songs' tags read back by TagLib, ffprobe and mutagen.
#include "platform/core/Paths.h"
#include "tests/support/Fixtures.h"

#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/wavfile.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int ToneHertz = 1000;

QByteArray output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// What ffprobe says of a WAV file's stream and its tags.
struct Probe {
    QString codec;
    int rate = 0;
    int channels = 0;
    qint64 frames = 0;
    QJsonObject tags;
};

Probe probeOf(const QString& path)
{
    const QJsonObject json = QJsonDocument::fromJson(output(
        "ffprobe", {"-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels,duration_ts:format_tags",
                    "-of", "json", path})).object();
    const QJsonObject stream = json["streams"].toArray().first().toObject();
    return {stream["codec_name"].toString(), stream["sample_rate"].toString().toInt(), stream["channels"].toInt(),
            qint64(stream["duration_ts"].toDouble()), json["format"].toObject()["tags"].toObject()};
}

// How much of a sine of `hertz` the samples `sample(i)` from `first` to `last` hold: the squared length of their
// projection onto it (the sum Goertzel's filter takes).
template <typename Sample>
double projection(qsizetype first, qsizetype last, double hertz, int rate, Sample sample)
{
    double cosine = 0, sine = 0;
    for (qsizetype i = first; i < last; ++i) {
        const double phase = 2 * M_PI * hertz * double(i) / rate;
        cosine += sample(i) * std::cos(phase);
        sine += sample(i) * std::sin(phase);
    }
    return cosine * cosine + sine * sine;
}

// The share of the sound's power that is a sine of `hertz`, over the middle half of the file (ffmpeg decodes it,
// channels mixed): near 1 for a clean tone, far less for one at another frequency or buried in aliases.
double toneShare(const QString& path, int rate, int hertz)
{
    const QByteArray bytes = output("ffmpeg", {"-v", "error", "-i", path, "-ac", "1", "-f", "f64le", "-"});
    const auto* samples = reinterpret_cast<const double*>(bytes.constData());
    const qsizetype count = bytes.size() / qsizetype(sizeof(double));
    const qsizetype first = count / 4, last = count * 3 / 4;
    double power = 0;
    for (qsizetype i = first; i < last; ++i)
        power += samples[i] * samples[i];
    const double tone = projection(first, last, hertz, rate, [&](qsizetype i) { return samples[i]; });
    return power > 0 ? 2 * tone / double(last - first) / power : 0;
}

// The power of a sine of `hertz` in the first channel of 16-bit `wav` (Goertzel, over a whole number of seconds
// from its middle).
double powerAt(const Fixtures::Wav& wav, double hertz)
{
    const auto* samples = reinterpret_cast<const qint16*>(wav.data.constData());
    const qsizetype frames = wav.data.size() / 2 / wav.channels;
    const qsizetype count = (frames / 2 / wav.rate) * wav.rate;
    const qsizetype first = (frames - count) / 2;
    return projection(first, first + count, hertz, wav.rate, [&](qsizetype i) { return double(samples[i * wav.channels]); });
}

// The samples of 16- or 24-bit `wav` at full scale.
qint64 fullScaleSamples(const Fixtures::Wav& wav)
{
    qint64 count = 0;
    const int bytes = wav.bits / 8;
    for (qsizetype at = 0; at + bytes <= wav.data.size(); at += bytes) {
        qint32 sample = 0;
        for (int i = bytes - 1; i >= 0; --i)
            sample = sample << 8 | quint8(wav.data[at + i]);
        sample = sample << (32 - wav.bits) >> (32 - wav.bits);  // sign-extended
        const qint32 top = (1 << (wav.bits - 1)) - 1;
        count += sample == top || sample == -top - 1;
    }
    return count;
}

// The sample data of a WAV file, as the tests' own reader finds it.
QByteArray dataOf(const QString& path)
{
    return Fixtures::readWav(path).data;
}

}  // namespace

class WavFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void floatEqualsMpg123();
    void destinationsTakeTheirFiles_data();
    void destinationsTakeTheirFiles();
    void speechAsSoxMakesIt();
    void g711WithinAStepOfSox_data();
    void g711WithinAStepOfSox();
    void customFormats_data();
    void customFormats();
    void monoIsBothChannelsMixed();
    void monoSongOnAudioCdHasTwoEqualChannels();
    void quietToneSurvivesAudioCd();
    void clippingIsTold_data();
    void clippingIsTold();
    void tagsReadBack_data();
    void tagsReadBack();
    void noTagsIsTheDecodersFile();
    void hostileTagsCostOnlyTheirTags_data();
    void hostileTagsCostOnlyTheirTags();
    void tagTextNotAllValidKeepsWhatDecodes();

private:
    static Fixtures::Run run(const QStringList& arguments);
    static QString decode(const QStringList& arguments);
    QTemporaryDir songs_;
    QTemporaryDir reference_;  // each song as it is: 16-bit at its own rate and channels, no tags
};

Fixtures::Run WavFormatsTest::run(const QStringList& arguments)
{
    return Fixtures::run(QStringLiteral(TUNMILL_DECODE), arguments);
}

// Empty when tunmill-decode converted every song, else what it said.
QString WavFormatsTest::decode(const QStringList& arguments)
{
    const Fixtures::Run done = run(arguments);
    return done.exitCode == 0 ? QString() : done.errors;
}

void WavFormatsTest::initTestCase()
{
    QVERIFY(Fixtures::encode(songs_.filePath("mpeg1.mp3"), {"lame", "-b", "128"}, 44100, 2, 2.0, ToneHertz));
    QVERIFY(Fixtures::encode(songs_.filePath("mpeg2mono.mp3"), {"lame", "-b", "32", "-m", "m"}, 22050, 1, 2.0, ToneHertz));
    QVERIFY(Fixtures::encode(songs_.filePath("xingvbr.mp3"), {"lame", "-V", "2"}, 48000, 2, 2.0, ToneHertz));
    QCOMPARE(decode({"--no-tags", "-o", reference_.path(), songs_.path()}), QString());
}

void WavFormatsTest::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("song");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("rate");      // 0: the song's
    QTest::addColumn<int>("channels");  // 0: the song's
    const struct {
        const char* name;
        const char* codec;
        int rate;
        int channels;
    } formats[] = {
        {"song", "pcm_s16le", 0, 0},   {"cd", "pcm_s16le", 44100, 2}, {"24bit", "pcm_s24le", 0, 0},
        {"float", "pcm_f32le", 0, 0}, {"mono", "pcm_s16le", 0, 1},
        {"video", "pcm_s24le", 48000, 2}, {"speech", "pcm_s16le", 16000, 1}, {"phone", "pcm_mulaw", 8000, 1},
        {"sampler", "pcm_s16le", 44100, 2},
    };
    for (const auto& format : formats)
        for (const char* song : {"mpeg1", "mpeg2mono", "xingvbr"})
            QTest::addRow("%s %s", format.name, song) << format.name << song << format.codec << format.rate << format.channels;
}

// The header says the format, the length is the song's samples at the new rate (± 1 frame), and the tone is
// still the tone.
void WavFormatsTest::formats()
{
    QFETCH(QString, format);
    QFETCH(QString, song);
    QFETCH(QString, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QTemporaryDir out;
    QCOMPARE(decode({"--format", format, "-o", out.path(), songs_.filePath(song + ".mp3")}), QString());

    const Probe original = probeOf(reference_.filePath(song + ".wav"));
    const Probe written = probeOf(out.filePath(song + ".wav"));
    QCOMPARE(written.codec, codec);
    QCOMPARE(written.rate, rate == 0 ? original.rate : rate);
    QCOMPARE(written.channels, channels == 0 ? original.channels : channels);
    const qint64 expected = qRound64(double(original.frames) * written.rate / original.rate);
    QVERIFY2(qAbs(written.frames - expected) <= 1, qPrintable(QString("%1 frames, %2 expected").arg(written.frames).arg(expected)));
    const double share = toneShare(out.filePath(song + ".wav"), written.rate, ToneHertz);
    QVERIFY2(share > 0.98, qPrintable(QString("tone share %1").arg(share)));
}

namespace {

// The chunks of a RIFF file, by their names in order, read off its bytes.
QStringList chunksOf(const QByteArray& bytes)
{
    QStringList chunks;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        chunks << QString::fromLatin1(bytes.mid(at, 4));
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        at += 8 + qsizetype(size) + (size & 1);
    }
    return chunks;
}

// 16-bit samples as sox reads a WAV file (mu-law decoded by sox's own G.711), channels as they are.
QList<qint16> samplesBySox(const QString& path)
{
    const QByteArray raw = output("sox", {path, "-t", "raw", "-e", "signed", "-b", "16", "-"});
    QList<qint16> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.constData(), size_t(samples.size()) * 2);
    return samples;
}

}  // namespace

void WavFormatsTest::destinationsTakeTheirFiles_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("tag");           // the "fmt " chunk's format number
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("name");      // of the tagged song's WAV file
    QTest::addColumn<QString>("fits");      // the summary's line
    QTest::newRow("video") << "video" << 1 << QStringList{"fmt ", "data", "ID3 ", "LIST"} << "Ágætis byrjun.wav"
                           << "2 of 2 WAV files fit Video editing (48 kHz, 24-bit, stereo)";
    QTest::newRow("speech") << "speech" << 1 << QStringList{"fmt ", "data", "ID3 ", "LIST"} << "Ágætis byrjun.wav"
                            << "2 of 2 WAV files fit Speech recognition (16 kHz, mono, 16-bit)";
    QTest::newRow("phone") << "phone" << 7 << QStringList{"fmt ", "fact", "data", "ID3 ", "LIST"} << "Agaetis_byrjun.wav"
                           << "2 of 2 WAV files fit Telephone (8 kHz, mono, G.711 mu-law)";
    QTest::newRow("sampler") << "sampler" << 1 << QStringList{"fmt ", "data"} << "Agaetis byrjun.wav"
                             << "2 of 2 WAV files fit Sampler and DJ player (44.1 kHz, 16-bit, stereo, plain)";
}

// Each destination's files as its programs read them: the format number and chunks in the header's bytes (plain
// PCM, never the extensible form; a sampler's file without tags), the names (plain letters for samplers and
// telephones, no spaces for telephones), and the summary's line that they fit.
void WavFormatsTest::destinationsTakeTheirFiles()
{
    QFETCH(QString, format);
    QFETCH(int, tag);
    QFETCH(QStringList, chunks);
    QFETCH(QString, name);
    QFETCH(QString, fits);
    QTemporaryDir work, out;
    const QString tagged = work.filePath("Ágætis byrjun.mp3");
    QVERIFY(Fixtures::encode(tagged, {"lame", "-b", "128", "--tt", "Svefn-g-englar", "--ta", "Sigur Rós"}, 48000, 1, 1.0, ToneHertz));
    const Fixtures::Run done = run({"--format", format, "-o", out.path(), tagged, songs_.filePath("mpeg1.mp3")});
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    QStringList written = QDir(out.path()).entryList({"*.wav"}, QDir::Files), expected{"mpeg1.wav", name};
    written.sort();
    expected.sort();
    QCOMPARE(written, expected);
    const QByteArray bytes = Fixtures::readFile(out.filePath(name));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 20), quint16(tag));
    QCOMPARE(chunksOf(bytes), chunks);
    QCOMPARE(chunksOf(Fixtures::readFile(out.filePath("mpeg1.wav"))), chunks.mid(0, chunks.indexOf("data") + 1));
    QVERIFY2(done.errors.contains("\n" + fits + "\n"), qPrintable(done.errors));
}

// 16 kHz mono for speech recognition: within 1 step (rms) of sox's own rate change and mix of mpg123's decode.
void WavFormatsTest::speechAsSoxMakesIt()
{
    QTemporaryDir out;
    QCOMPARE(decode({"--format", "speech", "-o", out.path(), songs_.filePath("mpeg1.mp3")}), QString());
    const QString theirs = out.filePath("sox.wav");
    QCOMPARE(Fixtures::run("sox", {reference_.filePath("mpeg1.wav"), theirs, "rate", "-v", "16000", "channels", "1"}).exitCode, 0);
    const QList<qint16> ours = samplesBySox(out.filePath("mpeg1.wav")), expected = samplesBySox(theirs);
    QVERIFY2(qAbs(ours.size() - expected.size()) <= 1, qPrintable(QString("%1 and %2 samples").arg(ours.size()).arg(expected.size())));
    double squares = 0;
    const qsizetype count = std::min(ours.size(), expected.size());
    for (qsizetype i = 0; i < count; ++i)
        squares += double(ours[i] - expected[i]) * (ours[i] - expected[i]);
    const double rms = std::sqrt(squares / double(count));
    QVERIFY2(rms <= 1.0, qPrintable(QString("%1 steps rms").arg(rms)));
}

void WavFormatsTest::g711WithinAStepOfSox_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("soxEncoding");
    QTest::newRow("telephone: mu-law at 8 kHz") << QStringList{"--format", "phone"} << "u-law";
    QTest::newRow("custom: A-law at 8 kHz") << QStringList{"--format", "phone", "--samples", "alaw"} << "a-law";
}

// G.711 for telephones: every sample within one step of the code sox gives the same sound (sox's rate change of
// mpg123's decode, its mix, its own G.711 encoder), as sox decodes both.
void WavFormatsTest::g711WithinAStepOfSox()
{
    QFETCH(QStringList, options);
    QFETCH(QString, soxEncoding);
    QTemporaryDir out;
    QCOMPARE(decode(options + QStringList{"-o", out.path(), songs_.filePath("mpeg1.mp3")}), QString());
    const QString theirs = out.filePath("sox.wav");
    QCOMPARE(Fixtures::run("sox", {reference_.filePath("mpeg1.wav"), "-e", soxEncoding, theirs, "rate", "-v", "8000", "channels", "1"}).exitCode, 0);
    const QList<qint16> ours = samplesBySox(out.filePath("mpeg1.wav")), expected = samplesBySox(theirs);
    QVERIFY(qAbs(ours.size() - expected.size()) <= 1);
    qsizetype beyond = 0;
    for (qsizetype i = 0; i < std::min(ours.size(), expected.size()); ++i) {
        // A step at a magnitude: 8 << segment (mu-law's segments double from 132 on, A-law's from 256, steps of 16
        // there: the larger bound serves both).
        const int magnitude = std::max(qAbs(int(ours[i])), qAbs(int(expected[i]))) + 0x84;
        int segment = 0;
        while (segment < 7 && magnitude >= (0x100 << segment))
            ++segment;
        beyond += qAbs(ours[i] - expected[i]) > (16 << segment);
    }
    QCOMPARE(beyond, 0);
}

void WavFormatsTest::customFormats_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("codec");  // as ffprobe names it
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("tag");        // the header's format number
    const QStringList mono22k{"--rate", "22050", "--channels", "1", "--samples"};
    QTest::newRow("16-bit") << mono22k + QStringList{"16"} << "pcm_s16le" << 22050 << 1 << 1;
    QTest::newRow("24-bit") << mono22k + QStringList{"24"} << "pcm_s24le" << 22050 << 1 << 1;
    QTest::newRow("32-bit") << mono22k + QStringList{"32"} << "pcm_s32le" << 22050 << 1 << 1;
    QTest::newRow("float") << mono22k + QStringList{"float"} << "pcm_f32le" << 22050 << 1 << 3;
    QTest::newRow("mu-law") << mono22k + QStringList{"ulaw"} << "pcm_mulaw" << 22050 << 1 << 7;
    QTest::newRow("A-law") << mono22k + QStringList{"alaw"} << "pcm_alaw" << 22050 << 1 << 6;
    QTest::newRow("8-bit") << mono22k + QStringList{"8"} << "pcm_u8" << 22050 << 1 << 1;
    QTest::newRow("192 kHz stereo") << QStringList{"--rate", "192000", "--channels", "2"} << "pcm_s16le" << 192000 << 2 << 1;
    QTest::newRow("speech in 24 bits, on top of a destination") << QStringList{"--format", "speech", "--samples", "24"} << "pcm_s24le"
                                                                 << 16000 << 1 << 1;
}

// Any rate, channels and samples, read by ffprobe and by the header's bytes; the tone stays the tone.
void WavFormatsTest::customFormats()
{
    QFETCH(QStringList, options);
    QFETCH(QString, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, tag);
    QTemporaryDir out;
    QCOMPARE(decode(options + QStringList{"-o", out.path(), songs_.filePath("mpeg1.mp3")}), QString());
    const QString wav = out.filePath("mpeg1.wav");
    const Probe written = probeOf(wav);
    QCOMPARE((QList<QVariant>{written.codec, written.rate, written.channels}), (QList<QVariant>{codec, rate, channels}));
    QCOMPARE(qFromLittleEndian<quint16>(Fixtures::readFile(wav).constData() + 20), quint16(tag));
    const double share = toneShare(wav, rate, ToneHertz);
    QVERIFY2(share > 0.98, qPrintable(QString("tone share %1").arg(share)));
}

void WavFormatsTest::floatEqualsMpg123()
{
    QTemporaryDir out, theirs;
    QCOMPARE(decode({"--format", "float", "-o", out.path(), songs_.path()}), QString());
    for (const QString song : {"mpeg1", "mpeg2mono", "xingvbr"}) {
        const QString expected = theirs.filePath(song + ".wav");
        QCOMPARE(QProcess::execute("mpg123", {"-q", "-e", "f32", "-w", expected, songs_.filePath(song + ".mp3")}), 0);
        const QByteArray data = dataOf(out.filePath(song + ".wav"));
        QVERIFY2(!data.isEmpty() && data == dataOf(expected), qPrintable(song));
    }
}

// The mono format mixes both channels, (L+R)/2, for every layer: each sample within a step of the mix of
// mpg123's float samples. (The decoder's own mix gave a layer II song's left channel alone.)
void WavFormatsTest::monoIsBothChannelsMixed()
{
    QTemporaryDir work, out;
    const QStringList different{"sine", "440", "sine", "1000"};  // another tone on each channel
    const QString layer2 = work.filePath("layer2.mp3");
    const QString layer3 = work.filePath("layer3.mp3");
    QVERIFY(Fixtures::encodeSynth(layer2, {"twolame", "-b", "256", "-m", "s"}, 44100, 2, 2.0, different));
    QVERIFY(Fixtures::encodeSynth(layer3, {"lame", "-b", "192", "-m", "s"}, 44100, 2, 2.0, different));
    for (const QString& song : {layer2, layer3}) {
        QCOMPARE(decode({"--format", "mono", "-o", out.path(), song}), QString());
        const QString reference = work.filePath("reference.wav");
        QCOMPARE(QProcess::execute("mpg123", {"-q", "-e", "f32", "-w", reference, song}), 0);
        const QByteArray stereo = dataOf(reference);
        const QByteArray mono = dataOf(out.filePath(Paths::changeExtension(Paths::fileNamePart(song), ".wav")));
        const qsizetype frames = stereo.size() / 8;
        QCOMPARE(mono.size(), frames * 2);
        const auto* both = reinterpret_cast<const float*>(stereo.constData());
        const auto* one = reinterpret_cast<const qint16*>(mono.constData());
        double largest = 0, louder = 0;
        for (qsizetype frame = 0; frame < frames; ++frame) {
            const double mix = std::clamp((both[2 * frame] + both[2 * frame + 1]) / 2.0 * 32768, -32768.0, 32767.0);
            largest = std::max(largest, std::abs(one[frame] - mix));
            louder = std::max(louder, std::abs(double(both[2 * frame]) - both[2 * frame + 1]) * 32768);
        }
        QVERIFY2(louder > 1000, "the channels are not different");
        QVERIFY2(largest <= 1.0, qPrintable(QString("%1: %2 steps from (L+R)/2").arg(song).arg(largest)));
    }
}

// A mono song in the Audio CD format (here at 48 kHz: a rate change and dither) has two equal channels.
void WavFormatsTest::monoSongOnAudioCdHasTwoEqualChannels()
{
    QTemporaryDir out;
    const QString song = out.filePath("mono48.mp3");
    QVERIFY(Fixtures::encodeSynth(song, {"lame", "-b", "64", "-m", "m"}, 48000, 1, 2.0, {"sine", "1000", "vol", "-30dB"}));
    QCOMPARE(decode({"--format", "cd", "-o", out.path(), song}), QString());
    const Fixtures::Wav wav = Fixtures::readWav(out.filePath("mono48.wav"));
    QCOMPARE((QList<int>{wav.rate, wav.channels, wav.bits}), (QList<int>{44100, 2, 16}));
    const auto* samples = reinterpret_cast<const qint16*>(wav.data.constData());
    qsizetype differing = 0, sounding = 0;
    for (qsizetype frame = 0; frame < wav.data.size() / 4; ++frame) {
        differing += samples[2 * frame] != samples[2 * frame + 1];
        sounding += samples[2 * frame] != 0;
    }
    QVERIFY(sounding > wav.data.size() / 8);
    QCOMPARE(differing, 0);
}

// A 1 kHz tone at -100 dBFS, a third of 16 bits' last step, at 48 kHz: the Audio CD format's rate change and
// dither keep it a tone in noise (plain rounding made it silence), well above the noise beside it.
void WavFormatsTest::quietToneSurvivesAudioCd()
{
    QTemporaryDir out;
    const QString song = out.filePath("quiet.mp3");
    QVERIFY(Fixtures::encodeSynth(song, {"lame", "-b", "192"}, 48000, 2, 4.0, {"sine", "1000", "vol", "-100dB"}));
    QCOMPARE(decode({"--format", "cd", "-o", out.path(), song}), QString());
    const Fixtures::Wav wav = Fixtures::readWav(out.filePath("quiet.wav"));
    QCOMPARE(wav.rate, 44100);
    double noise = 0;
    int bands = 0;
    for (int hertz = 800; hertz <= 1200; hertz += 10)
        if (hertz != 1000) {
            noise += powerAt(wav, hertz);
            ++bands;
        }
    noise /= bands;
    const double tone = powerAt(wav, 1000);
    QVERIFY2(tone > 0 && noise > 0, "the tone was rounded away to silence");
    const double aboveNoise = 10 * std::log10(tone / noise);
    QVERIFY2(aboveNoise >= 10, qPrintable(QString("the tone is %1 dB above the noise beside it").arg(aboveNoise)));
}

void WavFormatsTest::clippingIsTold_data()
{
    QTest::addColumn<QString>("format");
    for (const char* format : {"song", "cd", "24bit", "mono", "float"})
        QTest::newRow(format) << format;
}

// A square wave at full scale decodes past it (the filter's overshoot): every format but float clips it, and the
// report counts the clipped samples exactly as the file holds them at full scale; the peak is the song's own.
void WavFormatsTest::clippingIsTold()
{
    QFETCH(QString, format);
    QTemporaryDir out;
    const QString song = out.filePath("loud.mp3");
    QVERIFY(Fixtures::encodeSynth(song, {"lame", "-b", "320"}, 48000, 2, 3.0, {"square", "100"}));
    const Fixtures::Run done = run({"--format", format, "-o", out.path(), song});
    QVERIFY2(done.exitCode == 0, qPrintable(done.errors));
    const QRegularExpression line(QRegularExpression::escape(song) + ": ([0-9,]+) samples clipped, peak ([-+][0-9.]+) dBFS\\n");
    const QRegularExpressionMatch told = line.match(done.errors);
    if (format == "float") {
        QVERIFY2(!done.errors.contains("Clipped"), qPrintable(done.errors));
        return;
    }
    QVERIFY2(done.errors.contains("Clipped, as they are louder than the WAV format holds; the float format keeps them whole (1):\n") && told.hasMatch(),
             qPrintable(done.errors));
    const qint64 fullScale = fullScaleSamples(Fixtures::readWav(out.filePath("loud.wav")));
    QVERIFY(fullScale > 1000);
    QCOMPARE(told.captured(1).remove(u',').toLongLong(), fullScale);
    const double peakDb = told.captured(2).toDouble();
    if (format == "song") {  // the decoder's own float samples say how loud the song is
        const QString floats = out.filePath("float.wav");
        QCOMPARE(QProcess::execute("mpg123", {"-q", "-e", "f32", "-w", floats, song}), 0);
        const QByteArray data = dataOf(floats);
        const auto* samples = reinterpret_cast<const float*>(data.constData());
        float peak = 0;
        for (qsizetype i = 0; i < data.size() / 4; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        QCOMPARE(qRound(peakDb * 100), qRound(20 * std::log10(peak) * 100));
    }
    QVERIFY2(peakDb > 0.3 && peakDb < 2, qPrintable(told.captured(2)));
}

void WavFormatsTest::tagsReadBack_data()
{
    QTest::addColumn<QStringList>("tagArguments");  // lame's
    QTest::addColumn<QString>("title");             // expected in the WAV file
    const QString longTitle = "A Title Much Longer Than Thirty Characters";
    QTest::newRow("ID3v1 only") << QStringList{"--id3v1-only", "--tt", "Short Title"} << "Short Title";
    QTest::newRow("ID3v2 only") << QStringList{"--id3v2-only", "--tt", longTitle} << longTitle;
    QTest::newRow("both: the ID3v2 tag's whole title") << QStringList{"--add-id3v2", "--tt", longTitle} << longTitle;
}

// The song's tag in the WAV file, as three other readers see it; the samples are the decoder's.
void WavFormatsTest::tagsReadBack()
{
    QFETCH(QStringList, tagArguments);
    QFETCH(QString, title);
    QTemporaryDir work, out;
    const QString song = work.filePath("tagged.mp3");
    QVERIFY(Fixtures::encode(song, QStringList{"lame", "-b", "64", "--ta", "Artist", "--tl", "Album", "--ty", "1999", "--tn",
                                               "3", "--tg", "Jazz", "--tc", "A comment"} + tagArguments,
                             44100, 2, 1.0));
    QCOMPARE(decode({"-o", out.path(), song}), QString());
    const QString wav = out.filePath("tagged.wav");
    const QString plain = work.filePath("plain.wav");
    QCOMPARE(QProcess::execute("mpg123", {"-q", "-w", plain, song}), 0);
    QCOMPARE(dataOf(wav), dataOf(plain));

    {
        TagLib::RIFF::WAV::File file(QFile::encodeName(wav).constData(), false);
        QVERIFY(file.isValid() && file.hasInfoTag() && file.hasID3v2Tag());
        const TagLib::RIFF::Info::Tag* info = file.InfoTag();
        const auto field = [info](const char* id) { return QString::fromStdString(info->fieldText(id).to8Bit(true)); };
        QCOMPARE(field("INAM"), title);
        QCOMPARE((QStringList{field("IART"), field("IPRD"), field("ICRD"), field("ICMT"), field("ITRK"), field("IGNR")}),
                 (QStringList{"Artist", "Album", "1999", "A comment", "3", "Jazz"}));
        const TagLib::ID3v2::Tag* id3 = file.ID3v2Tag();
        QCOMPARE(QString::fromStdString(id3->title().to8Bit(true)), title);
        QCOMPARE(id3->year(), 1999u);
        QCOMPARE(id3->track(), 3u);
    }

    const QJsonObject tags = probeOf(wav).tags;
    QCOMPARE((QStringList{tags["title"].toString(), tags["artist"].toString(), tags["album"].toString(),
                          tags["date"].toString(), tags["comment"].toString(), tags["track"].toString(),
                          tags["genre"].toString()}),
             (QStringList{title, "Artist", "Album", "1999", "A comment", "3", "Jazz"}));

    // Debian's Python, where python3-mutagen is.
    const QByteArray mutagen = output("/usr/bin/python3", {"-c", R"(import sys, mutagen.wave
t = mutagen.wave.WAVE(sys.argv[1]).tags
print("|".join([str(t["TIT2"]), str(t["TPE1"]), str(t["TALB"]), str(t.getall("TDRC")[0]), str(t["TRCK"]),
                t["TCON"].genres[0], str(t.getall("COMM")[0])]))
)", wav});
    QCOMPARE(QString::fromUtf8(mutagen).trimmed(), title + "|Artist|Album|1999|3|Jazz|A comment");
}

// Without tags, the file is byte for byte the decoder's own: the plain 44-byte header and the samples.
void WavFormatsTest::noTagsIsTheDecodersFile()
{
    QTemporaryDir work, out;
    const QString song = work.filePath("tagged.mp3");
    QVERIFY(Fixtures::encode(song, {"lame", "-b", "64", "--add-id3v2", "--tt", "Title", "--ta", "Artist"}, 44100, 2, 1.0));
    QCOMPARE(decode({"--no-tags", "-o", out.path(), song}), QString());
    const QString expected = work.filePath("expected.wav");
    QCOMPARE(QProcess::execute("mpg123", {"-q", "-w", expected, song}), 0);
    QCOMPARE(Fixtures::readFile(out.filePath("tagged.wav")), Fixtures::readFile(expected));
}

void WavFormatsTest::hostileTagsCostOnlyTheirTags_data()
{
    QTest::addColumn<QByteArray>("frames");  // of the ID3v2 tag, behind a title "Kept" and before an artist
    QTest::addColumn<QString>("title");      // the WAV file's
    QTest::addColumn<QString>("note");
    const QByteArray deep = Fixtures::id3v2Frame("TIT2", "\3Deep", 4);
    QTest::newRow("chapters 20,000 deep") << Fixtures::id3v2NestedChapters("CHAP", 20000, deep, 4) << "Kept"
                                          << "tags left out: chapter frames nested in chapter frames";
    QTest::newRow("a compressed frame of 16 MiB claiming 100 bytes")
        << Fixtures::id3v2CompressedFrame("TALB", '\3' + QByteArray(16 * 1024 * 1024, 'a'), 4, 100) << "Kept"
        << "tags left out: the compressed TALB frame unpacks to more than 64 KiB";
    QTest::newRow("a comment longer than 64 KiB")
        << Fixtures::id3v2Frame("COMM", QByteArray("\3eng\0", 5) + QByteArray(70000, 'c'), 4) << "Kept"
        << "tags left out: the comment (longer than 64 KiB)";
}

// A tag that would exhaust the program costs its song the frames concerned, never the song's sound nor the songs
// after it; the report names what was left out.
void WavFormatsTest::hostileTagsCostOnlyTheirTags()
{
    QFETCH(QByteArray, frames);
    QFETCH(QString, title);
    QFETCH(QString, note);
    QTemporaryDir work, out;
    const QByteArray tag = Fixtures::id3v2Tag(Fixtures::id3v2Frame("TIT2", "\3Kept", 4) + frames
                                                  + Fixtures::id3v2Frame("TPE1", "\3Artist", 4), 4);
    const QString hostile = Fixtures::writeFile(work.filePath("hostile.mp3"), tag + Fixtures::readFile(songs_.filePath("mpeg1.mp3")));
    QProcess process;
    process.start(QStringLiteral(TUNMILL_DECODE), {"-j", "1", "-o", out.path(), hostile, songs_.filePath("mpeg2mono.mp3")});
    QVERIFY(process.waitForFinished(60000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(errors.contains("Written without some of their tags (1):\n  " + hostile + ": " + note + "\n"), qPrintable(errors));
    QCOMPARE(dataOf(out.filePath("hostile.wav")), dataOf(reference_.filePath("mpeg1.wav")));
    QCOMPARE(dataOf(out.filePath("mpeg2mono.wav")), dataOf(reference_.filePath("mpeg2mono.wav")));
    TagLib::RIFF::WAV::File file(QFile::encodeName(out.filePath("hostile.wav")).constData(), false);
    QVERIFY(file.isValid() && file.hasInfoTag());
    QCOMPARE(QString::fromStdString(file.InfoTag()->fieldText("INAM").to8Bit(true)), title);
    QCOMPARE(QString::fromStdString(file.InfoTag()->fieldText("IART").to8Bit(true)), QStringLiteral("Artist"));
}

// A title in UTF-8 with a Latin-1 byte and an artist in UTF-16 with a lone surrogate keep what decodes, in the
// name and in the WAV file (not the ID3v1 tag's title, which TagLib falls back to), and the summary says so.
void WavFormatsTest::tagTextNotAllValidKeepsWhatDecodes()
{
    QTemporaryDir work, out;
    const QByteArray tag = Fixtures::id3v2Tag(Fixtures::id3v2Frame("TIT2", "\3Caf\xe9 au lait", 4)
                                                  + Fixtures::id3v2Frame("TPE1", QByteArray("\1\xff\xfe" "A\0\x00\xd8" "B\0", 9), 4), 4);
    const QString song = Fixtures::writeFile(work.filePath("broken.mp3"), tag + Fixtures::readFile(songs_.filePath("mpeg1.mp3"))
                                                                              + Fixtures::id3v1("Old", "Older", "", "", {}, 1));
    const Fixtures::Run done = run({"--name", "<artist> - <title>", "-o", out.path(), song});
    QCOMPARE(done.exitCode, 0);
    QVERIFY2(done.errors.contains("Written without some of their tags (1):\n  " + song
                                  + ": tags left out: part of the title (bytes that are not UTF-8); part of the artist (bytes "
                                    "that are not UTF-16)\n"),
             qPrintable(done.errors));
    const QString wav = out.filePath("AB - Caf au lait.wav");
    QVERIFY2(QFile::exists(wav), qPrintable(Fixtures::filesBelow(out.path()).join(", ")));
    const QByteArray mutagen = output("/usr/bin/python3", {"-c", R"(import sys, mutagen.wave
t = mutagen.wave.WAVE(sys.argv[1]).tags
print(str(t["TIT2"]) + "|" + str(t["TPE1"]))
)", wav});
    QCOMPARE(QString::fromUtf8(mutagen).trimmed(), QStringLiteral("Caf au lait|AB"));
}

QTEST_GUILESS_MAIN(WavFormatsTest)
#include "tst_wavformats.moc"
