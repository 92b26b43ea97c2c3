/*
 * Keeps values in default-constructed QSettings objects, so the application's organization and
 * application names must be set before the first call. LastOutputFolder::load gives an empty
 * string until a folder has been saved.
 */
#include "session/WindowSettings.h"

#include <QSettings>

namespace {

const QString OutputFolderKey = QStringLiteral("Batch/OutputFolder");

}  // namespace

WebAddresses WebAddresses::load()
{
    const QSettings settings;
    return {settings.value(QStringLiteral("Web/FindMusic"), QStringLiteral("https://freemusicarchive.org/")).toString(),
            settings.value(QStringLiteral("Web/MakerSite")).toString(), settings.value(QStringLiteral("Web/AboutLink")).toString()};
}

namespace LastOutputFolder {

QString load()
{
    return QSettings().value(OutputFolderKey).toString();
}

void save(const QString& folder)
{
    QSettings().setValue(OutputFolderKey, folder);
}

}  // namespace LastOutputFolder
