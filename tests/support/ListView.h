#pragma once
// Reading and selecting the rows of a list view as a user sees them.
#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace ListView {

inline int rows(const QAbstractItemView* view)
{
    return view->model()->rowCount();
}

inline QString text(const QAbstractItemView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// As a click on the row does: the row becomes current and the only one selected.
inline void select(QAbstractItemView* view, int row)
{
    view->setCurrentIndex(view->model()->index(row, 0));
}

inline bool isSelected(const QAbstractItemView* view, int row)
{
    return view->selectionModel()->isRowSelected(row);
}

inline bool noneSelected(const QAbstractItemView* view)
{
    return view->selectionModel()->selectedRows().isEmpty();
}

// The first row whose first column reads `wanted`, or -1.
inline int find(const QAbstractItemView* view, const QString& wanted)
{
    for (int row = 0; row < rows(view); ++row)
        if (text(view, row, 0) == wanted)
            return row;
    return -1;
}

}  // namespace ListView
