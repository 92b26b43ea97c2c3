#pragma once
// The questions about the "Decode with Tunmill" verb of the file managers: at the first run, and from the Tools
// menu.
namespace FileManagerVerbBoxes {

// Once per user: asks whether to add the verb (remembered at once, so that a second window does not ask again).
void askAtFirstRun();
// Tools > Add Context Menu Options.
void offerToAdd();
// Tools > Clean Up Context Menu.
void offerToRemove();

}  // namespace FileManagerVerbBoxes
