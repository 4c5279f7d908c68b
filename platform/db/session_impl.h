#pragma once
// The inside of a Session, shared by its files: the connection, the bridge, the sequences and the
// engine functions it registers. Private to platform/db.

#include "db/column_types.h"
#include "db/db_error.h"
#include "db/oracle_bridge.h"
#include "db/sequence_store.h"
#include "db/session.h"
#include "db/value.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <exception>
#include <memory>

namespace platform::db {

inline constexpr int kTranslationCacheLimit = 1000;
inline constexpr int kPreparedCacheLimit = 200;

// An engine statement kept prepared for its next run; `busy` while a run steps it (a function
// of the statement may run SQL of its own).
struct PreparedStatement {
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt{nullptr, sqlite3_finalize};
    bool busy = false;
};

struct Session::Impl {
    Session* self = nullptr;
    Options options;
    bool logBeforeOpening = false;   // the file had a write-ahead log beside it when opened
    QString connectionName;
    QSqlDatabase db;
    sqlite3* handle = nullptr;
    RoutineRegistry routines;
    std::unique_ptr<OracleBridge> bridge;
    std::unique_ptr<SequenceStore> sequences;
    QHash<QString, std::shared_ptr<const Translation>> translations;
    QHash<QString, std::shared_ptr<PreparedStatement>> prepared;
    int translationGeneration = -1;
    double clockOffsetDays = 0;
    // The last server time worked out, for the second and offset it was worked out for.
    struct Now {
        qint64 seconds = 0;
        qint64 offsetMs = 0;
        quint64 fixedSerial = 0;  // Clock::fixedSerial() of a fixed clock's value
        QDateTime value;
    } now;
    QHash<QString, QVariant> sessionValues;
    std::exception_ptr pendingError;
    int lastChanges = 0;
    // Statements running, one inside another when a routine runs SQL of its own.
    int depth = 0;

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

    // The statement prepared, from the cache when it is there and free; a new one otherwise.
    std::shared_ptr<PreparedStatement> prepare(const QString& sql, const QString& original) {
        auto it = prepared.constFind(sql);
        if (it != prepared.cend() && !(*it)->busy)
            return *it;
        auto p = std::make_shared<PreparedStatement>();
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &raw, &tail);
        p->stmt.reset(raw);
        if (rc != SQLITE_OK)
            engineFail(original);
        if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
            throw DatabaseError(QStringLiteral("Unable to execute multiple statements at a time\nSQL: ") + original.trimmed(),
                                original);
        if (it == prepared.cend()) {
            if (prepared.size() >= kPreparedCacheLimit)
                prepared.removeIf([](const auto& entry) { return !entry.value()->busy; });
            prepared.insert(sql, p);
        }
        return p;
    }

    // The values of `params` bound to the statement's places, by the bind names of `st`.
    void bindValues(sqlite3_stmt* stmt, const EngineStatement& st, const Params& params, const QString& original);
    // The result columns of a prepared statement; `declared` tells which have a declared type.
    QList<Column> columnsOf(sqlite3_stmt* stmt, const EngineStatement& st, QList<bool>& declared) const;
    // Runs one engine statement with the values of `params`.
    ResultSet runEngine(const EngineStatement& st, const Params& params, const QString& original, bool wantRows);

    [[noreturn]] void engineFail(const QString& original) {
        if (pendingError) {
            std::exception_ptr e = pendingError;
            pendingError = nullptr;
            std::rethrow_exception(e);
        }
        const QString engine = QString::fromUtf8(sqlite3_errmsg(handle));
        // The engine's parser stack is fixed: a statement nested past it is refused in the bridge's words.
        if (engine == QLatin1String("parser stack overflow"))
            throw DatabaseError(OracleBridge::engineTooDeepMessage(), original);
        throw DatabaseError(engine + QStringLiteral("\nSQL: ") + original.trimmed(), original);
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
            case BlockStep::Kind::Commit:
                // What the block did so far, and the transaction around it, become permanent; the
                // rest of the block is one statement again.
                sequences->record();
                execEngine(QStringLiteral("RELEASE ora_block"));
                if (sqlite3_get_autocommit(handle) == 0)
                    execEngine(QStringLiteral("COMMIT"));
                execEngine(QStringLiteral("SAVEPOINT ora_block"));
                break;
            case BlockStep::Kind::IfNoRowsChanged:
                if (lastChanges == 0)
                    runBlock(step.body, params, original);
                break;
            }
        }
        return {};
    }

    void registerFunctions();
    // Everything after the connection opened: a failure leaves the file as it found it.
    // Opens the connection over `tables`, the file's tables already read; nothing: reads them
    // first and refuses a file that is not the session's.
    void open(std::optional<QStringList> tables, bool inMemory, const std::optional<QString>& password);
    void acceptTables(const std::optional<QStringList>& names) const;
    void closeConnection();
};

}  // namespace platform::db
