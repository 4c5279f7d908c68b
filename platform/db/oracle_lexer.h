#pragma once
// Tokens of Oracle SQL and PL/SQL text: enough to rewrite statements without ever touching the
// inside of a literal, a quoted name or a comment.

#include "core/error.h"

#include <QList>
#include <QString>

namespace platform::db {

enum class TokenKind {
    Space,        // blanks and line breaks
    Comment,      // -- ... or /* ... */
    Word,         // unquoted identifier or keyword
    QuotedName,   // "name"
    String,       // 'text' (quotes doubled inside)
    Number,       // 12, 1.5, .5, 1e3
    Bind,         // :name or :1
    Symbol,       // punctuation and operators: ( ) , . ; + - * / || = <> != ^= < > <= >= := % @
};

struct Token {
    TokenKind kind;
    QString text;  // as written

    bool isTrivia() const { return kind == TokenKind::Space || kind == TokenKind::Comment; }
    bool isWord(const char* upperWord) const;  // unquoted word, any case
    bool isSymbol(const char* symbol) const { return kind == TokenKind::Symbol && text == QLatin1String(symbol); }
    QString upper() const { return text.toUpper(); }
    // The value of a string literal or the name inside a quoted identifier; the bind's name.
    QString unquoted() const;
};

// Splits SQL into tokens; the texts joined give the input back. Throws UnsupportedSql on an
// unterminated literal, quoted name or comment.
TARVO_PLATFORM_EXPORT QList<Token> tokenize(const QString& sql);

}  // namespace platform::db
