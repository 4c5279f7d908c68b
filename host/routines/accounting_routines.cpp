// Functions of the chart of accounts.

#include "host/routines/routine_support.h"

namespace host::routines {

namespace {

using platform::db::RoutineArgs;
using platform::db::Session;

constexpr auto kFilhos = R"(SELECT COUNT(*) FROM TARVO_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :CONTA)";

// 1 when some account hangs below the given one, else 0.
QVariant possuiFilhos(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("POSSUI_FILHOS"), args, 1);
    const auto conta = numberArgument(args.at(0));
    if (!conta)
        return numberValue(0);
    const auto rows = session.run(QString::fromUtf8(kFilhos), {{QStringLiteral("CONTA"), numberValue(*conta)}}).rows;
    return numberValue(rows.first().value(0).toLongLong() > 0 ? 1 : 0);
}

}  // namespace

void registerAccountingRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"), possuiFilhos);
}

}  // namespace host::routines
