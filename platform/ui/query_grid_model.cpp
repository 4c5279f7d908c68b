/*
 * Feeds a table view from a query or an in-memory table and turns edits in the view into writes on
 * the query's current row. reload() copies the source's columns and row count into the model,
 * while cell values are read from the source on demand; from those columns a list of shown fields
 * is built, which translates model columns to query fields. An observer on the query, or signals
 * from the table, keep rows and marks in step between reloads. The delegate picks an editor by
 * column kind and hands the result to setData(), with refusals caught as the cell is left. The
 * free functions at the end work on views, mapping through stacked proxies down to the grid model
 * and tying the view's current row to the query's cursor.
 */
#include "ui/query_grid_model.h"

#include "ui/item_roles.h"

#include "core/value_kind.h"
#include "text/date_format.h"
#include "text/display.h"
#include "text/number_format.h"
#include "ui/control_exit.h"
#include "ui/date_edit.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

namespace platform::ui {

namespace {

// Upper case, because hiddenField() compares it with names already turned to upper case.
const QString kRowId = QStringLiteral("ROWID");

bool isNumber(db::FieldType type) { return type == db::FieldType::Integer || type == db::FieldType::Float; }

bool isDate(db::FieldType type) { return type == db::FieldType::Date || type == db::FieldType::DateTime; }

// Marked means the value converts to exactly 1: the number 1 and the text "1" count, while 0, 2,
// null and text that is not a number do not.
bool isMarked(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok && n == 1;
}

// The chain of models from the view's down to the first that is not a proxy.
QList<const QAbstractItemModel*> modelChain(const QAbstractItemModel* top) {
    // The view's own model comes first and the base model last, so callers take last() for the
    // grid and walk backwards to map up. A null top gives an empty list.
    QList<const QAbstractItemModel*> chain;
    for (const QAbstractItemModel* m = top; m;) {
        chain.append(m);
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m);
        m = proxy ? proxy->sourceModel() : nullptr;
    }
    return chain;
}

}  // namespace

QueryGridModel::QueryGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The observer's lambda holds `this`, so it must be taken off a query that outlives the model.
// Connections to a table end by themselves with the receiving QObject.
QueryGridModel::~QueryGridModel() {
    if (query_)
        query_->removeObserver(observer_);
}

// Lets go of both kinds of source before taking the new one, so query_ and table_ are not set
// together. A null query leaves an empty model after the reload.
void QueryGridModel::setQuery(db::Query* query) {
    if (query_)
        query_->removeObserver(observer_);
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = nullptr;
    query_ = query;
    observe();
    reload();
}

void QueryGridModel::setTable(MemoryTable* table) {
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    if (query_)
        query_->removeObserver(observer_);
    query_ = nullptr;
    table_ = table;
    if (table_) {
        connect(table_, &MemoryTable::rowsAppended, this, &QueryGridModel::tableRowsAppended);
        // The guards keep out rows the views have not been told of, and a model without columns,
        // where the last column would be -1.
        connect(table_, &MemoryTable::rowChanged, this, [this](int row) {
            if (row < rows_ && columnCount() > 0)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        connect(table_, &MemoryTable::cleared, this, &QueryGridModel::reload);
        // The table is not owned. When it dies the model empties itself instead of keeping a
        // dangling pointer.
        connect(table_, &QObject::destroyed, this, [this] { setTable(nullptr); });
    }
    reload();
}

void QueryGridModel::tableRowsAppended(int first, int last) {
    // Views require the row count to change between the begin and end calls. With 3 rows and an
    // append of 3 to 4, rows_ becomes 5; the first three marks stay and the new two start
    // unmarked.
    beginInsertRows({}, first, last);
    rows_ = last + 1;
    marks_.resize(rows_, false);
    endInsertRows();
}

// A table counts as active whenever it is set; a query must also be open.
bool QueryGridModel::sourceActive() const { return table_ || (query_ && query_->Active()); }

QVariant QueryGridModel::sourceValue(int row, int field) const {
    if (table_)
        return table_->value(row, field);
    return query_ ? query_->value(row, field) : QVariant();
}

int QueryGridModel::sourceFieldIndex(const QString& name) const {
    if (table_)
        return table_->FieldIndex(name);
    return query_ ? query_->FieldIndex(name) : -1;
}

// Rows inserted or deleted and values written show at once; opening and closing wait for reload().
void QueryGridModel::observe() {
    if (!query_)
        return;
    observer_ = query_->addObserver([this](db::Query::Change change, int) {
        switch (change) {
        // query_ is cleared before reload() so that neither the reload nor the destructor touches
        // the dying query.
        case db::Query::Change::Destroyed:
            query_ = nullptr;
            reload();
            break;
        // Just the row count is read again; the columns stay as reload() left them. marks_ is
        // resized with it because data() indexes marks_ by row without a check of its own.
        case db::Query::Change::Rows: {
            beginResetModel();
            rows_ = query_->Active() ? query_->RecordCount() : 0;
            marks_.resize(rows_);
            endResetModel();
            break;
        }
        // The whole current row is announced, not one cell, and without a role list, so colours
        // from the row style rule are asked for again too.
        case db::Query::Change::Field:
            if (query_->row() >= 0 && query_->row() < rows_ && columnCount() > 0)
                emit dataChanged(index(query_->row(), 0), index(query_->row(), columnCount() - 1));
            break;
        default:
            break;
        }
    });
}

// Keyed by upper-case name rather than by column, so the setting holds when columns are hidden,
// shown or reloaded.
void QueryGridModel::setColumnEditor(const QString& field, ColumnEditor editor) { editors_.insert(field.toUpper(), editor); }

// The check column has no field behind it and so reports None, as does a field that was given no
// editor. setData() depends on this to tell the two kinds of column apart.
ColumnEditor QueryGridModel::columnEditor(int column) const {
    const int f = fieldIndex(column);
    return f >= 0 ? editors_.value(fields_[f].name.toUpper(), ColumnEditor::None) : ColumnEditor::None;
}

void QueryGridModel::setListItems(const QString& field, const QList<QPair<QVariant, QString>>& items) {
    lists_.insert(field.toUpper(), items);
}

QList<QPair<QVariant, QString>> QueryGridModel::listItems(int column) const {
    const int f = fieldIndex(column);
    return f >= 0 ? lists_.value(fields_[f].name.toUpper()) : QList<QPair<QVariant, QString>>();
}

// Column kind and row are tested here, so listeners receive a row within the model and the name of
// a Button field.
void QueryGridModel::clickButton(int queryRow, int column) {
    if (columnEditor(column) == ColumnEditor::Button && queryRow >= 0 && queryRow < rows_)
        emit buttonClicked(queryRow, fieldName(column));
}

// Writes to a query alone; with a table as source query_ is null and the write is refused. `field`
// must be a valid index into fields_, which setData() ensures by calling this for columns that
// have an editor. The row is tested against the query's live count, not rows_, which may be older.
bool QueryGridModel::writeCell(int queryRow, int field, const QVariant& value) {
    if (!query_ || !query_->Active() || queryRow < 0 || queryRow >= query_->RecordCount())
        return false;
    // The move comes first because Fields() addresses the current row. Edit() is then needed just
    // from Browse; a row already being inserted or edited keeps its state. The record is not
    // posted here.
    query_->MoveTo(queryRow);
    if (query_->State() == db::DataSetState::Browse)
        query_->Edit();
    // Text typed for a numeric field is parsed first. " 12 " is trimmed and parsed as 12, blank
    // text becomes an empty value, and "abc" throws before the field is touched. `ok` starts true
    // so that the blank case is not taken for a failure.
    QVariant v = value;
    if (v.typeId() == QMetaType::QString && isNumber(fields_[field].type)) {
        const QString typed = v.toString().trimmed();
        bool ok = true;
        v = typed.isEmpty() ? QVariant() : QVariant(text::parseNumber(typed, &ok));
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor numérico válido.").arg(typed));
    }
    query_->Fields(field).setValue(v);
    return true;
}

// The order matters: rebuildColumns() reads fields_, and seedMarks() sizes the marks by rows_.
// Everything sits inside one reset, so views do not see new columns with old rows.
void QueryGridModel::reload() {
    beginResetModel();
    if (table_) {
        fields_ = table_->columns();
        rows_ = table_->RecordCount();
    } else if (query_ && query_->Active()) {
        fields_ = query_->columns();
        rows_ = query_->RecordCount();
    } else {
        fields_.clear();
        rows_ = 0;
    }
    rebuildColumns();
    seedMarks();
    endResetModel();
}

// The list is filled with unchecked marks before the early return, so its length equals rows_ even
// without a seed field.
void QueryGridModel::seedMarks() {
    marks_ = QList<bool>(rows_, false);
    if (!checkable_ || seedField_.isEmpty() || !sourceActive())
        return;
    // Looked up in the source and not among the shown columns, since the seed field is itself
    // hidden while the check column is on.
    const int seed = sourceFieldIndex(seedField_);
    if (seed >= 0)
        for (int r = 0; r < rows_; ++r)
            marks_[r] = isMarked(sourceValue(r, seed));
}

// Expects an upper-case name, as the stored names are upper case and the comparison is exact.
bool QueryGridModel::hiddenField(const QString& upperName) const {
    return upperName == kRowId || hidden_.contains(upperName) || seedsChecks(upperName);
}

bool QueryGridModel::seedsChecks(const QString& upperName) const {
    return checkable_ && !seedField_.isEmpty() && upperName == seedField_;
}

// Builds the map from data column to field. Fields ROWID, CODE, NAME give shown_ = [1, 2]. This
// changes the column count, so callers must be inside a model reset.
void QueryGridModel::rebuildColumns() {
    shown_.clear();
    for (int i = 0; i < fields_.size(); ++i)
        if (!hiddenField(fields_[i].name.toUpper()))
            shown_.append(i);
}

// A setting that is already in place returns before the reset, sparing the views their selection
// and current cell.
void QueryGridModel::setHidden(const QString& field, bool hidden) {
    const QString name = field.toUpper();
    if (hidden == hidden_.contains(name))
        return;
    beginResetModel();
    if (hidden)
        hidden_.insert(name);
    else
        hidden_.remove(name);
    rebuildColumns();
    endResetModel();
}

// Adds to the hidden names and does not bring back a field hidden earlier, even when it is listed
// in `fields`. It works from the columns shown at the moment, so a field that first appears in a
// later reload is not hidden by it.
void QueryGridModel::hideAllBut(const QStringList& fields) {
    QSet<QString> kept;
    for (const QString& field : fields)
        kept.insert(field.toUpper());
    beginResetModel();
    for (int f : std::as_const(shown_)) {
        const QString name = fields_[f].name.toUpper();
        if (!kept.contains(name))
            hidden_.insert(name);
    }
    rebuildColumns();
    endResetModel();
}

bool QueryGridModel::isHidden(const QString& field) const { return hiddenField(field.toUpper()); }

// The field may be hidden or not loaded yet, so its column is not looked up; the whole header is
// announced instead.
void QueryGridModel::setCaption(const QString& field, const QString& caption) {
    captions_.insert(field.toUpper(), caption);
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void QueryGridModel::setDisplayFormat(const QString& field, const QString& mask) {
    formats_.insert(field.toUpper(), mask);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

// With a check column and shown_ = [1, 2], column 0 becomes -1 and has no field, column 1 gives
// field 1 and column 2 gives field 2. Without the check column, column 0 gives field 1.
int QueryGridModel::fieldIndex(int column) const {
    const int data = checkable_ ? column - 1 : column;
    return data >= 0 && data < shown_.size() ? shown_[data] : -1;
}

QString QueryGridModel::fieldName(int column) const {
    const int f = fieldIndex(column);
    return f >= 0 ? fields_[f].name : QString();
}

// The inverse of fieldIndex(): the position in shown_, moved one to the right when the check
// column is on.
int QueryGridModel::columnOf(const QString& field) const {
    for (int c = 0; c < shown_.size(); ++c)
        if (fields_[shown_[c]].name.compare(field, Qt::CaseInsensitive) == 0)
            return checkable_ ? c + 1 : c;
    return -1;
}

QStringList QueryGridModel::shownFields() const {
    QStringList names;
    for (int f : shown_)
        names.append(fields_[f].name);
    return names;
}

// The column count changes and the seed field may appear or vanish, hence a full reset. Both
// settings must be stored before rebuildColumns(), which reads them through hiddenField(). Earlier
// marks are dropped and seeded anew.
void QueryGridModel::setCheckColumn(bool on, const QString& seedField) {
    beginResetModel();
    checkable_ = on;
    seedField_ = seedField.toUpper();
    rebuildColumns();
    seedMarks();
    endResetModel();
}

void QueryGridModel::setCheckCaption(const QString& caption) {
    checkCaption_ = caption;
    if (checkable_)
        emit headerDataChanged(Qt::Horizontal, 0, 0);
}

bool QueryGridModel::isChecked(int queryRow) const {
    return queryRow >= 0 && queryRow < marks_.size() && marks_[queryRow];
}

// An unchanged mark sends no signal, so a checksChanged() handler that sets the same mark again
// does not loop. Marks can be set while the check column is off; there is then no cell to repaint,
// but checksChanged() is still sent.
void QueryGridModel::setChecked(int queryRow, bool checked) {
    if (queryRow < 0 || queryRow >= marks_.size() || marks_[queryRow] == checked)
        return;
    marks_[queryRow] = checked;
    if (checkable_) {
        const QModelIndex cell = index(queryRow, 0);
        emit dataChanged(cell, cell, {Qt::CheckStateRole});
    }
    emit checksChanged();
}

// One checksChanged() covers the whole change, however many rows there are, and it is sent even
// when no mark differs.
void QueryGridModel::setAllChecked(bool checked) {
    marks_.fill(checked);
    if (checkable_ && rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, 0), {Qt::CheckStateRole});
    emit checksChanged();
}

void QueryGridModel::invertChecks() {
    // Taken by reference so that the marks themselves are flipped and not copies of them.
    for (bool& m : marks_)
        m = !m;
    if (checkable_ && rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, 0), {Qt::CheckStateRole});
    emit checksChanged();
}

QList<int> QueryGridModel::checkedRows() const {
    QList<int> rows;
    for (int r = 0; r < marks_.size(); ++r)
        if (marks_[r])
            rows.append(r);
    return rows;
}

// Colours are not stored: data() calls the rule again for each colour role it is asked for, so the
// rule should be quick. Replacing it asks the views to fetch colours afresh.
void QueryGridModel::setRowStyleRule(RowStyleRule rule) {
    rowStyle_ = std::move(rule);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::BackgroundRole});
}

// A valid parent gets 0 rows because a table has no children; Qt's tree-aware code relies on that.
int QueryGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int QueryGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return int(shown_.size()) + (checkable_ ? 1 : 0);
}

// `field` is an index into the query's fields, not a model column; fieldIndex() converts between
// them.
QString QueryGridModel::displayText(int queryRow, int field) const {
    if ((!query_ && !table_) || field < 0 || field >= fields_.size())
        return {};
    const QVariant v = sourceValue(queryRow, field);
    if (!v.isValid() || v.isNull())
        return {};
    const db::FieldType type = fields_[field].type;
    const QString mask = formats_.value(fields_[field].name.toUpper());
    // Formatting needs both the declared type and the kind of value actually held. A text field
    // holding "00123" keeps its zeros, and a date field whose value is not a date-time falls
    // through to its plain text.
    const ValueKind kind = valueKind(v);
    const bool dateValue = isDate(type) && kind == ValueKind::DateTime;
    // A pure date without a mask shows no time, even if the value carries one. Date-times, and
    // dates with a mask, go on to the general formatter.
    if (dateValue && type == db::FieldType::Date && mask.isEmpty())
        return text::dateToStr(v.toDateTime());
    if (dateValue || (isNumber(type) && (kind == ValueKind::Integer || kind == ValueKind::Float)))
        return text::displayText(v, mask);
    // Reached after the null test, so an empty blob shows blank and a filled one shows the
    // placeholder.
    if (type == db::FieldType::Blob)
        return QStringLiteral("(BLOB)");
    return v.toString();
}

QVariant QueryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount())
        return {};
    const int row = index.row();
    // Handled before the columns are told apart, so the check column takes the row's colours too.
    // An invalid colour returns an empty value, which leaves the view's own colour in force.
    if (role == Qt::ForegroundRole || role == Qt::BackgroundRole) {
        if (!rowStyle_)
            return {};
        const RowStyle style = rowStyle_(row);
        const QColor& colour = role == Qt::ForegroundRole ? style.text : style.background;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    if (checkable_ && index.column() == 0) {
        if (role == Qt::CheckStateRole)
            return marks_[row] ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    const ColumnEditor editor = columnEditor(index.column());
    if (editor == ColumnEditor::Check) {
        if (role == Qt::CheckStateRole)
            return isMarked(sourceValue(row, field)) ? Qt::Checked : Qt::Unchecked;
        // Without this the stored 1 or 0 would be drawn next to the check box.
        if (role == Qt::DisplayRole)
            return {};
    }
    // Values are compared by their display text, so a stored number can match a list key held as
    // another type. A value missing from the list is shown as it would be without one.
    if (editor == ColumnEditor::List && role == Qt::DisplayRole) {
        const QVariant stored = sourceValue(row, field);
        for (const auto& [value, text] : lists_.value(fields_[field].name.toUpper()))
            if (stored.isValid() && text::displayText(value) == text::displayText(stored))
                return text;
        return displayText(row, field);
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, field);
    case Qt::EditRole:
        return sourceValue(row, field);
    case Qt::TextAlignmentRole:
        return int((isNumber(fields_[field].type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool QueryGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rows_)
        return false;
    // Columns with an editor write to the query; what is left below is the check column, whose
    // marks stay in memory, and read-only columns, which refuse.
    if (const ColumnEditor editor = columnEditor(index.column()); editor != ColumnEditor::None) {
        const int field = fieldIndex(index.column());
        // A check box reports its state under CheckStateRole, and the field receives 1 or 0. A
        // partly checked state stores 0.
        if (editor == ColumnEditor::Check && role == Qt::CheckStateRole)
            return writeCell(index.row(), field, value.toInt() == Qt::Checked ? 1 : 0);
        if (role != Qt::EditRole || editor == ColumnEditor::Button || editor == ColumnEditor::Check)
            return false;
        return writeCell(index.row(), field, value);
    }
    if (!checkable_ || index.column() != 0)
        return false;
    if (role != Qt::CheckStateRole && role != Qt::EditRole)
        return false;
    const bool checked = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
    setChecked(index.row(), checked);
    return true;
}

// Row headers number from 1. For columns, FieldNameRole gives the field's name even where a
// caption replaces it on screen; the check column has no such name and returns an empty value.
QVariant QueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role != Qt::DisplayRole && role != FieldNameRole)
        return {};
    if (checkable_ && section == 0)
        return role == Qt::DisplayRole ? QVariant(checkCaption_) : QVariant();
    const int field = fieldIndex(section);
    if (field < 0)
        return {};
    const QString& name = fields_[field].name;
    return role == FieldNameRole ? name : captions_.value(name.toUpper(), name);
}

Qt::ItemFlags QueryGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkable_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    // Check columns are checkable but not editable, so a click toggles the box and opens no
    // editor. Button columns get neither flag; their clicks are picked up in the delegate's
    // editorEvent().
    switch (columnEditor(index.column())) {
    case ColumnEditor::Check:
        f |= Qt::ItemIsUserCheckable;
        break;
    case ColumnEditor::Text:
    case ColumnEditor::Number:
    case ColumnEditor::List:
    case ColumnEditor::Date:
    case ColumnEditor::MemoView:
        f |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return f;
}

// Steps down one proxy at a time. If a sorting proxy shows query row 4 at the top, its index for
// row 0 gives 4. A chain that does not end in a QueryGridModel gives -1.
int QueryGridModel::queryRowOf(const QModelIndex& index) {
    QModelIndex i = index;
    while (i.isValid()) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(i.model());
        if (!proxy)
            break;
        i = proxy->mapToSource(i);
    }
    return i.isValid() && qobject_cast<const QueryGridModel*>(i.model()) ? i.row() : -1;
}

// ---- Editors

namespace {

constexpr QSize kMemoViewSize{436, 160};

// Returns null when the base model is of another class; the delegate then falls back to the
// standard behaviour.
const QueryGridModel* gridOf(const QModelIndex& index) {
    const auto chain = modelChain(index.model());
    return chain.isEmpty() ? nullptr : qobject_cast<const QueryGridModel*>(chain.last());
}

// The index in the grid model itself.
QModelIndex sourceIndex(QModelIndex index) {
    // An index that becomes invalid on the way has no model, which ends the loop, so the result
    // may be invalid.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
        index = proxy->mapToSource(index);
    return index;
}

}  // namespace

// The column kind is looked up with the source cell, because a proxy may order columns differently
// from the grid.
QWidget* QueryGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const QueryGridModel* grid = gridOf(index);
    const QModelIndex cell = sourceIndex(index);
    if (grid && grid->columnEditor(cell.column()) == ColumnEditor::List) {
        auto* combo = new QComboBox(parent);
        // The label is the visible text and the stored value travels as item data, which
        // setModelData() reads back.
        for (const auto& [value, text] : grid->listItems(cell.column()))
            combo->addItem(text, value);
        return combo;
    }
    if (grid && (grid->columnEditor(cell.column()) == ColumnEditor::Text ||
                 grid->columnEditor(cell.column()) == ColumnEditor::Number))
        return new QLineEdit(parent);
    if (grid && grid->columnEditor(cell.column()) == ColumnEditor::Date)
        return new DateEdit(parent);
    if (grid && grid->columnEditor(cell.column()) == ColumnEditor::MemoView) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setReadOnly(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setFixedSize(kMemoViewSize);
        return memo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void QueryGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    // The memo is larger than its cell. It is anchored at the cell's top left corner and raised so
    // that neighbouring widgets do not cover it.
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        editor->setGeometry(QRect(option.rect.topLeft(), kMemoViewSize));
        editor->raise();
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

// The branch is chosen by the editor's class, not by the column kind, and setModelData() does the
// same; a new kind of editor needs a branch in both.
void QueryGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* date = qobject_cast<DateEdit*>(editor)) {
        date->setDate(index.data(Qt::EditRole).toDate());
        return;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(index.data(Qt::EditRole).toString());
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QVariant stored = index.data(Qt::EditRole);
        // Stays -1 when the stored value matches no item, so the combo shows no choice instead of
        // a wrong one. The first match wins.
        int chosen = -1;
        for (int i = 0; i < combo->count() && chosen < 0; ++i)
            if (stored.isValid() && text::displayText(combo->itemData(i)) == text::displayText(stored))
                chosen = i;
        combo->setCurrentIndex(chosen);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The text comes from the raw value without the column's mask, so the user does not edit
        // mask decoration such as thousands separators.
        line->setText(text::displayText(index.data(Qt::EditRole)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

// The standard filter would commit and close the editor on losing the focus. Returning false skips
// that and still lets the editor process the event.
bool QueryGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::FocusOut && ControlExit::waits(qobject_cast<QWidget*>(object)))
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

void QueryGridDelegate::leaveCell(QWidget* editor, const std::function<void()>& write) const {
    // An editor's parent is the view's viewport, so the climb is needed to reach the view itself.
    // With no view above it, the editor stands in.
    QWidget* grid = editor;
    while (grid && !qobject_cast<QAbstractItemView*>(grid))
        grid = grid->parentWidget();
    if (!grid)
        grid = editor;
    // Lives until the function returns, so it covers the error handling as well as the write; the
    // focus changes made there happen while the exit is still in progress.
    const ControlExit saindo(grid);
    try {
        write();
    } catch (...) {
        // The focus goes back before the message is handled. The exception ends here and does not
        // travel into the Qt code that called the delegate.
        takeFocusBack(grid);
        exceptionSinkFor(editor)->handle(std::current_exception());
    }
}

void QueryGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    leaveCell(editor, [&] {
        if (auto* date = qobject_cast<DateEdit*>(editor)) {
            // Something typed that is not a full date is refused before the model is touched, and
            // leaveCell() reports it. An empty box is a legitimate answer and clears the field.
            if (!date->isEmpty() && !date->date().isValid())
                throw Error(QStringLiteral("'%1' não é uma data válida.").arg(date->text()));
            model->setData(index, date->isEmpty() ? QVariant() : QVariant(date->date()), Qt::EditRole);
        } else if (qobject_cast<QPlainTextEdit*>(editor)) {
            // Read only: nothing to write.
        } else if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentIndex() >= 0 ? combo->currentData() : QVariant(), Qt::EditRole);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            model->setData(index, line->text(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    });
}

void QueryGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QueryGridModel* grid = gridOf(index);
    if (!grid || grid->columnEditor(sourceIndex(index).column()) != ColumnEditor::Button) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // No button widget exists: the style draws a picture of one in the cell, with the field's text
    // as its label. Clicks are recognised separately in editorEvent().
    QStyleOptionButton button;
    button.rect = option.rect;
    button.text = index.data(Qt::DisplayRole).toString();
    button.state = option.state | QStyle::State_Enabled | QStyle::State_Raised;
    // Without a widget in the option, the application's style is used.
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool QueryGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    const QueryGridModel* grid = gridOf(index);
    const QModelIndex cell = sourceIndex(index);
    // The event type is tested before the cast to a mouse event below, which is valid just for
    // mouse events.
    if (grid && grid->columnEditor(cell.column()) == ColumnEditor::Button && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Acts on release inside the cell, so dragging off it before letting go does not count as
        // a click on that cell.
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
            // Indexes hand out their model as const, while sending the signal needs a non-const
            // one. The row and column passed are those of the source cell, so sorting in a proxy
            // does not change which query row is reported.
            auto* target = const_cast<QueryGridModel*>(grid);
            runGuarded(target, [&] { target->clickButton(cell.row(), cell.column()); });
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void setUpEditingGrid(QTableView& view, QueryGridModel& model, std::function<void(int column)> onTitleClick) {
    // Comes first because setModel() gives the view a new selection model, and followQueryCursor()
    // connects to the one in place. A proxy found on the view is replaced by the model itself.
    if (view.model() != &model)
        view.setModel(&model);
    // The view does not take ownership of a delegate; making it the parent frees the delegate with
    // the view. Call this function once per view, as a second call adds another delegate and
    // doubles the connections.
    view.setItemDelegate(new QueryGridDelegate(&view));
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    fitColumns(view, ColumnFit::ToWidth);
    followQueryCursor(view, model);
    if (onTitleClick) {
        view.horizontalHeader()->setSectionsClickable(true);
        QObject::connect(view.horizontalHeader(), &QHeaderView::sectionClicked, &view,
                         guarded(&view, [onTitleClick](int column) { onTitleClick(column); }));
    }
}

// ---- View helpers

void fitColumns(QTableView& view, ColumnFit fit) {
    QHeaderView* header = view.horizontalHeader();
    const auto* model = view.model();
    if (!model)
        return;
    const auto chain = modelChain(model);
    const auto* grid = qobject_cast<const QueryGridModel*>(chain.last());
    // Works on the columns present at the time of the call, so with a closed query there is
    // nothing to size.
    for (int c = 0; c < model->columnCount(); ++c) {
        // Recognised when the grid model sits directly under the view. Behind a proxy column 0 may
        // be something else, so it is sized like the others.
        const bool checkColumn = grid && grid->hasCheckColumn() && chain.size() == 1 && c == 0;
        if (checkColumn)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        else
            header->setSectionResizeMode(c, fit == ColumnFit::ToWidth ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
    // Otherwise the last column would take up the spare width, against the sizes chosen above.
    header->setStretchLastSection(false);
    // A single adjustment: the sections are Interactive, so the user can still drag them
    // afterwards.
    if (fit == ColumnFit::ToContents)
        view.resizeColumnsToContents();
}

int currentQueryRow(const QTableView& view) {
    return QueryGridModel::queryRowOf(view.currentIndex());
}

bool setCurrentQueryRow(QTableView& view, int queryRow) {
    const auto chain = modelChain(view.model());
    const auto* grid = chain.isEmpty() ? nullptr : qobject_cast<const QueryGridModel*>(chain.last());
    if (!grid || queryRow < 0 || queryRow >= grid->rowCount() || grid->columnCount() == 0)
        return false;
    // The current column is kept, so following the query's cursor moves the highlight up or down
    // without jumping sideways.
    int column = 0;
    if (view.currentIndex().isValid())
        column = view.currentIndex().column();
    // Starts in the grid and maps upwards. With a chain of three models k takes 1 and then 0; with
    // the grid alone the loop does not run. A proxy that filters the row out gives an invalid
    // index, and the function returns false.
    QModelIndex i = grid->index(queryRow, 0);
    for (int k = int(chain.size()) - 2; k >= 0 && i.isValid(); --k)
        i = qobject_cast<const QAbstractProxyModel*>(chain[k])->mapFromSource(i);
    if (!i.isValid())
        return false;
    if (column > 0 && column < view.model()->columnCount())
        i = i.sibling(i.row(), column);
    view.selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

QList<int> shownQueryRows(const QTableView& view) {
    QList<int> rows;
    const QAbstractItemModel* m = view.model();
    if (!m)
        return rows;
    const QHeaderView* header = view.verticalHeader();
    const int count = m->rowCount();
    for (int visual = 0; visual < count; ++visual) {
        // Goes through the header so that rows moved by dragging come in the order seen: if row 2
        // was dragged to the top, visual 0 gives logical 2. When the header's count disagrees with
        // the model's, plain row order is used.
        const int logical = header->count() == count ? header->logicalIndex(visual) : visual;
        if (view.isRowHidden(logical))
            continue;
        const int row = QueryGridModel::queryRowOf(m->index(logical, 0));
        if (row >= 0)
            rows << row;
    }
    return rows;
}

// Ties the two cursors in both directions. The view must already have its model, since the
// selection model is read here and a later setModel() would leave this connection on the old one.
void followQueryCursor(QTableView& view, QueryGridModel& model) {
    QPointer<QTableView> v(&view);
    QPointer<QueryGridModel> m(&model);
    QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                     [v, m](const QModelIndex& current) {
                         // The pointers are guarded because view and model may be destroyed
                         // separately. With a table as source there is no query cursor to move.
                         if (!v || !m || !m->query())
                             return;
                         const int row = QueryGridModel::queryRowOf(current);
                         db::Query* q = m->query();
                         // The last test also stops the two directions from chasing each other:
                         // when setCurrentQueryRow() puts the view on the cursor's row, nothing is
                         // left to move.
                         if (row < 0 || !q->Active() || row >= q->RecordCount() || row == q->row())
                             return;
                         // Leaving a row posts it; a refused post keeps the cursor, and the view, there.
                         bool moveu = false;
                         runGuarded(v, [&] {
                             q->MoveTo(row);
                             // Reached when MoveTo() did not throw, so the flag tells afterwards
                             // whether the move went through.
                             moveu = true;
                         });
                         // State is tested again because the move may have run code that closed or
                         // replaced the query. The way back is queued so that the view finishes
                         // its current change of row before being sent to another.
                         if (!moveu && v && m->query() == q && q->Active())
                             QMetaObject::invokeMethod(v, [v, m] {
                                 // Time has passed since the call was queued, so everything is
                                 // tested anew and the cursor's row is read now and not captured
                                 // earlier.
                                 if (v && m && m->query() && m->query()->Active())
                                     setCurrentQueryRow(*v, m->query()->row());
                             }, Qt::QueuedConnection);
                     });
    // A reset clears the view's current index, so it is set again from the cursor, which the query
    // kept. A cursor outside the model's rows is refused by setCurrentQueryRow() and leaves the
    // view without a current row.
    QObject::connect(&model, &QAbstractItemModel::modelReset, &view, [v, m] {
        if (!v || !m || !m->query() || !m->query()->Active())
            return;
        setCurrentQueryRow(*v, m->query()->row());
    });
}

}  // namespace platform::ui
