#include "session/BatchJobs.h"

#include "engine/EnginePlayer.h"
#include "engine/decoding/DecoderNoise.h"

#include <QSettings>
#include <QThread>

#include <algorithm>

namespace BatchJobs {

void filterDecoderNoise()
{
    DecoderNoise::filterStandardError();
}

int processorCount()
{
    return std::max(1, QThread::idealThreadCount());
}

int maxJobs()
{
    return 4 * processorCount();
}

int bounded(int jobs)
{
    return std::clamp(jobs, 1, maxJobs());
}

int fromSettings()
{
    bool number = false;
    const int jobs = QSettings().value(QStringLiteral("Batch/Jobs")).toInt(&number);
    return number && jobs >= 1 ? bounded(jobs) : processorCount();
}

int songThreads(int jobs)
{
    // Songs side by side keep every processor busy already; decoding one song on two threads as well would only
    // add the segments' extra work (measured: 2.5 s instead of 2.1 s for the corpus on two processors). A song
    // of its own gets two.
    return jobs > 1 ? 1 : 2;
}

std::vector<std::unique_ptr<EnginePlayer>> newWavWriters(int jobs)
{
    std::vector<std::unique_ptr<EnginePlayer>> writers;
    for (int job = 0; job < jobs; ++job) {
        auto& writer = *writers.emplace_back(std::make_unique<EnginePlayer>());
        writer.setObjectName(QStringLiteral("wavWriter%1").arg(job + 1));
        writer.setSongThreads(songThreads(jobs));
    }
    return writers;
}

std::vector<AudioEngine*> engines(const std::vector<std::unique_ptr<EnginePlayer>>& writers)
{
    std::vector<AudioEngine*> engines;
    for (const std::unique_ptr<EnginePlayer>& writer : writers)
        engines.push_back(writer.get());
    return engines;
}

}  // namespace BatchJobs
