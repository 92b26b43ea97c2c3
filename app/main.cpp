// Tunmill: converts MP3 files into WAV files in batches.
#include "app/Program.h"
#include "app/Translations.h"
#include "platform/core/NativePath.h"
#include "session/BatchJobs.h"
#include "shell/ConfigFolder.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    BatchJobs::filterDecoderNoise();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunmill"));
    QApplication::setOrganizationName(QStringLiteral("Tunmill"));
    QApplication::setApplicationVersion(QStringLiteral(TUNMILL_VERSION));
    // Matches the windows with the desktop entry and its icon (Wayland uses it for the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("tunmill"));

    Translations::install(QLocale());
    ConfigFolder::moveOldFolder();
    Program program(NativePath::arguments(argc, argv));
    program.mainWindow.show();
    return app.exec();
}
