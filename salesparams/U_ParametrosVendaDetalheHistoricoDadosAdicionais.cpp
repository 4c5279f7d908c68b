/*
 * Lists the logged versions of one company's additional data and hands the chosen one back to the
 * editor form. abre opens the history for a company, and the grid's selection decides the current
 * row. The inherited save button is reused to return the text: B_GravaClick passes it to
 * F_ParametrosVendaDetalhe and closes, so that form must exist by then.
 */
#include "U_ParametrosVendaDetalheHistoricoDadosAdicionais.h"

#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"

#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The log identifies the row by a text key, so company "12" matches 'CODIGO_EMPRESA: 12' exactly.
// The newest change comes first. VERSAO carries the full text, VALOR_ANTERIOR its first 255
// characters.
constexpr auto kHistorico = R"(SELECT USUARIO, DATA_ALTERACAO, SUBSTR(VALOR_ATUAL, 1, 255) AS VALOR_ANTERIOR,
       VALOR_ATUAL AS VERSAO
  FROM TARVO.PARAMETRO_LOG
 WHERE NOME_TABELA = 'TARVO_VEN.PARAMETROS'
   AND NOME_CAMPO = 'DADOS_ADICIONAIS_DANFE'
   AND CHAVE_TABELA = 'CODIGO_EMPRESA: ' || :EMPRESA
 ORDER BY DATA_ALTERACAO DESC)";

}  // namespace

TF_ParametrosVendaDetalheHistoricoDadosAdicionais::TF_ParametrosVendaDetalheHistoricoDadosAdicionais(QWidget* parent)
    : TCF_DetailGridXE(parent), Q_historico(&Global_Library->DBXConnection(), QString::fromUtf8(kHistorico)) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheHistoricoDadosAdicionais"));
    setWindowTitle(QStringLiteral("Detalhe Vendas  Histórico Dados Adicionais"));
    B_Novo->hide();
    Novo1->setVisible(false);
    // The save button stores nothing here; its new label states what B_GravaClick does instead.
    B_Grava->setText(QStringLiteral("&Retornar Observação para o Valor Selecionado"));
    B_Grava->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* corpo = new QVBoxLayout(areaCliente());
    cxGrid1 = new QTableView(areaCliente());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // Only the version's memo opens (a click on the chosen cell or F2); a double click returns it.
    cxGrid1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    modelo_ = new platform::ui::QueryGridModel(cxGrid1);
    modelo_->setQuery(&Q_historico);
    cxGrid1->setModel(modelo_);
    cxGrid1->setItemDelegate(new platform::ui::QueryGridDelegate(cxGrid1));
    platform::ui::followQueryCursor(*cxGrid1, *modelo_);
    corpo->addWidget(cxGrid1, 1);
    connect(cxGrid1, &QTableView::doubleClicked, this,
            platform::ui::guarded(this, [this] { cxGrid1DBTableView1DblClick(); }));
    // Column settings are applied again after each reload. The shortened text is hidden because
    // VERSAO shows the same value in full.
    Q_historico.AfterOpen = [this](platform::db::Query&) {
        modelo_->reload();
        modelo_->setHidden(QStringLiteral("VALOR_ANTERIOR"));
        modelo_->setCaption(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
        modelo_->setCaption(QStringLiteral("DATA_ALTERACAO"), QStringLiteral("Data Alteração"));
        modelo_->setCaption(QStringLiteral("VERSAO"), QStringLiteral("Versão Anterior"));
        modelo_->setColumnEditor(QStringLiteral("VERSAO"), platform::ui::ColumnEditor::MemoView);
    };
}

// Closing first lets the same form be used for another company.
void TF_ParametrosVendaDetalheHistoricoDadosAdicionais::abre(const QString& empresa) {
    Q_historico.Close();
    Q_historico.setParam(QStringLiteral("EMPRESA"), empresa);
    Q_historico.Open();
}

// The chosen version into the editor's memo; on an empty history nothing changes.
void TF_ParametrosVendaDetalheHistoricoDadosAdicionais::B_GravaClick() {
    if (!Q_historico.Active() || Q_historico.IsEmpty())
        return;
    const QVariant versao = Q_historico.FieldByName(QStringLiteral("VERSAO")).Value();
    // A null version is passed as an empty text, which clears the editor's field.
    F_ParametrosVendaDetalhe->escreve(QStringLiteral("DADOS_ADICIONAIS_DANFE"),
                                      versao.isNull() ? QString() : versao.toString());
    close();
}

// Going through the button gives a double click the same path as pressing it, and does nothing
// while the button is disabled.
void TF_ParametrosVendaDetalheHistoricoDadosAdicionais::cxGrid1DBTableView1DblClick() { B_Grava->click(); }
