// Procedures of the loading-list package.

#include "host/routines/routine_support.h"

namespace host::routines {

namespace {

using platform::db::RoutineArgs;
using platform::db::Session;

// The orders of the list, by the loading position of their latest return row; orders without one
// come last, by number.
constexpr auto kPedidosRomaneio = R"(
    SELECT P.SEQUENCIAL_PEDIDO,
           (SELECT MAX(R.ORDEM_CARREGAMENTO)
              FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO R
             WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
               AND R.ID_RETORNO_ROTEIRIZADOR_PEDIDO =
                   (SELECT MAX(U.ID_RETORNO_ROTEIRIZADOR_PEDIDO)
                      FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO U
                     WHERE U.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) POSICAO
      FROM TARVO_VEN.PEDIDO P
     WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
     ORDER BY NVL(POSICAO, 999999), P.SEQUENCIAL_PEDIDO)";

constexpr auto kNumeraPedido = R"(
    UPDATE TARVO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// AJUSTA_SEQUENCIA_PEDIDOS(p_sequencial_romaneio): numbers the list's loading order 1..n.
QVariant ajustaSequenciaPedidos(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("AJUSTA_SEQUENCIA_PEDIDOS"), args, 1);
    const auto romaneio = numberArgument(args.at(0));
    if (!romaneio)
        return {};
    const auto rows =
        session.run(QString::fromUtf8(kPedidosRomaneio), {{QStringLiteral("SEQUENCIAL_ROMANEIO"), numberValue(*romaneio)}})
            .rows;
    qint64 ordem = 0;
    for (const QVariantList& row : rows)
        session.execute(QString::fromUtf8(kNumeraPedido),
                        {{QStringLiteral("ORDEM"), ++ordem}, {QStringLiteral("SEQUENCIAL_PEDIDO"), row.value(0)}});
    return {};
}

}  // namespace

void registerRomaneioRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS"), ajustaSequenciaPedidos);
}

}  // namespace host::routines
