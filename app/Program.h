#pragma once
// The program's five windows, created once, in this order, and kept until the program ends; the first is the
// main window.
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "app/FolderScanWindow.h"
#include "preview/PreviewWindow.h"
#include "tags/TagEditorDialog.h"

#include <QStringList>

class Program {
public:
    // `arguments`: the command line without the program's name.
    explicit Program(const QStringList& arguments);

    MainWindow mainWindow;
    FolderScanWindow folderScanWindow;
    AboutDialog aboutDialog;
    PreviewWindow previewWindow;
    TagEditorDialog tagEditor;
};
