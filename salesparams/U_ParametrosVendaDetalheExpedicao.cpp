/*
 * Shows two company lists in a grid with add and delete buttons, built on one shared base. The
 * base owns the query, the grid and the reopening, while each derived class supplies the SQL, the
 * table to update, the key and the hooks that number new rows. Control enters through abre, which
 * stores the company and opens the query; the insert hooks and the searches then read that stored
 * company, so abre has to run before anything is added. An addition posts a row and reopens the
 * list, because the columns shown come from joined tables the insert does not fill.
 */
#include "U_ParametrosVendaDetalheExpedicao.h"

#include "C_PesquisaGlobalXE.h"
#include "U_Global_Library.h"
#include "U_RotinasBancoXE.h"
#include "biblioteca_xe.h"

#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;

namespace {

// The code and description come from PRODUTO, while the key and company belong to the table being
// updated; the hidden key column is selected because deletion needs it.
constexpr auto kExcecoes = R"(SELECT P.CODIGO_PRODUTO, P.DESCRICAO, T.CODIGO_EMPRESA, T.SEQUENCIAL_PRODUTO,
       T.ID_PARAMETRO_EXPEDICAO_TENDAL
  FROM TARVO_VEN.PARAMETRO_EXPEDICAO_TENDAL T
 INNER JOIN TARVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO
 WHERE T.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY P.CODIGO_PRODUTO)";

// Carcass products not yet excepted for the company.
constexpr auto kProdutos = R"(SELECT P.CODIGO_PRODUTO AS "Código", P.DESCRICAO AS "Descrição"
  FROM TARVO_VEN.PRODUTO P
 WHERE P.TIPO_CLASSIFICACAO = 'CCO'
   AND NOT EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETRO_EXPEDICAO_TENDAL T
                    WHERE T.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
                      AND T.CODIGO_EMPRESA = :EMPRESA)
 ORDER BY P.CODIGO_PRODUTO)";

// Each filtra_ parameter switches its condition on or off: at 0 the first half is true and the
// flag is ignored, at 1 the flag must equal the permite_ value. With v_caixaria 1, filtra_caixaria
// is 1 and filtra_carne_osso is 0, so rows with PERMITE_CAIXARIA = 1 appear whatever their other
// flag holds.
constexpr auto kEstacoes = R"(SELECT E.ID_PARAMETRO_ESTACAO_EXPEDICAO, E.ID_PARAMETRO_BALANCA, E.CODIGO_EMPRESA,
       E.PERMITE_CARNE_COM_OSSO, E.PERMITE_CAIXARIA, B.ESTACAO, B.NOME_ALIAS
  FROM TARVO_VEN.PARAMETROS_ESTACAO_EXPEDICAO E
 INNER JOIN TARVO_PCP.PARAMETRO_BALANCA B ON B.ID_PARAMETRO_BALANCA = E.ID_PARAMETRO_BALANCA
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND (:filtra_carne_osso <> 1 OR E.PERMITE_CARNE_COM_OSSO = :permite_carne_com_osso)
   AND (:filtra_caixaria <> 1 OR E.PERMITE_CAIXARIA = :permite_caixaria)
 ORDER BY B.ESTACAO)";

// Workstations of the company not yet allowed for the kind (%1 its flag column).
constexpr auto kEstacoesLivres = R"(SELECT B.ESTACAO AS "Nome Computador", B.NOME_ALIAS AS "Estação de Trabalho",
       B.ID_PARAMETRO_BALANCA AS "Id"
  FROM TARVO_PCP.PARAMETRO_BALANCA B
 WHERE B.CODIGO_EMPRESA = :EMPRESA
   AND NOT EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETROS_ESTACAO_EXPEDICAO E
                    WHERE E.ID_PARAMETRO_BALANCA = B.ID_PARAMETRO_BALANCA
                      AND E.CODIGO_EMPRESA = :EMPRESA
                      AND E.%1 = 1)
 ORDER BY B.NOME_ALIAS)";

}  // namespace

// The query gets its connection here but no SQL; the derived constructors set that, so nothing may
// be opened at this point.
TF_ListaExpedicao::TF_ListaExpedicao(QWidget* parent, const QString& nome, const QString& caption, const QString& grupo)
    : TCF_DetailGridXE(parent), Lista(&Global_Library->DBXConnection()) {
    setObjectName(nome);
    setWindowTitle(caption);
    usaTiposXE(Lista);
    // New and save have no role here, since rows are added and removed through the two buttons
    // beside the grid.
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    auto* caixa = new QGroupBox(areaCliente());
    caixa->setObjectName(grupo);
    (new QVBoxLayout(areaCliente()))->addWidget(caixa);
    grade = new QTableView(caixa);
    grade->setObjectName(QStringLiteral("cxGrid1"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* modelo = new platform::ui::QueryGridModel(grade);
    modelo->setQuery(&Lista);
    grade->setModel(modelo);
    // Deletion acts on the query's current row, so the query's cursor has to follow the row
    // selected in the grid.
    platform::ui::followQueryCursor(*grade, *modelo);
    btnAdicionarProduto = new QToolButton(caixa);
    btnAdicionarProduto->setObjectName(QStringLiteral("btnAdicionarProduto"));
    btnAdicionarProduto->setText(QStringLiteral("+"));
    btnAdicionarProduto->setToolTip(QStringLiteral("Inclui Matéria-Prima"));
    btnExcluirProduto = new QToolButton(caixa);
    btnExcluirProduto->setObjectName(QStringLiteral("btnExcluirProduto"));
    btnExcluirProduto->setText(QStringLiteral("-"));
    btnExcluirProduto->setToolTip(QStringLiteral("Exclui Matéria-Prima"));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btnAdicionarProduto);
    botoes->addWidget(btnExcluirProduto);
    botoes->addStretch(1);
    auto* h = new QHBoxLayout(caixa);
    h->addWidget(grade, 1);
    h->addLayout(botoes);
    // The derived constructors wrap this handler instead of dropping it; without the reload the
    // model would not pick up the newly opened rows.
    Lista.AfterOpen = [modelo](Query&) { modelo->reload(); };
    // The call is virtual and resolved at the click, so it reaches the derived class's version
    // although it is connected in the base constructor.
    connect(btnAdicionarProduto, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnAdicionarProdutoClick(); }));
    connect(btnExcluirProduto, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnExcluirProdutoClick(); }));
}

void TF_ListaExpedicao::abre(const QVariant& empresa, bool somenteLeitura) {
    empresa_ = empresa;
    btnAdicionarProduto->setEnabled(!somenteLeitura);
    btnExcluirProduto->setEnabled(!somenteLeitura);
    reabre();
}

// Closing first makes the query run again with the current company. The add handlers also call
// this after posting, which fetches the joined names of the new row.
void TF_ListaExpedicao::reabre() {
    Lista.Close();
    Lista.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa_);
    Lista.Open();
}

void TF_ListaExpedicao::btnExcluirProdutoClick() {
    if (!Lista.Active() || Lista.IsEmpty())
        return;
    // No confirmation is asked before the row goes.
    Lista.Delete();
}

// ---- Weighing exceptions.

TF_ParametrosVendaDetalheExcecoes::TF_ParametrosVendaDetalheExcecoes(QWidget* parent)
    : TF_ListaExpedicao(parent, QStringLiteral("F_ParametrosVendaDetalheExcecoes"),
                        QStringLiteral("Confirmação de Peso na Expedição de Tendal - Exceções"),
                        QStringLiteral("gbProdutosConfirmacaoExpedicao")) {
    Lista.SQL().setText(QString::fromUtf8(kExcecoes));
    Lista.setUpdateTable(QStringLiteral("TARVO_VEN.PARAMETRO_EXPEDICAO_TENDAL"));
    Lista.setKeyFields({QStringLiteral("ID_PARAMETRO_EXPEDICAO_TENDAL")});
    // The capture copies the base handler before the assignment replaces it, so the reload still
    // happens. Hiding and captions follow that reload, because they work on the columns the model
    // has just taken from the query.
    Lista.AfterOpen = [this, anterior = Lista.AfterOpen](Query& q) {
        SetFlagField(q, {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO")}, {});
        anterior(q);
        auto* m = static_cast<platform::ui::QueryGridModel*>(grade->model());
        // Every listed column except the two named gets hidden: CODIGO_EMPRESA yields true,
        // DESCRICAO yields false and stays visible.
        for (const QString& campo : m->shownFields())
            m->setHidden(campo, campo != QLatin1String("CODIGO_PRODUTO") && campo != QLatin1String("DESCRICAO"));
        m->setCaption(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"));
        m->setCaption(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    };
    // Runs as part of Append, so the company and the key are in place before the add handler sets
    // the product.
    Lista.AfterInsert = [this](Query& q) {
        q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa_);
        q.FieldByName(QStringLiteral("ID_PARAMETRO_EXPEDICAO_TENDAL"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PARAMETRO_EXPEDICAO_TENDAL")));
    };
}

// The row is appended before the search opens, so each way out without a product has to cancel it,
// or the list would stay in insert state.
void TF_ParametrosVendaDetalheExcecoes::btnAdicionarProdutoClick() {
    Lista.Append();
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"), empresa_);
    QVariant produto;
    try {
        produto = F_PesquisaGlobalXE->Open(QString::fromUtf8(kProdutos), 1, 2, 1, pgWordSearch, {});
    } catch (...) {
        // Cancels the pending row, then passes the error on to the guard around the click.
        Lista.Cancel();
        throw;
    }
    if (produto.isNull()) {
        Lista.Cancel();
        return;
    }
    // The search is answered with a product code, but the table refers to products by
    // SEQUENCIAL_PRODUTO, so the code is translated first.
    Lista.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        .setValue(ConsultaValor(QStringLiteral("TARVO_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                                QStringLiteral("CODIGO_PRODUTO"), {}, produto));
    Lista.Post();
    reabre();
}

// ---- Expedition workstations.

TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao::TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao(QWidget* parent)
    : TF_ListaExpedicao(parent, QStringLiteral("F_ParametrosVendaDetalheEstacoesTrabalhoExpedicao"),
                        QStringLiteral("Estações de Trabalho - Expedição"), QStringLiteral("gbEstacoesTrabalho")) {
    Lista.SQL().setText(QString::fromUtf8(kEstacoes));
    Lista.setUpdateTable(QStringLiteral("TARVO_VEN.PARAMETROS_ESTACAO_EXPEDICAO"));
    Lista.setKeyFields({QStringLiteral("ID_PARAMETRO_ESTACAO_EXPEDICAO")});
    // The filters are worked out again at each opening, so v_caixaria must be set before abre. A
    // value of 1 selects boxed goods; any other value selects bone-in meat, giving 0, 0, 1, 1 in
    // the order below.
    Lista.BeforeOpen = [this](Query& q) {
        const bool caixaria = v_caixaria == 1;
        q.setParam(QStringLiteral("filtra_caixaria"), caixaria ? 1 : 0);
        q.setParam(QStringLiteral("permite_caixaria"), caixaria ? 1 : 0);
        q.setParam(QStringLiteral("filtra_carne_osso"), caixaria ? 0 : 1);
        q.setParam(QStringLiteral("permite_carne_com_osso"), caixaria ? 0 : 1);
    };
    // Chained like the handler of the exceptions list: flags, then the inherited reload, then
    // hiding and captions on the fresh columns.
    Lista.AfterOpen = [this, anterior = Lista.AfterOpen](Query& q) {
        SetFlagField(q, {QStringLiteral("ESTACAO"), QStringLiteral("NOME_ALIAS")}, {});
        anterior(q);
        auto* m = static_cast<platform::ui::QueryGridModel*>(grade->model());
        for (const QString& campo : m->shownFields())
            m->setHidden(campo, campo != QLatin1String("ESTACAO") && campo != QLatin1String("NOME_ALIAS"));
        m->setCaption(QStringLiteral("ESTACAO"), QStringLiteral("Nome Computador"));
        m->setCaption(QStringLiteral("NOME_ALIAS"), QStringLiteral("Estação de Trabalho"));
    };
    Lista.AfterInsert = [this](Query& q) {
        q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa_);
        q.FieldByName(QStringLiteral("ID_PARAMETRO_ESTACAO_EXPEDICAO"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_parametro_estacao_expedicao")));
    };
}

// The title depends on v_caixaria, which the opener can change after construction, so it is chosen
// at each show and replaces the constructor's caption.
void TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao::FormShow() {
    TF_ListaExpedicao::FormShow();
    setWindowTitle(v_caixaria == 1 ? QStringLiteral("Estações de Trabalho Permitidas - Caixaria")
                                   : QStringLiteral("Estações de Trabalho Permitidas - Carne com Osso"));
}

// The search comes before Append here, so giving up leaves no pending row to cancel.
void TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao::btnAdicionarProdutoClick() {
    const bool caixaria = v_caixaria == 1;
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"), empresa_);
    // A column name cannot be a bound parameter, so it is put into the text; it comes from two
    // fixed literals.
    const QVariant id = F_PesquisaGlobalXE->Open(
        QString::fromUtf8(kEstacoesLivres).arg(caixaria ? QStringLiteral("PERMITE_CAIXARIA") : QStringLiteral("PERMITE_CARNE_COM_OSSO")),
        3, 2, 1, pgWordSearch, {});
    if (id.isNull())
        return;
    Lista.Append();
    Lista.FieldByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setValue(id);
    // Both flags start at 0 so that neither stays null, then the one for the current kind becomes
    // 1. With v_caixaria 1 the row gets PERMITE_CAIXARIA 1 and PERMITE_CARNE_COM_OSSO 0. A
    // workstation allowed for both kinds can therefore have two rows, one per list.
    Lista.FieldByName(QStringLiteral("PERMITE_CAIXARIA")).setValue(0);
    Lista.FieldByName(QStringLiteral("PERMITE_CARNE_COM_OSSO")).setValue(0);
    Lista.FieldByName(caixaria ? QStringLiteral("PERMITE_CAIXARIA") : QStringLiteral("PERMITE_CARNE_COM_OSSO")).setValue(1);
    Lista.Post();
    reabre();
}
