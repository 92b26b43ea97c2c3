// Files per second: MpegAudioFile reading playing time, bit rate and title, beside TagLib reading the same files'
// audio properties and ID3v1 title. Paired rounds over the same warm files; prints medians and the ratio, and
// the reader's rate again inside an application object with the windows' read hooks, whose progress hook repaints
// during a header search.
#include "mpeg/MpegAudioFile.h"

#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Sums what was read so that nothing can be optimised away, and so that both readers can be compared.
struct Checksum {
    long long seconds = 0;
    long long titleCharacters = 0;
};

Checksum readWithTunmill(const QStringList& files, const MpegAudioFile::ReadHooks& hooks = {})
{
    Checksum sum;
    for (const QString& path : files) {
        MpegAudioFile audio(hooks);
        audio.setFileName(path);
        sum.seconds += audio.duration() + audio.bitRate();
        sum.titleCharacters += audio.title().size();
    }
    return sum;
}

Checksum readWithTagLib(const std::vector<std::string>& files)
{
    Checksum sum;
    for (const std::string& path : files) {
        TagLib::MPEG::File file(path.c_str(), true, TagLib::AudioProperties::Average);
        if (const TagLib::AudioProperties* properties = file.audioProperties())
            sum.seconds += properties->lengthInSeconds() + properties->bitrate();
        if (TagLib::ID3v1::Tag* tag = file.ID3v1Tag())
            sum.titleCharacters += tag->title().size();
    }
    return sum;
}

double filesPerSecond(const std::function<void()>& round, int rounds, int files)
{
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        round();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return rounds * files / seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_mpeg_info CORPUS_FOLDER [ROUNDS] [PAIRS]\n");
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    const int pairs = argc > 3 ? std::atoi(argv[3]) : 5;
    QStringList files;
    std::vector<std::string> nativeFiles;
    for (const QString& name : corpus.entryList({"*.mp3", "*.mp2"}, QDir::Files, QDir::Name)) {
        files << corpus.filePath(name);
        nativeFiles.push_back(QFile::encodeName(files.last()).toStdString());
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "no MP3 files in %s\n", argv[1]);
        return 2;
    }

    // Warm the cache and show what each reader found.
    const Checksum ours = readWithTunmill(files);
    const Checksum theirs = readWithTagLib(nativeFiles);
    std::printf("%lld files in %s; sums of seconds + kbit/s: Tunmill %lld, TagLib %lld\n", qlonglong(files.size()),
                argv[1], ours.seconds, theirs.seconds);

    std::vector<double> tunmill, taglib;
    for (int pair = 0; pair < pairs; ++pair) {
        tunmill.push_back(filesPerSecond([&] { readWithTunmill(files); }, rounds, int(files.size())));
        taglib.push_back(filesPerSecond([&] { readWithTagLib(nativeFiles); }, rounds, int(files.size())));
    }
    const double ourRate = median(tunmill);
    const double theirRate = median(taglib);
    std::printf("MpegAudioFile: %.0f files/s\nTagLib:     %.0f files/s\nratio (Tunmill / TagLib): %.2f\n", ourRate,
                theirRate, ourRate / theirRate);

    // Inside the program an application object exists, and the windows' progress hook lets it repaint every
    // 300 bytes of header search; data in front of the audio that is not skipped then costs one repaint each.
    QCoreApplication app(argc, argv);
    const MpegAudioFile::ReadHooks windows{{}, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }};
    std::vector<double> repainting;
    for (int pair = 0; pair < pairs; ++pair)
        repainting.push_back(filesPerSecond([&] { readWithTunmill(files, windows); }, rounds, int(files.size())));
    std::printf("MpegAudioFile with an application object (repaint hook every 300 bytes searched): %.0f files/s, "
                "ratio to TagLib %.2f\n", median(repainting), median(repainting) / theirRate);
    return 0;
}
