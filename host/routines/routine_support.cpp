/*
 * Turns the loosely typed arguments of a stored routine into optional numbers and texts, and
 * numbers back into SQL values, so that the routines share one treatment of NULL. A routine checks
 * its argument count first, because it then reads the arguments by position. registerRoutines puts
 * every group of routines into the session's registry.
 */
#include "host/routines/routine_support.h"

#include "db/db_error.h"
#include "db/oracle_functions.h"
#include "host/host_database.h"
#include "host/user_model.h"

#include <cmath>

namespace host::routines {

using platform::db::DatabaseError;

void requireArgumentCount(const QString& routine, const platform::db::RoutineArgs& args, int count) {
    if (args.size() != count)
        throw DatabaseError(
            QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to '%1'").arg(routine));
}

std::optional<double> numberArgument(const QVariant& value) {
    if (platform::db::oracle::isNull(value))
        return std::nullopt;
    const QVariant number = platform::db::oracle::toNumberValue(value);
    // The conversion can itself give NULL, so its result is tested as well as the argument.
    if (platform::db::oracle::isNull(number))
        return std::nullopt;
    return number.toDouble();
}

std::optional<QString> textArgument(const QVariant& value) {
    if (platform::db::oracle::isNull(value))
        return std::nullopt;
    const QString text = platform::db::oracle::toText(value);
    // An empty text counts as NULL, as in Oracle.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QVariant numberValue(double value) {
    // Whole numbers become integers, so 3.0 is passed on as 3 while 2.5 stays a double. The limit
    // lies just under 2^53, up to which a double holds every whole number exactly.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QVariant::fromValue(static_cast<qint64>(value));
    return value;
}

QVariant currentCompany(platform::db::Session& session) {
    const QVariant empresa = session.sessionValue(QStringLiteral("EMPRESA"));
    return empresa.isValid() ? empresa : QVariant::fromValue(qint64{1});
}

}  // namespace host::routines

namespace host {

void registerRoutines(platform::db::Session& session) {
    auto& registry = session.routines();
    routines::registerSessionRoutines(registry);
    routines::registerErrorRoutines(registry);
    routines::registerFormatRoutines(registry);
    routines::registerFleetRoutines(registry);
    routines::registerEntityRoutines(registry);
    routines::registerRomaneioRoutines(registry);
    routines::registerJobRoutines(registry);
    routines::registerAccountingRoutines(registry);
    routines::registerCreditRoutines(registry);
    users::registerRightsRoutines(registry);
}

}  // namespace host
