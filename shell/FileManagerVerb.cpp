/*
 * Adds and removes the verb in the file-type keys and keeps the first-run marker. Both directions
 * turn the extension into its file type first, then work on the keys below that type. addVerbs and
 * removeVerbs each run one FileTypeKeys on its default store through the extensions, and its saves
 * bring the desktop's files along.
 */
#include "shell/FileManagerVerb.h"

#include "shell/ConfigFolder.h"
#include "shell/FileTypeKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileManagerVerb {

QString lookupFileType(FileTypeKeys& root, const QString& extension)
{
    root.createKey(extension);
    return root.defaultValue(extension);
}

void addVerb(FileTypeKeys& root, const QString& extension, const QString& program)
{
    const QString type = lookupFileType(root, extension);
    if (type.isEmpty())
        return;  // no file type to put the verb under
    // setDefaultValue throws on a missing key, so each key is created before its value is set.
    root.createKey(type + FileTypeKeys::VerbKey);
    root.setDefaultValue(type + FileTypeKeys::VerbKey, QStringLiteral("&Decode with Tunmill"));
    root.createKey(type + FileTypeKeys::CommandKey);
    // The second argument puts a literal %1 back for the chosen file: /opt/tunmill gives
    // "/opt/tunmill" "%1".
    root.setDefaultValue(type + FileTypeKeys::CommandKey, QStringLiteral("\"%1\" \"%2\"").arg(program, QStringLiteral("%1")));
}

void removeVerb(FileTypeKeys& root, const QString& extension)
{
    const QString type = lookupFileType(root, extension);
    if (!type.isEmpty())
        root.deleteTree(type + FileTypeKeys::VerbKey);
}

QString firstRunMarker()
{
    return ConfigFolder::path() + QStringLiteral("/misc.ntg");
}

bool firstRunMarkerExists()
{
    return QFileInfo::exists(firstRunMarker());
}

void createFirstRunMarker()
{
    // Opening a QFile creates no folders, so the configuration folder has to exist first.
    QDir().mkpath(QFileInfo(firstRunMarker()).path());
    QFile marker(firstRunMarker());
    marker.open(QIODevice::WriteOnly | QIODevice::Append);
}

void addVerbs(const QString& program)
{
    FileTypeKeys root;
    for (const QString& extension : Extensions)
        addVerb(root, extension, program);
}

void removeVerbs()
{
    FileTypeKeys root;
    for (const QString& extension : Extensions)
        removeVerb(root, extension);
}

}  // namespace FileManagerVerb
