#pragma once
// Hands a document or web address to the desktop's default open action.
#include <QString>

void OpenInShell(const QString& address);
