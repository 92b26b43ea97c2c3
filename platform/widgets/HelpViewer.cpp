/*
 * Shows resource pages in a text browser that fills the dialog. A topic becomes a page name, which
 * the browser looks up along its search paths; each change of page, by showTopic or by a link,
 * then renames the window through sourceChanged.
 */
#include "platform/widgets/HelpViewer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(const QString& language, QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Tunmill Help"));
    resize(560, 480);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QStringLiteral(":/help/Tunmill/") + language, QStringLiteral(":/help/Tunmill")});
    // The page's title, in the user's language where there is a translation (context "HelpPages").
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        // The title itself is the translation key, so a title without a translation comes back
        // unchanged.
        const QString title = QCoreApplication::translate("HelpPages", browser_->documentTitle().toUtf8().constData());
        setWindowTitle(title.isEmpty() ? tr("Tunmill Help") : tr("Tunmill Help: %1").arg(title));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void HelpViewer::showTopic(const QString& topic)
{
    browser_->setSource(QUrl(topic + QStringLiteral(".html")));
    show();
    // A window already open may lie behind others, where show() alone would leave it.
    raise();
    activateWindow();
}

QString HelpViewer::currentTopic() const
{
    // Undoes showTopic's naming: "Welcome.html" gives "Welcome".
    return QFileInfo(browser_->source().path()).completeBaseName();
}
