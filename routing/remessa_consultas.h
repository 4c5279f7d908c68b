#pragma once
// The queries the PathFind and Roadnet writers read: for an order export the clients, orders,
// products and items of the marked orders (IN-list key 1); for the initial load vehicles, products
// and clients; with the planners' text forms of their numbers.

#include "db/query.h"

#include <QHash>

#include <functional>

QString SqlRemessaCliente();       // parameter CODIGO_EMPRESA
QString SqlRemessaPedido();        // parameter CODIGO_EMPRESA
QString SqlRemessaProduto();       // parameter CODIGO_EMPRESA
QString SqlRemessaItensPedido();   // parameter CODIGO_EMPRESA; by order, then product

// The initial load of master data: the marked vehicles (key 2), the active products of the marked
// families (key 3) and groups (key 4), and the clients with orders in a period, once per place.
QString SqlRemessaVeiculo();
QString SqlCargaInicialProduto();
// Parameters CODIGO_EMPRESA, DATA_FATURAMENTO_INICIAL, DATA_FATURAMENTO_FINAL.
QString SqlCargaInicialCliente();

struct ConsultasRemessa {
    explicit ConsultasRemessa(platform::db::Session* sessao);
    platform::db::Query qryRemessaCliente;
    platform::db::Query qryRemessaPedido;
    platform::db::Query qryRemessaProduto;
    platform::db::Query qryRemessaItensPedido;
    platform::db::Query qryRemessaVeiculo;
    platform::db::Query qryCargaInicialProduto;
    platform::db::Query Q_CargaIinicialCliente;
};

// The items of every marked order from one reading of the items query, handed out order by order:
// the query opens at the first order asked for and stays open until this ends.
class ItensPorPedido {
public:
    ItensPorPedido(platform::db::Query& itens, int empresa) : itens_(itens), empresa_(empresa) {}
    ~ItensPorPedido() { itens_.Close(); }
    ItensPorPedido(const ItensPorPedido&) = delete;
    ItensPorPedido& operator=(const ItensPorPedido&) = delete;

    // Puts the query on each item of `pedido` in turn, in the query's order, and calls `porItem`.
    void percorre(qint64 pedido, const std::function<void()>& porItem);

private:
    platform::db::Query& itens_;
    int empresa_;
    bool aberta_ = false;
    QHash<qint64, std::pair<int, int>> faixas_;  // order: first row, row count
};
