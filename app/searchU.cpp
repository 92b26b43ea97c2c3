/*
 * Wires a file search to a window: the constructor sets the search's filter and callbacks once,
 * ScanDirectory gives it a folder and starts it, each file found goes to the addSong callback, and
 * completion stops the animation and hides the window.
 */
#include "app/searchU.h"

#include "platform/widgets/AccessKeyLabel.h"
#include "platform/widgets/SearchAnimation.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

TfrmSearch::TfrmSearch(std::function<void(const QString&)> addSong, QWidget* parent)
    : QDialog(parent), addSong_(std::move(addSong))
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Scanning Directory..."));
    setFixedWidth(399);
    auto* layout = new QVBoxLayout(this);
    Animate1 = new SearchAnimation(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    layout->addWidget(Animate1, 0, Qt::AlignHCenter);
    auto* label = NewAccessKeyLabel(QStringLiteral("&Please wait one moment while Tunmill scans the selected directory..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);  // whole at any desktop font
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    // Must follow the adding of both widgets, since the wrapped label's height depends on the
    // width 399: a layout needing 120 gives 120, one needing 70 gives 92.
    setFixedHeight(std::max(92, layout->totalHeightForWidth(399)));
    FindFile1.SetFilename(QStringLiteral("*.mp3"));
    FindFile1.SetSubfolders(false);
    FindFile1.OnFound = [this](const QString& folder, const QString& fileName) { FindFile1Found(folder, fileName); };
    FindFile1.OnComplete = [this] { FindFile1Complete(); };
}

void TfrmSearch::ScanDirectory(const QString& folder)
{
    Animate1->SetActive(true);
    FindFile1.SetLocation(folder);
    FindFile1.Execute();
}

void TfrmSearch::FindFile1Found(const QString& folder, const QString& fileName)
{
    // An empty addSong_ would throw std::bad_function_call here.
    addSong_(QDir(folder).filePath(fileName));
}

void TfrmSearch::FindFile1Complete()
{
    // Hiding does not destroy the dialog, so its filter and callbacks stay set for another
    // ScanDirectory.
    Animate1->SetActive(false);
    hide();
}
