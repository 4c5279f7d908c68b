/*
 * Cuts SQL text into tokens in one pass from left to right, with one cursor and no backtracking.
 * The current character and the one after it choose a branch, the branch moves the cursor past the
 * whole token, and the slice between the two positions is stored as written. Comments, literals
 * and quoted names are consumed whole, so operators or keywords inside them never become tokens.
 * Callers then test kind and text, and strip delimiters from a token when they need its value.
 */
#include "db/oracle_lexer.h"

#include "db/db_error.h"

namespace platform::db {

bool Token::isWord(const char* upperWord) const {
    return kind == TokenKind::Word && text.compare(QLatin1String(upperWord), Qt::CaseInsensitive) == 0;
}

// Needs the text as tokenize stores it, with both delimiters: 'it''s' loses its outer quotes, then
// the doubled one is halved, giving it's.
QString Token::unquoted() const {
    switch (kind) {
    case TokenKind::String:
        return text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    case TokenKind::QuotedName:
        return text.mid(1, text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    case TokenKind::Bind:
        return text.mid(1);
    default:
        return text;
    }
}

namespace {

// Digits, '$' and '#' continue a word but cannot start one, so a1$ is one Word while 1a is a
// Number and a Word.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QList<Token> tokenize(const QString& sql) {
    QList<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // The slice ends at i, so a branch must move i past its token before it calls push.
    auto push = [&](TokenKind kind, qsizetype from) { tokens.append({kind, sql.mid(from, i - from)}); };

    while (i < n) {
        const qsizetype start = i;
        const QChar c = sql[i];
        // A null character at the end of the text matches none of the two-character tests, which
        // therefore need no bounds check.
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();

        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(TokenKind::Space, start);
        } else if (c == u'-' && next == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            push(TokenKind::Comment, start);
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                throw UnsupportedSql(QStringLiteral("comentário não terminado"), sql);
            i = end + 2;
            push(TokenKind::Comment, start);
        } else if (c == u'\'') {
            ++i;
            for (;;) {
                if (i >= n)
                    throw UnsupportedSql(QStringLiteral("literal não terminado"), sql);
                if (sql[i] == u'\'') {
                    if (i + 1 < n && sql[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(TokenKind::String, start);
        } else if (c == u'"') {
            const qsizetype end = sql.indexOf(u'"', i + 1);
            if (end < 0)
                throw UnsupportedSql(QStringLiteral("nome entre aspas não terminado"), sql);
            i = end + 1;
            push(TokenKind::QuotedName, start);
        } else if (isWordStart(c)) {
            while (i < n && isWordPart(sql[i]))
                ++i;
            push(TokenKind::Word, start);
        } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
            while (i < n && isDigit(sql[i]))
                ++i;
            // A point followed by another is left alone: 1..10 gives 1, .. and 10, as a PL/SQL
            // range needs.
            if (i < n && sql[i] == u'.' && !(i + 1 < n && sql[i + 1] == u'.')) {
                ++i;
                while (i < n && isDigit(sql[i]))
                    ++i;
            }
            if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                    ++j;
                // The exponent is taken only once a digit is seen, so 1e3 is one number but 1em is
                // 1 and the word em.
                if (j < n && isDigit(sql[j])) {
                    i = j;
                    while (i < n && isDigit(sql[i]))
                        ++i;
                }
            }
            push(TokenKind::Number, start);
        } else if (c == u':' && (isWordStart(next) || isDigit(next))) {
            ++i;
            while (i < n && isWordPart(sql[i]))
                ++i;
            push(TokenKind::Bind, start);
        } else {
            // Pairs go before single characters because isSymbol compares the whole text: <= split
            // in two would never match.
            static const char* const twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", ":=", "=>", ".."};
            bool matched = false;
            for (const char* op : twoChar) {
                if (c == QLatin1Char(op[0]) && next == QLatin1Char(op[1])) {
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                ++i;
            push(TokenKind::Symbol, start);
        }
    }
    return tokens;
}

}  // namespace platform::db
