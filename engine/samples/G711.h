#pragma once
// G.711, the telephones' 8-bit samples: mu-law (WAV format tag 7; a bias of 0x84, eight segments of sixteen steps,
// the bits inverted) and A-law (tag 6; 13 bits in eight segments, every other bit inverted), a 16-bit sample into its
// code by the standard's segments.
#include <cstdint>

namespace G711 {

uint8_t muLawOf(int16_t sample);
int16_t linearOf(uint8_t muLaw);
uint8_t aLawOf(int16_t sample);

}  // namespace G711
