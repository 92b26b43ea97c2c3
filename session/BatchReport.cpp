#include "session/BatchReport.h"

#include "platform/core/Paths.h"

void BatchReport::Add(const Outcome& outcome)
{
    if (outcome.stopped) {
        stopped_ = true;
        return;
    }
    if (!outcome.error.isEmpty()) {
        failures_ << outcome;
        return;
    }
    ++written_;
    if (!outcome.damage.isEmpty())
        damaged_ << outcome;
    if (Paths::FileNamePart(outcome.output) != Paths::WavFileName(outcome.song))
        renames_ << Renamed{outcome.song, outcome.output};
}

void BatchReport::AddSkipped(const QString& song)
{
    skipped_ << song;
}

QStringList BatchReport::FailureLines(const NameOf& name) const
{
    QStringList lines;
    for (const Outcome& failure : failures_)
        lines << name(failure.song) + QStringLiteral(": ") + failure.error;
    return lines;
}

QStringList BatchReport::DamageLines(const NameOf& name) const
{
    QStringList lines;
    for (const Outcome& song : damaged_)
        lines << name(song.song) + QStringLiteral(": ") + song.damage;
    return lines;
}

QStringList BatchReport::RenameLines(const NameOf& name, const QString& arrow) const
{
    QStringList lines;
    for (const Renamed& renamed : renames_)
        lines << name(renamed.song) + arrow + Paths::FileNamePart(renamed.output);
    return lines;
}
