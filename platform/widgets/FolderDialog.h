#pragma once
// The folder-browse dialog: Execute shows it (with a title and a folder to start in, when given) and tells whether
// a folder was chosen; Directory then holds the folder's full path, and is empty after a cancel. A folder typed
// that does not exist is offered to be made.
#include <QString>

class QWidget;

class FolderDialog {
public:
    explicit FolderDialog(QWidget* owner) : owner_(owner) {}
    bool execute(const QString& title = {}, const QString& start = {});
    QString directory() const { return directory_; }

private:
    QWidget* owner_;
    QString directory_;
};
