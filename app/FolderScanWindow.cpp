/*
 * Shows a waiting box with an animation while someone else does the scanning. scanStarted and
 * scanEnded may be used many times on one window, and the Cancel button only emits rejected
 * through reject, leaving the stopping to whoever listens.
 */
#include "app/FolderScanWindow.h"

#include "platform/widgets/AccessKeyLabel.h"
#include "platform/widgets/SearchAnimation.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

FolderScanWindow::FolderScanWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("folderScanWindow"));
    setWindowTitle(tr("Scanning Directory..."));
    setFixedWidth(399);
    auto* layout = new QVBoxLayout(this);
    animation = new SearchAnimation(this);
    animation->setObjectName(QStringLiteral("animation"));
    layout->addWidget(animation, 0, Qt::AlignHCenter);
    auto* label = newAccessKeyLabel(tr("&Please wait one moment while Tunmill scans the selected directory..."), this);
    label->setObjectName(QStringLiteral("waitLabel"));
    label->setWordWrap(true);  // whole at any desktop font
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("scanButtons"));
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The label wraps, so the height needed follows from the fixed width: a layout asking for 120
    // gets 120, one asking for 80 gets 92.
    setFixedHeight(std::max(92, layout->totalHeightForWidth(399)));
}

void FolderScanWindow::scanStarted(QWidget* over)
{
    // Centred only when it appears; a further scan starting meanwhile leaves the window where the
    // user may have moved it.
    if (!isVisible())
        move(over->frameGeometry().center() - rect().center());
    animation->setActive(true);
    show();
}

// Hides rather than rejects, because rejected is the signal for cancelling.
void FolderScanWindow::scanEnded()
{
    animation->setActive(false);
    hide();
}
