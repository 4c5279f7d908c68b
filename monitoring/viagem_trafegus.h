#pragma once
// The Trafegus side of the trip panel without a screen: the searches, sends and updates of the
// trip's vehicle, driver, delivery assistant and carrier, and the trip's insertion, making
// effective and cancellation. Each is a description on the shared call template; every request
// carries the application code header and basic authentication.

#include "monitoramento_viagens.h"

#include "db/query.h"

#include <QString>

namespace monitoring {

class PainelViagem;

class ViagemTrafegus {
public:
    // `painel` owns the trip header datasets (Q_Romaneio, Q_BuscaAjudanteRomaneio).
    ViagemTrafegus(MonitoramentoViagens& m, PainelViagem& painel);

    // Q_InserirViagemTrafegus for (trip, company): one row per trip with invoices.
    void abrirInserirViagem();

    // Searches: true unless the run ends with platform::Abort.
    bool BuscarVeiculoTrafegus(const QString& ARecurso, double AIdAPI);
    bool BuscarMotorista(const QString& ARecurso, double AIdAPI);
    bool BuscarAjudante(const QString& ARecurso, double AIdAPI);
    bool BuscarTransportador(const QString& ARecurso, double AIdAPI);
    // Sends and updates: true also when the platform refused (the refusal shows in the log).
    bool EnviarVeiculoTrafegus(const QString& ARecurso, double AIdAPI);
    bool EnviarMotorista(const QString& ARecurso, double AIdAPI);
    bool EnviarAjudante(const QString& ARecurso, double AIdAPI);
    bool EnviarTransportador(const QString& ARecurso, double AIdAPI);
    bool AtualizarVeiculo(const QString& ARecurso, double AIdAPI);
    bool AtualizarMotorista(const QString& ARecurso, double AIdAPI);
    bool AtualizarAjudante(const QString& ARecurso, double AIdAPI);
    // The trip: state 0 -> 1, 1 -> 2, 1 or 2 -> 3.
    bool InserirViagem(const QString& ARecurso, double AIdAPI);
    bool AtualizarViagem(const QString& ARecurso, double AIdAPI);
    bool CancelarViagem(const QString& ARecurso, double AIdAPI);

    // The trip body of InserirViagem, read from the database for (trip, company).
    Json corpoViagem();

    platform::db::Query Q_InserirViagemTrafegus;

private:
    struct Busca;
    struct Envio;
    struct Atualizacao;
    bool buscar(const Busca& b, double AIdAPI);
    bool enviarCadastro(const Envio& e, double AIdAPI);
    bool atualizarCadastro(const Atualizacao& a, double AIdAPI);
    bool mudarStatusViagem(const QString& ARecurso, double AIdAPI, bool cancelamento);

    QString romaneio(const char* campo) const;
    QString ajudante(const char* campo) const;
    QString viagem(const char* campo) const;
    QString numeroRomaneio() const;

    MonitoramentoViagens& m_;
    PainelViagem& painel_;
};

// "Ç", "Ã" and "Õ" as "C", "A" and "O" (Trafegus' names and streets).
QString trocaLetrasTrafegus(const QString& texto);

// The trimmed street, "," and the trimmed number, within 50 characters: a longer one has its street
// first cut to its length (at most 49) less the number's length.
QString logradouroTrafegus(const QString& rua, const QString& numero);

}  // namespace monitoring
