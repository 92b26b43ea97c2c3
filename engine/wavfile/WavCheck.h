#pragma once
// Reads a finished WAV file's header back from the disk and compares it with what was written into the file,
// so that a file whose header says something else than its samples (another format, another length, sizes that
// do not match the file) is never counted as written.
#include "engine/wavfile/WavFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a WAV file's header says, as far as it could be read (RIFF, or RF64 with its ds64 sizes).
struct WavHeader {
    struct Format {
        uint16_t tag = 0;
        uint16_t channels = 0;
        uint32_t rate = 0;
        uint32_t byteRate = 0;
        uint16_t blockAlign = 0;
        uint16_t bits = 0;
        uint16_t validBits = 0;
        uint16_t subFormat = 0;  // an extensible chunk's format number
    };
    uint64_t fileBytes = 0;
    uint64_t riffSize = 0;
    std::optional<Format> format;
    std::optional<uint64_t> factFrames;
    std::optional<uint64_t> dataBytes;
    uint64_t dataStart = 0;  // the first byte of the samples
    std::vector<std::string> chunks;  // the names of its chunks, in order ("fmt ", "data", "LIST" ...)
};

// Walks the chunks of the WAV file open as `fd` (read where they are: the file's offset stays); empty when its
// structure could be read, else what is wrong with it.
std::string readWavHeader(int fd, WavHeader* header);

// Empty when the file at `path` describes exactly `written`, else what does not match (or why it cannot be read).
std::string checkWavFile(const std::string& path, const WavContents& written);
