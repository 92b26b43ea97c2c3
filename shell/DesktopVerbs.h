#pragma once
// The file managers' side of the "Decode with Tunmill" verb, under $XDG_DATA_HOME: a hidden desktop entry for the
// MIME types (the verb under "Open With" in every freedesktop file manager, and the desktop's cache refreshed), a
// KDE service menu and a Nemo action (the verb in their context menus for those types), and a Nautilus script.
// Each starts the program with all the files chosen.
#include <QString>
#include <QStringList>

namespace DesktopVerbs {

// Writes the files for `mimeTypes`, or removes them all when there is none; nothing else is touched.
void update(const QStringList& mimeTypes, const QString& program);
// The files Update writes.
QStringList files();

}  // namespace DesktopVerbs
