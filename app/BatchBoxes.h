#pragma once
// What the main window asks and tells about a batch: the question before a batch whose WAV files stand in the
// folder already, and the boxes of its report at the end.
#include "engine/WavNames.h"

#include <QStringList>

#include <optional>

class BatchReport;

namespace BatchBoxes {

// Replace them, keep both (the new files get numbered names), or none for no batch.
std::optional<WavNames::ExistingFiles> AskAboutExistingFiles(const QString& folder, const QStringList& wavNames);
// The songs written under a numbered name, those with an irregular stream, those that failed (each box only when
// there are such songs), then "Completed Decoding Process!".
void ShowReport(const BatchReport& report);

}  // namespace BatchBoxes
