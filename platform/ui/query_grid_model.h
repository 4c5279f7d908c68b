#pragma once
// A table model over a Query's rows or a MemoryTable's: display formats per column, captions, hidden
// columns (ROWID always), an optional check column kept in memory, row colours by a rule. The
// lookups, the route screen's grids and the other list screens put it under a QTableView. Detail lists
// edit in place: columns given an editor kind write to the query's current row (QueryGridDelegate
// gives the editors), and rows the query inserts or deletes show at once.

#include "core/error.h"
#include "db/query.h"
#include "ui/memory_table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class QTableView;

namespace platform::ui {

// How a column edits in place. None: read only. Date: "99/99/9999" typed over a mask. MemoView: the
// whole text in a read-only memo pop-up (436 x 160, vertical scroll bar) over the cell.
enum class ColumnEditor { None, Text, Number, Check, List, Button, Date, MemoView };

struct RowStyle {
    QColor text;        // invalid: the view's own
    QColor background;  // invalid: the view's own
};

class TARVO_PLATFORM_EXPORT QueryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Given a query row, how the row is drawn.
    using RowStyleRule = std::function<RowStyle(int queryRow)>;

    explicit QueryGridModel(QObject* parent = nullptr);
    ~QueryGridModel() override;

    // The query shown; not owned. Call reload() whenever it was opened, reopened or closed: until
    // then the model keeps the rows and columns it last read.
    void setQuery(db::Query* query);
    db::Query* query() const { return query_; }

    // A table held in memory instead of a query; not owned. Rows it appends, changes or clears show
    // at once, without reload().
    void setTable(MemoryTable* table);
    MemoryTable* table() const { return table_; }

    // Reads the query's columns and row count again; the marks of the check column start over
    // (from the seed field when there is one, else unchecked).
    void reload();

    // ---- Columns. Settings are by field name (any letter case) and outlive reload().

    // Hidden fields are neither shown nor counted among the model's columns. ROWID is always hidden.
    void setHidden(const QString& field, bool hidden = true);
    // Hides every shown field but `fields` (any letter case), in one reset of the views.
    void hideAllBut(const QStringList& fields);
    bool isHidden(const QString& field) const;
    // The header text; the field name when none was given.
    void setCaption(const QString& field, const QString& caption);
    // A display mask: formatFloat for numbers ("#,0.00"), formatDateTime for dates ("dd/mm/yyyy hh:nn").
    // Without one: dates "dd/mm/yyyy" (plus " hh:nn:ss" when a date-time has a time), numbers with a
    // decimal comma, text as it is.
    void setDisplayFormat(const QString& field, const QString& mask);

    // The query field shown in model column `column`; -1 for the check column or out of range.
    int fieldIndex(int column) const;
    QString fieldName(int column) const;
    // The model column showing `field`; -1 when hidden or missing.
    int columnOf(const QString& field) const;
    // Names of the shown fields, in column order (the check column not included).
    QStringList shownFields() const;

    // ---- Check column: the first column when on. Marks live only in this model, keyed by query row.

    // `seedField` (optional): a 0/1 field of the query whose value gives a row's first mark; it is
    // hidden while the check column is on.
    void setCheckColumn(bool on, const QString& seedField = {});
    bool hasCheckColumn() const { return checkable_; }
    int checkColumn() const { return checkable_ ? 0 : -1; }
    void setCheckCaption(const QString& caption);

    bool isChecked(int queryRow) const;
    void setChecked(int queryRow, bool checked);
    void setAllChecked(bool checked);
    void invertChecks();
    // Query rows with a mark, in query order.
    QList<int> checkedRows() const;

    // ---- Row colours.
    void setRowStyleRule(RowStyleRule rule);

    // ---- Editing in place (by field name). Check stores 1/0; List shows the text of the stored
    // value and chooses among the pairs; Button shows the field and signals buttonClicked.
    void setColumnEditor(const QString& field, ColumnEditor editor);
    ColumnEditor columnEditor(int column) const;
    void setListItems(const QString& field, const QList<QPair<QVariant, QString>>& items);
    QList<QPair<QVariant, QString>> listItems(int column) const;
    void clickButton(int queryRow, int column);

    // ---- QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows.
    QString displayText(int queryRow, int field) const;

    // The query row behind an index of this model or of proxies stacked on it; -1 when none.
    static int queryRowOf(const QModelIndex& index);

signals:
    void checksChanged();
    void buttonClicked(int queryRow, const QString& field);

private:
    void rebuildColumns();
    void seedMarks();
    bool hiddenField(const QString& upperName) const;
    bool seedsChecks(const QString& upperName) const;
    bool sourceActive() const;
    QVariant sourceValue(int row, int field) const;
    int sourceFieldIndex(const QString& name) const;
    void tableRowsAppended(int first, int last);

    void observe();
    bool writeCell(int queryRow, int field, const QVariant& value);

    db::Query* query_ = nullptr;
    MemoryTable* table_ = nullptr;
    int observer_ = 0;
    QHash<QString, ColumnEditor> editors_;
    QHash<QString, QList<QPair<QVariant, QString>>> lists_;
    QList<db::Column> fields_;   // as read by the last reload()
    int rows_ = 0;
    QList<int> shown_;           // model data column -> query field
    QSet<QString> hidden_;       // upper case
    QHash<QString, QString> captions_;
    QHash<QString, QString> formats_;
    bool checkable_ = false;
    QString seedField_;          // upper case
    QString checkCaption_;
    QList<bool> marks_;
    RowStyleRule rowStyle_;
};

// The editors of the model's editing columns: a line edit for text and numbers, a combo for a list.
// A click on a Button cell signals the model's buttonClicked.
class TARVO_PLATFORM_EXPORT QueryGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    // An editor losing the focus while another control of the window is being left neither
    // writes nor closes.
    bool eventFilter(QObject* object, QEvent* event) override;
    // Writes a cell as its editor is left: a refusal (any exception) takes the focus back to the
    // grid and its message goes to the sink; other controls are not left meanwhile (ControlExit).
    void leaveCell(QWidget* editor, const std::function<void()>& write) const;
};

// A detail list: whole rows selected, columns fitted to the width, the editors above, and the
// title's click to `onTitleClick` (the column of the model).
TARVO_PLATFORM_EXPORT void setUpEditingGrid(QTableView& view, QueryGridModel& model,
                                            std::function<void(int column)> onTitleClick = {});

// How a view sizes its columns: each to its contents, or all together to the view's width.
enum class ColumnFit { ToContents, ToWidth };
TARVO_PLATFORM_EXPORT void fitColumns(QTableView& view, ColumnFit fit);

// The query row under the view's current index; -1 when none.
TARVO_PLATFORM_EXPORT int currentQueryRow(const QTableView& view);
// Makes `queryRow` the view's current row (and selects it); false when the view does not show it.
TARVO_PLATFORM_EXPORT bool setCurrentQueryRow(QTableView& view, int queryRow);
// The query rows behind the rows `view` shows (those no column filter hides), in the view's order.
TARVO_PLATFORM_EXPORT QList<int> shownQueryRows(const QTableView& view);
// Keeps the query's cursor on the view's current row, and, after each reload of the model, the
// view's current row on the query's cursor. Call after view.setModel(); the view's model must be
// `model` or a proxy over it.
TARVO_PLATFORM_EXPORT void followQueryCursor(QTableView& view, QueryGridModel& model);

}  // namespace platform::ui
