#include "engine/samples/G711.h"

namespace G711 {

namespace {

constexpr int Bias = 0x84;
constexpr int Clip = 32635;  // the largest magnitude that the bias leaves within 15 bits

}  // namespace

uint8_t muLawOf(int16_t sample)
{
    const int sign = sample < 0 ? 0x80 : 0;
    int magnitude = sample < 0 ? -int(sample) : int(sample);
    magnitude = (magnitude > Clip ? Clip : magnitude) + Bias;
    int segment = 7;
    for (int mask = 0x4000; (magnitude & mask) == 0 && segment > 0; mask >>= 1)
        --segment;
    const int step = (magnitude >> (segment + 3)) & 0x0F;
    return uint8_t(~(sign | (segment << 4) | step));
}

int16_t linearOf(uint8_t muLaw)
{
    const int code = ~muLaw & 0xFF;
    const int segment = (code >> 4) & 0x07;
    const int magnitude = (((code & 0x0F) << 3) + Bias) << segment;
    return int16_t((code & 0x80) != 0 ? Bias - magnitude : magnitude - Bias);
}

uint8_t aLawOf(int16_t sample)
{
    // The segments' ends, in 13 bits.
    static constexpr int SegmentEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    int value = sample >> 3;
    const int mask = value >= 0 ? 0xD5 : 0x55;
    if (value < 0)
        value = -value - 1;
    int segment = 0;
    while (segment < 8 && value > SegmentEnds[segment])
        ++segment;
    if (segment == 8)
        return uint8_t(0x7F ^ mask);
    const int step = (value >> (segment < 2 ? 1 : segment)) & 0x0F;
    return uint8_t(((segment << 4) | step) ^ mask);
}

}  // namespace G711
