#pragma once
// The song list as the main window shows it: five columns (the path taking the width), one row selected at a time, no sorting, a
// context menu of the window's actions. A row taken out of the list (a decoded or removed song) leaves the
// selection on the song the user had selected.
#include <QPersistentModelIndex>
#include <QTreeView>

#include <optional>

class QMenu;
class SongList;

class SongView : public QTreeView {
    Q_OBJECT

public:
    SongView(SongList& songs, const QList<QAction*>& contextActions, QWidget* parent = nullptr);

    std::optional<int> selectedRow() const;

signals:
    // A row lost or gained the selection, in that order.
    void selectionTouched(int row);
    // The selected row left the list; none is selected now.
    void selectionRemoved();

protected:
    // Before the view moves its current row away from the rows going, the user's selection is noted.
    void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) override;

private:
    void restoreSelection();

    QMenu* contextMenu_;
    QPersistentModelIndex keptSelection_;
    bool selectionRemoved_ = false;
    bool removing_ = false;  // from the note to the restored selection
};
