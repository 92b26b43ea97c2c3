#include "app/FolderScanWindow.h"

#include "platform/widgets/AccessKeyLabel.h"
#include "platform/widgets/SearchAnimation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

FolderScanWindow::FolderScanWindow(AddSong addSong, QWidget* parent)
    : QDialog(parent), addSong_(std::move(addSong))
{
    setObjectName(QStringLiteral("folderScanWindow"));
    setWindowTitle(tr("Scanning Directory..."));
    setFixedWidth(399);
    auto* layout = new QVBoxLayout(this);
    animation = new SearchAnimation(this);
    animation->setObjectName(QStringLiteral("animation"));
    layout->addWidget(animation, 0, Qt::AlignHCenter);
    auto* label = NewAccessKeyLabel(tr("&Please wait one moment while Tunmill scans the selected directory..."), this);
    label->setObjectName(QStringLiteral("waitLabel"));
    label->setWordWrap(true);  // whole at any desktop font
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    setFixedHeight(std::max(92, layout->totalHeightForWidth(399)));
    finder.SetFilename(QStringLiteral("*.mp3"));
    finder.OnFound = [this](const QString& folder, const QString& fileName) { songFound(folder, fileName); };
    finder.OnComplete = [this] { scanFinished(); };
    // A folder of thousands of songs takes a while to list: the window stays painted meanwhile.
    finder.OnProgress = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
}

void FolderScanWindow::scanFolder(const QString& folder, bool subfolders)
{
    animation->SetActive(true);
    scanned_ = folder;
    finder.SetSubfolders(subfolders);
    finder.SetLocation(folder);
    finder.Execute();
}

void FolderScanWindow::songFound(const QString& folder, const QString& fileName)
{
    addSong_(QDir(folder).filePath(fileName), scanned_);
}

void FolderScanWindow::scanFinished()
{
    animation->SetActive(false);
    hide();
}
