#pragma once
// The numbers of an ID3v2 tag's bytes: sizes as 32-bit big-endian numbers (frames of version 2.3) or in seven
// bits a byte (the tag's size, frames of version 2.4).
#include <cstdint>

namespace Id3v2Bytes {

inline uint32_t bigEndian(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

inline uint32_t synchsafe(const unsigned char* bytes)
{
    return (uint32_t(bytes[0] & 0x7f) << 21) | (uint32_t(bytes[1] & 0x7f) << 14) | (uint32_t(bytes[2] & 0x7f) << 7)
        | uint32_t(bytes[3] & 0x7f);
}

}  // namespace Id3v2Bytes
