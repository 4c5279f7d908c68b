/*
 * Hides the rows of an item view that fail its column filters. The filters are a map from column
 * number to accepted texts, kept as a dynamic property of the view. setColumnFilter updates the
 * map, makes sure the model's signals are followed, then applyFilters walks the rows and hides or
 * shows each one. The title menu ends in the same setColumnFilter call, and cellHolds decides
 * every match.
 */
#include "ui/column_filters.h"

#include <QAction>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>
#include <QVariantMap>

#include <algorithm>

namespace platform::ui {

namespace {

// The filters live on the view, so later commands, windows and menus see them.
constexpr char kFilterProperty[] = "_tarvo_column_filter";
// The model whose reloads put the filters back on.
constexpr char kFilteredModelProperty[] = "_tarvo_column_filtered_model";

// Works out every row afresh from the whole map, so an empty map shows them all again.
void applyFilters(QAbstractItemView& view) {
    const QVariantMap filters = view.property(kFilterProperty).toMap();
    const QAbstractItemModel* m = view.model();
    const int count = m ? m->rowCount(view.rootIndex()) : 0;
    for (int r = 0; r < count; ++r) {
        bool shown = true;
        // Columns combine with "and", values within a column with "or": with column 2 holding A, B
        // and column 5 holding 1, a row needs A or B in column 2 and also 1 in column 5.
        for (auto f = filters.cbegin(); shown && f != filters.cend(); ++f) {
            const QModelIndex index = m->index(r, f.key().toInt(), view.rootIndex());
            const QStringList values = f.value().toStringList();
            shown = std::any_of(values.cbegin(), values.cend(), [&](const QString& v) { return cellHolds(view, index, v); });
        }
        setViewRowHidden(view, r, !shown);
    }
}

// A reload shows every row again (the view forgets hidden rows), so the filters go back on.
void followReloads(QAbstractItemView& view) {
    QAbstractItemModel* m = view.model();
    // The property remembers the model already connected; without this test each new filter would
    // add another set of connections.
    if (!m || view.property(kFilteredModelProperty).value<QObject*>() == m)
        return;
    view.setProperty(kFilteredModelProperty, QVariant::fromValue<QObject*>(m));
    QAbstractItemView* v = &view;
    const auto reapply = [v] {
        // The connections outlive the filters, so after clearing them a reload must not touch rows
        // hidden by other means.
        if (!v->property(kFilterProperty).toMap().isEmpty())
            applyFilters(*v);
    };
    // The view is the context object, so these connections end with it and the captured pointer is
    // not used after that.
    QObject::connect(m, &QAbstractItemModel::modelReset, v, reapply);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, v, reapply);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, v, reapply);
}

void chooseFilter(QTableView& view, int column, const QPoint& where) {
    QStringList values;
    const QAbstractItemModel* m = view.model();
    // Goes over hidden rows too, so a column already filtered still offers its other values.
    for (int r = 0, count = m ? m->rowCount() : 0; r < count; ++r) {
        const QString text = cellDisplayText(view, m->index(r, column));
        if (!values.contains(text))
            values << text;
    }
    QMenu menu(&view);
    QAction* all = menu.addAction(QStringLiteral("(Todos)"));
    menu.addSeparator();
    for (const QString& value : values)
        menu.addAction(value);
    const QAction* chosen = menu.exec(where);
    if (chosen)
        setColumnFilter(view, column, chosen == all ? QStringList() : QStringList{chosen->text()});
}

}  // namespace

QString cellDisplayText(const QAbstractItemView& view, const QModelIndex& index) {
    const QVariant value = index.data(Qt::DisplayRole);
    if (!value.isValid())
        return {};
    // The delegate may format the value, for instance a number by the view's locale; a delegate of
    // another kind leaves the plain conversion.
    if (const auto* delegate = qobject_cast<const QStyledItemDelegate*>(view.itemDelegateForIndex(index)))
        return delegate->displayText(value, view.locale());
    return value.toString();
}

// Tries the shown text first, then the edit value, then the check state, so a caller may name a
// cell in whichever form it knows.
bool cellHolds(const QAbstractItemView& view, const QModelIndex& index, const QString& value) {
    if (cellDisplayText(view, index) == value)
        return true;
    const QVariant raw = index.data(Qt::EditRole);
    if (raw.isValid() && !raw.isNull() && raw.toString() == value)
        return true;
    const QVariant check = index.data(Qt::CheckStateRole);
    // A partly checked box counts as "0", since only Qt::Checked gives "1".
    return check.isValid() && value == (check.toInt() == Qt::Checked ? QLatin1String("1") : QLatin1String("0"));
}

bool isViewRowHidden(const QAbstractItemView& view, int row) {
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return table->isRowHidden(row);
    // A tree numbers rows under a parent, so the view's root index goes along; applyFilters counts
    // rows under the same root.
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return tree->isRowHidden(row, view.rootIndex());
    if (const auto* list = qobject_cast<const QListView*>(&view))
        return list->isRowHidden(row);
    return false;
}

// Other kinds of view are left alone, matching isViewRowHidden, which reports their rows as shown.
void setViewRowHidden(QAbstractItemView& view, int row, bool hidden) {
    if (auto* table = qobject_cast<QTableView*>(&view))
        table->setRowHidden(row, hidden);
    else if (auto* tree = qobject_cast<QTreeView*>(&view))
        tree->setRowHidden(row, view.rootIndex(), hidden);
    else if (auto* list = qobject_cast<QListView*>(&view))
        list->setRowHidden(row, hidden);
}

void setColumnFilter(QAbstractItemView& view, int column, const QStringList& values) {
    QVariantMap filters = view.property(kFilterProperty).toMap();
    // Keys are the column number as text because QVariantMap takes only strings; applyFilters
    // turns them back with toInt.
    if (values.isEmpty())
        filters.remove(QString::number(column));
    else
        filters.insert(QString::number(column), values);
    view.setProperty(kFilterProperty, filters);
    followReloads(view);
    applyFilters(view);
}

void clearColumnFilters(QAbstractItemView& view) {
    // An invalid QVariant removes the dynamic property, and the map then reads as empty.
    view.setProperty(kFilterProperty, QVariant());
    applyFilters(view);
}

void enableColumnFilterMenu(QTableView& view, std::function<bool(int column)> filterable) {
    QHeaderView* header = view.horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The handler checks this pointer before it uses the view.
    QPointer<QTableView> v(&view);
    QObject::connect(header, &QHeaderView::customContextMenuRequested, &view,
                     [v, header, filterable = std::move(filterable)](const QPoint& pos) {
        const int column = header->logicalIndexAt(pos);
        if (v && column >= 0 && (!filterable || filterable(column)))
            chooseFilter(*v, column, header->mapToGlobal(pos));
    });
}

}  // namespace platform::ui
