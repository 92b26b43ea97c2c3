// Tunmill: converts MP3 files into WAV files in batches.
#include "MessageBoxes.h"
#include "aboutU.h"
#include "mainU.h"
#include "prevU.h"
#include "propsu.h"
#include "searchU.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunmill"));
    QApplication::setOrganizationName(QStringLiteral("Tunmill"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    InstallReadErrorBoxes();

    // The five windows, in this order; the first is the main window.
    TForm1 form1(app.arguments().mid(1));
    TfrmSearch frmSearch([&form1](const QString& path) { form1.AddSong(path); }, &form1);
    TfrmAbout frmAbout(form1.MakerSiteAddress, form1.AboutLinkAddress, &form1);
    TfrmPreview frmPreview(&form1);
    TfrmProps frmProps(&form1);
    form1.SetWindows({&frmSearch, &frmAbout});
    form1.show();
    return app.exec();
}
