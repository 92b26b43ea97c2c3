#include "shell/FileTypeKeys.h"

#include "shell/ConfigFolder.h"
#include "shell/DesktopVerbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QSaveFile>

namespace {

// Key paths without a leading or doubled separator.
QString Tidy(const QString& key)
{
    return key.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

}  // namespace

FileTypeKeys::FileTypeKeys(QString storeFile, VerbTypesHandler onVerbTypesChanged)
    : storeFile_(std::move(storeFile)), onVerbTypesChanged_(std::move(onVerbTypesChanged))
{
}

QString FileTypeKeys::DefaultStoreFile()
{
    return ConfigFolder::Path() + QStringLiteral("/file-types.json");
}

void FileTypeKeys::FollowOnDesktop(const QStringList& types, const QString& program)
{
    DesktopVerbs::Update(types, program);
}

FileTypeKeys::Keys FileTypeKeys::Load() const
{
    Keys keys;
    QFile file(storeFile_);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        keys.insert(it.key().toLower(), {it.key(), it.value().isString() ? it.value().toString() : QString()});
    return keys;
}

bool FileTypeKeys::Save(const Keys& before, const Keys& after)
{
    QJsonObject stored;
    for (const Key& key : after)
        stored.insert(key.name, key.value.isNull() ? QJsonValue() : QJsonValue(key.value));
    QDir().mkpath(QFileInfo(storeFile_).path());
    QSaveFile file(storeFile_);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(stored).toJson()) < 0 || !file.commit())
        return false;
    const QStringList types = VerbTypes(after);
    if (types != VerbTypes(before) && onVerbTypesChanged_)
        onVerbTypesChanged_(types, types.isEmpty() ? QString() : VerbProgram(after, types.first()));
    return true;
}

// The program of a verb's command, "<program>" "%1" (a path may hold quotes itself).
QString FileTypeKeys::VerbProgram(const Keys& keys, const QString& type)
{
    const QString command = keys.value((type + CommandKey).toLower()).value;
    const QString argument = QStringLiteral("\" \"%1\"");
    if (command.startsWith(u'"') && command.endsWith(argument))
        return command.mid(1, command.size() - 1 - argument.size());
    return command.section(u' ', 0, 0);
}

QStringList FileTypeKeys::VerbTypes(const Keys& keys)
{
    const QString suffix = Tidy(CommandKey).toLower();
    QStringList types;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.key().endsWith(u'\\' + suffix) && !it->value.isEmpty())
            types << it->name.chopped(suffix.size() + 1);
    return types;
}

bool FileTypeKeys::CreateKey(const QString& key)
{
    if (Tidy(key).isEmpty())
        return false;
    const Keys before = Load();
    Keys after = before;
    QString path;
    for (const QString& part : Tidy(key).split(u'\\')) {
        path = path.isEmpty() ? part : path + u'\\' + part;
        if (!after.contains(path.toLower()))
            after.insert(path.toLower(), {path, QString()});
    }
    return after.size() == before.size() || Save(before, after);
}

QString FileTypeKeys::DefaultValue(const QString& key) const
{
    const QString value = Load().value(Tidy(key).toLower()).value;
    const bool extension = key.startsWith(u'.') && !key.contains(u'\\');
    if (!value.isEmpty() || !extension)
        return value;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("name") + key, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

void FileTypeKeys::SetDefaultValue(const QString& key, const QString& value)
{
    const Keys before = Load();
    Keys after = before;
    const auto found = after.find(Tidy(key).toLower());
    if (found == after.end())
        throw FileTypeKeysError("Failed to set data for ''");
    found->value = value;
    if (!Save(before, after))
        throw FileTypeKeysError("Failed to set data for ''");
}

bool FileTypeKeys::DeleteTree(const QString& key)
{
    const QString root = Tidy(key).toLower();
    const Keys before = Load();
    Keys after = before;
    after.removeIf([&root](const Keys::iterator& it) { return it.key() == root || it.key().startsWith(root + u'\\'); });
    return after.size() == before.size() || Save(before, after);
}
