#pragma once
// Turns SQL written in the host's Oracle dialect into what the embedded engine runs, token by
// token, never by patterns over raw text: a literal or a comment is never rewritten.
//
// What it bridges: SCHEMA.OBJECT names (one flat name each), DUAL, SYSDATE, USER, UID,
// seq.NEXTVAL/CURRVAL, DELETE without FROM, registered host routines called as functions (with or
// without arguments) and as procedures inside BEGIN ... END blocks, '' as NULL, Oracle's + - / ||
// (date arithmetic, NULL in concatenation), ANSI DATE/TIMESTAMP literals, Oracle's NULL ordering,
// MINUS, FOR UPDATE, CREATE SEQUENCE and CREATE GLOBAL TEMPORARY TABLE. Anything it cannot
// carry over with the same meaning fails with UnsupportedSql quoting the statement.

#include "core/error.h"
#include "db/oracle_lexer.h"

#include <QSet>
#include <QStringList>
#include <functional>

namespace platform::db {

// One statement as the engine runs it.
struct EngineStatement {
    QString sql;              // engine text with '?' placeholders
    QStringList binds;        // the bind name of each '?', upper case, in order
    QSet<QString> keptNames;  // result names written in double quotes: their letter case is kept
};

struct BlockStep {
    enum class Kind { Statement, Call, IfNoRowsChanged, Commit, Nothing };
    Kind kind = Kind::Nothing;
    EngineStatement statement;  // Statement: the DML; Call: "SELECT args FROM DUAL" (empty sql: no args)
    QString routine;            // Call: the routine's name, upper case
    QList<BlockStep> body;      // IfNoRowsChanged: steps run when the last DML changed no row
};

struct Translation {
    enum class Kind {
        Query,                 // returns rows
        Change,                // INSERT, UPDATE, DELETE
        Definition,            // CREATE/DROP of tables, indexes, views
        TemporaryTable,        // CREATE GLOBAL TEMPORARY TABLE: `statement` creates it for one session
        CreateSequence,
        DropSequence,
        Block,
        Commit,
        Rollback,
        SetRole,
    };
    Kind kind = Kind::Query;
    EngineStatement statement;
    QList<BlockStep> steps;          // Block
    QString objectName;              // flat table name (definitions), sequence name (upper, dotted), role
    QString indexedTable;            // CREATE INDEX: the flat name of its table
    bool createsTable = false;       // CREATE TABLE
    qint64 sequenceStart = 1;
    qint64 sequenceIncrement = 1;
    QString rolePassword;            // SetRole; never logged nor quoted
};

class TARVO_PLATFORM_EXPORT OracleBridge {
public:
    // `isRoutine` answers whether an upper-case dotted name is a registered host routine.
    explicit OracleBridge(std::function<bool(const QString&)> isRoutine);

    // Levels of parentheses, CASE and blocks a statement may nest; far above what the libraries write.
    // Of those open at once at most kMaxCaseNesting may be CASE or subqueries: the engine's parser
    // stack holds no more of them.
    static constexpr int kMaxNesting = 30;
    static constexpr int kMaxCaseNesting = 18;
    // The refusal of a statement nested past those limits.
    static QString tooDeepMessage();
    // The refusal of a statement within them that the engine's parser still cannot hold.
    static QString engineTooDeepMessage();

    Translation translate(const QString& sql) const;

    // The schemas of the host database.
    static bool isSchema(const QString& name);
    // "TARVO_VEN", "PEDIDO" -> "TARVO_VEN__PEDIDO".
    static QString flatName(const QString& schema, const QString& object);

private:
    std::function<bool(const QString&)> isRoutine_;
};

}  // namespace platform::db
