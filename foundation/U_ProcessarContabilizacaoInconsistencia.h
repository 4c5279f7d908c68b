#pragma once
// The list of the accounting inconsistencies the host recorded, with the count of rows under it.

#include "C_Form5.h"

#include "db/query.h"

class QLabel;
class QTableView;

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Every column of TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO and DESCRICAO, the first 250
    // characters of DESCRICAO_ERRO; opened on creation.
    platform::db::Query Q_Inconsistencia;

    QTableView* cxGrid1 = nullptr;
    QLabel* cxGrid1Total = nullptr;  // footer under Empresa: "Total:" and the count of rows

    // Company name and period of the report header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

protected:
    void FormShow() override;

private:
    class Modelo;
    Modelo* modelo_ = nullptr;
};
