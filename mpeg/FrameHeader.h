#pragma once
// One MPEG audio frame header (ISO/IEC 11172-3, ISO/IEC 13818-3 and MPEG-2.5) decoded from its four bytes:
// version, layer, rates, mode, flags and the length of its frame.
#include <QtGlobal>

class FrameHeader {
public:
    // The fields of `word`, most significant byte first; a word without the frame sync decodes to nothing.
    static FrameHeader decode(quint32 word);
    static bool hasSync(quint32 word) { return (word & 0xFFE00000u) == 0xFFE00000u; }

    // 0 none, 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5.
    quint8 version() const { return version_; }
    // 0 none, 1..3.
    quint8 layer() const { return layer_; }
    qint32 sampleRate() const { return sampleRate_; }
    // kbit/s; 0 for free format and the invalid index.
    qint32 bitRate() const { return bitRate_; }
    quint8 mode() const { return mode_; }
    bool copyright() const { return copyright_; }
    bool original() const { return original_; }
    bool errorProtection() const { return errorProtection_; }
    bool padding() const { return padding_; }
    // Bytes of the frame: layer I counts in 4-byte slots, layers II and III in bytes; a padded frame has one
    // slot more.
    quint16 frameLength() const;
    // Samples one frame carries: 384 in layer I, 1152 in layer II and MPEG-1 layer III, 576 in MPEG-2 and
    // MPEG-2.5 layer III.
    int samplesPerFrame() const;

private:
    quint8 version_ = 0;
    quint8 layer_ = 0;
    qint32 sampleRate_ = 0;
    qint32 bitRate_ = 0;
    quint8 mode_ = 0;
    bool copyright_ = false;
    bool original_ = false;
    bool errorProtection_ = false;
    bool padding_ = false;
};
