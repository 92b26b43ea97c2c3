#pragma once
// The WAV files of one batch in one folder: a song's file name with ".wav". Two songs of the batch never get
// the same file: the later one is numbered ("x (2).wav"). A file already in the folder is replaced; or, when the
// batch keeps existing files, the song's file is numbered past it (the engine numbers again past a file that
// appears before the song is complete); or the song is skipped. Also finds what a batch would replace, and clears the folder of the
// hidden files of writers that no longer run.
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class WavNames {
public:
    enum class ExistingFiles { Replace, KeepBoth, Skip };

    WavNames(const QString& folder, ExistingFiles existing);

    bool Replaces() const { return existing_ == ExistingFiles::Replace; }
    // The WAV file's path for `song`, given once per song in the batch's order; none when the song is skipped, as
    // its file exists.
    std::optional<QString> For(const QString& song);

    // The songs whose WAV file is a file in `folder` already.
    static QStringList Existing(const QString& folder, const QStringList& songs);
    // Removes the hidden part files (of any song) in `folder` whose writing process has ended.
    static void RemoveStaleParts(const QString& folder);

private:
    QString folder_;
    ExistingFiles existing_;
    QSet<QString> given_;  // file names given in this batch
};
