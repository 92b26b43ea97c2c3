#include "shell/FileManagerVerb.h"

#include "shell/ConfigFolder.h"
#include "shell/FileTypeKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileManagerVerb {

QString LookupFileType(FileTypeKeys& root, const QString& extension)
{
    root.CreateKey(extension);
    return root.DefaultValue(extension);
}

void AddVerb(FileTypeKeys& root, const QString& extension, const QString& program)
{
    const QString type = LookupFileType(root, extension);
    if (type.isEmpty())
        return;  // no file type to put the verb under
    root.CreateKey(type + FileTypeKeys::VerbKey);
    root.SetDefaultValue(type + FileTypeKeys::VerbKey, QStringLiteral("&Decode with Tunmill"));
    root.CreateKey(type + FileTypeKeys::CommandKey);
    root.SetDefaultValue(type + FileTypeKeys::CommandKey, QStringLiteral("\"%1\" \"%2\"").arg(program, QStringLiteral("%1")));
}

void RemoveVerb(FileTypeKeys& root, const QString& extension)
{
    const QString type = LookupFileType(root, extension);
    if (!type.isEmpty())
        root.DeleteTree(type + FileTypeKeys::VerbKey);
}

QString FirstRunMarker()
{
    return ConfigFolder::Path() + QStringLiteral("/misc.ntg");
}

bool FirstRunMarkerExists()
{
    return QFileInfo::exists(FirstRunMarker());
}

void CreateFirstRunMarker()
{
    QDir().mkpath(QFileInfo(FirstRunMarker()).path());
    QFile marker(FirstRunMarker());
    marker.open(QIODevice::WriteOnly | QIODevice::Append);
}

void AddVerbs(const QString& program)
{
    FileTypeKeys root;
    for (const QString& extension : Extensions)
        AddVerb(root, extension, program);
}

void RemoveVerbs()
{
    FileTypeKeys root;
    for (const QString& extension : Extensions)
        RemoveVerb(root, extension);
}

}  // namespace FileManagerVerb
