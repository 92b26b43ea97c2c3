#include "platform/widgets/FolderDialog.h"

#include "platform/core/NativePath.h"
#include "platform/widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include <cerrno>
#include <cstring>

namespace {

// A folder typed that does not exist is offered to be made, rather than refused or passed over for the folder
// the dialog shows.
class FolderChooser : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    QString made;  // the first folder of the path typed that accept made

protected:
    void accept() override
    {
        // The folder typed, as the dialog reads it (relative to the folder it shows, "~" for the home folder).
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString path = selectedFiles().value(0);
        if (edit == nullptr || edit->text().trimmed().isEmpty() || path.isEmpty() || QFileInfo::exists(path))
            return QFileDialog::accept();
        const QString name = QDir::toNativeSeparators(path);
        if (MessageBoxes::show(QMessageBox::Question,
                               QCoreApplication::translate("FolderDialog", "The folder %1 does not exist.\n\nMake it?").arg(name),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, {}, {}, QMessageBox::Yes)
            != QMessageBox::Yes)
            return;
        QString first = QDir::cleanPath(path);
        while (!QFileInfo::exists(QFileInfo(first).path()))
            first = QFileInfo(first).path();
        if (!QDir().mkpath(path)) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            MessageBoxes::show(QMessageBox::Warning,
                               QCoreApplication::translate("FolderDialog", "The folder %1 could not be made: %2.").arg(name, reason),
                               QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
        made = first;
        QDialog::accept();
    }
};

}  // namespace

bool FolderDialog::execute(const QString& title, const QString& start)
{
    FolderChooser dialog(owner_, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    directory_.clear();
    made_.clear();
    // The dialog puts U+FFFD for bytes of a name that are not UTF-8: the folder on disk is found by its bytes.
    if (dialog.exec() == QDialog::Accepted) {
        directory_ = NativePath::resolve(dialog.selectedFiles().value(0));
        made_ = dialog.made;
    }
    return !directory_.isEmpty();
}

void FolderDialog::removeMadeFolders()
{
    if (made_.isEmpty())
        return;
    // From the chosen folder up to the first one made; a folder that holds anything stays, and so do its parents.
    for (QString folder = QDir::cleanPath(directory_); folder.size() >= made_.size(); folder = QFileInfo(folder).path())
        if (!QDir().rmdir(folder))
            break;
    made_.clear();
}
