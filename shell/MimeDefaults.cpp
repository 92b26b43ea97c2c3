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

// The lines earlier versions wrote: "type=app.desktop;" a line.
QString pinsFile()
{
    return ConfigFolder::path() + QStringLiteral("/mime-defaults");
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

void takeBackEarlierPins()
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
