#pragma once
// The questions about the "Decode with Tunmill" verb of the file managers: at the first run, and from the Tools
// menu.
namespace FileManagerVerbBoxes {

// Once per user: asks whether to add the verb (remembered at once, so that a second window does not ask again).
void AskAtFirstRun();
// Tools > Add Context Menu Options.
void OfferToAdd();
// Tools > Clean Up Context Menu.
void OfferToRemove();

}  // namespace FileManagerVerbBoxes
