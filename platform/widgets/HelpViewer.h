#pragma once
// The program's help: a window that shows the help pages shipped with the program, opened at a topic.
#include <QDialog>

class QTextBrowser;

class HelpViewer : public QDialog {
    Q_OBJECT

public:
    // The pages come from the program's resources: those in the folder named by `language` ("de") first, where
    // there is one, else the English ones.
    explicit HelpViewer(const QString& language, QWidget* parent = nullptr);
    // Shows the window at the topic with that jump identifier ("Welcome").
    void showTopic(const QString& topic);
    QString currentTopic() const;

private:
    QTextBrowser* browser_;
};
