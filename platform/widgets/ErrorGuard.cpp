#include "platform/widgets/ErrorGuard.h"

#include "platform/widgets/MessageBoxes.h"

QString ErrorBoxText(const QString& message)
{
    QString text = message;
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    return text.replace(u'\r', u'\n');
}

void ShowErrorBox(const QString& message)
{
    MessageBoxes::Show(QMessageBox::Critical, ErrorBoxText(message), QMessageBox::Ok, QMessageBox::Ok);
}

void HandleException(const std::exception& error)
{
    ShowErrorBox(QString::fromUtf8(error.what()));
}
