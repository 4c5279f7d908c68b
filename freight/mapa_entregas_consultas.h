#pragma once
// The delivery map without its screen: the queries it reads, and the checks of the period and of
// the loading lists typed in the memo (which fill the IN-list under key 1).

#include "core/error.h"
#include "db/query.h"
#include "core/message_kind.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

// The IN-list key of the loading lists chosen on the delivery map.
constexpr int kChaveRomaneios = 1;

// A refusal of the screen's checks: the message, how it is shown, and the field that takes the
// focus afterwards.
class RecusaMapaEntregas : public platform::Error {
public:
    enum class Campo { Nenhum, DataInicial, DataFinal, Romaneio };

    RecusaMapaEntregas(const QString& mensagem, platform::MessageKind tipo, Campo campo);
    ~RecusaMapaEntregas() override;

    platform::MessageKind tipo() const { return tipo_; }
    Campo campo() const { return campo_; }

private:
    platform::MessageKind tipo_;
    Campo campo_;
};

// Both dates filled (else `semDatas`, focus on the initial date) and the final one not before the
// initial one (focus on the final date); information messages.
void VerificaPeriodo(const QDate& DataInicial, const QDate& DataFinal, const QString& semDatas);

// The SQL of the loading-list lookup: the lists of the company (none or 0: every company the user
// may work with) and of the period that have outgoing invoices.
QString SqlPesquisaRomaneio(const QVariant& Empresa, const QDate& DataInicial, const QDate& DataFinal);

class MapaEntregasConsultas {
public:
    MapaEntregasConsultas();
    MapaEntregasConsultas(const MapaEntregasConsultas&) = delete;
    MapaEntregasConsultas& operator=(const MapaEntregasConsultas&) = delete;

    platform::db::Query Q_Empresa;         // CODIGO_EMPRESA, RAZAO_SOCIAL ("01 - NAME")
    platform::db::Query Q_ValidaRomaneio;  // a loading list of the period
    platform::db::Query Q_Relatorio;       // one row per outgoing invoice of each loading list
    // The detail queries hold the rows of every loading list of the report; their rows come by
    // invoice / loading list.
    platform::db::Query Q_Itens;           // invoice items, compositions broken down
    platform::db::Query Q_ResumoLinha;     // the items of each loading list by product line
    platform::db::Query Q_ResumoCobranca;  // the items of each loading list by collection kind, and totals

    // Called with each query just before it opens.
    std::function<void(const platform::db::Query&)> AoAbrir;

    // The companies the user may work with.
    void AbreEmpresas();

    // Clears the IN-list of the loading lists and fills it from the memo's lines (blank lines
    // skipped); each must be a loading list of the period. Returns the flag for "every loading list
    // of the period": 1 when the memo is empty, else 0. A line that is no such loading list (or no
    // number) is refused with "Romaneio (<line>) não cadastrado no periodo!".
    int PreparaRomaneios(const QString& Memo, const QDate& DataInicial, const QDate& DataFinal);

    // The report's rows and, in one opening each, the detail queries over all its loading lists.
    // Empresa: the company's code, or null for every company the user may work with.
    void AbreRelatorio(const QVariant& Empresa, const QDate& DataInicial, const QDate& DataFinal, int TodosRomaneios);

private:
    void abre(platform::db::Query& q);
};
