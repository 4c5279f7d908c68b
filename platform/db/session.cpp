// A Session: opening a file safely, running statements, cursors, transactions and scripts. The
// engine functions it registers are in session_functions.cpp, result typing in column_types.cpp.
#include "db/session_impl.h"

#include "db/backup.h"

#include "core/clock.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QUrl>

namespace platform::db {

namespace {

// Numbers the connection names. Qt's connection list is shared by the whole process and adding a
// name twice replaces the first connection, so each Session needs a name of its own. Only
// uniqueness matters, hence the relaxed increment.
QAtomicInt connectionCounter;

// A static inside a function is built on first use, so the installer can be set from another
// file's static initialiser. open() calls it once per session: setting it later does not reach
// sessions already open.
Session::RoutineInstaller& serverRoutines() {
    static Session::RoutineInstaller installer;
    return installer;
}

// While this is empty, a logon that carries a password is refused in open(); a session opened
// without a password does not consult it.
Session::Authenticator& serverAuthenticator() {
    static Session::Authenticator authenticator;
    return authenticator;
}

// In days, and copied into each session by its constructor, so a change reaches only the sessions
// opened afterwards.
double& serverClockDefault() {
    static double days = 0;
    return days;
}

// The file opened as one nobody changes: no lock, no side file, nothing written.
QString immutableUri(const QString& file) {
    // The path is percent-encoded because '?' or '#' in a file name would end the path part of the
    // URI: /data/a?b.db becomes file:/data/a%3Fb.db?immutable=1. The slashes stay as they are.
    return QStringLiteral("file:") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/")) +
           QStringLiteral("?immutable=1");
}

// The tables of an open connection's main database; nothing when the file is not a database.
std::optional<QStringList> tablesOf(sqlite3* handle) {
    // Opening a connection does not yet read the file; preparing this query does, so a file that
    // is no database fails here. An empty list means a database without tables, which callers
    // treat differently from no list.
    sqlite3_stmt* stmt = nullptr;
    std::optional<QStringList> names;
    if (sqlite3_prepare_v2(handle, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr) == SQLITE_OK) {
        QStringList found;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            found.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
        // The names count only when the read reached its end. An error half way returns nothing
        // rather than a shorter list that could pass for the whole schema.
        if (rc == SQLITE_DONE)
            names = found;
    }
    // Also reached when the prepare failed; finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    return names;
}

// A rollback journal, or a log without its index, beside the file: the next writer to read it
// would repair it.
bool leftByStoppedWriter(const QString& file) {
    // A log that still has its index beside it does not count: the session's own connection then
    // reads the tables in open().
    return QFileInfo::exists(file + QStringLiteral("-journal")) ||
           (QFileInfo::exists(file + QStringLiteral("-wal")) && !QFileInfo::exists(file + QStringLiteral("-shm")));
}

}  // namespace

Session::Session(const QString& file) : Session([&file] {
    Options options;
    options.file = file;
    return options;
}()) {}

// The checks run from the cheapest to the one that needs a connection. A constructor that throws
// gets no destructor call, so each failure after addDatabase must call closeConnection() itself.
Session::Session(const Options& options) : d(std::make_unique<Impl>()) {
    d->self = this;
    d->options = options;
    d->options.user = options.user.toUpper();
    // The session keeps no password. The caller's `options` still has it, and that is the copy
    // handed to open() below.
    d->options.password.reset();
    d->clockOffsetDays = serverClockDefault();
    // An empty file name counts as in memory too, which skips the checks on files.
    const bool inMemory = options.file == QLatin1String(":memory:") || options.file.isEmpty();
    // A file of zero bytes is treated like a missing one: a new database to be filled, not
    // somebody else's.
    const bool existing = !inMemory && QFileInfo(options.file).size() > 0;
    // A new database cannot hold the required table, so it is refused here, before SQLite would
    // create the file.
    if (!existing && !options.requiredTable.isEmpty())
        throw DatabaseError(options.refusal);
    // An existing file is read before anything is written to it: another application's database
    // is left as it is. The connection itself reads it, unless a writer left it half done (a
    // journal to roll back, a log without its index): a connection that cannot write reads it then.
    std::optional<QStringList> tables;
    // Noted before connecting, since the connection may create a log itself and the two could not
    // be told apart afterwards.
    d->logBeforeOpening = existing && QFileInfo::exists(options.file + QStringLiteral("-wal"));
    if (existing && leftByStoppedWriter(options.file)) {
        // A refusal here throws before a connection is registered, so there is nothing to close.
        // An accepted list goes on to open(), which then does not read the schema again.
        tables = tableNames(options.file);
        d->acceptTables(tables);
    }
    d->connectionName = QStringLiteral("tarvo-session-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connectionName);
    if (!inMemory && QFileInfo::exists(options.file) && !QFileInfo(options.file).isWritable()) {
        // A file we may not write is read as it is, without the lock and side files of a writer.
        d->db.setDatabaseName(immutableUri(options.file));
        // Without the URI option SQLite would take the whole "file:...?immutable=1" text for a
        // file name.
        d->db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
        d->db.setDatabaseName(options.file);
        // Waits up to ten seconds for another connection's lock before a statement fails as busy.
        d->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!d->db.open()) {
        // Taken before closeConnection(), which replaces `db` and its last error with it.
        const QString message = d->db.lastError().text();
        d->closeConnection();
        if (existing && !options.requiredTable.isEmpty())
            throw DatabaseError(options.refusal);
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(options.file, message));
    }
    try {
        // For a new database the list is empty but present, meaning "known to have no tables". For
        // an existing one it may be absent, which tells open() to read and check the tables
        // itself.
        d->open(existing ? tables : std::optional<QStringList>(QStringList()), inMemory, options.password);
    } catch (...) {
        d->closeConnection();
        throw;
    }
}

// The order decides the message: a missing required table gives the caller's refusal even when the
// file is no database at all. A database without tables is accepted unless a table is required;
// one with tables must have ORA_TEMPORARY_DDL, so a file holding only DUAL is refused.
void Session::Impl::acceptTables(const std::optional<QStringList>& names) const {
    if (!options.requiredTable.isEmpty() && (!names || !names->contains(options.requiredTable)))
        throw DatabaseError(options.refusal);
    if (!names)
        throw DatabaseError(QStringLiteral("O arquivo %1 não é um banco de dados SQLite; nada foi alterado.").arg(options.file));
    if (!names->isEmpty() && !names->contains(QLatin1String("ORA_TEMPORARY_DDL")))
        throw DatabaseError(
            QStringLiteral("O arquivo %1 é um banco de dados de outra aplicação; nada foi alterado.").arg(options.file));
}

// Turns a raw connection into a usable session. The order matters: the file is accepted before the
// first write, the engine's settings come before the session's own tables, and routines and logon
// come last because they receive a working session.
void Session::Impl::open(std::optional<QStringList> tables, bool inMemory, const std::optional<QString>& password) {
    // The driver hands out its handle as an untyped variant; the type name is checked first
    // because the cast below would accept anything.
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("Driver de banco de dados inesperado"));
    handle = *static_cast<sqlite3* const*>(h.constData());
    if (!tables) {
        // The existing file, read by this connection before anything is written: its schema is
        // read once. A refused file is closed as found: a log it had is left to its owner.
        tables = tablesOf(handle);
        try {
            acceptTables(tables);
        } catch (...) {
            // The last connection to close normally copies the log into the database and deletes
            // it. That would change a file that has just been refused.
            if (logBeforeOpening)
                sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            throw;
        }
    }

    // Double-quoted text is a name only: a misspelt column fails instead of becoming a string.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerFunctions();
    // The lambda looks into the registry each time it is called, so routines installed further
    // down are found as well.
    bridge = std::make_unique<OracleBridge>([this](const QString& name) { return routines.contains(name); });

    // A read-only database is read as it is.
    const bool readOnly = sqlite3_db_readonly(handle, "main") == 1;
    if (!inMemory && !readOnly) {
        QSqlQuery mode(db);
        // The mode is stored in the file, so it is asked for first and switched only when it
        // differs.
        if (!mode.exec(QStringLiteral("PRAGMA journal_mode")) || !mode.next())
            fail(mode.lastError(), QStringLiteral("PRAGMA journal_mode"));
        const bool wal = mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        // Ends the read. The journal mode cannot change while a statement of this connection is
        // still active.
        mode.finish();
        if (!wal)
            execEngine(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    // SQLite keeps this setting per connection, not in the file, so each session has to turn it
    // on.
    execEngine(QStringLiteral("PRAGMA foreign_keys=ON"));
    QString sequenceFile = options.sequenceFile;
    if (sequenceFile.isEmpty())
        sequenceFile = inMemory ? QStringLiteral(":memory:") : reservationsFileOf(options.file);
    // A database of its own from before its sequences lived in it takes them from their file.
    if (!readOnly && !tables->contains(QLatin1String("ORA_SEQUENCES")))
        SequenceStore::createTable(handle, tables->isEmpty() ? QString() : sequenceFile);
    // Built once ORA_SEQUENCES has been seen to. The store works on this same handle, so the
    // destructor lets go of it before closing the connection.
    sequences = std::make_unique<SequenceStore>(handle, options.file, sequenceFile, readOnly);

    // `tables` is the list from before this session wrote anything, and another session may have
    // created DUAL since. IF NOT EXISTS and the guarded insert keep the table at one row in that
    // case.
    if (!tables->contains(QLatin1String("DUAL"))) {
        execEngine(QStringLiteral("CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1))"));
        execEngine(QStringLiteral("INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL)"));
    }
    if (!tables->contains(QLatin1String("ORA_TEMPORARY_DDL")))
        execEngine(QStringLiteral("CREATE TABLE IF NOT EXISTS ORA_TEMPORARY_DDL "
                                  "(SEQ INTEGER PRIMARY KEY, TABLE_NAME TEXT NOT NULL, DDL TEXT NOT NULL)"));
    createTemporaryTables();
    // The Session constructor is still running here. A throw from the installer or the
    // authenticator closes the connection and the caller gets no session.
    if (serverRoutines())
        serverRoutines()(*self);
    // Only a password that was given leads to a logon check, even an empty one; without an
    // authenticator it is refused rather than ignored.
    if (password) {
        if (!serverAuthenticator())
            throw DatabaseError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
        serverAuthenticator()(*self, options.user, *password);
    }
}

// Binds by position: with binds {ID, NAME}, ID goes to parameter 1 and NAME to 2, as SQLite counts
// from 1. A name absent from `params` is an error, while a name present with an invalid value is
// bound as NULL.
void Session::Impl::bindValues(sqlite3_stmt* stmt, const EngineStatement& st, const Params& params,
                               const QString& original) {
    for (int i = 0; i < st.binds.size(); ++i) {
        const QString& name = st.binds[i];
        if (!params.contains(name))
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name), original);
        const QVariant v = toStorage(params.value(name));
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(stmt, i + 1);
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // A null array becomes NULL but an empty one stays a blob of length zero.
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `bytes` is
            // gone before the statement is stepped.
            rc = bytes.isNull() ? sqlite3_bind_null(stmt, i + 1)
                                : sqlite3_bind_blob(stmt, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Any other type goes in as UTF-8 text. The size is in bytes, not characters: "ção" is
            // 3 characters and 5 bytes.
            const QByteArray value = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            engineFail(original);
    }
}

// `declared` runs parallel to the result and marks the columns that come straight from a table. An
// expression such as COUNT(*) has no declared type, so its type is left for the caller to derive
// from the values.
QList<Column> Session::Impl::columnsOf(sqlite3_stmt* stmt, const EngineStatement& st, QList<bool>& declared) const {
    const int columnCount = sqlite3_column_count(stmt);
    QList<Column> columns;
    columns.reserve(columnCount);
    declared = QList<bool>(columnCount, false);
    for (int k = 0; k < columnCount; ++k) {
        Column column;
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, k)).remove(QLatin1Char('"'));
        // Unquoted names are folded to upper case as Oracle does; names listed in keptNames keep
        // their case.
        column.name = st.keptNames.contains(name) ? name : name.toUpper();
        if (const char* decl = sqlite3_column_decltype(stmt, k)) {
            column.declaredType = QString::fromUtf8(decl);
            column.type = typeFromDeclaration(column.declaredType);
            declared[k] = true;
        }
        columns.append(column);
    }
    return columns;
}

ResultSet Session::Impl::runEngine(const EngineStatement& st, const Params& params, const QString& original, bool wantRows) {
    const std::shared_ptr<PreparedStatement> p = prepare(st.sql, original);
    sqlite3_stmt* stmt = p->stmt.get();
    p->busy = true;
    // Runs on each way out, including a throw from bindValues() or engineFail(). The reset ends
    // the statement's read, which could otherwise hold its lock, and clearing the bindings frees
    // the copied values before the statement is used again.
    struct Release {
        PreparedStatement& p;
        ~Release() {
            sqlite3_reset(p.stmt.get());
            sqlite3_clear_bindings(p.stmt.get());
            p.busy = false;
        }
    } release{*p};
    bindValues(stmt, st, params, original);
    // Cleared before stepping, so an error left by an earlier statement is not taken for one of
    // this statement.
    pendingError = nullptr;
    ResultSet result;
    QList<bool> declared;
    // Decided by the prepared statement, not by the kind of translation: a change that returns
    // columns is handled as a query here.
    const bool query = sqlite3_column_count(stmt) > 0;
    if (query)
        result.columns = columnsOf(stmt, st, declared);
    const int columnCount = int(result.columns.size());
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            engineFail(original);
        if (!wantRows)
            break;  // a query run for its effect: its first row, as the engine's own run gives it
        QVariantList row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            row.append(columnValue(stmt, c));
        result.rows.append(std::move(row));
    }
    // An undeclared column gets one type from all its values, so this must wait until the last row
    // is read. The values are converted afterwards, declared columns included.
    if (query) {
        for (int c = 0; c < columnCount; ++c) {
            if (!declared[c])
                result.columns[c].type = typeFromValues(result.rows, c);
            for (QVariantList& row : result.rows)
                row[c] = typedValue(row[c], result.columns[c].type);
        }
    } else {
        result.rowsAffected = sqlite3_changes(handle);
    }
    lastChanges = result.rowsAffected;
    return result;
}

void Session::Impl::closeConnection() {
    prepared.clear();  // the statements go before their connection
    if (db.isOpen())
        db.close();
    // Qt complains about a connection removed while a QSqlDatabase copy still refers to it, so the
    // member is emptied first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
}

std::optional<QStringList> Session::tableNames(const QString& file) {
    const QByteArray uri = immutableUri(file).toUtf8();
    sqlite3* handle = nullptr;
    std::optional<QStringList> names;
    if (sqlite3_open_v2(uri.constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
        names = tablesOf(handle);
    // SQLite usually returns a handle even when opening fails, and it has to be closed as well;
    // closing a null one does nothing.
    sqlite3_close(handle);
    return names;
}

// Opens a second, independent connection to the same files. Setting the password is what makes
// open() call the authenticator, so a refused logon comes out of here as an exception. No required
// table is passed on.
std::unique_ptr<Session> Session::openLogin(const QString& user, const QString& password) const {
    Options login;
    login.file = d->options.file;
    login.sequenceFile = d->options.sequenceFile;
    login.user = user;
    login.password = password;
    auto session = std::make_unique<Session>(login);
    login.password.reset();
    return session;
}

void Session::setServerRoutines(RoutineInstaller installer) { serverRoutines() = std::move(installer); }

Session::~Session() {
    if (d->sequences) {
        // An open transaction ends with the connection: rolled back before the reservations are
        // written, so they are not lost with it.
        if (d->handle && sqlite3_get_autocommit(d->handle) == 0)
            sqlite3_exec(d->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        // The store writes its last reservations through the handle, so it must go while the
        // connection is still open.
        d->sequences.reset();
    }
    d->closeConnection();
}

const QString& Session::file() const { return d->options.file; }

// Translates the statement and acts on its kind. It can be entered again by a routine that a
// statement calls, which is why the depth is counted.
ResultSet Session::run(const QString& sql, const Params& params) {
    // Reservations of sequences made by a statement outside a transaction are written right after
    // it; a statement run by a routine inside another waits for the outer one.
    struct Outermost {
        Impl& d;
        explicit Outermost(Impl& impl) : d(impl) { ++d.depth; }
        // Destructors are noexcept by default, and an error thrown by record() would then end the
        // program; this lets it reach the caller.
        ~Outermost() noexcept(false) {
            // With a routine's statement inside another, depth goes 1, 2, 1, 0 and only the step
            // to 0 writes. Inside a transaction nothing is written here, as commit() or rollback()
            // does it.
            if (--d.depth != 0 || sqlite3_get_autocommit(d.handle) == 0)
                return;
            if (d.sequences->unrecorded()) {
                // An exception is already on its way, and a second one leaving this destructor
                // would end the program, so that of record() is caught.
                if (std::uncaught_exceptions() > 0) {
                    try {
                        d.sequences->record();
                    } catch (const DatabaseError&) {
                        // kept in the reservations file; written with the next chance
                    }
                } else {
                    d.sequences->record();
                }
            }
        }
    } outermost{*d};
    const auto tr = d->translate(sql);
    switch (tr->kind) {
    case Translation::Kind::Query:
        return d->runEngine(tr->statement, params, sql, true);
    case Translation::Kind::Change:
        return d->runEngine(tr->statement, params, sql, false);
    case Translation::Kind::Definition: {
        // An index on a temporary table has its DDL remembered under that table's name. The text
        // kept is the translated one for the engine, not the caller's.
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
            // Run through QSqlQuery because exec() reports failure by its result: the block's own
            // error is the one that goes on. ROLLBACK TO leaves the savepoint open, so the RELEASE
            // is needed as well.
            QSqlQuery undo(d->db);
            undo.exec(QStringLiteral("ROLLBACK TO ora_block"));
            undo.exec(QStringLiteral("RELEASE ora_block"));
            // Sequences created or dropped inside the block have been undone with it, so the store
            // must read the definitions anew.
            d->sequences->rolledBack();
            throw;
        }
        // Outside a transaction the savepoint itself began one, and this RELEASE commits it.
        // Inside one, the block's changes wait for the outer COMMIT.
        d->execEngine(QStringLiteral("RELEASE ora_block"));
        return {};
    }
    case Translation::Kind::Commit:
        // A COMMIT or ROLLBACK in SQL with nothing open does nothing, as in Oracle, while the
        // methods commit() and rollback() throw.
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

// A query (`session` set) on the engine itself, stepped as the caller asks; any other statement
// has run whole and its rows, if any, are handed out from `whole`.
struct Cursor::State {
    // A plain pointer that does not keep the session alive: a cursor over a query must be
    // destroyed before its Session.
    Session::Impl* session = nullptr;
    QString original;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt{nullptr, sqlite3_finalize};
    QList<Column> columns;
    QList<bool> declared;
    ResultSet whole;
    qsizetype nextRow = 0;
};

Cursor::Cursor() : s(std::make_unique<State>()) {}
Cursor::~Cursor() = default;

const QList<Column>& Cursor::columns() const { return s->session ? s->columns : s->whole.columns; }

int Cursor::rowsAffected() const { return s->whole.rowsAffected; }

// The caller's row is filled in place and can be reused between calls; when false is returned it
// holds nothing new.
bool Cursor::next(QVariantList& row) {
    // A query that has ended stays ended. Stepping its statement again would start it from the
    // first row, which is why it is dropped at the end.
    if (s->session && !s->stmt)
        return false;
    if (!s->stmt) {
        if (s->nextRow >= s->whole.rows.size())
            return false;
        row = s->whole.rows[s->nextRow++];
        return true;
    }
    sqlite3_stmt* stmt = s->stmt.get();
    s->session->pendingError = nullptr;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        s->stmt.reset();  // the engine's statement ends with the last row
        return false;
    }
    if (rc != SQLITE_ROW)
        s->session->engineFail(s->original);
    const qsizetype count = s->columns.size();
    row.resize(count);
    for (int c = 0; c < count; ++c) {
        const QVariant v = columnValue(stmt, c);
        // Later rows are not known yet, so an undeclared column is typed by each value alone. Its
        // type can differ from row to row, unlike in runEngine(), which looks at the whole column.
        row[c] = typedValue(v, s->declared[c] ? s->columns[c].type : typeOfValue(v));
    }
    return true;
}

// Only a query is stepped lazily. Anything else has taken full effect by the time the cursor is
// returned, even if next() is not called.
std::unique_ptr<Cursor> Session::cursor(const QString& sql, const Params& params) {
    auto cursor = std::unique_ptr<Cursor>(new Cursor());
    Cursor::State& c = *cursor->s;
    const auto tr = d->translate(sql);
    if (tr->kind != Translation::Kind::Query) {
        c.whole = run(sql, params);
        return cursor;
    }
    const EngineStatement& st = tr->statement;
    c.session = d.get();
    c.original = sql;
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = st.sql.toUtf8();
    // The cursor gets a statement of its own instead of one from prepare(), so running the same
    // SQL elsewhere does not reset it between two rows.
    if (sqlite3_prepare_v2(d->handle, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        d->engineFail(sql);
    // Owned before the values are bound, so a missing parameter that throws does not leak the
    // statement.
    c.stmt.reset(raw);
    d->bindValues(raw, st, params, sql);
    c.columns = d->columnsOf(raw, st, c.declared);
    d->lastChanges = 0;
    return cursor;
}

// The header is called once before the rows, also when there are none. Rows are passed on as they
// are read, so a large result is not held in memory.
int Session::walk(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& header,
                  const std::function<void(const QVariantList&)>& row) {
    const auto c = cursor(sql, params);
    header(c->columns());
    QVariantList values;
    while (c->next(values))
        row(values);
    return c->rowsAffected();
}

int Session::execute(const QString& sql, const Params& params) { return run(sql, params).rowsAffected; }

// No rows gives an invalid QVariant. The whole result is read before the first value is taken, so
// the query should be a narrow one.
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
                // Counts what an END must close; the IF or LOOP after an END belongs to that END.
                // In "BEGIN IF a THEN b; END IF; END;" the depth goes 1, 2, 1, 0, so only the last
                // ';' ends the statement.
                if (tok.isWord("BEGIN") || tok.isWord("CASE") ||
                    ((tok.isWord("IF") || tok.isWord("LOOP")) && !(previous && previous->isWord("END"))))
                    ++depth;
                else if (tok.isWord("END"))
                    --depth;
            }
            // Only between statements: once one has begun, '/' is a division and is kept.
            if (tok.isSymbol("/") && !any)
                continue;  // the line that ends a PL/SQL block in scripts
            if (tok.isSymbol(";") && (!block || depth <= 0)) {
                // A block keeps its closing ';', which belongs to its syntax; a plain statement is
                // stored without it.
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
        // Spaces and comments before a statement are dropped, those inside it are kept.
        if (any)
            current += tok.text;
    }
    // The last statement may lack its ';'.
    if (any && !current.trimmed().isEmpty())
        statements.append(current);
    return statements;
}

}  // namespace

// The script is split before anything runs, then its statements run one by one. A failure stops
// it, and what ran before stays unless the caller has a transaction open to roll back.
void Session::runScript(const QString& script) {
    for (const QString& statement : splitScript(script))
        run(statement);
}

void Session::begin() {
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Já existe uma transação em andamento."));
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // at the first change half way through the transaction.
    d->execEngine(QStringLiteral("BEGIN IMMEDIATE"));
}

void Session::commit() {
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Não há transação em andamento."));
    // Before the COMMIT, so the reservations become durable together with the data.
    d->sequences->record();
    d->execEngine(QStringLiteral("COMMIT"));
}

void Session::rollback() {
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Não há transação em andamento."));
    d->execEngine(QStringLiteral("ROLLBACK"));
    // Only after the ROLLBACK, which has also undone changes to sequence definitions. The values
    // drawn stay drawn, so record() then writes the reservations in a transaction of its own.
    d->sequences->rolledBack();
    d->sequences->record();
}

// Also true inside a PL/SQL block run on its own, because its savepoint turns autocommit off;
// begin() would throw there.
bool Session::inTransaction() const { return sqlite3_get_autocommit(d->handle) == 0; }

RoutineRegistry& Session::routines() { return d->routines; }

void Session::setServerAuthenticator(Authenticator authenticator) {
    serverAuthenticator() = std::move(authenticator);
}

void Session::setServerClockDefault(double days) { serverClockDefault() = days; }

void Session::setServerClockOffset(double days) { d->clockOffsetDays = days; }

double Session::serverClockOffset() const { return d->clockOffsetDays; }

QDateTime Session::serverNow() const {
    // From days to milliseconds: 0.5 gives 43200000. Rounded, so that a fraction of a day is not
    // cut short.
    const qint64 ms = qRound64(d->clockOffsetDays * 86400000.0);
    // SYSDATE is read for each row a statement writes: the local time of one second (or of one fixed
    // instant) is worked out once, as the time zone's rules are read anew at each conversion.
    Impl::Now& cached = d->now;
    // A serial other than 0 means the clock stands still. The cached value holds while serial and
    // offset are unchanged, and the milliseconds are cut off, so 12:00:00.750 gives 12:00:00.
    if (const quint64 serial = Clock::fixedSerial()) {
        if (cached.fixedSerial != serial || cached.offsetMs != ms || !cached.value.isValid()) {
            const QDateTime t = Clock::now().addMSecs(ms);
            cached = {0, ms, serial, t.addMSecs(-t.time().msec())};
        }
        return cached.value;
    }
    const qint64 seconds = QDateTime::currentSecsSinceEpoch();
    // A cached serial other than 0 belongs to a fixed instant and must not be used once the clock
    // runs again. Otherwise the value lasts until the second or the offset changes.
    if (cached.fixedSerial != 0 || cached.seconds != seconds || cached.offsetMs != ms || !cached.value.isValid()) {
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(seconds * 1000 + ms);
        cached = {seconds, ms, 0, t.addMSecs(-t.time().msec())};
    }
    return cached.value;
}

const QString& Session::user() const { return d->options.user; }

int Session::userId() const { return d->options.userId; }

// Stored under the upper-case name, as sessionValue() looks it up, so the case of the name does
// not matter.
void Session::setSessionValue(const QString& name, const QVariant& value) { d->sessionValues[name.toUpper()] = value; }

QVariant Session::sessionValue(const QString& name) const { return d->sessionValues.value(name.toUpper()); }

bool Session::isEmpty() {
    QSqlQuery q(d->db);
    // The session's own tables do not count, so a database that was only just opened is still
    // empty.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT IN "
                               "('DUAL', 'ORA_TEMPORARY_DDL', 'ORA_SEQUENCES')")))
        d->fail(q.lastError(), QStringLiteral("sqlite_master"));
    q.next();
    return q.value(0).toLongLong() == 0;
}

}  // namespace platform::db
