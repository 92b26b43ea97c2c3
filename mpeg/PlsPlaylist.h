#pragma once
// The songs of a ".pls" playlist: one MpegAudioFile for every entry whose file could be read, in the order of the
// entries. The list owns its items.
#include "mpeg/MpegAudioFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class PlsPlaylist {
public:
    // Asked when the playlist's entry count cannot be read: Retry reads it again; any other answer ends the load.
    using ListErrorHandler = std::function<ReadAnswer(const QString& playlistPath)>;
    // How a load ended: every entry processed (those that could not be read are skipped); stopped at a song
    // whose read was given up (the songs before it stay); or the playlist could not be read (nothing added).
    enum class Loaded { Whole, Stopped, Unreadable };

    // `songHooks` are every song's read hooks; the playlist reports its progress through their onProgress too.
    explicit PlsPlaylist(MpegAudioFile::ReadHooks songHooks = {}, ListErrorHandler onListError = {});

    // Appends the playlist's songs.
    Loaded loadPlaylist(const QString& path);
    // Reads one file and appends it when it holds MPEG audio.
    FileStatus addFile(const QString& path);

    int count() const { return int(items_.size()); }
    // Entries that name playlists (this one, or others), which are not read.
    const QStringList& skippedPlaylists() const { return skippedPlaylists_; }
    // Entries whose file does not exist or is not a regular file, which are not read.
    const QStringList& missingSongs() const { return missingSongs_; }
    // Throws std::out_of_range for an index outside 0 .. count() - 1.
    MpegAudioFile& items(int index) const;

    QString unknownArtist() const { return unknownArtist_; }
    void setUnknownArtist(const QString& text);
    QString unknownTitle() const { return unknownTitle_; }
    void setUnknownTitle(const QString& text);

private:
    MpegAudioFile::ReadHooks songHooks_;
    ListErrorHandler onListError_;
    std::vector<std::unique_ptr<MpegAudioFile>> items_;
    QStringList skippedPlaylists_;
    QStringList missingSongs_;
    QString unknownArtist_;
    QString unknownTitle_;
};
