#include "platform/widgets/FolderDialog.h"

#include "platform/core/NativePath.h"

#include <QFileDialog>

bool FolderDialog::Execute(const QString& title, const QString& start)
{
    // The dialog puts U+FFFD for bytes of a name that are not UTF-8: the folder on disk is found by its bytes.
    directory_ = NativePath::Resolve(QFileDialog::getExistingDirectory(owner_, title, start, QFileDialog::ShowDirsOnly));
    return !directory_.isEmpty();
}
