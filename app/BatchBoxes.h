#pragma once
// What the main window asks and tells about a batch: the questions before it (WAV files that stand in the folder
// already, too little free space, songs longer than the CD) and the one summary at its end.
#include "session/WavNames.h"

#include <QStringList>

#include <optional>

class BatchReport;

namespace BatchBoxes {

// Overwrite them, keep both (the new files get numbered names; the default), skip their songs, or none for no
// batch.
std::optional<WavNames::ExistingFiles> askAboutExistingFiles(const QString& folder, const QStringList& wavNames);
// The WAV files need more than the folder's free space: true to decode anyway.
bool askWhenShortOfSpace(qint64 needed, qint64 available);
// Songs in the Audio CD format take more than the disc holds: true to decode anyway.
bool askWhenTooLongForDisc(double discSeconds, int discMinutes);
// Songs for a cue sheet that pass what a CD's tracks may be (more than 99, or shorter than 4 seconds), in
// `limits`: true goes on.
bool askWhenPastTrackLimits(const QStringList& limits);

// The summary's first line: "Completed Decoding Process!" when every song was written, else how many were.
QString headline(const BatchReport& report);
// The summary's sections, each only when it has songs (the first few named; `all` names every one).
QString sections(const BatchReport& report, bool all);
// The summary: written, renamed, damaged, skipped, failed, stopped; "Open Folder" shows `folder` in the desktop's
// file manager.
void showSummary(const BatchReport& report, const QString& folder);

}  // namespace BatchBoxes
