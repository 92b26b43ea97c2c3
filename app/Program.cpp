/*
 * Builds the main window first, as the other four take it as their parent, then hands it their
 * addresses.
 */
#include "app/Program.h"

#include "app/ReadErrorBoxes.h"

Program::Program(const QStringList& arguments)
    : mainWindow(arguments),
      folderScanWindow(&mainWindow),
      aboutDialog(mainWindow.web.aboutLink, &mainWindow),
      previewWindow(windowReadHooks(), &mainWindow),
      tagEditor(windowReadHooks(), &mainWindow)
{
    mainWindow.setWindows({&folderScanWindow, &aboutDialog, &previewWindow, &tagEditor});
}
