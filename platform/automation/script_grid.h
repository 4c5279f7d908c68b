#pragma once
// A grid as the screen driver sees it: the columns and rows a person sees in a QAbstractItemView
// (table, tree or list) over any model, in view order, with the text of each cell. Internal to
// the platform library.

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QAbstractItemView;

namespace platform::automation {

class ScriptGrid {
public:
    explicit ScriptGrid(QAbstractItemView& view);

    QAbstractItemView& view() const { return view_; }
    QAbstractItemModel* model() const;

    // The columns the view shows, in view order.
    QList<int> visibleColumns() const;
    // The rows the view shows (top level), in view order.
    QList<int> shownRows() const;
    int rowCount() const;

    // The column of a field: its name (FieldNameRole of the header), else its caption, both
    // case-insensitive; -1 when the model has none.
    int column(const QString& field) const;
    QString caption(int column) const;
    QModelIndex index(int row, int column) const;

    // What a person reads in the cell: a check box as 0 or 1 (then a blank and the text, when the
    // cell has text too); the text as the view's delegate shows it.
    QString text(int row, int column) const;
    // The cell reads `value`: as shown, as its raw value, or as its check box's 0 or 1.
    bool holds(int row, int column, const QString& value) const;
    // The first shown column of the row with a check box; -1 when none.
    int checkColumn(int row) const;

    // Column filters: a row is shown when each filtered field holds one of its values. An empty
    // `values` drops the field's filter; clearFilters() shows every row again.
    bool canFilter() const;
    void setFilter(int column, const QStringList& values);
    void clearFilters();

private:
    QString displayText(const QModelIndex& index) const;
    bool isRowHidden(int row) const;

    QAbstractItemView& view_;
};

}  // namespace platform::automation
