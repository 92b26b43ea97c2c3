#include "app/BatchBoxes.h"

#include "platform/core/Paths.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/Shell.h"
#include "session/AudioCd.h"
#include "session/BatchReport.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace BatchBoxes {

namespace {

// A section names its first few lines; the summary's details name them all.
constexpr int LinesShown = 10;

// Cuts a section only when it has more than LinesShown lines: 10 lines stand as they are, 14
// become the first 10 and "... and 4 more." A section without lines gives its heading alone, with
// no line break after it.
QString sectionText(const BatchReport::Section& section, bool all)
{
    QStringList lines = section.lines;
    if (!all && lines.size() > LinesShown) {
        lines = lines.mid(0, LinesShown);
        // Counts from section.lines, since the local list has been cut to LinesShown by now.
        lines << QCoreApplication::translate("BatchBoxes", "... and %1 more.").arg(section.lines.size() - LinesShown);
    }
    return lines.isEmpty() ? section.heading : section.heading + u'\n' + lines.join(u'\n');
}

// Whole units of 1024 bytes, rounded down: 1536 bytes read as 1, and less than 1024 as 0. The
// number is grouped as the user's locale has it.
QString kb(qint64 bytes)
{
    return QCoreApplication::translate("BatchBoxes", "%1 kb").arg(QLocale().toString(bytes / 1024));
}

}  // namespace

// Three standard buttons carry captions of their own, and the switch gives them their meaning
// here: Yes is overwrite, No is keep both, Ignore is skip. A new choice needs its caption and its
// case together.
std::optional<WavNames::ExistingFiles> askAboutExistingFiles(const QString& folder, const QStringList& wavNames)
{
    // The count fills %n and selects the plural form while translating; the folder is put in
    // afterwards, so a folder whose name contains "%n" is shown unchanged.
    const QString text = QCoreApplication::translate("BatchBoxes",
                                                     "%n of the WAV files to be written already exist in %1.\n\n"
                                                     "Overwrite them, keep both (the new files get numbered names), or skip their songs?",
                                                     nullptr, int(wavNames.size()))
                             .arg(folder);
    switch (MessageBoxes::show(QMessageBox::Question, text,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore | QMessageBox::Cancel, QMessageBox::Cancel,
                               wavNames.join(u'\n'),
                               {{QMessageBox::Yes, QCoreApplication::translate("BatchBoxes", "&Overwrite")},
                                {QMessageBox::No, QCoreApplication::translate("BatchBoxes", "&Keep Both")},
                                {QMessageBox::Ignore, QCoreApplication::translate("BatchBoxes", "&Skip Existing")}},
                               QMessageBox::No)) {
    case QMessageBox::Yes:
        return WavNames::ExistingFiles::Replace;
    case QMessageBox::No:
        return WavNames::ExistingFiles::KeepBoth;
    case QMessageBox::Ignore:
        return WavNames::ExistingFiles::Skip;
    default:
        // Any other answer, Cancel among them, means that there is to be no batch, which differs
        // from skipping the existing files.
        return std::nullopt;
    }
}

bool askWhenShortOfSpace(qint64 needed, qint64 available)
{
    const QString text = QCoreApplication::translate("BatchBoxes", "The WAV files need about %1, but the folder has only %2 free.\n\nDecode anyway?")
                             .arg(kb(needed), kb(available));
    // Only Yes goes on; every other result counts as a refusal.
    return MessageBoxes::show(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, {}, {},
                              QMessageBox::No)
        == QMessageBox::Yes;
}

bool askWhenTooLongForDisc(double discSeconds, int discMinutes)
{
    // Both lengths pass through minutesText, which is given seconds, so the disc's minutes are
    // multiplied first: 80 minutes go in as 4800.0.
    const QString text = QCoreApplication::translate("BatchBoxes", "The songs take %1 of a CD with the pause before the first track, "
                                                                   "but a CD of %2 minutes holds %3.\n\nDecode anyway?")
                             .arg(AudioCd::minutesText(discSeconds))
                             .arg(discMinutes)
                             .arg(AudioCd::minutesText(discMinutes * 60.0));
    return MessageBoxes::show(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, {}, {},
                              QMessageBox::No)
        == QMessageBox::Yes;
}

bool askWhenPastTrackLimits(const QStringList& limits)
{
    const QString text = limits.join(u'\n') + QStringLiteral("\n\n") + QCoreApplication::translate("BatchBoxes", "Decode anyway?");
    return MessageBoxes::show(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, {}, {},
                              QMessageBox::No)
        == QMessageBox::Yes;
}

QString headline(const BatchReport& report)
{
    // Asked first, so that a stopped batch is announced as stopped whatever complete() says.
    if (report.stopped())
        return QCoreApplication::translate("BatchBoxes", "Stopped: %1 of %2 songs written").arg(report.written()).arg(report.songCount());
    if (report.complete())
        return QCoreApplication::translate("BatchBoxes", "Completed Decoding Process!");
    return QCoreApplication::translate("BatchBoxes", "Decoded %1 of %2 songs").arg(report.written()).arg(report.songCount());
}

QString sections(const BatchReport& report, bool all)
{
    // Decides how the report names its songs: by the path as it stands in the full list, by the
    // file name alone in the short one. Both branches are spelled as NameOf because a lambda and a
    // function have no common type for the conditional.
    const BatchReport::NameOf name = all ? BatchReport::NameOf([](const QString& path) { return path; })
                                         : BatchReport::NameOf(Paths::fileNamePart);
    QStringList parts;
    for (const BatchReport::Section& section : report.sections(name))
        parts << sectionText(section, all);
    return parts.join(QStringLiteral("\n\n"));
}

void showSummary(const BatchReport& report, const QString& folder)
{
    const QString details = sections(report, false);
    const QList<BatchReport::Section> parts = report.sections(Paths::fileNamePart);
    const bool clean = report.complete() && std::none_of(parts.begin(), parts.end(), [](const BatchReport::Section& part) { return part.warns; });
    QString text = headline(report);
    for (const QString& sheet : report.cueSheets())
        text += QStringLiteral("\n\n") + QCoreApplication::translate("BatchBoxes", "Cue sheet for burning: %1").arg(Paths::fileNamePart(sheet));
    if (!details.isEmpty())
        text += QStringLiteral("\n\n") + details;
    const QMessageBox::StandardButton chosen =
        MessageBoxes::show(clean ? QMessageBox::Information : QMessageBox::Warning, text, QMessageBox::Open | QMessageBox::Close,
                           QMessageBox::Close, details.isEmpty() ? QString() : sections(report, true),
                           {{QMessageBox::Open, QCoreApplication::translate("BatchBoxes", "&Open Folder")}}, QMessageBox::Close);
    if (chosen == QMessageBox::Open)
        openInShell(folder);
}

}  // namespace BatchBoxes
