#include "app/BatchBoxes.h"

#include "platform/core/Paths.h"
#include "platform/widgets/MessageBoxes.h"
#include "session/BatchReport.h"

namespace BatchBoxes {

namespace {

// The failures' box names the first few songs; its details hold them all.
constexpr int FailuresShown = 10;

QString FailureText(const BatchReport& report)
{
    const QStringList failures = report.FailureLines(Paths::FileNamePart);
    QStringList lines{QStringLiteral("%1 song(s) could not be decoded; no WAV file was written for them:").arg(failures.size()),
                      QString()};
    lines << failures.mid(0, FailuresShown);
    if (failures.size() > FailuresShown)
        lines << QStringLiteral("... and %1 more.").arg(failures.size() - FailuresShown);
    return lines.join(u'\n');
}

}  // namespace

std::optional<WavNames::ExistingFiles> AskAboutExistingFiles(const QString& folder, const QStringList& wavNames)
{
    const QString text = QStringLiteral("%1 of the WAV files to be written already exist in %2.\n\n"
                                        "Overwrite them, or keep both (the new files get numbered names)?")
                             .arg(wavNames.size())
                             .arg(folder);
    switch (MessageBoxes::Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                               QMessageBox::Cancel, wavNames.join(u'\n'),
                               {{QMessageBox::Yes, QStringLiteral("&Overwrite")}, {QMessageBox::No, QStringLiteral("&Keep Both")}})) {
    case QMessageBox::Yes:
        return WavNames::ExistingFiles::Replace;
    case QMessageBox::No:
        return WavNames::ExistingFiles::KeepBoth;
    default:
        return std::nullopt;
    }
}

void ShowReport(const BatchReport& report)
{
    if (const QStringList renames = report.RenameLines(Paths::FileNamePart, QStringLiteral(" → ")); !renames.isEmpty())
        MessageBoxes::Show(QMessageBox::Information,
                           QStringLiteral("%1 song(s) were written under a numbered name, as their WAV file's name was taken:\n\n%2")
                               .arg(renames.size())
                               .arg(renames.join(u'\n')),
                           QMessageBox::Ok, QMessageBox::Ok);
    if (const QStringList damaged = report.DamageLines(Paths::FileNamePart); !damaged.isEmpty())
        MessageBoxes::Show(QMessageBox::Warning,
                           QStringLiteral("%1 song(s) have an irregular stream (damage, or a change of format); their WAV files "
                                          "hold all the sound that could be decoded:\n\n%2")
                               .arg(damaged.size())
                               .arg(damaged.join(u'\n')),
                           QMessageBox::Ok, QMessageBox::Ok);
    if (!report.Failures().isEmpty())
        MessageBoxes::Show(QMessageBox::Warning, FailureText(report), QMessageBox::Ok, QMessageBox::Ok,
                           report.FailureLines([](const QString& path) { return path; }).join(u'\n'));
    MessageBoxes::Show(QMessageBox::Information, QStringLiteral("Completed Decoding Process!"), QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace BatchBoxes
