#include "platform/widgets/MessageBoxes.h"

#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QAbstractButton>
#include <QApplication>

namespace MessageBoxes {

QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton escapeButton, const QString& details,
                                 const QMap<QMessageBox::StandardButton, QString>& buttonTexts,
                                 QMessageBox::StandardButton defaultButton)
{
    // Names that are not UTF-8 show U+FFFD for their odd bytes.
    QMessageBox box(icon, ApplicationTitle, NativePath::readable(text), buttons, QApplication::activeWindow());
    box.setDetailedText(NativePath::readable(details));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);  // a name or an address can be copied
    box.setEscapeButton(escapeButton);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // A button given its own text says what it does; the standard button's icon would say otherwise ("Keep
    // Both" with the red mark of "No").
    for (auto named = buttonTexts.begin(); named != buttonTexts.end(); ++named) {
        box.button(named.key())->setText(named.value());
        box.button(named.key())->setIcon(QIcon());
    }
    const int chosen = box.exec();
    return chosen == QMessageBox::NoButton ? escapeButton : QMessageBox::StandardButton(chosen);
}

void warnAboutFiles(const QString& lead, const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QStringList names;
    for (const QString& path : paths)
        names << Paths::fileNamePart(path);
    show(QMessageBox::Warning, lead + names.join(QStringLiteral(", ")), QMessageBox::Ok, QMessageBox::Ok, paths.join(u'\n'));
}

}  // namespace MessageBoxes
