/*
 * Puts failures, raised or returned, into the same critical message box.
 */
#include "platform/widgets/ErrorGuard.h"

#include "platform/widgets/MessageBoxes.h"

QString errorBoxText(const QString& message)
{
    QString text = message;
    // Letters sort after '.', so "Disk full" gains a period, while "Stop!" stays as it is.
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    return text.replace(u'\r', u'\n');
}

void showErrorBox(const QString& message)
{
    MessageBoxes::show(QMessageBox::Critical, errorBoxText(message), QMessageBox::Ok, QMessageBox::Ok);
}

void handleException(const std::exception& error)
{
    showErrorBox(QString::fromUtf8(error.what()));
}
