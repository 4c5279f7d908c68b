/*
 * Turns one Oracle statement into SQL for the SQLite engine, or refuses it with an exception. The
 * Translator drops trivia tokens, checks the nesting, picks the statement kind from the first word
 * and cuts a BEGIN block into steps. Engine SQL comes from a Rewriter: parseSequence recurses over
 * the tokens and lists them as operands or raw items, then render merges signs, folds arithmetic
 * into calls and completes ORDER BY. Their methods share a token index, passed by reference, and
 * leave it after what they read. Bind names and quoted names gather in the EngineStatement on the
 * way.
 */
#include "db/oracle_bridge.h"

#include "db/db_error.h"
#include "db/value.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace platform::db {

namespace {

using Tokens = QList<Token>;

// The first operand of a follow-up call is the result so far, so a call covers at most 99
// operators.
constexpr qsizetype kChainOperands = 100;

// Only a qualifier in this set is folded into the object's name; another one, such as a table
// alias, keeps its dot. The entries are upper case, so a name must be raised before the lookup.
const QSet<QString>& schemas() {
    static const QSet<QString> names = {
        QStringLiteral("TARVO"),     QStringLiteral("TARVO_FIN"), QStringLiteral("TARVO_FIS"),
        QStringLiteral("TARVO_FRO"), QStringLiteral("TARVO_GER"), QStringLiteral("TARVO_MAT"),
        QStringLiteral("TARVO_NFE"), QStringLiteral("TARVO_PCP"), QStringLiteral("TARVO_RH"),
        QStringLiteral("TARVO_VEN"), QStringLiteral("SYS"),
    };
    return names;
}

// Words that never start an operand.
const QSet<QString>& keywords() {
    // A word in this set becomes a raw item and so ends an arithmetic chain; a word that is not in
    // it goes to chain and is read as a name. CASE, NULL and the date words are absent because
    // word() deals with them before it looks here.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w :
             {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IS", "IN", "BETWEEN", "LIKE", "ESCAPE", "AS", "ON",
              "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "USING", "GROUP", "BY",
              "ORDER", "HAVING", "UNION", "ALL", "MINUS", "INTERSECT", "EXCEPT", "DISTINCT", "UNIQUE", "INSERT",
              "INTO", "VALUES", "UPDATE", "SET", "DELETE", "MERGE", "CREATE", "DROP", "ALTER", "TABLE", "INDEX",
              "VIEW", "SEQUENCE", "WHEN", "THEN", "ELSE", "END", "EXISTS", "ASC", "DESC", "NULLS", "FIRST",
              "LAST", "WITH", "FOR", "OF", "NOWAIT", "PRIOR", "CONNECT", "START", "PRIMARY", "KEY", "CONSTRAINT",
              "REFERENCES", "FOREIGN", "DEFAULT", "CHECK", "ANY", "SOME", "LIMIT", "OFFSET", "FETCH", "ROWS",
              "ONLY", "BEGIN", "DECLARE", "IF", "LOOP", "OVER", "PARTITION", "REPLACE_VIEW", "CASCADE"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

// Words after which a qualified name followed by '(' names an object with a column list.
const QSet<QString>& objectContextWords() {
    // In INSERT INTO T (A, B) the parenthesis after T opens a column list. Without this set, chain
    // would take T (A, B) for a function call.
    static const QSet<QString> words = {QStringLiteral("INTO"),  QStringLiteral("TABLE"),
                                        QStringLiteral("ON"),    QStringLiteral("REFERENCES"),
                                        QStringLiteral("VIEW"),  QStringLiteral("INDEX")};
    return words;
}

// O'Brien becomes 'O''Brien'.
QString quoteLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The parsing below looks at fixed distances such as i + 1 and i + 2, which works only when the
// neighbours in the list are significant tokens.
Tokens significant(const QList<Token>& all) {
    Tokens out;
    out.reserve(all.size());
    for (const Token& t : all)
        if (!t.isTrivia())
            out.append(t);
    return out;
}

QString joinTokens(const Tokens& tokens, int from, int to) {
    QStringList parts;
    for (int i = from; i < to; ++i)
        parts.append(tokens[i].text);
    return parts.join(QLatin1Char(' '));
}

// Rewrites one statement (as significant tokens) into engine SQL.
class Rewriter {
public:
    // The arguments are kept as references and must outlive the object. The output is shared on
    // purpose: the Rewriter made for the inside of a CASE adds its binds to the same statement.
    Rewriter(const Tokens& tokens, const QString& original, const std::function<bool(const QString&)>& isRoutine,
             EngineStatement& out)
        : t_(tokens), original_(original), isRoutine_(isRoutine), out_(out) {}

    QString rewrite(int from = 0) {
        int i = from;
        QList<Item> items = parseSequence(i, false);
        if (i < t_.size())
            throw UnsupportedSql(QStringLiteral("parêntese sem par"), original_);
        return render(std::move(items), true);
    }

private:
    // The operand flag is what the later passes go by: two operands with an operator between them
    // form arithmetic, while a raw item breaks the chain. word holds the form to compare with,
    // text the form to print.
    struct Item {
        bool operand = false;
        QString text;
        QString word;  // raw items: the upper-case word or the symbol
    };

    static Item raw(const QString& text, const QString& word) { return Item{false, text, word}; }
    static Item operand(const QString& text) { return Item{true, text, {}}; }

    bool at(int i, const char* symbol) const { return i < t_.size() && t_[i].isSymbol(symbol); }
    bool atWord(int i, const char* word) const { return i < t_.size() && t_[i].isWord(word); }

    [[noreturn]] void unsupported(const QString& reason) const { throw UnsupportedSql(reason, original_); }

    // Skips operands on the way back, so its callers also test that the last item is not an
    // operand when they need the word directly before the name.
    QString lastRawWord(const QList<Item>& items) const {
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            if (!it->operand)
                return it->word;
        return {};
    }

    // Reads items up to the end of the tokens or, when nested, up to the closing parenthesis,
    // which it leaves for parenthesized to step over. A ')' at the outer level and a missing ')'
    // at an inner one are both refused.
    QList<Item> parseSequence(int& i, bool nested) {
        QList<Item> items;
        while (i < t_.size()) {
            const Token& tok = t_[i];
            if (tok.isSymbol(")")) {
                if (!nested)
                    unsupported(QStringLiteral("parêntese sem par"));
                return items;
            }
            switch (tok.kind) {
            case TokenKind::Symbol:
                if (tok.text == QLatin1String("(")) {
                    // Must be tested before the parenthesis is read as an expression, since (+)
                    // would otherwise pass as a parenthesised plus sign.
                    if (at(i + 1, "+") && at(i + 2, ")"))
                        unsupported(QStringLiteral("junção externa (+); escreva LEFT JOIN"));
                    // The whole parenthesis, already rewritten, becomes one operand. In (a + b) *
                    // c the product therefore sees just two operands, and commas inside stay
                    // hidden from the passes over this level.
                    items.append(operand(QLatin1Char('(') + parenthesized(i) + QLatin1Char(')')));
                } else if (tok.text == QLatin1String("^=") || tok.text == QLatin1String("!=")) {
                    items.append(raw(QStringLiteral("<>"), QStringLiteral("<>")));
                    ++i;
                } else {
                    items.append(raw(tok.text, tok.text));
                    ++i;
                }
                break;
            case TokenKind::String:
                // Oracle reads the empty literal as NULL, so a comparison such as C = '' becomes C
                // = NULL, which holds for no row.
                items.append(operand(tok.text == QLatin1String("''") ? QStringLiteral("NULL") : tok.text));
                ++i;
                break;
            case TokenKind::Number:
                items.append(operand(tok.text));
                ++i;
                break;
            case TokenKind::Bind:
                // Each '?' takes its value by position, so names are appended in the order the
                // marks are written. A name used twice is listed twice. The passes in render keep
                // operands in their order, which this list depends on.
                out_.binds.append(tok.unquoted().toUpper());
                items.append(operand(QStringLiteral("?")));
                ++i;
                break;
            case TokenKind::QuotedName:
                items.append(chain(i, items));
                break;
            case TokenKind::Word:
                items.append(word(i, items));
                break;
            default:
                ++i;
                break;
            }
        }
        if (nested)
            unsupported(QStringLiteral("parêntese sem par"));
        return items;
    }

    // At '(': the rewritten inside; leaves i after the matching ')'.
    QString parenthesized(int& i) {
        ++i;
        QList<Item> inner = parseSequence(i, true);
        ++i;  // ')'
        return render(std::move(inner), false);
    }

    Item word(int& i, const QList<Item>& before) {
        const Token& tok = t_[i];
        const QString up = tok.upper();
        // A word with a dot after it is the start of a name even when it is spelled like a
        // keyword, so the special words are recognised only without one.
        const bool qualified = at(i + 1, ".");
        if (!qualified) {
            if (up == QLatin1String("CASE"))
                return caseExpression(i);
            // Only a string right after the word makes it a literal. DATE on its own, as in a
            // column definition, goes on to chain and is written out as a name.
            if ((up == QLatin1String("DATE") || up == QLatin1String("TIMESTAMP")) && i + 1 < t_.size() &&
                t_[i + 1].kind == TokenKind::String) {
                const QString literal = dateLiteral(t_[i + 1].unquoted(), up == QLatin1String("TIMESTAMP"));
                i += 2;
                return operand(literal);
            }
            // Both words give the same call.
            if (up == QLatin1String("SYSDATE") || up == QLatin1String("SYSTIMESTAMP")) {
                ++i;
                return operand(QStringLiteral("ora_sysdate()"));
            }
            if (up == QLatin1String("USER")) {
                ++i;
                return operand(QStringLiteral("ora_user()"));
            }
            if (up == QLatin1String("UID")) {
                ++i;
                return operand(QStringLiteral("ora_uid()"));
            }
            // NULL is an operand, not a raw keyword, so that NULL || 'x' is folded like other
            // arithmetic.
            if (up == QLatin1String("NULL")) {
                ++i;
                return operand(QStringLiteral("NULL"));
            }
            // Oracle numbers rows before it sorts them, while the engine's LIMIT cuts after the
            // sort, so the one cannot simply stand in for the other.
            if (up == QLatin1String("ROWNUM"))
                unsupported(QStringLiteral("ROWNUM"));
            // Oracle's MINUS is the engine's EXCEPT. The word is recorded under the new name,
            // which is the one orderNulls looks for.
            if (up == QLatin1String("MINUS")) {
                ++i;
                return raw(QStringLiteral("EXCEPT"), QStringLiteral("EXCEPT"));
            }
            if (up == QLatin1String("CONNECT") && atWord(i + 1, "BY"))
                unsupported(QStringLiteral("CONNECT BY"));
            if (keywords().contains(up)) {
                ++i;
                return raw(tok.text, up);
            }
        }
        return chain(i, before);
    }

    static QString dateLiteral(const QString& text, bool withTime) {
        const QString trimmed = text.trimmed();
        std::optional<QDateTime> value;
        if (withTime) {
            // Nineteen characters reach to the seconds: from '2024-01-31 10:20:30.123' the part
            // '2024-01-31 10:20:30' is parsed and the fraction is dropped.
            value = parseStorageDate(trimmed.left(19));
        } else {
            // A DATE literal holds a day alone and is stored as its midnight. With a time in it
            // the format does not match, value stays empty and the ORA-01861 below follows.
            const QDate d = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                value = QDateTime(d, QTime(0, 0));
        }
        if (!value)
            throw DatabaseError(QStringLiteral("ORA-01861: literal does not match format string"));
        return quoteLiteral(toStorageDate(*value));
    }

    Item caseExpression(int& i) {
        ++i;  // CASE
        const int from = i;
        // Looks for the END that belongs to this CASE. For CASE WHEN a THEN CASE WHEN b THEN 1 END
        // ELSE 2 END, depth goes 1, 2, 1, 0. Words inside parentheses are not counted, because a
        // CASE in there brings its own END and is handled when the parenthesis is rewritten.
        int depth = 1;
        int parens = 0;
        while (i < t_.size()) {
            if (t_[i].isSymbol("("))
                ++parens;
            else if (t_[i].isSymbol(")"))
                --parens;
            else if (parens == 0 && t_[i].isWord("CASE"))
                ++depth;
            else if (parens == 0 && t_[i].isWord("END") && --depth == 0)
                break;
            ++i;
        }
        if (i >= t_.size())
            unsupported(QStringLiteral("CASE sem END"));
        Tokens inner = t_.mid(from, i - from);
        ++i;  // END
        // A Rewriter of its own sees the inside without CASE and END, so that its arithmetic is
        // folded between WHEN, THEN and ELSE. The result goes back as one operand, which lets CASE
        // ... END + 1 be folded as well.
        Rewriter sub(inner, original_, isRoutine_, out_);
        return operand(QStringLiteral("CASE ") + sub.rewrite() + QStringLiteral(" END"));
    }

    // A name, possibly qualified: table, column, sequence value, routine call or function call.
    Item chain(int& i, const QList<Item>& before) {
        struct Part {
            QString text;   // as written
            QString name;   // upper case, or the quoted name as is
            bool quoted;
        };
        QList<Part> parts;
        for (;;) {
            const Token& tok = t_[i];
            if (tok.kind == TokenKind::Word)
                parts.append({tok.text, tok.upper(), false});
            else if (tok.kind == TokenKind::QuotedName)
                parts.append({tok.text, tok.unquoted(), true});
            else if (tok.isSymbol("*"))
                parts.append({tok.text, tok.text, false});
            else
                unsupported(QStringLiteral("nome incompleto"));
            ++i;
            // A '*' ends the name, as in T.*. A dot is consumed only if a name or '*' follows it;
            // otherwise the loop stops before it.
            if (parts.last().text == QLatin1String("*") || !at(i, ".") || i + 1 >= t_.size())
                break;
            const Token& next = t_[i + 1];
            if (next.kind != TokenKind::Word && next.kind != TokenKind::QuotedName && !next.isSymbol("*"))
                break;
            ++i;  // '.'
        }
        // Done before the branches below, so the names are recorded whichever of them returns.
        for (const Part& p : parts)
            if (p.quoted)
                out_.keptNames.insert(p.name);

        QStringList names;
        for (const Part& p : parts)
            names.append(p.name);
        const bool call = at(i, "(");
        const QString& last = parts.last().name;

        // TARVO.S.NEXTVAL becomes ora_nextval('TARVO.S'). The sequence keeps its dotted upper-case
        // name, the form dottedName gives when the sequence is created. A quoted "NEXTVAL" is an
        // ordinary column and does not get here.
        if (parts.size() >= 2 && !parts.last().quoted &&
            (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL"))) {
            const QString sequence = names.mid(0, names.size() - 1).join(QLatin1Char('.'));
            return operand(QStringLiteral("ora_%1(%2)").arg(last.toLower(), quoteLiteral(sequence)));
        }

        const QString full = names.join(QLatin1Char('.'));
        // A package's pipelined function read as a table (FROM SCHEMA.PACKAGE.FUNCTION()): the
        // host's stand-in view SCHEMA__PACKAGE__FUNCTION.
        const QString source = lastRawWord(before);
        if (parts.size() == 3 && !parts[0].quoted && schemas().contains(names[0]) && !before.isEmpty() &&
            !before.last().operand && (source == QLatin1String("FROM") || source == QLatin1String("JOIN"))) {
            // parenthesized also moves i past the empty parentheses, so nothing is left of them in
            // the output. TARVO.P.F() after FROM becomes TARVO__P__F.
            if (call && !parenthesized(i).trimmed().isEmpty())
                unsupported(QStringLiteral("função de tabela com argumentos"));
            return operand(OracleBridge::flatName(names[0], names[1] + QStringLiteral("__") + names[2]));
        }
        const bool objectContext = objectContextWords().contains(lastRawWord(before)) &&
                                   !before.isEmpty() && !before.last().operand;
        // Tested before the schema is folded, because routines are known by their dotted name. P.F
        // and P.F() both become ora_call('P.F'), since Oracle lets a call without arguments omit
        // the parentheses; arguments follow the name after a comma.
        if (!objectContext && isRoutine_(full)) {
            QString text = QStringLiteral("ora_call(") + quoteLiteral(full);
            if (call) {
                const QString args = parenthesized(i);
                if (!args.trimmed().isEmpty())
                    text += QStringLiteral(", ") + args;
            }
            return operand(text + QLatin1Char(')'));
        }

        QString name;
        if (parts.size() >= 2 && !parts[0].quoted && schemas().contains(names[0])) {
            // Routines were handled above, so a schema-qualified name called here is not one. An
            // unqualified function gets no such check and is left to the engine by name.
            if (call && !objectContext)
                throw DatabaseError(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(full), original_);
            name = OracleBridge::flatName(names[0], names[1]);
            // The parts after the object keep their written form, quotes included: TARVO.T.C
            // becomes TARVO__T.C.
            for (int k = 2; k < parts.size(); ++k)
                name += QLatin1Char('.') + parts[k].text;
        } else {
            QStringList written;
            for (const Part& p : parts)
                written.append(p.text);
            name = written.join(QLatin1Char('.'));
        }
        if (call && !objectContext)
            return operand(name + QLatin1Char('(') + parenthesized(i) + QLatin1Char(')'));
        return operand(name);
    }

    static bool isArithmetic(const Item& item) {
        return !item.operand && (item.word == QLatin1String("+") || item.word == QLatin1String("-") ||
                                 item.word == QLatin1String("*") || item.word == QLatin1String("/") ||
                                 item.word == QLatin1String("||"));
    }

    static void mergeUnarySigns(QList<Item>& items) {
        // Runs from right to left so that stacked signs fold from the inside: - - 5 turns into
        // (-5) first and then into (-(-5)). Going backwards also keeps the positions still to
        // visit valid when an item is removed.
        for (qsizetype k = items.size() - 2; k >= 0; --k) {
            const Item& sign = items[k];
            if (sign.operand || (sign.word != QLatin1String("-") && sign.word != QLatin1String("+")))
                continue;
            // An operand before the sign makes it binary, as in a - b, and it is left for
            // collapseArithmetic. In a * -b the item before the sign is raw, so the sign belongs
            // to b.
            if (!items[k + 1].operand || (k > 0 && items[k - 1].operand))
                continue;
            // The parentheses keep two minus signs from meeting, since -- would start a comment in
            // SQL.
            const QString text = sign.word == QLatin1String("-") ? QStringLiteral("(-") + items[k + 1].text + u')'
                                                                 : items[k + 1].text;
            items[k + 1].text = text;
            items.removeAt(k);
        }
    }

    // A left-to-right chain of + - || (or of * / within a term) as flat calls, never one nested call
    // per operator: the engine's parser takes only a few dozen nested calls. A call takes at most
    // kChainOperands operands; a longer chain goes on in a call that starts from the last result.
    static QString chainCall(const QStringList& terms, const QStringList& ops) {
        // One operator has a function of its own: a + b becomes ora_add(a, b). A single '*' does
        // not come this far, as termOf writes plain products itself, so the last choice stands for
        // '||'.
        if (ops.size() == 1) {
            const char* fn = ops[0] == QLatin1String("+")   ? "ora_add"
                             : ops[0] == QLatin1String("-") ? "ora_sub"
                             : ops[0] == QLatin1String("/") ? "ora_div"
                                                            : "ora_concat";
            return QStringLiteral("%1(%2, %3)").arg(QLatin1String(fn), terms[0], terms[1]);
        }
        // With no operators at all, which happens when the expression was one product, the loop
        // below does not run and the term is returned as it is.
        const bool concatOnly = std::all_of(ops.cbegin(), ops.cend(), [](const QString& op) { return op == QLatin1String("||"); });
        QString expr = terms[0];
        // For 150 operators the first call takes operators 0 to 98, with 100 operands, and the
        // second takes 99 to 149 with the first call as its leading operand. Evaluation therefore
        // stays left to right across the cut.
        for (qsizetype from = 0; from < ops.size(); from += kChainOperands - 1) {
            const qsizetype to = std::min<qsizetype>(ops.size(), from + kChainOperands - 1);
            QStringList args;
            if (!concatOnly) {
                QString codes;
                for (qsizetype j = from; j < to; ++j)
                    codes += ops[j] == QLatin1String("||") ? QLatin1Char('|') : ops[j][0];
                args.append(quoteLiteral(codes));
            }
            args.append(expr);
            for (qsizetype j = from; j < to; ++j)
                args.append(terms[j + 1]);
            expr = (concatOnly ? QStringLiteral("ora_concat(") : QStringLiteral("ora_chain(")) +
                   args.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        return expr;
    }

    static bool isFactorOperator(const QString& op) { return op == QLatin1String("*") || op == QLatin1String("/"); }

    // One term of * and /: a product alone is the engine's own operator, written flat; a term with
    // a division is one call that divides as Oracle does.
    static QString termOf(const QStringList& factors, const QStringList& ops) {
        if (ops.isEmpty())
            return factors[0];
        // The parentheses hold the product together as one term, whatever is written around it.
        if (!ops.contains(QStringLiteral("/")))
            return QLatin1Char('(') + factors.join(QStringLiteral(" * ")) + QLatin1Char(')');
        return chainCall(factors, ops);
    }

    // Oracle's + - * / || and their precedence, as calls that know dates and NULL rules.
    static void collapseArithmetic(QList<Item>& items) {
        // Replaces each run of operand, operator, operand by a single operand. In Oracle '||'
        // ranks with + and -, whereas in SQLite it binds tighter than '*'. Left as written, 1 + 2
        // || 3 would be 1 + 23 there; ora_chain('+|', 1, 2, 3) keeps the left-to-right order.
        QList<Item> out;
        for (qsizetype k = 0; k < items.size(); ++k) {
            if (!items[k].operand) {
                out.append(items[k]);
                continue;
            }
            QStringList operands{items[k].text};
            QStringList ops;
            // A symbol counts only between two operands, so the '*' in SELECT * or COUNT(*) stays
            // a raw item.
            while (k + 2 < items.size() && isArithmetic(items[k + 1]) && items[k + 2].operand) {
                ops.append(items[k + 1].word);
                operands.append(items[k + 2].text);
                k += 2;
            }
            if (ops.isEmpty()) {
                out.append(items[k]);
                continue;
            }
            // Terms first: * and /. ops[j] stands between operands[j] and operands[j + 1].
            QStringList terms;
            QStringList termOps;
            // For a + b * c - d the terms are a, (b * c) and d, and the operators between them +
            // and -, giving ora_chain('+-', a, (b * c), d). The inner loop stops with j on the
            // next + - or ||; stepping past it makes j the index of the next term's first operand.
            for (qsizetype j = 0;;) {
                QStringList factors{operands[j]};
                QStringList factorOps;
                for (; j < ops.size() && isFactorOperator(ops[j]); ++j) {
                    factorOps.append(ops[j]);
                    factors.append(operands[j + 1]);
                }
                terms.append(termOf(factors, factorOps));
                if (j == ops.size())
                    break;
                termOps.append(ops[j++]);
            }
            out.append(operand(chainCall(terms, termOps)));
        }
        items = std::move(out);
    }

    // Oracle sorts NULL last ascending and first descending; the engine does the opposite.
    static void orderNulls(QList<Item>& items) {
        // Parentheses were rendered earlier into single operands, so the commas met here separate
        // sort keys and not function arguments. ORDER BY A, B DESC becomes ORDER BY A NULLS LAST,
        // B DESC NULLS FIRST.
        for (qsizetype k = 0; k + 1 < items.size(); ++k) {
            if (items[k].operand || items[k].word != QLatin1String("ORDER") || items[k + 1].operand ||
                items[k + 1].word != QLatin1String("BY"))
                continue;
            qsizetype segmentStart = k + 2;
            qsizetype j = segmentStart;
            // Completes the sort key that ends before position end and returns where the item at
            // end now stands: one further on if something was inserted, otherwise the same place.
            auto closeSegment = [&](qsizetype end) {
                if (end <= segmentStart)
                    return end;
                const Item& lastItem = items[end - 1];
                // The statement already says where NULLs go, so its own choice is kept.
                if (end - 2 >= segmentStart && !items[end - 2].operand && items[end - 2].word == QLatin1String("NULLS"))
                    return end;
                const bool desc = !lastItem.operand && lastItem.word == QLatin1String("DESC");
                items.insert(end, raw(desc ? QStringLiteral("NULLS FIRST") : QStringLiteral("NULLS LAST"),
                                      QStringLiteral("NULLS_ADDED")));
                return end + 1;
            };
            for (; j < items.size(); ++j) {
                const Item& it = items[j];
                if (it.operand)
                    continue;
                if (it.word == QLatin1String(",")) {
                    // The insertion shifts the comma by one, and j follows it, so the next key
                    // starts right behind. The reference it points into the list and must not be
                    // used after this call, which may move the items.
                    j = closeSegment(j);
                    segmentStart = j + 1;
                } else if (it.word == QLatin1String("FOR") || it.word == QLatin1String("LIMIT") ||
                           it.word == QLatin1String("OFFSET") || it.word == QLatin1String("FETCH") ||
                           it.word == QLatin1String("UNION") || it.word == QLatin1String("EXCEPT") ||
                           it.word == QLatin1String("INTERSECT")) {
                    break;
                }
            }
            // The last key has no comma after it; it ends at a following clause or at the end of
            // the items.
            j = closeSegment(j);
            k = j;
        }
    }

    static void dropForUpdate(QList<Item>& items) {
        for (qsizetype k = 0; k + 1 < items.size(); ++k) {
            if (!items[k].operand && items[k].word == QLatin1String("FOR") && !items[k + 1].operand &&
                items[k + 1].word == QLatin1String("UPDATE")) {
                // Cuts off whatever follows FOR UPDATE too, such as OF or NOWAIT.
                items.resize(k);  // one writer at a time: the engine serialises writes itself
                return;
            }
        }
    }

    QString render(QList<Item> items, bool top) {
        // The order of the passes counts. Signs come first, so that a * -b reaches
        // collapseArithmetic as two operands. ORDER BY is completed before FOR UPDATE is cut, and
        // orderNulls stops at FOR, so the added NULLS words stand in front of the cut.
        mergeUnarySigns(items);
        collapseArithmetic(items);
        orderNulls(items);
        if (top)
            dropForUpdate(items);
        QStringList parts;
        parts.reserve(items.size());
        for (const Item& it : items)
            parts.append(it.text);
        return parts.join(QLatin1Char(' '));
    }

    const Tokens& t_;
    const QString& original_;
    const std::function<bool(const QString&)>& isRoutine_;
    EngineStatement& out_;
};

}  // namespace

OracleBridge::OracleBridge(std::function<bool(const QString&)> isRoutine) : isRoutine_(std::move(isRoutine)) {}

bool OracleBridge::isSchema(const QString& name) { return schemas().contains(name.toUpper()); }

QString OracleBridge::tooDeepMessage() {
    return QStringLiteral("Comando SQL aninhado demais: o limite é de %1 níveis de parênteses, CASE ou blocos, "
                          "dos quais no máximo %2 de CASE ou subconsultas.")
        .arg(kMaxNesting)
        .arg(kMaxCaseNesting);
}

QString OracleBridge::engineTooDeepMessage() {
    return QStringLiteral("Comando SQL aninhado demais para o banco de dados: use menos parênteses, funções, CASE "
                          "ou subconsultas um dentro do outro.");
}

// Both parts are raised to upper case, so differently written forms of a name meet in one: tarvo
// and Item give TARVO__ITEM.
QString OracleBridge::flatName(const QString& schema, const QString& object) {
    return schema.toUpper() + QStringLiteral("__") + object.toUpper();
}

namespace {

// Parentheses, CASE, BEGIN and IF open a level; ')' and END close one. The rewrite and the engine's
// parser both recurse per level, so a statement deeper than this is refused before either runs. A
// CASE or a subquery takes the engine's parser about five times the room of a parenthesis: of the
// levels open at once, only kMaxCaseNesting may be those.
void checkNesting(const Tokens& tokens, const QString& sql) {
    // Works as a stack: a closing token takes the last entry off and, if that entry was true,
    // lowers heavy again. Depth is thus measured by what is open at the same time, not by how much
    // the statement holds in total.
    QList<bool> open;  // per open level: a CASE or a subquery
    int heavy = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& tok = tokens[i];
        const bool subquery = tok.isSymbol("(") && i + 1 < tokens.size() &&
                              (tokens[i + 1].isWord("SELECT") || tokens[i + 1].isWord("WITH"));
        // In END IF the END has already closed the level, so the IF after it must not open another
        // one.
        if (tok.isSymbol("(") || tok.isWord("CASE") || tok.isWord("BEGIN") ||
            (tok.isWord("IF") && !(i > 0 && tokens[i - 1].isWord("END")))) {
            open.append(subquery || tok.isWord("CASE"));
            heavy += open.last() ? 1 : 0;
            if (open.size() > OracleBridge::kMaxNesting || heavy > OracleBridge::kMaxCaseNesting)
                throw DatabaseError(OracleBridge::tooDeepMessage(), sql);
        } else if ((tok.isSymbol(")") || tok.isWord("END")) && !open.isEmpty()) {
            heavy -= open.takeLast() ? 1 : 0;
        }
    }
}

// Sorts a statement by its first word and fills the Translation for that kind: one rewritten
// statement, a list of block steps, or just names and numbers. It keeps references to the text and
// to the routine test, so both must outlive it.
class Translator {
public:
    Translator(const QString& sql, const std::function<bool(const QString&)>& isRoutine)
        : sql_(sql), isRoutine_(isRoutine), t_(significant(tokenize(sql))) {
        // Terminators at the end belong to the script and not to the statement. The block branch
        // relies on this: after END; loses its semicolon, END has to be the last token.
        while (!t_.isEmpty() && (t_.last().isSymbol(";") || t_.last().isSymbol("/")))
            t_.removeLast();
    }

    Translation translate() {
        if (t_.isEmpty())
            throw UnsupportedSql(QStringLiteral("comando vazio"), sql_);
        checkNesting(t_, sql_);
        // The trailing semicolons are gone by now, so one that remains stands between statements.
        // Inside a block they are expected and are handled by steps.
        if (!t_[0].isWord("BEGIN") && std::any_of(t_.cbegin(), t_.cend(), [](const Token& t) { return t.isSymbol(";"); }))
            throw DatabaseError(QStringLiteral("Só um comando SQL é executado por vez; o texto tem mais de um "
                                               "comando separado por ';'."),
                                sql_);
        Translation tr;
        const QString first = t_[0].upper();
        // An opening parenthesis starts a query such as (SELECT ...) UNION (SELECT ...).
        if (first == QLatin1String("SELECT") || first == QLatin1String("WITH") || t_[0].isSymbol("(")) {
            tr.kind = Translation::Kind::Query;
            tr.statement = rewrite(t_);
        } else if (first == QLatin1String("INSERT") || first == QLatin1String("UPDATE") ||
                   first == QLatin1String("DELETE")) {
            tr.kind = Translation::Kind::Change;
            tr.statement = rewriteChange(t_);
        } else if (first == QLatin1String("CREATE") || first == QLatin1String("DROP")) {
            definition(tr);
        } else if (first == QLatin1String("BEGIN")) {
            tr.kind = Translation::Kind::Block;
            // Token 0 is BEGIN. steps stops at END but also at ELSE, ELSIF and EXCEPTION, so the
            // check after it refuses a block with an exception handler, as well as text after END.
            int i = 1;
            tr.steps = steps(i);
            if (!(i < t_.size() && t_[i].isWord("END")) || i + 1 < t_.size())
                unsupported(QStringLiteral("bloco sem END"));
        } else if ((first == QLatin1String("COMMIT") || first == QLatin1String("ROLLBACK")) &&
                   (t_.size() == 1 || (t_.size() == 2 && t_[1].isWord("WORK")))) {
            tr.kind = first == QLatin1String("COMMIT") ? Translation::Kind::Commit : Translation::Kind::Rollback;
        } else if (first == QLatin1String("SET") && t_.size() == 6 && t_[1].isWord("ROLE") &&
                   t_[3].isWord("IDENTIFIED") && t_[4].isWord("BY") &&
                   (t_[5].kind == TokenKind::Word || t_[5].kind == TokenKind::QuotedName ||
                    t_[5].kind == TokenKind::Number)) {
            // The password never appears in a message: the statement is not quoted.
            tr.kind = Translation::Kind::SetRole;
            tr.objectName = t_[2].upper();
            // A quoted password loses its quotes, an unquoted one is taken as written; its case is
            // not changed, unlike that of the role name.
            tr.rolePassword = t_[5].kind == TokenKind::QuotedName ? t_[5].unquoted() : t_[5].text;
        } else if (first == QLatin1String("SET") && t_.size() >= 4 && t_[1].isWord("ROLE")) {
            throw DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role"));
        } else {
            unsupported(QStringLiteral("tipo de comando"));
        }
        return tr;
    }

private:
    [[noreturn]] void unsupported(const QString& reason) const { throw UnsupportedSql(reason, sql_); }

    EngineStatement rewrite(const Tokens& tokens) const {
        EngineStatement st;
        Rewriter rw(tokens, sql_, isRoutine_, st);
        st.sql = rw.rewrite();
        return st;
    }

    // DELETE without FROM is Oracle's short form.
    EngineStatement rewriteChange(Tokens tokens) const {
        // DELETE T WHERE ... becomes DELETE FROM T WHERE .... The tokens came in by value, so t_
        // and the positions in it do not change.
        if (tokens[0].isWord("DELETE") && tokens.size() > 1 && !tokens[1].isWord("FROM"))
            tokens.insert(1, Token{TokenKind::Word, QStringLiteral("FROM")});
        if (tokens[0].isWord("MERGE"))
            unsupported(QStringLiteral("MERGE"));
        return rewrite(tokens);
    }

    // Reads an object name at i and moves past it. A known schema is folded, so TARVO.T gives
    // TARVO__T, while an unknown qualifier stays in front with its dot.
    QString flatObjectName(int& i) const {
        if (i >= t_.size() || (t_[i].kind != TokenKind::Word && t_[i].kind != TokenKind::QuotedName))
            unsupported(QStringLiteral("nome do objeto"));
        QString name = t_[i].kind == TokenKind::QuotedName ? t_[i].unquoted() : t_[i].upper();
        ++i;
        if (i + 1 < t_.size() && t_[i].isSymbol(".")) {
            const QString object = t_[i + 1].kind == TokenKind::QuotedName ? t_[i + 1].unquoted() : t_[i + 1].upper();
            name = OracleBridge::isSchema(name) ? OracleBridge::flatName(name, object) : name + u'.' + object;
            i += 2;
        }
        return name;
    }

    // Unlike flatObjectName it keeps the schema apart with a dot and takes no quoted names.
    // Sequences are named this way so that the name agrees with the one chain passes to
    // ora_nextval.
    QString dottedName(int& i) const {
        QStringList parts;
        for (;;) {
            if (i >= t_.size() || t_[i].kind != TokenKind::Word)
                unsupported(QStringLiteral("nome do objeto"));
            parts.append(t_[i].upper());
            ++i;
            if (i < t_.size() && t_[i].isSymbol("."))
                ++i;
            else
                break;
        }
        return parts.join(QLatin1Char('.'));
    }

    qint64 numberAt(int& i) const {
        bool negative = false;
        if (i < t_.size() && t_[i].isSymbol("-")) {
            negative = true;
            ++i;
        }
        bool ok = false;
        // Past the end of the tokens ok stays false, so a missing number is refused below, as is
        // one with decimals or one beyond 64 bits.
        const qint64 v = i < t_.size() ? t_[i].text.toLongLong(&ok) : 0;
        if (!ok)
            unsupported(QStringLiteral("número esperado"));
        ++i;
        return negative ? -v : v;
    }

    void definition(Translation& tr) {
        int i = 1;
        const bool create = t_[0].isWord("CREATE");
        if (create && atWord(i, "OR") && atWord(i + 1, "REPLACE")) {
            if (!atWord(i + 2, "VIEW"))
                unsupported(QStringLiteral("CREATE OR REPLACE"));
            // Moves from OR to VIEW, so that the tests below find the object type at i in either
            // form.
            i += 2;
        }
        if (atWord(i, "SEQUENCE")) {
            ++i;
            tr.objectName = dottedName(i);
            if (!create) {
                tr.kind = Translation::Kind::DropSequence;
                return;
            }
            tr.kind = Translation::Kind::CreateSequence;
            while (i < t_.size()) {
                if (atWord(i, "START") && atWord(i + 1, "WITH")) {
                    i += 2;
                    tr.sequenceStart = numberAt(i);
                } else if (atWord(i, "INCREMENT") && atWord(i + 1, "BY")) {
                    i += 2;
                    tr.sequenceIncrement = numberAt(i);
                } else if (atWord(i, "MINVALUE") || atWord(i, "MAXVALUE") || atWord(i, "CACHE")) {
                    // The number is read to check it and step over it, but its value is not kept:
                    // the Translation takes the start and the increment alone from the options.
                    i += 1;
                    numberAt(i);
                } else if (atWord(i, "NOCACHE") || atWord(i, "NOCYCLE") || atWord(i, "ORDER") ||
                           atWord(i, "NOORDER") || atWord(i, "NOMINVALUE") || atWord(i, "NOMAXVALUE")) {
                    ++i;
                } else {
                    unsupported(QStringLiteral("opção de sequência"));
                }
            }
            if (tr.sequenceIncrement == 0)
                unsupported(QStringLiteral("INCREMENT BY 0"));
            return;
        }
        if (create && atWord(i, "GLOBAL") && atWord(i + 1, "TEMPORARY") && atWord(i + 2, "TABLE")) {
            // Session-private rows: the engine's temporary table of each connection.
            Tokens tokens = t_;
            // Looks at the last four tokens for ON COMMIT PRESERVE ROWS and cuts them off, since a
            // temporary table of the engine keeps its rows until the connection closes. For the
            // same reason ON COMMIT DELETE ROWS is refused: the rows would outlive the commit.
            qsizetype end = tokens.size();
            if (end >= 4 && tokens[end - 4].isWord("ON") && tokens[end - 3].isWord("COMMIT") &&
                tokens[end - 1].isWord("ROWS")) {
                if (!tokens[end - 2].isWord("PRESERVE"))
                    unsupported(QStringLiteral("ON COMMIT DELETE ROWS"));
                tokens.resize(end - 4);
            }
            // CREATE GLOBAL TEMPORARY TABLE T becomes CREATE TEMP TABLE T.
            tokens.remove(1, 2);
            tokens.insert(1, Token{TokenKind::Word, QStringLiteral("TEMP")});
            // This position counts in t_, which was not edited: CREATE, GLOBAL, TEMPORARY and
            // TABLE are tokens 0 to 3, and the name is token 4.
            int nameAt = 4;
            tr.objectName = flatObjectName(nameAt);
            tr.kind = Translation::Kind::TemporaryTable;
            tr.statement = rewrite(tokens);
            return;
        }
        tr.kind = Translation::Kind::Definition;
        if (atWord(i, "TABLE") || atWord(i, "VIEW")) {
            tr.createsTable = create && atWord(i, "TABLE");
            ++i;
            // Without this test the IF of DROP TABLE IF EXISTS would be taken for the table's
            // name.
            if (!create && atWord(i, "IF"))
                unsupported(QStringLiteral("DROP IF"));
            tr.objectName = flatObjectName(i);
        } else if (atWord(i, "INDEX") || (atWord(i, "UNIQUE") && atWord(i + 1, "INDEX"))) {
            // CREATE UNIQUE INDEX has one word more before the name. DROP INDEX ends with the
            // index name, so the table is read for CREATE alone.
            i += atWord(i, "UNIQUE") ? 2 : 1;
            tr.objectName = flatObjectName(i);
            if (create) {
                if (!atWord(i, "ON"))
                    unsupported(QStringLiteral("CREATE INDEX sem ON"));
                ++i;
                tr.indexedTable = flatObjectName(i);
            }
        } else {
            unsupported(QStringLiteral("tipo de objeto"));
        }
        // The reading above only collected names; the statement itself is rewritten from its first
        // token.
        tr.statement = rewrite(t_);
    }

    bool atWord(int i, const char* w) const { return i < t_.size() && t_[i].isWord(w); }

    // Statements of a block up to (not including) END, END IF, ELSE or ELSIF.
    QList<BlockStep> steps(int& i) {
        // Leaves i on the word that stopped it, and the caller decides whether that word may stand
        // there. An IF body comes back into this method through ifNoRowsChanged.
        QList<BlockStep> out;
        while (i < t_.size()) {
            const Token& tok = t_[i];
            if (tok.isWord("END") || tok.isWord("ELSE") || tok.isWord("ELSIF") || tok.isWord("EXCEPTION"))
                break;
            if (tok.isSymbol(";")) {
                ++i;
                continue;
            }
            // The empty statement NULL; does nothing and yields no step.
            if (tok.isWord("NULL") && i + 1 < t_.size() && t_[i + 1].isSymbol(";")) {
                i += 2;
                continue;
            }
            if (tok.isWord("IF")) {
                out.append(ifNoRowsChanged(i));
                continue;
            }
            if (tok.isWord("COMMIT") && i + 1 < t_.size() && t_[i + 1].isSymbol(";")) {
                BlockStep commit;
                commit.kind = BlockStep::Kind::Commit;
                out.append(commit);
                i += 2;
                continue;
            }
            // end is the position of the ';', which stays outside the statement. i is set to it at
            // the end of the turn, and the next turn skips it.
            const int end = statementEnd(i);
            Tokens statement = t_.mid(i, end - i);
            BlockStep step;
            if (tok.isWord("INSERT") || tok.isWord("UPDATE") || tok.isWord("DELETE")) {
                step.kind = BlockStep::Kind::Statement;
                step.statement = rewriteChange(statement);
            } else if (tok.kind == TokenKind::Word) {
                step = call(statement);
            } else {
                unsupported(QStringLiteral("comando do bloco"));
            }
            out.append(step);
            i = end;
        }
        return out;
    }

    int statementEnd(int i) const {
        // A ';' ends the statement only outside parentheses. Running out of tokens is refused, so
        // the last statement of a block needs its semicolon too.
        int parens = 0;
        for (; i < t_.size(); ++i) {
            if (t_[i].isSymbol("("))
                ++parens;
            else if (t_[i].isSymbol(")"))
                --parens;
            else if (parens == 0 && t_[i].isSymbol(";"))
                return i;
        }
        unsupported(QStringLiteral("comando do bloco sem ';'"));
    }

    // IF SQL%ROWCOUNT = 0 THEN ... END IF; (also SQL%NOTFOUND): the upsert of the host's blocks.
    BlockStep ifNoRowsChanged(int& i) {
        ++i;  // IF
        const int then = [&] {
            for (int k = i; k < t_.size(); ++k)
                if (t_[k].isWord("THEN"))
                    return k;
            unsupported(QStringLiteral("IF sem THEN"));
        }();
        // Joining the tokens and removing the spaces makes the comparison independent of spacing
        // and of how the condition was split: SQL%ROWCOUNT = 0 and SQL % ROWCOUNT=0 give the same
        // text.
        const QString condition = joinTokens(t_, i, then).toUpper().remove(QLatin1Char(' '));
        if (condition != QLatin1String("SQL%ROWCOUNT=0") && condition != QLatin1String("SQL%NOTFOUND"))
            unsupported(QStringLiteral("condição do IF"));
        i = then + 1;
        BlockStep step;
        step.kind = BlockStep::Kind::IfNoRowsChanged;
        // If the body has an ELSE or ELSIF, steps stops there and the test for END IF fails, so an
        // IF with a second branch is refused and not run in part.
        step.body = steps(i);
        if (!(atWord(i, "END") && atWord(i + 1, "IF")))
            unsupported(QStringLiteral("IF sem END IF"));
        // The ';' after END IF is left for steps, which skips it.
        i += 2;
        return step;
    }

    BlockStep call(const Tokens& statement) {
        QStringList parts;
        int k = 0;
        // Collects a dotted name such as P.F and leaves k on the first token after it.
        while (k < statement.size() && statement[k].kind == TokenKind::Word) {
            parts.append(statement[k].upper());
            ++k;
            if (k < statement.size() && statement[k].isSymbol("."))
                ++k;
            else
                break;
        }
        const QString name = parts.join(QLatin1Char('.'));
        if (!isRoutine_(name))
            throw DatabaseError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name), sql_);
        BlockStep step;
        step.kind = BlockStep::Kind::Call;
        step.routine = name;
        if (k < statement.size()) {
            if (!statement[k].isSymbol("(") || !statement.last().isSymbol(")"))
                unsupported(QStringLiteral("chamada de rotina"));
            // The arguments are wrapped into a query, so that they get the same rewriting and bind
            // collection as other SQL: P.F(:A, 1 + 2) becomes SELECT ? , ora_add(1, 2) FROM DUAL,
            // whose single row holds the argument values.
            Tokens select{Token{TokenKind::Word, QStringLiteral("SELECT")}};
            select.append(statement.mid(k + 1, statement.size() - k - 2));
            select.append(Token{TokenKind::Word, QStringLiteral("FROM")});
            select.append(Token{TokenKind::Word, QStringLiteral("DUAL")});
            // Three tokens are SELECT FROM DUAL, which means that the parentheses were empty. The
            // step then has no statement, just as for a call without parentheses.
            if (select.size() > 3)
                step.statement = rewrite(select);
        }
        return step;
    }

    const QString& sql_;
    const std::function<bool(const QString&)>& isRoutine_;
    Tokens t_;
};

}  // namespace

Translation OracleBridge::translate(const QString& sql) const {
    // UnsupportedSql derives from DatabaseError, so the handler also receives the refusals, whose
    // message quotes the statement. Errors of other statements pass through unchanged.
    try {
        Translator translator(sql, isRoutine_);
        return translator.translate();
    } catch (const DatabaseError&) {
        // SET ROLE carries a password: its failures never quote the statement.
        static const QRegularExpression setRole(QStringLiteral(R"(^\s*SET\s+ROLE\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (setRole.match(sql).hasMatch())
            throw DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role"));
        throw;
    }
}

}  // namespace platform::db
