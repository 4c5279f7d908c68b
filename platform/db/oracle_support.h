#pragma once
// What the Oracle functions' sections share: argument checks, the decimal and numeric operands,
// dates as wall-clock values, and the masks of TO_CHAR and TO_NUMBER. Private to platform/db.

#include "db/oracle_functions.h"

#include "core/clock.h"
#include "core/decimal.h"
#include "db/db_error.h"
#include "db/value.h"
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::db::oracle::detail {

[[noreturn]] inline void fail(const QString& message) { throw DatabaseError(message); }
[[noreturn]] inline void fail(const char* message) { throw DatabaseError(QString::fromLatin1(message)); }

[[noreturn]] inline void outOfRange(const QString& argument) {
    fail(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(argument));
}

inline void checkCount(const QVariantList& args, qsizetype min, qsizetype max) {
    if (args.size() < min || args.size() > max)
        fail("ORA-00909: invalid number of arguments");
}

inline bool anyNull(const QVariantList& args) {
    return std::any_of(args.begin(), args.end(), [](const Value& v) { return isNull(v); });
}

inline Value textResult(const QString& text) { return text.isEmpty() ? Value() : Value(text); }

inline bool isNumberType(const Value& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A number as Oracle holds it: a decimal. A double is read with 15 significant digits, as many as a
// double keeps faithfully; that is its shortest text whenever it came from a decimal of up to 15
// digits, and it drops the binary noise of results like 0.1 + 0.2. Beyond the shared type: Oracle's
// overflow error, and TO_CHAR's default (TM) text.
struct Decimal : platform::Decimal {
    Decimal() = default;
    Decimal(platform::Decimal d) : platform::Decimal(std::move(d)) {}

    static Decimal fromInteger(qint64 v) { return platform::Decimal::fromInteger(v); }
    static Decimal fromDouble(double v, int significant = 15) {
        if (!std::isfinite(v))
            fail("ORA-01426: numeric overflow");
        return platform::Decimal::fromDouble(v, significant);
    }
    static std::optional<Decimal> parse(QStringView text) {
        if (auto d = platform::Decimal::parse(text))
            return Decimal(std::move(*d));
        return std::nullopt;
    }
    Decimal truncated(int places) const { return platform::Decimal::truncated(places); }
    Decimal rounded(int places) const { return platform::Decimal::rounded(places); }

    Value toValue() const {
        const Value v = platform::Decimal::toValue();
        if (v.typeId() == QMetaType::Double && !std::isfinite(v.toDouble()))
            fail("ORA-01426: numeric overflow");
        return v;
    }
    QString toTm() const { return toShortText(); }
};

// A numeric operand: an exact integer or a double.
struct Number {
    bool integer = true;
    qint64 i = 0;
    double d = 0;

    double real() const { return integer ? static_cast<double>(i) : d; }
    Value value() const { return integer ? Value(i) : Value(d); }
    Decimal decimal() const { return integer ? Decimal::fromInteger(i) : Decimal::fromDouble(d); }
    bool isZero() const { return integer ? i == 0 : d == 0; }
    bool isNegative() const { return integer ? i < 0 : d < 0; }
};

enum class DateField {
    Literal, Quoted, SYYYY, YYYY, YYY, YY, Y, RRRR, RR, IYYY, Q, MONTH, MON, MM, RM, WW, W, IW, DDD, DD, DAY,
    DY, D, J, HH24, HH12, HH, MI, SSSSS, SS, AM, PM, AMDots, PMDots, AD, BC, ADDots, BCDots, FM, FX
};

struct DateToken {
    DateField field;
    QString text;  // as written in the mask (its case decides the case of names), or the literal
};

enum class DateUnit { Day, Month, Year, Quarter, Hour, Minute, Week, YearWeek, IsoWeek, MonthWeek };

struct NumberMask {
    enum class Sign { Default, LeadingS, TrailingS, Minus, Brackets };
    bool tm = false;
    bool fill = true;
    bool dollar = false;
    bool blankZero = false;
    bool point = false;
    Sign sign = Sign::Default;
    QString integerPart;   // '9', '0' and ',' (group)
    QString fractionPart;  // '9' and '0'
    int width = 0;         // characters of the result without FM

    int integerPositions() const {
        return static_cast<int>(integerPart.size() - integerPart.count(u','));
    }
};

enum class Kind { Number, Date, Text };

Number numberOf(const Value& v);
Number arithmeticOperand(const Value& v);
Value normalized(double v);
Value normalizedSum(double sum, double magnitude);
Value addNumbers(const Number& a, const Number& b);
Value subtractNumbers(const Number& a, const Number& b);
Value multiplyNumbers(const Number& a, const Number& b);
Value divideNumbers(const Number& a, const Number& b);
int compareNumbers(const Number& a, const Number& b);
qint64 integerArg(const Value& v);
int smallIntegerArg(const Value& v);
std::u32string chars(const QString& text);
QString fromChars(const std::u32string& text);
std::optional<QDateTime> storageDate(const QString& text);
QDateTime dateTime(const QDate& date, const QTime& time);
QString storage(const QDateTime& dt);
std::vector<DateToken> parseDateMask(const QString& mask);
QString inCaseOf(const QString& mask, const QString& upperName);
QString formatDate(const QDateTime& dt, const QString& mask);
QDateTime parseDate(const QString& text, const QString& mask);
QDateTime dateOf(const Value& v);
std::optional<QDateTime> asDate(const Value& v);
Value addDays(const Value& date, const Value& days);
DateUnit dateUnit(const Value& format);
QDateTime truncateDate(const QDateTime& dt, DateUnit unit);
QDateTime roundDate(const QDateTime& dt, DateUnit unit);
NumberMask parseNumberMask(const QString& text);
QString formatNumber(const Decimal& value, const NumberMask& m);
Value parseNumber(const QString& text, const NumberMask& m);
Kind kindOf(const Value& v);
int compareAs(Kind kind, const Value& a, const Value& b);
Value asKind(Kind kind, const Value& v);
Value extreme(const QVariantList& args, int wanted);
QString trimmed(const QString& text, const std::u32string& set, bool leading, bool trailing);
Value pad(const QVariantList& args, bool left);

}  // namespace platform::db::oracle::detail
