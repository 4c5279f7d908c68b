#pragma once
// Oracle's built-in functions and operators, over values as the database file holds them
// (value.h): NULL is an invalid QVariant, numbers are qint64 or double, text is QString, a date is a
// QString in the storage form "yyyy-MM-dd HH:mm:ss", blobs are QByteArray. A result that is an
// empty text is NULL, as in Oracle. Failures throw DatabaseError with Oracle's "ORA-nnnnn: ..." text.
//
// The session's NLS settings are fixed: date format "DD/MM/YYYY", decimal '.', group ','.

#include "core/error.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::oracle {

using Value = QVariant;

// Implicit conversions, as Oracle applies them.
TARVO_PLATFORM_EXPORT bool isNull(const Value& v);
TARVO_PLATFORM_EXPORT bool isDate(const Value& v);
TARVO_PLATFORM_EXPORT Value toNumberValue(const Value& v);  // ORA-01722 when text is not a number
TARVO_PLATFORM_EXPORT QString toText(const Value& v);       // numbers in TM form, dates DD/MM/YYYY

// Operators. Dates add and subtract days (fractions are hours); date - date gives days.
TARVO_PLATFORM_EXPORT Value add(const Value& a, const Value& b);
TARVO_PLATFORM_EXPORT Value subtract(const Value& a, const Value& b);
TARVO_PLATFORM_EXPORT Value multiply(const Value& a, const Value& b);
TARVO_PLATFORM_EXPORT Value divide(const Value& a, const Value& b);   // ORA-01476 on zero
TARVO_PLATFORM_EXPORT Value negate(const Value& a);
TARVO_PLATFORM_EXPORT Value concat(const QVariantList& parts);       // NULL parts count as ''
// LIKE with '%' and '_', case-sensitive, character-wise (not byte-wise).
TARVO_PLATFORM_EXPORT bool like(const QString& text, const QString& pattern, QChar escape = QChar());

// A LIKE pattern read once, to match many texts: a statement compiles it for its first row.
class TARVO_PLATFORM_EXPORT LikePattern {
public:
    LikePattern(const QString& pattern, QChar escape);  // ORA-01424 on a bad escape
    bool matches(const QString& text) const;
    // The text in UTF-8, as the engine holds it; nullopt when the bytes are not valid UTF-8.
    std::optional<bool> matchesUtf8(std::string_view text) const;

private:
    struct Token {
        enum Kind : char { Char, One, Many } kind;
        char32_t c;
    };
    template <class Text>
    std::optional<bool> match(const Text& text) const;
    std::vector<Token> tokens_;
    // A pattern of literal characters around at most one '%', without U+FFFD (what a broken byte
    // reads as): matched on its bytes alone.
    bool literalEnds_ = false;
    bool anyMiddle_ = false;
    std::string prefix_, suffix_;  // UTF-8
};

// Functions (argument lists as SQL gives them; counts are checked, ORA-00909 when wrong).
TARVO_PLATFORM_EXPORT Value nvl(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value nvl2(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value decode(const QVariantList& args);   // NULL matches NULL
TARVO_PLATFORM_EXPORT Value trunc(const QVariantList& args);    // date [, 'DD'|'MM'|'YYYY'] or number [, digits]
TARVO_PLATFORM_EXPORT Value round(const QVariantList& args);    // half away from zero, decimal-exact
TARVO_PLATFORM_EXPORT Value toChar(const QVariantList& args);   // date or number [, mask]
TARVO_PLATFORM_EXPORT Value toDate(const QVariantList& args);   // text [, mask]
TARVO_PLATFORM_EXPORT Value toNumber(const QVariantList& args); // text [, mask]
TARVO_PLATFORM_EXPORT Value upper(const QVariantList& args);    // Unicode
TARVO_PLATFORM_EXPORT Value lower(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value initcap(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value substr(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value instr(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value length(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value lpad(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value rpad(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value trim(const QVariantList& args);     // text [, char [, 'LEADING'|'TRAILING'|'BOTH']]
TARVO_PLATFORM_EXPORT Value ltrim(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value rtrim(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value replace(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value translate(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value addMonths(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value lastDay(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value monthsBetween(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value greatest(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value least(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value mod(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value ceil(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value floor(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value abs(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value sign(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value power(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value chr(const QVariantList& args);
TARVO_PLATFORM_EXPORT Value ascii(const QVariantList& args);

}  // namespace platform::db::oracle
