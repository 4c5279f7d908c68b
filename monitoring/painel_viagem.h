#pragma once
// The trip panel without a screen: the trip header, the three dispatchers of "Envia", "Resolve"
// and "Cancela", the PathFind trip release, the Trafegus trip and the Ravex 2.0 invoiced trip.

#include "monitoramento_viagens.h"
#include "viagem_faturada_ravex.h"
#include "viagem_trafegus.h"

#include "db/query.h"

#include <QString>

namespace monitoring {

class PainelViagem {
public:
    // `m` carries the company, the trip, the caller's name, the call record and the log.
    explicit PainelViagem(MonitoramentoViagens& m);

    // The header datasets for (company, trip): Q_Romaneio, one row per order in order-number
    // order; for Trafegus also Q_BuscaAjudanteRomaneio and Q_InserirViagemTrafegus.
    void abrirCabecalho(const QString& AIntegracao);
    // Q_Romaneio alone, read again.
    void abrirRomaneio();

    // Each returns an empty text; a failed operation ends the run with platform::Abort.
    QString OperacaoEnvia(const QString& AIntegracao, double AIdAPI);
    QString OperacaoResolve(const QString& AIntegracao, double AIdAPI);
    QString OperacaoCancela(const QString& AIntegracao, double AIdAPI);

    bool ConfirmarCarregamento(const QString& ARecurso, double AIdAPI);
    bool LiberarViagem(const QString& ARecurso, double AIdAPI);
    bool ConsultarLiberacaoViagem(const QString& ARecurso, double AIdAPI);
    bool ReverterLiberacaoViagem(const QString& ARecurso, double AIdAPI);

    platform::db::Query Q_Romaneio;
    platform::db::Query Q_BuscaAjudanteRomaneio;
    // The Trafegus operations, on this panel's header.
    ViagemTrafegus trafegus;
    ViagemFaturadaRavex viagemFaturada;

    // The trip-state UPDATE of a success.
    GravacaoRetorno gravaStatus(int status) const;

private:
    // Gate and authentication; false stops the dispatcher.
    bool inicio(const QString& layout, double AIdAPI);
    // The Trafegus chain of "Envia": the registers, then the trip inserted and made effective.
    void enviaTrafegus(double AIdAPI);
    // The common part of the last three operations, on the route id of Q_Romaneio's first row.
    Operacao operacaoRota(const QString& ARecurso);
    QString rotaId();

    MonitoramentoViagens& m_;
};

}  // namespace monitoring
