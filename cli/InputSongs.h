#pragma once
// The songs of tunmill-decode's inputs: a file as it is, a folder as its .mp3 files (with its subfolders' when
// `recursive`, their WAV files then going into the same subfolders below the output folder), found as the
// window's folder scan finds them. An input that cannot be read is named in `problems` with the system's reason.
#include "session/Conversion.h"

#include <QStringList>

namespace InputSongs {

// Each song with its playing time and the estimated size of its WAV file in `format`.
QList<Conversion::Song> find(const QStringList& inputs, bool recursive, WavFormat format, QStringList* problems);

}  // namespace InputSongs
