/*
 * Puts the caller's actions on a fixed toolbar, followed by a progress bar that is hidden until an
 * import runs. The actions are also kept in buttons_, so that their width can be measured without
 * the progress bar.
 */
#include "app/MainToolBar.h"

#include "platform/widgets/ThemeIcon.h"

#include <QLayout>
#include <QProgressBar>

MainToolBar::MainToolBar(const QList<Button>& buttons, QWidget* parent)
    : QToolBar(tr("Main Toolbar"), parent), importProgress_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("mainToolBar"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 16));
    setMovable(false);
    for (const Button& button : buttons) {
        button.action->setIcon(themeIcon(QLatin1StringView(button.themeIcon)));
        addAction(button.action);
        buttons_ << button.action;
    }
    importProgress_->setObjectName(QStringLiteral("importProgressBar"));
    importProgress_->setAccessibleName(tr("Import progress"));
    importProgress_->setAccessibleDescription(tr("The songs of the playlist read so far"));
    importProgress_->setRange(0, 100);
    importProgress_->setValue(0);
    importProgress_->setTextVisible(false);
    importProgress_->setMaximumWidth(200);
    // In a toolbar a widget is shown and hidden through the action that addWidget returns, so that
    // action is kept.
    importProgressSlot_ = addWidget(importProgress_);
    importProgressSlot_->setVisible(false);
}

void MainToolBar::showImportProgress(bool shown)
{
    // Emptied on hiding, so the next import does not open with the last one's progress.
    if (!shown)
        importProgress_->setValue(0);
    importProgressSlot_->setVisible(shown);
}

int MainToolBar::buttonsWidth() const
{
    // With margins of 4, spacing of 2 and three buttons 50 wide, this gives 8 + 16 + 3 * 52 = 180.
    int width = 2 * contentsMargins().left() + 16;
    for (QAction* button : buttons_)
        width += widgetForAction(button)->sizeHint().width() + layout()->spacing();
    return width;
}
