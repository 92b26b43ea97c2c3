#pragma once
// The program's one configuration folder, where its settings are too: "Tunmill" in the user's configuration
// folder (~/.config/Tunmill). Earlier versions kept the verb's files in "tunmill" beside it; MoveOldFolder brings
// them over.
#include <QString>

namespace ConfigFolder {

QString path();
// Moves the files of the old folder into the configuration folder (one already there stays, the old one goes)
// and removes the old folder; nothing when there is none.
void moveOldFolder();

}  // namespace ConfigFolder
