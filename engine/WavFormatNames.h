#pragma once
// The WAV formats by name: the short names the command line and the settings use ("song", "cd", "24bit",
// "float", "mono", and the destinations "video", "speech", "phone", "sampler"), the labels the user reads, and what
// each is for.
#include "engine/decoding/SampleFormat.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace WavFormatNames {

// "cd" for Audio CD, "custom" for any custom format; the named formats' names in their order.
QString name(WavFormat format);
QStringList names();
std::optional<WavFormat> named(const QString& name);
// "Audio CD (44,100 Hz, 16-bit, stereo)", in the user's language.
QString label(WavFormat format);
// What the format is for, in a line: "For burning audio CDs, and for most players."
QString purpose(WavFormat format);

// A custom format's samples by name, as --samples and the settings give them: "16", "24", "32", "float", "ulaw",
// "alaw", "8", in the order of CustomEncodings; and as the user reads them ("A-law").
QStringList sampleNames();
QString sampleLabel(int encoding);
// `base` with what is given changed (a rate or channels of 0, an encoding of -1: as in `base`), a custom format
// where anything is; a song's own rate and channels stay the song's.
WavFormat changed(WavFormat base, long rate, int channels, int encoding);

}  // namespace WavFormatNames
