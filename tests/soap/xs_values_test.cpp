/*
 * Checks that SOAP decimal and date-time values survive the trip from text to value and back.
 * Table rows are parsed, then either refused with an empty optional or written out and compared
 * with the canonical text. Separate tests cover conversion from and to native number and QDateTime
 * types, and the null state of default-constructed values.
 */
#include "platform/soap/xs_datetime.h"
#include "platform/soap/xs_decimal.h"

#include <gtest/gtest.h>

using platform::soap::XSDateTime;
using platform::soap::XSDecimal;

TEST(XSDecimal, ReadsTheLexicalFormIntoCanonicalText) {
    const struct {
        const char* text;
        const char* canonical;  // null: refused
    } cases[] = {
        {"12.50", "12.5"},  {"+007", "7"},     {"-0.000", "0"},   {".5", "0.5"},
        {"5.", "5"},        {" 1.25 ", "1.25"}, {"-12345678901234567890.123456789", "-12345678901234567890.123456789"},
        {"1e5", nullptr},   {"1,5", nullptr},   {"", nullptr},     {".", nullptr},
        {"--1", nullptr},   {"١", nullptr},
    };
    for (const auto& c : cases) {
        const auto d = XSDecimal::fromString(QString::fromUtf8(c.text));
        if (!c.canonical) {
            EXPECT_FALSE(d.has_value()) << c.text;
            continue;
        }
        // ASSERT leaves the whole test here, because the next line dereferences the optional; the
        // refusal check above only records a failure and goes on to the next row.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->toString(), QString::fromUtf8(c.canonical)) << c.text;
    }
}

TEST(XSDecimal, ConvertsFromNumbersWithoutBinaryNoise) {
    // 0.1 has no exact binary form, so the text must be the short "0.1", not the digits of the
    // stored double.
    EXPECT_EQ(XSDecimal::fromDouble(0.1)->toString(), u"0.1");
    EXPECT_EQ(XSDecimal::fromDouble(-1234.5)->toString(), u"-1234.5");
    EXPECT_EQ(XSDecimal::fromDouble(1e20)->toString(), u"100000000000000000000");
    EXPECT_FALSE(XSDecimal::fromDouble(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_EQ(XSDecimal::fromInteger(-42).toString(), u"-42");
    EXPECT_DOUBLE_EQ(XSDecimal::fromString(u"3.25")->toDouble(), 3.25);
    EXPECT_TRUE(XSDecimal().isNull());
    // Equality ignores how the number was spelled: both sides are 1.5.
    EXPECT_EQ(*XSDecimal::fromString(u"1.50"), *XSDecimal::fromString(u"01.5"));
}

TEST(XSDateTime, ReadsAndWritesTheLexicalForm) {
    const struct {
        const char* text;
        const char* written;  // null: refused
    } cases[] = {
        {"2024-02-29T13:45:10", "2024-02-29T13:45:10"},
        {"2024-02-29T13:45:10.500-03:00", "2024-02-29T13:45:10.5-03:00"},
        {"2024-02-29T13:45:10.1234567Z", "2024-02-29T13:45:10.1234567Z"},
        {"2024-02-29T13:45:10+00:00", "2024-02-29T13:45:10Z"},
        {"2023-12-31T24:00:00", "2024-01-01T00:00:00"},
        {"2023-02-29T10:00:00", nullptr},
        {"2024-01-01 10:00:00", nullptr},
        {"2024-01-01T10:00", nullptr},
        {"2024-01-01T24:00:01", nullptr},
        {"2024-01-01T10:00:00+15:00", nullptr},
    };
    // An accepted row may change on writing: +00:00 becomes Z, .500 becomes .5, and 24:00:00 on 31
    // December becomes midnight of 1 January.
    for (const auto& c : cases) {
        const auto v = XSDateTime::fromString(QString::fromUtf8(c.text));
        if (!c.written) {
            EXPECT_FALSE(v.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->toString(), QString::fromUtf8(c.written)) << c.text;
    }
}

TEST(XSDateTime, KeepsTheInstantAndOffsetOfAQDateTime) {
    const QDateTime at(QDate(2024, 5, 6), QTime(7, 8, 9, 250), Qt::OffsetFromUTC, -3 * 3600);
    const XSDateTime v = XSDateTime::fromDateTime(at);
    EXPECT_EQ(v.toString(), u"2024-05-06T07:08:09.25-03:00");
    EXPECT_EQ(v.toDateTime(), at);
    // QDateTime equality compares instants only, so the offset of -10800 seconds needs its own
    // check.
    EXPECT_EQ(v.toDateTime().offsetFromUtc(), -3 * 3600);
    EXPECT_TRUE(XSDateTime().isNull());
    EXPECT_TRUE(XSDateTime().toString().isEmpty());
}
