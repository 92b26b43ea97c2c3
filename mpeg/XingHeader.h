#pragma once
// The Xing header of a variable-bit-rate file: a block in the first frame, behind its side information, that
// counts the stream's frames (the byte count, table and quality it may also hold are not used).
#include "mpeg/FrameHeader.h"

class BinaryFile;

class XingHeader {
public:
    // Looks behind the header of the frame at `frameStart`; false when a read fails.
    bool read(BinaryFile& file, qint64 frameStart, const FrameHeader& header);

    bool found() const { return found_; }
    // 0 when the header does not count its frames.
    quint32 frames() const { return frames_; }

private:
    bool found_ = false;
    quint32 frames_ = 0;
};
