// The engine functions a Session registers: Oracle's functions and operators, its SUM, and the
// session's own (SYSDATE, USER, sequences, host routines).
#include "db/oracle_functions.h"
#include "db/oracle_support.h"
#include "db/session_impl.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace platform::db {

namespace {

// Reads one engine value as a QVariant, the form the general functions work on. Whole numbers
// become qint64 and blobs become QByteArray, and both texts and blobs are copied, because SQLite's
// buffers do not outlive the call.
QVariant fromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                               sqlite3_value_bytes(v));
        // Oracle has no empty string apart from NULL, so '' reaches every general function as an
        // invalid QVariant and they need only one test for both.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return {};
    }
}

// The way back from a QVariant to the engine. toStorage runs first, so the switch sees storage
// types. LongLong, Double and QByteArray have branches of their own, and a value of another type
// is written as text; a function that wants a numeric result should therefore return qint64 or
// double.
void toSqlite(sqlite3_context* ctx, const QVariant& value) {
    const QVariant v = toStorage(value);
    if (!v.isValid() || v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        sqlite3_result_int64(ctx, v.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes before this returns; `bytes` is a local and
        // is gone right after. The text branch below relies on the same.
        sqlite3_result_blob(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QVariantList arguments(int argc, sqlite3_value** argv, int from = 0) {
    QVariantList args;
    args.reserve(argc - from);
    for (int i = from; i < argc; ++i)
        args.append(fromSqlite(argv[i]));
    return args;
}

}  // namespace

namespace {

using Fn = std::function<QVariant(const QVariantList&)>;

// A path in the engine's own values for the common cases; false hands the call to `fn`.
using FastFn = bool (*)(sqlite3_context*, int, sqlite3_value**);

// One is allocated for each registration and belongs to SQLite, which frees it through
// destroyFunction. `session` is a plain pointer, so the Impl has to stay alive as long as its
// functions can be called.
struct FunctionData {
    Session::Impl* session;
    Fn fn;
    FastFn fast = nullptr;
};

// The entry point for every scalar function registered here. The fast path is tried first, and
// when it returns false it must have set no result, since `fn` then runs on the same arguments.
void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* data = static_cast<FunctionData*>(sqlite3_user_data(ctx));
    try {
        if (data->fast && data->fast(ctx, argc, argv))
            return;
        toSqlite(ctx, data->fn(arguments(argc, argv)));
    } catch (const Error& e) {
        // An exception must not unwind through SQLite's C frames, so it ends here. SQLite carries
        // only the message text; the exception object itself, with its type, is kept in
        // pendingError.
        data->session->pendingError = std::current_exception();
        const QByteArray utf8 = e.message().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
    } catch (const std::exception& e) {
        data->session->pendingError = std::current_exception();
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// SQLite calls this when a registration is replaced, when the connection closes, and also when the
// registration itself fails, which is why define() does not delete `data` before it throws.
void destroyFunction(void* p) { delete static_cast<FunctionData*>(p); }

// An argc of -1 accepts any number of arguments. For one name SQLite prefers the registration with
// the exact count over the -1 one. `deterministic` lets the engine reuse a result for equal
// arguments, so it must be false for whatever depends on time, session or sequences.
void define(Session::Impl* s, const char* name, int argc, Fn fn, bool deterministic = true, FastFn fast = nullptr) {
    int flags = SQLITE_UTF8;
    if (deterministic)
        flags |= SQLITE_DETERMINISTIC;
    auto* data = new FunctionData{s, std::move(fn), fast};
    if (sqlite3_create_function_v2(s->handle, name, argc, flags, data, callFunction, nullptr, nullptr,
                                   destroyFunction) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Não foi possível registrar a função %1").arg(QLatin1String(name)));
}

// NVL in the engine's own values: the first argument unless it is NULL or empty, as Oracle has it.
bool emptyValue(sqlite3_value* v) {
    // The type is tested before the byte count because sqlite3_value_bytes would turn a number
    // into text.
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || ((type == SQLITE_TEXT || type == SQLITE_BLOB) && sqlite3_value_bytes(v) == 0);
}

void nvlNative(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The chosen value is tested again, so nvl(NULL, '') gives NULL, while nvl('', 5) gives 5 with
    // its integer type untouched.
    sqlite3_value* chosen = emptyValue(argv[0]) ? argv[1] : argv[0];
    if (emptyValue(chosen))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, chosen);
}

bool isNumber(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Expects a value that passed isNumber; anything that is not an integer is read as a double.
QVariant numberValue(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_INTEGER ? QVariant(qint64(sqlite3_value_int64(v)))
                                                   : QVariant(sqlite3_value_double(v));
}

// + and - of two numbers: whole numbers in the engine's integers, the rest through Oracle's decimal
// rule; dates, texts and NULL through the general path.
bool addNumbersNative(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, bool minus) {
    // False is returned with no result set, so callFunction goes on to the general add or
    // subtract.
    if (!isNumber(a) || !isNumber(b))
        return false;
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
        sqlite3_int64 r = 0;
        // The builtins report overflow instead of wrapping. 9223372036854775807 + 1 does not fit,
        // so it drops to the decimal rule below, as does a pair with a fractional number.
        const bool overflow = minus ? __builtin_sub_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r)
                                    : __builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r);
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return true;
        }
    }
    const QVariant r = minus ? oracle::subtract(numberValue(a), numberValue(b)) : oracle::add(numberValue(a), numberValue(b));
    if (r.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, r.toLongLong());
    else
        sqlite3_result_double(ctx, r.toDouble());
    return true;
}

// A text in the shape of a stored date ("yyyy-mm-dd hh:mi:ss"), which functions read as a date.
bool dateShaped(sqlite3_value* v) {
    // Only the length and the five separators are checked, not the digits: '2024-01-31 08:00:00'
    // passes, and so does 'abcd-ef-gh ij:kl:mn'. Callers use a hit only to leave the fast path, so
    // a false one costs time, not correctness of the shortcut.
    if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) != 19)
        return false;
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':';
}

// DECODE where the value and every search value are numbers (or NULL), compared as Oracle compares
// numbers, or all texts (or NULL) not shaped as dates, compared as texts; anything else goes the
// general path.
bool decodeNative(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 3)
        return false;
    bool numbers = true, texts = true;
    // Visits the value and the search values only, at 0, 1, 3, 5 and so on. With six arguments
    // (value, search, result, search, result, default) it looks at 0, 1 and 3; results and default
    // may be of any type, as they are never compared.
    for (int k = 0; k < argc - 1; k += k == 0 ? 1 : 2) {
        const int type = sqlite3_value_type(argv[k]);
        numbers = numbers && (isNumber(argv[k]) || type == SQLITE_NULL);
        texts = texts && ((type == SQLITE_TEXT && !dateShaped(argv[k])) || type == SQLITE_NULL);
    }
    // With the value and the first search both NULL there is nothing to show that numbers are
    // meant. decode(NULL, NULL, 'a', 5, 'b') thus fails both tests and goes the general path,
    // while one whose searches are all texts or NULL continues as texts.
    if (numbers && !isNumber(argv[1]) && !isNumber(argv[0]))
        numbers = false;
    if (!numbers && !texts)
        return false;
    // Results pass through here so that an empty text or blob comes out as NULL; other values keep
    // their engine type.
    auto result = [&](sqlite3_value* v) {
        if (emptyValue(v))
            sqlite3_result_null(ctx);
        else
            sqlite3_result_value(ctx, v);
        return true;
    };
    sqlite3_value* expr = argv[0];
    const bool exprNull = emptyValue(expr);
    for (int k = 1; k + 1 < argc; k += 2) {
        sqlite3_value* search = argv[k];
        const bool searchNull = emptyValue(search);
        bool match = false;
        // DECODE counts NULL as equal to NULL, unlike the = operator. Texts match only with the
        // same length and bytes, so 'a' and 'a ' differ. Two integers are compared as integers,
        // because as doubles 9007199254740993 and 9007199254740992 would be equal; a mixed pair is
        // compared as doubles, so 1 matches 1.0.
        if (exprNull || searchNull)
            match = exprNull && searchNull;
        else if (texts)
            match = sqlite3_value_bytes(expr) == sqlite3_value_bytes(search) &&
                    std::memcmp(sqlite3_value_text(expr), sqlite3_value_text(search),
                                size_t(sqlite3_value_bytes(expr))) == 0;
        else if (sqlite3_value_type(expr) == SQLITE_INTEGER && sqlite3_value_type(search) == SQLITE_INTEGER)
            match = sqlite3_value_int64(expr) == sqlite3_value_int64(search);
        else
            match = sqlite3_value_double(expr) == sqlite3_value_double(search);
        if (match)
            return result(argv[k + 1]);
    }
    // An even count means a default closes the list: four arguments are value, search, result,
    // default. With an odd count there is none and an unmatched value gives NULL.
    if (argc % 2 == 0)
        return result(argv[argc - 1]);
    sqlite3_result_null(ctx);
    return true;
}

// TO_CHAR of a date in the storage form with a mask: formatted straight from the engine's text.
bool toCharNative(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Needs a 19-byte text and a mask that is not empty. Numbers, a missing mask and NULL are left
    // to the general toChar.
    if (argc != 2 || sqlite3_value_type(argv[0]) != SQLITE_TEXT || sqlite3_value_bytes(argv[0]) != 19 ||
        sqlite3_value_type(argv[1]) != SQLITE_TEXT || sqlite3_value_bytes(argv[1]) == 0)
        return false;
    // Latin-1 maps each byte to one character, so the 19 bytes stay 19 characters whatever they
    // hold. When storageDateParts finds no date in them, the call goes the general path.
    const auto parts = storageDateParts(
        QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), 19));
    if (!parts)
        return false;
    const QString mask = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                                           sqlite3_value_bytes(argv[1]));
    const QByteArray text =
        oracle::detail::formatDate(oracle::detail::dateTime(parts->first, parts->second), mask).toUtf8();
    if (text.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    return true;
}

// REPLACE of texts by a text in the engine's own bytes; NULL, numbers, dates and an empty search
// text go the general path. As in Oracle, an empty result is NULL.
bool replaceNative(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The search text must not be empty, or the loop below would find it at the same place for
    // ever. A NULL replacement is accepted and acts like a missing one: the matches are removed.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || sqlite3_value_type(argv[1]) != SQLITE_TEXT ||
        sqlite3_value_bytes(argv[1]) == 0 ||
        (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_TEXT && sqlite3_value_type(argv[2]) != SQLITE_NULL))
        return false;
    for (int i = 0; i < argc; ++i)
        if (dateShaped(argv[i]))
            return false;
    // sqlite3_value_text gives a null pointer for NULL, and a string_view must not be built on
    // that, so "" stands in with a length of 0.
    auto view = [](sqlite3_value* v) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return std::string_view(text ? text : "", size_t(sqlite3_value_bytes(v)));
    };
    const std::string_view text = view(argv[0]), from = view(argv[1]);
    const std::string_view to = argc > 2 ? view(argv[2]) : std::string_view();
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    // Each round copies the stretch before the match, adds the replacement and moves `start` past
    // the match, so replaced text is not searched again: replace('aaa', 'aa', 'b') matches at 0,
    // continues at 2 and gives 'ba'. Searching bytes is sound for UTF-8, where one character's
    // encoding never begins inside another's.
    for (size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        result.append(text.substr(start, found - start)).append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    if (result.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, result.data(), int(result.size()), SQLITE_TRANSIENT);
    return true;
}

// LIKE over texts in the engine's own bytes, the pattern read once for the statement and kept with
// it; numbers, dates, blobs and a bad escape go the general path.
struct CompiledLike {
    // Kept beside the pattern because SQLite ties the stored object to the pattern argument alone;
    // the escape could change from row to row while the pattern stays.
    char16_t escape;
    oracle::LikePattern like;
};

std::string_view textOf(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return {text ? text : "", size_t(sqlite3_value_bytes(v))};
}

bool likeNative(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The loop does not stop at the first argument that is not a text, since a NULL or empty one
    // after it still decides the result: a number as pattern with a NULL text gives NULL here.
    bool texts = true;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(argv[i]) == 0)) {
            sqlite3_result_null(ctx);
            return true;
        }
        texts = texts && type == SQLITE_TEXT && !dateShaped(argv[i]);
    }
    if (!texts)
        return false;
    char16_t escape = 0;
    if (argc > 2) {
        const std::string_view e = textOf(argv[2]);
        const QString text = QString::fromUtf8(e.data(), qsizetype(e.size()));
        // Counts UTF-16 units, so a character outside the basic plane has size 2 and is refused
        // too. The general path then raises ORA-01425.
        if (text.size() != 1)
            return false;
        escape = text[0].unicode();
    }
    // The engine keeps the compiled pattern only while the pattern argument stays the same.
    auto* kept = static_cast<CompiledLike*>(sqlite3_get_auxdata(ctx, 0));
    // Owns a freshly compiled pattern until SQLite takes it over, so an exception or early exit
    // cannot leak it. It stays null when the stored one is reused.
    std::unique_ptr<CompiledLike> compiled;
    if (!kept || kept->escape != escape) {
        const std::string_view pattern = textOf(argv[0]);
        compiled.reset(new CompiledLike{
            escape, oracle::LikePattern(QString::fromUtf8(pattern.data(), qsizetype(pattern.size())), QChar(escape))});
        kept = compiled.get();
    }
    // The match is made before the pattern is handed over, because sqlite3_set_auxdata may destroy
    // the object at once and `kept` would then point to freed memory.
    const std::optional<bool> matches = kept->like.matchesUtf8(textOf(argv[1]));
    if (compiled)
        sqlite3_set_auxdata(ctx, 0, compiled.release(), [](void* p) { delete static_cast<CompiledLike*>(p); });
    // No answer from the byte matcher means the general path decides; the compiled pattern has
    // been stored all the same.
    if (!matches)
        return false;
    sqlite3_result_int64(ctx, *matches ? 1 : 0);
    return true;
}

// SUM as Oracle's decimal numbers give it: whole numbers stay exact, decimals are added in extended
// precision and kept to 15 significant digits, so a sum of money equals the same amount typed in.
// SQLite hands the state over zero-filled and only 8-byte aligned, so every field starts right at
// zero and the long double travels through memcpy.
struct SumState {
    // Set by the first value that is not NULL; it tells a sum of 0 from a sum over no values,
    // which is NULL.
    bool any;
    // Once true it stays true for the group: the sum then lives in decimalBytes and `integer` is
    // no longer read.
    bool fractional;
    qint64 integer;
    unsigned char decimalBytes[sizeof(long double)];

    long double decimal() const {
        long double d;
        std::memcpy(&d, decimalBytes, sizeof d);
        return d;
    }
    void setDecimal(long double d) { std::memcpy(decimalBytes, &d, sizeof d); }
};

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The first call for a group allocates the state and later calls return the same block. Null
    // means memory ran out.
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!state)
        return;
    // NULL and empty texts are skipped and do not set `any`.
    QVariant v = fromSqlite(argv[0]);
    if (!v.isValid())
        return;
    auto* data = static_cast<FunctionData*>(sqlite3_user_data(ctx));
    // Texts are converted to numbers and may fail. The error is reported as in callFunction, which
    // aggregates do not pass through, and the state is left unchanged.
    try {
        if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Double)
            v = oracle::toNumberValue(v);
    } catch (const Error& e) {
        data->session->pendingError = std::current_exception();
        const QByteArray utf8 = e.message().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
        return;
    }
    state->any = true;
    if (!state->fractional && v.typeId() == QMetaType::LongLong) {
        qint64 result = 0;
        // The sum goes to `result` first, so on overflow state->integer still holds the total so
        // far and the code below can carry it over.
        if (!__builtin_add_overflow(state->integer, v.toLongLong(), &result)) {
            state->integer = result;
            return;
        }
    }
    // Runs once, at the first decimal or at an overflow. For 1, 2, 0.5 the integer total 3 becomes
    // 3.0 here and the next statement makes it 3.5.
    if (!state->fractional) {
        state->fractional = true;
        state->setDecimal(static_cast<long double>(state->integer));
    }
    state->setDecimal(state->decimal() + (v.typeId() == QMetaType::LongLong
                                              ? static_cast<long double>(v.toLongLong())
                                              : static_cast<long double>(v.toDouble())));
}

void sumFinal(sqlite3_context* ctx) {
    // Size 0 asks for the existing state without creating one, so a group with no rows yields null
    // here and the result is NULL.
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->any) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!state->fractional) {
        sqlite3_result_int64(ctx, state->integer);
        return;
    }
    // Going through 15 significant digits drops the binary residue: 0.1 + 0.2 comes out as the
    // same double as a typed 0.3. A sum such as 1.5 + 1.5 is then returned as the integer 3.
    const double rounded = QString::number(static_cast<double>(state->decimal()), 'g', 15).toDouble();
    if (rounded == double(qint64(rounded)) && std::abs(rounded) < 9e15)
        sqlite3_result_int64(ctx, qint64(rounded));
    else
        sqlite3_result_double(ctx, rounded);
}

// Registers one name for each listed count, each with its own copy of `fn`. A call with another
// count does not reach `fn` through these registrations.
void defineCounts(Session::Impl* s, const char* name, std::initializer_list<int> counts, const Fn& fn,
                  FastFn fast = nullptr) {
    for (int n : counts)
        define(s, name, n, fn, true, fast);
}

}  // namespace

// Fills the connection in s->handle; a registration that fails throws and leaves the rest undone.
// Where name and count equal a built-in's, SQLite uses the function given here instead.
void Session::Impl::registerFunctions() {
    using namespace oracle;
    Impl* s = this;
    // An aggregate has step and final callbacks instead of a scalar one, so it bypasses define().
    // Its FunctionData has an empty `fn` and serves only to give sumStep the session for errors.
    // Without window callbacks, SQLite does not accept this sum with OVER.
    if (sqlite3_create_function_v2(s->handle, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   new FunctionData{s, {}, nullptr}, nullptr, sumStep, sumFinal, destroyFunction) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Não foi possível registrar a função sum"));
    define(s, "ora_add", 2, [](const QVariantList& a) { return add(a[0], a[1]); }, true, [](sqlite3_context* ctx, int, sqlite3_value** argv) {
        return addNumbersNative(ctx, argv[0], argv[1], false);
    });
    define(s, "ora_sub", 2, [](const QVariantList& a) { return subtract(a[0], a[1]); }, true, [](sqlite3_context* ctx, int, sqlite3_value** argv) {
        return addNumbersNative(ctx, argv[0], argv[1], true);
    });
    define(s, "ora_div", 2, [](const QVariantList& a) { return divide(a[0], a[1]); });
    define(s, "ora_concat", -1, [](const QVariantList& a) { return concat(a); });
    // ora_chain('+-|', a, b, c, d): ((a + b) - c) || d, left to right; '*' and '/' multiply and divide.
    define(s, "ora_chain", -1, [](const QVariantList& a) {
        const QString ops = a.value(0).toString();
        // Three operators need four operands, and the operator text is an argument too: '+-|' goes
        // with five arguments, 3 + 2.
        if (a.size() != ops.size() + 2)
            throw DatabaseError(QStringLiteral("ORA-00909: invalid number of arguments"));
        QVariant result = a[1];
        // There is no precedence here: ora_chain('+*', 1, 2, 3) gives (1 + 2) * 3 = 9, so whoever
        // writes the call must pass only operators that may run left to right. Any character other
        // than the four arithmetic ones concatenates.
        for (qsizetype k = 0; k < ops.size(); ++k) {
            const QVariant& next = a[k + 2];
            switch (ops[k].unicode()) {
            case u'+': result = add(result, next); break;
            case u'-': result = subtract(result, next); break;
            case u'*': result = multiply(result, next); break;
            case u'/': result = divide(result, next); break;
            default: result = concat({result, next}); break;
            }
        }
        return result;
    });
    define(s, "concat", 2, [](const QVariantList& a) { return concat(a); });
    // The engine calls like(pattern, text[, escape]).
    defineCounts(
        s, "like", {2, 3},
        [](const QVariantList& a) -> QVariant {
            for (const QVariant& v : a)
                if (isNull(v))
                    return {};
            const QString escape = a.size() > 2 ? toText(a[2]) : QString();
            if (a.size() > 2 && escape.size() != 1)
                throw DatabaseError(QStringLiteral("ORA-01425: escape character must be character string of length 1"));
            // oracle's like takes the text first, so the engine's two arguments change places. The
            // result is qint64 so that toSqlite writes an integer.
            return qint64(like(toText(a[1]), toText(a[0]), escape.isEmpty() ? QChar() : escape[0]) ? 1 : 0);
        },
        likeNative);

    struct Named {
        const char* name;
        QVariant (*fn)(const QVariantList&);
    };
    // Functions the engine does not have.
    defineCounts(s, "nvl", {2}, nvl, [](sqlite3_context* ctx, int argc, sqlite3_value** argv) {
        // nvlNative settles every call, so the wrapper always returns true and the general nvl is
        // not used for two arguments. Other counts land on the -1 registration below.
        nvlNative(ctx, argc, argv);
        return true;
    });
    define(s, "decode", -1, decode, true, decodeNative);
    define(s, "to_char", -1, toChar, true, toCharNative);
    // All of these accept any number of arguments, so checking the count is left to the functions
    // themselves.
    for (const Named& f : {Named{"nvl", nvl}, Named{"nvl2", nvl2}, Named{"trunc", trunc},
                           Named{"to_number", toNumber}, Named{"lpad", lpad},
                           Named{"rpad", rpad}, Named{"initcap", initcap}, Named{"translate", oracle::translate},
                           Named{"add_months", addMonths}, Named{"last_day", lastDay},
                           Named{"months_between", monthsBetween}, Named{"greatest", greatest},
                           Named{"least", least}, Named{"chr", chr}, Named{"ascii", ascii}})
        define(s, f.name, -1, f.fn);
    // The false keeps SQLite from treating two calls with equal arguments as the same value.
    define(s, "to_date", -1, toDate, false);
    // Engine functions whose meaning differs from Oracle's.
    defineCounts(s, "upper", {1}, upper);
    defineCounts(s, "lower", {1}, lower);
    defineCounts(s, "substr", {2, 3}, substr);
    defineCounts(s, "instr", {2, 3, 4}, instr);
    defineCounts(s, "length", {1}, length);
    defineCounts(s, "trim", {1, 2}, trim);
    defineCounts(s, "ltrim", {1, 2}, ltrim);
    defineCounts(s, "rtrim", {1, 2}, rtrim);
    defineCounts(s, "replace", {2, 3}, replace, replaceNative);
    defineCounts(s, "round", {1, 2}, round);
    defineCounts(s, "abs", {1}, abs);
    defineCounts(s, "mod", {2}, mod);
    defineCounts(s, "ceil", {1}, ceil);
    defineCounts(s, "floor", {1}, floor);
    defineCounts(s, "sign", {1}, sign);
    defineCounts(s, "power", {2}, power);

    // Not deterministic, so the clock, with the session's offset, is read when the function is
    // called.
    define(
        s, "ora_sysdate", 0, [s](const QVariantList&) { return QVariant(toStorageDate(s->self->serverNow())); },
        false);
    define(s, "ora_user", 0, [s](const QVariantList&) { return QVariant(s->options.user); }, false);
    define(s, "ora_uid", 0, [s](const QVariantList&) { return QVariant(qint64(s->options.userId)); }, false);
    // Each call has an effect, so it must not be marked deterministic: SQLite could then compute
    // it once and give several rows the same number.
    define(
        s, "ora_nextval", 1,
        [s](const QVariantList& a) { return QVariant(s->sequences->nextValue(a[0].toString())); }, false);
    define(
        s, "ora_currval", 1,
        [s](const QVariantList& a) { return QVariant(s->sequences->currentValue(a[0].toString())); }, false);
    // The first argument names the routine and the rest are its own arguments. The routine
    // receives this same session, and what it throws is caught by callFunction like any other
    // error.
    define(
        s, "ora_call", -1,
        [s](const QVariantList& a) { return s->routines.call(*s->self, a.value(0).toString(), a.mid(1)); }, false);
    // NULL and dates pass unchanged, a text must fit the fixed mask, as '31/01/2024 08:00:00'
    // does, and other types are refused. The mask is spelled out and does not depend on the
    // session, so the function can remain deterministic.
    define(s, "ora_implicit_date", 1, [](const QVariantList& a) -> QVariant {
        if (isNull(a[0]) || isDate(a[0]))
            return a[0];
        if (a[0].typeId() != QMetaType::QString)
            throw DatabaseError(QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER"));
        return toDate({a[0], QStringLiteral("DD/MM/YYYY HH24:MI:SS")});
    });
}

}  // namespace platform::db
