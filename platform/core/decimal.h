#pragma once
// A decimal number as text digits: the database's numbers and the number formats round on the
// decimal a person reads, not on the binary a double stores.

#include "core/error.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <string>

namespace platform {

// value = 0.digits x 10^point; the digits have no leading or trailing zeros, and zero has none.
struct TARVO_PLATFORM_EXPORT Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
    int size() const { return static_cast<int>(digits.size()); }
    bool isIntegral() const { return size() <= point; }
    void normalize();

    static Decimal fromInteger(qint64 v);
    // A finite double read with `significant` digits (15: as many as a double keeps faithfully,
    // which drops the binary noise of results like 0.1 + 0.2).
    static Decimal fromDouble(double v, int significant = 15);
    // The shortest decimal that reads back as the same finite double.
    static Decimal shortest(double v);
    // Blanks around, a sign, digits with '.' as the decimal, an exponent; nothing when not a number.
    static std::optional<Decimal> parse(QStringView text);

    Decimal truncated(int places) const;
    // Half away from zero, on the decimal digits; `places` after the point (negative: before it).
    Decimal rounded(int places) const;

    std::string integerDigits() const;
    std::string fractionDigits(int count) const;
    // The nearest double; an infinity when out of range.
    double toDouble() const;
    // Integers that fit stay qint64; the rest a double (an infinity when out of range).
    QVariant toValue() const;
    // The shortest text: '.' decimal, no zero before the point, an exponent past 40 digits.
    QString toShortText() const;
};

}  // namespace platform
