#pragma once
// The Ravex 2.0 order send without a screen: registers at Ravex what the route screen's current
// order still lacks there (client type, client, products, the order, its items), writes the ids
// Ravex returns back into the host rows and marks the order as handed over.

#include "monitoramento_viagens.h"

#include "db/query.h"

#include <QString>

#include <functional>

namespace monitoring {

// What the order send reads of the route screen's current order. The reader throws when no
// route screen is open.
struct PedidoTelaRoteirizacao {
    double sequencialPedido = 0;
    QString descricaoTipoCliente;
};
using LeituraPedidoTela = std::function<PedidoTelaRoteirizacao()>;

class EnvioPedidoRavex {
public:
    // `m` carries the company (vCodigoEmpresa), the order (vSequencialPedido), the call record
    // and the log.
    EnvioPedidoRavex(MonitoramentoViagens& m, LeituraPedidoTela pedidoTela);

    // Gate, authentication, then every object of the order without a Ravex id, in order; the
    // order is marked as handed over once all of them have one.
    void OperacaoEnviaPedido(const QString& AIntegracao, double AIdAPI);

    // "EnviaPedidoRavex": the order and its client, for a Ravex company only.
    void openQuerys(const QString& vProcesso);

    bool enviarGrupoReferencia(double AIdAPI);
    bool enviarPontoReferencia(double AIdAPI);
    bool alterarPontoReferencia(double AIdAPI);
    bool enviarProdutos(double AIdAPI);
    bool enviarPedido(double AIdAPI);
    bool enviarItensPedido(double AIdAPI);

    platform::db::Query Q_Pedido;
    platform::db::Query Q_ValidaClienteRavex;
    platform::db::Query Q_ItemPedido;
    platform::db::Query Q_Peso;

private:
    Json corpoPontoReferencia() const;
    // The current Q_ItemPedido product's Ravex id, read again from its row.
    bool produtoSemId() const;

    MonitoramentoViagens& m_;
    LeituraPedidoTela pedidoTela_;
};

// Q_Peso's form of a weight: two decimals after a point, no grouping, no digit before the point
// below 1 (".50").
QString textoPeso(double valor);

}  // namespace monitoring
