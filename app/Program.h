#pragma once
// The program's five windows, created once, in this order, and kept until the program ends; the first is the
// main window.
#include "app/aboutU.h"
#include "app/mainU.h"
#include "app/searchU.h"
#include "preview/prevU.h"
#include "tags/propsu.h"

#include <QStringList>

class Program {
public:
    // `arguments`: the command line without the program's name; `xaudioPath`: the main window's engine library.
    explicit Program(const QStringList& arguments, const QString& xaudioPath = QStringLiteral("xaudio.dll"));

    TForm1 Form1;
    TfrmSearch frmSearch;
    TfrmAbout frmAbout;
    TfrmPreview frmPreview;
    TfrmProps frmProps;
};
