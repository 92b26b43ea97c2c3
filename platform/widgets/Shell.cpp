/*
 * Makes a URL of the address and passes it to the desktop, telling the user only on failure.
 */
#include "platform/widgets/Shell.h"

#include "platform/widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

void openInShell(const QString& address)
{
    // Takes loose input: an absolute path becomes a file URL, which also decides the message
    // below.
    const QUrl url = QUrl::fromUserInput(address);
    if (QDesktopServices::openUrl(url))
        return;
    // A folder wants a file manager, a web address a browser.
    const QString text = url.isLocalFile()
        ? QCoreApplication::translate("Shell", "The folder could not be opened (no file manager could be started):\n\n%1")
        : QCoreApplication::translate("Shell", "The address could not be opened (no web browser could be started):\n\n%1");
    // Shows the address as the caller gave it.
    MessageBoxes::show(QMessageBox::Warning, text.arg(address), QMessageBox::Ok, QMessageBox::Ok);
}
