/*
 * Wraps one item view and answers questions about it by row and column number, reading the view's
 * current model on each call and caching nothing. Columns are looked up under the view's root
 * index and rows are its direct children, so deeper tree levels are not visited. Column and row
 * lists come back in the order the view shows them but hold logical model numbers, which is what
 * index(), text() and holds() expect. Without a model the lists are empty, rowCount() is 0,
 * column() is -1 and index() is invalid.
 */
#include "platform/automation/script_grid.h"

#include "platform/ui/column_filters.h"
#include "platform/ui/item_roles.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QListView>
#include <QTableView>
#include <QTreeView>


namespace platform::automation {

namespace {

// Null for a list view and other kinds, which sends visibleColumns() to its fallback of plain
// model order.
QHeaderView* columnHeader(QAbstractItemView& view) {
    if (auto* table = qobject_cast<QTableView*>(&view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(&view))
        return tree->header();
    return nullptr;
}

}  // namespace

ScriptGrid::ScriptGrid(QAbstractItemView& view) : view_(view) {}

QAbstractItemModel* ScriptGrid::model() const { return view_.model(); }

QList<int> ScriptGrid::visibleColumns() const {
    QList<int> columns;
    const QAbstractItemModel* m = model();
    if (!m)
        return columns;
    const int count = m->columnCount(view_.rootIndex());
    if (const auto* list = qobject_cast<const QListView*>(&view_)) {
        // A list view shows a single model column; one outside the model gives an empty list.
        if (list->modelColumn() < count)
            columns << list->modelColumn();
        return columns;
    }
    if (const QHeaderView* header = columnHeader(view_)) {
        // Walks screen positions, since sections can be dragged. With logical order 2, 0, 1 on
        // screen and 0 hidden, the result is 2, 1.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical >= 0 && logical < count && !header->isSectionHidden(logical))
                columns << logical;
        }
        return columns;
    }
    for (int c = 0; c < count; ++c)
        columns << c;
    return columns;
}

int ScriptGrid::rowCount() const { return model() ? model()->rowCount(view_.rootIndex()) : 0; }

QList<int> ScriptGrid::shownRows() const {
    QList<int> rows;
    const int count = rowCount();
    if (const auto* table = qobject_cast<const QTableView*>(&view_)) {
        const QHeaderView* header = table->verticalHeader();
        for (int visual = 0; visual < count; ++visual) {
            // The header's mapping is used only while it counts as many rows as the model;
            // otherwise the position itself is taken as the row number.
            const int logical = header->count() == count ? header->logicalIndex(visual) : visual;
            if (!table->isRowHidden(logical))
                rows << logical;
        }
        return rows;
    }
    for (int r = 0; r < count; ++r)
        if (!isRowHidden(r))
            rows << r;
    return rows;
}

int ScriptGrid::column(const QString& field) const {
    const QAbstractItemModel* m = model();
    if (!m)
        return -1;
    const int count = m->columnCount(view_.rootIndex());
    // All field names are tried before any caption, so a column captioned like another column's
    // field name cannot take its place.
    for (int c = 0; c < count; ++c) {
        const QString name = m->headerData(c, Qt::Horizontal, ui::FieldNameRole).toString();
        if (!name.isEmpty() && name.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    for (int c = 0; c < count; ++c)
        if (caption(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString ScriptGrid::caption(int column) const {
    return model() ? model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

QModelIndex ScriptGrid::index(int row, int column) const {
    return model() ? model()->index(row, column, view_.rootIndex()) : QModelIndex();
}

QString ScriptGrid::displayText(const QModelIndex& index) const { return ui::cellDisplayText(view_, index); }

QString ScriptGrid::text(int row, int column) const {
    const QModelIndex i = index(row, column);
    const QString shown = displayText(i);
    const QVariant check = i.data(Qt::CheckStateRole);
    // A checked cell with the text Sul reads "1 Sul", one without text reads "1". A partly checked
    // cell reads as 0.
    if (!check.isValid())
        return shown;
    const QString mark = check.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return shown.isEmpty() ? mark : mark + QLatin1Char(' ') + shown;
}

bool ScriptGrid::holds(int row, int column, const QString& value) const {
    return ui::cellHolds(view_, index(row, column), value);
}

int ScriptGrid::checkColumn(int row) const {
    // Looks at the cells of this row, not at the column as a whole, so different rows may give
    // different columns.
    for (const int c : visibleColumns())
        if (index(row, c).data(Qt::CheckStateRole).isValid())
            return c;
    return -1;
}

bool ScriptGrid::canFilter() const {
    return qobject_cast<QTableView*>(&view_) || qobject_cast<QTreeView*>(&view_) || qobject_cast<QListView*>(&view_);
}

bool ScriptGrid::isRowHidden(int row) const { return ui::isViewRowHidden(view_, row); }

void ScriptGrid::setFilter(int column, const QStringList& values) { ui::setColumnFilter(view_, column, values); }

void ScriptGrid::clearFilters() { ui::clearColumnFilters(view_); }

}  // namespace platform::automation
