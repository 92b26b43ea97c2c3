#pragma once
// The folder-browse dialog: Execute shows it and tells whether a folder was chosen; Directory then holds the
// folder's full path, and is empty after a cancel.
#include <QString>

class QWidget;

class FolderDialog {
public:
    explicit FolderDialog(QWidget* owner) : owner_(owner) {}
    bool Execute();
    QString Directory() const { return directory_; }

private:
    QWidget* owner_;
    QString directory_;
};
