#pragma once
// Reads a finished WAV file's header back from the disk and compares it with what was written into the file,
// so that a file whose header says something else than its samples (another format, another length, sizes that
// do not match the file) is never counted as written.
#include "engine/library/WavFile.h"

#include <string>

// Empty when the file at `path` describes exactly `written`, else what does not match (or why it cannot be read).
std::string checkWavFile(const std::string& path, const WavContents& written);
