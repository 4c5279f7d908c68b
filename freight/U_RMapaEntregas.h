#pragma once
// The delivery-map screen: company, period and optional loading lists; previews or prints the map.

#include "C_Print_Form5.h"
#include "mapa_entregas_consultas.h"
#include "mapa_entregas_relatorio.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace platform::ui {
class DateEdit;
}

class TF_RMapaEntregas : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RMapaEntregas(QWidget* parent = nullptr);
    ~TF_RMapaEntregas() override;

    QLabel* Label1 = nullptr;                       // "Empresa"
    QComboBox* cmbEmpresa = nullptr;                // the companies of Q_Empresa; the first entry is none
    QLabel* Label2 = nullptr;                       // "PerÍodo"
    platform::ui::DateEdit* edtDataInicial = nullptr;
    platform::ui::DateEdit* edtDataFinal = nullptr;
    QLabel* Label3 = nullptr;                       // "Romaneio"
    QPlainTextEdit* edtRomaneio = nullptr;          // one loading list per line; empty: all of the period
    QToolButton* btnRomaneio = nullptr;             // the loading-list lookup (F3 in the memo)
    QCheckBox* cbOrdemEntrega = nullptr;            // "Exibir Ordem Entrega"

    MapaEntregasConsultas Consultas;
    RelatorioMapaEntregas Relatorio;

    void btnRomaneioClick();
    void cbOrdemEntregaClick();

protected:
    void FormShow() override;
    // Both buttons: "&Visualiza" previews, "&Imprime" prints.
    void B_VisualizaClick(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender) override;
    bool FormKeyPress(QWidget* Sender, QKeyEvent* Key) override;
    // F3 clicks the lookup button; true when the key was used.
    bool edtRomaneioKeyDown(QKeyEvent* Key);

private:
    // Shows the refusal's message; `foca`: the field it names takes the focus.
    void recusa(const RecusaMapaEntregas& Recusa, bool foca);
    void preencheEmpresas();
};

extern TF_RMapaEntregas* F_RMapaEntregas;
