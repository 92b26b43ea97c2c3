#include "app/Program.h"

Program::Program(const QStringList& arguments, const QString& xaudioPath)
    : Form1(arguments, xaudioPath),
      frmSearch([this](const QString& path) { Form1.AddSong(path); }, &Form1),
      frmAbout(Form1.MakerSiteAddress, Form1.AboutLinkAddress, &Form1),
      frmPreview(&Form1),
      frmProps(&Form1)
{
    Form1.SetWindows({&frmSearch, &frmAbout, &frmPreview, &frmProps});
}
