/*
 * Converts values between Qt's types and the forms kept in the database file. Dates go out as text
 * through toStorageDate() and come back through storageDateParts(), a strict check of form and
 * calendar on which both parseStorageDate() and isStorageDate() rest. toStorage() picks the stored
 * form from the kind of the value.
 */
#include "db/value.h"

#include "core/value_kind.h"

#include <limits>

#include <QRegularExpression>

namespace platform::db {

QString toStorageDate(const QDateTime& value) {
    return value.toString(QString::fromLatin1(kStorageDateFormat));
}

QString toStorageDate(const QDate& value) {
    return toStorageDate(QDateTime(value, QTime(0, 0)));
}

std::optional<std::pair<QDate, QTime>> storageDateParts(QStringView text) {
    // yyyy-MM-dd HH:mm:ss exactly; checked by hand, it runs for many values.
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':' ||
        text[16] != u':')
        return std::nullopt;
    // Each digit stays at its position in the text, so num(5, 2) reads the month: "2024-03-09
    // 10:20:30" gives 0 * 10 + 3 = 3.
    int digits[19] = {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits[i] = c - u'0';
    }
    auto num = [&](int from, int len) {
        int n = 0;
        for (int k = from; k < from + len; ++k)
            n = n * 10 + digits[k];
        return n;
    };
    // The form alone would let "2024-02-30" or "24:00:00" through; the validity checks below
    // refuse them.
    const QDate date(num(0, 4), num(5, 2), num(8, 2));
    const QTime time(num(11, 2), num(14, 2), num(17, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return std::pair{date, time};
}

std::optional<QDateTime> parseStorageDate(const QString& text) {
    const auto parts = storageDateParts(text);
    if (!parts)
        return std::nullopt;
    QDateTime local(parts->first, parts->second);
    if (!local.isValid())  // a wall-clock time skipped by a daylight-saving change: keep the date
        local = QDateTime(parts->first, parts->second, Qt::UTC).toLocalTime();
    return local;
}

bool isStorageDate(const QVariant& value) {
    return value.typeId() == QMetaType::QString && storageDateParts(value.toString()).has_value();
}

QVariant toStorage(const QVariant& value) {
    switch (valueKind(value)) {
    case ValueKind::Null:
        return {};
    case ValueKind::DateTime:
        return toStorageDate(value.toDateTime());
    case ValueKind::Date:
        return toStorageDate(value.toDate());
    case ValueKind::Boolean:
        return qint64(value.toBool() ? 1 : 0);
    case ValueKind::Integer:
        // An unsigned value above 2^63 - 1 would turn negative as a qint64, so it goes as a
        // double, at the price of its last digits.
        if (value.metaType().id() == QMetaType::ULongLong &&
            value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return value.toDouble();
        return value.toLongLong();
    case ValueKind::Float:
        return value.toDouble();
    case ValueKind::Bytes:
        return value;
    // Every other kind is stored as its text, and one without a text form ends as NULL.
    default: {
        const QString text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    }
}

}  // namespace platform::db
