#pragma once
// The list of the accounting inconsistencies the host recorded, with the count of rows under it.

#include "C_Form5.h"

#include "db/query.h"
#include "report/data_source.h"
#include "report/report.h"

class QLabel;
class QTableView;

namespace platform::ui {
class QueryGridModel;
}  // namespace platform::ui

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Every column of TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO and DESCRICAO, the first 250
    // characters of DESCRICAO_ERRO; opened on creation.
    platform::db::Query Q_Inconsistencia;

    QToolButton* B_Imprime = nullptr;  // "&Imprime": the list on A4
    QTableView* cxGrid1 = nullptr;
    QLabel* cxGrid1Total = nullptr;  // footer under Empresa: "Total:" and the count of rows

    // Company name and period of the report header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The list on A4, over Q_Inconsistencia.
    platform::report::Report Relatorio;
    platform::report::Element* pplbEmpresa = nullptr;
    platform::report::Element* pplbPeriodo = nullptr;

protected:
    void FormShow() override;
    // Prints Relatorio (print dialog first).
    virtual void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void montaRelatorio();

    platform::ui::QueryGridModel* modelo_ = nullptr;
    platform::report::QueryDataSource dadosRelatorio_;
};
