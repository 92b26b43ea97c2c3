#pragma once
// WAV files of an audio CD's tracks made whole sectors, so that a burner pads nothing between them: an audio CD
// track is a whole number of 588-frame sectors, and a burner fills a track's last sector with silence, which
// clicks between the songs of a live or gapless album. The frames past the last whole sector of each file move to
// the start of the next file's samples, so the joined sound is unchanged, sample for sample; the last file is
// padded with silence to a whole sector. The files must be in the Audio CD format (44,100 Hz, 16-bit stereo).
#include <string>
#include <vector>

namespace CdSectors {

inline constexpr int SectorFrames = 588;

// Aligns `paths`, in their order. Every file is rewritten beside itself first (its other chunks, such as its
// tags, kept as they are) and its header checked; only when all are ready do they replace the files, so a file
// that cannot be read or written leaves every file as it was. Empty on success, else the reason.
std::string align(const std::vector<std::string>& paths);

}  // namespace CdSectors
