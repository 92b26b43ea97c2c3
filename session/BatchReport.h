#pragma once
// What a batch did, song by song, for its end: the songs written, those written with a note (the sound around
// damage in their stream, a song that changed while it was read, tags left out, samples clipped), those written under a numbered name because
// theirs was taken, those skipped as their WAV file exists, those that failed with their reasons, and whether
// the user stopped it. A failed song is only among the failures. Its sections read the same in the window's
// summary and in tunmill-decode's.
#include "engine/WavExport.h"
#include "platform/core/Paths.h"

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
    // A part of the summary: a heading (in the user's language, with the count of its lines) and its lines.
    struct Section {
        QString heading;
        QStringList lines;
        bool warns = true;  // something to look at; else for information only (numbered names, the gains)
    };

    // `plannedName`: the WAV file's name before any numbering (by default the song's own name with ".wav"); a
    // file written under another name is reported as renamed.
    void add(const Outcome& outcome, const QString& plannedName = {});
    void addSkipped(const QString& song);
    // A line for the failures about an input that gave no song (a file that is not there).
    void addProblem(const QString& line) { problems_ << line; }
    // The user stopped the batch before its songs.
    void setStopped() { stopped_ = true; }
    // The songs the batch was given, written or not.
    void setSongCount(int songs) { songCount_ = songs; }
    // The WAV names (below the output folder) that were changed so that other devices accept them.
    void setNamesChangedForDevices(const QStringList& names) { namesChangedForDevices_ = names; }
    const QStringList& namesChangedForDevices() const { return namesChangedForDevices_; }
    // The WAV names (below the output folder) changed into plain letters: for the destination labelled
    // `destination`, or (where it is empty) so that a cue sheet names them as burners read it.
    void setNamesInPlainLetters(const QStringList& names, const QString& destination)
    {
        namesInPlainLetters_ = names;
        plainLettersFor_ = destination;
    }
    // The cue sheets written for the batch (one a disc), the songs whose CD-Text lost characters that Latin-1
    // lacks, and why the sheets could not be written.
    void setCueSheets(const QStringList& paths, const QStringList& replacedText, const QString& error)
    {
        cueSheets_ = paths;
        cdTextReplaced_ = replacedText;
        cueSheetError_ = error;
    }
    const QStringList& cueSheets() const { return cueSheets_; }
    const QString& cueSheetError() const { return cueSheetError_; }
    // The loudness the gains bring the songs to.
    void setLoudnessTarget(double lufs) { targetLufs_ = lufs; }
    // The destination the WAV files were checked against (its label), and a file that does not fit it, with why.
    void setDestination(const QString& label) { destination_ = label; }
    void addDestinationCheck(const QString& wav, const QString& problem)
    {
        ++destinationChecked_;
        if (!problem.isEmpty())
            misfits_ << Paths::fileNamePart(wav) + QStringLiteral(": ") + problem;
    }
    // Why the frames left at the end of a batch of whole CD sectors could not go into its last file.
    void setSectorsError(const QString& error) { sectorsError_ = error; }
    const QString& sectorsError() const { return sectorsError_; }

    // Songs that ended, written or failed.
    int finished() const { return written() + int(failures_.size()); }
    int written() const { return int(written_.size()); }
    // The songs written, in the order they were added.
    const QList<Outcome>& writtenSongs() const { return written_; }
    int songCount() const { return songCount_; }
    bool stopped() const { return stopped_; }
    // Every song was written.
    bool complete() const { return !stopped_ && written() == songCount_; }
    const QList<Outcome>& failures() const { return failures_; }
    // Something failed: a song, an input, or the finishing of the files.
    bool failed() const;
    const QStringList& skipped() const { return skipped_; }

    // The summary's sections that have lines, in their order: renamed, damaged, tags left out, clipped, gains,
    // skipped, failed, names changed for other devices and for the cue sheet, CD-Text that lost characters; then
    // what could not be done to the files at the end.
    QList<Section> sections(const NameOf& name) const;

    // "song: reason" for every failed song (after the inputs' problems), "song: where" for every damaged one,
    // "song → file.wav" for every renamed one.
    QStringList failureLines(const NameOf& name) const;
    QStringList damageLines(const NameOf& name) const;
    // "song: note" for every song written without something of it (tags left out).
    QStringList noteLines(const NameOf& name) const;
    QStringList renameLines(const NameOf& name) const;
    // "song: 41,452 samples clipped, peak +0.98 dBFS" for every song louder than its WAV file's samples hold
    // (numbers in the default locale's way).
    QStringList clipLines(const NameOf& name) const;
    // "song: -6.20 dB" for every song given a gain for equal loudness (and why its ReplayGain tags were not used,
    // where they were not).
    QStringList gainLines(const NameOf& name) const;

private:
    QStringList namesChangedForDevices_;
    QStringList namesInPlainLetters_;
    QString destination_;
    double targetLufs_ = -18;
    int destinationChecked_ = 0;
    QStringList misfits_;
    QString plainLettersFor_;
    QStringList cueSheets_;
    QStringList cdTextReplaced_;
    QString cueSheetError_;
    QString sectorsError_;
    QList<Outcome> written_;
    int songCount_ = 0;
    bool stopped_ = false;
    QStringList skipped_;
    QStringList problems_;
    QList<Outcome> failures_;
    QList<Outcome> damaged_;
    QList<Outcome> noted_;
    QList<Outcome> clipped_;
    QList<Outcome> gained_;
    QList<Outcome> joinedOn_;  // written into the next song's file
    QList<Renamed> renames_;
};
