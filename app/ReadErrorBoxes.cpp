/*
 * Asks the user what to do after a failed read and turns the button pressed into the ReadAnswer
 * for the reader. A button with no case of its own comes out as Cancel.
 */
#include "app/ReadErrorBoxes.h"

#include "platform/widgets/MessageBoxes.h"

#include <QCoreApplication>

namespace {

QString errorOpeningFile()
{
    return QCoreApplication::translate("ReadErrorBoxes", "Error opening file: ");
}

}  // namespace

ReadAnswer askAfterReadError(const AudioData& data, const FileStatus& status)
{
    // Only a system error brings a reason, set off by a blank line; otherwise the text ends with
    // the file's name.
    const QString reason = status.type() == FileStatus::Kind::SystemError ? QStringLiteral("\n\n") + status.reason() : QString();
    // Enter gives up: a retry is for the user who has put the file back.
    const auto chosen = MessageBoxes::show(QMessageBox::Critical, errorOpeningFile() + data.fileName + reason,
                                           QMessageBox::Cancel | QMessageBox::Retry, QMessageBox::Cancel, {}, {},
                                           QMessageBox::Cancel);
    return chosen == QMessageBox::Retry ? ReadAnswer::Retry : ReadAnswer::Cancel;
}

ReadAnswer askAfterListError(const QString& playlistPath)
{
    const auto chosen = MessageBoxes::show(QMessageBox::Critical, errorOpeningFile() + playlistPath,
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

MpegAudioFile::ReadHooks windowReadHooks()
{
    // The second hook is left empty: the box that offers Ignore is not among these hooks.
    return {askAfterReadError, {}};
}
