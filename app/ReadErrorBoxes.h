#pragma once
// The boxes that ask what to do when the MPEG reader or the playlist loader cannot read a file.
#include "mpeg/AudioData.h"

#include <QString>

// "Error opening file: " and the file's path, with Cancel and Retry: 2 for Cancel (also when closed), 4 for Retry.
quint16 ShowReadError(const AudioData& data);
// "Error opening file: " and the playlist's path, with Cancel, Retry and Ignore: 2, 4 or 5.
quint16 ShowListError(const QString& playlistPath);
// Makes the two boxes above the defaults of every new MpegAudioFile and PlsPlaylist.
void InstallReadErrorBoxes();
