#pragma once
// What a batch did, song by song, for its end: the songs written, those written with a note (the sound around
// damage in their stream, a song that changed while it was read), those written under a numbered name because
// theirs was taken, and those that failed with their reasons. A failed song is only among the failures. The
// window and tunmill-decode each word it their own way from these lines.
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

    int Finished() const { return finished_; }
    int Written() const { return finished_ - int(failures_.size()); }
    const QList<Outcome>& Failures() const { return failures_; }

    // "song: reason" for every failed song, "song: where" for every damaged one, "song → file.wav" for every
    // renamed one (`arrow` between them).
    QStringList FailureLines(const NameOf& name) const;
    QStringList DamageLines(const NameOf& name) const;
    QStringList RenameLines(const NameOf& name, const QString& arrow) const;

private:
    int finished_ = 0;
    QList<Outcome> failures_;
    QList<Outcome> damaged_;
    QList<Renamed> renames_;
};
