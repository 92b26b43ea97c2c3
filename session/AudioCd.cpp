#include "session/AudioCd.h"

#include "session/NamePattern.h"
#include "engine/wavfile/CdSectors.h"
#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace AudioCd {

namespace {

constexpr qsizetype CdTextCharacters = 80;

// Text as a quoted cue-sheet field; CD-Text is cut to what a disc holds, file names never.
enum class Field { CdText, FileName };
QString quoted(QString text, Field field = Field::CdText)
{
    for (QChar& c : text) {
        if (c == u'"')
            c = u'\'';
        else if (c.isNull() || c.category() == QChar::Other_Control)
            c = u' ';
    }
    if (field == Field::CdText)
        text = text.trimmed();
    if (field == Field::CdText && text.size() > CdTextCharacters)
        text = text.left(text[CdTextCharacters - 1].isHighSurrogate() ? CdTextCharacters - 1 : CdTextCharacters);
    return u'"' + text + u'"';
}

// The text every song has for `field`, or empty.
QString common(const QList<NamePattern::Fields>& songs, QString NamePattern::Fields::*field)
{
    const QString first = songs.isEmpty() ? QString() : songs.first().*field;
    for (const NamePattern::Fields& song : songs)
        if (song.*field != first)
            return {};
    return first;
}

}  // namespace

double discSeconds(double songSeconds)
{
    return songSeconds + PauseSeconds;
}

bool fits(double songSeconds, int discMinutes)
{
    return discSeconds(songSeconds) <= discMinutes * 60.0;
}

QString minutesText(double seconds)
{
    const qint64 whole = qint64(std::ceil(seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString cueSheet(const QString& folder, const QList<WavExport::Outcome>& written)
{
    QList<NamePattern::Fields> songs;
    for (const WavExport::Outcome& song : written) {
        NamePattern::Fields fields = NamePattern::fieldsOf(song.song, true);
        if (fields.albumArtist.isEmpty())
            fields.albumArtist = fields.artist;
        songs << fields;
    }
    QString text;
    if (const QString performer = common(songs, &NamePattern::Fields::albumArtist); !performer.isEmpty())
        text += QStringLiteral("PERFORMER %1\n").arg(quoted(performer));
    if (const QString album = common(songs, &NamePattern::Fields::album); !album.isEmpty())
        text += QStringLiteral("TITLE %1\n").arg(quoted(album));
    const QDir base(folder);
    for (qsizetype i = 0; i < written.size(); ++i) {
        const NamePattern::Fields& song = songs[i];
        text += QStringLiteral("FILE %1 WAVE\n  TRACK %2 AUDIO\n")
                    .arg(quoted(base.relativeFilePath(written[i].output), Field::FileName))
                    .arg(i + 1, 2, 10, QLatin1Char('0'));
        text += QStringLiteral("    TITLE %1\n").arg(quoted(song.title.isEmpty() ? song.fileName : song.title));
        if (!song.artist.isEmpty())
            text += QStringLiteral("    PERFORMER %1\n").arg(quoted(song.artist));
        text += QStringLiteral("    INDEX 01 00:00:00\n");
    }
    return text;
}

QString alignToSectors(const QList<WavExport::Outcome>& written)
{
    std::vector<std::string> paths;
    for (const WavExport::Outcome& song : written)
        paths.push_back(NativePath::toNative(song.output).toStdString());
    return NativePath::fromNative(QByteArray::fromStdString(CdSectors::align(paths)));
}

QString writeCueSheet(const QString& folder, const QList<WavExport::Outcome>& written, QString* error)
{
    const QString stem = QDir(folder).dirName().isEmpty() ? QStringLiteral("CD") : QDir(folder).dirName();
    const QByteArray text = cueSheet(folder, written).toUtf8();
    for (int number = 1; number < 1000; ++number) {
        const QString name = number == 1 ? stem + QStringLiteral(".cue") : QStringLiteral("%1 (%2).cue").arg(stem).arg(number);
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            *error = file.errorString();
            return {};
        }
        if (file.write(text) != text.size() || !file.flush()) {
            *error = file.errorString();
            file.remove();
            return {};
        }
        return file.fileName();
    }
    *error = QStringLiteral("every name is taken");
    return {};
}

}  // namespace AudioCd
