// Fleet functions.

#include "host/routines/routine_support.h"

namespace host::routines {

namespace {

using platform::db::RoutineArgs;
using platform::db::Session;

// The outer joins keep the vehicle's row when its denomination or model is missing, so an empty
// result means an unknown vehicle. descricaoEquipamento reads the columns by position: 0 the fleet
// code, 1 the denomination, 2 the model.
constexpr auto kEquipamento = R"(
    SELECT E.CODIGO, D.DESCRICAO DENOMINACAO, M.DESCRICAO MODELO
      FROM TARVO_FRO.EQUIPAMENTO E
      LEFT JOIN TARVO_FRO.DENOMINACAO D ON D.CODIGO_DENOMINACAO = E.CODIGO_DENOMINACAO
      LEFT JOIN TARVO_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO
     WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO)";

// "denomination - model" of a vehicle (its fleet code when it has neither); NULL when unknown.
QVariant descricaoEquipamento(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("DESCRICAO_EQUIPAMENTO"), args, 1);
    const auto codigo = numberArgument(args.at(0));
    if (!codigo)
        return {};
    const auto rows = session.run(QString::fromUtf8(kEquipamento), {{QStringLiteral("CODIGO_EQUIPAMENTO"), numberValue(*codigo)}}).rows;
    if (rows.isEmpty())
        return {};
    QStringList partes;
    // A NULL or blank column gives an empty part and is skipped, so the separator stands only
    // between two real parts: a denomination "Truck" without a model gives "Truck", not "Truck -
    // ".
    for (int i : {1, 2}) {
        const QString parte = rows.first().value(i).toString().trimmed();
        if (!parte.isEmpty())
            partes << parte;
    }
    if (partes.isEmpty())
        return rows.first().value(0);
    return partes.join(QLatin1String(" - "));
}

}  // namespace

void registerFleetRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO_FRO.DESCRICAO_EQUIPAMENTO"), descricaoEquipamento);
}

}  // namespace host::routines
