// Accounting functions.

#include "host/routines/routine_support.h"

namespace host::routines {

namespace {

using platform::db::RoutineArgs;
using platform::db::Session;

constexpr auto kFilhas = R"(SELECT 1 FROM TARVO_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :CODIGO_CONTA_CONTABIL)";

// 1 when some account hangs under the account, else 0 (an unknown account has none).
QVariant possuiFilhos(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("POSSUI_FILHOS"), args, 1);
    const auto codigo = numberArgument(args.at(0));
    if (!codigo)
        return numberValue(0);
    const auto rows =
        session.run(QString::fromUtf8(kFilhas), {{QStringLiteral("CODIGO_CONTA_CONTABIL"), numberValue(*codigo)}}).rows;
    return numberValue(rows.isEmpty() ? 0 : 1);
}

}  // namespace

void registerAccountingRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"), possuiFilhos);
}

}  // namespace host::routines
