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
    if (row >= 0 && row < query_.RecordCount())
        query_.MoveTo(row);
}

}  // namespace platform::report
