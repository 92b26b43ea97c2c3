#pragma once
// What burning the WAV files onto an audio CD asks of a batch: room on the disc for the songs and the 2-second
// pause before the first track, files of whole sectors for gapless tracks, and a cue sheet that names the WAV files in their order with their titles and
// performers as CD-Text, as cdrdao, wodim, K3b and Brasero read it.
#include "engine/WavExport.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace AudioCd {

// The discs to choose from, in minutes; the first is the default.
inline constexpr int DiscMinutes[] = {80, 74};
inline constexpr int PauseSeconds = 2;

// The disc's time that songs of `songSeconds` take, the pause before the first track included.
double discSeconds(double songSeconds);
bool fits(double songSeconds, int discMinutes);
// "85:02", in whole seconds rounded up (a disc that holds 80:00 does not hold 80:00.4).
QString minutesText(double seconds);

// The text of a cue sheet in `folder` for the songs `written`, in their order: each WAV file by its path from the folder,
// one track each from its start; the songs' titles and artists (from their tags) as CD-Text, and the album and its
// artist for the disc where every song has the same. Quotes in tag text become apostrophes (a cue sheet has no
// way to quote them), other control text spaces, and texts are cut at the 80 characters CD-Text holds.
QString cueSheet(const QString& folder, const QList<WavExport::Outcome>& written);

// The WAV files of the songs `written`, in the Audio CD format, made whole sectors (see CdSectors); empty, or
// why they could not be (they are then as they were).
QString alignToSectors(const QList<WavExport::Outcome>& written);

// Writes the cue sheet of the songs `written` into `folder`, named after the folder ("CD.cue"), numbered where that name is
// taken ("CD (2).cue"). The path written, or empty with `error` set.
QString writeCueSheet(const QString& folder, const QList<WavExport::Outcome>& written, QString* error);

}  // namespace AudioCd
