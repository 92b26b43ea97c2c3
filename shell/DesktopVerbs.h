#pragma once
// The file managers' side of the "Decode with Tunmill" verb, under $XDG_DATA_HOME: a KDE service menu and a Nemo
// action (the verb in their context menus for the MIME types) and a Nautilus script. Each starts the program with
// all the files chosen. None of them is an application for the types: an application entry in the user's data
// folder would outrank the system's players and open the files on a double click wherever no default is named.
#include <QString>
#include <QStringList>

namespace DesktopVerbs {

// Writes the files for `mimeTypes`, or removes them all when there is none. Either way takes back what earlier
// versions wrote beside them (an "Open With" entry and the defaults it needed); nothing else is touched.
void update(const QStringList& mimeTypes, const QString& program);
// The files Update writes.
QStringList files();

}  // namespace DesktopVerbs
