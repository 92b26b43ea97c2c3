#pragma once
// The main window's toolbar: its buttons with text under their icons, and the bar that shows a playlist import
// while it runs.
#include <QToolBar>

class QProgressBar;

class MainToolBar : public QToolBar {
    Q_OBJECT

public:
    // An action as a button: its icon from the desktop's theme by its freedesktop name, or the style's own.
    struct Button {
        QAction* action;
        const char* themeIcon;  // a freedesktop icon name
    };

    MainToolBar(const QList<Button>& buttons, QWidget* parent = nullptr);

    QProgressBar* importProgress() const { return importProgress_; }
    // Shown only while a playlist is imported; an idle bar would look like an empty text field.
    void showImportProgress(bool shown);
    // The width the buttons need, so that none goes into the overflow menu.
    int buttonsWidth() const;

private:
    QList<QAction*> buttons_;
    QProgressBar* importProgress_;
    QAction* importProgressSlot_;
};
