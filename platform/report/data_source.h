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

// The rows of another source whose key field equals a chosen value: a detail's rows for the
// current master row, all read by one opening of the source. The source holds the rows of a key
// together; index() reads every key once and must run again whenever the source's rows change.
// Keys compare by their text (905 and "905" are one key); a null key is a key of its own.
class TARVO_PLATFORM_EXPORT KeyRangeDataSource : public DataSource {
public:
    KeyRangeDataSource(DataSource& source, const QString& keyField);

    // Throws when the rows of a key are not together in the source. Shows no rows afterwards.
    void index();
    // Shows the rows of `key`; none when the source has none (or was not indexed).
    void setKey(const QVariant& key);

    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;
    void setCurrentRow(int row) override;

private:
    struct Range {
        int first = 0;
        int count = 0;
    };
    // The source's row of a row of this view; -1 outside it.
    int sourceRow(int row) const;

    DataSource& source_;
    QString keyField_;
    QHash<QString, Range> ranges_;   // key text -> rows
    Range nullRange_;
    Range current_;
};

}  // namespace platform::report
