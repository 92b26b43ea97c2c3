#pragma once
// The ID3v1 genre names by genre code 0..125; codes 126..255 have no name (255 stands for no genre).
#include <array>

inline constexpr int GenreCount = 126;
extern const std::array<const char*, GenreCount> GenreNames;
