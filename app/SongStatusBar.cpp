#include "app/SongStatusBar.h"

#include "songlist/SongList.h"
#include "songlist/SongTotals.h"

#include <QLabel>

#include <algorithm>

namespace {

// A panel that asks for room for the widest text it shows, and gives it up when the window is narrower than
// that (a large scale on a small screen): the status bar never makes the window wider than the screen.
class StatusPanel : public QLabel {
public:
    using QLabel::QLabel;

    int reserved = 0;

    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        return {std::max(reserved, hint.width()), hint.height()};
    }
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("00000")), QLabel::minimumSizeHint().height()};
    }
};

}  // namespace

SongStatusBar::SongStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(true);
    const QString texts[] = {SongTotals::SongCountText(0), SongTotals::NoSelectionText(), EmptySpaceText(), EmptyTimeText()};
    // The widest each panel shows, in the language shown: a list of a million songs, a song of 4 GiB, 100 TB in all.
    const QString widest[] = {SongTotals::SongCountText(1000000), SongTotals::SelectionEstimateText(Q_INT64_C(4) << 30),
                              SongTotals::TotalSpaceText(Q_INT64_C(100) << 40)};
    for (int panel = 0; panel < 4; ++panel) {
        auto* label = new StatusPanel(texts[panel], this);
        panels_[panel] = label;
        panels_[panel]->setObjectName(QStringLiteral("statusPanel%1").arg(panel));
        panels_[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel takes what is left, so its text is never cut.
        addWidget(panels_[panel], panel == 3 ? 1 : 0);
        // The last: a list of up to ten hours, in the language shown.
        label->reserved = panel < 3 ? std::max(Widths[panel], TextWidth(widest[panel]))
                                    : fontMetrics().horizontalAdvance(SongTotals::TotalTimeText(599 * 60 + 59)) + 24;
    }
}

int SongStatusBar::PanelsWidth() const
{
    int width = 24;
    for (const QLabel* panel : panels_)
        width += panel->sizeHint().width();
    return width;
}

int SongStatusBar::TextWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text) + 2 * panels_[0]->frameWidth() + 12;
}

QString SongStatusBar::EmptySpaceText()
{
    return tr("Total Space Needed: [n/a]");
}

QString SongStatusBar::EmptyTimeText()
{
    return tr("0 minute(s) or 0 hour(s)");
}

// An empty list reads as at the start, however it came to be empty.
void SongStatusBar::ShowTotals(const SongList& songs)
{
    const bool empty = songs.rowCount() == 0;
    panels_[0]->setText(SongTotals::SongCountText(songs.rowCount()));
    panels_[2]->setText(empty ? EmptySpaceText() : SongTotals::TotalSpaceText(songs.TotalBytes()));
    panels_[3]->setText(empty ? EmptyTimeText() : SongTotals::TotalTimeText(songs.TotalSeconds()));
}

void SongStatusBar::ShowSelection(qint64 fileBytes)
{
    panels_[1]->setText(SongTotals::SelectionEstimateText(fileBytes));
}

void SongStatusBar::ShowNoSelection()
{
    panels_[1]->setText(SongTotals::NoSelectionText());
}
