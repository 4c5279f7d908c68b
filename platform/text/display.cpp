/*
 * Picks the formatter by the kind of value and by whether a mask is given. Kinds without a branch
 * of their own ignore the mask and use QVariant's text.
 */
#include "text/display.h"

#include "core/value_kind.h"
#include "text/date_format.h"
#include "text/number_format.h"

namespace platform::text {

QString displayText(const QVariant& value, const QString& format) {
    switch (valueKind(value)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Integer:
        // Without a mask the integer keeps all its digits; with one it passes through a double,
        // exact up to 2^53.
        return format.isEmpty() ? value.toString() : formatFloat(format, value.toDouble());
    case ValueKind::Float:
        return format.isEmpty() ? formatFloatPlain(value.toDouble()) : formatFloat(format, value.toDouble());
    case ValueKind::DateTime:
        return format.isEmpty() ? dateTimeToStr(value.toDateTime()) : formatDateTime(format, value.toDateTime());
    case ValueKind::Date: {
        // A date gets midnight as its time, so time tokens in a mask print zeros.
        const QDateTime dt(value.toDate(), QTime(0, 0));
        return format.isEmpty() ? dateToStr(dt) : formatDateTime(format, dt);
    }
    default:
        return value.toString();
    }
}

}  // namespace platform::text
