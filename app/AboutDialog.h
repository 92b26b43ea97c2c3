#pragma once
// The About box: the program's name and version, the maker's web address as a link, and Close.
#include <QDialog>

class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    // `shownAddress` is the link's text; a click on it opens `linkAddress`.
    AboutDialog(const QString& shownAddress, const QString& linkAddress, QWidget* parent = nullptr);

    QLabel* linkLabel = nullptr;

private:
    void openLink();
    QString linkAddress_;
};
