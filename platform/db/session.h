#pragma once
// One database connection. The host opens it and owns it; plug-ins adopt a pointer and never close
// it. SQL is written in the host's Oracle dialect; the bridge makes it run on the embedded engine.

#include "core/error.h"
#include "db/params.h"
#include "db/result_set.h"
#include "db/routine_registry.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform::db {

class Session;

// The rows of one statement, read one at a time as the engine gives them; none is kept. Columns of
// a declared type are typed as Session::run types them; an expression's values each by its own
// kind. The session must outlive it.
class TARVO_PLATFORM_EXPORT Cursor {
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const QList<Column>& columns() const;
    // The next row into `row`; false after the last one.
    bool next(QVariantList& row);
    // Rows changed, when the statement was not a query.
    int rowsAffected() const;

private:
    friend class Session;
    Cursor();
    struct State;
    std::unique_ptr<State> s;
};

class TARVO_PLATFORM_EXPORT Session {
public:
    struct Options {
        // The database file; ":memory:" for a private in-memory database (tests).
        QString file;
        // The sequences' own file; empty: `file` + "-seq" (in memory beside an in-memory database).
        QString sequenceFile;
        QString user = QStringLiteral("TARVO");
        int userId = 61;
        // A login to check: the server's authenticator must accept user and password before the
        // session opens. Without one, the session is the host's own (trusted) connection.
        std::optional<QString> password;
        // A table the file must already hold: without it (a new or empty file, another
        // application's database) the session is refused with `refusal`, nothing written.
        QString requiredTable;
        QString refusal;
    };

    explicit Session(const Options& options);
    explicit Session(const QString& file);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const QString& file() const;

    // A second connection to the same database as `user`, opened only when the server's login
    // check accepts the password; throws DatabaseError otherwise. The password is not kept.
    std::unique_ptr<Session> openLogin(const QString& user, const QString& password) const;

    // Runs one statement (or one BEGIN ... END block) and returns its rows.
    ResultSet run(const QString& sql, const Params& params = {});
    // Runs a statement for reading forward only (see Cursor); any other statement runs whole.
    std::unique_ptr<Cursor> cursor(const QString& sql, const Params& params = {});
    // The rows of cursor(), column list first, handed to the two functions; returns the rows a
    // statement that is not a query changed.
    int walk(const QString& sql, const Params& params, const std::function<void(const QList<Column>&)>& header,
              const std::function<void(const QVariantList&)>& row);
    // Runs a statement and returns the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    // The first column of the first row; NULL (an invalid QVariant) when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Runs a script of statements separated by ';' at the end of a line (PL/SQL blocks end with
    // a line holding only '/'). Stops at the first failure.
    void runScript(const QString& script);

    // Transactions. Outside one, every statement commits by itself.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    RoutineRegistry& routines();

    // The database server's stored routines: installed on every session opened from now on, so a
    // connection a plug-in opens itself finds the same procedures as the host's.
    using RoutineInstaller = std::function<void(Session&)>;
    static void setServerRoutines(RoutineInstaller installer);
    // The server's check of a login (user and password); throws when it refuses. Runs on the
    // new connection, after the server routines are installed.
    using Authenticator = std::function<void(Session&, const QString& user, const QString& password)>;
    static void setServerAuthenticator(Authenticator authenticator);
    // The server clock's offset in days that every session opened from now on starts with.
    static void setServerClockDefault(double days);

    // The server clock (SYSDATE): the local clock moved by an offset in days.
    void setServerClockOffset(double days);
    double serverClockOffset() const;
    QDateTime serverNow() const;

    // The user name, in upper case as the server keeps it.
    const QString& user() const;
    int userId() const;

    // Package state of the session (the host's routines keep the company and the like here).
    void setSessionValue(const QString& name, const QVariant& value);
    QVariant sessionValue(const QString& name) const;

    // The tables of a database file, read without writing to it; nothing when it is not one.
    static std::optional<QStringList> tableNames(const QString& file);

    // True when the database holds no table of its own yet.
    bool isEmpty();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace platform::db
