#include "app/ReadErrorBoxes.h"

#include "mpeg/MpegAudioFile.h"
#include "mpeg/PlsPlaylist.h"
#include "platform/widgets/MessageBoxes.h"

namespace {

const QString ErrorOpeningFile = QStringLiteral("Error opening file: ");

}  // namespace

quint16 ShowReadError(const AudioData& data)
{
    const auto chosen = MessageBoxes::Show(QMessageBox::Critical, ErrorOpeningFile + data.FileName,
                                           QMessageBox::Cancel | QMessageBox::Retry, QMessageBox::Cancel);
    return chosen == QMessageBox::Retry ? MpegAudioFile::AnswerRetry : MpegAudioFile::AnswerCancel;
}

quint16 ShowListError(const QString& playlistPath)
{
    const auto chosen = MessageBoxes::Show(QMessageBox::Critical, ErrorOpeningFile + playlistPath,
                                           QMessageBox::Cancel | QMessageBox::Retry | QMessageBox::Ignore,
                                           QMessageBox::Cancel);
    switch (chosen) {
    case QMessageBox::Retry:
        return MpegAudioFile::AnswerRetry;
    case QMessageBox::Ignore:
        return PlsPlaylist::AnswerIgnore;
    default:
        return MpegAudioFile::AnswerCancel;
    }
}

void InstallReadErrorBoxes()
{
    MpegAudioFile::SetDefaultOnReadError(ShowReadError);
    PlsPlaylist::SetDefaultOnListError(ShowListError);
}
