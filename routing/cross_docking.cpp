/*
 * Switches a loading list's cross-docking flag and rewrites the loading positions of its orders to
 * match. Flag and positions change inside one transaction, so a failure cannot leave one without
 * the other.
 */
#include "cross_docking.h"

#include "U_Datamodule_Library.h"
#include "transacao_propria.h"

namespace {

constexpr auto kMarcaRomaneio = R"(
    UPDATE TARVO_VEN.ROMANEIO SET CROSS_DOCKING = :CROSS_DOCKING WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO)";

constexpr auto kCarregaNaOrdemDeEntrega = R"(
    UPDATE TARVO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = ORDEM_ENTREGA WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO)";

// Descending, empty positions first (as the host orders them).
constexpr auto kPedidosDescendentes = R"(
    SELECT SEQUENCIAL_PEDIDO
      FROM TARVO_VEN.PEDIDO
     WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO
     ORDER BY ORDEM_CARREGAMENTO DESC, SEQUENCIAL_PEDIDO)";

constexpr auto kNumeraPedido = R"(
    UPDATE TARVO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

}  // namespace

void ligarCrossDocking(qint64 romaneio) {
    platform::db::Session& db = DataBase();
    emTransacaoPropria(db, [&db, romaneio] {
        db.execute(QString::fromUtf8(kMarcaRomaneio), {{QStringLiteral("CROSS_DOCKING"), 1}, {QStringLiteral("ROMANEIO"), romaneio}});
        db.execute(QString::fromUtf8(kCarregaNaOrdemDeEntrega), {{QStringLiteral("ROMANEIO"), romaneio}});
    });
}

// Numbers the orders from 1 in descending loading position: positions 1, 2, 3 become 3, 2, 1. Ties
// follow SEQUENCIAL_PEDIDO, and gaps disappear. It works from the current positions, so a second
// call reverses them again.
void desligarCrossDocking(qint64 romaneio) {
    platform::db::Session& db = DataBase();
    emTransacaoPropria(db, [&db, romaneio] {
        // All rows are fetched before the first update, so renumbering cannot disturb the order
        // being read.
        const auto pedidos = db.run(QString::fromUtf8(kPedidosDescendentes), {{QStringLiteral("ROMANEIO"), romaneio}}).rows;
        qint64 ordem = 0;
        for (const QVariantList& p : pedidos)
            db.execute(QString::fromUtf8(kNumeraPedido), {{QStringLiteral("ORDEM"), ++ordem}, {QStringLiteral("SEQUENCIAL_PEDIDO"), p.value(0)}});
        db.execute(QString::fromUtf8(kMarcaRomaneio), {{QStringLiteral("CROSS_DOCKING"), 0}, {QStringLiteral("ROMANEIO"), romaneio}});
    });
}
