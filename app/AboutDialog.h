#pragma once
// The About box: the program's name and version, the maker's web address as a link, and Close.
#include <QDialog>

class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    // `linkAddress`: the web address the link shows and opens; none when empty.
    explicit AboutDialog(const QString& linkAddress, QWidget* parent = nullptr);

    QLabel* linkLabel = nullptr;

private:
    void openLink();
    QString linkAddress_;
};
