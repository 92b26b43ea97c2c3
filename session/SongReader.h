#pragma once
// Reads songs off the window's thread: songs named one by one, the MP3 files of a folder, a playlist's songs. One
// request at a time, in the order asked; the songs come back in batches, in their order, on the thread that owns
// the reader, and each request ends with its outcome. When a file cannot be read the reader's owner is asked on
// its own thread while the worker waits for the answer. Cancel ends the running and waiting requests at once; the
// songs handed over so far stay handed over.
#include "mpeg/MpegAudioFile.h"
#include "mpeg/PlsPlaylist.h"
#include "songlist/SongList.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class SongReader : public QObject {
    Q_OBJECT

public:
    enum class Source { Songs, Folder, Playlist };
    // How one request went.
    struct Outcome {
        Source source = Source::Songs;
        QString path;                  // the folder or the playlist
        bool cancelled = false;
        QStringList missing;           // songs, or a playlist's entries, that do not exist or are not files
        QStringList notMp3;            // songs named one by one that hold no MPEG audio
        QStringList skippedPlaylists;  // a playlist's entries that name playlists
        QString error;                 // why the playlist could not be opened; empty otherwise
    };

    // The questions are asked on the reader's own thread.
    SongReader(MpegAudioFile::ReadErrorHandler askAfterReadError, PlsPlaylist::ListErrorHandler askAfterListError,
               QObject* parent = nullptr);
    // Cancels and waits for the worker.
    ~SongReader() override;

    void readSongs(const QStringList& paths);
    // The folder's MP3 files, in name order, and with `subfolders` those of its subfolders after them.
    void scanFolder(const QString& folder, bool subfolders);
    void importPlaylist(const QString& path);
    void cancel();
    // Requests asked and not yet ended: of one source, or of any.
    int pending(Source source) const { return pending_[int(source)]; }
    int pending() const { return pending_[0] + pending_[1] + pending_[2]; }

signals:
    void songsRead(const QList<SongList::FoundSong>& songs);
    // A playlist's songs are read: `done` of `count`.
    void playlistProgress(int done, int count);
    void requestFinished(const SongReader::Outcome& outcome);

private:
    struct Request {
        Source source;
        QStringList paths;
        bool subfolders = false;
        quint64 generation = 0;
    };
    class Delivery;

    void enqueue(Request request);
    void work();
    void serve(const Request& request, Delivery& delivery, Outcome& outcome);
    MpegAudioFile::ReadHooks hooksFor(quint64 generation);
    ReadAnswer ask(quint64 generation, std::function<ReadAnswer()> question);
    bool cancelledSince(quint64 generation) const;
    void deliver(std::function<void()> onOwnerThread);

    MpegAudioFile::ReadErrorHandler askAfterReadError_;
    PlsPlaylist::ListErrorHandler askAfterListError_;
    int pending_[3] = {};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    quint64 generation_ = 0;  // raised by every cancel; requests of an older one end at once
    bool stopping_ = false;
    std::thread worker_;
};
