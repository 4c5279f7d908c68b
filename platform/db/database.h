#pragma once
// The database object of a library: a name ("Data_Base"), a parameter list of "NAME=value" lines,
// and the Session it runs on: either a session adopted from the host (never closed here) or a
// connection of its own, opened from its parameters on first use, after which its after-connect
// handler runs.

#include "core/error.h"
#include "db/session.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::db {

class TARVO_PLATFORM_EXPORT Database {
public:
    explicit Database(const QString& databaseName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& DatabaseName() const { return databaseName_; }
    QString DriverName;

    // "NAME=value" lines.
    QStringList Params;
    QString paramValue(const QString& name) const;

    // Runs on a connection of its own, right after it opened; a failure closes it again.
    std::function<void(Database&)> AfterConnect;

    // Shares the host's session: no after-connect step runs.
    void adopt(Session* session);
    // Forgets the adopted session without closing it.
    void release();
    // Closes a connection of its own; forgets an adopted one.
    void Close();
    bool Connected() const { return session_ != nullptr; }
    bool adopted() const { return session_ != nullptr && !own_; }

    // The session, opening a connection of its own from "SERVER NAME" and "USER NAME" when there
    // is none yet.
    Session& session();

    // Every live database object of the process, oldest first (the host reads a library's
    // parameters through this).
    static QList<Database*> instances();

private:
    QString databaseName_;
    Session* session_ = nullptr;
    std::unique_ptr<Session> own_;
};

}  // namespace platform::db
