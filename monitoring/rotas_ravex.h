#pragma once
// The Ravex 2.0 routes without a screen: the import of the routes Ravex planned since the last
// import (a route return, a loading list and the links of the accepted orders per route, on the
// route importers' shared tables and tests), and the cancellation of a route and its orders.

#include "monitoramento_viagens.h"
#include "retorno_roteirizador.h"

#include <QList>
#include <QString>

namespace monitoring {

class ImportacaoRotasRavex : public ImportadorRotas {
public:
    // `m` carries the company, the call record and the log; `fretePadrao` is the route screen's.
    explicit ImportacaoRotasRavex(MonitoramentoViagens& m);

    // Gate, authentication, then the routes.
    void OperacaoRoteirizadorRetorno(const QString& AIntegracao, double AIdAPI);

    // The routes of the period from the resource's pointer. Each route is one transaction: it
    // commits when at least one of its orders was linked, else leaves no rows. A route already
    // stored for the company is skipped. The closing log row moves the pointer.
    bool obterRotas(const QString& ARecurso, double AIdAPI);
    // The orders of route vIdRota, linked to the loading list vSequencialRomaneio of the form and
    // to the route return; true when every order passed the tests. Runs inside the route's
    // transaction; its log rows are written by obterRotas after that ends.
    bool obterItensRota(const QString& ARecurso, const QString& APlaca, double idRetornoRoterizador, double AIdAPI);
    // The active vehicle of the plate (hyphen read as a blank); without one, the inconsistency is
    // stored and the import ends (platform::Abort).
    int BuscarEquipamentoPlaca(const QString& placa, double empresa, double romaneio);

    // The Ravex route being imported.
    QString vIdRota;

private:
    struct RegistroItem {
        QString descricao, resposta, chave;
    };

    void importaRotas(const QString& resposta, double AIdAPI);
    void importaRota(const Json& rota, double AIdAPI);
    void importaItens(const QString& resposta, const QString& placa, qint64 idRetorno);
    bool jaImportada(const QString& id) const;
    // The order tests, in this order, on one read of the order; each shows its refusal in red.
    bool ValidaPedidoEmpresa(const SituacaoPedido& s);
    bool ValidaPedidoRomaneio(const SituacaoPedido& s);
    bool ValidaPedidoCancelado(const SituacaoPedido& s);

    MonitoramentoViagens& m_;
    int aceitos_ = 0;
    int recusados_ = 0;
    QList<RegistroItem> registrosItens_;
};

class CancelamentoRotasRavex {
public:
    explicit CancelamentoRotasRavex(MonitoramentoViagens& m);

    // Gate, authentication, then the route and its orders.
    void OperacaoRoteirizadorCancelaRotas(const QString& AIntegracao, double AIdAPI);
    bool cancelarRota(const QString& ARecurso, double AIdAPI);
    bool cancelarPedido(const QString& ARecurso, double AIdAPI);
    // Does nothing.
    void OperacaoRoteirizadorCancelaPedidos(const QString& AIntegracao, double AIdAPI);

    // The route whose number replaces ":roteiro_integracao_ravex" in both addresses; set by the
    // caller.
    double vidRetornoRoteirizador = 0;

private:
    Operacao operacaoCancelamento(const QString& ARecurso, const char* registro, const QString& inicio) const;

    MonitoramentoViagens& m_;
};

}  // namespace monitoring
