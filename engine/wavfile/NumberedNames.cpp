/*
 * Finds the next free-looking name for a taken path: next takes off a number already at the end of
 * the stem, if there is one, and numbered puts the new one on, shortening the name where needed.
 * Both count the last four bytes as the extension.
 */
#include "engine/wavfile/NumberedNames.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace NumberedNames {

std::string numbered(const std::string& path, long number)
{
    const size_t stemEnd = path.size() - std::min<size_t>(path.size(), 4);
    const std::string suffix = " (" + std::to_string(number) + ")" + path.substr(stemEnd);
    std::string stem = path.substr(0, stemEnd);
    const size_t nameStart = stem.rfind('/') + 1;  // 0 without a folder
    // A 251-byte stem with " (2).wav" (8 bytes) is cut to 247 bytes or just under; the folder is
    // never cut.
    while (stem.size() > nameStart && stem.size() - nameStart + suffix.size() > NAME_MAX) {
        // One character off the end: its continuation bytes, then its first byte.
        while (stem.size() > nameStart && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80)
            stem.pop_back();
        if (stem.size() > nameStart)
            stem.pop_back();
    }
    return stem + suffix;
}

std::string next(const std::string& path)
{
    std::string stem = path.substr(0, path.size() - std::min<size_t>(path.size(), 4));
    const std::string extension = path.substr(stem.size());
    long number = 2;
    const size_t open = stem.rfind(" (");
    // "x (2)" passes; "x ()" and "x (live)" do not, and get a 2 of their own.
    if (open != std::string::npos && stem.back() == ')' && open + 3 < stem.size()
        && stem.find_first_not_of("0123456789", open + 2) == stem.size() - 1) {
        number = std::strtol(stem.c_str() + open + 2, nullptr, 10) + 1;
        stem.resize(open);
    }
    return numbered(stem + extension, number);
}

}  // namespace NumberedNames
