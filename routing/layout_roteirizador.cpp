/*
 * Turns the company's planner code into one row of captions and switches for the route screen,
 * built anew on each call with no state kept. A code outside 1 to 5 gives the Nenhum row.
 */
#include "layout_roteirizador.h"

LayoutRoteirizador layoutRoteirizador(int LayoutExportacaoDados) {
    const QString gerar = QStringLiteral("&Gerar");
    const QString gerarCarga = QStringLiteral("Gerar Carga");
    switch (LayoutExportacaoDados) {
    case 1:
        return {Roteirizador::Generico, QStringLiteral("Integração Pedidos Roteirizador"), gerar, gerarCarga};
    case 2:
        return {Roteirizador::Visilog, QStringLiteral("Integração Pedidos - Visilog"), gerar, gerarCarga, false, true};
    case 3:
        return {Roteirizador::PathFind, QStringLiteral("Integração Pedidos Pathfind"), gerar, gerarCarga, false, true,
                true, true, true, true};
    case 4:
        // The flags are positional, in the struct's order: ID Ravex column, return, initial load,
        // products, vehicles, clients. Here the initial load shows vehicles alone.
        return {Roteirizador::Ravex, QStringLiteral("Integração Pedidos Ravex 2.0"), QStringLiteral("Enviar"),
                QStringLiteral("Enviar"), true, true, true, false, true, false};
    case 5:
        return {Roteirizador::Roadnet, QStringLiteral("Integração Pedidos Roadnet"), gerar, gerarCarga, false, true,
                true, true, false, true};
    default:
        return {Roteirizador::Nenhum, QString(), gerar, gerarCarga};
    }
}
