#include "session/BatchReport.h"

#include "platform/core/Paths.h"
#include "session/EngineTexts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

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
    if (outcome.joinedOn) {
        joinedOn_ << outcome;
        return;
    }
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

bool BatchReport::failed() const
{
    return !failures_.isEmpty() || !problems_.isEmpty() || !sectorsError_.isEmpty() || !cueSheetError_.isEmpty();
}

QList<BatchReport::Section> BatchReport::sections(const NameOf& name) const
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("BatchReport", text); };
    QStringList skipped, cdText, joinedOn;
    for (const Outcome& song : joinedOn_)
        joinedOn << name(song.song);
    for (const QString& song : skipped_)
        skipped << name(song);
    for (const QString& song : cdTextReplaced_)
        cdText << name(song);
    const QList<Section> all{
        {tr("Written under a numbered name, as the name was taken (%1):"), renameLines(name), false},
        {tr("Written with an irregular stream (damage, or a change of format); the WAV files hold all the sound that "
            "could be decoded (%1):"),
         damageLines(name)},
        {tr("Written without some of their tags (%1):"), noteLines(name)},
        {tr("Clipped, as they are louder than the WAV format holds; the float format keeps them whole (%1):"), clipLines(name)},
        {tr("Brought to equal loudness, %1 LUFS and never past full scale, by a gain (%2):")
             .arg(QLocale().toString(targetLufs_, 'f', targetLufs_ == std::round(targetLufs_) ? 0 : 1), QStringLiteral("%1")),
         gainLines(name), false},
        {tr("Skipped, as their WAV file exists (%1):"), skipped},
        {tr("Failed; no WAV file was written (%1):"), failureLines(name)},
        {tr("Named so that USB sticks and Windows accept them (%1):"), namesChangedForDevices_},
        {tr("Joined to the next track, too short for one of their own (a CD sector, or 4 seconds where short songs are joined): "
            "their sound starts the next WAV file (%1):"),
         joinedOn, false},
        {plainLettersFor_.isEmpty() ? tr("Named so that burners read them in the cue sheet: plain letters, no quotes, at most 128 bytes (%1):")
                                    : tr("Named in plain letters, as %1 takes them (%2):").arg(plainLettersFor_, QStringLiteral("%1")),
         namesInPlainLetters_, false},
        {tr("CD-Text holds Latin-1 alone: these songs' titles or artists are on the disc with plain letters or \"?\" for the "
            "characters it lacks (%1):"),
         cdText, false},
    };
    QList<Section> sections;
    for (const Section& section : all)
        if (!section.lines.isEmpty())
            sections << Section{section.heading.arg(section.lines.size()), section.lines, section.warns};
    if (destinationChecked_ > 0)
        sections << Section{tr("%1 of %2 WAV files fit %3").arg(destinationChecked_ - misfits_.size()).arg(destinationChecked_).arg(destination_),
                            misfits_, !misfits_.isEmpty()};
    if (!sectorsError_.isEmpty())
        sections << Section{tr("The last frames of the batch (less than a CD sector) could not be put at the end of its last WAV "
                               "file: %1").arg(sectorsError_),
                            {}};
    if (!cueSheetError_.isEmpty())
        sections << Section{tr("The cue sheet could not be written: %1").arg(cueSheetError_), {}};
    return sections;
}

QStringList BatchReport::failureLines(const NameOf& name) const
{
    return problems_ + lines(failures_, name, &Outcome::error);
}

QStringList BatchReport::damageLines(const NameOf& name) const
{
    return lines(damaged_, name, &Outcome::damage);
}

QStringList BatchReport::noteLines(const NameOf& name) const
{
    return lines(noted_, name, &Outcome::note);
}

QStringList BatchReport::renameLines(const NameOf& name) const
{
    QStringList lines;
    for (const Renamed& renamed : renames_)
        lines << name(renamed.song) + QStringLiteral(" → ") + Paths::fileNamePart(renamed.output);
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
    const auto signedNumber = [&locale](double value, int decimals) {
        return (value > 0 ? QStringLiteral("+") : QString()) + locale.toString(value, 'f', decimals);
    };
    for (const Outcome& song : gained_) {
        // What the gain came from, then why it is what it is.
        QStringList about;
        if (song.songLufs)
            about << (song.songTruePeak ? QCoreApplication::translate("BatchReport", "from %1 LUFS, true peak %2 dBTP")
                                              .arg(signedNumber(*song.songLufs, 1), signedNumber(*song.songTruePeak, 1))
                                        : QCoreApplication::translate("BatchReport", "from %1 LUFS").arg(signedNumber(*song.songLufs, 1)));
        if (!song.gainNote.isEmpty())
            about << EngineTexts::translated(song.gainNote);
        if (song.limitedDb)
            about << QCoreApplication::translate("BatchReport", "its true peak limited to %1 dBTP, by %2 dB")
                         .arg(locale.toString(song.limitCeilingDbtp, 'f', 1), locale.toString(*song.limitedDb, 'f', 2));
        lines << name(song.song) + QStringLiteral(": ") + signedNumber(*song.gainDb, 2) + QStringLiteral(" dB")
                + (about.isEmpty() ? QString() : QStringLiteral(" (") + about.join(QStringLiteral("; ")) + u')');
    }
    return lines;
}
