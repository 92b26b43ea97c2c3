#include "session/BatchJobs.h"

#include <QSettings>
#include <QThread>

#include <algorithm>

namespace BatchJobs {

int Default()
{
    return std::max(1, QThread::idealThreadCount());
}

int FromSettings()
{
    bool number = false;
    const int jobs = QSettings().value(QStringLiteral("Batch/Jobs")).toInt(&number);
    return number && jobs >= 1 ? jobs : Default();
}

int SongThreads(int jobs)
{
    // Songs side by side keep every processor busy already; decoding one song on two threads as well would only
    // add the segments' extra work (measured: 2.5 s instead of 2.1 s for the corpus on two processors). A song
    // of its own gets two.
    return jobs > 1 ? 1 : 2;
}

}  // namespace BatchJobs
