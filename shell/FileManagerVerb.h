#pragma once
// The "Decode with Tunmill" verb for the file types of ".mp3", ".m3u" and ".pls" files: looked up, added and
// removed in the file-type keys, and the first-run marker that remembers that the program offered to add it.
#include <QString>

class FileTypeKeys;

namespace FileManagerVerb {

// The file type an extension is registered to; empty when it has none. Leaves the extension's key behind.
QString lookupFileType(FileTypeKeys& root, const QString& extension);
// Writes the verb and its command ("<program>" "%1") under the extension's file type; an extension without a file
// type is skipped. Throws FileTypeKeysError when a value cannot be written.
void addVerb(FileTypeKeys& root, const QString& extension, const QString& program);
// Deletes the verb with its command key; nothing is reported.
void removeVerb(FileTypeKeys& root, const QString& extension);

// The verb for every extension below, in order; a value that cannot be written ends the sequence (it throws).
void addVerbs(const QString& program);
void removeVerbs();

// The extensions the verb is offered for, in order.
inline const QString Extensions[] = {QStringLiteral(".mp3"), QStringLiteral(".m3u"), QStringLiteral(".pls")};

// The empty file whose presence says that the first-run question was asked: "misc.ntg" in the user's
// configuration folder of Tunmill.
QString firstRunMarker();
bool firstRunMarkerExists();
void createFirstRunMarker();

}  // namespace FileManagerVerb
