#pragma once
// The songs of a ".pls" playlist: one MpegAudioFile for every entry whose file could be read, in the order of the
// entries. The list owns its items.
#include "mpeg/MpegAudioFile.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class PlsPlaylist {
public:
    // Asked when the playlist's entry count cannot be read: 4 (Retry) reads it again, 0 goes on with no entry
    // count, 2 (Cancel) and anything else end the load.
    using ListErrorHandler = std::function<quint16(const QString& playlistPath)>;
    static constexpr quint16 AnswerIgnore = 5;

    // The handler new lists start with; the program installs its message box at start-up.
    static void SetDefaultOnListError(ListErrorHandler handler);

    PlsPlaylist();

    // Appends the playlist's songs. The index of the item appended last, -1 when the last entry processed was
    // skipped, -2 when the load was stopped, 0 when no entry was processed.
    int LoadPlaylist(const QString& path);
    // Reads one file and appends it: its index, -1 (not taken, a load goes on) or -2 (not taken, stop).
    int AddFile(const QString& path);

    int Count() const { return int(items_.size()); }
    // Throws std::out_of_range for an index outside 0 .. Count() - 1.
    MpegAudioFile& Items(int index) const;

    ListErrorHandler OnListError;
    MpegAudioFile::ReadErrorHandler OnReadError;
    QString UnknownArtist() const { return unknownArtist_; }
    void SetUnknownArtist(const QString& text);
    QString UnknownTitle() const { return unknownTitle_; }
    void SetUnknownTitle(const QString& text);

private:
    std::vector<std::unique_ptr<MpegAudioFile>> items_;
    QString unknownArtist_;
    QString unknownTitle_;
};
