#include "app/SongStatusBar.h"

#include "songlist/SongList.h"
#include "songlist/SongTotals.h"

#include <QLabel>

#include <algorithm>

SongStatusBar::SongStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(true);
    const QString texts[] = {SongTotals::SongCountText(0), SongTotals::NoSelectionText(), EmptySpaceText(), EmptyTimeText()};
    // The widest each panel shows, in the language shown: a list of a million songs, a song of 4 GiB, 100 TB in all.
    const QString widest[] = {SongTotals::SongCountText(1000000), SongTotals::SelectionEstimateText(Q_INT64_C(4) << 30),
                              SongTotals::TotalSpaceText(Q_INT64_C(100) << 40)};
    for (int panel = 0; panel < 4; ++panel) {
        panels_[panel] = new QLabel(texts[panel], this);
        panels_[panel]->setObjectName(QStringLiteral("statusPanel%1").arg(panel));
        panels_[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel takes what is left, so its text is never cut.
        addWidget(panels_[panel], panel == 3 ? 1 : 0);
        if (panel < 3)
            panels_[panel]->setFixedWidth(std::max(Widths[panel], TextWidth(widest[panel])));
    }
    // Wide enough for a list of up to ten hours, in the language shown.
    panels_[3]->setMinimumWidth(fontMetrics().horizontalAdvance(SongTotals::TotalTimeText(599 * 60 + 59)) + 24);
}

int SongStatusBar::PanelsWidth() const
{
    return panels_[0]->width() + panels_[1]->width() + panels_[2]->width() + panels_[3]->minimumWidth() + 24;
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
