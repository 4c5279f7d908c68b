#pragma once
// The queries the PathFind and Roadnet writers read for an order export: clients, orders, products
// and items of the marked orders (IN-list key 1), with the planners' text forms of their numbers.

#include "db/query.h"

QString SqlRemessaCliente();       // parameter CODIGO_EMPRESA
QString SqlRemessaPedido();        // parameter CODIGO_EMPRESA
QString SqlRemessaProduto();       // parameter CODIGO_EMPRESA
QString SqlRemessaItensPedido();   // parameters CODIGO_EMPRESA, SEQUENCIAL_PEDIDO

struct ConsultasRemessa {
    explicit ConsultasRemessa(platform::db::Session* sessao);
    platform::db::Query qryRemessaCliente;
    platform::db::Query qryRemessaPedido;
    platform::db::Query qryRemessaProduto;
    platform::db::Query qryRemessaItensPedido;
};
