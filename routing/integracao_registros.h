#pragma once
// Which orders a route planner received and which clients Visilog knows (PEDIDO_INTEGRACAO,
// CLIENTE_INTEGRACAO), and the IN-list keys through which the route screen passes its marked rows
// to SQL: 1 orders, 2 vehicles, 3 families and 4 groups of product groups.

#include "remessa_entradas.h"

#include "db/query.h"

#include <QList>

#include <functional>

// Records one order as handed over in `Arquivo`: a sequence value is drawn, the order's row is
// updated, or inserted with that value when it has none. One statement of its own.
void gravaPedidoIntegracao(const PedidoRemessa& Pedido, const QString& Arquivo);
void gravaClienteIntegracao(const TClienteRastreador& Cliente, const QString& Arquivo);

// Calls `grava` for 0 .. n - 1 in one transaction (unless the caller has one open): the entries
// before a failing one stay recorded, as if each had committed by itself.
void gravaEmLote(int n, const std::function<void(int)>& grava);

// Every entry of the list, in order; an error ends the recording at that entry.
template <class T>
void atualizaPedidoIntegracao(const ListaRemessa<T>& Lista, const QString& Arquivo) {
    gravaEmLote(Lista.count(), [&](int i) { gravaPedidoIntegracao(Lista[i], Arquivo); });
}
// An order handed over to Ravex 2.0 through its API: its row changes only to situation "E", and
// not at all when it has it; an order without row gets one with "F", "E" and "API".
void marcaPedidoIntegradoApi(qint64 SequencialPedido);

void atualizaClienteIntegracao(const ListaRemessa<TClienteRastreador>& Lista, const QString& Arquivo);

// Each clears its keys and puts the given rows of the list under them; gives how many rows it
// put. `Marcadas`: rows of `Lista` (marks live in the grid, not in the dataset).
int preencherClausulaPedidos(const platform::db::Query& Lista, const QList<int>& Marcadas);
int preencherClausulaVeiculos(const platform::db::Query& Lista, const QList<int>& Marcadas);
int preencherClausulaProdutos(const platform::db::Query& Lista, const QList<int>& Marcadas);
