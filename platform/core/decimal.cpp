/*
 * Holds a number as a sign, a run of decimal digits and the position of the point, so that cutting
 * and rounding work on digits a person can read. Numbers come in from integers, doubles or text,
 * and each of these paths ends in normalize(), which gives zero and trailing zeros a single form.
 * The size and point comparisons in the other methods rely on that form, so code that edits the
 * digits must normalize again before handing the value on. Results leave as digit strings for
 * formatting, as a double or variant, or as short text.
 */
#include "core/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

void Decimal::normalize() {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.clear();
        negative = false;
        point = 0;
        return;
    }
    // Each leading zero dropped moves the point one place left: "0.05" arrives as digits 005 with
    // point 1 and becomes 5 with point -1. Trailing zeros go without touching the point.
    digits.erase(0, first);
    point -= static_cast<int>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
}

Decimal Decimal::fromInteger(qint64 v) {
    Decimal d;
    d.negative = v < 0;
    // Negating in unsigned arithmetic keeps the smallest qint64 valid, as its magnitude does not
    // fit a qint64.
    const quint64 magnitude = v < 0 ? quint64(0) - static_cast<quint64>(v) : static_cast<quint64>(v);
    d.digits = std::to_string(magnitude);
    d.point = d.size();
    d.normalize();
    return d;
}

namespace {

// "d.ddde+XX" as to_chars writes it in scientific form.
Decimal fromScientific(bool negative, const std::string& text) {
    Decimal d;
    d.negative = negative;
    const auto e = text.find('e');
    // With one significant digit there is no '.', as in "5e+00", so the fraction is taken only
    // when 'e' lies beyond index 2.
    d.digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
    // One more than the written exponent, because the value is read as 0.ddd and not d.ddd:
    // "1.5e+00" gives digits 15 and point 1.
    d.point = std::stoi(text.substr(e + 1)) + 1;
    d.normalize();
    return d;
}

}  // namespace

Decimal Decimal::fromDouble(double v, int significant) {
    if (v == 0)
        return {};
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific,
                                 significant - 1);
    return fromScientific(v < 0, std::string(buffer, r.ptr));
}

Decimal Decimal::shortest(double v) {
    if (v == 0)
        return {};
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific);
    return fromScientific(v < 0, std::string(buffer, r.ptr));
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    while (n > i && text[n - 1].isSpace())
        --n;
    Decimal d;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        d.negative = text[i++] == u'-';
    int integerDigits = 0;
    bool anyDigit = false, seenPoint = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            d.digits += static_cast<char>(c);
            anyDigit = true;
            if (!seenPoint)
                ++integerDigits;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        bool exponentDigit = false;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            exponentDigit = true;
            // The cap keeps a long exponent from overflowing the int; the digits are still
            // consumed, so the text stays a number.
            exponent = std::min(exponent * 10 + (text[i].unicode() - u'0'), 100000);
        }
        if (!exponentDigit)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Whatever stopped the scan, such as a second point or a letter, makes the whole text not a
    // number.
    if (i != n)
        return std::nullopt;
    d.point = integerDigits + exponent;
    d.normalize();
    return d;
}

Decimal Decimal::truncated(int places) const {
    Decimal d = *this;
    // The count of leading digits to keep: 12.345 has point 2, so two places keep 4 digits, giving
    // 12.34.
    const int keep = point + places;
    if (keep >= size())
        return d;
    if (keep <= 0)
        return {};
    d.digits.resize(static_cast<size_t>(keep));
    d.normalize();
    return d;
}

Decimal Decimal::rounded(int places) const {
    const int keep = point + places;
    if (keep >= size())
        return *this;
    // At exactly 0 no digit is kept, yet the first one can still round up: 0.6 to 0 places becomes
    // 1. Below 0 the value is under a tenth of the unit, so it is zero.
    if (keep < 0)
        return {};
    Decimal d = *this;
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        // The carry ran past the first digit: 9.96 to one place turns 99 into 00, then 100 with
        // point 2, which is 10.
        if (i < 0) {
            d.digits.insert(0, "1");
            ++d.point;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    d.normalize();
    return d;
}

std::string Decimal::integerDigits() const {
    if (point <= 0)
        return {};
    if (point <= size())
        return digits.substr(0, static_cast<size_t>(point));
    return digits + std::string(static_cast<size_t>(point - size()), '0');
}

std::string Decimal::fractionDigits(int count) const {
    std::string out;
    for (int k = 0; k < count; ++k) {
        // A place outside the stored digits reads as '0', so 0.05 (digits 5, point -1) gives "05"
        // for two places. Further digits are cut, not rounded.
        const int index = point + k;
        out += index >= 0 && index < size() ? digits[static_cast<size_t>(index)] : '0';
    }
    return out;
}

double Decimal::toDouble() const {
    if (isZero())
        return 0.0;
    const std::string text = "0." + digits + "e" + std::to_string(point);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars leaves v unchanged when out of range, so the sign of the point tells overflow
    // from underflow.
    if (r.ec == std::errc::result_out_of_range)
        v = point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
}

QVariant Decimal::toValue() const {
    if (isZero())
        return qint64(0);
    if (isIntegral() && point <= 19) {
        quint64 magnitude = 0;
        bool fits = true;
        for (char c : integerDigits()) {
            if (magnitude > (std::numeric_limits<quint64>::max() - 9) / 10) {
                fits = false;
                break;
            }
            magnitude = magnitude * 10 + static_cast<quint64>(c - '0');
        }
        // The negative side of qint64 reaches one further than the positive.
        const quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
        if (fits && magnitude <= limit)
            return negative ? static_cast<qint64>(quint64(0) - magnitude) : static_cast<qint64>(magnitude);
    }
    return toDouble();
}

QString Decimal::toShortText() const {
    if (isZero())
        return QStringLiteral("0");
    std::string out = negative ? "-" : "";
    // Outside this range plain notation would need long runs of zeros. The exponent is point - 1,
    // since one digit goes before the '.', and has at least two digits: 1.5E+50.
    if (point > 40 || point < -40) {
        out += digits.substr(0, 1);
        if (size() > 1)
            out += "." + digits.substr(1);
        const int exponent = point - 1;
        out += exponent < 0 ? "E-" : "E+";
        const std::string e = std::to_string(std::abs(exponent));
        out += (e.size() < 2 ? "0" : "") + e;
    } else if (point <= 0) {
        out += "." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= size()) {
        out += integerDigits();
    } else {
        out += digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace platform
