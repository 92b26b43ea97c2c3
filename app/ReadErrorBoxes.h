#pragma once
// What the windows answer when a file cannot be read: boxes that ask the user, and the window kept painted
// during a long header search.
#include "mpeg/MpegAudioFile.h"

#include <QString>

// "Error opening file: " and the file's path, with the system's reason where there is one, and Cancel and Retry
// (closing the box cancels).
ReadAnswer AskAfterReadError(const AudioData& data, const FileStatus& status);
// "Error opening file: " and the playlist's path, with Cancel, Retry and Ignore.
ReadAnswer AskAfterListError(const QString& playlistPath);
// The hooks of every read the windows make: the box above, and repaints (no user input, so no command runs in
// the middle of a read).
MpegAudioFile::ReadHooks WindowReadHooks();
