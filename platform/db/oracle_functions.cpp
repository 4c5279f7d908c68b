// Oracle's conversions and operators, and the functions that pick among values (NVL, DECODE,
// GREATEST...), TRUNC and ROUND, TO_CHAR. Numbers, dates and text have files of their own.
#include "db/oracle_support.h"

#include <QHash>

namespace platform::db::oracle::detail {

// ---------------------------------------------------------------------------------------------
// Comparison in the type Oracle picks (GREATEST, LEAST, DECODE)

Kind kindOf(const Value& v) {
    // The date test comes first because a string in the stored date form counts as a date too.
    // Text that merely looks like a number stays Text unless isNumberType accepts it.
    if (isDate(v))
        return Kind::Date;
    if (isNumberType(v))
        return Kind::Number;
    return Kind::Text;
}

// Converts both sides to the given kind and returns a sign. Text needs the explicit step down to
// -1, 0 or 1 because QString::compare may return other magnitudes, and extreme() tests for exactly
// 1 or -1. The kind changes the answer: 10 against 9 gives 1 as numbers, but -1 as text, since '1'
// sorts before '9'.
int compareAs(Kind kind, const Value& a, const Value& b) {
    switch (kind) {
    case Kind::Number:
        return compareNumbers(numberOf(a), numberOf(b));
    case Kind::Date: {
        const QDateTime x = dateOf(a), y = dateOf(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case Kind::Text:
        break;
    }
    const int c = toText(a).compare(toText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Value asKind(Kind kind, const Value& v) {
    switch (kind) {
    case Kind::Number:
        return toNumberValue(v);
    case Kind::Date:
        return storage(dateOf(v));
    case Kind::Text:
        break;
    }
    return textResult(toText(v));
}

// Picks the winner with one pass of compareAs(): wanted is 1 for the largest and -1 for the
// smallest. The first argument alone fixes the comparison kind, and one null argument makes the
// whole result null. On a tie the earlier argument stays, because an equal value compares as 0.
Value extreme(const QVariantList& args, int wanted) {
    if (args.isEmpty())
        fail("ORA-00909: invalid number of arguments");
    if (anyNull(args))
        return {};
    const Kind kind = kindOf(args[0]);
    const Value* best = &args[0];
    for (const Value& v : args)
        if (compareAs(kind, v, *best) == wanted)
            best = &v;
    // The winner may have arrived in another type, so it is converted to the kind of the first
    // argument before it is returned.
    return asKind(kind, *best);
}

}  // namespace platform::db::oracle::detail

namespace platform::db::oracle {

using namespace detail;

// ---------------------------------------------------------------------------------------------
// Conversions

bool isNull(const Value& v) {
    if (!v.isValid() || v.isNull())
        return true;
    // An empty string is null in Oracle, but QVariant does not report it as null, so it needs its
    // own test. Empty byte arrays follow the same rule.
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty();
    return false;
}

bool isDate(const Value& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return true;
    // Dates can also travel as strings, so any text that storageDateParts recognises is handled as
    // a date by arithmetic, comparison and formatting alike.
    case QMetaType::QString:
        return storageDateParts(v.toString()).has_value();
    default:
        return false;
    }
}

Value toNumberValue(const Value& v) {
    if (isNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::ULongLong:
        // Values above 9223372036854775807 do not fit a signed 64-bit integer, so they become
        // doubles and may lose their low digits instead of turning negative.
        if (v.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return v.toDouble();
        return v.toLongLong();
    case QMetaType::Bool:
        return qint64(v.toBool() ? 1 : 0);
    default:
        if (isNumberType(v))
            return v.toLongLong();
        break;
    }
    const auto d = Decimal::parse(toText(v));
    if (!d)
        fail("ORA-01722: invalid number");
    return d->toValue();
}

QString toText(const Value& v) {
    if (isNull(v))
        return {};
    // This must precede the string case, otherwise a date held as a string would come out in its
    // stored form. The default mask shows no time of day.
    if (const auto date = asDate(v))
        return formatDate(*date, QStringLiteral("DD/MM/YYYY"));
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        // Bytes become two uppercase hex digits each: 0A FF gives "0AFF".
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(v.toDouble()).toTm();
    default:
        if (isNumberType(v))
            return numberOf(v).decimal().toTm();
        return v.toString();
    }
}

// ---------------------------------------------------------------------------------------------
// Operators

Value add(const Value& a, const Value& b) {
    if (isNull(a) || isNull(b))
        return {};
    const bool dateA = isDate(a), dateB = isDate(b);
    if (dateA && dateB)
        fail("ORA-00975: date + date not allowed");
    // Addition works in either order, so addDays always receives the date first and the number of
    // days second.
    if (dateA)
        return addDays(a, b);
    if (dateB)
        return addDays(b, a);
    return addNumbers(numberOf(a), numberOf(b));
}

Value subtract(const Value& a, const Value& b) {
    if (isNull(a) || isNull(b))
        return {};
    const bool dateA = isDate(a), dateB = isDate(b);
    // The difference is a - b in days, with fractions: 12 hours is 43200 seconds, and 43200 /
    // 86400 = 0.5. secsTo counts whole seconds, so milliseconds do not show in the result.
    if (dateA && dateB)
        return normalized(static_cast<double>(dateOf(b).secsTo(dateOf(a))) / 86400.0);
    if (dateB)
        fail("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
    if (dateA) {
        const Number n = numberOf(b);
        // Subtracting days is adding their negation. The smallest qint64 has no positive
        // counterpart, so negating it as an integer would overflow; it is negated as a double.
        return addDays(a, n.integer && n.i != std::numeric_limits<qint64>::min() ? Value(-n.i) : Value(-n.real()));
    }
    return subtractNumbers(numberOf(a), numberOf(b));
}

Value multiply(const Value& a, const Value& b) {
    if (isNull(a) || isNull(b))
        return {};
    return multiplyNumbers(arithmeticOperand(a), arithmeticOperand(b));
}

Value divide(const Value& a, const Value& b) {
    // Nulls are settled before the divisor is looked at, so null divided by zero is null.
    if (isNull(a) || isNull(b))
        return {};
    return divideNumbers(arithmeticOperand(a), arithmeticOperand(b));
}

Value negate(const Value& a) {
    if (isNull(a))
        return {};
    const Number n = arithmeticOperand(a);
    if (n.integer && n.i != std::numeric_limits<qint64>::min())
        return -n.i;
    return normalized(-n.real());
}

Value concat(const QVariantList& parts) {
    QString out;
    // toText() gives an empty string for null, so null parts vanish instead of making the result
    // null: "a", null, "b" gives "ab".
    for (const Value& part : parts)
        out += toText(part);
    return textResult(out);
}

// ---------------------------------------------------------------------------------------------
// Functions

Value nvl(const QVariantList& args) {
    checkCount(args, 2, 2);
    // When both are null the result is an invalid Value, so an empty string passed as the fallback
    // does not leak out. The chosen argument keeps its own type.
    return isNull(args[0]) ? (isNull(args[1]) ? Value() : args[1]) : args[0];
}

Value nvl2(const QVariantList& args) {
    checkCount(args, 3, 3);
    const Value& result = isNull(args[0]) ? args[2] : args[1];
    return isNull(result) ? Value() : result;
}

Value decode(const QVariantList& args) {
    if (args.size() < 3)
        fail("ORA-00909: invalid number of arguments");
    const Value& expr = args[0];
    // Oracle compares in the type of the first search value.
    const Kind kind = kindOf(isNull(args[1]) ? expr : args[1]);
    // Arguments after the first form search/result pairs, with an optional default at the end.
    // Five arguments give (5 - 1) / 2 = 2 pairs and no default; six also give 2 pairs, and the
    // sixth is the default.
    const qsizetype pairs = (args.size() - 1) / 2;
    for (qsizetype k = 0; k < pairs; ++k) {
        const Value& search = args[1 + 2 * k];
        // Unlike ordinary SQL equality, null matches null here. A null on one side only is a
        // mismatch, and compareAs() is reached only when both sides have a value.
        const bool match = isNull(expr) || isNull(search) ? isNull(expr) && isNull(search)
                                                          : compareAs(kind, expr, search) == 0;
        if (match) {
            const Value& result = args[2 + 2 * k];
            return isNull(result) ? Value() : result;
        }
    }
    // An even argument count means that a default follows the last pair.
    if (args.size() % 2 == 0 && !isNull(args.last()))
        return args.last();
    return {};
}

Value trunc(const QVariantList& args) {
    checkCount(args, 1, 2);
    if (anyNull(args))
        return {};
    // The type of the first argument decides what the second means: a unit for dates, a count of
    // decimal places for numbers. Without it, dates are cut to the day and numbers use 0 places.
    if (isDate(args[0]))
        return storage(truncateDate(dateOf(args[0]), args.size() > 1 ? dateUnit(args[1]) : DateUnit::Day));
    const int places = args.size() > 1 ? smallIntegerArg(args[1]) : 0;
    return numberOf(args[0]).decimal().truncated(places).toValue();
}

Value round(const QVariantList& args) {
    checkCount(args, 1, 2);
    if (anyNull(args))
        return {};
    if (isDate(args[0]))
        return storage(roundDate(dateOf(args[0]), args.size() > 1 ? dateUnit(args[1]) : DateUnit::Day));
    const int places = args.size() > 1 ? smallIntegerArg(args[1]) : 0;
    // Rounding is done on the decimal form, even when the value is held as a double.
    return numberOf(args[0]).decimal().rounded(places).toValue();
}

namespace {

// A mask is parsed once: the same few masks come back on every row.
const NumberMask& numberMask(const QString& text) {
    // Each thread has its own cache, so no lock is needed.
    thread_local QHash<QString, NumberMask> masks;
    if (auto it = masks.constFind(text); it != masks.cend())
        return *it;
    NumberMask parsed = parseNumberMask(text);
    // Emptying the cache at 64 entries bounds its memory when masks are built from data. Both this
    // and an insert can invalidate references returned earlier, so a caller must finish with one
    // mask before asking for another on the same thread.
    if (masks.size() >= 64)
        masks.clear();
    return *masks.insert(text, std::move(parsed));
}

}  // namespace

Value toChar(const QVariantList& args) {
    checkCount(args, 1, 3);
    if (isNull(args[0]) || (args.size() > 1 && isNull(args[1])))
        return {};
    const Value& v = args[0];
    // Dates are recognised before numbers, so the mask is read as a date mask or a number mask
    // according to the value, not to the mask's own text.
    if (const auto date = asDate(v))
        return textResult(formatDate(*date, args.size() > 1 ? toText(args[1]) : QStringLiteral("DD/MM/YYYY")));
    if (args.size() == 1)
        return textResult(toText(v));
    const Number n = numberOf(v);
    return textResult(formatNumber(n.decimal(), numberMask(toText(args[1]))));
}

Value greatest(const QVariantList& args) { return extreme(args, 1); }

Value least(const QVariantList& args) { return extreme(args, -1); }

}  // namespace platform::db::oracle
