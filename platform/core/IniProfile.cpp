/*
 * Parses an INI file once, on the first read, and answers later lookups from memory. Each public
 * read goes through find, which calls load and then looks up the section by its lower-case name;
 * readInteger builds on readString. Key names are also kept as written and in file order for
 * keys().
 */
#include "platform/core/IniProfile.h"

#include "platform/core/NativePath.h"

#include <QFile>

#include <limits>
#include <utility>

IniProfile::IniProfile(QString path) : path_(std::move(path)) {}

void IniProfile::load()
{
    if (loaded_)
        return;
    QFile file;
    if (!NativePath::openToRead(&file, path_).isEmpty()) {
        loaded_ = true;  // a profile that cannot be opened reads as empty
        return;
    }
    const QByteArray bytes = file.readAll();
    // Thrown while loaded_ is still false, so the next lookup tries the file again.
    if (file.error() != QFileDevice::NoError)
        throw IniError(QStringLiteral("Cannot read %1: %2").arg(path_, file.errorString()).toStdString());
    loaded_ = true;

    // Points into the hash, where an insertion may move the values; every insertion below also
    // replaces this pointer, so it is not used stale.
    Section* current = nullptr;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = NativePath::fromNative(rawLine.trimmed());  // names that are not UTF-8 keep their bytes
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a closing bracket the rest of the line is the name: "[Playlist" and
            // "[playlist]" are the same section.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
            // A repeated section gets no target, so its keys are skipped up to the next new
            // section.
            current = sections_.contains(name) ? nullptr : &sections_[name];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Keys before the first section and lines without '=' are dropped.
        if (current == nullptr || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString lowerKey = key.toLower();
        if (current->values.contains(lowerKey))
            continue;
        current->keys.append(key);
        current->values.insert(lowerKey, line.mid(equals + 1).trimmed().left(MaxValueLength));
    }
}

const IniProfile::Section* IniProfile::find(const QString& section)
{
    load();
    const auto it = sections_.constFind(section.toLower());
    return it == sections_.constEnd() ? nullptr : &it.value();
}

QString IniProfile::readString(const QString& section, const QString& key, const QString& defaultValue)
{
    const Section* found = find(section);
    return found ? found->values.value(key.toLower(), defaultValue) : defaultValue;
}

int IniProfile::readInteger(const QString& section, const QString& key, int defaultValue)
{
    // A missing key gives empty text, which falls through to the default below.
    QString text = readString(section, key, QString());
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    // The sign has been taken off already; this refuses a second one, as in "--5" or "$-5", which
    // toLongLong would accept.
    if (text.isEmpty() || text.startsWith(u'+') || text.startsWith(u'-'))
        return defaultValue;
    bool ok = false;
    const qlonglong magnitude = text.toLongLong(&ok, base);
    // The sign is applied in 64 bits, so that -2147483648 passes although its magnitude does not
    // fit an int.
    const qlonglong value = negative ? -magnitude : magnitude;
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return int(value);
}

QStringList IniProfile::keys(const QString& section)
{
    const Section* found = find(section);
    return found ? found->keys : QStringList();
}
