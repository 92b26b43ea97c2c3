#include "shell/FileManagerVerb.h"

#include "platform/core/ClassesRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace FileManagerVerb {

QString LookupFileType(ClassesRoot& root, const QString& extension)
{
    root.CreateKey(extension);
    return root.DefaultValue(extension);
}

void AddVerb(ClassesRoot& root, const QString& extension, const QString& program)
{
    const QString type = LookupFileType(root, extension);
    if (type.isEmpty())
        return;  // no file type to put the verb under
    root.CreateKey(type + ClassesRoot::VerbKey);
    root.SetDefaultValue(type + ClassesRoot::VerbKey, QStringLiteral("&Decode with Tunmill"));
    root.CreateKey(type + ClassesRoot::CommandKey);
    root.SetDefaultValue(type + ClassesRoot::CommandKey, QStringLiteral("\"%1\" \"%2\"").arg(program, QStringLiteral("%1")));
}

void RemoveVerb(ClassesRoot& root, const QString& extension)
{
    const QString type = LookupFileType(root, extension);
    if (!type.isEmpty())
        root.DeleteTree(type + ClassesRoot::VerbKey);
}

QString FirstRunMarker()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/tunmill/misc.ntg");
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
    ClassesRoot root;
    for (const QString& extension : Extensions)
        AddVerb(root, extension, program);
}

void RemoveVerbs()
{
    ClassesRoot root;
    for (const QString& extension : Extensions)
        RemoveVerb(root, extension);
}

}  // namespace FileManagerVerb
