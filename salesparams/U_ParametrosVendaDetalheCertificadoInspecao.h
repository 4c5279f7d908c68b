#pragma once
// "Detalhes Observação Certificado Inspeção Sanitária": one observation printed on the company's
// sanitary-inspection certificates (the editor's Q_Certificado_Inspecao).

#include "C_DetailGridXE.h"

#include "ui/data_controls.h"

class TF_ParametrosVendaDetalheCertificadoInspecao : public TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheCertificadoInspecao(QWidget* parent = nullptr);

    platform::ui::DataLabel* DBText1 = nullptr;
    platform::ui::DataMemo* DBMemo1 = nullptr;
    platform::ui::DataMemo* DBMemo2 = nullptr;

protected:
    void FormShow() override;

private:
    platform::db::Query* ligada_ = nullptr;
};
