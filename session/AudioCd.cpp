#include "session/AudioCd.h"

#include "engine/wavfile/CdSectors.h"
#include "engine/wavfile/WavCheck.h"
#include "platform/core/NativePath.h"
#include "platform/core/PlainText.h"
#include "session/NamePattern.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

namespace AudioCd {

namespace {

constexpr qsizetype CdTextBytes = 80;

// Text as a quoted CD-Text field of a cue sheet, in Latin-1; `replaced` is set where characters were lost.
QByteArray cdText(QString text, bool* replaced)
{
    QString plain;
    for (const QChar c : std::as_const(text)) {
        if (c == u'"')
            plain += u'\'';
        else if (c == u'\\')
            *replaced = true;
        else if (c.isNull() || c.category() == QChar::Other_Control)
            plain += u' ';
        else
            plain += c;
    }
    bool lost = false;
    QByteArray latin1 = PlainText::latin1(plain.trimmed(), &lost);
    *replaced = *replaced || lost;
    latin1.truncate(CdTextBytes);
    return '"' + latin1.trimmed() + '"';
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

quint32 shortestTrackFrames(bool wholeSectors)
{
    return ShortestTrackSeconds * FramesPerSecond + (wholeSectors ? SectorFrames : 0);
}

QByteArray cueSheet(const QString& folder, const QList<Track>& tracks, QStringList* replacedText)
{
    QList<NamePattern::Fields> songs;
    for (const Track& track : tracks) {
        NamePattern::Fields fields = NamePattern::fieldsOf(track.song, true);
        if (fields.albumArtist.isEmpty())
            fields.albumArtist = fields.artist;
        songs << fields;
    }
    QByteArray text;
    bool discReplaced = false;
    if (const QString performer = common(songs, &NamePattern::Fields::albumArtist); !performer.isEmpty())
        text += "PERFORMER " + cdText(performer, &discReplaced) + '\n';
    if (const QString album = common(songs, &NamePattern::Fields::album); !album.isEmpty())
        text += "TITLE " + cdText(album, &discReplaced) + '\n';
    const QDir base(folder);
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const NamePattern::Fields& song = songs[i];
        bool replaced = discReplaced && i == 0;
        // The file by its bytes on disk: the sheet names it as the burner opens it.
        text += "FILE \"" + NativePath::toNative(base.relativeFilePath(tracks[i].wav)) + "\" WAVE\n";
        text += "  TRACK " + QByteArray::number(i + 1).rightJustified(2, '0') + " AUDIO\n";
        text += "    TITLE " + cdText(song.title.isEmpty() ? song.fileName : song.title, &replaced) + '\n';
        if (!song.artist.isEmpty())
            text += "    PERFORMER " + cdText(song.artist, &replaced) + '\n';
        text += "    INDEX 01 00:00:00\n";
        if (replaced && replacedText != nullptr)
            *replacedText << tracks[i].song;
    }
    return text;
}

QList<QList<Track>> discs(const QList<Track>& tracks, const QList<double>& seconds, int discMinutes)
{
    QList<QList<Track>> discs;
    double taken = 0;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (discs.isEmpty() || discs.last().size() == MaxTracks || !fits(taken + seconds[i], discMinutes)) {
            if (discs.isEmpty() || !discs.last().isEmpty())
                discs.append(QList<Track>());
            taken = 0;
        }
        discs.last() << tracks[i];
        taken += seconds[i];
    }
    return discs;
}

double wavSeconds(const QString& path)
{
    const int fd = ::open(NativePath::toNative(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    WavHeader header;
    const bool read = readWavHeader(fd, &header).empty() && header.dataBytes && header.format && header.format->blockAlign > 0
        && header.format->rate > 0;
    ::close(fd);
    return read ? double(*header.dataBytes / header.format->blockAlign) / header.format->rate : 0;
}

QString appendToEnd(const QString& path, const QByteArray& frames)
{
    return NativePath::fromNative(QByteArray::fromStdString(CdSectors::appendToEnd(NativePath::toNative(path).toStdString(), frames.toStdString())));
}

Sheets writeCueSheets(const QString& folder, const QList<Track>& tracks, int discMinutes, bool replace)
{
    QList<double> seconds;
    for (const Track& track : tracks)
        seconds << wavSeconds(track.wav);
    const QList<QList<Track>> all = discs(tracks, seconds, discMinutes);
    const QString stem = QDir(folder).dirName().isEmpty() ? QStringLiteral("CD") : QDir(folder).dirName();
    Sheets sheets;
    for (qsizetype disc = 0; disc < all.size(); ++disc) {
        const QString name = all.size() == 1 ? stem : QStringLiteral("%1-%2").arg(stem).arg(disc + 1);
        const QByteArray text = cueSheet(folder, all[disc], &sheets.replacedText);
        for (int number = 1;; ++number) {
            if (number == 1000) {
                sheets.error = QStringLiteral("every name is taken");
                return sheets;
            }
            const QString path = QDir(folder).filePath(number == 1 ? name + QStringLiteral(".cue")
                                                                   : QStringLiteral("%1 (%2).cue").arg(name).arg(number));
            if (!replace && NativePath::stat(path).exists)
                continue;
            // The sheet appears whole, or not at all.
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
                sheets.error = file.errorString();
                return sheets;
            }
            sheets.paths << path;
            break;
        }
    }
    return sheets;
}

}  // namespace AudioCd
