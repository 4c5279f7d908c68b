#pragma once
// The queries the PathFind and Roadnet writers read: for an order export the clients, orders,
// products and items of the marked orders (IN-list key 1); for the initial load vehicles, products
// and clients; with the planners' text forms of their numbers.

#include "db/query.h"

QString SqlRemessaCliente();       // parameter CODIGO_EMPRESA
QString SqlRemessaPedido();        // parameter CODIGO_EMPRESA
QString SqlRemessaProduto();       // parameter CODIGO_EMPRESA
QString SqlRemessaItensPedido();   // parameters CODIGO_EMPRESA, SEQUENCIAL_PEDIDO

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
