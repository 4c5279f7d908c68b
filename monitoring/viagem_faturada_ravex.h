#pragma once
// The invoiced trip on Ravex 2.0 without a screen: a loading list sent as a trip with one delivery
// per order, one invoice record per active electronic invoice and one item record per invoice
// item. Each id that comes back is stored on its host row, so a repeated send sends only what is
// missing; the cancellation clears them all.

#include "monitoramento_viagens.h"

#include "db/query.h"

#include <QString>

namespace monitoring {

class ViagemFaturadaRavex {
public:
    explicit ViagemFaturadaRavex(MonitoramentoViagens& m);

    // "MonitoramentoRavex", for a Ravex 2.0 company only: Q_ViagemFaturada, Q_Entregas and
    // Q_NotasFiscais for (trip, company); anything else does nothing.
    void openQuerys(const QString& vProcesso);

    // The send of "Envia", after gate and authentication: the trip, its deliveries in loading
    // order, then its invoices with their items. Each step that fails ends the run.
    void enviar(double AIdAPI);

    bool localizarViagemFaturadaIdentificador(const QString& ARecurso, double AIdAPI);
    bool enviarViagemFaturada(const QString& ARecurso, double AIdAPI);
    bool localizarEntrega(const QString& ARecurso, double AIdAPI);
    bool enviarEntrega(const QString& ARecurso, double AIdAPI);
    // Sends the invoice of vSequencialNota, then its pending items.
    bool enviarNotasFiscais(const QString& ARecurso, double AIdAPI);
    bool enviarItensNotasFiscais(const QString& ARecurso, double AIdAPI);
    bool cancelarViagemFaturada(const QString& ARecurso, double AIdAPI);

    // The invoice and item the run stands on.
    double vSequencialNota = 0;
    double vSequencialItemNota = 0;

    // Each for (trip, company; a company of 0 is any company); a cancelled trip has no rows.
    platform::db::Query Q_ViagemFaturada;     // one row: the trip unless a transshipment or returned
    platform::db::Query Q_Entregas;           // its orders, by loading order descending
    platform::db::Query Q_NotasFiscais;       // its outgoing invoices with an active electronic invoice
    platform::db::Query Q_ItensNotasFiscais;  // the items of vSequencialNota

private:
    void abre(platform::db::Query& q);
    void abreItens();
    // Q_NotasFiscais on the row of vSequencialNota.
    void posicionaNota();
    // Sends the pending items of Q_ItensNotasFiscais; false when a send failed.
    bool percorreItens(double AIdAPI);
    // The trip's Ravex id, "0" when it has none.
    QString idMonitoramento() const;

    MonitoramentoViagens& m_;
};

}  // namespace monitoring
