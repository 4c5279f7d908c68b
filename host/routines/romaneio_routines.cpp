// Procedures of the loading-list package.

#include "host/routines/routine_support.h"

namespace host::routines {

namespace {

using platform::db::RoutineArgs;
using platform::db::Session;

// The orders of the list numbered 1..n in one statement: by the loading position of their latest
// return row; orders without one come last, by number.
constexpr auto kNumeraPedidos = R"(
    UPDATE TARVO_VEN.PEDIDO
       SET ORDEM_CARREGAMENTO =
           (SELECT X.ORDEM
              FROM (SELECT Q.SEQUENCIAL_PEDIDO,
                           ROW_NUMBER() OVER (ORDER BY NVL(Q.POSICAO, 999999), Q.SEQUENCIAL_PEDIDO) ORDEM
                      FROM (SELECT P.SEQUENCIAL_PEDIDO,
                                   (SELECT MAX(R.ORDEM_CARREGAMENTO)
                                      FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO R
                                     WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                                       AND R.ID_RETORNO_ROTEIRIZADOR_PEDIDO =
                                           (SELECT MAX(U.ID_RETORNO_ROTEIRIZADOR_PEDIDO)
                                              FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO U
                                             WHERE U.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) POSICAO
                              FROM TARVO_VEN.PEDIDO P
                             WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) Q) X
             WHERE X.SEQUENCIAL_PEDIDO = TARVO_VEN.PEDIDO.SEQUENCIAL_PEDIDO)
     WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

// AJUSTA_SEQUENCIA_PEDIDOS(p_sequencial_romaneio): numbers the list's loading order 1..n.
QVariant ajustaSequenciaPedidos(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("AJUSTA_SEQUENCIA_PEDIDOS"), args, 1);
    const auto romaneio = numberArgument(args.at(0));
    // Without a list number there is nothing to number, and the call ends quietly.
    if (!romaneio)
        return {};
    // For orders 10, 11 and 12 with positions 2, none and 1, the result is 12 first, 10 second and
    // 11 third. Equal positions fall back to the order number, so no number is given twice.
    session.execute(QString::fromUtf8(kNumeraPedidos), {{QStringLiteral("SEQUENCIAL_ROMANEIO"), numberValue(*romaneio)}});
    return {};
}

// The loading lists of a return: those its linked orders point to.
constexpr auto kRomaneiosRetorno = R"(
    SELECT DISTINCT P.SEQUENCIAL_ROMANEIO
      FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO V
      JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = V.SEQUENCIAL_PEDIDO
     WHERE V.ID_RETORNO_ROTEIRIZADOR = :ID
       AND P.SEQUENCIAL_ROMANEIO IS NOT NULL
     ORDER BY P.SEQUENCIAL_ROMANEIO)";

// Loading counts as started as soon as one item of one of the list's orders has a lot row.
constexpr auto kCarregamentoIniciado = R"(
    SELECT COUNT(*)
      FROM TARVO_VEN.PEDIDO P
      JOIN TARVO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
      JOIN TARVO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
     WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO)";

constexpr auto kRecusa = R"(
    UPDATE TARVO_VEN.RETORNO_ROTEIRIZADOR SET INCONSISTENCIAS = :MOTIVO WHERE ID_RETORNO_ROTEIRIZADOR = :ID)";

// Clears the link on every order of the list, including orders that did not come from the return
// being undone, because the whole list is about to be deleted.
constexpr auto kDesvinculaPedidos = R"(
    UPDATE TARVO_VEN.PEDIDO
       SET SEQUENCIAL_ROMANEIO = NULL, USUARIO_INCLUSAO_ROMANEIO = NULL, DATA_INCLUSAO_ROMANEIO = NULL,
           ORDEM_CARREGAMENTO = NULL, ORDEM_ENTREGA = NULL
     WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO)";

constexpr auto kApagaRomaneio = R"(
    DELETE FROM TARVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO)";

constexpr auto kApagaVinculos = R"(
    DELETE FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE ID_RETORNO_ROTEIRIZADOR = :ID)";

constexpr auto kApagaRetorno = R"(
    DELETE FROM TARVO_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = :ID)";

// DESFAZER_ROTEIRIZADOS(p_id_retorno_roteirizador): undoes a return (its orders unlinked, its
// loading lists, links and row deleted), or, when one of its lists has started loading, leaves it
// with the reason in INCONSISTENCIAS.
QVariant desfazerRoteirizados(Session& session, const RoutineArgs& args) {
    requireArgumentCount(QStringLiteral("DESFAZER_ROTEIRIZADOS"), args, 1);
    const auto retorno = numberArgument(args.at(0));
    if (!retorno)
        return {};
    const QVariant id = numberValue(*retorno);
    // Opens a transaction only when the caller has none. Inside a caller's transaction, neither
    // commit nor rollback happens here: both stay with the caller, who also gets the exception.
    const bool proprio = !session.inTransaction();
    if (proprio)
        session.begin();
    try {
        // The lists are read before anything changes. The query finds them through the return's
        // links and the orders' SEQUENCIAL_ROMANEIO, and the steps below remove both.
        const auto listas = session.run(QString::fromUtf8(kRomaneiosRetorno), {{QStringLiteral("ID"), id}}).rows;
        QStringList iniciadas;
        // Every list is checked before the first one is touched, so one started list keeps the
        // whole return intact, and the message can name all of them.
        for (const QVariantList& l : listas)
            if (session.scalar(QString::fromUtf8(kCarregamentoIniciado), {{QStringLiteral("ROMANEIO"), l.value(0)}}).toLongLong() > 0)
                iniciadas << l.value(0).toString();
        // A refusal is not an error: the reason is stored, the transaction is committed as usual
        // and the call returns normally. A caller learns of it from INCONSISTENCIAS, for example
        // "Romaneio com carregamento iniciado: 7, 9."
        if (!iniciadas.isEmpty()) {
            session.execute(QString::fromUtf8(kRecusa),
                            {{QStringLiteral("MOTIVO"), QStringLiteral("Romaneio com carregamento iniciado: ") +
                                                            iniciadas.join(QStringLiteral(", ")) + QLatin1Char('.')},
                             {QStringLiteral("ID"), id}});
        } else {
            // The orders are released before their list is deleted, so that none is left pointing
            // to a missing row. A return without lists skips this loop and still loses its links
            // and its own row.
            for (const QVariantList& l : listas) {
                session.execute(QString::fromUtf8(kDesvinculaPedidos), {{QStringLiteral("ROMANEIO"), l.value(0)}});
                session.execute(QString::fromUtf8(kApagaRomaneio), {{QStringLiteral("ROMANEIO"), l.value(0)}});
            }
            // The links go before the return they refer to.
            session.execute(QString::fromUtf8(kApagaVinculos), {{QStringLiteral("ID"), id}});
            session.execute(QString::fromUtf8(kApagaRetorno), {{QStringLiteral("ID"), id}});
        }
        if (proprio)
            session.commit();
    } catch (...) {
        // A failure halfway undoes the steps already taken when the transaction is this routine's
        // own, then passes on to the caller.
        if (proprio)
            session.rollback();
        throw;
    }
    return {};
}

}  // namespace

void registerRomaneioRoutines(platform::db::RoutineRegistry& registry) {
    registry.add(QStringLiteral("TARVO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS"), ajustaSequenciaPedidos);
    registry.add(QStringLiteral("TARVO_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS"), desfazerRoteirizados);
}

}  // namespace host::routines
