#pragma once
// The WAV files of one batch in one folder: a song's file name with ".wav". Two songs of the batch never get
// the same file: the later one is numbered ("x (2).wav", its name cut short where the number would not fit). A file already in the folder is replaced; or, when the
// batch keeps existing files, the song's file is numbered past it (the engine numbers again past a file that
// appears before the song is complete); or the song is skipped. Also clears a folder of the hidden files of
// writers that no longer run.
#include "session/NamePattern.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class WavNames {
public:
    enum class ExistingFiles { Replace, KeepBoth, Skip };

    WavNames(const QString& folder, ExistingFiles existing);

    bool replaces() const { return existing_ == ExistingFiles::Replace; }
    // The WAV file's path for `song`, given once per song in the batch's order; none when the song is skipped, as
    // its file exists. `baseName`: the file's name without ".wav", by default the song's own.
    std::optional<QString> nameFor(const QString& song, const QString& baseName = {});

    // Whether this batch gave a WAV file the name `name`.
    bool gave(const QString& name) const { return given_.contains(name); }

    // Removes the hidden part files (of any song) in `folder` whose writing process has ended.
    static void removeStaleParts(const QString& folder);

private:
    QString folder_;
    ExistingFiles existing_;
    QSet<QString> given_;  // file names given in this batch
};

// The WAV files of one batch in several folders (the output folder and the subfolders that keep the songs'
// folders): one naming per folder, made (with the folder, and its stale part files cleared) when a song first
// goes there. A folder the pattern makes that meets a file (one there already, or a WAV file of the batch) is
// numbered past it, the same for every song that goes there.
class WavFolders {
public:
    // `root`: the output folder, from which a cue sheet names the files and the report the names changed.
    explicit WavFolders(WavNames::ExistingFiles existing, const NamePattern& pattern = NamePattern(), const QString& root = {})
        : existing_(existing), pattern_(pattern), root_(root)
    {
    }

    bool replaces() const { return existing_ == WavNames::ExistingFiles::Replace; }
    bool skipsExisting() const { return existing_ == WavNames::ExistingFiles::Skip; }
    // What to do with existing files, decided once the planned paths are known (before the first name is given).
    void setExisting(WavNames::ExistingFiles existing) { existing_ = existing; }
    // The path the pattern gives `song` below `folder`, before any numbering.
    QString plannedPath(const QString& folder, const QString& song) const;
    // As WavNames::nameFor, below `folder` where the pattern puts the song.
    std::optional<QString> nameFor(const QString& folder, const QString& song);
    // The name a path that nameFor gave was planned to have, before any numbering.
    QString plannedName(const QString& given) const { return plannedNames_.value(given); }
    // The names given (below the folder) that the rules for other devices changed.
    const QStringList& changedForDevices() const { return changedForDevices_; }
    // The names given (below the root) that plain letters, spaces or the cue sheet's rules changed.
    const QStringList& changedForPlainNames() const { return changedForPlainNames_; }

private:
    NamePattern::Name patternName(const QString& folder, const QString& song) const;
    QString folderFor(const QString& base, const QString& levels);
    bool isFile(const QString& folder, const QString& name) const;

    WavNames::ExistingFiles existing_;
    NamePattern pattern_;
    QString root_;
    std::map<QString, WavNames> folders_;
    QHash<QString, QString> madeFolders_;  // a folder as planned, and as made
    QStringList changedForDevices_;
    QStringList changedForPlainNames_;
    QHash<QString, QString> plannedNames_;
    mutable QHash<QString, NamePattern::Name> patternNames_;  // by song: its tags are read once
};
