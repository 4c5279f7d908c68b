#pragma once
// The plug-in's export dialog: the foundation's format and path on the consultation screen of the
// XE family, "&Salvar" its own button, and a TF_Print_FormXE as the export engine.

#include "C_Global_FormXE.h"
#include "campos_exportacao.h"

class TF_Print_FormXE;

class TF_RelatorioExportarXE : public TCF_Consult_FormXE, public CamposExportacao {
    Q_OBJECT
public:
    explicit TF_RelatorioExportarXE(QWidget* parent = nullptr);
    ~TF_RelatorioExportarXE() override;

    QToolButton* B_Localiza = nullptr;   // "&Salvar"

protected:
    void FormShow();
    // "&Salvar": the focused editor keeps the focus (no posting first).
    void B_LocalizaClick();

    void showEvent(QShowEvent* event) override;

private:
    TF_Print_FormXE* F_Print_FormXE = nullptr;   // the export engine, a window of its own
};
