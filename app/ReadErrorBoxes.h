#pragma once
// What the windows answer when a file cannot be read: boxes that ask the user.
#include "mpeg/MpegAudioFile.h"

#include <QString>

// "Error opening file: " and the file's path, with the system's reason where there is one, and Cancel and Retry
// (closing the box cancels).
ReadAnswer askAfterReadError(const AudioData& data, const FileStatus& status);
// "Error opening file: " and the playlist's path, with Cancel, Retry and Ignore.
ReadAnswer askAfterListError(const QString& playlistPath);
// The hooks of the reads the windows make themselves (one song, for its preview or its tags): the box above.
MpegAudioFile::ReadHooks windowReadHooks();
