#include "session/SongReader.h"

#include "platform/core/FileFinder.h"
#include "session/PlaylistImport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <utility>

namespace {

// Thrown at a read's progress points when its request has been cancelled; caught where the request is served.
struct RequestCancelled {};

// Songs are handed over at most this often (and at a request's end): each hand-over is one insertion into the
// list, which keeps a scan of thousands of songs cheap for the window.
constexpr qint64 DeliveryIntervalMs = 100;

}  // namespace

// The songs read for one request, handed over in batches with the request's progress.
class SongReader::Delivery {
public:
    explicit Delivery(SongReader& reader) : reader_(reader) { sinceLast_.start(); }

    void add(MpegAudioFile song, const QString& scannedFolder)
    {
        song.setHooks({});  // the worker's hooks stay with the worker
        waiting_.append({std::move(song), scannedFolder});
        // The first song at once, so that the list shows the reading has begun.
        if (!handedOver_ || sinceLast_.elapsed() >= DeliveryIntervalMs)
            flush();
    }
    void setProgress(int done, int count)
    {
        progress_ = {done, count};
        if (done == 0)
            flush();
    }
    void flush()
    {
        handedOver_ = true;
        sinceLast_.restart();
        reader_.deliver([&reader = reader_, songs = std::exchange(waiting_, {}), progress = progress_] {
            if (!songs.isEmpty())
                emit reader.songsRead(songs);
            if (progress.second >= 0)
                emit reader.playlistProgress(progress.first, progress.second);
        });
    }

private:
    SongReader& reader_;
    QList<SongList::FoundSong> waiting_;
    std::pair<int, int> progress_{0, -1};  // done, count; no count while none is known
    QElapsedTimer sinceLast_;
    bool handedOver_ = false;
};

SongReader::SongReader(MpegAudioFile::ReadErrorHandler askAfterReadError, PlsPlaylist::ListErrorHandler askAfterListError,
                       QObject* parent)
    : QObject(parent), askAfterReadError_(std::move(askAfterReadError)), askAfterListError_(std::move(askAfterListError)),
      worker_([this] { work(); })
{
}

SongReader::~SongReader()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        ++generation_;
    }
    wake_.notify_all();
    worker_.join();
}

void SongReader::readSongs(const QStringList& paths)
{
    enqueue({Source::Songs, paths});
}

void SongReader::scanFolder(const QString& folder, bool subfolders)
{
    enqueue({Source::Folder, {folder}, subfolders});
}

void SongReader::importPlaylist(const QString& path)
{
    enqueue({Source::Playlist, {path}});
}

void SongReader::cancel()
{
    {
        const std::lock_guard lock(mutex_);
        ++generation_;
    }
    wake_.notify_all();  // a worker waiting for an answer gives up
}

void SongReader::enqueue(Request request)
{
    ++pending_[int(request.source)];
    {
        const std::lock_guard lock(mutex_);
        request.generation = generation_;
        queue_.push_back(std::move(request));
    }
    wake_.notify_all();
}

bool SongReader::cancelledSince(quint64 generation) const
{
    const std::lock_guard lock(mutex_);
    return generation_ != generation;
}

void SongReader::deliver(std::function<void()> onOwnerThread)
{
    // Dropped with the reader, when it goes first.
    QMetaObject::invokeMethod(this, std::move(onOwnerThread), Qt::QueuedConnection);
}

void SongReader::work()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        Outcome outcome{request.source, request.source == Source::Songs ? QString() : request.paths.value(0), false, {}, {}, {}, {}};
        Delivery delivery(*this);
        try {
            if (cancelledSince(request.generation))
                throw RequestCancelled();
            serve(request, delivery, outcome);
        } catch (const RequestCancelled&) {
            outcome.cancelled = true;
        }
        delivery.flush();
        deliver([this, outcome] {
            --pending_[int(outcome.source)];
            emit requestFinished(outcome);
        });
    }
}

void SongReader::serve(const Request& request, Delivery& delivery, Outcome& outcome)
{
    const MpegAudioFile::ReadHooks hooks = hooksFor(request.generation);
    const auto readSong = [&](const QString& path, const QString& scannedFolder) {
        if (cancelledSince(request.generation))
            throw RequestCancelled();
        SongList::FileRead read = SongList::readFile(path, hooks);
        switch (read.result) {
        case SongList::Added::Yes:
            delivery.add(std::move(read.song), scannedFolder);
            break;
        case SongList::Added::Missing:
            outcome.missing << path;
            break;
        case SongList::Added::NotMp3:
            outcome.notMp3 << path;
            break;
        case SongList::Added::Unread:  // the question named it
        case SongList::Added::AlreadyListed:
            break;
        }
    };
    switch (request.source) {
    case Source::Songs:
        for (const QString& path : request.paths)
            readSong(path, {});
        return;
    case Source::Folder: {
        const QString folder = request.paths.value(0);
        FileFinder finder;
        finder.setFilename(QStringLiteral("*.mp3"));
        finder.setSubfolders(request.subfolders);
        finder.setLocation(folder);
        finder.onFound = [&](const QString& found, const QString& name) { readSong(QDir(found).filePath(name), folder); };
        finder.onProgress = hooks.onProgress;
        finder.execute();
        return;
    }
    case Source::Playlist: {
        int entries = 0;
        const PlaylistImport::Result result = PlaylistImport::load(
            request.paths.value(0), hooks,
            [this, &request](const QString& playlist) {
                return ask(request.generation, [this, playlist] { return askAfterListError_(playlist); });
            },
            [&](int count) {
                entries = count;
                delivery.setProgress(0, count);
            },
            [&](const MpegAudioFile& song, int index) {
                delivery.setProgress(index + 1, entries);
                delivery.add(song, {});
            });
        outcome.error = result.error;
        outcome.missing = result.missing;
        outcome.skippedPlaylists = result.skippedPlaylists;
        return;
    }
    }
}

MpegAudioFile::ReadHooks SongReader::hooksFor(quint64 generation)
{
    return {[this, generation](const AudioData& data, const FileStatus& status) {
                return ask(generation, [this, data, status] { return askAfterReadError_(data, status); });
            },
            [this, generation] {
                if (cancelledSince(generation))
                    throw RequestCancelled();
            }};
}

ReadAnswer SongReader::ask(quint64 generation, std::function<ReadAnswer()> question)
{
    // A cancelled request asks nothing more, also when the cancel comes while its question waits to be asked.
    if (cancelledSince(generation))
        return ReadAnswer::Cancel;
    const auto answer = std::make_shared<std::optional<ReadAnswer>>();
    deliver([reader = QPointer(this), generation, answer, question = std::move(question)] {
        if (reader->cancelledSince(generation))
            return;
        const ReadAnswer chosen = question();
        if (!reader)  // gone while the question was open, and its worker with it
            return;
        {
            const std::lock_guard lock(reader->mutex_);
            *answer = chosen;
        }
        reader->wake_.notify_all();
    });
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return answer->has_value() || generation_ != generation; });
    return answer->value_or(ReadAnswer::Cancel);
}
