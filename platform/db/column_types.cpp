/*
 * Gives a result column its type and converts values to that type. A declared type is read from
 * its text; an expression, which has none, is typed from the values columnValue fetched. With the
 * type known, typedValue brings a value to it, and hands back unchanged a date text or number that
 * does not fit.
 */
#include "db/column_types.h"

#include "db/oracle_functions.h"
#include "db/value.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace platform::db {

// The order of the tests decides, since most of them look anywhere in the text: VARCHAR2(20) is
// String because it contains CHAR. A declaration that matches none of them is String too.
FieldType typeFromDeclaration(const QString& declared) {
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")))
        return FieldType::String;
    if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("RAW")))
        return FieldType::Blob;
    if (d.startsWith(QLatin1String("INT")))
        return FieldType::Integer;
    if (d.startsWith(QLatin1String("NUMBER")) || d.startsWith(QLatin1String("NUMERIC")) ||
        d.startsWith(QLatin1String("DECIMAL"))) {
        // NUMBER(p) and NUMBER(p,0) hold whole numbers; NUMBER and NUMBER(p,s) decimals.
        static const QRegularExpression scale(QStringLiteral(R"(\(\s*\d+\s*(?:,\s*(-?\d+)\s*)?\))"));
        // NUMBER(10) captures no scale, NUMBER(10,0) captures 0 and NUMBER(10,-2) captures -2, so
        // these are Integer. NUMBER(10,2) captures 2 and is Float, as is a bare NUMBER, where the
        // pattern finds nothing.
        const auto m = scale.match(d);
        if (m.hasMatch() && (m.captured(1).isEmpty() || m.captured(1).toInt() <= 0))
            return FieldType::Integer;
        return FieldType::Float;
    }
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return FieldType::Float;
    return FieldType::String;
}

// A column of the current row as the engine holds it; an empty text stays a text, as Qt's driver
// gives it.
QVariant columnValue(sqlite3_stmt* stmt, int c) {
    // Goes by how this row's value is stored, which in SQLite may differ from row to row within
    // one column.
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(stmt, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, c);
    case SQLITE_TEXT:
        // The length comes from the engine, so a text with a zero character inside is not cut
        // short.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c));
    default:
        return {};
    }
}

// The type one value of an expression shows on its own.
FieldType typeOfValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return isStorageDate(v) ? FieldType::DateTime : FieldType::String;
    }
}

// A column without a declared type (an expression) takes its type from its values.
FieldType typeFromValues(const QList<QVariantList>& rows, int column) {
    // The all-flags start true and values can only clear them. For 1 and 2.5, anyNumber is set and
    // allInt cleared, which gives Float. A blob outranks the rest, and a number beside plain text
    // still gives Float; typedValue then leaves that text alone.
    bool any = false, allInt = true, allDate = true, anyBlob = false, anyNumber = false;
    for (const QVariantList& row : rows) {
        const QVariant& v = row[column];
        if (!v.isValid() || v.isNull())
            continue;
        any = true;
        switch (v.typeId()) {
        case QMetaType::LongLong:
            anyNumber = true;
            allDate = false;
            break;
        case QMetaType::Double:
            anyNumber = true;
            allInt = false;
            allDate = false;
            break;
        case QMetaType::QByteArray:
            anyBlob = true;
            allInt = allDate = false;
            break;
        default:
            allInt = false;
            if (!isStorageDate(v))
                allDate = false;
            break;
        }
    }
    // No rows, or nothing but NULLs: the flags say nothing about the type.
    if (!any)
        return FieldType::String;
    if (anyBlob)
        return FieldType::Blob;
    if (anyNumber && allInt)
        return FieldType::Integer;
    if (anyNumber && !allDate)
        return FieldType::Float;
    if (allDate)
        return FieldType::DateTime;
    return FieldType::String;
}

QVariant typedValue(const QVariant& v, FieldType type) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Date:
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QString) {
            if (auto d = parseStorageDate(v.toString()))
                return *d;
        }
        return v;
    case FieldType::Float:
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double ? QVariant(v.toDouble()) : v;
    case FieldType::Integer:
        if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            // 3.0 becomes the integer 3, while 2.5 stays a double so that its fraction is kept.
            if (d == double(qint64(d)))
                return qint64(d);
        }
        return v;
    case FieldType::String:
        // Oracle treats an empty text as NULL, so the text columnValue kept becomes null here.
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
            return {};
        if (v.typeId() == QMetaType::QString)
            return v;
        return QVariant(oracle::toText(v));
    case FieldType::Blob:
        return v;
    }
    return v;
}

}  // namespace platform::db
