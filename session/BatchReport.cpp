#include "session/BatchReport.h"

#include "platform/core/Paths.h"
#include "session/EngineTexts.h"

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
    if (!outcome.note.isEmpty())
        noted_ << outcome;
    if (Paths::FileNamePart(outcome.output) != Paths::WavFileName(outcome.song))
        renames_ << Renamed{outcome.song, outcome.output};
}

void BatchReport::AddSkipped(const QString& song)
{
    skipped_ << song;
}

namespace {

// "song: text" for each of `songs`, the text being the outcome's `field`.
QStringList Lines(const QList<BatchReport::Outcome>& songs, const BatchReport::NameOf& name, QString BatchReport::Outcome::*field)
{
    QStringList lines;
    for (const BatchReport::Outcome& song : songs)
        lines << name(song.song) + QStringLiteral(": ") + EngineTexts::Translated(song.*field);
    return lines;
}

}  // namespace

QStringList BatchReport::FailureLines(const NameOf& name) const
{
    return Lines(failures_, name, &Outcome::error);
}

QStringList BatchReport::DamageLines(const NameOf& name) const
{
    return Lines(damaged_, name, &Outcome::damage);
}

QStringList BatchReport::NoteLines(const NameOf& name) const
{
    return Lines(noted_, name, &Outcome::note);
}

QStringList BatchReport::RenameLines(const NameOf& name, const QString& arrow) const
{
    QStringList lines;
    for (const Renamed& renamed : renames_)
        lines << name(renamed.song) + arrow + Paths::FileNamePart(renamed.output);
    return lines;
}
