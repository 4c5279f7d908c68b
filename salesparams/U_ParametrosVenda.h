#pragma once
// "Parâmetros Módulo de Vendas": the parameter rows of the companies the user may see, and the
// buttons that open the record editor on a new or the current row, or delete it.

#include "C_EntryGridXE.h"

#include "ui/query_grid_model.h"

class QTableView;

class TF_ParametrosVenda : public TCF_EntryGridXE {
    Q_OBJECT
public:
    explicit TF_ParametrosVenda(QWidget* parent = nullptr);

    QTableView* cxGridParametros = nullptr;
    platform::ui::QueryGridModel cxGridParametrosDBTV;
    // The row's observation, read and written directly beside MainTable.
    platform::db::Query Q_ObservacaoBloqueioDevolucao;

    void btnLocalizaClick();
    void btnNovoClick();
    void btnAlteraClick();
    void btnExcluiClick();
    // The host's configuration bills by method M.
    bool Fn_CalculoFaturamentoMetodoM();
    // The checks, derived values and jobs of a save, through the open editor when there is one.
    void MainTableBeforePost();

protected:
    void FormShow() override;
    void MainTableAfterOpen(platform::db::Query& DataSet) override;
    // The values a new row starts with.
    void MainTableAfterInsert(platform::db::Query& DataSet);
    void Q_ObservacaoBloqueioDevolucaoBeforeOpen(platform::db::Query& DataSet);
};
extern TF_ParametrosVenda* F_ParametrosVenda;
