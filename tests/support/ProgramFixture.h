#pragma once
// The program as every window test drives it: the process's own desktop folders, the first-run question asked
// already, Qt's own dialogs answered by a DialogAnswerer, US English numbers, and the five windows with the main
// window on the screen. Widgets and actions are found by their objectName, as a user finds them by their text.
#include "app/Program.h"
#include "tests/support/DialogAnswerer.h"

#include <QAction>
#include <QString>
#include <QStringList>

#include <memory>

class QTreeView;

class ProgramFixture {
public:
    // Once per test program, before the first test.
    static void setUpProcess();

    // Before each test: a fresh answerer, and the settings of a first run.
    void init();
    // Starts the program with `arguments` as its command line; returns once the main window is on the screen and
    // has listed the songs of the command line.
    void start(const QStringList& arguments = {});
    // Closes the program, as at its end; the answerer stays.
    void stop() { program_.reset(); }
    // After each test: what went wrong with the dialogs (empty when nothing did); the program then goes.
    QString finish();

    Program& program() const { return *program_; }
    MainWindow& window() const { return program_->mainWindow; }
    DialogAnswerer& answerer() const { return *answerer_; }

    template <typename T>
    T* find(const QString& name) const
    {
        return window().findChild<T*>(name);
    }
    QTreeView* songView() const;
    // The text of status-bar panel 0..3.
    QString panelText(int panel) const;
    // Triggers the main window's action `name` as a user would and waits for the songs it reads; false when there
    // is no such action or it is disabled.
    bool trigger(const QString& name) const;
    // Lists songs as the command line and drops do, and waits until they are read.
    void addSongs(const QStringList& paths) const;
    // Waits until the songs asked for are read and listed; false when that does not come.
    bool settle() const;

private:
    std::unique_ptr<DialogAnswerer> answerer_;
    std::unique_ptr<Program> program_;
};
