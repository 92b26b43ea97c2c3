#pragma once
// The text of ID3v2 text frames whose bytes are not all valid in the encoding they name (UTF-8 with stray bytes,
// UTF-16 with a lone surrogate or an odd byte): TagLib gives such a field as empty, or as text that cannot be
// turned into UTF-8. Here the frame's own bytes are read from the tag at the file's start and decoded keeping
// every character that is valid; frames that are compressed, encrypted or unsynchronised are left as they are.
#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace TextRecovery {

struct Recovered {
    std::string text;      // UTF-8, what decoded (several strings of the frame joined by a space, as TagLib does)
    std::string encoding;  // "UTF-8" or "UTF-16": what the bytes that were dropped were not
};

// For each frame of `ids` in the ID3v2 tag (version 2.3 or 2.4) at the start of the file at `path` whose bytes
// are not all valid text: what decodes. Frames whose bytes are valid are not named.
std::map<std::string, Recovered> read(const std::string& path, const std::set<std::string>& ids);

// The valid sequences of `size` bytes of UTF-8, the others dropped; `damaged` tells whether any was.
std::string fromUtf8(const unsigned char* bytes, size_t size, bool* damaged);
// The same for UTF-16 (in the byte order given, or by its byte-order mark where it starts with one): lone
// surrogates and an odd last byte dropped.
std::string fromUtf16(const unsigned char* bytes, size_t size, bool bigEndian, bool* damaged);

}  // namespace TextRecovery
