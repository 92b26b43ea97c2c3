#pragma once
// The file types' keys of the program's verb: keys named by paths ("mp3file\Shell\Decode with Tunmill"),
// each with a default value, kept in one file under the user's configuration folder and written whole through a
// temporary file and a rename, so that a crash never leaves it half-written. An extension key (".mp3") without a
// default value of its own answers with the file's MIME type from the shared MIME database ("audio/mpeg").
//
// Whenever the set of file types that carry the program's "Decode with Tunmill" verb changes, the desktop's own
// files follow (see DesktopVerbs).
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class FileTypeKeysError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileTypeKeys {
public:
    // `storeFile`: the file that keeps the keys; `onVerbTypesChanged` is told the file types whose verb key holds
    // a command after every change of that set, with the program those commands start (empty for none).
    using VerbTypesHandler = std::function<void(const QStringList& types, const QString& program)>;
    explicit FileTypeKeys(QString storeFile = defaultStoreFile(), VerbTypesHandler onVerbTypesChanged = followOnDesktop);
    static QString defaultStoreFile();
    // Brings the desktop's files for the verb in line with the types.
    static void followOnDesktop(const QStringList& types, const QString& program);

    // The verb's key below a file type, and its command key.
    static inline const QString VerbKey = QStringLiteral("\\Shell\\Decode with Tunmill");
    static inline const QString CommandKey = VerbKey + QStringLiteral("\\command");

    // Creates the key and every missing key on the way; false when the store cannot be written.
    bool createKey(const QString& key);
    // The key's default value; empty when it has none (an extension key then asks the MIME database).
    QString defaultValue(const QString& key) const;
    // Writes the default value of an existing key. Throws FileTypeKeysError "Failed to set data for ''" when
    // the key is missing or the store cannot be written.
    void setDefaultValue(const QString& key, const QString& value);
    // Deletes the key and every key below it; a missing key is no error. False when the store cannot be written.
    bool deleteTree(const QString& key);

private:
    // A key as first written (names keep their case, though they compare without it) and its default value
    // (null: none).
    struct Key {
        QString name;
        QString value;
    };
    using Keys = QMap<QString, Key>;  // by the key's path in lower case

    Keys load() const;
    bool save(const Keys& before, const Keys& after);
    static QStringList verbTypes(const Keys& keys);
    static QString verbProgram(const Keys& keys, const QString& type);

    QString storeFile_;
    VerbTypesHandler onVerbTypesChanged_;
};
