#include "app/SongStatusBar.h"

#include "songlist/SongList.h"
#include "songlist/SongTotals.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// A panel that asks for room for the widest text it shows, and gives it up when the window is narrower than
// that (a large scale on a small screen): its text then ends in "…", and its tooltip has it whole.
class StatusPanel : public QLabel {
public:
    using QLabel::QLabel;

    int reserved = 0;
    bool keepsItsText = false;  // gives up only the room its text does not need

    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        return {std::max(reserved, hint.width()), hint.height()};
    }
    QSize minimumSizeHint() const override
    {
        if (keepsItsText)
            return QLabel::sizeHint();
        return {fontMetrics().horizontalAdvance(QStringLiteral("0000…")) + 2 * textIndent(), QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect area = textArea();
        style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QLabel::event(event);
        if (fontMetrics().horizontalAdvance(text()) > textArea().width())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }

private:
    // As a framed label sets its text in.
    int textIndent() const { return frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0; }
    QRect textArea() const { return contentsRect().adjusted(textIndent(), 0, -textIndent(), 0); }
};

}  // namespace

SongStatusBar::SongStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(true);
    const QString texts[] = {SongTotals::songCountText(0), SongTotals::noSelectionText(), emptySpaceText(), emptyTimeText()};
    // The widest each panel shows, in the language shown: a list of a million songs, a song of 4 GiB, 100 TB in all.
    const QString widest[] = {SongTotals::songCountText(1000000), SongTotals::selectionEstimateText(Q_INT64_C(4) << 30),
                              SongTotals::totalSpaceText(Q_INT64_C(100) << 40)};
    for (int panel = 0; panel < 4; ++panel) {
        auto* label = new StatusPanel(texts[panel], this);
        panels_[panel] = label;
        panels_[panel]->setObjectName(QStringLiteral("statusPanel%1").arg(panel));
        panels_[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel takes what is left, so its text is never cut.
        addWidget(panels_[panel], panel == 3 ? 1 : 0);
        // The totals keep their texts; the selected song's estimate gives up room first. The playing time: a
        // list of up to ten hours, in the language shown.
        label->keepsItsText = panel != 1;
        label->reserved = panel < 3 ? std::max(Widths[panel], textWidth(widest[panel]))
                                    : fontMetrics().horizontalAdvance(SongTotals::totalTimeText(599 * 60 + 59)) + 24;
    }
}

int SongStatusBar::panelsWidth() const
{
    int width = 24;
    for (const QLabel* panel : panels_)
        width += panel->sizeHint().width();
    return width;
}

int SongStatusBar::textWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text) + 2 * panels_[0]->frameWidth() + 12;
}

QString SongStatusBar::emptySpaceText()
{
    return tr("Total Space Needed: [n/a]");
}

QString SongStatusBar::emptyTimeText()
{
    return tr("0 minute(s) or 0 hour(s)");
}

// An empty list reads as at the start, however it came to be empty.
void SongStatusBar::showTotals(const SongList& songs)
{
    const bool empty = songs.rowCount() == 0;
    panels_[0]->setText(SongTotals::songCountText(songs.rowCount()));
    panels_[2]->setText(empty ? emptySpaceText() : SongTotals::totalSpaceText(songs.totalBytes()));
    panels_[3]->setText(empty ? emptyTimeText() : SongTotals::totalTimeText(songs.totalSeconds()));
}

void SongStatusBar::showSelection(qint64 fileBytes)
{
    panels_[1]->setText(SongTotals::selectionEstimateText(fileBytes));
}

void SongStatusBar::showNoSelection()
{
    panels_[1]->setText(SongTotals::noSelectionText());
}
