#pragma once
// The program's modal message boxes, titled with the application's title and parented to the active window.
#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace MessageBoxes {

inline const QString ApplicationTitle = QStringLiteral("Tunmill");

// A modal box with the given icon, text and buttons; the button chosen (Escape or closing gives escapeButton).
// `details`, when given, can be unfolded below the text; `buttonTexts` name buttons other than by their role;
// `defaultButton` is the one Enter presses (else the box's own choice).
QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton escapeButton, const QString& details = {},
                                 const QMap<QMessageBox::StandardButton, QString>& buttonTexts = {},
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// A warning that names files together, once: `lead` and their names; the details hold their paths. Nothing when
// there is no file.
void warnAboutFiles(const QString& lead, const QStringList& paths);

}  // namespace MessageBoxes
