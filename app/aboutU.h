#pragma once
// The About box: the program's name and version, the maker's web address as a link, and Close.
#include <QDialog>

class QLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    // `shownAddress` is the link's text; a click on it opens `linkAddress`.
    TfrmAbout(const QString& shownAddress, const QString& linkAddress, QWidget* parent = nullptr);

    QLabel* Label3 = nullptr;

private:
    void Label3Click();
    QString linkAddress_;
};
