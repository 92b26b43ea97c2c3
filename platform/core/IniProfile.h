#pragma once
// Reads an INI-style profile (".pls" playlists): section and key names without regard to case, the value after
// '=' trimmed and cut to 2,047 characters, the first of duplicate sections and keys wins, lines starting with
// ';' are comments. A file that is missing or cannot be opened reads as empty; a file that opens but cannot be
// read raises IniError on every read until a read succeeds.
#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>

class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IniProfile {
public:
    explicit IniProfile(QString path);

    QString readString(const QString& section, const QString& key, const QString& defaultValue);
    // Decimal, or hexadecimal behind "0x" or "$", with an optional sign; any other text gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue);
    // The key names of a section as written in the file, in file order.
    QStringList keys(const QString& section);

    static constexpr int MaxValueLength = 2047;

private:
    struct Section {
        QStringList keys;
        QHash<QString, QString> values;  // by lower-case key
    };
    const Section* find(const QString& section);
    void load();

    QString path_;
    bool loaded_ = false;
    QHash<QString, Section> sections_;  // by lower-case name
};
