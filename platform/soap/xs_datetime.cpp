/*
 * Parses, writes and converts xs:dateTime values. The time is kept in two parts, whole seconds in
 * time_ and the fraction in nanosecond_, and reading and writing both rely on that split. A
 * missing offset stays distinct from offset zero, so text without a zone is written back without
 * one.
 */
#include "platform/soap/xs_datetime.h"

#include <QRegularExpression>

namespace platform::soap {

// Milliseconds are cut from the time so that the fraction lives in nanosecond_ alone and is not
// counted twice. An invalid time becomes midnight, while an invalid date is kept and makes the
// value null.
XSDateTime::XSDateTime(QDate date, QTime time, int nanosecond, std::optional<int> offsetSeconds)
    : date_(date),
      time_(time.isValid() ? QTime(time.hour(), time.minute(), time.second()) : QTime(0, 0)),
      nanosecond_(nanosecond),
      offset_(offsetSeconds) {}

std::optional<XSDateTime> XSDateTime::fromString(QStringView text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(-?\d{4,})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(?:\.(\d+))?(Z|[+-]\d\d:\d\d)?$)"));
    const auto m = pattern.match(text.trimmed().toString());
    if (!m.hasMatch())
        return std::nullopt;

    const int year = m.captured(1).toInt();
    QDate date(year, m.captured(2).toInt(), m.captured(3).toInt());
    int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    QString fraction = m.captured(7);
    // toInt gives 0 for a year too large for int, so the test for year 0 refuses that as well.
    if (!date.isValid() || year == 0)
        return std::nullopt;

    int nanosecond = 0;
    if (!fraction.isEmpty()) {
        // Cutting or padding to nine digits makes the text a count of nanoseconds: "5" becomes
        // "500000000". Digits after the ninth are dropped, not rounded.
        fraction = fraction.left(9).leftJustified(9, u'0');
        nanosecond = fraction.toInt();
    }
    // Hour 24 has to be turned into 0 before the QTime is built, since QTime refuses it.
    // 2024-12-31T24:00:00 becomes 2025-01-01T00:00:00.
    if (hour == 24) {
        if (minute != 0 || second != 0 || nanosecond != 0)
            return std::nullopt;
        hour = 0;
        date = date.addDays(1);
    }
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;

    std::optional<int> offset;
    const QString zone = m.captured(8);
    if (zone == u"Z") {
        offset = 0;
    } else if (!zone.isEmpty()) {
        const int hours = zone.mid(1, 2).toInt();
        const int minutes = zone.mid(4, 2).toInt();
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600
        // seconds.
        offset = (zone[0] == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
    return XSDateTime(date, time, nanosecond, offset);
}

XSDateTime XSDateTime::fromDateTime(const QDateTime& value) {
    if (!value.isValid())
        return {};
    const QTime t = value.time();
    return XSDateTime(value.date(), t, t.msec() * 1'000'000, value.offsetFromUtc());
}

QString XSDateTime::toString() const {
    if (isNull())
        return {};
    // The minus sign is written apart from the digits, because padding the negative number would
    // count the sign in the width. Year -44 gives "-0044".
    QString text = date_.year() < 0
        ? QStringLiteral("-%1").arg(-date_.year(), 4, 10, QLatin1Char('0'))
        : QStringLiteral("%1").arg(date_.year(), 4, 10, QLatin1Char('0'));
    text += QStringLiteral("-%1-%2T%3:%4:%5")
                .arg(date_.month(), 2, 10, QLatin1Char('0'))
                .arg(date_.day(), 2, 10, QLatin1Char('0'))
                .arg(time_.hour(), 2, 10, QLatin1Char('0'))
                .arg(time_.minute(), 2, 10, QLatin1Char('0'))
                .arg(time_.second(), 2, 10, QLatin1Char('0'));
    if (nanosecond_ != 0) {
        // The leading zeros matter: 50,000,000 ns is padded to "050000000" and trimmed to "05".
        // The loop ends because the number is not zero.
        QString fraction = QStringLiteral("%1").arg(nanosecond_, 9, 10, QLatin1Char('0'));
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u'.' + fraction;
    }
    if (offset_) {
        if (*offset_ == 0) {
            text += u'Z';
        } else {
            const int magnitude = qAbs(*offset_);
            text += QStringLiteral("%1%2:%3")
                        .arg(QChar(*offset_ < 0 ? u'-' : u'+'))
                        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                        .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
        }
    }
    return text;
}

QDateTime XSDateTime::toDateTime() const {
    if (isNull())
        return {};
    // The division cuts to whole milliseconds, so 23:59:59.999999999 stays at .999 and cannot roll
    // over to the next day.
    const QTime t = time_.addMSecs(nanosecond_ / 1'000'000);
    if (offset_)
        return QDateTime(date_, t, Qt::OffsetFromUTC, *offset_);
    return QDateTime(date_, t);
}

}  // namespace platform::soap
