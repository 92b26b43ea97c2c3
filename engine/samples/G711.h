#pragma once
// G.711 mu-law, the telephones' 8-bit samples (WAV format tag 7): a 16-bit sample into its code and back, by the
// standard's segments (a bias of 0x84, eight segments of sixteen steps, the bits inverted).
#include <cstdint>

namespace G711 {

uint8_t muLawOf(int16_t sample);
int16_t linearOf(uint8_t muLaw);

}  // namespace G711
