#pragma once
// "Gerar" without the screen: the marked orders of the pending or sent list handed to the company's
// file-based route planner, written and recorded.

#include "db/query.h"
#include "layout_roteirizador.h"
#include "progresso.h"

#include <QList>
#include <functional>

// The planner that writes a layout's files: 1 generic, 2 Visilog, 5 Roadnet, any other PathFind.
Roteirizador roteirizadorRemessa(int LayoutExportacaoDados);

struct ContextoRemessa {
    const platform::db::Query& parametros;  // the company's parameter row
    int empresa;                            // the company chosen on the screen
    Progresso& progresso;
    std::function<void()> releListas;       // "&Localizar"
};

struct SelecaoRemessa {
    platform::db::Query& lista;     // Q_Pedidos or Q_PedidosEnviados
    QList<int> visiveisMarcadas;    // rows the grid shows and marks, in its order: the entries
    QList<int> marcadas;            // every marked row, shown or not: the IN-list key 1
};

// The first hand-over of the pending list's marked orders.
void gerarArquivosRemessa(const ContextoRemessa& Contexto, SelecaoRemessa& Selecao);
// The new hand-over of the sent list's marked orders.
void gerarArquivosRemessaEnviados(const ContextoRemessa& Contexto, SelecaoRemessa& Selecao);
