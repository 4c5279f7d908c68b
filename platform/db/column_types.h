#pragma once
// How a result column is typed: by its declared type, or, for an expression, by its values.
// Private to platform/db.

#include "db/result_set.h"

#include <QList>
#include <QVariant>

struct sqlite3_stmt;

namespace platform::db {

// The type a declared column type gives (NUMBER(p) and NUMBER(p,0) whole numbers).
FieldType typeFromDeclaration(const QString& declared);
// A column of the current row as the engine holds it; an empty text stays a text.
QVariant columnValue(sqlite3_stmt* stmt, int c);
// The type one value of an expression shows on its own.
FieldType typeOfValue(const QVariant& v);
// The type of an expression column from all its values.
FieldType typeFromValues(const QList<QVariantList>& rows, int column);
// A value as a column of `type` gives it.
QVariant typedValue(const QVariant& v, FieldType type);

}  // namespace platform::db
