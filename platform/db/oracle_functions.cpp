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

namespace platform::db::oracle {
namespace {

[[noreturn]] void fail(const QString& message) { throw DatabaseError(message); }
[[noreturn]] void fail(const char* message) { throw DatabaseError(QString::fromLatin1(message)); }

[[noreturn]] void outOfRange(const QString& argument) {
    fail(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(argument));
}

void checkCount(const QVariantList& args, qsizetype min, qsizetype max) {
    if (args.size() < min || args.size() > max)
        fail("ORA-00909: invalid number of arguments");
}

bool anyNull(const QVariantList& args) {
    return std::any_of(args.begin(), args.end(), [](const Value& v) { return isNull(v); });
}

Value textResult(const QString& text) { return text.isEmpty() ? Value() : Value(text); }

bool isNumberType(const Value& v) {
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

// ---------------------------------------------------------------------------------------------
// Decimal numbers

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

Number numberOf(const Value& v) {
    const Value n = toNumberValue(v);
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

Value normalized(double v) { return Decimal::fromDouble(v).toValue(); }

// A sum of two decimals has no digit below the 15th significant digit of the larger operand;
// rounding there removes the binary residue (5.5 - 0.1 * 55 is 0, not 8.9e-16).
Value normalizedSum(double sum, double magnitude) {
    if (sum == 0 || magnitude == 0 || !std::isfinite(magnitude))
        return normalized(sum);
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    return Decimal::fromDouble(sum, 17).rounded(14 - exponent).toValue();
}

Value addNumbers(const Number& a, const Number& b) {
    qint64 r = 0;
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
    if (b.isZero())
        fail("ORA-01476: divisor is equal to zero");
    if (a.integer && b.integer && !(a.i == std::numeric_limits<qint64>::min() && b.i == -1) && a.i % b.i == 0)
        return a.i / b.i;
    return normalized(a.real() / b.real());
}

int compareNumbers(const Number& a, const Number& b) {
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
    constexpr double limit = 4.0e18;
    return static_cast<qint64>(std::clamp(whole.toDouble(), -limit, limit));
}

int smallIntegerArg(const Value& v) {
    return static_cast<int>(std::clamp<qint64>(integerArg(v), -100000, 100000));
}

// ---------------------------------------------------------------------------------------------
// Characters: Oracle counts characters, not UTF-16 units.

std::u32string chars(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

QString fromChars(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// ---------------------------------------------------------------------------------------------
// Dates

const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kRomanMonths[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// Date arithmetic runs on wall-clock time: in UTC no daylight-saving change skips or repeats an hour.
QDateTime dateTime(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC); }

// The stored text read into wall-clock time (a local QDateTime is invalid inside a daylight-saving gap).
std::optional<QDateTime> storageDate(const QString& text) {
    const auto parts = storageDateParts(text);
    if (!parts)
        return std::nullopt;
    return dateTime(parts->first, parts->second);
}

QString storage(const QDateTime& dt) {
    const int year = dt.date().year();
    if (year < 1 || year > 9999)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    return toStorageDate(dt);
}

enum class DateField {
    Literal, Quoted, SYYYY, YYYY, YYY, YY, Y, RRRR, RR, IYYY, Q, MONTH, MON, MM, RM, WW, W, IW, DDD, DD, DAY,
    DY, D, J, HH24, HH12, HH, MI, SSSSS, SS, AM, PM, AMDots, PMDots, AD, BC, ADDots, BCDots, FM, FX
};

struct DateToken {
    DateField field;
    QString text;  // as written in the mask (its case decides the case of names), or the literal
};

std::vector<DateToken> parseDateMask(const QString& mask) {
    static const std::pair<const char*, DateField> elements[] = {
        {"SYYYY", DateField::SYYYY}, {"SSSSS", DateField::SSSSS}, {"SS", DateField::SS},
        {"YYYY", DateField::YYYY},   {"YYY", DateField::YYY},     {"YY", DateField::YY},
        {"Y", DateField::Y},         {"RRRR", DateField::RRRR},   {"RR", DateField::RR},
        {"RM", DateField::RM},       {"IYYY", DateField::IYYY},   {"IW", DateField::IW},
        {"Q", DateField::Q},         {"MONTH", DateField::MONTH}, {"MON", DateField::MON},
        {"MM", DateField::MM},       {"MI", DateField::MI},       {"WW", DateField::WW},
        {"W", DateField::W},         {"DDD", DateField::DDD},     {"DD", DateField::DD},
        {"DAY", DateField::DAY},     {"DY", DateField::DY},       {"D", DateField::D},
        {"J", DateField::J},         {"HH24", DateField::HH24},   {"HH12", DateField::HH12},
        {"HH", DateField::HH},       {"A.M.", DateField::AMDots}, {"P.M.", DateField::PMDots},
        {"AM", DateField::AM},       {"PM", DateField::PM},       {"A.D.", DateField::ADDots},
        {"B.C.", DateField::BCDots}, {"AD", DateField::AD},       {"BC", DateField::BC},
        {"FM", DateField::FM},       {"FX", DateField::FX},
    };
    std::vector<DateToken> tokens;
    qsizetype i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            if (end < 0)
                fail("ORA-01821: date format not recognized");
            tokens.push_back({DateField::Quoted, mask.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (!c.isLetterOrNumber()) {
            tokens.push_back({DateField::Literal, QString(c)});
            ++i;
            continue;
        }
        bool found = false;
        for (const auto& [name, field] : elements) {
            const auto length = static_cast<qsizetype>(std::char_traits<char>::length(name));
            if (QStringView(mask).mid(i, length).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                tokens.push_back({field, mask.mid(i, length)});
                i += length;
                found = true;
                break;
            }
        }
        if (!found)
            fail("ORA-01821: date format not recognized");
    }
    return tokens;
}

// Names follow the case of the mask: "MON" gives "MAR", "Mon" "Mar", "mon" "mar".
QString inCaseOf(const QString& mask, const QString& upperName) {
    if (mask.isEmpty() || mask[0].isLower())
        return upperName.toLower();
    if (mask.size() > 1 && mask[1].isLower())
        return upperName.left(1) + upperName.mid(1).toLower();
    return upperName;
}

QString formatDate(const QDateTime& dt, const QString& mask) {
    const QDate date = dt.date();
    const QTime time = dt.time();
    bool fill = true;
    QString out;
    auto number = [&](qint64 value, int width) {
        const QString text = QString::number(value);
        return fill ? text.rightJustified(width, u'0') : text;
    };
    auto name = [&](const DateToken& t, const char* upper, int width) {
        const QString text = inCaseOf(t.text, QString::fromLatin1(upper));
        return fill ? text.leftJustified(width) : text;
    };
    const int year = date.year();
    const int dayOfWeek = date.dayOfWeek() % 7;  // Sunday 0
    // A statement formats every row with the same mask: it is read once.
    thread_local QString lastMask;
    thread_local std::vector<DateToken> lastTokens;
    if (lastTokens.empty() || mask != lastMask) {
        lastTokens = parseDateMask(mask);
        lastMask = mask;
    }
    const std::vector<DateToken> tokens = lastTokens;
    for (const DateToken& t : tokens) {
        switch (t.field) {
        case DateField::Literal:
        case DateField::Quoted:
            out += t.text;
            break;
        case DateField::SYYYY:
            out += (year < 0 ? QStringLiteral("-") : (fill ? QStringLiteral(" ") : QString())) +
                   number(std::abs(year), 4);
            break;
        case DateField::YYYY:
        case DateField::RRRR:
            out += number(std::abs(year), 4);
            break;
        case DateField::YYY:
            out += number(std::abs(year) % 1000, 3);
            break;
        case DateField::YY:
        case DateField::RR:
            out += number(std::abs(year) % 100, 2);
            break;
        case DateField::Y:
            out += number(std::abs(year) % 10, 1);
            break;
        case DateField::IYYY: {
            int isoYear = 0;
            date.weekNumber(&isoYear);
            out += number(isoYear, 4);
            break;
        }
        case DateField::Q:
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case DateField::MONTH:
            out += name(t, kMonths[date.month() - 1], 9);
            break;
        case DateField::MON:
            out += inCaseOf(t.text, QString::fromLatin1(kMonths[date.month() - 1]).left(3));
            break;
        case DateField::MM:
            out += number(date.month(), 2);
            break;
        case DateField::RM:
            out += name(t, kRomanMonths[date.month() - 1], 4);
            break;
        case DateField::WW:
            out += number((date.dayOfYear() - 1) / 7 + 1, 2);
            break;
        case DateField::W:
            out += QString::number((date.day() - 1) / 7 + 1);
            break;
        case DateField::IW:
            out += number(date.weekNumber(), 2);
            break;
        case DateField::DDD:
            out += number(date.dayOfYear(), 3);
            break;
        case DateField::DD:
            out += number(date.day(), 2);
            break;
        case DateField::DAY:
            out += name(t, kDays[dayOfWeek], 9);
            break;
        case DateField::DY:
            out += inCaseOf(t.text, QString::fromLatin1(kDays[dayOfWeek]).left(3));
            break;
        case DateField::D:
            out += QString::number(dayOfWeek + 1);
            break;
        case DateField::J:
            out += number(date.toJulianDay(), 7);
            break;
        case DateField::HH24:
            out += number(time.hour(), 2);
            break;
        case DateField::HH12:
        case DateField::HH:
            out += number(time.hour() % 12 == 0 ? 12 : time.hour() % 12, 2);
            break;
        case DateField::MI:
            out += number(time.minute(), 2);
            break;
        case DateField::SS:
            out += number(time.second(), 2);
            break;
        case DateField::SSSSS:
            out += number(time.msecsSinceStartOfDay() / 1000, 5);
            break;
        case DateField::AM:
        case DateField::PM:
            out += inCaseOf(t.text, time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
            break;
        case DateField::AMDots:
        case DateField::PMDots:
            out += inCaseOf(t.text, time.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."));
            break;
        case DateField::AD:
        case DateField::BC:
            out += inCaseOf(t.text, year < 0 ? QStringLiteral("BC") : QStringLiteral("AD"));
            break;
        case DateField::ADDots:
        case DateField::BCDots:
            out += inCaseOf(t.text, year < 0 ? QStringLiteral("B.C.") : QStringLiteral("A.D."));
            break;
        case DateField::FM:
            fill = !fill;
            break;
        case DateField::FX:
            break;
        }
    }
    return out;
}

const QString kDefaultDateInput = QStringLiteral("DD/MM/YYYY HH24:MI:SS");

// TO_DATE's reading: numbers up to the field's width, any run of punctuation for a punctuation
// of the mask, English names in any case; fields the text leaves out take their defaults (the
// first day of the current month, midnight).
QDateTime parseDate(const QString& text, const QString& mask) {
    const QDateTime now = platform::Clock::now();
    int year = now.date().year(), month = now.date().month(), day = 1;
    int hour = 0, minute = 0, second = 0;
    std::optional<int> dayOfYear, julian, secondsOfDay, twelveHour;
    std::optional<bool> afternoon;
    bool beforeChrist = false;

    qsizetype pos = 0;
    const qsizetype n = text.size();
    bool shortField = false;  // the last number read stopped before its width
    auto skipBlanks = [&] {
        while (pos < n && text[pos].isSpace())
            ++pos;
    };
    auto readNumber = [&](int width, bool sign = false) {
        skipBlanks();
        bool negative = false;
        if (sign && pos < n && (text[pos] == u'-' || text[pos] == u'+'))
            negative = text[pos++] == u'-';
        int value = 0, count = 0;
        while (pos < n && count < width && text[pos] >= u'0' && text[pos] <= u'9') {
            value = value * 10 + (text[pos].unicode() - u'0');
            ++pos;
            ++count;
        }
        if (count == 0)
            fail("ORA-01858: a non-numeric character was found where a numeric was expected");
        shortField = count < width;
        return std::pair{negative ? -value : value, count};
    };
    auto readWord = [&] {
        skipBlanks();
        const qsizetype start = pos;
        while (pos < n && text[pos].isLetter())
            ++pos;
        return text.mid(start, pos - start).toUpper();
    };
    auto readAny = [&](std::initializer_list<const char*> words) -> int {
        skipBlanks();
        int index = 0;
        for (const char* word : words) {
            const auto length = static_cast<qsizetype>(std::char_traits<char>::length(word));
            if (QStringView(text).mid(pos, length).compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
                pos += length;
                return index;
            }
            ++index;
        }
        return -1;
    };
    auto twoDigitYear = [&](int value, bool rr) {
        const int current = now.date().year();
        const int century = current - current % 100;
        if (!rr)
            return century + value;
        if (value < 50)
            return current % 100 < 50 ? century + value : century + 100 + value;
        return current % 100 < 50 ? century - 100 + value : century + value;
    };

    auto readMonthName = [&] {
        const QString word = readWord();
        for (int m = 0; m < 12 && word.size() >= 3; ++m) {
            const QString full = QString::fromLatin1(kMonths[m]);
            if (word == full || word == full.left(3))
                return m + 1;
        }
        fail("ORA-01843: not a valid month");
    };
    auto isNumeric = [](DateField f) {
        constexpr DateField numeric[] = {DateField::SYYYY, DateField::YYYY, DateField::YYY,  DateField::YY,
                                         DateField::Y,     DateField::RRRR, DateField::RR,   DateField::MM,
                                         DateField::DDD,   DateField::DD,   DateField::D,    DateField::J,
                                         DateField::HH24,  DateField::HH12, DateField::HH,   DateField::MI,
                                         DateField::SSSSS, DateField::SS};
        return std::find(std::begin(numeric), std::end(numeric), f) != std::end(numeric);
    };

    const std::vector<DateToken> tokens = parseDateMask(mask);
    for (size_t k = 0; k < tokens.size(); ++k) {
        const DateToken& t = tokens[k];
        if (t.field == DateField::FM || t.field == DateField::FX)
            continue;
        if (t.field == DateField::Literal) {
            // Any run of punctuation matches; it may be left out after a number given in full.
            const qsizetype start = pos;
            while (pos < n && !text[pos].isLetterOrNumber())
                ++pos;
            if (pos == start && pos < n && shortField)
                fail("ORA-01861: literal does not match format string");
            continue;
        }
        skipBlanks();
        if (pos >= n)
            break;
        shortField = false;
        // Two-digit years take four digits too, unless another number follows without a separator.
        const int yearWidth = k + 1 < tokens.size() && isNumeric(tokens[k + 1].field) ? 2 : 4;
        switch (t.field) {
        case DateField::Quoted:
            if (QStringView(text).mid(pos, t.text.size()).compare(t.text, Qt::CaseInsensitive) != 0)
                fail("ORA-01861: literal does not match format string");
            pos += t.text.size();
            break;
        case DateField::SYYYY:
        case DateField::YYYY:
        case DateField::RRRR: {
            const auto [value, count] = readNumber(4, t.field == DateField::SYYYY);
            year = t.field == DateField::RRRR && count <= 2 ? twoDigitYear(value, true) : value;
            if (year == 0)
                fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
            break;
        }
        case DateField::YYY: {
            const int current = now.date().year();
            year = current - current % 1000 + readNumber(3).first;
            break;
        }
        case DateField::YY:
        case DateField::RR: {
            const auto [value, count] = readNumber(yearWidth);
            year = count <= 2 ? twoDigitYear(value, t.field == DateField::RR) : value;
            shortField = count < 2;
            break;
        }
        case DateField::Y: {
            const int current = now.date().year();
            year = current - current % 10 + readNumber(1).first;
            break;
        }
        case DateField::MM:
            // MM reads a month name too.
            if (text[pos].isLetter()) {
                month = readMonthName();
                break;
            }
            month = readNumber(2).first;
            if (month < 1 || month > 12)
                fail("ORA-01843: not a valid month");
            break;
        case DateField::MON:
        case DateField::MONTH:
            month = readMonthName();
            break;
        case DateField::RM: {
            const QString word = readWord();
            month = 0;
            for (int m = 0; m < 12; ++m)
                if (word == QLatin1String(kRomanMonths[m]))
                    month = m + 1;
            if (month == 0)
                fail("ORA-01843: not a valid month");
            break;
        }
        case DateField::DD:
            day = readNumber(2).first;
            if (day < 1 || day > 31)
                fail("ORA-01847: day of month must be between 1 and last day of month");
            break;
        case DateField::DDD:
            dayOfYear = readNumber(3).first;
            break;
        case DateField::DAY:
        case DateField::DY: {
            const QString word = readWord();
            bool valid = false;
            for (const char* name : kDays) {
                const QString full = QString::fromLatin1(name);
                valid = valid || (word.size() >= 3 && (word == full || word == full.left(3)));
            }
            if (!valid)
                fail("ORA-01846: not a valid day of the week");
            break;
        }
        case DateField::D:
            if (const int d = readNumber(1).first; d < 1 || d > 7)
                fail("ORA-01846: not a valid day of the week");
            break;
        case DateField::J:
            julian = readNumber(7).first;
            if (*julian < 1)
                fail("ORA-01854: julian date must be between 1 and 5373484");
            break;
        case DateField::HH24:
            hour = readNumber(2).first;
            if (hour > 23)
                fail("ORA-01850: hour must be between 0 and 23");
            break;
        case DateField::HH:
        case DateField::HH12:
            twelveHour = readNumber(2).first;
            if (*twelveHour < 1 || *twelveHour > 12)
                fail("ORA-01849: hour must be between 1 and 12");
            break;
        case DateField::MI:
            minute = readNumber(2).first;
            if (minute > 59)
                fail("ORA-01851: minutes must be between 0 and 59");
            break;
        case DateField::SS:
            second = readNumber(2).first;
            if (second > 59)
                fail("ORA-01852: seconds must be between 0 and 59");
            break;
        case DateField::SSSSS:
            secondsOfDay = readNumber(5).first;
            if (*secondsOfDay > 86399)
                fail("ORA-01853: seconds in day must be between 0 and 86399");
            break;
        case DateField::AM:
        case DateField::PM:
        case DateField::AMDots:
        case DateField::PMDots: {
            const int which = readAny({"A.M.", "P.M.", "AM", "PM"});
            if (which < 0)
                fail("ORA-01855: AM/A.M. or PM/P.M. required");
            afternoon = which % 2 == 1;
            break;
        }
        case DateField::AD:
        case DateField::BC:
        case DateField::ADDots:
        case DateField::BCDots: {
            const int which = readAny({"A.D.", "B.C.", "AD", "BC"});
            if (which < 0)
                fail("ORA-01856: BC/B.C. or AD/A.D. required");
            beforeChrist = which % 2 == 1;
            break;
        }
        case DateField::Q:
        case DateField::WW:
        case DateField::W:
        case DateField::IW:
        case DateField::IYYY:
            fail("ORA-01820: format code cannot appear in date input format");
        default:
            break;
        }
    }
    skipBlanks();
    if (pos < n)
        fail("ORA-01830: date format picture ends before converting entire input string");

    if (beforeChrist)
        year = -std::abs(year);
    if (year < -4713 || year > 9999 || year == 0)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    QDate date;
    if (julian) {
        date = QDate::fromJulianDay(*julian);
    } else if (dayOfYear) {
        const QDate first(year, 1, 1);
        if (*dayOfYear < 1 || *dayOfYear > first.daysInYear())
            fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        date = first.addDays(*dayOfYear - 1);
    } else {
        if (day > QDate(year, month, 1).daysInMonth())
            fail("ORA-01839: date not valid for month specified");
        date = QDate(year, month, day);
    }
    if (twelveHour)
        hour = *twelveHour % 12 + (afternoon.value_or(false) ? 12 : 0);
    QTime time(hour, minute, second);
    if (secondsOfDay)
        time = QTime(0, 0).addSecs(*secondsOfDay);
    return dateTime(date, time);
}

// A value where Oracle wants a date: dates as they are, text read with the session's format.
QDateTime dateOf(const Value& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return dateTime(v.toDateTime().date(), v.toDateTime().time());
    case QMetaType::QDate:
        return dateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString:
        if (const auto dt = storageDate(v.toString()))
            return *dt;
        return parseDate(v.toString(), kDefaultDateInput);
    default:
        if (isNumberType(v))
            fail("ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
        return parseDate(toText(v), kDefaultDateInput);
    }
}

// The date a value holds (a date, or a text in the storage form), read once; nothing otherwise.
std::optional<QDateTime> asDate(const Value& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return dateOf(v);
    case QMetaType::QString:
        return storageDate(v.toString());
    default:
        return std::nullopt;
    }
}

Value addDays(const Value& date, const Value& days) {
    const double d = numberOf(days).real();
    const double seconds = std::round(d * 86400.0);
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1.0e15)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    return storage(dateOf(date).addSecs(static_cast<qint64>(seconds)));
}

enum class DateUnit { Day, Month, Year, Quarter, Hour, Minute, Week, YearWeek, IsoWeek, MonthWeek };

DateUnit dateUnit(const Value& format) {
    const QString f = toText(format).trimmed().toUpper();
    static const std::map<QString, DateUnit> units = {
        {QStringLiteral("DD"), DateUnit::Day},      {QStringLiteral("DDD"), DateUnit::Day},
        {QStringLiteral("J"), DateUnit::Day},       {QStringLiteral("MM"), DateUnit::Month},
        {QStringLiteral("MON"), DateUnit::Month},   {QStringLiteral("MONTH"), DateUnit::Month},
        {QStringLiteral("RM"), DateUnit::Month},    {QStringLiteral("YYYY"), DateUnit::Year},
        {QStringLiteral("SYYYY"), DateUnit::Year},  {QStringLiteral("YYY"), DateUnit::Year},
        {QStringLiteral("YY"), DateUnit::Year},     {QStringLiteral("Y"), DateUnit::Year},
        {QStringLiteral("YEAR"), DateUnit::Year},   {QStringLiteral("SYEAR"), DateUnit::Year},
        {QStringLiteral("Q"), DateUnit::Quarter},   {QStringLiteral("HH"), DateUnit::Hour},
        {QStringLiteral("HH12"), DateUnit::Hour},   {QStringLiteral("HH24"), DateUnit::Hour},
        {QStringLiteral("MI"), DateUnit::Minute},   {QStringLiteral("D"), DateUnit::Week},
        {QStringLiteral("DY"), DateUnit::Week},     {QStringLiteral("DAY"), DateUnit::Week},
        {QStringLiteral("WW"), DateUnit::YearWeek}, {QStringLiteral("IW"), DateUnit::IsoWeek},
        {QStringLiteral("W"), DateUnit::MonthWeek},
    };
    const auto it = units.find(f);
    if (it == units.end())
        fail("ORA-01821: date format not recognized");
    return it->second;
}

QDateTime truncateDate(const QDateTime& dt, DateUnit unit) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto midnight = [](const QDate& date) { return dateTime(date, QTime(0, 0)); };
    // The week starts on the weekday of the first day of the year / month, or on Sunday (D) / Monday (IW).
    auto weekFrom = [&](int firstWeekday) { return midnight(d.addDays(-((d.dayOfWeek() - firstWeekday + 7) % 7))); };
    switch (unit) {
    case DateUnit::Day:
        return midnight(d);
    case DateUnit::Month:
        return midnight(QDate(d.year(), d.month(), 1));
    case DateUnit::Year:
        return midnight(QDate(d.year(), 1, 1));
    case DateUnit::Quarter:
        return midnight(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1));
    case DateUnit::Hour:
        return dateTime(d, QTime(t.hour(), 0));
    case DateUnit::Minute:
        return dateTime(d, QTime(t.hour(), t.minute()));
    case DateUnit::Week:
        return weekFrom(7);
    case DateUnit::IsoWeek:
        return weekFrom(1);
    case DateUnit::YearWeek:
        return weekFrom(QDate(d.year(), 1, 1).dayOfWeek());
    case DateUnit::MonthWeek:
        return weekFrom(QDate(d.year(), d.month(), 1).dayOfWeek());
    }
    return dt;
}

QDateTime roundDate(const QDateTime& dt, DateUnit unit) {
    const QDateTime start = truncateDate(dt, unit);
    const QDate d = dt.date();
    const QTime t = dt.time();
    switch (unit) {
    case DateUnit::Day:
        return t.hour() >= 12 ? start.addDays(1) : start;
    case DateUnit::Month:
        return d.day() >= 16 ? start.addMonths(1) : start;
    case DateUnit::Year:
        return d.month() >= 7 ? start.addYears(1) : start;
    case DateUnit::Quarter: {
        const int middle = start.date().month() + 1;
        return d.month() > middle || (d.month() == middle && d.day() >= 16) ? start.addMonths(3) : start;
    }
    case DateUnit::Hour:
        return t.minute() >= 30 ? start.addSecs(3600) : start;
    case DateUnit::Minute:
        return t.second() >= 30 ? start.addSecs(60) : start;
    default:
        return start.secsTo(dt) >= 7 * 86400 / 2 ? start.addDays(7) : start;
    }
}

// ---------------------------------------------------------------------------------------------
// Number format models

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
    if (rest == QLatin1String("TM") || rest == QLatin1String("TM9") || rest == QLatin1String("TME")) {
        m.tm = true;
        return m;
    }
    const qsizetype start = i;
    bool signSet = false;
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
    m.width = static_cast<int>(m.integerPart.size() + (m.point ? 1 : 0) + m.fractionPart.size()) +
              (m.dollar ? 1 : 0) + (m.sign == NumberMask::Sign::Brackets ? 2 : 1);
    return m;
}

QString formatNumber(const Decimal& value, const NumberMask& m) {
    if (m.tm)
        return value.toTm();
    const int fraction = static_cast<int>(m.fractionPart.size());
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
    const int firstZero =
        zeroAt < 0 ? positions : static_cast<int>(zeroAt - m.integerPart.left(zeroAt).count(u','));
    const bool showZero = integer.empty() && fraction == 0;
    int blanks = 0;
    QString printed;
    int p = 0;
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
            while (keep > 0 && decimals[keep - 1] == '0' && m.fractionPart[static_cast<qsizetype>(keep - 1)] == u'9')
                --keep;
            decimals.resize(keep);
        }
        printed += QChar(u'.') + QString::fromLatin1(decimals.data(), static_cast<qsizetype>(decimals.size()));
    }
    if (m.dollar)
        printed.prepend(u'$');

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
    if ((integer.empty() && fraction.empty()) || static_cast<int>(integer.size()) > m.integerPositions() ||
        static_cast<qsizetype>(fraction.size()) > m.fractionPart.size())
        invalid();
    const std::string plain = (negative ? "-" : "") + integer + "." + fraction;
    return Decimal::parse(QString::fromLatin1(plain.data(), static_cast<qsizetype>(plain.size())))->toValue();
}

// ---------------------------------------------------------------------------------------------
// Comparison in the type Oracle picks (GREATEST, LEAST, DECODE)

enum class Kind { Number, Date, Text };

Kind kindOf(const Value& v) {
    if (isDate(v))
        return Kind::Date;
    if (isNumberType(v))
        return Kind::Number;
    return Kind::Text;
}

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
    return asKind(kind, *best);
}

QString trimmed(const QString& text, const std::u32string& set, bool leading, bool trailing) {
    const std::u32string s = chars(text);
    size_t from = 0, to = s.size();
    if (leading)
        while (from < to && set.find(s[from]) != std::u32string::npos)
            ++from;
    if (trailing)
        while (to > from && set.find(s[to - 1]) != std::u32string::npos)
            --to;
    return fromChars(s.substr(from, to - from));
}

Value pad(const QVariantList& args, bool left) {
    checkCount(args, 2, 3);
    if (anyNull(args))
        return {};
    const qint64 length = integerArg(args[1]);
    if (length < 1)
        return {};
    const std::u32string s = chars(toText(args[0]));
    const std::u32string filler = args.size() > 2 ? chars(toText(args[2])) : std::u32string(U" ");
    const auto target = static_cast<size_t>(std::min<qint64>(length, 1 << 24));
    if (s.size() >= target)
        return textResult(fromChars(s.substr(0, target)));
    std::u32string padding;
    while (padding.size() < target - s.size())
        padding += filler;
    padding.resize(target - s.size());
    return textResult(fromChars(left ? padding + s : s + padding));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Conversions

bool isNull(const Value& v) {
    if (!v.isValid() || v.isNull())
        return true;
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
    if (const auto date = asDate(v))
        return formatDate(*date, QStringLiteral("DD/MM/YYYY"));
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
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
    if (dateA && dateB)
        return normalized(static_cast<double>(dateOf(b).secsTo(dateOf(a))) / 86400.0);
    if (dateB)
        fail("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
    if (dateA) {
        const Number n = numberOf(b);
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
    for (const Value& part : parts)
        out += toText(part);
    return textResult(out);
}

bool like(const QString& text, const QString& pattern, QChar escape) {
    struct Token {
        enum Kind { Char, One, Many } kind;
        char32_t c;
    };
    const std::u32string p = chars(pattern);
    std::vector<Token> tokens;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (!escape.isNull() && c == escape.unicode()) {
            if (i + 1 >= p.size() || (p[i + 1] != U'%' && p[i + 1] != U'_' && p[i + 1] != c))
                fail("ORA-01424: missing or illegal character following the escape character");
            tokens.push_back({Token::Char, p[++i]});
        } else if (c == U'%') {
            if (tokens.empty() || tokens.back().kind != Token::Many)
                tokens.push_back({Token::Many, 0});
        } else if (c == U'_') {
            tokens.push_back({Token::One, 0});
        } else {
            tokens.push_back({Token::Char, c});
        }
    }
    // Greedy, going back to the last '%' on a mismatch.
    const std::u32string s = chars(text);
    size_t si = 0, ti = 0, starToken = 0, starText = 0;
    bool star = false;
    while (si < s.size()) {
        if (ti < tokens.size() &&
            (tokens[ti].kind == Token::One || (tokens[ti].kind == Token::Char && tokens[ti].c == s[si]))) {
            ++si;
            ++ti;
        } else if (ti < tokens.size() && tokens[ti].kind == Token::Many) {
            star = true;
            starToken = ti++;
            starText = si;
        } else if (star) {
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens[ti].kind == Token::Many)
        ++ti;
    return ti == tokens.size();
}

// ---------------------------------------------------------------------------------------------
// Functions

Value nvl(const QVariantList& args) {
    checkCount(args, 2, 2);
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
    const qsizetype pairs = (args.size() - 1) / 2;
    for (qsizetype k = 0; k < pairs; ++k) {
        const Value& search = args[1 + 2 * k];
        const bool match = isNull(expr) || isNull(search) ? isNull(expr) && isNull(search)
                                                          : compareAs(kind, expr, search) == 0;
        if (match) {
            const Value& result = args[2 + 2 * k];
            return isNull(result) ? Value() : result;
        }
    }
    if (args.size() % 2 == 0 && !isNull(args.last()))
        return args.last();
    return {};
}

Value trunc(const QVariantList& args) {
    checkCount(args, 1, 2);
    if (anyNull(args))
        return {};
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
    return numberOf(args[0]).decimal().rounded(places).toValue();
}

Value toChar(const QVariantList& args) {
    checkCount(args, 1, 3);
    if (isNull(args[0]) || (args.size() > 1 && isNull(args[1])))
        return {};
    const Value& v = args[0];
    if (const auto date = asDate(v))
        return textResult(formatDate(*date, args.size() > 1 ? toText(args[1]) : QStringLiteral("DD/MM/YYYY")));
    if (args.size() == 1)
        return textResult(toText(v));
    const Number n = numberOf(v);
    return textResult(formatNumber(n.decimal(), parseNumberMask(toText(args[1]))));
}

Value toDate(const QVariantList& args) {
    checkCount(args, 1, 3);
    if (isNull(args[0]) || (args.size() > 1 && isNull(args[1])))
        return {};
    // A date given to TO_DATE passes through its text in the session format, as in Oracle.
    const QString text = toText(args[0]);
    return storage(parseDate(text, args.size() > 1 ? toText(args[1]) : kDefaultDateInput));
}

Value toNumber(const QVariantList& args) {
    checkCount(args, 1, 3);
    if (isNull(args[0]) || (args.size() > 1 && isNull(args[1])))
        return {};
    if (args.size() == 1 || isNumberType(args[0]))
        return toNumberValue(args[0]);
    return parseNumber(toText(args[0]), parseNumberMask(toText(args[1])));
}

Value upper(const QVariantList& args) {
    checkCount(args, 1, 1);
    return textResult(toText(args[0]).toUpper());
}

Value lower(const QVariantList& args) {
    checkCount(args, 1, 1);
    return textResult(toText(args[0]).toLower());
}

Value initcap(const QVariantList& args) {
    checkCount(args, 1, 1);
    QString text = toText(args[0]).toLower();
    bool wordStart = true;
    for (QChar& c : text) {
        if (c.isLetterOrNumber()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return textResult(text);
}

Value substr(const QVariantList& args) {
    checkCount(args, 2, 3);
    if (anyNull(args))
        return {};
    const std::u32string s = chars(toText(args[0]));
    const auto size = static_cast<qint64>(s.size());
    qint64 pos = integerArg(args[1]);
    const qint64 length = args.size() > 2 ? integerArg(args[2]) : size;
    if (length < 1)
        return {};
    const qint64 start = pos == 0 ? 0 : (pos > 0 ? pos - 1 : size + pos);
    if (start < 0 || start >= size)
        return {};
    return textResult(fromChars(s.substr(static_cast<size_t>(start), static_cast<size_t>(std::min(length, size - start)))));
}

Value instr(const QVariantList& args) {
    checkCount(args, 2, 4);
    if (anyNull(args))
        return {};
    const std::u32string s = chars(toText(args[0]));
    const std::u32string sub = chars(toText(args[1]));
    const qint64 pos = args.size() > 2 ? integerArg(args[2]) : 1;
    const qint64 occurrence = args.size() > 3 ? integerArg(args[3]) : 1;
    if (occurrence < 1)
        outOfRange(QString::number(occurrence));
    if (pos == 0)
        return qint64(0);
    const auto size = static_cast<qint64>(s.size());
    qint64 found = 0;
    if (pos > 0) {
        size_t from = static_cast<size_t>(pos - 1);
        while (from <= s.size()) {
            const size_t at = s.find(sub, from);
            if (at == std::u32string::npos)
                return qint64(0);
            if (++found == occurrence)
                return static_cast<qint64>(at) + 1;
            from = at + 1;
        }
        return qint64(0);
    }
    // A negative position counts from the end and searches backwards.
    qint64 from = size + pos;
    while (from >= 0) {
        const size_t at = s.rfind(sub, static_cast<size_t>(from));
        if (at == std::u32string::npos)
            return qint64(0);
        if (++found == occurrence)
            return static_cast<qint64>(at) + 1;
        from = static_cast<qint64>(at) - 1;
    }
    return qint64(0);
}

Value length(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    return static_cast<qint64>(chars(toText(args[0])).size());
}

Value lpad(const QVariantList& args) { return pad(args, true); }

Value rpad(const QVariantList& args) { return pad(args, false); }

Value trim(const QVariantList& args) {
    checkCount(args, 1, 3);
    if (anyNull(args))
        return {};
    const std::u32string set = args.size() > 1 ? chars(toText(args[1])) : std::u32string(U" ");
    if (set.size() != 1)
        fail("ORA-30001: trim set should have only one character");
    const QString mode = args.size() > 2 ? toText(args[2]).toUpper() : QStringLiteral("BOTH");
    if (mode != QLatin1String("BOTH") && mode != QLatin1String("LEADING") && mode != QLatin1String("TRAILING"))
        fail("ORA-00907: missing right parenthesis");
    return textResult(trimmed(toText(args[0]), set, mode != QLatin1String("TRAILING"),
                              mode != QLatin1String("LEADING")));
}

Value ltrim(const QVariantList& args) {
    checkCount(args, 1, 2);
    if (anyNull(args))
        return {};
    const std::u32string set = args.size() > 1 ? chars(toText(args[1])) : std::u32string(U" ");
    return textResult(trimmed(toText(args[0]), set, true, false));
}

Value rtrim(const QVariantList& args) {
    checkCount(args, 1, 2);
    if (anyNull(args))
        return {};
    const std::u32string set = args.size() > 1 ? chars(toText(args[1])) : std::u32string(U" ");
    return textResult(trimmed(toText(args[0]), set, false, true));
}

Value replace(const QVariantList& args) {
    checkCount(args, 2, 3);
    if (isNull(args[0]))
        return {};
    QString text = toText(args[0]);
    if (isNull(args[1]))
        return textResult(text);
    const QString to = args.size() > 2 ? toText(args[2]) : QString();
    return textResult(text.replace(toText(args[1]), to));
}

Value translate(const QVariantList& args) {
    checkCount(args, 3, 3);
    if (anyNull(args))
        return {};
    const std::u32string from = chars(toText(args[1])), to = chars(toText(args[2]));
    std::map<char32_t, std::optional<char32_t>> map;
    for (size_t i = 0; i < from.size(); ++i)
        map.try_emplace(from[i], i < to.size() ? std::optional<char32_t>(to[i]) : std::nullopt);
    std::u32string out;
    for (const char32_t c : chars(toText(args[0]))) {
        const auto it = map.find(c);
        if (it == map.end())
            out += c;
        else if (it->second)
            out += *it->second;
    }
    return textResult(fromChars(out));
}

Value addMonths(const QVariantList& args) {
    checkCount(args, 2, 2);
    if (anyNull(args))
        return {};
    const QDateTime dt = dateOf(args[0]);
    const QDate date = dt.date();
    const qint64 months = std::clamp<qint64>(integerArg(args[1]), -200000, 200000);
    // The last day of a month stays the last day; a day the target month lacks becomes its last.
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(static_cast<int>(months));
    if (!first.isValid())
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    const int day = date.day() == date.daysInMonth() ? first.daysInMonth() : std::min(date.day(), first.daysInMonth());
    return storage(dateTime(QDate(first.year(), first.month(), day), dt.time()));
}

Value lastDay(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const QDateTime dt = dateOf(args[0]);
    const QDate d = dt.date();
    return storage(dateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time()));
}

Value monthsBetween(const QVariantList& args) {
    checkCount(args, 2, 2);
    if (anyNull(args))
        return {};
    const QDateTime a = dateOf(args[0]), b = dateOf(args[1]);
    const QDate x = a.date(), y = b.date();
    const qint64 months = (x.year() - y.year()) * 12LL + (x.month() - y.month());
    if (x.day() == y.day() || (x.day() == x.daysInMonth() && y.day() == y.daysInMonth()))
        return months;
    // Otherwise a month counts 31 days, time of day included.
    const double seconds = (x.day() - y.day()) * 86400.0 + (a.time().msecsSinceStartOfDay() -
                                                            b.time().msecsSinceStartOfDay()) / 1000.0;
    return normalized(static_cast<double>(months) + seconds / (31.0 * 86400.0));
}

Value greatest(const QVariantList& args) { return extreme(args, 1); }

Value least(const QVariantList& args) { return extreme(args, -1); }

Value mod(const QVariantList& args) {
    checkCount(args, 2, 2);
    if (anyNull(args))
        return {};
    const Number m = numberOf(args[0]), n = numberOf(args[1]);
    if (n.isZero())
        return m.value();
    if (m.integer && n.integer)
        return n.i == -1 ? qint64(0) : m.i % n.i;
    // m - n * TRUNC(m / n), each step on decimals.
    const Number q = numberOf(normalized(m.real() / n.real()));
    const Number whole = numberOf(q.decimal().truncated(0).toValue());
    return subtractNumbers(m, numberOf(multiplyNumbers(n, whole)));
}

Value ceil(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const Number n = numberOf(args[0]);
    if (n.integer)
        return n.i;
    const Decimal d = n.decimal();
    const Number whole = numberOf(d.truncated(0).toValue());
    return d.isIntegral() || d.negative ? whole.value() : addNumbers(whole, Number{true, 1, 0});
}

Value floor(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const Number n = numberOf(args[0]);
    if (n.integer)
        return n.i;
    const Decimal d = n.decimal();
    const Number whole = numberOf(d.truncated(0).toValue());
    return d.isIntegral() || !d.negative ? whole.value() : subtractNumbers(whole, Number{true, 1, 0});
}

Value abs(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const Number n = numberOf(args[0]);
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
    if (x.isNegative() && !y.decimal().isIntegral())
        outOfRange(toText(args[0]));
    if (x.isZero() && y.isNegative())
        outOfRange(toText(args[0]));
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

Value chr(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    const qint64 code = integerArg(args[0]);
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        outOfRange(QString::number(code));
    const char32_t c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

Value ascii(const QVariantList& args) {
    checkCount(args, 1, 1);
    if (isNull(args[0]))
        return {};
    return static_cast<qint64>(chars(toText(args[0])).front());
}

}  // namespace platform::db::oracle
