/*
 * Checks the conversion between QString and Windows-1252 bytes, the line joining and splitting
 * built on those bytes, and padding to a fixed width. The conversions are tested in both
 * directions, so a change to one side of the mapping shows up against the other. Input that the
 * code page lacks turns into a replacement character instead of failing.
 */
#include "printers.h"
#include "text/padding.h"
#include "text/windows1252.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(Windows1252, EveryByteComesBackAsItWent) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = fromWindows1252(all);
    // Stops the test here on a wrong length, since the lines below index up to 0xE7.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x8A], QChar(0x0160));
    EXPECT_EQ(text[0x96], QChar(0x2013));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0x81], QChar(0x0081));  // unassigned: kept as its C1 code point
    EXPECT_EQ(text[0xE7], QChar(0x00E7));
}

// The "\x93" literal is split from "aspas" because a hex escape would take the following 'a' as
// one more digit.
TEST(Windows1252, WritesAccentsAndReplacesWhatItLacks) {
    const struct {
        const char* utf8;
        QByteArray bytes;
    } cases[] = {
        {"ação", "a\xE7\xE3o"},
        {"Ç", "\xC7"},
        {"€ 10", "\x80 10"},
        {"“aspas” – ok", "\x93" "aspas\x94 \x96 ok"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWindows1252(QString::fromUtf8(c.utf8)), c.bytes) << c.utf8;
        EXPECT_EQ(fromWindows1252(c.bytes), QString::fromUtf8(c.utf8)) << c.utf8;
    }
    // One byte per QChar, so a surrogate pair takes two.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("日本 😀 \u0080")), "?? ?? ?");
    // The caller may choose the replacement, but one that Windows-1252 lacks falls back to '?', as
    // the next check shows.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("日"), QLatin1Char('*')), "*");
    EXPECT_EQ(toWindows1252(QString::fromUtf8("日"), QChar(0x65E5)), "?");
}

TEST(Windows1252, WritesAndReadsLines) {
    EXPECT_EQ(toCrLfLines({QString::fromUtf8("ação"), "", "fim"}), "a\xE7\xE3o\r\n\r\nfim\r\n");
    EXPECT_EQ(toCrLfLines({}), "");

    // CR LF counts as one break and a lone CR or LF as one too, so "a\n\r\n\rb" has three breaks
    // and two empty lines. A break at the end adds no extra line.
    const struct {
        QByteArray data;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\r\n\rb", {"a", "", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"S\xE3o Paulo\r\n", {QString::fromUtf8("São Paulo")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.data), c.lines) << c.data.toStdString();
}

// Both functions cut from the right: padLeft("123456", 3) keeps "123", not "456". A zero or
// negative width gives empty text.
TEST(Padding, PadsOrCutsToTheWidth) {
    const struct {
        QString result;
        const char* expected;
    } cases[] = {
        {padRight("abc", 5), "abc  "},
        {padRight("abcdef", 3), "abc"},
        {padRight(QString::fromUtf8("ação"), 6), "ação  "},
        {padLeft("42", 5, QLatin1Char('0')), "00042"},
        {padLeft("123456", 3), "123"},
        {padLeft("", 2), "  "},
        {padRight("x", 0), ""},
        {padLeft("x", -1), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, QString::fromUtf8(c.expected));
}
