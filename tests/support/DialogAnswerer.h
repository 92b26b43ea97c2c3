#pragma once
// Answers the modal dialogs a test provokes: polls for the active modal widget and performs the next queued
// answer on it, posted so that nested dialogs are answered too. A dialog with no answer queued is rejected and
// recorded, so that a test fails instead of hanging.
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QDialog;

class DialogAnswerer : public QObject {
    Q_OBJECT

public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;  // the one Enter presses
    };

    DialogAnswerer();

    // Clicks `button` in the next message box.
    void click(QMessageBox::StandardButton button);
    // Closes the next message box with Escape.
    void escape();
    // Chooses files (full paths, all in one folder) or a folder in the next file dialog.
    void choose(const QStringList& paths);
    // Rejects the next dialog of any kind (Cancel, or closing it).
    void cancel();
    // Runs `answer` on the next dialog; it returns false when that is not the dialog it expected. What it does
    // to close the dialog must be posted, so that dialogs it opens are answered too.
    void answer(std::function<bool(QDialog*)> answer);

    const QList<Seen>& boxes() const { return boxes_; }
    QStringList texts() const;
    int unanswered() const { return int(answers_.size()); }
    const QStringList& unexpected() const { return unexpected_; }
    // Empty when every answer queued was used and no dialog came unexpectedly; otherwise what went wrong.
    QString problems() const;

private:
    void poll();

    QTimer timer_;
    std::deque<std::function<bool(QDialog*)>> answers_;
    QList<Seen> boxes_;
    QStringList unexpected_;
};
