#include "app/BatchBoxes.h"

#include "platform/core/Paths.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/Shell.h"
#include "session/BatchReport.h"

#include <QCoreApplication>
#include <QLocale>

namespace BatchBoxes {

namespace {

// A section names the first few songs; the summary's details name them all.
constexpr int LinesShown = 10;

QString Section(const QString& heading, QStringList lines, bool all)
{
    if (lines.isEmpty())
        return {};
    const qsizetype count = lines.size();
    if (!all && count > LinesShown) {
        lines = lines.mid(0, LinesShown);
        lines << QCoreApplication::translate("BatchBoxes", "... and %1 more.").arg(count - LinesShown);
    }
    return heading.arg(count) + u'\n' + lines.join(u'\n');
}

QString Kb(qint64 bytes)
{
    return QCoreApplication::translate("BatchBoxes", "%1 kb").arg(QLocale().toString(bytes / 1024));
}

}  // namespace

std::optional<WavNames::ExistingFiles> AskAboutExistingFiles(const QString& folder, const QStringList& wavNames)
{
    const QString text = QCoreApplication::translate("BatchBoxes",
                                                     "%n of the WAV files to be written already exist in %1.\n\n"
                                                     "Overwrite them, keep both (the new files get numbered names), or skip their songs?",
                                                     nullptr, int(wavNames.size()))
                             .arg(folder);
    switch (MessageBoxes::Show(QMessageBox::Question, text,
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
        return std::nullopt;
    }
}

bool AskWhenShortOfSpace(qint64 needed, qint64 available)
{
    const QString text = QCoreApplication::translate("BatchBoxes", "The WAV files need about %1, but the folder has only %2 free.\n\nDecode anyway?")
                             .arg(Kb(needed), Kb(available));
    return MessageBoxes::Show(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, {}, {},
                              QMessageBox::No)
        == QMessageBox::Yes;
}

QString Headline(const BatchReport& report)
{
    if (report.Stopped())
        return QCoreApplication::translate("BatchBoxes", "Stopped: %1 of %2 songs written").arg(report.Written()).arg(report.SongCount());
    if (report.Complete())
        return QCoreApplication::translate("BatchBoxes", "Completed Decoding Process!");
    return QCoreApplication::translate("BatchBoxes", "Decoded %1 of %2 songs").arg(report.Written()).arg(report.SongCount());
}

QString Sections(const BatchReport& report, bool all)
{
    const BatchReport::NameOf name = all ? BatchReport::NameOf([](const QString& path) { return path; })
                                         : BatchReport::NameOf(Paths::FileNamePart);
    QStringList skipped;
    for (const QString& song : report.Skipped())
        skipped << name(song);
    QStringList sections{
        Section(QCoreApplication::translate("BatchBoxes", "Written under a numbered name, as the name was taken (%1):"),
                report.RenameLines(name, QStringLiteral(" → ")), all),
        Section(QCoreApplication::translate("BatchBoxes", "Written with an irregular stream (damage, or a change of format); the "
                                                          "WAV files hold all the sound that could be decoded (%1):"),
                report.DamageLines(name), all),
        Section(QCoreApplication::translate("BatchBoxes", "Written without some of their tags (%1):"), report.NoteLines(name), all),
        Section(QCoreApplication::translate("BatchBoxes", "Skipped, as their WAV file exists (%1):"), skipped, all),
        Section(QCoreApplication::translate("BatchBoxes", "Failed; no WAV file was written (%1):"), report.FailureLines(name), all),
    };
    sections.removeAll(QString());
    return sections.join(QStringLiteral("\n\n"));
}

void ShowSummary(const BatchReport& report, const QString& folder)
{
    const QString sections = Sections(report, false);
    const bool clean = report.Complete() && sections.isEmpty();
    const QString text = sections.isEmpty() ? Headline(report) : Headline(report) + QStringLiteral("\n\n") + sections;
    const QMessageBox::StandardButton chosen =
        MessageBoxes::Show(clean ? QMessageBox::Information : QMessageBox::Warning, text, QMessageBox::Open | QMessageBox::Close,
                           QMessageBox::Close, sections.isEmpty() ? QString() : Sections(report, true),
                           {{QMessageBox::Open, QCoreApplication::translate("BatchBoxes", "&Open Folder")}}, QMessageBox::Close);
    if (chosen == QMessageBox::Open)
        OpenInShell(folder);
}

}  // namespace BatchBoxes
