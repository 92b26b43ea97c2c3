#include "platform/widgets/ErrorGuard.h"

#include "platform/widgets/MessageBoxes.h"

QString ErrorBoxText(const QString& message)
{
    QString text = message;
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    return text.replace(u'\r', u'\n');
}

void HandleException(const std::exception& error)
{
    MessageBoxes::Show(QMessageBox::Critical, ErrorBoxText(QString::fromUtf8(error.what())), QMessageBox::Ok,
                       QMessageBox::Ok);
}
