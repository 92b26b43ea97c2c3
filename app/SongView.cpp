/*
 * Shows the song list and reports which row is selected, holding the selection to its song while
 * rows are taken out. A removal runs in three steps: rowsAboutToBeRemoved() notes the selected
 * song, Qt's own view handles the removal, and restoreSelection() then puts the selection back.
 * removing_ is set over the whole span, so the moves the view makes in between are not reported as
 * the user's.
 */
#include "app/SongView.h"

#include "songlist/SongList.h"

#include <QHeaderView>
#include <QMenu>

SongView::SongView(SongList& songs, const QList<QAction*>& contextActions, QWidget* parent)
    : QTreeView(parent), contextMenu_(new QMenu(this))
{
    setObjectName(QStringLiteral("songView"));
    setAccessibleName(tr("Songs"));
    setAccessibleDescription(tr("The songs to decode: file, title, playing time, bit rate and status"));
    setModel(&songs);
    for (const auto& [column, width] : {std::pair{0, 325}, {1, 175}, {2, 75}, {3, 75}})
        setColumnWidth(column, width);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    // The path takes the width the window gains.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(SongList::FileNameColumn, QHeaderView::Stretch);
    contextMenu_->setObjectName(QStringLiteral("songContextMenu"));
    contextMenu_->addActions(contextActions);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The point comes in the viewport's coordinates, below the header, hence the mapping from
    // there.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu_->popup(viewport()->mapToGlobal(at)); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                if (removing_)
                    return;
                // A selected row holds one index per column; column 0 alone is taken, so a row is
                // reported once.
                for (const QItemSelection* change : {&deselected, &selected})
                    for (const QModelIndex& index : change->indexes())
                        if (index.column() == 0)
                            emit selectionTouched(index.row());
            });
    // After the view's own handling of the removal, which it connected first.
    connect(&songs, &SongList::rowsRemoved, this, [this] { restoreSelection(); });
}

std::optional<int> SongView::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? std::nullopt : std::optional(selected.first().row());
}

void SongView::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    const std::optional<int> selected = selectedRow();
    // With row 5 selected, removing rows 2 to 3 keeps it, and the persistent index then follows
    // the song to row 3.
    const bool kept = selected && (*selected < first || *selected > last);
    keptSelection_ = kept ? QPersistentModelIndex(model()->index(*selected, 0)) : QPersistentModelIndex();
    selectionRemoved_ = selected && !kept;
    removing_ = true;
    QTreeView::rowsAboutToBeRemoved(parent, first, last);
}

// The view would select the row that takes the removed one's place; the selection stays with its song instead.
void SongView::restoreSelection()
{
    {
        // The blocked signals also keep the view from hearing of the change, so its viewport is
        // repainted by hand below.
        const QSignalBlocker quiet(selectionModel());
        clearSelection();
        if (keptSelection_.isValid())
            selectionModel()->select(keptSelection_, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    viewport()->update();
    removing_ = false;
    keptSelection_ = QPersistentModelIndex();
    // The flag is cleared before the signal goes out, so a slot that removes more rows starts
    // fresh.
    if (std::exchange(selectionRemoved_, false))
        emit selectionRemoved();
}
