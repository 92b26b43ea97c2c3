#pragma once
// The folder-browse dialog: Execute shows it (with a title and a folder to start in, when given) and tells whether
// a folder was chosen; Directory then holds the folder's full path, and is empty after a cancel. A folder typed
// that does not exist is offered to be made; the folders made so can be taken back while they are empty.
#include <QString>

class QWidget;

class FolderDialog {
public:
    explicit FolderDialog(QWidget* owner) : owner_(owner) {}
    bool execute(const QString& title = {}, const QString& start = {});
    QString directory() const { return directory_; }
    // Removes the folders the dialog made for the folder chosen last, where they are still empty (the batch they
    // were made for did not start).
    void removeMadeFolders();

private:
    QWidget* owner_;
    QString directory_;
    QString made_;  // the first folder of the chosen one that the dialog made, or empty
};
