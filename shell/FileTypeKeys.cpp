/*
 * Keeps a tree of named keys in a JSON file. Reads and changes load the whole file into a map, so
 * no state is held between calls. A change edits a copy and passes both maps to save, which writes
 * the file, then compares the file types carrying the verb before and after and tells the handler
 * when they differ.
 */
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
QString tidy(const QString& key)
{
    return key.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

}  // namespace

FileTypeKeys::FileTypeKeys(QString storeFile, VerbTypesHandler onVerbTypesChanged)
    : storeFile_(std::move(storeFile)), onVerbTypesChanged_(std::move(onVerbTypesChanged))
{
}

QString FileTypeKeys::defaultStoreFile()
{
    return ConfigFolder::path() + QStringLiteral("/file-types.json");
}

void FileTypeKeys::followOnDesktop(const QStringList& types, const QString& program)
{
    DesktopVerbs::update(types, program);
}

// A file that is missing or does not parse gives an empty map. A stored value that is not a string
// becomes a null one, the mark of a key without a default value.
FileTypeKeys::Keys FileTypeKeys::load() const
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

bool FileTypeKeys::save(const Keys& before, const Keys& after)
{
    QJsonObject stored;
    for (const Key& key : after)
        stored.insert(key.name, key.value.isNull() ? QJsonValue() : QJsonValue(key.value));
    QDir().mkpath(QFileInfo(storeFile_).path());
    QSaveFile file(storeFile_);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(stored).toJson()) < 0 || !file.commit())
        return false;
    // This runs only after the commit, so a failed write leaves the desktop's files alone. Both
    // lists come in the map's key order, so comparing them compares the sets.
    const QStringList types = verbTypes(after);
    if (types != verbTypes(before) && onVerbTypesChanged_)
        onVerbTypesChanged_(types, types.isEmpty() ? QString() : verbProgram(after, types.first()));
    return true;
}

// The program of a verb's command, "<program>" "%1" (a path may hold quotes itself).
QString FileTypeKeys::verbProgram(const Keys& keys, const QString& type)
{
    const QString command = keys.value((type + CommandKey).toLower()).value;
    const QString argument = QStringLiteral("\" \"%1\"");
    // For "/opt/tunmill" "%1" the length is 19 and the argument part 6, so 12 characters from
    // position 1 remain: /opt/tunmill.
    if (command.startsWith(u'"') && command.endsWith(argument))
        return command.mid(1, command.size() - 1 - argument.size());
    return command.section(u' ', 0, 0);
}

QStringList FileTypeKeys::verbTypes(const Keys& keys)
{
    // The suffix has 33 characters; chopping 34 takes the separator too, so
    // "audio/mpeg\Shell\Decode with Tunmill\command" gives "audio/mpeg".
    const QString suffix = tidy(CommandKey).toLower();
    QStringList types;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.key().endsWith(u'\\' + suffix) && !it->value.isEmpty())
            types << it->name.chopped(suffix.size() + 1);
    return types;
}

bool FileTypeKeys::createKey(const QString& key)
{
    if (tidy(key).isEmpty())
        return false;
    const Keys before = load();
    Keys after = before;
    QString path;
    // For "a\b\c" this adds "a", "a\b" and "a\b\c" where missing, each without a value; existing
    // keys keep theirs.
    for (const QString& part : tidy(key).split(u'\\')) {
        path = path.isEmpty() ? part : path + u'\\' + part;
        if (!after.contains(path.toLower()))
            after.insert(path.toLower(), {path, QString()});
    }
    return after.size() == before.size() || save(before, after);
}

QString FileTypeKeys::defaultValue(const QString& key) const
{
    const QString value = load().value(tidy(key).toLower()).value;
    const bool extension = key.startsWith(u'.') && !key.contains(u'\\');
    if (!value.isEmpty() || !extension)
        return value;
    // Only the made-up name "name.mp3" is matched, so no such file need exist. The database's
    // default type means that the extension is unknown, and the answer is empty.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("name") + key, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

void FileTypeKeys::setDefaultValue(const QString& key, const QString& value)
{
    const Keys before = load();
    Keys after = before;
    const auto found = after.find(tidy(key).toLower());
    if (found == after.end())
        throw FileTypeKeysError("Failed to set data for ''");
    found->value = value;
    if (!save(before, after))
        throw FileTypeKeysError("Failed to set data for ''");
}

bool FileTypeKeys::deleteTree(const QString& key)
{
    const QString root = tidy(key).toLower();
    const Keys before = load();
    Keys after = before;
    // The separator in the prefix protects neighbours: deleting "mp3" takes "mp3\Shell" but leaves
    // "mp3file".
    after.removeIf([&root](const Keys::iterator& it) { return it.key() == root || it.key().startsWith(root + u'\\'); });
    return after.size() == before.size() || save(before, after);
}
