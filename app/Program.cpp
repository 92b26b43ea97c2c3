#include "app/Program.h"

Program::Program(const QStringList& arguments)
    : mainWindow(arguments),
      folderScanWindow([this](const QString& path) { mainWindow.addSong(path); }, &mainWindow),
      aboutDialog(mainWindow.makerSiteAddress, mainWindow.aboutLinkAddress, &mainWindow),
      previewWindow(&mainWindow),
      tagEditor(&mainWindow)
{
    mainWindow.setWindows({&folderScanWindow, &aboutDialog, &previewWindow, &tagEditor});
}
