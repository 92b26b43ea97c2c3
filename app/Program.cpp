#include "app/Program.h"

#include "app/ReadErrorBoxes.h"

Program::Program(const QStringList& arguments)
    : mainWindow(arguments),
      folderScanWindow([this](const QString& path) { mainWindow.addSong(path); }, &mainWindow),
      aboutDialog(mainWindow.aboutLinkAddress, &mainWindow),
      previewWindow(WindowReadHooks(), &mainWindow),
      tagEditor(WindowReadHooks(), &mainWindow)
{
    mainWindow.setWindows({&folderScanWindow, &aboutDialog, &previewWindow, &tagEditor});
}
