#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {
constexpr const char* HandledMark = "dialogAnswererHandled";
}

DialogAnswerer::DialogAnswerer()
{
    connect(&timer_, &QTimer::timeout, this, &DialogAnswerer::Poll);
    timer_.start(10);
}

void DialogAnswerer::Click(QMessageBox::StandardButton button)
{
    answers_.push_back([button](QMessageBox* box) {
        QAbstractButton* target = box->button(button);
        if (target != nullptr)
            QMetaObject::invokeMethod(target, &QAbstractButton::click, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
    });
}

void DialogAnswerer::Escape()
{
    answers_.push_back([](QMessageBox* box) {
        QApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
}

void DialogAnswerer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->property(HandledMark).toBool())
        return;
    modal->setProperty(HandledMark, true);
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box != nullptr)
        boxes_.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    if (box == nullptr || answers_.empty()) {
        unexpected_.append(box != nullptr ? box->text() : modal->metaObject()->className());
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return;
    }
    const auto answer = answers_.front();
    answers_.pop_front();
    answer(box);
}
