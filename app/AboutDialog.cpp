/*
 * Lays out a small dialog of fixed size once, in its constructor: a painted title strip on the
 * left, and on the right a column with the link, two texts and the button that accepts the dialog.
 * The address goes two ways: escaped into the label's markup for reading, and unchanged into
 * linkAddress_, which openLink passes on when the link is activated.
 */
#include "app/AboutDialog.h"

#include "platform/widgets/AccessKeyLabel.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The grey strip with the program's name written upwards.
class VerticalTitle : public QWidget {
public:
    explicit VerticalTitle(QWidget* parent) : QWidget(parent) { setFixedWidth(65); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(19);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // Moves the origin to the start of the baseline before turning, as the text is then drawn
        // at 0, 0 and runs upwards. With a width of 65 the baseline stands at x = 32 + 8 = 40, and
        // the text starts 12 pixels above the bottom edge.
        painter.translate(width() / 2 + 8, height() - 12);
        painter.rotate(-90);
        painter.drawText(0, 0, QStringLiteral("Tunmill v" TUNMILL_VERSION));
    }
};

}  // namespace

AboutDialog::AboutDialog(const QString& linkAddress, QWidget* parent)
    : QDialog(parent), linkAddress_(linkAddress)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(tr("About Tunmill..."));
    setFixedSize(367, 196);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new VerticalTitle(this));
    auto* content = new QVBoxLayout;
    auto* visit = new QLabel(tr("&Visit My Webpage:"), this);
    // The href is a mere placeholder that makes the text a link; the address is escaped because
    // the label reads its text as markup, where an ampersand would otherwise start an entity.
    linkLabel = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(linkAddress.toHtmlEscaped()), this);
    linkLabel->setObjectName(QStringLiteral("linkLabel"));
    linkLabel->setCursor(Qt::PointingHandCursor);
    // Must come before the focus policy is set: with keyboard access to links, QLabel sets a
    // strong focus policy itself, which would take the focus on a click.
    linkLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Reached by Tab or its access key, not by a click, so that Enter after a click still means Close.
    linkLabel->setFocusPolicy(Qt::TabFocus);
    visit->setBuddy(linkLabel);
    connect(linkLabel, &QLabel::linkActivated, this, [this] { guarded([this] { openLink(); }); });
    // Without an address of the maker's pages the box names none.
    visit->setVisible(!linkAddress.isEmpty());
    linkLabel->setVisible(!linkAddress.isEmpty());
    auto* hope = newAccessKeyLabel(tr("&Hopefully, new versions and updates of Tunmill will become available very soon.  "
                                      "I will try my best to continuously add new features to Tunmill!"), this);
    hope->setWordWrap(true);
    auto* version = newAccessKeyLabel(tr("&Current Version: %1").arg(QStringLiteral(TUNMILL_VERSION)), this);
    version->setAlignment(Qt::AlignRight);
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    content->addSpacing(12);
    content->addWidget(visit);
    content->addWidget(linkLabel);
    content->addWidget(hope);
    content->addStretch(1);
    content->addWidget(version);
    content->addWidget(close, 0, Qt::AlignRight);
    layout->addLayout(content, 1);
}

void AboutDialog::openLink()
{
    openInShell(linkAddress_);
}
