#include "shell/DesktopVerbs.h"

#include "shell/MimeDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString VerbName = QStringLiteral("Decode with Tunmill");

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Earlier versions' "Open With" entry.
QString earlierDesktopEntry() { return dataHome() + QStringLiteral("/applications/tunmill-decode-with.desktop"); }
QString serviceMenu() { return dataHome() + QStringLiteral("/kio/servicemenus/tunmill-decode-with.desktop"); }
QString nemoAction() { return dataHome() + QStringLiteral("/nemo/actions/tunmill-decode-with.nemo_action"); }
QString nautilusScript() { return dataHome() + QStringLiteral("/nautilus/scripts/") + VerbName; }

// The program as the first word of a desktop entry's Exec key: quoted, with the characters that the quotes do not
// protect escaped, and backslashes doubled once more for the key's string value.
QString execProgram(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

// The program for a shell script: in single quotes, each single quote closed, escaped and opened again.
QString shellWord(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

void write(const QString& path, const QString& content, bool executable)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(content.toUtf8());
    if (file.commit() && executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// The earlier "Open With" entry and the defaults written for it go; the desktop's cache of the applications folder
// is made again without the entry.
void takeBackEarlierEntry()
{
    MimeDefaults::takeBackEarlierPins();
    if (!QFile::remove(earlierDesktopEntry()))
        return;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!tool.isEmpty())
        QProcess::execute(tool, {QStringLiteral("-q"), QFileInfo(earlierDesktopEntry()).path()});
}

// The types as file managers may name them: each with its aliases, and every type the shared MIME database gives
// a file of the same extensions (GIO types ".m3u" as audio/x-mpegurl, Qt as application/vnd.apple.mpegurl).
QStringList allNamesOf(const QStringList& mimeTypes)
{
    const QMimeDatabase database;
    QStringList names;
    const auto add = [&names](const QMimeType& type) {
        names << type.name() << type.aliases();
    };
    for (const QString& name : mimeTypes) {
        const QMimeType type = database.mimeTypeForName(name);
        if (!type.isValid()) {
            names << name;
            continue;
        }
        add(type);
        for (const QString& suffix : type.suffixes())
            for (const QMimeType& same : database.mimeTypesForFileName(QStringLiteral("name.") + suffix))
                add(same);
    }
    names.removeDuplicates();
    return names;
}

}  // namespace

namespace DesktopVerbs {

QStringList files()
{
    return {serviceMenu(), nemoAction(), nautilusScript()};
}

void update(const QStringList& mimeTypes, const QString& program)
{
    takeBackEarlierEntry();
    if (mimeTypes.isEmpty()) {
        for (const QString& file : files())
            QFile::remove(file);
        return;
    }
    const QString types = allNamesOf(mimeTypes).join(u';') + u';';
    const QString exec = execProgram(program) + QStringLiteral(" %F");
    write(serviceMenu(),
          QStringLiteral("[Desktop Entry]\nType=Service\nMimeType=%1\nActions=decode\n"
                         "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n\n"
                         "[Desktop Action decode]\nName=%2\nIcon=tunmill\nExec=%3\n")
              .arg(types, VerbName, exec),
          true);
    write(nemoAction(),
          QStringLiteral("[Nemo Action]\nName=%1\nComment=%1\nIcon-Name=tunmill\nExec=%2\nSelection=notnone\n"
                         "Mimetypes=%3\n")
              .arg(VerbName, exec, types),
          false);
    write(nautilusScript(),
          QStringLiteral("#!/bin/sh\n# %1: the files chosen in the file manager, in one Tunmill window.\nexec %2 \"$@\"\n")
              .arg(VerbName, shellWord(program)),
          true);
}

}  // namespace DesktopVerbs
