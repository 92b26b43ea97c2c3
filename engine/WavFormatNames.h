#pragma once
// The WAV formats by name: the short names the command line and the settings use ("song", "cd", "24bit",
// "float", "mono"), and the labels the user reads.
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

}  // namespace WavFormatNames
