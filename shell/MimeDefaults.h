#pragma once
// Keeps the desktop's choice of the application that opens a file type when ours is added as one more: an entry
// in the user's applications folder would otherwise outrank the players of the system (freedesktop MIME
// applications: with no default named, the user's own entries come first). Before ours is added, the application
// that opens each type now is named as the type's default in the user's mimeapps.list, unless the user named one
// there already; those pins are remembered in the configuration folder and taken out again with our entry.
#include <QStringList>

namespace MimeDefaults {

// Pins the present default of each type (as the desktop's GIO finds it, ours left out) where the user has named
// none; `ourEntry` is our desktop entry's file name ("tunmill-decode-with.desktop").
void pinCurrent(const QStringList& mimeTypes, const QString& ourEntry);
// Takes out the pins written, where they still stand as written.
void unpin();

// The user's mimeapps.list (in $XDG_CONFIG_HOME).
QString userList();

}  // namespace MimeDefaults
