#include "db/session.h"

#include "core/clock.h"
#include "db/db_error.h"
#include "db/oracle_bridge.h"
#include "db/oracle_functions.h"
#include "db/sequence_store.h"
#include "db/value.h"

#include <QAtomicInt>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <memory>

namespace platform::db {

namespace {

constexpr int kTranslationCacheLimit = 1000;

QAtomicInt connectionCounter;

Session::RoutineInstaller& serverRoutines() {
    static Session::RoutineInstaller installer;
    return installer;
}

Session::Authenticator& serverAuthenticator() {
    static Session::Authenticator authenticator;
    return authenticator;
}

double& serverClockDefault() {
    static double days = 0;
    return days;
}

QVariant fromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                               sqlite3_value_bytes(v));
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return {};
    }
}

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

FieldType typeFromDeclaration(const QString& declared) {
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")))
        return FieldType::String;
    if (d.contains(QLatin1String("BLOB")) || d.contains(QLatin1String("RAW")))
        return FieldType::Blob;
    if (d.startsWith(QLatin1String("INT")))
        return FieldType::Integer;
    if (d.startsWith(QLatin1String("NUMBER")) || d.startsWith(QLatin1String("NUMERIC")) ||
        d.startsWith(QLatin1String("DECIMAL"))) {
        // NUMBER(p) and NUMBER(p,0) hold whole numbers; NUMBER and NUMBER(p,s) decimals.
        static const QRegularExpression scale(QStringLiteral(R"(\(\s*\d+\s*(?:,\s*(-?\d+)\s*)?\))"));
        const auto m = scale.match(d);
        if (m.hasMatch() && (m.captured(1).isEmpty() || m.captured(1).toInt() <= 0))
            return FieldType::Integer;
        return FieldType::Float;
    }
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return FieldType::Float;
    return FieldType::String;
}

// A column without a declared type (an expression) takes its type from its values.
FieldType typeFromValues(const QList<QVariantList>& rows, int column) {
    bool any = false, allInt = true, allDate = true, anyBlob = false, anyNumber = false;
    for (const QVariantList& row : rows) {
        const QVariant& v = row[column];
        if (!v.isValid() || v.isNull())
            continue;
        any = true;
        switch (v.typeId()) {
        case QMetaType::LongLong:
            anyNumber = true;
            allDate = false;
            break;
        case QMetaType::Double:
            anyNumber = true;
            allInt = false;
            allDate = false;
            break;
        case QMetaType::QByteArray:
            anyBlob = true;
            allInt = allDate = false;
            break;
        default:
            allInt = false;
            if (!isStorageDate(v))
                allDate = false;
            break;
        }
    }
    if (!any)
        return FieldType::String;
    if (anyBlob)
        return FieldType::Blob;
    if (anyNumber && allInt)
        return FieldType::Integer;
    if (anyNumber && !allDate)
        return FieldType::Float;
    if (allDate)
        return FieldType::DateTime;
    return FieldType::String;
}

QVariant typedValue(const QVariant& v, FieldType type) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case FieldType::Date:
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QString) {
            if (auto d = parseStorageDate(v.toString()))
                return *d;
        }
        return v;
    case FieldType::Float:
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double ? QVariant(v.toDouble()) : v;
    case FieldType::Integer:
        if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            if (d == double(qint64(d)))
                return qint64(d);
        }
        return v;
    case FieldType::String:
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
            return {};
        if (v.typeId() == QMetaType::QString)
            return v;
        return QVariant(oracle::toText(v));
    case FieldType::Blob:
        return v;
    }
    return v;
}

}  // namespace

struct Session::Impl {
    Session* self = nullptr;
    Options options;
    QString connectionName;
    QSqlDatabase db;
    sqlite3* handle = nullptr;
    RoutineRegistry routines;
    std::unique_ptr<OracleBridge> bridge;
    std::unique_ptr<SequenceStore> sequences;
    QHash<QString, std::shared_ptr<const Translation>> translations;
    int translationGeneration = -1;
    double clockOffsetDays = 0;
    QHash<QString, QVariant> sessionValues;
    std::exception_ptr pendingError;
    int lastChanges = 0;

    std::shared_ptr<const Translation> translate(const QString& sql) {
        if (translationGeneration != routines.generation()) {
            translations.clear();
            translationGeneration = routines.generation();
        }
        auto it = translations.constFind(sql);
        if (it != translations.cend())
            return *it;
        auto tr = std::make_shared<const Translation>(bridge->translate(sql));
        if (translations.size() >= kTranslationCacheLimit)
            translations.clear();
        translations.insert(sql, tr);
        return tr;
    }

    [[noreturn]] void fail(const QSqlError& error, const QString& statement) {
        if (pendingError) {
            std::exception_ptr e = pendingError;
            pendingError = nullptr;
            std::rethrow_exception(e);
        }
        QString message = error.databaseText();
        if (message.isEmpty())
            message = error.text();
        throw DatabaseError(message + QStringLiteral("\nSQL: ") + statement.trimmed(), statement);
    }

    // Runs one engine statement with the values of `params`.
    ResultSet runEngine(const EngineStatement& st, const Params& params, const QString& original, bool wantRows) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(st.sql))
            fail(q.lastError(), original);
        for (const QString& name : st.binds) {
            if (!params.contains(name))
                throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name), original);
            const QVariant v = toStorage(params.value(name));
            q.addBindValue(v.isValid() ? v : QVariant(QMetaType::fromType<QString>()));
        }
        pendingError = nullptr;
        if (!q.exec())
            fail(q.lastError(), original);

        ResultSet result;
        if (q.isSelect()) {
            const QSqlRecord record = q.record();
            sqlite3_stmt* stmt = nullptr;
            const QVariant h = q.result()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
                stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
            const int columnCount = record.count();
            QList<bool> declared(columnCount, false);
            for (int c = 0; c < columnCount; ++c) {
                Column column;
                const QString name = record.fieldName(c);
                column.name = st.keptNames.contains(name) ? name : name.toUpper();
                const char* decl = stmt ? sqlite3_column_decltype(stmt, c) : nullptr;
                if (decl) {
                    column.type = typeFromDeclaration(QString::fromUtf8(decl));
                    declared[c] = true;
                }
                result.columns.append(column);
            }
            if (wantRows) {
                while (q.next()) {
                    QVariantList row;
                    row.reserve(columnCount);
                    for (int c = 0; c < columnCount; ++c) {
                        QVariant v = q.value(c);
                        if (v.isNull())
                            v = QVariant();
                        row.append(v);
                    }
                    result.rows.append(std::move(row));
                }
                if (q.lastError().isValid())
                    fail(q.lastError(), original);
            }
            for (int c = 0; c < columnCount; ++c) {
                if (!declared[c])
                    result.columns[c].type = typeFromValues(result.rows, c);
                for (QVariantList& row : result.rows)
                    row[c] = typedValue(row[c], result.columns[c].type);
            }
        } else {
            result.rowsAffected = q.numRowsAffected();
        }
        lastChanges = result.rowsAffected;
        return result;
    }

    void execEngine(const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            fail(q.lastError(), sql);
    }

    // Oracle converts a text written into a DATE column with the session's date format.
    void addDateConversion(const QString& table, bool temporary) {
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA %1table_info(\"%2\")").arg(temporary ? QStringLiteral("temp.") : QString(), table)))
            fail(info.lastError(), table);
        QStringList dateColumns;
        while (info.next())
            if (typeFromDeclaration(info.value(2).toString()) == FieldType::DateTime)
                dateColumns.append(info.value(1).toString());
        for (const QString& column : dateColumns) {
            const QString when = QStringLiteral(
                                     "NEW.\"%1\" IS NOT NULL AND (typeof(NEW.\"%1\") <> 'text' OR NEW.\"%1\" NOT GLOB "
                                     "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]')")
                                     .arg(column);
            const QString body = QStringLiteral("BEGIN UPDATE \"%1\" SET \"%2\" = ora_implicit_date(NEW.\"%2\") "
                                                "WHERE rowid = NEW.rowid; END")
                                     .arg(table, column);
            const QString prefix = temporary ? QStringLiteral("CREATE TEMP TRIGGER") : QStringLiteral("CREATE TRIGGER");
            execEngine(QStringLiteral("%1 \"%2__%3__I\" AFTER INSERT ON \"%2\" WHEN %4 %5")
                           .arg(prefix, table, column, when, body));
            execEngine(QStringLiteral("%1 \"%2__%3__U\" AFTER UPDATE OF \"%3\" ON \"%2\" WHEN %4 %5")
                           .arg(prefix, table, column, when, body));
        }
    }

    void createTemporaryTables() {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT TABLE_NAME, DDL FROM ORA_TEMPORARY_DDL ORDER BY SEQ")))
            fail(q.lastError(), QStringLiteral("ORA_TEMPORARY_DDL"));
        QList<std::pair<QString, QString>> ddl;
        while (q.next())
            ddl.append({q.value(0).toString(), q.value(1).toString()});
        QSet<QString> tables;
        for (const auto& [table, sql] : ddl) {
            execEngine(sql);
            if (!tables.contains(table) && sql.startsWith(QLatin1String("CREATE TEMP"), Qt::CaseInsensitive)) {
                tables.insert(table);
                addDateConversion(table, true);
            }
        }
    }

    bool isTemporaryTable(const QString& table) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM ORA_TEMPORARY_DDL WHERE TABLE_NAME = ?"));
        q.addBindValue(table);
        return q.exec() && q.next();
    }

    void rememberTemporaryDdl(const QString& table, const QString& sql) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO ORA_TEMPORARY_DDL (TABLE_NAME, DDL) VALUES (?, ?)"));
        q.addBindValue(table);
        q.addBindValue(sql);
        if (!q.exec())
            fail(q.lastError(), sql);
    }

    ResultSet runBlock(const QList<BlockStep>& steps, const Params& params, const QString& original) {
        for (const BlockStep& step : steps) {
            switch (step.kind) {
            case BlockStep::Kind::Nothing:
                break;
            case BlockStep::Kind::Statement:
                runEngine(step.statement, params, original, false);
                break;
            case BlockStep::Kind::Call: {
                RoutineArgs args;
                if (!step.statement.sql.isEmpty()) {
                    const ResultSet values = runEngine(step.statement, params, original, true);
                    for (int c = 0; c < values.columns.size(); ++c)
                        args.append(toStorage(values.rows.value(0).value(c)));
                }
                routines.call(*self, step.routine, args);
                break;
            }
            case BlockStep::Kind::IfNoRowsChanged:
                if (lastChanges == 0)
                    runBlock(step.body, params, original);
                break;
            }
        }
        return {};
    }

    void registerFunctions();
};

namespace {

using Fn = std::function<QVariant(const QVariantList&)>;

struct FunctionData {
    Session::Impl* session;
    Fn fn;
};

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* data = static_cast<FunctionData*>(sqlite3_user_data(ctx));
    try {
        toSqlite(ctx, data->fn(arguments(argc, argv)));
    } catch (const Error& e) {
        data->session->pendingError = std::current_exception();
        const QByteArray utf8 = e.message().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
    } catch (const std::exception& e) {
        data->session->pendingError = std::current_exception();
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void destroyFunction(void* p) { delete static_cast<FunctionData*>(p); }

void define(Session::Impl* s, const char* name, int argc, Fn fn, bool deterministic = true) {
    int flags = SQLITE_UTF8;
    if (deterministic)
        flags |= SQLITE_DETERMINISTIC;
    auto* data = new FunctionData{s, std::move(fn)};
    if (sqlite3_create_function_v2(s->handle, name, argc, flags, data, callFunction, nullptr, nullptr,
                                   destroyFunction) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Não foi possível registrar a função %1").arg(QLatin1String(name)));
}

// SUM as Oracle's decimal numbers give it: whole numbers stay exact, decimals are added in extended
// precision and kept to 15 significant digits, so a sum of money equals the same amount typed in.
// SQLite hands the state over zero-filled and only 8-byte aligned, so every field starts right at
// zero and the long double travels through memcpy.
struct SumState {
    bool any;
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
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!state)
        return;
    QVariant v = fromSqlite(argv[0]);
    if (!v.isValid())
        return;
    auto* data = static_cast<FunctionData*>(sqlite3_user_data(ctx));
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
        if (!__builtin_add_overflow(state->integer, v.toLongLong(), &result)) {
            state->integer = result;
            return;
        }
    }
    if (!state->fractional) {
        state->fractional = true;
        state->setDecimal(static_cast<long double>(state->integer));
    }
    state->setDecimal(state->decimal() + (v.typeId() == QMetaType::LongLong
                                              ? static_cast<long double>(v.toLongLong())
                                              : static_cast<long double>(v.toDouble())));
}

void sumFinal(sqlite3_context* ctx) {
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->any) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!state->fractional) {
        sqlite3_result_int64(ctx, state->integer);
        return;
    }
    const double rounded = QString::number(static_cast<double>(state->decimal()), 'g', 15).toDouble();
    if (rounded == double(qint64(rounded)) && std::abs(rounded) < 9e15)
        sqlite3_result_int64(ctx, qint64(rounded));
    else
        sqlite3_result_double(ctx, rounded);
}

void defineCounts(Session::Impl* s, const char* name, std::initializer_list<int> counts, const Fn& fn) {
    for (int n : counts)
        define(s, name, n, fn);
}

}  // namespace

void Session::Impl::registerFunctions() {
    using namespace oracle;
    Impl* s = this;
    if (sqlite3_create_function_v2(s->handle, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   new FunctionData{s, {}}, nullptr, sumStep, sumFinal, destroyFunction) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Não foi possível registrar a função sum"));
    define(s, "ora_add", 2, [](const QVariantList& a) { return add(a[0], a[1]); });
    define(s, "ora_sub", 2, [](const QVariantList& a) { return subtract(a[0], a[1]); });
    define(s, "ora_div", 2, [](const QVariantList& a) { return divide(a[0], a[1]); });
    define(s, "ora_concat", -1, [](const QVariantList& a) { return concat(a); });
    define(s, "concat", 2, [](const QVariantList& a) { return concat(a); });
    // The engine calls like(pattern, text[, escape]).
    defineCounts(s, "like", {2, 3}, [](const QVariantList& a) -> QVariant {
        for (const QVariant& v : a)
            if (isNull(v))
                return {};
        const QString escape = a.size() > 2 ? toText(a[2]) : QString();
        if (a.size() > 2 && escape.size() != 1)
            throw DatabaseError(QStringLiteral("ORA-01425: escape character must be character string of length 1"));
        return qint64(like(toText(a[1]), toText(a[0]), escape.isEmpty() ? QChar() : escape[0]) ? 1 : 0);
    });

    struct Named {
        const char* name;
        QVariant (*fn)(const QVariantList&);
    };
    // Functions the engine does not have.
    for (const Named& f : {Named{"nvl", nvl}, Named{"nvl2", nvl2}, Named{"decode", decode}, Named{"trunc", trunc},
                           Named{"to_char", toChar}, Named{"to_number", toNumber}, Named{"lpad", lpad},
                           Named{"rpad", rpad}, Named{"initcap", initcap}, Named{"translate", oracle::translate},
                           Named{"add_months", addMonths}, Named{"last_day", lastDay},
                           Named{"months_between", monthsBetween}, Named{"greatest", greatest},
                           Named{"least", least}, Named{"chr", chr}, Named{"ascii", ascii}})
        define(s, f.name, -1, f.fn);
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
    defineCounts(s, "replace", {2, 3}, replace);
    defineCounts(s, "round", {1, 2}, round);
    defineCounts(s, "abs", {1}, abs);
    defineCounts(s, "mod", {2}, mod);
    defineCounts(s, "ceil", {1}, ceil);
    defineCounts(s, "floor", {1}, floor);
    defineCounts(s, "sign", {1}, sign);
    defineCounts(s, "power", {2}, power);

    define(
        s, "ora_sysdate", 0, [s](const QVariantList&) { return QVariant(toStorageDate(s->self->serverNow())); },
        false);
    define(s, "ora_user", 0, [s](const QVariantList&) { return QVariant(s->options.user); }, false);
    define(s, "ora_uid", 0, [s](const QVariantList&) { return QVariant(qint64(s->options.userId)); }, false);
    define(
        s, "ora_nextval", 1,
        [s](const QVariantList& a) { return QVariant(s->sequences->nextValue(a[0].toString())); }, false);
    define(
        s, "ora_currval", 1,
        [s](const QVariantList& a) { return QVariant(s->sequences->currentValue(a[0].toString())); }, false);
    define(
        s, "ora_call", -1,
        [s](const QVariantList& a) { return s->routines.call(*s->self, a.value(0).toString(), a.mid(1)); }, false);
    define(s, "ora_implicit_date", 1, [](const QVariantList& a) -> QVariant {
        if (isNull(a[0]) || isDate(a[0]))
            return a[0];
        if (a[0].typeId() != QMetaType::QString)
            throw DatabaseError(QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER"));
        return toDate({a[0], QStringLiteral("DD/MM/YYYY HH24:MI:SS")});
    });
}

Session::Session(const QString& file) : Session(Options{file, {}, QStringLiteral("TARVO"), 61, std::nullopt}) {}

Session::Session(const Options& options) : d(std::make_unique<Impl>()) {
    d->self = this;
    d->options = options;
    d->options.user = options.user.toUpper();
    d->options.password.reset();
    d->clockOffsetDays = serverClockDefault();
    d->connectionName = QStringLiteral("tarvo-session-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connectionName);
    d->db.setDatabaseName(options.file);
    d->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!d->db.open()) {
        const QString message = d->db.lastError().text();
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->connectionName);
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(options.file, message));
    }
    const QVariant h = d->db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("Driver de banco de dados inesperado"));
    d->handle = *static_cast<sqlite3* const*>(h.constData());

    // Double-quoted text is a name only: a misspelt column fails instead of becoming a string.
    sqlite3_db_config(d->handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(d->handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    d->registerFunctions();
    d->bridge = std::make_unique<OracleBridge>([this](const QString& name) { return d->routines.contains(name); });

    const bool inMemory = options.file == QLatin1String(":memory:") || options.file.isEmpty();
    if (!inMemory)
        d->execEngine(QStringLiteral("PRAGMA journal_mode=WAL"));
    d->execEngine(QStringLiteral("PRAGMA foreign_keys=ON"));
    QString sequenceFile = options.sequenceFile;
    if (sequenceFile.isEmpty())
        sequenceFile = inMemory ? QStringLiteral(":memory:") : options.file + QStringLiteral("-seq");
    d->sequences = std::make_unique<SequenceStore>(sequenceFile);

    d->execEngine(QStringLiteral("CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1))"));
    d->execEngine(QStringLiteral("INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)"));
    d->execEngine(QStringLiteral("CREATE TABLE IF NOT EXISTS ORA_TEMPORARY_DDL "
                                 "(SEQ INTEGER PRIMARY KEY, TABLE_NAME TEXT NOT NULL, DDL TEXT NOT NULL)"));
    d->createTemporaryTables();
    if (serverRoutines())
        serverRoutines()(*this);
    if (options.password) {
        if (!serverAuthenticator())
            throw DatabaseError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
        try {
            serverAuthenticator()(*this, d->options.user, *options.password);
        } catch (...) {
            d->db.close();
            d->db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->connectionName);
            throw;
        }
    }
}

void Session::setServerRoutines(RoutineInstaller installer) { serverRoutines() = std::move(installer); }

Session::~Session() {
    if (d->db.isOpen())
        d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->connectionName);
}

const QString& Session::file() const { return d->options.file; }

ResultSet Session::run(const QString& sql, const Params& params) {
    const auto tr = d->translate(sql);
    switch (tr->kind) {
    case Translation::Kind::Query:
        return d->runEngine(tr->statement, params, sql, true);
    case Translation::Kind::Change:
        return d->runEngine(tr->statement, params, sql, false);
    case Translation::Kind::Definition: {
        const bool onTemporary = !tr->indexedTable.isEmpty() && d->isTemporaryTable(tr->indexedTable);
        ResultSet r = d->runEngine(tr->statement, params, sql, false);
        if (onTemporary)
            d->rememberTemporaryDdl(tr->indexedTable, tr->statement.sql);
        else if (tr->createsTable)
            d->addDateConversion(tr->objectName, false);
        return r;
    }
    case Translation::Kind::TemporaryTable:
        d->runEngine(tr->statement, params, sql, false);
        d->rememberTemporaryDdl(tr->objectName, tr->statement.sql);
        d->addDateConversion(tr->objectName, true);
        return {};
    case Translation::Kind::CreateSequence:
        d->sequences->create(tr->objectName, tr->sequenceStart, tr->sequenceIncrement);
        return {};
    case Translation::Kind::DropSequence:
        d->sequences->drop(tr->objectName);
        return {};
    case Translation::Kind::Block: {
        // A block is one statement: all of it or nothing.
        d->execEngine(QStringLiteral("SAVEPOINT ora_block"));
        try {
            d->runBlock(tr->steps, params, sql);
        } catch (...) {
            QSqlQuery undo(d->db);
            undo.exec(QStringLiteral("ROLLBACK TO ora_block"));
            undo.exec(QStringLiteral("RELEASE ora_block"));
            throw;
        }
        d->execEngine(QStringLiteral("RELEASE ora_block"));
        return {};
    }
    case Translation::Kind::Commit:
        if (inTransaction())
            commit();
        return {};
    case Translation::Kind::Rollback:
        if (inTransaction())
            rollback();
        return {};
    case Translation::Kind::SetRole:
        // The role's password reaches the routine but no record of the call.
        d->routines.call(*this, QStringLiteral("SYS.SET_ROLE"), {tr->objectName, tr->rolePassword}, 1);
        return {};
    }
    return {};
}

int Session::execute(const QString& sql, const Params& params) { return run(sql, params).rowsAffected; }

QVariant Session::scalar(const QString& sql, const Params& params) {
    const ResultSet r = run(sql, params);
    if (r.rows.isEmpty() || r.rows[0].isEmpty())
        return {};
    return r.rows[0][0];
}

namespace {

// Statement boundaries of a script: ';' outside blocks; a block ends with the ';' after the END
// that closes its BEGIN.
QStringList splitScript(const QString& script) {
    const QList<Token> tokens = tokenize(script);
    QStringList statements;
    QString current;
    bool any = false;
    bool block = false;
    int depth = 0;
    const Token* previous = nullptr;
    for (const Token& tok : tokens) {
        if (!tok.isTrivia()) {
            if (!any && (tok.isWord("BEGIN") || tok.isWord("DECLARE")))
                block = true;
            if (block) {
                if (tok.isWord("BEGIN") || tok.isWord("CASE") ||
                    ((tok.isWord("IF") || tok.isWord("LOOP")) && !(previous && previous->isWord("END"))))
                    ++depth;
                else if (tok.isWord("END"))
                    --depth;
            }
            if (tok.isSymbol("/") && !any)
                continue;  // the line that ends a PL/SQL block in scripts
            if (tok.isSymbol(";") && (!block || depth <= 0)) {
                if (block)
                    current += tok.text;
                statements.append(current);
                current.clear();
                any = block = false;
                depth = 0;
                previous = nullptr;
                continue;
            }
            any = true;
            previous = &tok;
        }
        if (any)
            current += tok.text;
    }
    if (any && !current.trimmed().isEmpty())
        statements.append(current);
    return statements;
}

}  // namespace

void Session::runScript(const QString& script) {
    for (const QString& statement : splitScript(script))
        run(statement);
}

void Session::begin() {
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Já existe uma transação em andamento."));
    d->execEngine(QStringLiteral("BEGIN IMMEDIATE"));
}

void Session::commit() {
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Não há transação em andamento."));
    d->execEngine(QStringLiteral("COMMIT"));
}

void Session::rollback() {
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Não há transação em andamento."));
    d->execEngine(QStringLiteral("ROLLBACK"));
}

bool Session::inTransaction() const { return sqlite3_get_autocommit(d->handle) == 0; }

RoutineRegistry& Session::routines() { return d->routines; }

void Session::setServerAuthenticator(Authenticator authenticator) {
    serverAuthenticator() = std::move(authenticator);
}

void Session::setServerClockDefault(double days) { serverClockDefault() = days; }

void Session::setServerClockOffset(double days) { d->clockOffsetDays = days; }

double Session::serverClockOffset() const { return d->clockOffsetDays; }

QDateTime Session::serverNow() const {
    const qint64 ms = qRound64(d->clockOffsetDays * 86400000.0);
    const QDateTime t = Clock::now().addMSecs(ms);
    return t.addMSecs(-t.time().msec());
}

const QString& Session::user() const { return d->options.user; }

int Session::userId() const { return d->options.userId; }

void Session::setSessionValue(const QString& name, const QVariant& value) { d->sessionValues[name.toUpper()] = value; }

QVariant Session::sessionValue(const QString& name) const { return d->sessionValues.value(name.toUpper()); }

bool Session::isEmpty() {
    QSqlQuery q(d->db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT IN "
                               "('DUAL', 'ORA_TEMPORARY_DDL')")))
        d->fail(q.lastError(), QStringLiteral("sqlite_master"));
    q.next();
    return q.value(0).toLongLong() == 0;
}

}  // namespace platform::db
