/*
 * Takes a header word apart by shifts and masks, looks its rates up in the tables and works out
 * the frame's length.
 */
#include "mpeg/FrameHeader.h"

#include "mpeg/FrameTables.h"

#include <cmath>

FrameHeader FrameHeader::decode(quint32 word)
{
    FrameHeader header;
    if (!hasSync(word))
        return header;
    // Indexed by the two version bits; the reserved value 1 gives 0, which ends decoding before it
    // becomes table row -1.
    static constexpr quint8 VersionCodes[4] = {3, 0, 2, 1};
    header.version_ = VersionCodes[(word >> 19) & 3];
    if (header.version_ == 0)
        return header;
    const quint32 layerBits = (word >> 17) & 3;
    header.layer_ = layerBits == 0 ? 0 : quint8(4 - layerBits);
    header.sampleRate_ = SampleRateTable[header.version_ - 1][(word >> 10) & 3];
    header.errorProtection_ = (word & 0x10000u) == 0;
    header.copyright_ = (word & 0x8u) != 0;
    header.original_ = (word & 0x4u) != 0;
    header.mode_ = quint8((word >> 6) & 3);
    header.padding_ = (word & 0x200u) != 0;
    if (header.layer_ != 0)
        header.bitRate_ = BitRateTable[header.version_ - 1][header.layer_ - 1][(word >> 12) & 15];
    return header;
}

int FrameHeader::samplesPerFrame() const
{
    if (layer_ == 1)
        return 384;
    return layer_ == 3 && version_ != 1 ? 576 : 1152;
}

quint16 FrameHeader::frameLength() const
{
    if (sampleRate_ <= 0)
        return 0;
    const int slotBytes = layer_ == 1 ? 4 : 1;
    const int bytesPerKbit = samplesPerFrame() * 1000 / 8 / slotBytes;
    // MPEG-1 layer III at 128 kbit/s and 44100 Hz: 128 * 144000 / 44100 = 417.96, so 417 bytes, or
    // 418 padded.
    return quint16(std::trunc(double(bitRate_ * bytesPerKbit) / sampleRate_ + (padding_ ? 1 : 0)) * slotBytes);
}
