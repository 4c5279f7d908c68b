#pragma once
// Column filters of a grid (a table, tree or list view over any model): a row is shown when each
// filtered column holds one of that column's values. A person sets them on the column titles, the
// screen driver's `filter` through the same functions, so both act on the same shown rows.

#include "core/error.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QTableView;

namespace platform::ui {

// What a person reads in the cell: its text as the view's delegate shows it.
TARVO_PLATFORM_EXPORT QString cellDisplayText(const QAbstractItemView& view, const QModelIndex& index);
// The cell reads `value`: as shown, as its raw value, or as its check box's 0 or 1.
TARVO_PLATFORM_EXPORT bool cellHolds(const QAbstractItemView& view, const QModelIndex& index, const QString& value);

TARVO_PLATFORM_EXPORT bool isViewRowHidden(const QAbstractItemView& view, int row);
TARVO_PLATFORM_EXPORT void setViewRowHidden(QAbstractItemView& view, int row, bool hidden);

// An empty `values` drops the column's filter. The filters stay on across reloads of the model.
TARVO_PLATFORM_EXPORT void setColumnFilter(QAbstractItemView& view, int column, const QStringList& values);
TARVO_PLATFORM_EXPORT void clearColumnFilters(QAbstractItemView& view);

// A right click on a column title lists the column's values; the one chosen becomes the column's
// filter, "(Todos)" drops it. `filterable`, when given, names the (logical) columns that have the menu.
TARVO_PLATFORM_EXPORT void enableColumnFilterMenu(QTableView& view, std::function<bool(int column)> filterable = {});

}  // namespace platform::ui
