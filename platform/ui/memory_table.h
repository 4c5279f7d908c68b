#pragma once
// A table held in memory (a list a screen fills itself): typed fields, rows appended, edited or
// cleared, shown through QueryGridModel like a query's rows.

#include "core/error.h"
#include "db/result_set.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariant>

namespace platform::ui {

struct MemoryField {
    QString name;
    db::FieldType type = db::FieldType::String;
    int size = 0;  // text fields: at most this many characters are kept; 0: no limit
};

class TARVO_PLATFORM_EXPORT MemoryTable : public QObject {
    Q_OBJECT
public:
    explicit MemoryTable(QList<MemoryField> fields, QObject* parent = nullptr);
    ~MemoryTable() override;

    const QList<db::Column>& columns() const { return columns_; }
    int RecordCount() const { return int(rows_.size()); }
    bool IsEmpty() const { return rows_.isEmpty(); }
    int FieldIndex(const QString& name) const;  // any letter case; -1 when missing

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const;

    // Adds a row with the values given by field name (the others NULL); returns its index.
    int Append(const QList<std::pair<QString, QVariant>>& values);
    // Throws platform::Error when the field is missing.
    void setValue(int row, const QString& field, const QVariant& value);
    void EmptyTable();

signals:
    void rowsAppended(int first, int last);
    void rowChanged(int row);
    void cleared();

private:
    int requireField(const QString& name) const;
    QVariant fitted(int column, const QVariant& value) const;

    QList<MemoryField> fields_;
    QList<db::Column> columns_;
    QList<QVariantList> rows_;
};

}  // namespace platform::ui
