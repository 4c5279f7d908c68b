/*
 * Fixes how doubles become text and how text becomes doubles: masks in formatFloat, mask-free
 * output in formatFloatPlain, decimal rounding in roundHalfAwayFromZero, and strict reading in
 * parseNumber. The tests share no state and work from tables of input and expected result.
 * Separators default to a decimal comma and a thousands dot unless a FormatSettings says
 * otherwise.
 */
#include "printers.h"
#include "text/number_format.h"

#include <gtest/gtest.h>
#include <limits>

using namespace platform::text;

// Sections run positive;negative;zero. With "0;(0);zero", -5 gives "(5)" without a minus, while an
// empty negative section as in "0.00;;" falls back to the first one and adds the sign. A comma in
// the mask turns grouping on wherever it stands: ",#0.00" groups and "##0.00" does not. A value
// that rounds to zero loses its automatic minus, but a minus written in the negative section
// stays, hence "-0,000" for -0.0001.
TEST(FormatFloat, WritesMasksAsDelphiDoes) {
    const struct {
        const char* mask;
        double value;
        const char* expected;
    } cases[] = {
        {"000000", 42, "000042"},
        {"000000", 1234567, "1234567"},
        {"000000", 12.5, "000013"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.4, "0"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 1.005, "1,01"},
        {"0.00", -2.675, "-2,68"},
        {"0.00", 1234.5, "1234,50"},
        {"0.00", 0, "0,00"},
        {"0.00", -0.005, "-0,01"},
        {"0.00", -0.001, "0,00"},
        {"0.0", 0.05, "0,1"},
        {"0.0", 99.96, "100,0"},
        {"#,0.000;-#,0.000", 1234567.8915, "1.234.567,892"},
        {"#,0.000;-#,0.000", -1234.5, "-1.234,500"},
        {"#,0.000;-#,0.000", 0, "0,000"},
        {"#,0.000;-#,0.000", -0.0001, "-0,000"},
        {"#,0.00;-#,0.00", 999999.995, "1.000.000,00"},
        {"#,0.00;-#,0.00", -1000, "-1.000,00"},
        {"Total:,0", 1234, "Total:1.234"},
        {"Total:,0", 0, "Total:0"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
        {"##,##0", 123, "123"},
        {",#0.00", 1234.5, "1.234,50"},
        {"R$###,###,##0.00", 1234.5, "R$1.234,50"},
        {"R$###,###,##0.00", -1234.5, "-R$1.234,50"},
        {"##0.00", 1234567.891, "1234567,89"},
        {",0.00", -1234.5, "-1.234,50"},
        {"###,###,##0", 1234567.5, "1.234.568"},
        {"###,###,##0.000", 0.5, "0,500"},
        {",0.000;-,0.000", -1234.5, "-1.234,500"},
        {"##,###,##0.00", 1234567.891, "1.234.567,89"},
        {"000000000.000000", 123.4567891, "000000123,456789"},
        {".00", 3, "3,00"},
        {".00", 0.5, ",50"},
        {"#", 0, ""},
        {"0.##", 2, "2"},
        {"#.##", 1.5, "1,5"},
        {"'#'0 \"kg;\"", 5, "#5 kg;"},
        {"0;(0);zero", 5, "5"},
        {"0;(0);zero", -5, "(5)"},
        {"0;(0);zero", 0, "zero"},
        {"0.00;;", -1.5, "-1,50"},
        {"", 1.5, "1,5"},
        {"0", 1e20, "1E20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
}

// Inside a mask the comma still means grouping and the dot still means decimals; the settings
// change the characters written, not how the mask is read.
TEST(FormatFloat, TakesSeparatorsFromTheSettings) {
    FormatSettings dot;
    dot.decimalSeparator = QLatin1Char('.');
    dot.thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5, dot), "1,234.50");
    EXPECT_EQ(formatFloatPlain(1234.5, dot), "1234.5");
}

// Fifteen significant digits are kept, so 0.1 + 0.2, stored as 0.30000000000000004, gives "0,3".
// Fifteen integer digits still print in full, and 1e15 switches to an exponent, as does 0.00001 at
// the small end.
TEST(FormatFloatPlain, WritesAsFloatToStr) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {1234.5, "1234,5"},
        {100, "100"},
        {-0.5, "-0,5"},
        {0, "0"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.675, "2,675"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloatPlain(c.value), QString::fromUtf8(c.expected)) << c.value;
}

// The double 2.675 lies slightly below its decimal text, so rounding the binary value would give
// 2.67; 2.68 needs the decimal digits. Negative decimals round to the left of the point: with -2,
// 1250 becomes 1300 and 1249 becomes 1200.
TEST(RoundHalfAwayFromZero, RoundsTheDecimalText) {
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68}, {1.005, 2, 1.01}, {-2.5, 0, -3},    {0.125, 2, 0.13},
        {-0.001, 2, 0},   {1250, -2, 1300}, {1249, -2, 1200}, {0.1 + 0.2, 15, 0.3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfAwayFromZero(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

// Dots must split the integer part into groups of three, so "1.23" and "1234.567" are refused
// although they would read as numbers elsewhere. Outer spaces are dropped, inner ones are an
// error.
TEST(ParseNumber, ReadsPtBrNumbers) {
    const struct {
        const char* text;
        double expected;
    } valid[] = {
        {"1.234,56", 1234.56}, {"1234,56", 1234.56}, {"-3", -3},  {" 12 ", 12},
        {"+1,5", 1.5},         {",5", 0.5},          {"1.234.567", 1234567},
    };
    for (const auto& c : valid) {
        bool ok = false;
        EXPECT_EQ(parseNumber(c.text, &ok), c.expected) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    for (const char* text : {"", " ", "-", ",", "abc", "12a", "1.23", "1.2345,6", "1234.567", "1,2,3", "1 234",
                             "1,234.56"}) {
        // Starts as true so that the check proves parseNumber clears it; the returned 0.0 alone
        // looks like a valid zero.
        bool ok = true;
        EXPECT_EQ(parseNumber(text, &ok), 0.0) << text;
        EXPECT_FALSE(ok) << text;
    }
}
