#pragma once

#include "core/error.h"

namespace platform::db {

// A statement failed: the database's own message (an Oracle-style "ORA-nnnnn: ..." where the host
// raises one), with the statement it ran when there is one.
class TARVO_PLATFORM_EXPORT DatabaseError : public Error {
public:
    explicit DatabaseError(QString message, QString statement = {});
    ~DatabaseError() override;
    const QString& statement() const noexcept { return statement_; }

private:
    QString statement_;
};

// The bridge met SQL it cannot run with the same meaning; the message quotes the statement.
class TARVO_PLATFORM_EXPORT UnsupportedSql : public DatabaseError {
public:
    UnsupportedSql(const QString& reason, const QString& statement);
    ~UnsupportedSql() override;
};

}  // namespace platform::db
