#pragma once
// "Detalhe Vendas  Histórico Dados Adicionais": the versions of the company's DANFE additional data
// in the host's change log; the chosen version goes back into the editor's memo, unsaved.

#include "C_DetailGridXE.h"

class QTableView;
namespace platform::ui {
class QueryGridModel;
}

class TF_ParametrosVendaDetalheHistoricoDadosAdicionais : public TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVendaDetalheHistoricoDadosAdicionais(QWidget* parent = nullptr);

    platform::db::Query Q_historico;
    QTableView* cxGrid1 = nullptr;

    // Reopens the history of the company (`EMPRESA`, its code as text).
    void abre(const QString& empresa);
    void B_GravaClick() override;
    void cxGrid1DBTableView1DblClick();

private:
    platform::ui::QueryGridModel* modelo_ = nullptr;
};
