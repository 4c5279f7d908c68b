#pragma once
// The lookup dialog of report filters: several rows can be marked and come back together, and a
// 0/1 active-flag column can filter the list.
//
// The caller fills parametrosPesquisa and calls Open. For several marks the caller's SQL gives a
// numeric SEL column (0 or 1) first: it seeds the mark column, whose marks then live only in the
// grid and are never written anywhere.
//
//     F_PesquisaGlobal5Report->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM ...";
//     F_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao = true;
//     if (const auto codigos = F_PesquisaGlobal5Report->Open())   // none: cancelled or failed
//         ...

#include "C_PesquisaGlobal.h"

#include "ui/query_grid_model.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class QCheckBox;

struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;      // 1-based among the caller's columns
    QVariant DefaultField = 2;     // 1-based among the searchable columns
    QVariant DefaultOperator = 3;  // "Contendo"
    QString nomeCampoAtivo;        // the active-flag column (1 = active); a plain identifier
    pgStyle Style = pgWordSearch;  // kept for the caller; the search panel is always shown
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public PesquisaPorColuna {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;

    // The chosen values as text: the marked rows in the query's order (or the only row), or the current
    // row without multiple selection. None when the user cancels or anything fails; never raises.
    // The parameters are reset afterwards.
    std::optional<QStringList> Open();

    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void FormCloseQuery();
    void FormCreate();
    // How a row is drawn: red while the active filter is on and its flag is not 1, else black.
    platform::ui::RowStyle cxGrid1DBTableView1CustomDrawCell(int row) const;

protected:
    void Busca() override { B_LocalizaClick(); }
    void FormShow() override;
    void GradeDblClick() override { cxGrid1DBTableView1DblClick(); }
    void ajustaColunas() override;
    void done(int result) override;

private:
    std::optional<QStringList> abreEExibe();
    void montaConsulta();
    void AbreConsulta();
    void LimpaParametros();

    bool filtroAtivo_ = false;
    QString campoAtivo_;
    int pesquisaveis_ = 0;
};
