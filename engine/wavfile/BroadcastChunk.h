#pragma once
// The Broadcast Wave Format's "bext" chunk (EBU Tech 3285, version 2): where a file comes from (description,
// originator, date and time of origination, the coding history: a line for each step the sound went through) and
// its loudness as EBU R128 measures it (each value × 100 as a signed 16-bit number, 0x7FFF where not known).
// Added to a finished WAV file, RIFF or RF64, behind its samples.
#include <optional>
#include <string>

struct BroadcastInfo {
    std::string description;          // at most 256 bytes
    std::string originator;           // 32
    std::string originationDate;      // "yyyy-mm-dd"
    std::string originationTime;      // "hh:mm:ss"
    std::optional<double> loudness;   // LUFS
    std::optional<double> truePeak;   // dBTP
    std::string codingHistory;        // lines ending in CR LF
};

namespace BroadcastChunk {

// The chunk, its header included.
std::string of(const BroadcastInfo& info);
// Adds `chunk` at the end of the finished WAV file at `path` and counts it in the file's RIFF (or RF64) size.
// Empty, or why not.
std::string appendTo(const std::string& path, const std::string& chunk);

}  // namespace BroadcastChunk
