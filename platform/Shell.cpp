/*
 * Turns loosely written text, such as a web address without a scheme, into a URL that the desktop
 * opens.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

void OpenInShell(const QString& address)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}
