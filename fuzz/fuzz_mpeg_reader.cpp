// Any bytes as an MP3 file: the reader's header search, Xing and tag parsing, and every text built from what
// it read, must neither crash nor read outside the file.
#include "fuzz/FuzzInput.h"
#include "mpeg/MpegAudioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MpegAudioFile song;
    song.setFileName(FuzzInput::write(data, size, ".mp3"));
    if (song.isValid()) {
        (void)song.title();
        (void)song.artist();
        (void)song.durationTime();
        (void)song.modeText();
        (void)song.versionText();
        (void)song.bitRateText(u" kbit");
    }
    return 0;
}
