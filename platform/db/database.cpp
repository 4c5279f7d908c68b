/*
 * Keeps the session a library runs on and opens it on first use. session_ is the pointer in use in
 * both cases; own_ is set only for a connection opened here, which is how release and adopted tell
 * the two apart.
 */
#include "db/database.h"

#include "db/db_error.h"

namespace platform::db {

namespace {
QList<Database*>& registry() {
    static QList<Database*> all;
    return all;
}
}  // namespace

Database::Database(const QString& databaseName) : databaseName_(databaseName) { registry().append(this); }

Database::~Database() {
    registry().removeAll(this);
    Close();
}

QString Database::paramValue(const QString& name) const {
    for (const QString& line : Params) {
        // A line without '=' is a name with an empty value. The name is compared trimmed and
        // without regard to case; the value is returned with its spaces.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? line : line.left(eq);
        if (key.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

void Database::adopt(Session* session) {
    if (!session)
        throw DatabaseError(QStringLiteral("Sessão de banco de dados inválida."));
    Close();
    session_ = session;
}

void Database::release() {
    if (!own_)
        session_ = nullptr;
}

void Database::Close() {
    // The pointer goes first, so that it does not point at a session being destroyed.
    session_ = nullptr;
    own_.reset();
}

Session& Database::session() {
    if (session_)
        return *session_;
    const QString server = paramValue(QStringLiteral("SERVER NAME"));
    if (server.isEmpty())
        throw DatabaseError(QStringLiteral("Banco de dados %1 sem servidor (SERVER NAME).").arg(databaseName_));
    Session::Options options;
    options.file = server;
    const QString user = paramValue(QStringLiteral("USER NAME"));
    if (!user.isEmpty())
        options.user = user.toUpper();
    own_ = std::make_unique<Session>(options);
    session_ = own_.get();
    if (AfterConnect) {
        // session_ is already set, so a handler that calls session() gets this connection and does
        // not open a second one.
        try {
            AfterConnect(*this);
        } catch (...) {
            Close();
            throw;
        }
    }
    return *session_;
}

QList<Database*> Database::instances() { return registry(); }

}  // namespace platform::db
