#pragma once
// The export dialog of the report screens: a format ("Excel" or "PDF") and a path, then "&Salvar".

#include "C_Consult_Form5.h"
#include "campos_exportacao.h"

class TF_RelatorioExportar : public TF_Consult_Form5, public CamposExportacao {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

protected:
    void FormShow() override;
    // "&Salvar".
    void B_LocalizaClick() override;

private:
    TF_Print_Form5* F_Print_Form5 = nullptr;   // the export engine
};
