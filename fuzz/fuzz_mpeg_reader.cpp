// Any bytes as an MP3 file: the reader's header search, Xing and tag parsing, and every text built from what
// it read, must neither crash nor read outside the file.
#include "fuzz/FuzzInput.h"
#include "mpeg/MpegAudioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MpegAudioFile song;
    song.SetFileName(FuzzInput::Write(data, size, ".mp3"));
    if (song.IsValid()) {
        (void)song.Title();
        (void)song.Artist();
        (void)song.DurationTime();
        (void)song.ModeText();
        (void)song.VersionText();
        (void)song.BitRateText(u" kbit");
    }
    return 0;
}
