/*
 * Asks for an existing folder; a cancel leaves directory_ empty and returns false.
 */
#include "platform/widgets/SelectDirectory.h"

#include <QFileDialog>

bool TBUSelectDirectory::Execute()
{
    directory_ = QFileDialog::getExistingDirectory(owner_, QString(), QString(), QFileDialog::ShowDirsOnly);
    return !directory_.isEmpty();
}
