/*
 * Passes the message and the failed statement on to the base class; UnsupportedSql trims the
 * statement in its message but keeps the full text for statement().
 */
#include "db/db_error.h"

namespace platform::db {

DatabaseError::DatabaseError(QString message, QString statement)
    : Error(std::move(message)), statement_(std::move(statement)) {}

DatabaseError::~DatabaseError() = default;

UnsupportedSql::UnsupportedSql(const QString& reason, const QString& statement)
    : DatabaseError(QStringLiteral("Comando SQL não suportado (%1): %2").arg(reason, statement.trimmed()),
                    statement) {}

UnsupportedSql::~UnsupportedSql() = default;

}  // namespace platform::db
