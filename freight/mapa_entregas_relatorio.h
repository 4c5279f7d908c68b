#pragma once
// The delivery map as a band report over the queries of MapaEntregasConsultas: per loading list a
// header with vehicle, driver and totals, per invoice the client's block and its items, and per
// loading list the summaries by product line and by collection kind with the signature lines.

#include "report/data_source.h"
#include "report/report.h"

class MapaEntregasConsultas;

class RelatorioMapaEntregas {
public:
    // Describes the report into `ppRelatorio` (which must outlive this object, as `consultas` must).
    RelatorioMapaEntregas(platform::report::Report& ppRelatorio, MapaEntregasConsultas& consultas);
    RelatorioMapaEntregas(const RelatorioMapaEntregas&) = delete;
    RelatorioMapaEntregas& operator=(const RelatorioMapaEntregas&) = delete;

    // The delivery-order box and its text are printed exactly when `exibe`.
    void ExibeOrdemEntrega(bool exibe);

    // The report's events.
    // Per print: the rows of the detail queries indexed by invoice and by loading list; once per
    // form: the current company's logo (none leaves the image empty).
    void ppRelatorioBeforePrint();
    // Per invoice: its items.
    void ppGroupHeaderBand1BeforePrint(const platform::report::PrintContext& contexto);
    // Per loading list: its summaries.
    void ppGroupFooterBand2BeforePrint(const platform::report::PrintContext& contexto);

    platform::report::Element* ppImage1 = nullptr;            // the company's logo
    platform::report::Element* ppShapeSequencial = nullptr;   // the delivery-order box
    platform::report::Element* ppdbtSequencial = nullptr;     // the delivery order

private:
    void descreveCabecalho();
    void descreveRomaneio(platform::report::Group& romaneio);
    void descreveNota(platform::report::Group& nota);
    void descreveItens();
    void descreveResumos(platform::report::Group& romaneio);
    void descreveRodape();

    platform::report::Report& relatorio_;
    platform::report::QueryDataSource dadosRelatorio_;
    platform::report::QueryDataSource dadosItens_;
    platform::report::QueryDataSource dadosResumoLinha_;
    platform::report::QueryDataSource dadosResumoCobranca_;
    platform::report::KeyRangeDataSource itensDaNota_;
    platform::report::KeyRangeDataSource resumoLinhaDoRomaneio_;
    platform::report::KeyRangeDataSource resumoCobrancaDoRomaneio_;
    bool logoCarregado_ = false;
};
