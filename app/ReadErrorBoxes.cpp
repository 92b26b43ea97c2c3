#include "app/ReadErrorBoxes.h"

#include "mpeg/MPEGAudio.h"
#include "mpeg/MPEGAudioList.h"
#include "platform/widgets/MessageBoxes.h"

namespace {

const QString ErrorOpeningFile = QStringLiteral("Error opening file: ");

}  // namespace

quint16 ShowReadError(const TAudioData& data)
{
    const auto chosen = MessageBoxes::Show(QMessageBox::Critical, ErrorOpeningFile + data.FileName,
                                           QMessageBox::Cancel | QMessageBox::Retry, QMessageBox::Cancel);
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
    default:
        return TMPEGAudio::AnswerCancel;
    }
}

void InstallReadErrorBoxes()
{
    TMPEGAudio::SetDefaultOnReadError(ShowReadError);
    TMPEGAudioList::SetDefaultOnListError(ShowListError);
}
