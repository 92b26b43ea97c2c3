// GIO's headers use "signals" as a name, which Qt defines as a keyword: GIO comes first, without it.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "shell/MimeDefaults.h"

#include "shell/ConfigFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace MimeDefaults {

namespace {

const QByteArray DefaultsSection = QByteArrayLiteral("[Default Applications]");

// The pins written: "type=app.desktop" a line.
QString pinsFile()
{
    return ConfigFolder::path() + QStringLiteral("/mime-defaults");
}

// The application GIO opens the type with now; when that is ours, the one it would take without ours.
QString currentDefault(const QString& type, const QString& ourEntry)
{
    const QByteArray name = type.toUtf8();
    if (GAppInfo* app = g_app_info_get_default_for_type(name.constData(), FALSE)) {
        const QString id = QString::fromUtf8(g_app_info_get_id(app));
        g_object_unref(app);
        if (id != ourEntry)
            return id;
    }
    QString found;
    GList* all = g_app_info_get_recommended_for_type(name.constData());
    for (GList* item = all; item != nullptr && found.isEmpty(); item = item->next) {
        const QString id = QString::fromUtf8(g_app_info_get_id(G_APP_INFO(item->data)));
        if (id != ourEntry)
            found = id;
    }
    g_list_free_full(all, g_object_unref);
    return found;
}

// The files are edited as bytes: the user's lines that are not ours stay as they are, whatever their encoding.
QByteArrayList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeLines(const QString& path, const QByteArrayList& lines)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join('\n') + '\n');
    return file.commit();
}

// The lines of the defaults section: [first, end).
std::pair<qsizetype, qsizetype> defaultsRange(const QByteArrayList& lines)
{
    const qsizetype header = lines.indexOf(DefaultsSection);
    if (header < 0)
        return {-1, -1};
    qsizetype end = header + 1;
    while (end < lines.size() && !lines[end].startsWith('['))
        ++end;
    return {header + 1, end};
}

// The key of a "type=apps" line.
QByteArray keyOf(const QByteArray& line)
{
    return line.left(line.indexOf('=')).trimmed();
}

qsizetype findKey(const QByteArrayList& lines, qsizetype first, qsizetype end, const QByteArray& type)
{
    for (qsizetype i = first; i < end; ++i)
        if (keyOf(lines[i]) == type)
            return i;
    return -1;
}

}  // namespace

QString userList()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

void pinCurrent(const QStringList& mimeTypes, const QString& ourEntry)
{
    QByteArrayList lines = readLines(userList());
    if (defaultsRange(lines).first < 0) {
        if (!lines.isEmpty())
            lines << QByteArray();
        lines << DefaultsSection;
    }
    QByteArrayList pins = readLines(pinsFile());
    for (const QString& type : mimeTypes) {
        const auto [first, end] = defaultsRange(lines);
        if (findKey(lines, first, end, type.toUtf8()) >= 0)
            continue;  // the user's own choice, or ours from before
        const QString app = currentDefault(type, ourEntry);
        if (app.isEmpty())
            continue;  // nothing else opens it
        const QByteArray pin = (type + u'=' + app + u';').toUtf8();
        lines.insert(end, pin);
        if (!pins.contains(pin))
            pins << pin;
    }
    if (writeLines(userList(), lines))
        writeLines(pinsFile(), pins);
}

void unpin()
{
    const QByteArrayList pins = readLines(pinsFile());
    if (pins.isEmpty())
        return;
    QByteArrayList lines = readLines(userList());
    for (const QByteArray& pin : pins) {
        const auto [first, end] = defaultsRange(lines);
        const qsizetype at = findKey(lines, first, end, keyOf(pin));
        if (at >= 0 && lines[at].trimmed() == pin)  // the user has changed none of it since
            lines.removeAt(at);
    }
    const auto [first, end] = defaultsRange(lines);
    if (first >= 0 && first == end) {  // a section of ours alone
        lines.removeAt(first - 1);
        if (first - 2 >= 0 && lines.value(first - 2).isEmpty())
            lines.removeAt(first - 2);
    }
    if (lines.isEmpty() ? QFile::remove(userList()) || !QFile::exists(userList()) : writeLines(userList(), lines))
        QFile::remove(pinsFile());
}

}  // namespace MimeDefaults
