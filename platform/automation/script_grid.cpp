#include "platform/automation/script_grid.h"

#include "platform/ui/item_roles.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>
#include <QVariantMap>

#include <algorithm>

namespace platform::automation {

namespace {

// The driver's column filters live on the view, so later commands and windows see them.
constexpr char kFilterProperty[] = "_tarvo_script_filter";
// The model whose reloads put the filters back on.
constexpr char kFilteredModelProperty[] = "_tarvo_script_filtered_model";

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
        if (list->modelColumn() < count)
            columns << list->modelColumn();
        return columns;
    }
    if (const QHeaderView* header = columnHeader(view_)) {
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

QString ScriptGrid::displayText(const QModelIndex& index) const {
    const QVariant value = index.data(Qt::DisplayRole);
    if (!value.isValid())
        return {};
    if (const auto* delegate = qobject_cast<const QStyledItemDelegate*>(view_.itemDelegateForIndex(index)))
        return delegate->displayText(value, view_.locale());
    return value.toString();
}

QString ScriptGrid::text(int row, int column) const {
    const QModelIndex i = index(row, column);
    const QString shown = displayText(i);
    const QVariant check = i.data(Qt::CheckStateRole);
    if (!check.isValid())
        return shown;
    const QString mark = check.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return shown.isEmpty() ? mark : mark + QLatin1Char(' ') + shown;
}

bool ScriptGrid::holds(int row, int column, const QString& value) const {
    const QModelIndex i = index(row, column);
    if (displayText(i) == value)
        return true;
    const QVariant raw = i.data(Qt::EditRole);
    if (raw.isValid() && !raw.isNull() && raw.toString() == value)
        return true;
    const QVariant check = i.data(Qt::CheckStateRole);
    return check.isValid() && value == (check.toInt() == Qt::Checked ? QLatin1String("1") : QLatin1String("0"));
}

int ScriptGrid::checkColumn(int row) const {
    for (const int c : visibleColumns())
        if (index(row, c).data(Qt::CheckStateRole).isValid())
            return c;
    return -1;
}

bool ScriptGrid::canFilter() const {
    return qobject_cast<QTableView*>(&view_) || qobject_cast<QTreeView*>(&view_) || qobject_cast<QListView*>(&view_);
}

bool ScriptGrid::isRowHidden(int row) const {
    if (const auto* table = qobject_cast<const QTableView*>(&view_))
        return table->isRowHidden(row);
    if (const auto* tree = qobject_cast<const QTreeView*>(&view_))
        return tree->isRowHidden(row, view_.rootIndex());
    if (const auto* list = qobject_cast<const QListView*>(&view_))
        return list->isRowHidden(row);
    return false;
}

void ScriptGrid::setRowHidden(int row, bool hidden) {
    if (auto* table = qobject_cast<QTableView*>(&view_))
        table->setRowHidden(row, hidden);
    else if (auto* tree = qobject_cast<QTreeView*>(&view_))
        tree->setRowHidden(row, view_.rootIndex(), hidden);
    else if (auto* list = qobject_cast<QListView*>(&view_))
        list->setRowHidden(row, hidden);
}

void ScriptGrid::setFilter(int column, const QStringList& values) {
    QVariantMap filters = view_.property(kFilterProperty).toMap();
    if (values.isEmpty())
        filters.remove(QString::number(column));
    else
        filters.insert(QString::number(column), values);
    view_.setProperty(kFilterProperty, filters);
    followReloads();
    applyFilters();
}

// A reload shows every row again (the view forgets hidden rows), so the filters go back on.
void ScriptGrid::followReloads() {
    QAbstractItemModel* m = model();
    if (!m || view_.property(kFilteredModelProperty).value<QObject*>() == m)
        return;
    view_.setProperty(kFilteredModelProperty, QVariant::fromValue<QObject*>(m));
    QAbstractItemView* view = &view_;
    const auto reapply = [view] {
        if (!view->property(kFilterProperty).toMap().isEmpty())
            ScriptGrid(*view).applyFilters();
    };
    QObject::connect(m, &QAbstractItemModel::modelReset, view, reapply);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, view, reapply);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, view, reapply);
}

void ScriptGrid::clearFilters() {
    view_.setProperty(kFilterProperty, QVariant());
    applyFilters();
}

void ScriptGrid::applyFilters() {
    const QVariantMap filters = view_.property(kFilterProperty).toMap();
    for (int r = 0, count = rowCount(); r < count; ++r) {
        bool shown = true;
        for (auto f = filters.cbegin(); shown && f != filters.cend(); ++f) {
            const int c = f.key().toInt();
            const QStringList values = f.value().toStringList();
            shown = std::any_of(values.cbegin(), values.cend(), [&](const QString& v) { return holds(r, c, v); });
        }
        setRowHidden(r, !shown);
    }
}

}  // namespace platform::automation
