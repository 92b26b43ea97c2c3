#include "session/BatchReport.h"

#include "platform/core/Paths.h"
#include "session/EngineTexts.h"

#include <QCoreApplication>
#include <QLocale>

void BatchReport::add(const Outcome& outcome, const QString& plannedName)
{
    if (outcome.stopped) {
        stopped_ = true;
        return;
    }
    if (!outcome.error.isEmpty()) {
        failures_ << outcome;
        return;
    }
    written_ << outcome;
    if (!outcome.damage.isEmpty())
        damaged_ << outcome;
    if (!outcome.note.isEmpty())
        noted_ << outcome;
    if (outcome.clippedSamples > 0)
        clipped_ << outcome;
    if (outcome.gainDb)
        gained_ << outcome;
    if (Paths::fileNamePart(outcome.output) != (plannedName.isEmpty() ? Paths::wavFileName(outcome.song) : plannedName))
        renames_ << Renamed{outcome.song, outcome.output};
}

void BatchReport::addSkipped(const QString& song)
{
    skipped_ << song;
}

namespace {

// "song: text" for each of `songs`, the text being the outcome's `field`.
QStringList lines(const QList<BatchReport::Outcome>& songs, const BatchReport::NameOf& name, QString BatchReport::Outcome::*field)
{
    QStringList lines;
    for (const BatchReport::Outcome& song : songs)
        lines << name(song.song) + QStringLiteral(": ") + EngineTexts::translated(song.*field);
    return lines;
}

}  // namespace

QStringList BatchReport::failureLines(const NameOf& name) const
{
    return lines(failures_, name, &Outcome::error);
}

QStringList BatchReport::damageLines(const NameOf& name) const
{
    return lines(damaged_, name, &Outcome::damage);
}

QStringList BatchReport::noteLines(const NameOf& name) const
{
    return lines(noted_, name, &Outcome::note);
}

QStringList BatchReport::renameLines(const NameOf& name, const QString& arrow) const
{
    QStringList lines;
    for (const Renamed& renamed : renames_)
        lines << name(renamed.song) + arrow + Paths::fileNamePart(renamed.output);
    return lines;
}

QStringList BatchReport::clipLines(const NameOf& name) const
{
    const QLocale locale;
    QStringList lines;
    for (const Outcome& song : clipped_) {
        const QString peak = (song.peakDb > 0 ? QStringLiteral("+") : QString()) + locale.toString(song.peakDb, 'f', 2);
        lines << name(song.song) + QStringLiteral(": ")
                + QCoreApplication::translate("BatchReport", "%1 samples clipped, peak %2 dBFS").arg(locale.toString(song.clippedSamples), peak);
    }
    return lines;
}

QStringList BatchReport::gainLines(const NameOf& name) const
{
    const QLocale locale;
    QStringList lines;
    for (const Outcome& song : gained_)
        lines << name(song.song) + QStringLiteral(": ") + (*song.gainDb > 0 ? QStringLiteral("+") : QString())
                + locale.toString(*song.gainDb, 'f', 2) + QStringLiteral(" dB");
    return lines;
}
