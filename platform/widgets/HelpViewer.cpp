#include "platform/widgets/HelpViewer.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Tunmill Help"));
    resize(560, 480);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QStringLiteral(":/help/Tunmill")});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void HelpViewer::ShowTopic(const QString& topic)
{
    browser_->setSource(QUrl(topic + QStringLiteral(".html")));
    show();
    raise();
    activateWindow();
}

QString HelpViewer::CurrentTopic() const
{
    return QFileInfo(browser_->source().path()).completeBaseName();
}
