#pragma once
// Hands a document or web address to the desktop's default open action; when nothing can open it, a box shows
// the address so that it can be copied.
#include <QString>

void openInShell(const QString& address);
