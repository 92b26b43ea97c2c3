#pragma once
// A WAV file checked against what its destination takes, after it is written: the rate, the channels, the sample
// format and the header's format tag (plain, never the extensible form), the chunks (a sampler's file holds nothing
// but its format and samples), the name (plain letters for samplers and telephones, no spaces for telephones) and
// the size (telephone systems take about 4 MB), a Broadcast Wave file's bext chunk.
#include "engine/decoding/SampleFormat.h"

#include <QString>

namespace DestinationCheck {

// Whether `format` is a destination (video, speech, phone, sampler), whose files are checked.
bool checks(WavFormat format);
// Empty when the WAV file at `path` fits `format`'s destination; else the first rule it breaks, in words.
QString problem(const QString& path, WavFormat format);

inline constexpr qint64 PhoneBytes = 4'000'000;

}  // namespace DestinationCheck
