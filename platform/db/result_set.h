#pragma once

#include "core/error.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace platform::db {

enum class FieldType { Integer, Float, String, Date, DateTime, Blob };

struct Column {
    QString name;
    FieldType type = FieldType::String;
    QString declaredType;  // as the table declares it ("NUMBER(4,0)"); empty for an expression
};

// Rows of one statement, read whole. Values are typed: qint64, double, QString, QDateTime, QByteArray;
// NULL is an invalid QVariant.
struct ResultSet {
    QList<Column> columns;
    QList<QVariantList> rows;
    int rowsAffected = 0;
};

}  // namespace platform::db
