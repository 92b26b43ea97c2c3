#include "app/ReadErrorBoxes.h"

#include "platform/widgets/MessageBoxes.h"

#include <QCoreApplication>

namespace {

QString ErrorOpeningFile()
{
    return QCoreApplication::translate("ReadErrorBoxes", "Error opening file: ");
}

}  // namespace

ReadAnswer AskAfterReadError(const AudioData& data, const FileStatus& status)
{
    const QString reason = status.Type() == FileStatus::Kind::SystemError ? QStringLiteral("\n\n") + status.Reason() : QString();
    // Enter gives up: a retry is for the user who has put the file back.
    const auto chosen = MessageBoxes::Show(QMessageBox::Critical, ErrorOpeningFile() + data.FileName + reason,
                                           QMessageBox::Cancel | QMessageBox::Retry, QMessageBox::Cancel, {}, {},
                                           QMessageBox::Cancel);
    return chosen == QMessageBox::Retry ? ReadAnswer::Retry : ReadAnswer::Cancel;
}

ReadAnswer AskAfterListError(const QString& playlistPath)
{
    const auto chosen = MessageBoxes::Show(QMessageBox::Critical, ErrorOpeningFile() + playlistPath,
                                           QMessageBox::Cancel | QMessageBox::Retry | QMessageBox::Ignore,
                                           QMessageBox::Cancel);
    switch (chosen) {
    case QMessageBox::Retry:
        return ReadAnswer::Retry;
    case QMessageBox::Ignore:
        return ReadAnswer::Ignore;
    default:
        return ReadAnswer::Cancel;
    }
}

MpegAudioFile::ReadHooks WindowReadHooks()
{
    return {AskAfterReadError, {}};
}
