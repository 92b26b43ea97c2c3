#include "app/SongStatusBar.h"

#include "songlist/SongList.h"
#include "songlist/SongTotals.h"

#include <QLabel>

SongStatusBar::SongStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(true);
    const QString texts[] = {SongTotals::SongCountText(0), SongTotals::NoSelectionText(),
                             tr("Total Space Needed: [n/a]"), tr("0 minute(s) or 0 hour(s)")};
    for (int panel = 0; panel < 4; ++panel) {
        panels_[panel] = new QLabel(texts[panel], this);
        panels_[panel]->setObjectName(QStringLiteral("statusPanel%1").arg(panel));
        panels_[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The last panel takes what is left, so its text is never cut.
        addWidget(panels_[panel], panel == 3 ? 1 : 0);
        if (panel < 3)
            panels_[panel]->setFixedWidth(Widths[panel]);
    }
    // Wide enough for a list of up to ten hours, in the language shown.
    panels_[3]->setMinimumWidth(fontMetrics().horizontalAdvance(SongTotals::TotalTimeText(599 * 60 + 59)) + 24);
}

int SongStatusBar::PanelsWidth() const
{
    return Widths[0] + Widths[1] + Widths[2] + panels_[3]->minimumWidth() + 24;
}

void SongStatusBar::ShowTotals(const SongList& songs)
{
    panels_[0]->setText(SongTotals::SongCountText(songs.rowCount()));
    panels_[2]->setText(SongTotals::TotalSpaceText(songs.TotalBytes()));
    panels_[3]->setText(SongTotals::TotalTimeText(songs.TotalSeconds()));
}

void SongStatusBar::ShowSelection(qint64 fileBytes)
{
    panels_[1]->setText(SongTotals::SelectionEstimateText(fileBytes));
}

void SongStatusBar::ShowNoSelection()
{
    panels_[1]->setText(SongTotals::NoSelectionText());
}
