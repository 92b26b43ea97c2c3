#pragma once
// Reading and selecting the rows of a list view as a user sees them.
#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace ListView {

inline int Rows(const QAbstractItemView* view)
{
    return view->model()->rowCount();
}

inline QString Text(const QAbstractItemView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// As a click on the row does: the row becomes current and the only one selected.
inline void Select(QAbstractItemView* view, int row)
{
    view->setCurrentIndex(view->model()->index(row, 0));
}

inline bool IsSelected(const QAbstractItemView* view, int row)
{
    return view->selectionModel()->isRowSelected(row);
}

inline bool NoneSelected(const QAbstractItemView* view)
{
    return view->selectionModel()->selectedRows().isEmpty();
}

// The first row whose first column reads `text`, or -1.
inline int Find(const QAbstractItemView* view, const QString& text)
{
    for (int row = 0; row < Rows(view); ++row)
        if (Text(view, row, 0) == text)
            return row;
    return -1;
}

}  // namespace ListView
