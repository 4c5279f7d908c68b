#pragma once
// Where a report reads its rows: a table of named fields.

#include "core/error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Query;
}

namespace platform::report {

class TARVO_PLATFORM_EXPORT DataSource {
public:
    DataSource() = default;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;
    virtual ~DataSource();

    virtual int rowCount() const = 0;
    // Field names are matched without regard to letter case; an unknown field throws.
    virtual QVariant value(int row, const QString& field) const = 0;
    // The engine moves here before a band's events run, so an event may read its dataset directly.
    virtual void setCurrentRow(int row);
};

// Rows held in memory; for tests and small computed tables.
class TARVO_PLATFORM_EXPORT MemoryDataSource : public DataSource {
public:
    MemoryDataSource() = default;
    MemoryDataSource(const QStringList& fields, QList<QVariantList> rows);

    void setFields(const QStringList& fields);
    void append(const QVariantList& row);
    void clear();   // drops the rows, keeps the fields

    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;

private:
    QHash<QString, int> index_;   // upper-case name -> column
    QList<QVariantList> rows_;
};

// The rows of an open query, read live: a query reopened by an event shows its new rows.
class TARVO_PLATFORM_EXPORT QueryDataSource : public DataSource {
public:
    explicit QueryDataSource(db::Query& query);

    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;
    void setCurrentRow(int row) override;

private:
    db::Query& query_;
};

}  // namespace platform::report
