#pragma once
// WAV files of an audio CD's tracks made whole sectors, so that a burner pads nothing between them: an audio CD
// track is a whole number of 588-frame sectors, and a burner fills a track's last sector with silence, which
// clicks between the songs of a live or gapless album. The files are made so as they are written (the frames
// past a file's last whole sector go to the start of the next: see Output); what is left over at the end of a
// batch that ended otherwise than planned (stopped, or its last song failed) goes to the end of the last file
// here. The files must be in the Audio CD format (44,100 Hz, 16-bit stereo).
#include <string>

namespace CdSectors {

inline constexpr int SectorFrames = 588;

// Puts `frames` (16-bit stereo) after the samples of the WAV file at `path`, and silence to a whole sector; its
// other chunks (its tags) stay as they are. The file is written beside itself, checked and then put in its place,
// so that it stays as it was when that fails. Empty on success, else the reason.
std::string appendToEnd(const std::string& path, const std::string& frames);

}  // namespace CdSectors
