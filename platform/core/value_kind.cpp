/*
 * Sorts a value by its metatype id, after the null test; a type the switch does not list, QTime
 * for one, comes out as Other.
 */
#include "core/value_kind.h"

namespace platform {

ValueKind valueKind(const QVariant& value) {
    // A variant can have a type and still be null, as QVariant(QMetaType(QMetaType::Int)) is;
    // testing this first makes it Null and not Integer.
    if (!value.isValid() || value.isNull())
        return ValueKind::Null;
    switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ValueKind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return ValueKind::Float;
    case QMetaType::QDate:
        return ValueKind::Date;
    case QMetaType::QDateTime:
        return ValueKind::DateTime;
    case QMetaType::QString:
        return ValueKind::Text;
    case QMetaType::QByteArray:
        return ValueKind::Bytes;
    case QMetaType::Bool:
        return ValueKind::Boolean;
    default:
        return ValueKind::Other;
    }
}

}  // namespace platform
