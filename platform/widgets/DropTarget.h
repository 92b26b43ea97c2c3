#pragma once
// Receives files dropped from the file manager onto a widget (its viewport for a list): accepts copy drops of
// local files, then delivers the dropped paths (files()) and fires onDrop.
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QWidget;

class DropTargetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DropTarget : public QObject {
    Q_OBJECT

public:
    explicit DropTarget(QObject* parent = nullptr) : QObject(parent) {}

    // Throws DropTargetError "Failed to Register " + the widget's name when it is missing or taken.
    void attachTo(QWidget* target);
    // Throws DropTargetError "Failed to Unregister " + the widget's name when it was not registered.
    void detachFrom(QWidget* target);

    const QStringList& files() const { return files_; }
    std::function<void()> onDrop;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> target_;
    QStringList files_;
};
