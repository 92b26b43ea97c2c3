#include "platform/widgets/Shell.h"

#include "platform/widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

void OpenInShell(const QString& address)
{
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(address)))
        MessageBoxes::Show(QMessageBox::Warning,
                           QCoreApplication::translate("Shell", "The address could not be opened (no web browser could be started):\n\n%1").arg(address),
                           QMessageBox::Ok, QMessageBox::Ok);
}
