/*
 * Gives a report its rows from memory, from a query, or from a slice of another source. The slice
 * needs index() first, which records the first row and the row count of each key, then setKey(),
 * which picks one of those ranges; after that its row numbers are translated to the source's on
 * each call.
 */
#include "report/data_source.h"

#include "db/query.h"

namespace platform::report {

namespace {

[[noreturn]] void unknownField(const QString& field) {
    throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(field));
}

}  // namespace

DataSource::~DataSource() = default;

void DataSource::setCurrentRow(int) {}

MemoryDataSource::MemoryDataSource(const QStringList& fields, QList<QVariantList> rows)
    : rows_(std::move(rows)) {
    setFields(fields);
}

void MemoryDataSource::setFields(const QStringList& fields) {
    index_.clear();
    for (int i = 0; i < fields.size(); ++i)
        index_.insert(fields[i].toUpper(), i);
}

void MemoryDataSource::append(const QVariantList& row) { rows_.append(row); }

void MemoryDataSource::clear() { rows_.clear(); }

int MemoryDataSource::rowCount() const { return int(rows_.size()); }

QVariant MemoryDataSource::value(int row, const QString& field) const {
    const auto it = index_.constFind(field.toUpper());
    if (it == index_.cend())
        unknownField(field);
    if (row < 0 || row >= rows_.size())
        return {};
    // A row shorter than the field list yields an empty value for its missing columns.
    return rows_[row].value(*it);
}

QueryDataSource::QueryDataSource(db::Query& query) : query_(query) {}

int QueryDataSource::rowCount() const { return query_.RecordCount(); }

QVariant QueryDataSource::value(int row, const QString& field) const {
    const int column = query_.FieldIndex(field);
    if (column < 0)
        unknownField(field);
    return query_.value(row, column);
}

void QueryDataSource::setCurrentRow(int row) {
    // Rows outside the query are ignored, so its position stays where it was.
    if (row >= 0 && row < query_.RecordCount())
        query_.MoveTo(row);
}

KeyRangeDataSource::KeyRangeDataSource(DataSource& source, const QString& keyField)
    : source_(source), keyField_(keyField) {}

void KeyRangeDataSource::index() {
    ranges_.clear();
    nullRange_ = {};
    current_ = {};
    Range* last = nullptr;
    QVariant lastKey;
    const int rows = source_.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant key = source_.value(row, keyField_);
        // A null key and an empty text both read as "", so nullness is compared as well to keep
        // them apart.
        if (last && key.isNull() == lastKey.isNull() && key.toString() == lastKey.toString()) {
            ++last->count;
            continue;
        }
        last = key.isNull() ? &nullRange_ : &ranges_[key.toString()];
        // A range that already has rows is being entered again, so its key was interrupted by
        // another: keys A, A, B, A fail at row 3, where A already counts 2. The ranges are emptied
        // before throwing, so no partial index remains.
        if (last->count > 0) {
            ranges_.clear();
            nullRange_ = {};
            throw Error(QStringLiteral("Os registros não estão agrupados por %1.").arg(keyField_));
        }
        *last = Range{row, 1};
        lastKey = key;
    }
}

void KeyRangeDataSource::setKey(const QVariant& key) {
    current_ = key.isNull() ? nullRange_ : ranges_.value(key.toString());
}

int KeyRangeDataSource::rowCount() const { return current_.count; }

int KeyRangeDataSource::sourceRow(int row) const {
    return row >= 0 && row < current_.count ? current_.first + row : -1;
}

QVariant KeyRangeDataSource::value(int row, const QString& field) const {
    // Outside the view the source answers for its row -1: nothing, or the unknown field's error.
    return source_.value(sourceRow(row), field);
}

void KeyRangeDataSource::setCurrentRow(int row) {
    if (const int r = sourceRow(row); r >= 0)
        source_.setCurrentRow(r);
}

}  // namespace platform::report
