#pragma once
// What the engine says about a song (in English, as tunmill-decode prints it), in the user's language: its
// phrases, joined by "; ", are translated one by one; a phrase not known here, and the system's own reasons
// inside a phrase, stay as they came. Without a translation the text is returned as it came.
#include <QString>

namespace EngineTexts {

QString translated(const QString& text);

}  // namespace EngineTexts
