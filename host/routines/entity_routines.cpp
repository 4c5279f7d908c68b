// Functions of the registry of persons and firms.

#include "host/routines/routine_support.h"

namespace host::routines {

namespace {

using platform::db::RoutineArgs;
using platform::db::Session;

// The telephone of the type asked for; without a type the main one ("PR") comes first, then the
// others in the order they were registered, then the entity's own telephone.
constexpr auto kTelefone = R"(
    SELECT TELEFONE
      FROM (SELECT T.TELEFONE, DECODE(T.TIPO_TELEFONE, 'PR', 0, 1) ORDEM, T.ID_ENTIDADE_TELEFONE ID
              FROM TARVO_VEN.ENTIDADE_TELEFONE T
             WHERE T.ID_ENTIDADE = :ID_ENTIDADE
               AND (:TIPO_TELEFONE IS NULL OR T.TIPO_TELEFONE = :TIPO_TELEFONE)
            UNION ALL
            SELECT E.TELEFONE, 2 ORDEM, 0 ID
              FROM TARVO_VEN.ENTIDADE E
             WHERE E.ID_ENTIDADE = :ID_ENTIDADE
               AND :TIPO_TELEFONE IS NULL
               AND E.TELEFONE IS NOT NULL)
     ORDER BY ORDEM, ID)";

QVariant telefoneEntidade(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("TELEFONE_ENTIDADE"), args, 2);
    const auto entidade = numberArgument(args.at(0));
    if (!entidade)
        return {};
    const auto tipo = textArgument(args.at(1));
    const auto rows = session.run(QString::fromUtf8(kTelefone), {{QStringLiteral("ID_ENTIDADE"), numberValue(*entidade)},
                                              {QStringLiteral("TIPO_TELEFONE"), tipo ? QVariant(*tipo) : QVariant()}})
                          .rows;
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

}  // namespace

void registerEntityRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE"), telefoneEntidade);
}

}  // namespace host::routines
