#pragma once
// Lookup tables of MPEG audio frame headers (ISO/IEC 11172-3, ISO/IEC 13818-3 and MPEG-2.5).
#include <QtGlobal>

#include <array>

// Channel mode names by the header's mode bits.
inline constexpr std::array<const char*, 4> ModeNames = {"Stereo", "Joint-Stereo", "Dual-Channel", "Single-Channel"};

// Sampling frequency in Hz by version code 1..3 (row 0 = MPEG-1) and the 2-bit frequency index; 3 is reserved.
inline constexpr int SampleRateTable[3][4] = {
    {44100, 48000, 32000, 0},
    {22050, 24000, 16000, 0},
    {11025, 12000, 8000, 0},
};

// Bit rate in kbit/s by version code 1..3, layer 1..3 and the 4-bit index; 0 (free format) and 15 are invalid.
inline constexpr quint16 BitRateTable[3][3][16] = {
    {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    },
    {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    },
    {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    },
};
