#pragma once
// Numbered names of WAV files, "x (2).wav", for a song whose own name is taken. A name part never grows past what
// a file system takes (255 bytes): the stem is cut at the end of a character so that the number fits.
#include <string>

namespace NumberedNames {

// `path` (ending in ".wav") with " (number)" before its extension.
std::string numbered(const std::string& path, long number);
// The next name to try: "x.wav" → "x (2).wav", "x (2).wav" → "x (3).wav".
std::string next(const std::string& path);

}  // namespace NumberedNames
