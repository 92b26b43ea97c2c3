#pragma once
// What a batch did, song by song, for its end: the songs written, those written with a note (the sound around
// damage in their stream, a song that changed while it was read, tags left out), those written under a numbered name because
// theirs was taken, those skipped as their WAV file exists, those that failed with their reasons, and whether
// the user stopped it. A failed song is only among the failures. The window and tunmill-decode each word it
// their own way from these lines.
#include "engine/WavExport.h"

#include <QList>
#include <QStringList>

#include <functional>

class BatchReport {
public:
    using Outcome = WavExport::Outcome;
    struct Renamed {
        QString song;
        QString output;  // the numbered WAV file
    };
    // How a song's path is named in a line (its file name, or its whole path).
    using NameOf = std::function<QString(const QString& path)>;

    void Add(const Outcome& outcome);
    void AddSkipped(const QString& song);
    // The songs the batch was given, written or not.
    void SetSongCount(int songs) { songCount_ = songs; }

    // Songs that ended, written or failed.
    int Finished() const { return written_ + int(failures_.size()); }
    int Written() const { return written_; }
    int SongCount() const { return songCount_; }
    bool Stopped() const { return stopped_; }
    // Every song was written.
    bool Complete() const { return !stopped_ && written_ == songCount_; }
    const QList<Outcome>& Failures() const { return failures_; }
    const QStringList& Skipped() const { return skipped_; }

    // "song: reason" for every failed song, "song: where" for every damaged one, "song → file.wav" for every
    // renamed one (`arrow` between them).
    QStringList FailureLines(const NameOf& name) const;
    QStringList DamageLines(const NameOf& name) const;
    // "song: note" for every song written without something of it (tags left out).
    QStringList NoteLines(const NameOf& name) const;
    QStringList RenameLines(const NameOf& name, const QString& arrow) const;

private:
    int written_ = 0;
    int songCount_ = 0;
    bool stopped_ = false;
    QStringList skipped_;
    QList<Outcome> failures_;
    QList<Outcome> damaged_;
    QList<Outcome> noted_;
    QList<Renamed> renames_;
};
