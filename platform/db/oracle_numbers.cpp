// Oracle's numbers: decimal operands, the number format models, the numeric functions.
#include "db/oracle_support.h"

namespace platform::db::oracle::detail {

// ---------------------------------------------------------------------------------------------
// Decimal numbers

Number numberOf(const Value& v) {
    const Value n = toNumberValue(v);
    // Integers stay exact in 64 bits; other results are carried as double, which the arithmetic
    // below cleans up by way of Decimal.
    if (n.typeId() == QMetaType::LongLong)
        return {true, n.toLongLong(), 0};
    return {false, 0, n.toDouble()};
}

// Operands of * and /: a date there is a type error, not a conversion.
Number arithmeticOperand(const Value& v) {
    if (isDate(v))
        fail("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
    return numberOf(v);
}

// Reading 15 significant digits turns 0.1 * 3, held as 0.30000000000000004, into 0.3. An infinite
// or NaN result raises ORA-01426 here.
Value normalized(double v) { return Decimal::fromDouble(v).toValue(); }

// A sum of two decimals has no digit below the 15th significant digit of the larger operand;
// rounding there removes the binary residue (5.5 - 0.1 * 55 is 0, not 8.9e-16).
Value normalizedSum(double sum, double magnitude) {
    // The logarithm below needs a finite magnitude above zero. An overflowed sum still reaches
    // fromDouble, which throws.
    if (sum == 0 || magnitude == 0 || !std::isfinite(magnitude))
        return normalized(sum);
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // For a magnitude of 5.5 the exponent is 0, so 14 decimal places are kept and a residue of
    // 8.9e-16 becomes 0; for 1234.5 it is 3, leaving 11 places. Reading 17 digits carries the
    // double in full, so the place is set by the operands and not by the smaller sum.
    return Decimal::fromDouble(sum, 17).rounded(14 - exponent).toValue();
}

Value addNumbers(const Number& a, const Number& b) {
    qint64 r = 0;
    // Whole operands stay exact while the sum fits in 64 bits; on overflow the doubles are added
    // instead, at the cost of the digits past the 15th.
    if (a.integer && b.integer && !__builtin_add_overflow(a.i, b.i, &r))
        return r;
    return normalizedSum(a.real() + b.real(), std::max(std::fabs(a.real()), std::fabs(b.real())));
}

Value subtractNumbers(const Number& a, const Number& b) {
    qint64 r = 0;
    if (a.integer && b.integer && !__builtin_sub_overflow(a.i, b.i, &r))
        return r;
    return normalizedSum(a.real() - b.real(), std::max(std::fabs(a.real()), std::fabs(b.real())));
}

Value multiplyNumbers(const Number& a, const Number& b) {
    qint64 r = 0;
    if (a.integer && b.integer && !__builtin_mul_overflow(a.i, b.i, &r))
        return r;
    return normalized(a.real() * b.real());
}

Value divideNumbers(const Number& a, const Number& b) {
    // Must come first, since the integer remainder below is undefined for a zero divisor.
    if (b.isZero())
        fail("ORA-01476: divisor is equal to zero");
    // Only an exact quotient stays an integer: 6 / 3 gives 2, while 7 / 2 goes on to 3.5. The
    // smallest qint64 over -1 is kept out because its quotient does not fit.
    if (a.integer && b.integer && !(a.i == std::numeric_limits<qint64>::min() && b.i == -1) && a.i % b.i == 0)
        return a.i / b.i;
    return normalized(a.real() / b.real());
}

int compareNumbers(const Number& a, const Number& b) {
    // Comparing integers as such keeps neighbours above 2^53 apart, which would be equal as
    // doubles.
    if (a.integer && b.integer)
        return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    const double x = a.real(), y = b.real();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Whole-number arguments (positions, lengths, digits) are truncated, as Oracle does.
qint64 integerArg(const Value& v) {
    const Number n = numberOf(v);
    if (n.integer)
        return n.i;
    const Value whole = n.decimal().truncated(0).toValue();
    if (whole.typeId() == QMetaType::LongLong)
        return whole.toLongLong();
    // The bound lies inside the qint64 range; casting a double beyond that range is undefined.
    constexpr double limit = 4.0e18;
    return static_cast<qint64>(std::clamp(whole.toDouble(), -limit, limit));
}

int smallIntegerArg(const Value& v) {
    // The clamp comes before the narrowing, so a huge length or digit count stays huge instead of
    // wrapping round in int.
    return static_cast<int>(std::clamp<qint64>(integerArg(v), -100000, 100000));
}

// ---------------------------------------------------------------------------------------------
// Number format models

NumberMask parseNumberMask(const QString& text) {
    const auto invalid = [] { fail("ORA-01481: invalid number format model"); };
    const QString mask = text.toUpper();
    NumberMask m;
    qsizetype i = 0;
    if (mask.startsWith(QLatin1String("FM"))) {
        m.fill = false;
        i = 2;
    }
    const QStringView rest = QStringView(mask).mid(i);
    // TM stands alone in a mask and returns with no positions or width set, so users of the mask
    // must test tm before reading those.
    if (rest == QLatin1String("TM") || rest == QLatin1String("TM9") || rest == QLatin1String("TME")) {
        m.tm = true;
        return m;
    }
    const qsizetype start = i;
    bool signSet = false;
    // A mask carries one sign element at most: S99MI fails with ORA-01481.
    auto setSign = [&](NumberMask::Sign s) {
        if (signSet)
            invalid();
        signSet = true;
        m.sign = s;
    };
    while (i < mask.size()) {
        const QChar c = mask[i];
        const bool last = i == mask.size() - 1;
        if (c == u'9' || c == u'0') {
            (m.point ? m.fractionPart : m.integerPart) += c;
        } else if (c == u',' || c == u'G') {
            // A group mark needs a digit position before it and cannot follow the point. G and D
            // are stored like ',' and '.'.
            if (m.point || m.integerPositions() == 0)
                invalid();
            m.integerPart += u',';
        } else if (c == u'.' || c == u'D') {
            if (m.point)
                invalid();
            m.point = true;
        } else if (c == u'$') {
            if (m.dollar)
                invalid();
            m.dollar = true;
        } else if (c == u'B') {
            m.blankZero = true;
        } else if (c == u'L') {
            // The local currency symbol: none in this session.
        } else if (c == u'S' && (i == start || last)) {
            setSign(i == start ? NumberMask::Sign::LeadingS : NumberMask::Sign::TrailingS);
        } else if (QStringView(mask).mid(i, 2) == QLatin1String("MI") && i + 2 == mask.size()) {
            setSign(NumberMask::Sign::Minus);
            // Steps over the first letter of the pair; the increment at the loop's end takes the
            // second.
            ++i;
        } else if (QStringView(mask).mid(i, 2) == QLatin1String("PR") && i + 2 == mask.size()) {
            setSign(NumberMask::Sign::Brackets);
            ++i;
        } else {
            invalid();
        }
        ++i;
    }
    if (m.integerPositions() == 0 && m.fractionPart.isEmpty())
        invalid();
    // One place is reserved for the sign, or two for brackets: 999.99 gives 3 + 1 + 2 + 1 = 7.
    // Overflow marks and blanked zeros use this width.
    m.width = static_cast<int>(m.integerPart.size() + (m.point ? 1 : 0) + m.fractionPart.size()) +
              (m.dollar ? 1 : 0) + (m.sign == NumberMask::Sign::Brackets ? 2 : 1);
    return m;
}

QString formatNumber(const Decimal& value, const NumberMask& m) {
    if (m.tm)
        return value.toTm();
    const int fraction = static_cast<int>(m.fractionPart.size());
    // Rounding comes before the digits are counted, because it can add one: 999.96 under 999.9
    // becomes 1000.0, needs four positions and prints as ######.
    const Decimal r = value.rounded(fraction);
    const std::string integer = r.integerDigits();
    const int positions = m.integerPositions();
    const int digits = static_cast<int>(integer.size());
    if (digits > positions)
        return QString(m.width, u'#');
    if (m.blankZero && r.isZero())
        return m.fill ? QString(m.width, u' ') : QString();

    // Digits fill the positions from the right; a '0' in the mask prints zeros from there on, and
    // a zero integer part shows as "0" when the mask has no fraction digits.
    const qsizetype zeroAt = m.integerPart.indexOf(u'0');
    // Group marks are not positions, so they are subtracted: in 9,990 the '0' is at index 4 but is
    // position 3.
    const int firstZero =
        zeroAt < 0 ? positions : static_cast<int>(zeroAt - m.integerPart.left(zeroAt).count(u','));
    const bool showZero = integer.empty() && fraction == 0;
    int blanks = 0;
    QString printed;
    int p = 0;
    // For 1234 under 99,999 there are 5 positions and 4 digits: the first position turns blank,
    // then 1,234 is printed. A group mark before the first printed character also becomes a blank,
    // which keeps the width.
    for (const QChar c : m.integerPart) {
        if (c == u',') {
            if (printed.isEmpty())
                ++blanks;
            else
                printed += u',';
            continue;
        }
        const int offset = p - (positions - digits);
        if (offset >= 0)
            printed += QLatin1Char(integer[static_cast<size_t>(offset)]);
        else if (p >= firstZero || (showZero && p == positions - 1))
            printed += u'0';
        else
            ++blanks;
        ++p;
    }
    if (m.point) {
        std::string decimals = r.fractionDigits(fraction);
        if (!m.fill) {
            // FM drops the trailing zeros that stand on '9' positions.
            size_t keep = decimals.size();
            // FM9.99 prints 1.50 as 1.5, while FM9.90 keeps 1.50 because its last position is '0'.
            // The point itself stays: 1 under FM9.99 is "1.".
            while (keep > 0 && decimals[keep - 1] == '0' && m.fractionPart[static_cast<qsizetype>(keep - 1)] == u'9')
                --keep;
            decimals.resize(keep);
        }
        printed += QChar(u'.') + QString::fromLatin1(decimals.data(), static_cast<qsizetype>(decimals.size()));
    }
    if (m.dollar)
        printed.prepend(u'$');

    // The sign is judged after rounding, so -0.004 under 9.99 shows no minus.
    const bool negative = r.negative && !r.isZero();
    const QString blank = m.fill ? QStringLiteral(" ") : QString();
    QString prefix, suffix;
    switch (m.sign) {
    case NumberMask::Sign::Default:
        prefix = negative ? QStringLiteral("-") : blank;
        break;
    case NumberMask::Sign::LeadingS:
        prefix = negative ? QStringLiteral("-") : QStringLiteral("+");
        break;
    case NumberMask::Sign::TrailingS:
        suffix = negative ? QStringLiteral("-") : QStringLiteral("+");
        break;
    case NumberMask::Sign::Minus:
        suffix = negative ? QStringLiteral("-") : blank;
        break;
    case NumberMask::Sign::Brackets:
        prefix = negative ? QStringLiteral("<") : blank;
        suffix = negative ? QStringLiteral(">") : blank;
        break;
    }
    // Blanks go outermost, so the sign touches the number: -5 under $999 gives two blanks, then
    // -$5.
    return QString(m.fill ? blanks : 0, u' ') + prefix + printed + suffix;
}

// TO_NUMBER with a format model: the sign, currency, group and decimal characters the model
// allows, and no more digits than it has places for.
Value parseNumber(const QString& text, const NumberMask& m) {
    if (m.tm)
        return toNumberValue(text);
    const auto invalid = [] { fail("ORA-01722: invalid number"); };
    QString s = text.trimmed();
    bool negative = false;
    switch (m.sign) {
    case NumberMask::Sign::Brackets:
        if (s.startsWith(u'<') && s.endsWith(u'>')) {
            negative = true;
            s = s.mid(1, s.size() - 2);
        }
        break;
    case NumberMask::Sign::Minus:
    case NumberMask::Sign::TrailingS:
        // A trailing '+' is accepted for S only; with MI it stays in the text and the digit loop
        // rejects it.
        if (s.endsWith(u'-') || (m.sign == NumberMask::Sign::TrailingS && s.endsWith(u'+'))) {
            negative = s.endsWith(u'-');
            s.chop(1);
        }
        break;
    case NumberMask::Sign::Default:
    case NumberMask::Sign::LeadingS:
        if (s.startsWith(u'-') || s.startsWith(u'+')) {
            negative = s.startsWith(u'-');
            s.remove(0, 1);
        }
        break;
    }
    // Runs after the sign is removed, so -$5 is read; the '$' may also be absent.
    if (m.dollar && s.startsWith(u'$'))
        s.remove(0, 1);
    const bool groups = m.integerPart.contains(u',');
    std::string integer, fraction;
    bool seenPoint = false;
    for (const QChar c : s) {
        if (c >= u'0' && c <= u'9')
            (seenPoint ? fraction : integer) += static_cast<char>(c.unicode());
        else if (c == u',' && groups && !seenPoint && !integer.empty())
            continue;
        else if (c == u'.' && m.point && !seenPoint)
            seenPoint = true;
        else
            invalid();
    }
    // Fewer digits than places are fine, but 1234 under 999 fails, as does text without a digit.
    if ((integer.empty() && fraction.empty()) || static_cast<int>(integer.size()) > m.integerPositions() ||
        static_cast<qsizetype>(fraction.size()) > m.fractionPart.size())
        invalid();
    const std::string plain = (negative ? "-" : "") + integer + "." + fraction;
    return Decimal::parse(QString::fromLatin1(plain.data(), static_cast<qsizetype>(plain.size())))->toValue();
}

}  // namespace platform::db::oracle::detail

namespace platform::db::oracle {

using namespace detail;

Value toNumber(const QVariantList& args) {
    checkCount(args, 1, 3);
    if (isNull(args[0]) || (args.size() > 1 && isNull(args[1])))
        return {};
    // A value that is already a number ignores the mask, though a NULL mask has made the result
    // NULL before this.
    if (args.size() == 1 || isNumberType(args[0]))
        return toNumberValue(args[0]);
    return parseNumber(toText(args[0]), parseNumberMask(toText(args[1])));
}

Value mod(const QVariantList& args) {
    checkCount(args, 2, 2);
    if (anyNull(args))
        return {};
    const Number m = numberOf(args[0]), n = numberOf(args[1]);
    // Oracle returns the dividend for a zero divisor, so nothing is thrown and the remainder below
    // never sees zero.
    if (n.isZero())
        return m.value();
    // The remainder takes the dividend's sign: -7 and 3 give -1. A divisor of -1 is answered
    // directly because the smallest qint64 % -1 overflows.
    if (m.integer && n.integer)
        return n.i == -1 ? qint64(0) : m.i % n.i;
    // m - n * TRUNC(m / n), each step on decimals.
    const Number q = numberOf(normalized(m.real() / n.real()));
    // The quotient must be normalized before it is cut: 0.3 / 0.1 is 2.9999999999999996 in binary,
    // which would truncate to 2 and leave 0.1 instead of 0.
    const Number whole = numberOf(q.decimal().truncated(0).toValue());
    return subtractNumbers(m, numberOf(multiplyNumbers(n, whole)));
}

namespace {

// CEIL (up) and FLOOR: the whole part, moved one away from it when a fraction lies on that side.
Value wholeTowards(const QVariantList& args, bool up) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const Number n = numberOf(args[0]);
    if (n.integer)
        return n.i;
    const Decimal d = n.decimal();
    const Number whole = numberOf(d.truncated(0).toValue());
    // Truncation moves towards zero, which is already the answer for CEIL(-2.5) = -2 and
    // FLOOR(2.5) = 2. CEIL(2.1) and FLOOR(-2.1) need the extra step, to 3 and -3.
    if (d.isIntegral() || d.negative == up)
        return whole.value();
    return up ? addNumbers(whole, Number{true, 1, 0}) : subtractNumbers(whole, Number{true, 1, 0});
}

}  // namespace

Value ceil(const QVariantList& args) { return wholeTowards(args, true); }

Value floor(const QVariantList& args) { return wholeTowards(args, false); }

Value abs(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const Number n = numberOf(args[0]);
    // The smallest qint64 has no positive counterpart in 64 bits, so its absolute value is
    // returned as a double.
    if (n.integer && n.i != std::numeric_limits<qint64>::min())
        return n.i < 0 ? -n.i : n.i;
    return std::fabs(n.real());
}

Value sign(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const Number n = numberOf(args[0]);
    return qint64(n.isZero() ? 0 : (n.isNegative() ? -1 : 1));
}

Value power(const QVariantList& args) {
    checkCount(args, 2, 2);
    if (anyNull(args))
        return {};
    const Number x = numberOf(args[0]), y = numberOf(args[1]);
    // A negative base with a fractional exponent has no real result; zero with a negative exponent
    // would divide by zero. Both are reported before pow could return NaN or infinity.
    if (x.isNegative() && !y.decimal().isIntegral())
        outOfRange(toText(args[0]));
    if (x.isZero() && y.isNegative())
        outOfRange(toText(args[0]));
    // Repeated multiplication keeps whole powers exact: 2 to the 10th is 1024, and exponent 0
    // gives 1 without a pass. The first overflow, as with 10 to the 19th, ends the loop and leaves
    // the result to pow. Bases beyond 1 and -1 overflow by exponent 64, so the limit costs them
    // nothing.
    if (x.integer && y.integer && y.i >= 0 && y.i < 64) {
        qint64 r = 1;
        bool exact = true;
        for (qint64 k = 0; k < y.i && exact; ++k)
            exact = !__builtin_mul_overflow(r, x.i, &r);
        if (exact)
            return r;
    }
    return normalized(std::pow(x.real(), y.real()));
}

}  // namespace platform::db::oracle
