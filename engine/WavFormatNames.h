#pragma once
// The WAV formats by name: the short names the command line and the settings use ("song", "cd", "24bit",
// "float", "mono", and the destinations "video", "speech", "phone", "sampler"), the labels the user reads, and what
// each is for.
#include "engine/decoding/SampleFormat.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace WavFormatNames {

// "cd" for Audio CD; the names in the formats' order.
QString name(WavFormat format);
QStringList names();
std::optional<WavFormat> named(const QString& name);
// "Audio CD (44,100 Hz, 16-bit, stereo)", in the user's language.
QString label(WavFormat format);
// What the format is for, in a line: "For burning audio CDs, and for most players."
QString purpose(WavFormat format);

}  // namespace WavFormatNames
