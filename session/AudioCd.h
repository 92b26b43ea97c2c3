#pragma once
// What burning the WAV files onto an audio CD asks of a batch: room on the disc for the songs and the 2-second
// pause before the first track, at most 99 tracks of at least 4 seconds each (Red Book), files of whole sectors
// for gapless tracks, and cue sheets that name the WAV files in their order with their titles and performers as
// CD-Text, as cdrdao, wodim, K3b and Brasero read them: one sheet for each disc the tracks take.
#include <QList>
#include <QString>
#include <QStringList>

namespace AudioCd {

// The discs to choose from, in minutes; the first is the default.
inline constexpr int DiscMinutes[] = {80, 74};
inline constexpr int PauseSeconds = 2;
inline constexpr int MaxTracks = 99;
inline constexpr int ShortestTrackSeconds = 4;
inline constexpr int FramesPerSecond = 44100;
inline constexpr int SectorFrames = 588;

// The disc's time that songs of `songSeconds` take, the pause before the first track included.
double discSeconds(double songSeconds);
bool fits(double songSeconds, int discMinutes);
// "85:02", in whole seconds rounded up (a disc that holds 80:00 does not hold 80:00.4).
QString minutesText(double seconds);
// The frames each track's WAV file holds at least when a cue sheet is written: short songs are padded with
// silence to 4 seconds, and by a sector more where the files are made whole sectors (which moves up to a sector
// of a file's end into the next).
quint32 shortestTrackFrames(bool wholeSectors);

// One track: its song, and the WAV file that holds it (written by the batch, or kept from before).
struct Track {
    QString song;
    QString wav;
};

// The text of a cue sheet in `folder` for `tracks`, in their order, in Latin-1 (as CD-Text is): each WAV file by
// its path from the folder, one track each from its start; the songs' titles and artists (from their tags) as
// CD-Text, and the album and its artist for the disc where every song has the same. CD-Text is Latin-1: other
// characters are written as their plain letters, or "?"; quotes become apostrophes and backslashes go (cue
// sheets cannot quote them), control characters become spaces, and each text is cut at the 80 bytes CD-Text
// holds. `replacedText`: the songs whose texts lost characters so.
QByteArray cueSheet(const QString& folder, const QList<Track>& tracks, QStringList* replacedText = nullptr);

// `tracks` in discs, in their order: at most 99 tracks each, and as many as `discMinutes` holds (one track that is
// longer than the disc is a disc of its own). `seconds`: each track's playing time.
QList<QList<Track>> discs(const QList<Track>& tracks, const QList<double>& seconds, int discMinutes);

// The playing time of the WAV file at `path` in the Audio CD format; 0 when it cannot be read.
double wavSeconds(const QString& path);

// Puts `frames` at the end of the WAV file at `path` in the Audio CD format, padded to a whole sector (see
// CdSectors); empty, or why it could not be (the file is then as it was).
QString appendToEnd(const QString& path, const QByteArray& frames);

// What writing the cue sheets did: their paths, the songs whose CD-Text lost characters, or why not.
struct Sheets {
    QStringList paths;
    QStringList replacedText;
    QString error;
};
// Writes the cue sheets of `tracks` into `folder`, one a disc, named after the folder ("CD.cue"; "CD-1.cue",
// "CD-2.cue" for several discs). `replace`: sheets of those names are replaced; else a name that is taken is
// numbered ("CD (2).cue").
Sheets writeCueSheets(const QString& folder, const QList<Track>& tracks, int discMinutes, bool replace);

}  // namespace AudioCd
