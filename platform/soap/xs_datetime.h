#pragma once
// An xs:dateTime value: date, time to the nanosecond and an optional offset from UTC. A
// default-constructed value is null: the "no object" state of a date-time property.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

namespace platform::soap {

class XSDateTime {
public:
    XSDateTime() = default;
    // `nanosecond` adds to the whole seconds of `time` (its milliseconds are ignored).
    XSDateTime(QDate date, QTime time, int nanosecond = 0,
               std::optional<int> offsetSeconds = std::nullopt);

    // The XML lexical form "[-]yyyy-mm-ddThh:mm:ss[.f...][Z|(+|-)hh:mm]"; "24:00:00" is the next
    // day's midnight. Anything else gives nullopt.
    static std::optional<XSDateTime> fromString(QStringView text);
    // Keeps the milliseconds; a local or UTC time carries its offset at that instant.
    static XSDateTime fromDateTime(const QDateTime& value);

    bool isNull() const noexcept { return !date_.isValid(); }
    QDate date() const noexcept { return date_; }
    QTime time() const noexcept { return time_; }
    int nanosecond() const noexcept { return nanosecond_; }
    bool hasOffset() const noexcept { return offset_.has_value(); }
    int offsetSeconds() const noexcept { return offset_.value_or(0); }

    // The lexical form: the fraction without trailing zeros, "Z" for offset zero; empty when null.
    QString toString() const;
    // With its offset when it has one, else as local time.
    QDateTime toDateTime() const;

    friend bool operator==(const XSDateTime&, const XSDateTime&) = default;

private:
    QDate date_;
    QTime time_;
    int nanosecond_ = 0;
    std::optional<int> offset_;
};

}  // namespace platform::soap
