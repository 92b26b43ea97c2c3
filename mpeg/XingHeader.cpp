/*
 * Finds the Xing block in an MPEG frame and takes the frame count from it. The block's place
 * depends on the MPEG version and channel mode, so the parsed frame header is needed first.
 */
#include "mpeg/XingHeader.h"

#include "mpeg/BinaryFile.h"

#include <cstring>

namespace {

quint32 bigEndian32(const unsigned char* bytes)
{
    // Each byte is widened before its shift, as a byte of 0x80 or more moved up by 24 would
    // overflow int.
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

}  // namespace

bool XingHeader::read(BinaryFile& file, qint64 frameStart, const FrameHeader& header)
{
    found_ = false;
    frames_ = 0;
    const bool singleChannel = header.mode() == 3;
    // Four header bytes plus the side information: 32 or 17 bytes in MPEG 1, 17 or 9 otherwise,
    // the smaller for a single channel.
    const qint64 offset = header.version() == 1 ? (singleChannel ? 21 : 36) : (singleChannel ? 13 : 21);
    unsigned char id[4];
    if (!file.readAt(frameStart + offset, id, 4))
        return false;
    // Having no Xing block is a normal result: the read succeeded and found() stays false.
    if (std::memcmp(id, "Xing", 4) != 0)
        return true;
    found_ = true;
    unsigned char block[116];
    if (!file.readAt(frameStart + offset + 4, block, sizeof block))
        return false;
    const quint32 flags = bigEndian32(block);
    // Bit 0 of the flags says that a frame count follows them.
    frames_ = (flags & 1) ? bigEndian32(block + 4) : 0;
    return true;
}
