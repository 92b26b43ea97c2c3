/*
 * Answers modal dialogs from a queue, so that code which blocks in one can run unattended. A timer
 * calls poll(), also inside a dialog's own event loop, and each newly found modal window takes the
 * front answer. Answers must therefore be queued in the order in which the dialogs appear, and
 * before they open. A window without a fitting answer is noted and rejected, and problems() tells
 * of it afterwards.
 */
#include "tests/support/DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A property on the window itself marks it as dealt with, so no list of window pointers has to be
// kept.
constexpr const char* HandledMark = "dialogAnswererHandled";

}  // namespace

DialogAnswerer::DialogAnswerer()
{
    connect(&timer_, &QTimer::timeout, this, &DialogAnswerer::poll);
    timer_.start(10);
}

void DialogAnswerer::click(QMessageBox::StandardButton button)
{
    answers_.push_back([button](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QAbstractButton* target = box != nullptr ? box->button(button) : nullptr;
        if (target == nullptr)
            return false;
        // Queued, so that poll() has finished and removed this answer before the click closes the
        // box.
        QMetaObject::invokeMethod(target, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    });
}

void DialogAnswerer::escape()
{
    answers_.push_back([](QDialog* dialog) {
        if (qobject_cast<QMessageBox*>(dialog) == nullptr)
            return false;
        // The event queue takes ownership of the posted event.
        QApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return true;
    });
}

void DialogAnswerer::choose(const QStringList& paths)
{
    answers_.push_back([paths](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        auto* edit = files != nullptr ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        // An empty list or a dialog without this name field refuses the answer, which poll()
        // records as unexpected.
        if (edit == nullptr || paths.isEmpty())
            return false;
        if (files->fileMode() == QFileDialog::Directory) {
            edit->setText(paths.first());
        } else {
            // Just the first path sets the folder, so the others must lie in it too. Several names
            // are quoted and joined by spaces: "a.mp3" "b.mp3"; a single one goes in bare.
            files->setDirectory(QFileInfo(paths.first()).path());
            QStringList names;
            for (const QString& path : paths)
                names << QStringLiteral("\"%1\"").arg(QFileInfo(path).fileName());
            edit->setText(paths.size() == 1 ? QFileInfo(paths.first()).fileName() : names.join(u' '));
        }
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
        return true;
    });
}

void DialogAnswerer::cancel()
{
    answers_.push_back([](QDialog* dialog) {
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return true;
    });
}

// The function returns false to refuse the dialog, which is then rejected.
void DialogAnswerer::answer(std::function<bool(QDialog*)> answer)
{
    answers_.push_back(std::move(answer));
}

// Empty when each dialog met a fitting answer and none was left over.
QString DialogAnswerer::problems() const
{
    QStringList problems;
    if (!unexpected_.isEmpty())
        problems << QStringLiteral("unexpected: ") + unexpected_.join(QStringLiteral(" | "));
    if (!answers_.empty())
        problems << QStringLiteral("%1 answer(s) not used").arg(answers_.size());
    return problems.join(QStringLiteral("; "));
}

QStringList DialogAnswerer::texts() const
{
    QStringList texts;
    for (const Seen& box : boxes_)
        texts << box.text;
    return texts;
}

void DialogAnswerer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->property(HandledMark).toBool())
        return;
    // Set before answering: the queued click or reject may still be waiting at the next tick,
    // which would otherwise spend a second answer on this window.
    modal->setProperty(HandledMark, true);
    auto* dialog = qobject_cast<QDialog*>(modal);
    // A window that is shown again (the program keeps its dialogs) is a new dialog to answer.
    if (dialog != nullptr)
        connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->setProperty(HandledMark, false); },
                Qt::SingleShotConnection);
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        boxes_.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                       box->defaultButton() != nullptr ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton});
    // A refused answer is used up as well, so the next dialog gets the next answer.
    if (dialog == nullptr || answers_.empty() || !answers_.front()(dialog)) {
        unexpected_.append(qobject_cast<QMessageBox*>(modal) ? qobject_cast<QMessageBox*>(modal)->text()
                                                             : QString::fromLatin1(modal->metaObject()->className()));
        // Called by name, because the modal window need not be a QDialog.
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        if (!answers_.empty())
            answers_.pop_front();
        return;
    }
    // Removed after it has run, since the function lives in the queue.
    answers_.pop_front();
}
