/*
 * Shows the modal boxes and turns the answers of the two read-error boxes into the numeric codes
 * of the audio classes. Both error functions go through Show, which blocks until the user has
 * chosen, and InstallReadErrorBoxes registers them as default handlers.
 */
#include "MessageBoxes.h"

#include "MPEGAudio.h"
#include "MPEGAudioList.h"

#include <QApplication>

namespace MessageBoxes {

QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton escapeButton, const QString& details)
{
    QMessageBox box(icon, ApplicationTitle, text, buttons, QApplication::activeWindow());
    box.setDetailedText(details);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);  // a name or an address can be copied
    box.setEscapeButton(escapeButton);
    const int chosen = box.exec();
    // A result without a button counts as the escape button, so callers only meet buttons they
    // know.
    return chosen == QMessageBox::NoButton ? escapeButton : QMessageBox::StandardButton(chosen);
}

}  // namespace MessageBoxes

namespace {

const QString ErrorOpeningFile = QStringLiteral("Error opening file: ");

}  // namespace

quint16 ShowReadError(const TAudioData& data)
{
    const auto chosen = MessageBoxes::Show(QMessageBox::Critical, ErrorOpeningFile + data.FileName,
                                           QMessageBox::Cancel | QMessageBox::Retry, QMessageBox::Cancel);
    // Anything but Retry counts as Cancel, so a retry needs an explicit choice.
    return chosen == QMessageBox::Retry ? TMPEGAudio::AnswerRetry : TMPEGAudio::AnswerCancel;
}

quint16 ShowListError(const QString& playlistPath)
{
    const auto chosen = MessageBoxes::Show(QMessageBox::Critical, ErrorOpeningFile + playlistPath,
                                           QMessageBox::Cancel | QMessageBox::Retry | QMessageBox::Ignore,
                                           QMessageBox::Cancel);
    switch (chosen) {
    case QMessageBox::Retry:
        return TMPEGAudio::AnswerRetry;
    case QMessageBox::Ignore:
        return TMPEGAudioList::AnswerIgnore;
    // Cancel, Escape and closing the box all end here.
    default:
        return TMPEGAudio::AnswerCancel;
    }
}

// Call this before the first audio object or list is created, since the defaults apply to new
// ones.
void InstallReadErrorBoxes()
{
    TMPEGAudio::SetDefaultOnReadError(ShowReadError);
    TMPEGAudioList::SetDefaultOnListError(ShowListError);
}
