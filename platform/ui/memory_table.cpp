/*
 * Keeps rows as lists of variants parallel to the columns, and signals after each change so that
 * views can follow. Writes go through requireField(), which throws on an unknown name, and
 * fitted(), which converts to the field's type; reads are lenient and give an invalid QVariant for
 * a bad row or field.
 */
#include "ui/memory_table.h"

namespace platform::ui {

MemoryTable::MemoryTable(QList<MemoryField> fields, QObject* parent) : QObject(parent), fields_(std::move(fields)) {
    // columns_ runs parallel to fields_: fitted() uses a column index to find the field's type and
    // size.
    for (const MemoryField& f : fields_)
        columns_.append(db::Column{f.name.toUpper(), f.type, {}});
}

MemoryTable::~MemoryTable() = default;

int MemoryTable::FieldIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int MemoryTable::requireField(const QString& name) const {
    const int i = FieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado na tabela em memória.").arg(name));
    return i;
}

QVariant MemoryTable::value(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size())
        return {};
    return rows_[row][column];
}

// An unknown name becomes column -1, which the other overload answers with an invalid value.
QVariant MemoryTable::value(int row, const QString& field) const { return value(row, FieldIndex(field)); }

// Values are kept typed as a query's are: qint64, double, QString, QDateTime; text cut to its size.
QVariant MemoryTable::fitted(int column, const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return {};
    const MemoryField& f = fields_[column];
    switch (f.type) {
    case db::FieldType::Integer: return QVariant(value.toLongLong());
    case db::FieldType::Float: return QVariant(value.toDouble());
    case db::FieldType::Date:
    case db::FieldType::DateTime: return QVariant(value.toDateTime());
    case db::FieldType::Blob: return QVariant(value.toByteArray());
    case db::FieldType::String: break;
    }
    const QString text = value.toString();
    // With size 3, "ABCDE" is stored as "ABC".
    return QVariant(f.size > 0 ? text.left(f.size) : text);
}

int MemoryTable::Append(const QList<std::pair<QString, QVariant>>& values) {
    QVariantList row(columns_.size());
    for (const auto& [name, v] : values) {
        // Throws before the row joins the table, so a failed Append leaves the table as it was and
        // signals nothing. A field given twice keeps its last value.
        const int c = requireField(name);
        row[c] = fitted(c, v);
    }
    rows_.append(row);
    const int index = int(rows_.size()) - 1;
    emit rowsAppended(index, index);
    return index;
}

void MemoryTable::setValue(int row, const QString& field, const QVariant& value) {
    const int c = requireField(field);
    // Unlike Append, this never adds a row; the message counts rows from 1, so row 0 is reported
    // as 1.
    if (row < 0 || row >= rows_.size())
        throw Error(QStringLiteral("Linha %1 inexistente na tabela em memória.").arg(row + 1));
    rows_[row][c] = fitted(c, value);
    emit rowChanged(row);
}

void MemoryTable::EmptyTable() {
    rows_.clear();
    emit cleared();
}

}  // namespace platform::ui
