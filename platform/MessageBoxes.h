#pragma once
// The program's modal message boxes, titled with the application's title and parented to the active window.
#include "AudioData.h"

#include <QMessageBox>
#include <QString>

namespace MessageBoxes {

inline const QString ApplicationTitle = QStringLiteral("Tunmill");

// A modal box with the given icon, text and buttons; the button chosen (Escape or closing gives escapeButton).
// `details`, when given, can be unfolded below the text.
QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton escapeButton, const QString& details = {});

}  // namespace MessageBoxes

// "Error opening file: " and the file's path, with Cancel and Retry: 2 for Cancel (also when closed), 4 for Retry.
quint16 ShowReadError(const TAudioData& data);
// "Error opening file: " and the playlist's path, with Cancel, Retry and Ignore: 2, 4 or 5.
quint16 ShowListError(const QString& playlistPath);
// Makes the two boxes above the defaults of every new TMPEGAudio and TMPEGAudioList.
void InstallReadErrorBoxes();
