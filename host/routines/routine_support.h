#pragma once
// Helpers shared by the host's stored routines: argument checks and conversions, the session's
// company, and the registration functions of each group of routines.

#include "db/routine_registry.h"
#include "db/session.h"

#include <QVariant>
#include <optional>

namespace host::routines {

// Throws Oracle's "wrong number or types of arguments" unless `args` has `count` values.
void requireArgumentCount(const QString& routine, const platform::db::RoutineArgs& args, int count);

// A numeric argument as Oracle converts it (ORA-01722 for text that is not a number); NULL gives nothing.
std::optional<double> numberArgument(const QVariant& value);
// A text argument (numbers and dates in Oracle's text form); NULL gives nothing.
std::optional<QString> textArgument(const QVariant& value);

// A number as the database returns it: a whole number as qint64, otherwise a double.
QVariant numberValue(double value);

// The company the session works for (TARVO.PKG_TARVO.GET_EMPRESA).
QVariant currentCompany(platform::db::Session& session);

void registerSessionRoutines(platform::db::RoutineRegistry& registry);
void registerErrorRoutines(platform::db::RoutineRegistry& registry);
void registerFormatRoutines(platform::db::RoutineRegistry& registry);
void registerFleetRoutines(platform::db::RoutineRegistry& registry);
void registerEntityRoutines(platform::db::RoutineRegistry& registry);
void registerRomaneioRoutines(platform::db::RoutineRegistry& registry);
void registerJobRoutines(platform::db::RoutineRegistry& registry);
void registerAccountingRoutines(platform::db::RoutineRegistry& registry);
void registerCreditRoutines(platform::db::RoutineRegistry& registry);

}  // namespace host::routines
