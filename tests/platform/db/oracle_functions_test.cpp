// Oracle's built-in functions and operators over stored values: exact results, types included.
#include "core/clock.h"
#include "db/db_error.h"
#include "db/oracle_functions.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <ctime>
#include <limits>

namespace ora = platform::db::oracle;
using platform::db::DatabaseError;

namespace {

using Fn = QVariant (*)(const QVariantList&);

// A default-constructed QVariant is invalid, with no type at all. Two of these compare equal and
// share a type id, so a NULL result passes check() without a special case.
const QVariant N;  // NULL
// The qint64 parameter matters: it widens the plain int literals in the tables, so the variant
// holds LongLong. A variant made straight from an int would hold Int and fail the type comparison
// in check().
QVariant I(qint64 v) { return QVariant(v); }
// As an expected value, this claims that the result has a fraction or does not fit in qint64.
// Whole results are written with I(), as in 2.5 + 0.5 giving I(3).
QVariant D(double v) { return QVariant(v); }
// S("") holds an empty string, which is a valid variant and so differs from N. Rows pass it in to
// show that an empty text is taken as NULL, and expect N back. Stored dates are also written with
// S(), as text in the form 2024-02-28 10:00:00.
QVariant S(const char* utf8) { return QString::fromUtf8(utf8); }

// Operators in the shape of the functions, so both fit one table.
QVariant add(const QVariantList& a) { return ora::add(a[0], a[1]); }
// The wrappers index the list without looking at its size, so a row that uses a binary operator
// must supply two arguments, and neg needs one.
QVariant sub(const QVariantList& a) { return ora::subtract(a[0], a[1]); }
QVariant mul(const QVariantList& a) { return ora::multiply(a[0], a[1]); }
QVariant div(const QVariantList& a) { return ora::divide(a[0], a[1]); }
QVariant neg(const QVariantList& a) { return ora::negate(a[0]); }

// Used only for failure messages. The type is printed with the value because a mismatch may lie in
// the type alone: qint64 5 against double 5 would otherwise read as the same thing.
std::string describe(const QVariant& v) {
    // This has to come before the switch. An invalid variant would land in the default branch,
    // where typeName() returns a null pointer, and building a std::string from that is undefined
    // behaviour.
    if (!v.isValid())
        return "NULL";
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return "qint64 " + std::to_string(v.toLongLong());
    case QMetaType::Double:
        // 17 significant digits tell any two different doubles apart. With fewer,
        // 0.30000000000000004 and 0.3 could both print as 0.3 and the message would show no
        // difference.
        return "double " + QString::number(v.toDouble(), 'g', 17).toStdString();
    case QMetaType::QString:
        // The quotes make leading and trailing blanks visible, which matters for padded results
        // such as '  12' or 'march    '.
        return "'" + v.toString().toStdString() + "'";
    default:
        return std::string(v.typeName()) + " " + v.toString().toStdString();
    }
}

struct Case {
    // Only a label for messages; nothing parses it. What is tested is fn applied to args, so a
    // change to one must be made by hand in the other.
    const char* call;
    Fn fn;
    // Leaving out an optional argument and passing N are different calls: LPAD('abc', 5) pads with
    // blanks, while LPAD('a', 3, NULL) gives NULL.
    QVariantList args;
    QVariant expected;
};

// Runs one row. Both kinds of failure are non-fatal, so a wrong result or a DatabaseError is
// recorded against its row and the rest of the table still runs. Any other exception leaves
// check() and ends the test.
void check(const Case& c) {
    try {
        // The call is made once and its result kept, for the comparison and for the message. Type
        // ids are compared as well as values because QVariant's == converts between numeric types,
        // so a qint64 5 would equal a double 5.0 on its own.
        const QVariant actual = c.fn(c.args);
        // Same type and same value: 5 is not 5.0, '' is not NULL.
        EXPECT_TRUE(actual.typeId() == c.expected.typeId() && actual == c.expected)
            << c.call << " gave " << describe(actual) << ", expected " << describe(c.expected);
    } catch (const DatabaseError& e) {
        ADD_FAILURE() << c.call << " failed: " << e.what();
    }
}

// Taking the array by reference lets the compiler deduce n, so rows can be added to or removed
// from a table without a count to keep in step.
template <size_t n>
void checkAll(const Case (&cases)[n]) {
    for (const Case& c : cases)
        check(c);
}

// Dates read without a year or month take the current ones.
struct OracleFunctions : ::testing::Test {
    // Rows in ToDateReadsLeniently depend on this exact year and month: '02:30 PM' read with HH:MI
    // AM is expected as 2024-03-01 14:30:00. Changing the date here means changing those expected
    // values too.
    void SetUp() override { platform::Clock::fix(QDateTime(QDate(2024, 3, 15), QTime(10, 30))); }
    // The clock is set through a static call, not on an object of the fixture, so without this the
    // fixed time would stay in force for whatever test runs next. GoogleTest calls TearDown even
    // when expectations in the test have failed.
    void TearDown() override { platform::Clock::release(); }
};

// Numbers are expected as decimal arithmetic gives them, not as raw doubles do. In binary, 0.1 +
// 0.2 is 0.30000000000000004 and 0.7 / 0.1 is 6.999999999999999, yet the rows want 0.3 and the
// integer 7. A whole result comes back as qint64, even from two doubles. One past the largest
// qint64 does not wrap: it becomes a double, rounded to 15 significant digits.
TEST_F(OracleFunctions, ArithmeticKeepsIntegersAndAddsDaysToDates) {
    // Numbers added to dates count days: 0.5 is 12 hours, 1.0 / 3 is 8 hours and 1.0 / 24 is one
    // hour. Neither of the last two is exact in binary, yet the result must fall on the full
    // second. The difference of two dates is in days too: from 28 February 00:00 to 1 March 2024
    // 18:00 is 2.75, because the leap day counts, and it is negative when the later date is
    // subtracted.
    const Case cases[] = {
        {"2 + 3", add, {I(2), I(3)}, I(5)},
        {"'2' + ' 3 '", add, {S("2"), S(" 3 ")}, I(5)},
        {"7 / 2", div, {I(7), I(2)}, D(3.5)},
        {"6 / 3", div, {I(6), I(3)}, I(2)},
        {"2.5 + 0.5", add, {D(2.5), D(0.5)}, I(3)},
        {"0.1 + 0.2", add, {D(0.1), D(0.2)}, D(0.3)},
        {"1.1 * 3", mul, {D(1.1), I(3)}, D(3.3)},
        {"0.3 - 0.1", sub, {D(0.3), D(0.1)}, D(0.2)},
        {"0.7 / 0.1", div, {D(0.7), D(0.1)}, I(7)},
        {"max + 1", add, {I(std::numeric_limits<qint64>::max()), I(1)}, D(9.22337203685478e18)},
        {"-(5)", neg, {I(5)}, I(-5)},
        {"-('1.5')", neg, {S("1.5")}, D(-1.5)},
        {"NULL + 1", add, {N, I(1)}, N},
        {"'' - 1", sub, {S(""), I(1)}, N},
        {"NULL * 2", mul, {N, I(2)}, N},
        {"date + 1", add, {S("2024-02-28 10:00:00"), I(1)}, S("2024-02-29 10:00:00")},
        {"1 + date", add, {I(1), S("2024-12-31 00:00:00")}, S("2025-01-01 00:00:00")},
        {"date + 0.5", add, {S("2024-01-31 00:00:00"), D(0.5)}, S("2024-01-31 12:00:00")},
        {"date + 1/3", add, {S("2024-01-31 00:00:00"), D(1.0 / 3)}, S("2024-01-31 08:00:00")},
        {"date - 1", sub, {S("2024-03-01 00:00:00"), I(1)}, S("2024-02-29 00:00:00")},
        {"date - 1/24", sub, {S("2024-03-01 00:00:00"), D(1.0 / 24)}, S("2024-02-29 23:00:00")},
        {"date - date (whole)", sub, {S("2024-03-01 00:00:00"), S("2024-02-28 00:00:00")}, I(2)},
        {"date - date (part)", sub, {S("2024-03-01 12:00:00"), S("2024-02-28 00:00:00")}, D(2.5)},
        {"date - later date", sub, {S("2024-02-28 00:00:00"), S("2024-03-01 18:00:00")}, D(-2.75)},
    };
    checkAll(cases);
}

// Sao Paulo skipped 2018-11-04 00:00 for daylight saving; stored dates are wall-clock times.
TEST_F(OracleFunctions, DatesIgnoreTheLocalDaylightSaving) {
    // Kept apart from the value because qgetenv returns an empty array both for an unset and for
    // an empty TZ. Those two mean different things to the C library, so the restore must know
    // which one it was.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // Changing the environment is not enough in itself: tzset makes the C library read TZ again.
    tzset();
    // A guard, rather than code at the end, restores the zone even when an exception leaves the
    // test early. It captures by reference, which holds because hadZone and zone are declared
    // before it and so are destroyed after it.
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        // Needed a second time, or the C library could go on using the Sao Paulo rules after the
        // variable has been put back.
        tzset();
    });
    // Each row would go wrong if the times passed through the local zone. Midnight of 4 November
    // does not exist there, so 24 real hours after 3 November 00:00 the clock shows 01:00, not
    // 00:00. From 3 to 5 November only 47 hours pass, which would make the difference about 1.958
    // days instead of 2.
    const Case cases[] = {
        {"date + 1", add, {S("2018-11-03 00:00:00"), I(1)}, S("2018-11-04 00:00:00")},
        {"date + 1.5", add, {S("2018-11-03 00:00:00"), D(1.5)}, S("2018-11-04 12:00:00")},
        {"date - date", sub, {S("2018-11-05 00:00:00"), S("2018-11-03 00:00:00")}, I(2)},
        {"TRUNC(date)", ora::trunc, {S("2018-11-04 10:00:00")}, S("2018-11-04 00:00:00")},
        {"TO_DATE('04/11/2018')", ora::toDate, {S("04/11/2018")}, S("2018-11-04 00:00:00")},
        {"TO_CHAR(date, 'DD/MM HH24:MI')", ora::toChar, {S("2018-11-04 00:00:00"), S("DD/MM HH24:MI")},
         S("04/11 00:00")},
    };
    checkAll(cases);
}

// NULL and empty arguments add nothing to the text, and if nothing is left the result is NULL, not
// ''. Rows with a single argument show how one value is written: no zero before the decimal point,
// no trailing zeros, no exponent (1e20 gets all 21 digits), and a date as DD/MM/YYYY with its time
// dropped.
TEST_F(OracleFunctions, ConcatWritesValuesAsToCharDoes) {
    // The row with noise passes the C++ sum 0.1 + 0.2, which is 0.30000000000000004, so the noise
    // has to disappear when the number is written.
    const Case cases[] = {
        {"'a' || NULL || 1", ora::concat, {S("a"), N, I(1)}, S("a1")},
        {"NULL || ''", ora::concat, {N, S("")}, N},
        {"0.5", ora::concat, {D(0.5)}, S(".5")},
        {"-0.5", ora::concat, {D(-0.5)}, S("-.5")},
        {"2.50", ora::concat, {D(2.50)}, S("2.5")},
        {"1e20", ora::concat, {D(1e20)}, S("100000000000000000000")},
        {"0.00001", ora::concat, {D(0.00001)}, S(".00001")},
        {"0.1 + 0.2 stored with noise", ora::concat, {D(0.1 + 0.2)}, S(".3")},
        {"date", ora::concat, {S("Em "), S("2024-01-31 13:00:00")}, S("Em 31/01/2024")},
        {"-7", ora::concat, {I(-7)}, S("-7")},
    };
    checkAll(cases);
}

// An empty string is NULL on the way in and on the way out: NVL('', 'x') takes the replacement,
// and NVL(NULL, '') gives NULL. Zero is not NULL, so NVL2(0, 'a', 'b') gives 'a'.
TEST_F(OracleFunctions, NullHandlingAndDecode) {
    // DECODE takes a value, then pairs of search and result, then perhaps a default, and the
    // argument count tells whether there is one. Four arguments are one pair and a default; five
    // are two pairs and none, so a miss would give NULL. Unlike with =, NULL matches NULL. The
    // first search value sets the comparison: '01' against 1 is numeric and matches, while 1
    // against '01' compares the texts '1' and '01' and does not. Two stored dates are compared
    // with their time.
    const Case cases[] = {
        {"NVL(NULL, 'x')", ora::nvl, {N, S("x")}, S("x")},
        {"NVL('', 'x')", ora::nvl, {S(""), S("x")}, S("x")},
        {"NVL(5, 0)", ora::nvl, {I(5), I(0)}, I(5)},
        {"NVL(NULL, '')", ora::nvl, {N, S("")}, N},
        {"NVL2(NULL, 'a', 'b')", ora::nvl2, {N, S("a"), S("b")}, S("b")},
        {"NVL2(0, 'a', 'b')", ora::nvl2, {I(0), S("a"), S("b")}, S("a")},
        {"DECODE(2, 1, 'um', 'outro')", ora::decode, {I(2), I(1), S("um"), S("outro")}, S("outro")},
        {"DECODE(2, 1, 'um', 2, 'dois')", ora::decode, {I(2), I(1), S("um"), I(2), S("dois")}, S("dois")},
        {"DECODE(3, 1, 'um')", ora::decode, {I(3), I(1), S("um")}, N},
        {"DECODE(NULL, NULL, 'nulo', 'x')", ora::decode, {N, N, S("nulo"), S("x")}, S("nulo")},
        {"DECODE(NULL, 1, 'um', 'x')", ora::decode, {N, I(1), S("um"), S("x")}, S("x")},
        {"DECODE(1.0, 1, 'um')", ora::decode, {D(1.0), I(1), S("um")}, S("um")},
        // Compared in the type of the first search value.
        {"DECODE('01', 1, 'um')", ora::decode, {S("01"), I(1), S("um")}, S("um")},
        {"DECODE(1, '1', 'um')", ora::decode, {I(1), S("1"), S("um")}, S("um")},
        {"DECODE(1, '01', 'um', 'x')", ora::decode, {I(1), S("01"), S("um"), S("x")}, S("x")},
        {"DECODE('A', 'a', 1, 2)", ora::decode, {S("A"), S("a"), I(1), I(2)}, I(2)},
        {"DECODE(date, date, ...)", ora::decode,
         {S("2024-01-31 10:00:00"), S("2024-01-31 00:00:00"), S("dia"), S("2024-01-31 10:00:00"), S("hora")},
         S("hora")},
        {"DECODE(TRUNC(date), '31/01/2024', ...)", ora::decode,
         {S("2024-01-31 00:00:00"), S("31/01/2024"), S("sim"), S("nao")}, S("sim")},
    };
    checkAll(cases);
}

// Positions and lengths count characters, not bytes or UTF-16 units: the emoji takes two units in
// a QString, yet position 2 is the 'a' after it. SUBSTR treats start 0 as 1, counts a negative
// start from the end and cuts fractions off, so 2.9 and 1.9 act as 2 and 1. A start outside the
// text or a length of 0 gives NULL.
TEST_F(OracleFunctions, TextFunctions) {
    // INSTR with a negative start searches backwards but still answers with a position counted
    // from the front. In 'CORPORATE FLOOR', 'OR' stands at 2, 5 and 14. Start -3 is position 13,
    // so 14 is passed over, 5 is the first hit and 2 the second. Hits may overlap: the second
    // 'ana' in 'banana' is at 4. Start 0 finds nothing and gives 0, while a NULL search text gives
    // NULL.
    const Case cases[] = {
        {"UPPER('ação')", ora::upper, {S("ação")}, S("AÇÃO")},
        {"LOWER('ÁGUA')", ora::lower, {S("ÁGUA")}, S("água")},
        {"UPPER(NULL)", ora::upper, {N}, N},
        {"UPPER(1.5)", ora::upper, {D(1.5)}, S("1.5")},
        {"INITCAP('joão da SILVA-costa')", ora::initcap, {S("joão da SILVA-costa")}, S("João Da Silva-Costa")},
        {"SUBSTR('abcdef', 2, 3)", ora::substr, {S("abcdef"), I(2), I(3)}, S("bcd")},
        {"SUBSTR('abcdef', 0, 2)", ora::substr, {S("abcdef"), I(0), I(2)}, S("ab")},
        {"SUBSTR('abcdef', -2)", ora::substr, {S("abcdef"), I(-2)}, S("ef")},
        {"SUBSTR('abcdef', -9)", ora::substr, {S("abcdef"), I(-9)}, N},
        {"SUBSTR('abcdef', 7)", ora::substr, {S("abcdef"), I(7)}, N},
        {"SUBSTR('abcdef', 2, 0)", ora::substr, {S("abcdef"), I(2), I(0)}, N},
        {"SUBSTR('abcdef', 2.9, 1.9)", ora::substr, {S("abcdef"), D(2.9), D(1.9)}, S("b")},
        {"SUBSTR('ação', 2, 2)", ora::substr, {S("ação"), I(2), I(2)}, S("çã")},
        {"SUBSTR('😀ab', 2)", ora::substr, {S("😀ab"), I(2)}, S("ab")},
        {"SUBSTR(12345, 2, 2)", ora::substr, {I(12345), I(2), I(2)}, S("23")},
        {"INSTR('banana', 'an')", ora::instr, {S("banana"), S("an")}, I(2)},
        {"INSTR('banana', 'an', 3)", ora::instr, {S("banana"), S("an"), I(3)}, I(4)},
        {"INSTR('banana', 'an', 1, 2)", ora::instr, {S("banana"), S("an"), I(1), I(2)}, I(4)},
        {"INSTR('banana', 'ana', 1, 2)", ora::instr, {S("banana"), S("ana"), I(1), I(2)}, I(4)},
        {"INSTR('banana', 'an', -1)", ora::instr, {S("banana"), S("an"), I(-1)}, I(4)},
        {"INSTR('banana', 'an', -3, 2)", ora::instr, {S("banana"), S("an"), I(-3), I(2)}, I(2)},
        {"INSTR('CORPORATE FLOOR', 'OR', -3, 2)", ora::instr, {S("CORPORATE FLOOR"), S("OR"), I(-3), I(2)}, I(2)},
        {"INSTR('CORPORATE FLOOR', 'OR', 3, 2)", ora::instr, {S("CORPORATE FLOOR"), S("OR"), I(3), I(2)}, I(14)},
        {"INSTR('banana', 'a', -2, 2)", ora::instr, {S("banana"), S("a"), I(-2), I(2)}, I(2)},
        {"INSTR('banana', 'x')", ora::instr, {S("banana"), S("x")}, I(0)},
        {"INSTR('banana', 'a', 0)", ora::instr, {S("banana"), S("a"), I(0)}, I(0)},
        {"INSTR('banana', NULL)", ora::instr, {S("banana"), N}, N},
        {"INSTR('ção', 'o')", ora::instr, {S("ção"), S("o")}, I(3)},
        {"LENGTH('ação')", ora::length, {S("ação")}, I(4)},
        {"LENGTH('')", ora::length, {S("")}, N},
        {"LENGTH(-1.5)", ora::length, {D(-1.5)}, I(4)},
        {"LPAD('7', 3, '0')", ora::lpad, {S("7"), I(3), S("0")}, S("007")},
        {"LPAD('abc', 5)", ora::lpad, {S("abc"), I(5)}, S("  abc")},
        {"LPAD('abcdef', 3)", ora::lpad, {S("abcdef"), I(3)}, S("abc")},
        {"LPAD('a', 6, 'xy')", ora::lpad, {S("a"), I(6), S("xy")}, S("xyxyxa")},
        {"LPAD('a', 0)", ora::lpad, {S("a"), I(0)}, N},
        {"LPAD('a', 3, NULL)", ora::lpad, {S("a"), I(3), N}, N},
        {"RPAD('ão', 4, '.')", ora::rpad, {S("ão"), I(4), S(".")}, S("ão..")},
        {"RPAD('abcdef', 2, 'x')", ora::rpad, {S("abcdef"), I(2), S("x")}, S("ab")},
        {"TRIM('  a b  ')", ora::trim, {S("  a b  ")}, S("a b")},
        {"TRIM('   ')", ora::trim, {S("   ")}, N},
        {"TRIM('0' FROM '00100')", ora::trim, {S("00100"), S("0")}, S("1")},
        {"TRIM(LEADING '0' FROM '00100')", ora::trim, {S("00100"), S("0"), S("LEADING")}, S("100")},
        {"TRIM(TRAILING '0' FROM '00100')", ora::trim, {S("00100"), S("0"), S("TRAILING")}, S("001")},
        {"LTRIM('  a  ')", ora::ltrim, {S("  a  ")}, S("a  ")},
        {"LTRIM('xyxzab', 'xy')", ora::ltrim, {S("xyxzab"), S("xy")}, S("zab")},
        {"RTRIM('  a  ')", ora::rtrim, {S("  a  ")}, S("  a")},
        {"RTRIM('1.500', '0.')", ora::rtrim, {S("1.500"), S("0.")}, S("1.5")},
        {"RTRIM('000', '0')", ora::rtrim, {S("000"), S("0")}, N},
        {"REPLACE('a.b.c', '.', '-')", ora::replace, {S("a.b.c"), S("."), S("-")}, S("a-b-c")},
        {"REPLACE('a.b.c', '.')", ora::replace, {S("a.b.c"), S(".")}, S("abc")},
        {"REPLACE('abc', NULL, 'x')", ora::replace, {S("abc"), N, S("x")}, S("abc")},
        {"REPLACE('..', '.')", ora::replace, {S(".."), S(".")}, N},
        {"TRANSLATE('ação', 'çã', 'ca')", ora::translate, {S("ação"), S("çã"), S("ca")}, S("acao")},
        {"TRANSLATE('12.345-6', '0.-', '0')", ora::translate, {S("12.345-6"), S("0.-"), S("0")}, S("123456")},
        {"TRANSLATE('abc', 'a', NULL)", ora::translate, {S("abc"), S("a"), N}, N},
        {"CHR(65)", ora::chr, {I(65)}, S("A")},
        {"CHR(231)", ora::chr, {I(231)}, S("ç")},
        {"ASCII('A')", ora::ascii, {S("Abc")}, I(65)},
        {"ASCII(NULL)", ora::ascii, {N}, N},
    };
    // The padding functions also cut: a text longer than the width keeps its left part, for LPAD
    // as well as RPAD. The second argument of LTRIM and RTRIM is a set of characters, not a prefix
    // or suffix, so RTRIM('1.500', '0.') stops at the 5. TRANSLATE drops characters that have no
    // partner in the third argument; the '0' mapped to itself in '0.-' is there because an empty
    // third argument would be NULL and make the whole result NULL.
    checkAll(cases);
}

// A pattern must cover the whole text, so 'a_' does not match 'abc'. The rows with several % need
// a matcher that can try later positions: in 'mississippi' the parts 'iss' and 'ppi' must be found
// in order, with 'ppi' at the very end, and '%X%X%' needs two separate X's.
TEST_F(OracleFunctions, LikeMatchesCharactersCaseSensitively) {
    const struct {
        const char* text;
        const char* pattern;
        // 0 stands for a LIKE without an ESCAPE clause. In the rows that use one, the backslashes
        // are doubled for C++: "10\\%" is the pattern 10\%, which matches a literal percent sign.
        char escape;
        bool matches;
    } cases[] = {
        {"abc", "a%", 0, true},
        {"abc", "%c", 0, true},
        {"abc", "%b%", 0, true},
        {"abc", "ABC", 0, false},
        {"abc", "a_", 0, false},
        {"abc", "a__", 0, true},
        {"abc", "%", 0, true},
        {"ação", "a_ão", 0, true},
        {"ação", "A%", 0, false},
        {"😀x", "_x", 0, true},
        {"mississippi", "%iss%ppi", 0, true},
        {"mississippi", "%iss%ppx", 0, false},
        {"aXbXc", "%X%X%", 0, true},
        {"aXb", "%X%X%", 0, false},
        {"*BDE*LANGUAGE", "*BDE*%", 0, true},
        {"10%", "10\\%", '\\', true},
        {"100", "10\\%", '\\', false},
        {"a_b", "a\\_b", '\\', true},
        {"axb", "a\\_b", '\\', false},
        {"a\\b", "a\\\\b", '\\', true},
    };
    for (const auto& c : cases) {
        // A null QChar tells both matchers that there is no escape character. The byte matcher
        // returns an optional, and an empty optional equals neither true nor false, so a row for
        // which it gives no answer fails whichever result is expected.
        const QChar escape = c.escape ? QChar(QLatin1Char(c.escape)) : QChar();
        EXPECT_EQ(ora::like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), escape), c.matches)
            << c.text << " LIKE " << c.pattern;
        // The same answer on the engine's UTF-8 bytes.
        EXPECT_EQ(ora::LikePattern(QString::fromUtf8(c.pattern), escape).matchesUtf8(c.text), c.matches)
            << c.text << " LIKE " << c.pattern << " in UTF-8";
    }
    // The escape character may only stand before %, _ or itself. Here it stands before a 'b', and
    // in the next check it ends the pattern. Only the exception type is checked, not its message.
    EXPECT_THROW(ora::like(QStringLiteral("abc"), QStringLiteral("a\\bc"), u'\\'), DatabaseError);
    EXPECT_THROW(ora::like(QStringLiteral("abc"), QStringLiteral("abc\\"), u'\\'), DatabaseError);
}

TEST_F(OracleFunctions, LikeOnBytesThatAreNotUtf8GivesNoAnswer) {
    // The '_' is what forces decoding: to step over one character, the matcher has to know where
    // that character ends.
    const ora::LikePattern pattern(QStringLiteral("a_%"), QChar());
    // Each text begins with a valid 'a', so the literal part of the pattern matches and the '_'
    // then meets the broken bytes. With another first letter the mismatch would settle the answer
    // before they were reached.
    const char* broken[] = {"a\xff", "a\xc3", "a\xc0\xaf", "a\xed\xa0\x80", "a\xf4\x90\x80\x80"};
    // std::nullopt is a third outcome beside true and false, so code that calls matchesUtf8 has to
    // handle it and must not read it as "no match".
    for (const char* text : broken)
        EXPECT_EQ(pattern.matchesUtf8(text), std::nullopt) << text;
    // A mismatch before the broken bytes is an answer, as it is for the same text decoded.
    EXPECT_EQ(ora::LikePattern(QStringLiteral("b_%"), QChar()).matchesUtf8("a\xff"), false);
    // Literal ends around one '%' are compared as bytes: a broken byte in between reads as a character.
    EXPECT_EQ(ora::LikePattern(QStringLiteral("a%z"), QChar()).matchesUtf8("a\xffz"), true);
    // Decoding replaces the broken byte with U+FFFD, an ordinary character that % can cover, so
    // both matchers agree. The letter after \xff matters to the compiler: z ends the hex escape,
    // while a letter from a to f would be read as part of it.
    EXPECT_EQ(ora::like(QString::fromUtf8("a\xffz"), QStringLiteral("a%z")), true);
}

// The double written as 2.675 is slightly below that value, so rounding its binary form would give
// 2.67; the rows want 2.68, as the decimal digits say. Halves go away from zero: 2.5 becomes 3 and
// -2.5 becomes -3. A result without a fraction is an integer, so 9.995 rounded to two places is
// I(10), and -0.4 becomes a plain 0.
TEST_F(OracleFunctions, RoundAndTruncNumbersOnDecimalDigits) {
    // A negative digit count works to the left of the point: 1250 at -2 is 1300, and 1234 at -5 is
    // 0. A fractional count is cut, so 2.9 means 2. Two TRUNC rows take their argument from
    // ora::multiply and ora::divide, to test the functions in sequence: 4.35 * 100 as plain
    // doubles is 434.99999999999994, which would truncate to 434 instead of 435.
    const Case cases[] = {
        {"ROUND(2.675, 2)", ora::round, {D(2.675), I(2)}, D(2.68)},
        {"ROUND(1.005, 2)", ora::round, {D(1.005), I(2)}, D(1.01)},
        {"ROUND(-2.5)", ora::round, {D(-2.5)}, I(-3)},
        {"ROUND(2.5)", ora::round, {D(2.5)}, I(3)},
        {"ROUND(-0.4)", ora::round, {D(-0.4)}, I(0)},
        {"ROUND(0.45, 1)", ora::round, {D(0.45), I(1)}, D(0.5)},
        {"ROUND(9.995, 2)", ora::round, {D(9.995), I(2)}, I(10)},
        {"ROUND(1234.5678, -2)", ora::round, {D(1234.5678), I(-2)}, I(1200)},
        {"ROUND(1250, -2)", ora::round, {I(1250), I(-2)}, I(1300)},
        {"ROUND(1234, -5)", ora::round, {I(1234), I(-5)}, I(0)},
        {"ROUND(15)", ora::round, {I(15)}, I(15)},
        {"ROUND('2.5')", ora::round, {S("2.5")}, I(3)},
        {"ROUND(1.5, 2.9)", ora::round, {D(1.555), D(2.9)}, D(1.56)},
        {"ROUND(0.1 + 0.2 with noise, 16)", ora::round, {D(0.1 + 0.2), I(16)}, D(0.3)},
        {"ROUND(NULL)", ora::round, {N}, N},
        {"ROUND(1, NULL)", ora::round, {I(1), N}, N},
        {"TRUNC(1234, -2)", ora::trunc, {I(1234), I(-2)}, I(1200)},
        {"TRUNC(-2.7)", ora::trunc, {D(-2.7)}, I(-2)},
        {"TRUNC(2.789, 2)", ora::trunc, {D(2.789), I(2)}, D(2.78)},
        {"TRUNC(4.35 * 100)", ora::trunc, {ora::multiply(D(4.35), I(100))}, I(435)},
        {"TRUNC(0.7 / 0.1)", ora::trunc, {ora::divide(D(0.7), D(0.1))}, I(7)},
        {"TRUNC(-0.5)", ora::trunc, {D(-0.5)}, I(0)},
        {"MOD(11, 4)", ora::mod, {I(11), I(4)}, I(3)},
        {"MOD(-11, 4)", ora::mod, {I(-11), I(4)}, I(-3)},
        {"MOD(11, 0)", ora::mod, {I(11), I(0)}, I(11)},
        {"MOD(5.5, 2)", ora::mod, {D(5.5), I(2)}, D(1.5)},
        {"MOD(5.5, 0.1)", ora::mod, {D(5.5), D(0.1)}, I(0)},
        {"MOD(-7.5, 2)", ora::mod, {D(-7.5), I(2)}, D(-1.5)},
        {"CEIL(2.1)", ora::ceil, {D(2.1)}, I(3)},
        {"CEIL(-2.1)", ora::ceil, {D(-2.1)}, I(-2)},
        {"CEIL(3)", ora::ceil, {I(3)}, I(3)},
        {"FLOOR(-2.1)", ora::floor, {D(-2.1)}, I(-3)},
        {"FLOOR(2.9)", ora::floor, {D(2.9)}, I(2)},
        {"ABS(-3)", ora::abs, {I(-3)}, I(3)},
        {"ABS(-2.5)", ora::abs, {D(-2.5)}, D(2.5)},
        {"SIGN(-0.5)", ora::sign, {D(-0.5)}, I(-1)},
        {"SIGN(0)", ora::sign, {I(0)}, I(0)},
        {"SIGN('7')", ora::sign, {S("7")}, I(1)},
        {"POWER(2, 10)", ora::power, {I(2), I(10)}, I(1024)},
        {"POWER(2, -1)", ora::power, {I(2), I(-1)}, D(0.5)},
        {"POWER(1.1, 2)", ora::power, {D(1.1), I(2)}, D(1.21)},
        {"POWER(9, 0.5)", ora::power, {I(9), D(0.5)}, I(3)},
        {"GREATEST(1, '3', 2)", ora::greatest, {I(1), S("3"), I(2)}, I(3)},
        {"GREATEST('b', 'a', 'c')", ora::greatest, {S("b"), S("a"), S("c")}, S("c")},
        {"GREATEST('10', 9)", ora::greatest, {S("10"), I(9)}, S("9")},
        {"GREATEST(1, NULL)", ora::greatest, {I(1), N}, N},
        {"LEAST(2.5, 1, 3)", ora::least, {D(2.5), I(1), I(3)}, I(1)},
        {"LEAST(date, '01/01/2024')", ora::least, {S("2024-03-05 10:00:00"), S("01/01/2024")},
         S("2024-01-01 00:00:00")},
    };
    // MOD takes the sign of its first argument, and a zero divisor returns that argument, whereas
    // division raises an error. MOD(5.5, 0.1) must be 0, though a binary remainder comes out just
    // under 0.1. For GREATEST and LEAST the first argument sets the type of both comparison and
    // result: with 1 first, '3' wins as the number 3; with '10' first, 9 is compared as text and
    // wins as '9'; with a date first, '01/01/2024' is read as a date.
    checkAll(cases);
}

TEST_F(OracleFunctions, DateFunctions) {
    // Friday the 15th at 13:45:30 is picked so that roundings differ: it is past noon and past the
    // half hour, but still in the first half of the month and of the year.
    const QVariant friday = S("2024-03-15 13:45:30");
    // The two week masks start on different days: D goes back to Sunday the 10th, IW to Monday the
    // 11th. ROUND moves up from noon for days, from the 16th for months and from 1 July for years;
    // 11:59:59 still goes down to the same day.
    const Case cases[] = {
        {"TRUNC(date)", ora::trunc, {friday}, S("2024-03-15 00:00:00")},
        {"TRUNC(date, 'dd')", ora::trunc, {friday, S("dd")}, S("2024-03-15 00:00:00")},
        {"TRUNC(date, 'MM')", ora::trunc, {friday, S("MM")}, S("2024-03-01 00:00:00")},
        {"TRUNC(date, 'YYYY')", ora::trunc, {friday, S("YYYY")}, S("2024-01-01 00:00:00")},
        {"TRUNC(date, 'YEAR')", ora::trunc, {friday, S("YEAR")}, S("2024-01-01 00:00:00")},
        {"TRUNC(date, 'Q')", ora::trunc, {friday, S("Q")}, S("2024-01-01 00:00:00")},
        {"TRUNC(date, 'HH24')", ora::trunc, {friday, S("HH24")}, S("2024-03-15 13:00:00")},
        {"TRUNC(date, 'MI')", ora::trunc, {friday, S("MI")}, S("2024-03-15 13:45:00")},
        {"TRUNC(date, 'D')", ora::trunc, {friday, S("D")}, S("2024-03-10 00:00:00")},
        {"TRUNC(date, 'IW')", ora::trunc, {friday, S("IW")}, S("2024-03-11 00:00:00")},
        {"ROUND(date)", ora::round, {friday}, S("2024-03-16 00:00:00")},
        {"ROUND(morning)", ora::round, {S("2024-03-15 11:59:59")}, S("2024-03-15 00:00:00")},
        {"ROUND(date, 'MM')", ora::round, {friday, S("MM")}, S("2024-03-01 00:00:00")},
        {"ROUND(16th, 'MM')", ora::round, {S("2024-03-16 00:00:00"), S("MM")}, S("2024-04-01 00:00:00")},
        {"ROUND(July, 'YYYY')", ora::round, {S("2024-07-01 00:00:00"), S("YYYY")}, S("2025-01-01 00:00:00")},
        {"ROUND(date, 'HH')", ora::round, {friday, S("HH")}, S("2024-03-15 14:00:00")},
        {"ADD_MONTHS(31/01, 1)", ora::addMonths, {S("2024-01-31 10:00:00"), I(1)}, S("2024-02-29 10:00:00")},
        {"ADD_MONTHS('31/01/2024', 1)", ora::addMonths, {S("31/01/2024"), I(1)}, S("2024-02-29 00:00:00")},
        {"ADD_MONTHS(29/02, 12)", ora::addMonths, {S("2024-02-29 00:00:00"), I(12)}, S("2025-02-28 00:00:00")},
        {"ADD_MONTHS(28/02/2023, 1)", ora::addMonths, {S("2023-02-28 00:00:00"), I(1)}, S("2023-03-31 00:00:00")},
        {"ADD_MONTHS(28/02/2024, 1)", ora::addMonths, {S("2024-02-28 00:00:00"), I(1)}, S("2024-03-28 00:00:00")},
        {"ADD_MONTHS(31/03, -1)", ora::addMonths, {S("2024-03-31 00:00:00"), I(-1)}, S("2024-02-29 00:00:00")},
        {"ADD_MONTHS(15/01, 1.7)", ora::addMonths, {S("2024-01-15 00:00:00"), D(1.7)}, S("2024-02-15 00:00:00")},
        {"ADD_MONTHS(NULL, 1)", ora::addMonths, {N, I(1)}, N},
        {"LAST_DAY(date)", ora::lastDay, {S("2024-02-10 08:00:00")}, S("2024-02-29 08:00:00")},
        {"MONTHS_BETWEEN(02/02/1995, 01/01/1995)", ora::monthsBetween,
         {S("1995-02-02 00:00:00"), S("1995-01-01 00:00:00")}, D(1.03225806451613)},
        {"MONTHS_BETWEEN(31/03, 29/02)", ora::monthsBetween, {S("2024-03-31 00:00:00"), S("2024-02-29 00:00:00")},
         I(1)},
        {"MONTHS_BETWEEN(15/01, 15/03)", ora::monthsBetween, {S("2024-01-15 10:00:00"), S("2024-03-15 00:00:00")},
         I(-2)},
    };
    // ADD_MONTHS keeps a month's last day on a last day: 28/02/2023 plus one is 31/03, but
    // 28/02/2024 is not the last day and gives 28/03. Otherwise a day that the target month lacks
    // is cut to its last one. MONTHS_BETWEEN is whole when the days of the month are equal,
    // whatever the times, or when both are last days. Otherwise the spare days count in 31sts: 2
    // February against 1 January is 1 + 1/31, kept to 15 digits.
    checkAll(cases);
}

TEST_F(OracleFunctions, ToCharWithDateMasks) {
    // Day, month, minute and second have one digit, so missing zeros would show, and 14 hours
    // tells HH24 from HH12.
    const QVariant tuesday = S("2024-03-05 14:07:09");
    // The letter case of the mask sets the case of the name: MON, Mon and month give MAR, Mar and
    // march. Full names are padded to the longest one, nine characters for months and for days,
    // and RM to four; FM removes that padding and leading zeros as well. The numbers can be
    // checked by hand: DDD is 31 + 29 + 5 = 65, SSSSS is 14 * 3600 + 7 * 60 + 9 = 50829, and D is
    // 3 because Sunday is 1.
    const Case cases[] = {
        {"no mask", ora::toChar, {tuesday}, S("05/03/2024")},
        {"DD/MM/YYYY HH24:MI:SS", ora::toChar, {tuesday, S("DD/MM/YYYY HH24:MI:SS")}, S("05/03/2024 14:07:09")},
        {"dd/mm/yyyy hh24:mi", ora::toChar, {tuesday, S("dd/mm/yyyy hh24:mi")}, S("05/03/2024 14:07")},
        {"FMDD/MM/YYYY", ora::toChar, {tuesday, S("FMDD/MM/YYYY")}, S("5/3/2024")},
        {"DD-MON-YY", ora::toChar, {tuesday, S("DD-MON-YY")}, S("05-MAR-24")},
        {"Mon", ora::toChar, {tuesday, S("Mon")}, S("Mar")},
        {"month", ora::toChar, {tuesday, S("month")}, S("march    ")},
        {"FMMonth YYYY", ora::toChar, {tuesday, S("FMMonth YYYY")}, S("March 2024")},
        {"Day", ora::toChar, {tuesday, S("Day")}, S("Tuesday  ")},
        {"DY", ora::toChar, {tuesday, S("DY")}, S("TUE")},
        {"D", ora::toChar, {tuesday, S("D")}, S("3")},
        {"HH:MI AM", ora::toChar, {tuesday, S("HH:MI AM")}, S("02:07 PM")},
        {"hh12 a.m.", ora::toChar, {S("2024-03-05 00:30:00"), S("hh12 a.m.")}, S("12 a.m.")},
        {"RR YYY Y", ora::toChar, {tuesday, S("RR YYY Y")}, S("24 024 4")},
        {"DDD Q WW IW W", ora::toChar, {tuesday, S("DDD Q WW IW W")}, S("065 1 10 10 1")},
        {"J SSSSS", ora::toChar, {tuesday, S("J SSSSS")}, S("2460375 50829")},
        {"RM", ora::toChar, {tuesday, S("RM")}, S("III ")},
        {"\"Dia\" DD", ora::toChar, {tuesday, S("\"Dia\" DD")}, S("Dia 05")},
        {"YYYY-MM-DD\"T\"HH24:MI:SS", ora::toChar, {tuesday, S("YYYY-MM-DD\"T\"HH24:MI:SS")},
         S("2024-03-05T14:07:09")},
        {"YYYYMMDD", ora::toChar, {tuesday, S("YYYYMMDD")}, S("20240305")},
        {"year 24", ora::toChar, {S("0024-01-02 00:00:00"), S("DD/MM/YYYY")}, S("02/01/0024")},
        {"NULL", ora::toChar, {N, S("DD")}, N},
        {"text, no mask", ora::toChar, {S("abc")}, S("abc")},
    };
    checkAll(cases);
}

// Without FM the width comes from the mask, not the value: one place per digit or separator, and
// one more for the sign. So '999' gives four characters, and a number that does not fit gives four
// '#'. Rounding comes before that test: 9.999 in '9.99' becomes 10.00, has too many digits and
// gives five '#'.
TEST_F(OracleFunctions, ToCharWithNumberMasks) {
    // A 9 leaves a leading zero blank, while from the first 0 on zeros are written: 5 in '9099' is
    // two blanks and 005. FM drops the blanks and also trailing zeros that stand on a 9, so 1 in
    // 'FM999.99' is '1.' with the point kept; zeros on a 0, as in 'FM9G999D00', remain. A value
    // that rounds to zero loses its minus, as -0.001 does.
    const Case cases[] = {
        {"TO_CHAR(12, '999')", ora::toChar, {I(12), S("999")}, S("  12")},
        {"TO_CHAR(-12, '999')", ora::toChar, {I(-12), S("999")}, S(" -12")},
        {"TO_CHAR(12345, '999')", ora::toChar, {I(12345), S("999")}, S("####")},
        {"TO_CHAR(12345, '9,999')", ora::toChar, {I(12345), S("9,999")}, S("######")},
        {"TO_CHAR(1234, '9,999')", ora::toChar, {I(1234), S("9,999")}, S(" 1,234")},
        {"TO_CHAR(123, '9,999')", ora::toChar, {I(123), S("9,999")}, S("   123")},
        {"TO_CHAR(1234.5, '9G999D99')", ora::toChar, {D(1234.5), S("9G999D99")}, S(" 1,234.50")},
        {"TO_CHAR(1234.5, 'FM9G999D00')", ora::toChar, {D(1234.5), S("FM9G999D00")}, S("1,234.50")},
        {"TO_CHAR(-1234.5, 'FM9G999D00')", ora::toChar, {D(-1234.5), S("FM9G999D00")}, S("-1,234.50")},
        {"TO_CHAR(1234567.891, 'FM999G999G990D00')", ora::toChar, {D(1234567.891), S("FM999G999G990D00")},
         S("1,234,567.89")},
        {"TO_CHAR(0.5, '990.99')", ora::toChar, {D(0.5), S("990.99")}, S("   0.50")},
        {"TO_CHAR(0.5, '999.99')", ora::toChar, {D(0.5), S("999.99")}, S("    .50")},
        {"TO_CHAR(0, '999')", ora::toChar, {I(0), S("999")}, S("   0")},
        {"TO_CHAR(0, '999.99')", ora::toChar, {I(0), S("999.99")}, S("    .00")},
        {"TO_CHAR(-0.001, '990.99')", ora::toChar, {D(-0.001), S("990.99")}, S("   0.00")},
        {"TO_CHAR(2.675, 'FM0.00')", ora::toChar, {D(2.675), S("FM0.00")}, S("2.68")},
        {"TO_CHAR(9.999, '9.99')", ora::toChar, {D(9.999), S("9.99")}, S("#####")},
        {"TO_CHAR(1.5, 'FM999.99')", ora::toChar, {D(1.5), S("FM999.99")}, S("1.5")},
        {"TO_CHAR(1, 'FM999.99')", ora::toChar, {I(1), S("FM999.99")}, S("1.")},
        {"TO_CHAR(5, '00')", ora::toChar, {I(5), S("00")}, S(" 05")},
        {"TO_CHAR(5, 'FM000')", ora::toChar, {I(5), S("FM000")}, S("005")},
        {"TO_CHAR(5, '9099')", ora::toChar, {I(5), S("9099")}, S("  005")},
        {"TO_CHAR(12, 'S999')", ora::toChar, {I(12), S("S999")}, S(" +12")},
        {"TO_CHAR(-12, '999S')", ora::toChar, {I(-12), S("999S")}, S(" 12-")},
        {"TO_CHAR(-12, '999MI')", ora::toChar, {I(-12), S("999MI")}, S(" 12-")},
        {"TO_CHAR(12, '999MI')", ora::toChar, {I(12), S("999MI")}, S(" 12 ")},
        {"TO_CHAR(-12, '999PR')", ora::toChar, {I(-12), S("999PR")}, S(" <12>")},
        {"TO_CHAR(12, '$999')", ora::toChar, {I(12), S("$999")}, S("  $12")},
        {"TO_CHAR(-12, 'FM$999')", ora::toChar, {I(-12), S("FM$999")}, S("-$12")},
        {"TO_CHAR('12.5', '99D9')", ora::toChar, {S("12.5"), S("99D9")}, S(" 12.5")},
        {"TO_CHAR(0.5)", ora::toChar, {D(0.5)}, S(".5")},
        {"TO_CHAR(100)", ora::toChar, {I(100)}, S("100")},
        {"TO_CHAR(-1.25, 'TM9')", ora::toChar, {D(-1.25), S("TM9")}, S("-1.25")},
    };
    // S and $ stand directly before the first digit, after the blanks. MI keeps its trailing place
    // for positive numbers as a blank, and PR puts negative ones in angle brackets.
    checkAll(cases);
}

// Parts that the mask or a short input leaves out are filled in: year and month from the fixed
// clock, the day with 1, the time with midnight. So '2023' read as YYYY is 1 March 2023.
// Punctuation in the input may differ from the mask or be missing altogether, and MM also accepts
// a month name.
TEST_F(OracleFunctions, ToDateReadsLeniently) {
    // RR and YY part ways on '99': RR gives 1999, YY 2099. RR also accepts all four digits. With a
    // 12-hour mask, 12:05 am is 00:05. A number such as 20240305 is read through its digits as
    // text.
    const Case cases[] = {
        {"'05/03/2024'", ora::toDate, {S("05/03/2024")}, S("2024-03-05 00:00:00")},
        {"'05/03/2024 14:07:09'", ora::toDate, {S("05/03/2024 14:07:09")}, S("2024-03-05 14:07:09")},
        {"'5/3/2024', 'DD/MM/YYYY'", ora::toDate, {S("5/3/2024"), S("DD/MM/YYYY")}, S("2024-03-05 00:00:00")},
        {"'2024-03-05', 'YYYY-MM-DD'", ora::toDate, {S("2024-03-05"), S("YYYY-MM-DD")}, S("2024-03-05 00:00:00")},
        {"'2024.03.05', 'YYYY/MM/DD'", ora::toDate, {S("2024.03.05"), S("YYYY/MM/DD")}, S("2024-03-05 00:00:00")},
        {"'20240305', 'YYYYMMDD'", ora::toDate, {S("20240305"), S("YYYYMMDD")}, S("2024-03-05 00:00:00")},
        {"'05032024', 'DD/MM/YYYY'", ora::toDate, {S("05032024"), S("DD/MM/YYYY")}, S("2024-03-05 00:00:00")},
        {"'0503241015', 'DDMMYYHH24MI'", ora::toDate, {S("0503241015"), S("DDMMYYHH24MI")},
         S("2024-03-05 10:15:00")},
        {"'05-MAR-2024', 'DD-MM-YYYY'", ora::toDate, {S("05-MAR-2024"), S("DD-MM-YYYY")}, S("2024-03-05 00:00:00")},
        {"'05-mar-2024', 'DD-MON-YYYY'", ora::toDate, {S("05-mar-2024"), S("DD-MON-YYYY")}, S("2024-03-05 00:00:00")},
        {"'5 March 2024', 'DD MONTH YYYY'", ora::toDate, {S("5 March 2024"), S("DD MONTH YYYY")},
         S("2024-03-05 00:00:00")},
        {"'05/03/24', 'DD/MM/RR'", ora::toDate, {S("05/03/24"), S("DD/MM/RR")}, S("2024-03-05 00:00:00")},
        {"'05/03/99', 'DD/MM/RR'", ora::toDate, {S("05/03/99"), S("DD/MM/RR")}, S("1999-03-05 00:00:00")},
        {"'05/03/99', 'DD/MM/YY'", ora::toDate, {S("05/03/99"), S("DD/MM/YY")}, S("2099-03-05 00:00:00")},
        {"'05/03/2024', 'DD/MM/RR'", ora::toDate, {S("05/03/2024"), S("DD/MM/RR")}, S("2024-03-05 00:00:00")},
        {"'02:30 PM', 'HH:MI AM'", ora::toDate, {S("02:30 PM"), S("HH:MI AM")}, S("2024-03-01 14:30:00")},
        {"'12:05 am', 'HH12:MI AM'", ora::toDate, {S("12:05 am"), S("HH12:MI AM")}, S("2024-03-01 00:05:00")},
        {"'2023', 'YYYY'", ora::toDate, {S("2023"), S("YYYY")}, S("2023-03-01 00:00:00")},
        {"'12/2023', 'MM/YYYY'", ora::toDate, {S("12/2023"), S("MM/YYYY")}, S("2023-12-01 00:00:00")},
        {"short input", ora::toDate, {S("05/03/2024"), S("DD/MM/YYYY HH24:MI:SS")}, S("2024-03-05 00:00:00")},
        {"quoted text", ora::toDate, {S("2024-03-05T10:11:12"), S("YYYY-MM-DD\"T\"HH24:MI:SS")},
         S("2024-03-05 10:11:12")},
        {"day name", ora::toDate, {S("Tue 05/03/2024"), S("DY DD/MM/YYYY")}, S("2024-03-05 00:00:00")},
        {"DDD", ora::toDate, {S("2024 065"), S("YYYY DDD")}, S("2024-03-05 00:00:00")},
        {"J", ora::toDate, {S("2460375"), S("J")}, S("2024-03-05 00:00:00")},
        {"number", ora::toDate, {I(20240305), S("YYYYMMDD")}, S("2024-03-05 00:00:00")},
        {"a date", ora::toDate, {S("2024-03-05 14:07:09")}, S("2024-03-05 00:00:00")},
        {"NULL", ora::toDate, {N, S("DD/MM/YYYY")}, N},
    };
    // The stored date with 14:07:09 comes back at midnight, the same as writing it without a mask,
    // which gives only DD/MM/YYYY, and reading that text again.
    checkAll(cases);
}

// Blanks around the number are ignored, and a whole value becomes an integer even when written as
// '+3.' or '1e3'. Twenty digits do not fit in qint64, so that row expects a double.
TEST_F(OracleFunctions, ToNumber) {
    // A mask sets upper limits, not an exact shape: the group separator may be missing, as in
    // '1234.5' with '9,999.99', and a leading minus is accepted without a sign in the mask.
    // Trailing MI and bracketed PR forms give negative numbers.
    const Case cases[] = {
        {"'12.5'", ora::toNumber, {S("12.5")}, D(12.5)},
        {"' 42 '", ora::toNumber, {S(" 42 ")}, I(42)},
        {"'-.5'", ora::toNumber, {S("-.5")}, D(-0.5)},
        {"'+3.'", ora::toNumber, {S("+3.")}, I(3)},
        {"'1e3'", ora::toNumber, {S("1e3")}, I(1000)},
        {"'1.50'", ora::toNumber, {S("1.50")}, D(1.5)},
        {"'12345678901234567890'", ora::toNumber, {S("12345678901234567890")}, D(12345678901234567890.0)},
        {"7", ora::toNumber, {I(7)}, I(7)},
        {"NULL", ora::toNumber, {N}, N},
        {"'1,234.56', '9G999D99'", ora::toNumber, {S("1,234.56"), S("9G999D99")}, D(1234.56)},
        {"'1234.5', '9,999.99'", ora::toNumber, {S("1234.5"), S("9,999.99")}, D(1234.5)},
        {"'$1,234.50', '$9,999.99'", ora::toNumber, {S("$1,234.50"), S("$9,999.99")}, D(1234.5)},
        {"'-12', '999'", ora::toNumber, {S("-12"), S("999")}, I(-12)},
        {"'12-', '99MI'", ora::toNumber, {S("12-"), S("99MI")}, I(-12)},
        {"'<12>', '99PR'", ora::toNumber, {S("<12>"), S("99PR")}, I(-12)},
        {"'007', '000'", ora::toNumber, {S("007"), S("000")}, I(7)},
    };
    checkAll(cases);
}

// The invalid dates show that the order of checks decides the message. Day 32 fails on its own,
// while 31 February passes that test and fails only against its month. '2024-03-05' read as
// DD/MM/YYYY complains about the month, since DD takes 20 and MM takes 24. In arithmetic
// '31/01/2024' is read as a number and fails, although ADD_MONTHS accepts the same text as a date.
TEST_F(OracleFunctions, FailuresCarryOraclesMessages) {
    const struct {
        const char* call;
        Fn fn;
        QVariantList args;
        // Compared as a whole, code and wording, so a changed text in the functions breaks the row
        // even when the error code stays the same.
        const char* message;
    } cases[] = {
        {"1 / 0", div, {I(1), I(0)}, "ORA-01476: divisor is equal to zero"},
        {"1.5 / 0.0", div, {D(1.5), D(0.0)}, "ORA-01476: divisor is equal to zero"},
        {"'abc' + 1", add, {S("abc"), I(1)}, "ORA-01722: invalid number"},
        {"'1,5' * 2", mul, {S("1,5"), I(2)}, "ORA-01722: invalid number"},
        {"'31/01/2024' + 1", add, {S("31/01/2024"), I(1)}, "ORA-01722: invalid number"},
        {"date + date", add, {S("2024-01-01 00:00:00"), S("2024-01-02 00:00:00")},
         "ORA-00975: date + date not allowed"},
        {"1 - date", sub, {I(1), S("2024-01-01 00:00:00")},
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"date * 2", mul, {S("2024-01-01 00:00:00"), I(2)},
         "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"TO_NUMBER('1,234')", ora::toNumber, {S("1,234")}, "ORA-01722: invalid number"},
        {"TO_NUMBER('1234', '99')", ora::toNumber, {S("1234"), S("99")}, "ORA-01722: invalid number"},
        {"TO_NUMBER('1.25', '9D9')", ora::toNumber, {S("1.25"), S("9D9")}, "ORA-01722: invalid number"},
        {"TO_NUMBER(' ')", ora::toNumber, {S(" ")}, "ORA-01722: invalid number"},
        {"TO_CHAR('abc', '999')", ora::toChar, {S("abc"), S("999")}, "ORA-01722: invalid number"},
        {"TO_CHAR(1, '9X9')", ora::toChar, {I(1), S("9X9")}, "ORA-01481: invalid number format model"},
        {"TO_CHAR(date, 'DD/XX')", ora::toChar, {S("2024-01-01 00:00:00"), S("DD/XX")},
         "ORA-01821: date format not recognized"},
        {"TRUNC(date, 'XX')", ora::trunc, {S("2024-01-01 00:00:00"), S("XX")},
         "ORA-01821: date format not recognized"},
        {"TO_DATE('32/01/2024')", ora::toDate, {S("32/01/2024")},
         "ORA-01847: day of month must be between 1 and last day of month"},
        {"TO_DATE('31/02/2024')", ora::toDate, {S("31/02/2024")}, "ORA-01839: date not valid for month specified"},
        {"TO_DATE('01/13/2024')", ora::toDate, {S("01/13/2024")}, "ORA-01843: not a valid month"},
        {"TO_DATE('05-XYZ-2024', 'DD-MON-YYYY')", ora::toDate, {S("05-XYZ-2024"), S("DD-MON-YYYY")},
         "ORA-01843: not a valid month"},
        {"TO_DATE('2024-03-05', 'DD/MM/YYYY')", ora::toDate, {S("2024-03-05"), S("DD/MM/YYYY")},
         "ORA-01843: not a valid month"},
        {"TO_DATE('5x03/2024', 'DD/MM/YYYY')", ora::toDate, {S("5x03/2024"), S("DD/MM/YYYY")},
         "ORA-01861: literal does not match format string"},
        {"TO_DATE('2024-03-05 10h', 'YYYY-MM-DD HH24\"h\"MI')", ora::toDate,
         {S("2024-03-05 10h"), S("YYYY-MM-DD HH24\":\"MI")}, "ORA-01861: literal does not match format string"},
        {"TO_DATE('05/03/2024 x', 'DD/MM/YYYY')", ora::toDate, {S("05/03/2024 x"), S("DD/MM/YYYY")},
         "ORA-01830: date format picture ends before converting entire input string"},
        {"TO_DATE('ab/03/2024')", ora::toDate, {S("ab/03/2024")},
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"TO_DATE('05/03/2024 25:00')", ora::toDate, {S("05/03/2024 25:00")},
         "ORA-01850: hour must be between 0 and 23"},
        {"TO_DATE('00/03/2024')", ora::toDate, {S("00/03/2024")},
         "ORA-01847: day of month must be between 1 and last day of month"},
        {"ADD_MONTHS(5, 1)", ora::addMonths, {I(5), I(1)},
         "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
        {"GREATEST(2, 'x')", ora::greatest, {I(2), S("x")}, "ORA-01722: invalid number"},
        {"DECODE('a', 1, 'x')", ora::decode, {S("a"), I(1), S("x")}, "ORA-01722: invalid number"},
        {"INSTR('a', 'a', 1, 0)", ora::instr, {S("a"), S("a"), I(1), I(0)}, "ORA-01428: argument '0' is out of range"},
        {"POWER(-8, 0.5)", ora::power, {I(-8), D(0.5)}, "ORA-01428: argument '-8' is out of range"},
        {"TRIM('ab' FROM 'x')", ora::trim, {S("x"), S("ab")}, "ORA-30001: trim set should have only one character"},
        {"NVL(1)", ora::nvl, {I(1)}, "ORA-00909: invalid number of arguments"},
        {"SUBSTR('a')", ora::substr, {S("a")}, "ORA-00909: invalid number of arguments"},
        {"DECODE(1, 2)", ora::decode, {I(1), I(2)}, "ORA-00909: invalid number of arguments"},
        {"GREATEST()", ora::greatest, {}, "ORA-00909: invalid number of arguments"},
    };
    for (const auto& c : cases) {
        // The try block sits inside the loop, so each row is judged separately and one that does
        // not throw leaves the others to run.
        try {
            const QVariant result = c.fn(c.args);
            // Reached only when the call returned instead of throwing; the value it gave is
            // reported to show what was accepted.
            ADD_FAILURE() << c.call << " gave " << describe(result) << ", expected " << c.message;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.call;
        }
    }
}

}  // namespace
