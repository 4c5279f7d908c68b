// Tab "Pedido": the order switches of the upper panel and the sub-tabs of `pgPedidos` (Pedido WEB,
// Tabela de Preço, Custo Produto, Sintegra, Cancelamento Pedido, Data Entrega, Campanha Venda,
// Horário Digitação, Fechamento Pedido, Forma Expedição), with their detail lists written at once
// and their checks on save.
#include "aba_pedido.h"

#include "C_PesquisaGlobalXE.h"
#include "RotinasXE.h"
#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheExcecoesHorario.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "listas_detalhe.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "transacao_propria.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QAbstractItemDelegate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// The window count keeps the single rows, so each table sharing a number is listed and not just
// the number. Suppose companies 1 and 2 both have a table 5. With :descentralizada = 0 the count
// is 2 and both are returned; with 1 and company 1 the count is 1 and nothing is. The ordering
// puts tables with the same number next to each other.
constexpr auto kTabelasRepetidas = R"(SELECT /*PRG#4512*/ T.NUMERO_TABELA || ' - ' || T.DESCRICAO AS TABELA
  FROM (SELECT NUMERO_TABELA, DESCRICAO, SEQUENCIAL_TABELA_PRECO,
               COUNT(*) OVER (PARTITION BY NUMERO_TABELA) AS QUANTIDADE
          FROM TARVO_VEN.TABELA_PRECO
         WHERE (:descentralizada = 0 OR CODIGO_EMPRESA = :codigo_empresa)) T
 WHERE T.QUANTIDADE > 1
 ORDER BY T.NUMERO_TABELA, T.SEQUENCIAL_TABELA_PRECO)";

constexpr auto kEspeciesCobranca = R"(SELECT /*PRG#4512*/ ID_ESPECIE_COBRANCA AS "Espécie Cobrança", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.ESPECIE_COBRANCA)";

constexpr auto kIndices = R"(SELECT /*PRG#4512*/ CODIGO_INDICE, DESCRICAO
  FROM TARVO_FIN.INDICE)";

// Used by both the SMS and the short-link lookups. It does not separate kinds of integration, so
// both searches offer the same rows.
constexpr auto kIntegracoes = R"(SELECT ID_INTEGRACAO_API AS "Código", NOME AS "Descrição"
  FROM TARVO_MAT.INTEGRACAO_API
 ORDER BY NOME)";

// The process number 7 is repeated in kAutoTextoLiberacao and in the condition set by `estrita` in
// abaPedido. The three must agree, or a text could be offered by the search and then refused.
constexpr auto kAutoTextos = R"(SELECT ID_AUTO_TEXTO AS "Código", NOME AS "Nome"
  FROM TARVO.AUTO_TEXTO
 WHERE ID_PROCESSO_NOTIFICACAO = 7
 ORDER BY NOME)";

// Probe for save step 42.2: a row means that the chosen text still exists and belongs to the right
// process.
constexpr auto kAutoTextoLiberacao =
    R"(SELECT 1 FROM TARVO.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = 7 AND ID_AUTO_TEXTO = :VALOR)";

// The agent's name comes from the join and is not part of the written table, so montaCancelamento
// names it as a separate column. The company bind is spelled :codigo_empresa here, and form-show
// step 8 passes that spelling when it reopens the list.
constexpr auto kExcecoesAgente = R"(SELECT E.ID_PARAMETROS_EXCECAO_AGT_CAN, E.CODIGO_EMPRESA, E.CODIGO_REPRESENTANTE,
       R.NOME_FANTASIA, E.DIAS_CANCELAMENTO
  FROM TARVO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN E
 INNER JOIN TARVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = E.CODIGO_REPRESENTANTE
 WHERE E.CODIGO_EMPRESA = :codigo_empresa
 ORDER BY E.CODIGO_REPRESENTANTE)";

// Leaves out agents that already have an exception in the company, which keeps the list at one row
// per agent. No column is taken from V_ENTIDADE; the join just drops agents without an entity row.
constexpr auto kAgentesSemExcecao = R"(SELECT R.CODIGO_REPRESENTANTE AS "Código", R.NOME_FANTASIA AS "Nome"
  FROM TARVO_FIN.REPRESENTANTE R
 INNER JOIN TARVO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE
 WHERE NOT EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN X
                    WHERE X.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE
                      AND X.CODIGO_EMPRESA = :EMPRESA)
 ORDER BY R.CODIGO_REPRESENTANTE)";

// One set of the time table: the general rows when both keys are 0, else a region's or a line's.
constexpr auto kHorariosDataEntrega = R"(SELECT DISTINCT D.ID_PARAMETROS_DT_ENTREGA_PED, D.CODIGO_EMPRESA, D.DIA_SEMANA,
       D.ATE_HORARIO, D.ATE_NUMERO_DIAS, D.APOS_HORARIO, D.APOS_NUMERO_DIAS,
       D.SEQUENCIAL_REGIAO_VENDA, D.SEQUENCIAL_LINHA,
       SUBSTR(TARVO.CONVERTE_NUMERO_EM_HORAS(D.ATE_HORARIO), 1, 5) DESC_ATE_HORARIO,
       SUBSTR(TARVO.CONVERTE_NUMERO_EM_HORAS(D.APOS_HORARIO), 1, 5) DESC_APOS_HORARIO,
       DECODE(D.DIA_SEMANA, 1, 'Domingo', 2, 'Segunda-Feira', 3, 'Terça-Feira', 4, 'Quarta-Feira',
              5, 'Quinta-Feira', 6, 'Sexta-Feira', 7, 'Sábado') DESCRICAO_SEMANA
  FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED D
 WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND ((:SEQUENCIAL_LINHA = 0 AND :SEQUENCIAL_REGIAO_VENDA = 0
         AND D.SEQUENCIAL_LINHA IS NULL AND D.SEQUENCIAL_REGIAO_VENDA IS NULL)
     OR (:SEQUENCIAL_REGIAO_VENDA > 0 AND D.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA
         AND D.SEQUENCIAL_LINHA IS NULL)
     OR (:SEQUENCIAL_LINHA > 0 AND D.SEQUENCIAL_LINHA = :SEQUENCIAL_LINHA
         AND D.SEQUENCIAL_REGIAO_VENDA IS NULL))
 ORDER BY D.DIA_SEMANA)";

// The tabs: "Geral", then the regions with rows by name, then the lines with rows by description.
constexpr auto kAbasDataEntrega = R"(SELECT INDICE, CHAVE, DESCRICAO FROM (
SELECT 0 AS INDICE, 0 AS CHAVE, 'Geral' AS DESCRICAO FROM DUAL
UNION ALL
SELECT ROW_NUMBER() OVER (ORDER BY R.NOME), R.SEQUENCIAL_REGIAO_VENDA, R.NOME
  FROM TARVO_FIN.REGIAO_VENDA R
 WHERE EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED D
                WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA
                  AND D.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA)
UNION ALL
SELECT ROW_NUMBER() OVER (ORDER BY L.DESCRICAO), L.SEQUENCIAL_LINHA, L.DESCRICAO
  FROM TARVO_VEN.LINHA L
 WHERE EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED D
                WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA
                  AND D.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA))
 ORDER BY INDICE)";

// A count returns one row even when nothing matches, so insereLinhasGerais can read the first
// field without testing for an empty result.
constexpr auto kTemLinhasGerais = R"(SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND SEQUENCIAL_REGIAO_VENDA IS NULL)";

// The general rows serve as the template for a new exception: adicionaExcecaoDataEntrega copies
// them under the key of the chosen region or line.
constexpr auto kLinhasGerais = R"(SELECT DIA_SEMANA, ATE_HORARIO, ATE_NUMERO_DIAS, APOS_HORARIO, APOS_NUMERO_DIAS
  FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND SEQUENCIAL_REGIAO_VENDA IS NULL
   AND SEQUENCIAL_LINHA IS NULL
 ORDER BY DIA_SEMANA)";

// Serves the general rows as well as the exceptions. General rows leave both the region and the
// line null, while an exception fills exactly one of them. The texts of the grid are not stored,
// since kHorariosDataEntrega derives them from the numeric times.
constexpr auto kInsereHorario = R"(INSERT INTO TARVO_VEN.PARAMETROS_DT_ENTREGA_PED
  (ID_PARAMETROS_DT_ENTREGA_PED, CODIGO_EMPRESA, DIA_SEMANA, ATE_HORARIO, ATE_NUMERO_DIAS, APOS_HORARIO,
   APOS_NUMERO_DIAS, SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_LINHA)
VALUES (:ID, :CODIGO_EMPRESA, :DIA_SEMANA, :ATE_HORARIO, :ATE_NUMERO_DIAS, :APOS_HORARIO, :APOS_NUMERO_DIAS,
        :SEQUENCIAL_REGIAO_VENDA, :SEQUENCIAL_LINHA))";

// Returns CODIGO_LINHA, whereas the time table stores SEQUENCIAL_LINHA. The caller therefore has
// to translate the result, which is not needed for regions.
constexpr auto kLinhasSemExcecao = R"(SELECT L.CODIGO_LINHA AS "Código", L.DESCRICAO AS "Descrição"
  FROM TARVO_VEN.LINHA L
 WHERE NOT EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED D
                    WHERE D.CODIGO_EMPRESA = :EMPRESA AND D.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA)
 ORDER BY L.DESCRICAO)";

// The code returned here is already the key stored in the time table. Regions belong to a company,
// so the company is tested on the region as well as on its existing exceptions.
constexpr auto kRegioesSemExcecao = R"(SELECT R.SEQUENCIAL_REGIAO_VENDA AS "Código", R.NOME AS "Descrição"
  FROM TARVO_FIN.REGIAO_VENDA R
 WHERE R.CODIGO_EMPRESA = :EMPRESA
   AND NOT EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED D
                    WHERE D.CODIGO_EMPRESA = :EMPRESA AND D.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA)
 ORDER BY R.NOME)";

// The raw times are kept beside the formatted ones: verificaExcecaoHorario compares the raw
// values, and the grid shows the HH24:MI texts.
constexpr auto kExcecoesHorario = R"(SELECT E.ID_USUARIO_EXCECAO_HORARIO, E.CODIGO_EMPRESA, E.USUARIO, E.HORARIO_INICIAL,
       E.HORARIO_FINAL, TO_CHAR(E.HORARIO_INICIAL, 'HH24:MI') DESC_HORARIO_INICIAL,
       TO_CHAR(E.HORARIO_FINAL, 'HH24:MI') DESC_HORARIO_FINAL
  FROM TARVO_VEN.USUARIO_EXCECAO_HORARIO E
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY E.USUARIO)";

// Staff users not yet in a list of the company; `apara` leaves out blank names.
QString usuariosForaDaLista(const QString& tabela, bool apara) {
    // With `apara` a name of blanks is left out too, because Oracle turns the trimmed empty text
    // into null; without it such a name would be listed. Table name and condition are inserted as
    // text, and the company stays a bind parameter. The table needs the columns USUARIO and
    // CODIGO_EMPRESA.
    return QStringLiteral("SELECT F.USERNAME AS \"Usuário\"\n"
                          "  FROM TARVO_RH.FUNCIONARIO F\n"
                          " WHERE %1\n"
                          "   AND NOT EXISTS (SELECT 1 FROM %2 X\n"
                          "                    WHERE X.USUARIO = F.USERNAME\n"
                          "                      AND X.CODIGO_EMPRESA = :EMPRESA)\n"
                          " ORDER BY F.USERNAME")
        .arg(apara ? QStringLiteral("TRIM(F.USERNAME) IS NOT NULL") : QStringLiteral("F.USERNAME IS NOT NULL"), tabela);
}

const QString kAba = QStringLiteral("TabSheet7");

// The literals carry accented captions and SQL aliases in UTF-8, so they are decoded as such.
QString s(const char* t) { return QString::fromUtf8(t); }

// Covers both changing an existing row and filling a new one. The callers use it to decide whether
// there is a pending row to post or to check.
bool editando(const Query& q) { return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert; }

// Plain statements in a transaction of their own.
template <class F>
void emBloco(F&& trabalho) {
    // Statements passed in one call share one transaction, which is why the time-table code hands
    // over a whole set of rows and not one insert at a time. These changes do not wait for the
    // editor's own save.
    emTransacaoPropria(Global_Library->DBXConnection(), std::forward<F>(trabalho));
}

// The object name matters as much as the text: ed.controle and the enabling rules find the button
// by it.
QToolButton* botao(QWidget* pai, const QString& nome, const QString& texto) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    return b;
}

// Leaving a cell editor (Tab, Enter) posts the row being edited.
void postaAoEditar(TF_ParametrosVendaDetalhe& ed, const QString& grade, Query& q) {
    // The connection is queued so that the view finishes closing the cell editor before the row is
    // posted. It needs the grid to exist already, and `q` is held by reference, so the dataset
    // must live as long as the connection.
    QObject::connect(ed.controle<QTableView>(grade)->itemDelegate(), &QAbstractItemDelegate::closeEditor, &ed,
                     platform::ui::guarded(&ed, [&q] {
                         // The signal also arrives when nothing was changed, for example on
                         // Escape, and then there may be no edit to post. Rows being inserted are
                         // left alone too; incluiExcecaoAgente posts those itself.
                         if (q.State() == DataSetState::Edit)
                             q.Post();
                     }),
                     Qt::QueuedConnection);
}

// ---- Cancelamento Pedido.

void saiHorarioCancelamento(TF_ParametrosVendaDetalhe& ed) {
    // The time is kept twice, as text for the field and as a number for the job, and both are
    // brought into line when the field loses the focus. Placeholders are filled first: "2_:3_"
    // becomes "20:30" and "__:__" becomes "00:00", which is accepted. An empty text stays empty
    // and is refused.
    auto* edit = ed.controle<platform::ui::DataEdit>(QStringLiteral("edtHorarioCancelamentoPedido"));
    const QString texto = horaCompleta(edit->displayText());
    if (!horaValida(texto)) {
        dialogs().message(MessageKind::Error, mensagens::HoraInvalida, {Button::Ok});
        // Leaves before either column is written, so the row keeps its previous text and number.
        throw platform::Abort();
    }
    // Written back just when the completed text differs, so merely passing through the field does
    // not touch the row.
    if (edit->displayText() != texto) {
        edit->setText(texto);
        ed.escreve(QStringLiteral("DESC_HR_EXECUCAO_CANCEL_PED"), texto);
    }
    const double valor = ConverteHorasEmNumero(texto);
    const auto campo = ed.linha().FieldByName(QStringLiteral("HR_EXECUCAO_JOB_CANCEL_PEDIDO"));
    // The null test comes first so that an empty column is filled whatever the time converts to,
    // even zero. An equal value is not written again.
    if (campo.IsNull() || campo.AsFloat() != valor)
        ed.escreve(QStringLiteral("HR_EXECUCAO_JOB_CANCEL_PEDIDO"), valor);
}

void incluiExcecaoAgente(TF_ParametrosVendaDetalhe& ed) {
    // The search form is shared, so its company parameter has to be set for this query before it
    // is opened.
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"), ed.empresa());
    const QVariant agente = F_PesquisaGlobalXE->Open(s(kAgentesSemExcecao), 1, 2, 1, pgWordSearch, {});
    // A null result means that no agent was chosen. Returning before Append avoids leaving an
    // unfinished row in the list.
    if (agente.isNull())
        return;
    Query& q = ed.detalhe(QStringLiteral("Q_ExcecaoPorAgenteVendas"));
    // Append runs the AfterInsert handler from montaCancelamento, which supplies the key, the
    // company and 0 days. Only the agent is set here, and Post then runs AfterPost, which writes
    // the row to the database.
    q.Append();
    q.FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(agente);
    // The name normally comes from the join in kExcecoesAgente, which a new row has not been
    // through, so it is looked up to show in the grid straight away.
    q.FieldByName(QStringLiteral("NOME_FANTASIA"))
        .setValue(ConsultaValor(QStringLiteral("TARVO_FIN.REPRESENTANTE"), QStringLiteral("NOME_FANTASIA"),
                                QStringLiteral("CODIGO_REPRESENTANTE"), {}, agente));
    q.Post();
}

void excluiExcecaoAgente(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(QStringLiteral("Q_ExcecaoPorAgenteVendas"));
    // With a closed or empty list there is no current row to delete, so the user is not even
    // asked.
    if (!q.Active() || q.IsEmpty())
        return;
    if (dialogs().message(MessageKind::Confirmation, mensagens::DesejaExcluir, {Button::Yes, Button::No}) != Button::Yes)
        return;
    q.Delete();
    // Deleting does not go through Post, so the AfterPost handler is of no help here and the
    // change has to be applied explicitly.
    aplicaAgora(q);
}

// Prepares the dataset first, then builds the grid and buttons on it. The names given to the group
// and the two buttons are targets of the CancelarAutPedidos rule, so they must exist before that
// rule is applied in form-show step 21.
void montaCancelamento(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(QStringLiteral("Q_ExcecaoPorAgenteVendas"));
    // NOME_FANTASIA is named apart because it belongs to REPRESENTANTE and cannot be written to
    // the exception table.
    listaGravavel(q, kExcecoesAgente, QStringLiteral("TARVO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN"),
                  QStringLiteral("ID_PARAMETROS_EXCECAO_AGT_CAN"), {QStringLiteral("NOME_FANTASIA")});
    // Gives each new row what the user does not enter. The handler keeps a reference to the editor
    // and asks for the company when a row is inserted, so it uses the company being edited at that
    // time.
    q.AfterInsert = [&ed](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_PARAMETROS_EXCECAO_AGT_CAN"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PARAMETROS_EXCECAO_AGT_CAN")));
        ds.FieldByName(QStringLiteral("DIAS_CANCELAMENTO")).setValue(0);
        ds.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(ed.empresa());
    };
    // This is where an edit typed in the grid reaches the database: postaAoEditar posts the row,
    // and the post triggers this handler.
    q.AfterPost = [](Query& ds) { aplicaAgora(ds); };

    QWidget* pagina = ed.controle(QStringLiteral("tsCancelamentoPedido"));
    auto* grupo = new QGroupBox(QStringLiteral("Exceção por Agente de Venda"), pagina);
    grupo->setObjectName(QStringLiteral("grbExcecaoAgentes"));
    pagina->layout()->addWidget(grupo);
    // Only the number of days has an editor. To change the agent of an exception, the user deletes
    // the row and adds another, which goes through the search and its test for duplicates.
    gradeDetalhe(grupo, QStringLiteral("grdExcecaoAgentes"), q,
                         {{QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("Código")},
                          {QStringLiteral("NOME_FANTASIA"), QStringLiteral("Razão Social")},
                          {QStringLiteral("DIAS_CANCELAMENTO"), QStringLiteral("Dias Cancelamento"),
                           platform::ui::ColumnEditor::Number}});
    postaAoEditar(ed, QStringLiteral("grdExcecaoAgentes"), q);
    auto* inclui = botao(grupo, QStringLiteral("btnIncluiExcecaoAgente"), QStringLiteral("+"));
    auto* exclui = botao(grupo, QStringLiteral("btnExcluiExcecaoAgente"), QStringLiteral("-"));
    auto* h = new QHBoxLayout(grupo);
    // The grid takes the spare width, and the stretch added after the buttons keeps them at the
    // top.
    h->addWidget(ed.controle(QStringLiteral("grdExcecaoAgentes")), 1);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(inclui);
    botoes->addWidget(exclui);
    botoes->addStretch(1);
    h->addLayout(botoes);
    QObject::connect(inclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { incluiExcecaoAgente(ed); }));
    QObject::connect(exclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { excluiExcecaoAgente(ed); }));
    // Attached to the exit of the field, not to each key, so a half-typed time is not judged while
    // the user is still writing it.
    ed.controle<platform::ui::DataEdit>(QStringLiteral("edtHorarioCancelamentoPedido"))->dataLink().OnExit =
        [&ed](QWidget*) { saiHorarioCancelamento(ed); };
}

// ---- Data Entrega.

Query& horarios(TF_ParametrosVendaDetalhe& ed) { return ed.detalhe(QStringLiteral("Q_TabelaHorariosDataEntrega")); }
// Holds one row per tab: INDICE is the position on the tab bar and CHAVE the region or line key,
// with 0 for "Geral". chaveDaAba and CarregaAbasDataEntrega depend on the positions matching the
// bar.
Query& abasDataEntrega(TF_ParametrosVendaDetalhe& ed) { return ed.detalhe(QStringLiteral("Q_DescricaoAbaDataEntrega")); }
QTabBar* faixa(TF_ParametrosVendaDetalhe& ed) { return ed.controle<QTabBar>(QStringLiteral("tabControlDataEntrega")); }
// Only the stored 'R' means regions. Any other content, an empty column included, is treated as
// product lines.
bool porRegiao(TF_ParametrosVendaDetalhe& ed) {
    return ed.linha().FieldByName(QStringLiteral("TIPO_VALIDACAO_DATA_ENTREGA")).AsString() == QLatin1String("R");
}

void habilitaFormaExcecao(TF_ParametrosVendaDetalhe& ed) {
    // The kind of exception can be changed only while "Geral" is the sole tab, because existing
    // exceptions hold keys of the current kind. With validation switched off the bar is empty, the
    // count is 0 and the choice is disabled as well.
    ed.controle(QStringLiteral("rdgTipoValidacaoData"))->setEnabled(faixa(ed)->count() == 1);
}

// The set of the selected tab: its key (0 for "Geral" or none).
double chaveDaAba(TF_ParametrosVendaDetalhe& ed) {
    // Walks the tab rows until INDICE equals the selected position. With "Geral" at 0, a region
    // with key 15 at 1 and one with key 8 at 2, selecting the third tab returns 8. The walk moves
    // the cursor of the dataset, so callers must not rely on its current row afterwards.
    Query& abas = abasDataEntrega(ed);
    if (!abas.Active())
        return 0;
    for (abas.First(); !abas.Eof(); abas.Next())
        if (abas.FieldByName(QStringLiteral("INDICE")).AsInteger() == faixa(ed)->currentIndex())
            return abas.FieldByName(QStringLiteral("CHAVE")).AsFloat();
    return 0;
}

void tabControlDataEntregaChange(TF_ParametrosVendaDetalhe& ed) {
    const double chave = chaveDaAba(ed);
    Query& q = horarios(ed);
    // Closed before the parameters change, so that Open fetches the set of the newly selected tab.
    q.Close();
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), ed.empresa());
    q.setParam(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), porRegiao(ed) ? chave : 0.0);
    q.setParam(QStringLiteral("SEQUENCIAL_LINHA"), porRegiao(ed) ? 0.0 : chave);
    q.Open();
    ed.controle(QStringLiteral("btnAdicionarExcecaoRegiaoVenda"))->setEnabled(true);
    // The general set has key 0 and cannot be removed as an exception; only a tab with a real key
    // allows it.
    ed.controle(QStringLiteral("btnExcluirExcecaoRegiaoVenda"))->setEnabled(chave > 0);
}

// Rebuilds the tab bar from the database and selects the tab whose key is `chave`. Pass 0 for
// "Geral"; a key that is no longer there also ends on "Geral", because the selection starts at
// position 0.
void CarregaAbasDataEntrega(TF_ParametrosVendaDetalhe& ed, double chave) {
    Query& abas = abasDataEntrega(ed);
    ed.reabreComEmpresa(abas);
    QTabBar* tabs = faixa(ed);
    // Removing, inserting and selecting tabs would each emit currentChanged and reload the grid in
    // the middle of the rebuild. The signals stay blocked until the function ends.
    const QSignalBlocker bloqueio(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    int selecionada = 0;
    for (abas.First(); !abas.Eof(); abas.Next()) {
        const int indice = abas.FieldByName(QStringLiteral("INDICE")).AsInteger();
        // The rows arrive ordered by INDICE, so each tab lands at its own position and chaveDaAba
        // can find it there again.
        tabs->insertTab(indice, abas.FieldByName(QStringLiteral("DESCRICAO")).AsString());
        if (abas.FieldByName(QStringLiteral("CHAVE")).AsFloat() == chave)
            selecionada = indice;
    }
    tabs->setCurrentIndex(selecionada);
    // Called directly because the blocked signal does not trigger it; the grid is thus loaded
    // once, after the final selection.
    tabControlDataEntregaChange(ed);
    tabs->update();
}

// Decides by the column of the row and not by the checkbox, so a caller that has just changed the
// box must write the column first. When active, the tabs are loaded on "Geral"; otherwise both
// datasets are closed, but the tabs themselves are not removed here.
void HabilitaValidacaoDataEntrega(TF_ParametrosVendaDetalhe& ed) {
    const bool ativa = ed.linha().FieldByName(QStringLiteral("VALIDAR_DATA_ENTREGA_PEDIDO")).AsInteger() == 1;
    // Done before the tabs are loaded, because loading then sets the delete button again for the
    // selected tab, and on "Geral" that means disabled.
    for (const QString& c : {QStringLiteral("btnAdicionarExcecaoRegiaoVenda"),
                             QStringLiteral("btnExcluirExcecaoRegiaoVenda"), QStringLiteral("tabControlDataEntrega")})
        ed.controle(c)->setEnabled(ativa);
    if (ativa) {
        CarregaAbasDataEntrega(ed, 0);
    } else {
        horarios(ed).Close();
        abasDataEntrega(ed).Close();
    }
}

// Fills each parameter on each call, because callers reuse one query for several rows and a value
// left over would leak into the next. An invalid variant for region or line is stored as null; two
// of them make a general row.
void insereHorario(Query& ins, const QVariant& empresa, const QVariant& dia, double horario, const QVariant& ateDias,
                   double aposHorario, const QVariant& aposDias, const QVariant& regiao, const QVariant& linha) {
    // The key is fetched from the sequence here, since these inserts do not pass through a dataset
    // with an AfterInsert handler.
    ins.setParam(QStringLiteral("ID"), ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PARAMETROS_DT_ENTREGA_PED")));
    ins.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
    ins.setParam(QStringLiteral("DIA_SEMANA"), dia);
    ins.setParam(QStringLiteral("ATE_HORARIO"), horario);
    ins.setParam(QStringLiteral("ATE_NUMERO_DIAS"), ateDias);
    ins.setParam(QStringLiteral("APOS_HORARIO"), aposHorario);
    ins.setParam(QStringLiteral("APOS_NUMERO_DIAS"), aposDias);
    ins.setParam(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), regiao);
    ins.setParam(QStringLiteral("SEQUENCIAL_LINHA"), linha);
    ins.ExecSQL();
}

// The seven general rows, when the company has none.
void insereLinhasGerais(TF_ParametrosVendaDetalhe& ed) {
    platform::db::Session& sessao = Global_Library->DBXConnection();
    Query existe(&sessao, s(kTemLinhasGerais));
    existe.setParam(QStringLiteral("CODIGO_EMPRESA"), ed.empresa());
    existe.Open();
    // Switching validation on again must not create a second set beside the rows that are already
    // there.
    if (existe.Fields(0).AsInteger() > 0)
        return;
    // The week is inserted as one unit, in a single transaction.
    emBloco([&] {
        Query ins(&sessao, s(kInsereHorario));
        // Days run from 1 (Sunday) to 7 (Saturday), as in the DECODE of kHorariosDataEntrega. A
        // Monday gets 1 day up to 17:00 and 2 after it; Saturday gets 2 days up to 11:00 and 3
        // after it. These defaults keep the rule of horariosBeforePost: the same time on both
        // sides and one more day after it.
        for (int dia = 1; dia <= 7; ++dia) {
            const bool sabado = dia == 7;
            const double hora = ConverteHorasEmNumero(sabado ? QStringLiteral("11:00") : QStringLiteral("17:00"));
            insereHorario(ins, ed.empresa(), dia, hora, sabado ? 2 : 1, hora, sabado ? 3 : 2, {}, {});
        }
    });
}

// Switching on creates the general rows if needed and loads the tabs. Switching off asks first
// when rows are loaded, and then either deletes the company's whole time table or puts the switch
// back. With nothing loaded, it just disables the controls.
void ckbValidarDataEntregaPedidoClick(TF_ParametrosVendaDetalhe& ed) {
    if (ed.carregando())
        return;
    const bool marcado = ed.marcado(QStringLiteral("ckbValidarDataEntregaPedido"));
    // Has to come before HabilitaValidacaoDataEntrega, which reads this column to choose between
    // loading and closing.
    ed.escreve(QStringLiteral("VALIDAR_DATA_ENTREGA_PEDIDO"), marcado ? 1 : 0);
    if (marcado) {
        // The rows must be there before the tabs are loaded, or "Geral" would open on an empty
        // grid.
        insereLinhasGerais(ed);
        HabilitaValidacaoDataEntrega(ed);
    } else if (horarios(ed).Active() && !horarios(ed).IsEmpty()) {
        // The question stands for more than the visible tab: the delete below has the company as
        // its only condition, so the general rows and the region and line exceptions go together.
        if (dialogs().message(MessageKind::Warning, mensagens::ExcluiDataEntrega, {Button::Yes, Button::No}) ==
            Button::Yes) {
            emBloco([&] {
                Query del(&Global_Library->DBXConnection(),
                          QStringLiteral("DELETE FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
                del.setParam(QStringLiteral("CODIGO_EMPRESA"), ed.empresa());
                del.ExecSQL();
            });
            // The column already holds 0 at this point, so this call disables the controls and
            // closes both datasets.
            HabilitaValidacaoDataEntrega(ed);
            QTabBar* tabs = faixa(ed);
            // Without the block, removing tabs would emit currentChanged, and its handler would
            // open the time-table dataset that has just been closed.
            const QSignalBlocker bloqueio(tabs);
            while (tabs->count() > 0)
                tabs->removeTab(0);
        } else {
            // Only the switch goes back; the row's other pending changes stay.
            ed.escreve(QStringLiteral("VALIDAR_DATA_ENTREGA_PEDIDO"), 1);
        }
    } else {
        HabilitaValidacaoDataEntrega(ed);
    }
    // Runs after each branch, because the number of tabs may have changed and the choice of
    // exception kind depends on it.
    habilitaFormaExcecao(ed);
}

// Adds an exception by copying the general rows under the key of a region or line picked in the
// search. The copy is written at once, and its times can then be adjusted on its own tab.
void adicionaExcecaoDataEntrega(TF_ParametrosVendaDetalhe& ed) {
    Query& linha = ed.linha();
    // Pending changes are posted so that the kind of exception read below is settled, and the row
    // is put back into edit so that the user can go on changing the parameters.
    if (editando(linha)) {
        linha.Post();
        linha.Edit();
    }
    if (!ed.controle(QStringLiteral("btnAdicionarExcecaoRegiaoVenda"))->isEnabled())
        return;
    const bool regiao = porRegiao(ed);
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"), ed.empresa());
    const QVariant codigo =
        F_PesquisaGlobalXE->Open(s(regiao ? kRegioesSemExcecao : kLinhasSemExcecao), 1, 2, 2, pgWordSearch, {});
    // Nothing chosen in the search: leave before any row is written.
    if (codigo.isNull())
        return;
    // The region search already returns the stored key. The line search returns CODIGO_LINHA,
    // which has to be translated into SEQUENCIAL_LINHA.
    const QVariant chave = regiao ? codigo
                                  : ConsultaValor(QStringLiteral("TARVO_VEN.LINHA"), QStringLiteral("SEQUENCIAL_LINHA"),
                                                  QStringLiteral("CODIGO_LINHA"), {}, codigo);
    // An empty key would become 0 in the conversion below, and the time-table query reads 0 as "no
    // key", so rows stored under it would belong to no tab.
    if (chave.isNull() || chave.toString().isEmpty())
        return;
    const double numero = chave.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    platform::db::Session& sessao = Global_Library->DBXConnection();
    // Reading the template and inserting the copies share one transaction. Each general row gives
    // one exception row: seven days give seven rows. Either the region or the line is filled and
    // the other stays null, as the time-table query requires.
    emBloco([&] {
        Query gerais(&sessao, s(kLinhasGerais));
        gerais.setParam(QStringLiteral("CODIGO_EMPRESA"), ed.empresa());
        gerais.Open();
        Query ins(&sessao, s(kInsereHorario));
        for (gerais.First(); !gerais.Eof(); gerais.Next())
            insereHorario(ins, ed.empresa(), gerais.FieldByName(QStringLiteral("DIA_SEMANA")).Value(),
                          gerais.FieldByName(QStringLiteral("ATE_HORARIO")).AsFloat(),
                          gerais.FieldByName(QStringLiteral("ATE_NUMERO_DIAS")).Value(),
                          gerais.FieldByName(QStringLiteral("APOS_HORARIO")).AsFloat(),
                          gerais.FieldByName(QStringLiteral("APOS_NUMERO_DIAS")).Value(),
                          regiao ? QVariant(numero) : QVariant(), regiao ? QVariant() : QVariant(numero));
    });
    // Reloads with the new key, so the tab that was just created is the one selected.
    CarregaAbasDataEntrega(ed, numero);
    // There is now more than "Geral" on the bar, so the kind of exception becomes locked.
    habilitaFormaExcecao(ed);
}

void excluiExcecaoDataEntrega(TF_ParametrosVendaDetalhe& ed) {
    QTabBar* tabs = faixa(ed);
    // Taken before the question because the message quotes the name of the tab; the closing
    // bracket and question mark are added after it.
    const QString texto = tabs->tabText(tabs->currentIndex());
    // The answer is evaluated first and the conditions after it. Position 0 is "Geral" and is not
    // deleted here, and there must be a loaded row because the key is taken from it.
    if (dialogs().message(MessageKind::Confirmation, mensagens::ExcluiExcecaoDataEntrega + texto + QStringLiteral(")?"),
                          {Button::Yes, Button::No}) == Button::Yes &&
        tabs->currentIndex() > 0 && !horarios(ed).IsEmpty()) {
        // The column follows the current kind of exception. That is reliable because
        // habilitaFormaExcecao keeps the kind locked while there are exception tabs.
        const QString coluna = porRegiao(ed) ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("SEQUENCIAL_LINHA");
        const QVariant chave = horarios(ed).FieldByName(coluna).Value();
        // The column name is one of the two literals above and is inserted as text, while the
        // company and key are bound. The rows for all days of the exception are deleted together.
        emBloco([&] {
            Query del(&Global_Library->DBXConnection(),
                      QStringLiteral("DELETE FROM TARVO_VEN.PARAMETROS_DT_ENTREGA_PED WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "
                                     "AND %1 = :CHAVE")
                          .arg(coluna));
            del.setParam(QStringLiteral("CODIGO_EMPRESA"), ed.empresa());
            del.setParam(QStringLiteral("CHAVE"), chave);
            del.ExecSQL();
        });
        // The deleted tab is gone, so the bar is rebuilt with "Geral" selected.
        CarregaAbasDataEntrega(ed, 0);
    }
    // After the last exception is removed only "Geral" is left, and the kind of exception can be
    // chosen again.
    habilitaFormaExcecao(ed);
}

// Before a time-table row is posted: "Após" follows "Até", one day later.
void horariosBeforePost(Query& q) {
    // Both typed texts are checked before anything is changed. Placeholders count as zeros, so
    // "1_:3_" is judged as "10:30". An empty text is not reported by this loop.
    for (const QString& c : {QStringLiteral("DESC_ATE_HORARIO"), QStringLiteral("DESC_APOS_HORARIO")}) {
        const QString texto = q.FieldByName(c).AsString();
        if (!texto.isEmpty() && !horaValida(horaCompleta(texto))) {
            dialogs().message(MessageKind::Error, mensagens::HoraInvalida, {Button::Ok});
            // Raised before the post takes place, so the row is not written with an invalid time.
            throw platform::Abort();
        }
    }
    // The grid edits the text, but the table stores the number, so the numeric column is derived
    // here on each post.
    const QString ate = horaCompleta(q.FieldByName(QStringLiteral("DESC_ATE_HORARIO")).AsString());
    const double valor = ConverteHorasEmNumero(ate);
    q.FieldByName(QStringLiteral("ATE_HORARIO")).setValue(valor);
    // Whatever was typed in the "Após" columns is replaced. A row with "Até" 14:00 and 3 days is
    // stored with "Após" 14:00 and 4 days, so the two periods meet without a gap.
    q.FieldByName(QStringLiteral("DESC_APOS_HORARIO")).setValue(q.FieldByName(QStringLiteral("DESC_ATE_HORARIO")).Value());
    q.FieldByName(QStringLiteral("APOS_HORARIO")).setValue(valor);
    q.FieldByName(QStringLiteral("APOS_NUMERO_DIAS")).setValue(q.FieldByName(QStringLiteral("ATE_NUMERO_DIAS")).AsInteger() + 1);
}

// Sets up the two datasets, then the buttons, tab bar and grid, and connects the signals last. The
// rows are loaded later, by HabilitaValidacaoDataEntrega in form-show step 21.
void montaDataEntrega(TF_ParametrosVendaDetalhe& ed) {
    Query& abas = abasDataEntrega(ed);
    // The tab rows are only read, so this dataset just needs its statement and is not prepared as
    // a writable list.
    abas.SQL().setText(s(kAbasDataEntrega));
    Query& q = horarios(ed);
    // The three named columns are computed by the query and do not exist in the table, so they
    // must be kept out of what is written.
    listaGravavel(q, kHorariosDataEntrega, QStringLiteral("TARVO_VEN.PARAMETROS_DT_ENTREGA_PED"),
                  QStringLiteral("ID_PARAMETROS_DT_ENTREGA_PED"),
                  {QStringLiteral("DESC_ATE_HORARIO"), QStringLiteral("DESC_APOS_HORARIO"), QStringLiteral("DESCRICAO_SEMANA")});
    // The two handlers work in sequence: BeforePost turns the typed texts into the stored numbers,
    // and AfterPost writes the finished row to the database.
    q.BeforePost = [](Query& ds) { horariosBeforePost(ds); };
    q.AfterPost = [](Query& ds) { aplicaAgora(ds); };

    QWidget* pagina = ed.controle(QStringLiteral("tsValidarDataEntrega"));
    auto* botoes = new QHBoxLayout;
    auto* adiciona = botao(pagina, QStringLiteral("btnAdicionarExcecaoRegiaoVenda"), QStringLiteral("A&diciona Exceções"));
    auto* exclui = botao(pagina, QStringLiteral("btnExcluirExcecaoRegiaoVenda"), QStringLiteral("E&xclui Exceção"));
    botoes->addWidget(adiciona);
    botoes->addWidget(exclui);
    botoes->addStretch(1);
    // addLayout belongs to the box layouts and not to QLayout, hence the cast; the page must
    // therefore have a box layout.
    qobject_cast<QBoxLayout*>(pagina->layout())->addLayout(botoes);
    auto* tabs = new QTabBar(pagina);
    tabs->setObjectName(QStringLiteral("tabControlDataEntrega"));
    tabs->setShape(QTabBar::RoundedNorth);
    pagina->layout()->addWidget(tabs);
    gradeDetalhe(pagina, QStringLiteral("grdHorariosDataEntrega"), q,
                         {{QStringLiteral("DESCRICAO_SEMANA"), QStringLiteral("Dia Semana")},
                          {QStringLiteral("DESC_ATE_HORARIO"), QStringLiteral("Até Horário"), platform::ui::ColumnEditor::Text},
                          {QStringLiteral("ATE_NUMERO_DIAS"), QStringLiteral("Data Entrega Maior ou  Igual Data Emissão mais 'n' dias"),
                           platform::ui::ColumnEditor::Number},
                          {QStringLiteral("DESC_APOS_HORARIO"), QStringLiteral("Após Horário"), platform::ui::ColumnEditor::Text},
                          {QStringLiteral("APOS_NUMERO_DIAS"), QStringLiteral("Data Entrega Maior ou Igual Data Emissão mais 'n' dias"),
                           platform::ui::ColumnEditor::Number}});
    pagina->layout()->addWidget(ed.controle(QStringLiteral("grdHorariosDataEntrega")));
    // Must come after gradeDetalhe, since it looks the grid up by name.
    postaAoEditar(ed, QStringLiteral("grdHorariosDataEntrega"), q);
    // Fires when the user picks another tab; during a rebuild the signal is blocked and the
    // handler is called directly.
    QObject::connect(tabs, &QTabBar::currentChanged, &ed,
                     platform::ui::guarded(&ed, [&ed] { tabControlDataEntregaChange(ed); }));
    QObject::connect(adiciona, &QToolButton::clicked, &ed,
                     platform::ui::guarded(&ed, [&ed] { adicionaExcecaoDataEntrega(ed); }));
    QObject::connect(exclui, &QToolButton::clicked, &ed,
                     platform::ui::guarded(&ed, [&ed] { excluiExcecaoDataEntrega(ed); }));
    // `clicked` is emitted for the user's action and not for setChecked, so setting the box from
    // the row does not create or delete time-table rows.
    QObject::connect(ed.controle<QAbstractButton>(QStringLiteral("ckbValidarDataEntregaPedido")), &QAbstractButton::clicked,
                     &ed, platform::ui::guarded(&ed, [&ed] { ckbValidarDataEntregaPedidoClick(ed); }));
}

// ---- Horário Digitação.

void operaExcecaoHorario(TF_ParametrosVendaDetalhe& ed, int operacao) {
    // `operacao` is the position of the button in montaHorarioDigitacao: 0 adds, 1 changes and any
    // other value deletes. The work itself is done in the sub-form, which receives this dataset.
    Query& q = ed.detalhe(QStringLiteral("Q_ExcecoesUsuarioPedidos"));
    // When the parameter row is still new, it is saved before its first exception is added, so
    // that the exception does not precede its parent. Altera then puts the editor back into edit
    // mode.
    if (operacao == 0 && ed.linha().State() == DataSetState::Insert) {
        ed.Grava();
        ed.Altera();
    }
    TF_ParametrosVendaDetalheExcecoesHorario sub(&ed);
    if (operacao == 0)
        sub.NovoRegistro(q);
    else if (operacao == 1)
        sub.AlteraRegistro(q);
    else
        sub.ExcluiRegistro(q, true);
    // The list is read again after each operation, so the HH24:MI texts are computed afresh and
    // the rows return to user order.
    ed.reabreComEmpresa(q);
}

// Prepares the list of users with their own hours, and adds its grid and three buttons to a group
// that abaPedido declares as a container.
void montaHorarioDigitacao(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(QStringLiteral("Q_ExcecoesUsuarioPedidos"));
    // The two formatted times are computed by the query, so they are named as columns that do not
    // belong to the table.
    listaGravavel(q, kExcecoesHorario, QStringLiteral("TARVO_VEN.USUARIO_EXCECAO_HORARIO"),
                  QStringLiteral("ID_USUARIO_EXCECAO_HORARIO"),
                  {QStringLiteral("DESC_HORARIO_INICIAL"), QStringLiteral("DESC_HORARIO_FINAL")});
    q.AfterInsert = [&ed](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_USUARIO_EXCECAO_HORARIO"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_USUARIO_EXCECAO_HORARIO")));
        ds.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(ed.empresa());
    };
    // The hours are checked just while the time rule is switched on. With the box off, a row can
    // be posted with missing or reversed times.
    q.BeforePost = [&ed](Query& ds) {
        if (ed.marcado(QStringLiteral("dbchkAtivaHorario")))
            verificaExcecaoHorario(ds);
    };

    QWidget* grupo = ed.controle(QStringLiteral("grbExcecoesHorario"));
    // No column has an editor here: hours are changed through the sub-form opened by the buttons.
    gradeDetalhe(grupo, QStringLiteral("cxgExcecoes"), q,
          {{QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
           {QStringLiteral("DESC_HORARIO_INICIAL"), QStringLiteral("Hora Inicial")},
           {QStringLiteral("DESC_HORARIO_FINAL"), QStringLiteral("Hora Final")}});
    auto* h = new QHBoxLayout;
    h->addWidget(ed.controle(QStringLiteral("cxgExcecoes")), 1);
    auto* botoes = new QVBoxLayout;
    // Names, captions and operations are matched by position. Moving an entry changes what its
    // button does, because the index is passed on to operaExcecaoHorario. The names are also
    // targets of the HabilitaHorarioDigitacao rule.
    const QStringList nomes{QStringLiteral("btnAdicionarHorarioPedido"), QStringLiteral("btnAtualizaHorarioPedido"),
                            QStringLiteral("btnExcluirHorarioPedido")};
    const QStringList textos{QStringLiteral("Inclui Exceção"), QStringLiteral("Altera Item"), QStringLiteral("Exclui Exceção")};
    for (int i = 0; i < 3; ++i) {
        auto* b = botao(grupo, nomes[i], textos[i]);
        botoes->addWidget(b);
        // `i` is captured by value, because the click comes long after the loop variable is gone.
        QObject::connect(b, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, i] { operaExcecaoHorario(ed, i); }));
    }
    botoes->addStretch(1);
    h->addLayout(botoes);
    // The group may come without a layout; one is made then, because the cast below needs a box
    // layout to add to.
    if (!grupo->layout())
        new QVBoxLayout(grupo);
    qobject_cast<QBoxLayout*>(grupo->layout())->addLayout(h);
}

// ---- Save checks.

// The price-release switch is a display column of the row (an auto-text is set); a row read
// without it has no switch to check.
Verificacao comNotificacao(Verificacao v) {
    // The wrapped check is captured by value, since the returned function is stored in the tab and
    // runs after this call has ended.
    return [v](EditorContext& ctx) {
        if (ctx.linha().FieldIndex(QStringLiteral("UTILIZA_NOTIFICACAO_LIB_PRECO")) >= 0)
            v(ctx);
    };
}

// Checks the general typing hours on save, and does nothing while the rule is off. The order
// matters: both times must be present before they are compared.
void horaDigitacao(EditorContext& ctx) {
    if (ctx.campo(QStringLiteral("ATIVA_HORARIO_PEDIDOS")).AsInteger() != 1)
        return;
    const auto inicial = ctx.campo(QStringLiteral("HORA_INICIAL"));
    const auto final_ = ctx.campo(QStringLiteral("HORA_FINAL"));
    if (inicial.IsNull())
        recusa(ctx, {.mensagem = mensagens::HorarioInicialNaoConfigurado});
    if (final_.IsNull())
        recusa(ctx, {.mensagem = mensagens::HorarioFinalNaoConfigurado});
    // Only the time of day is compared; the date part is dropped. So 08:00 to 18:00 passes, 08:00
    // to 08:00 is refused as equal, and a period across midnight such as 22:00 to 06:00 is refused
    // as reversed.
    const QTime de = inicial.AsDateTime().time(), ate = final_.AsDateTime().time();
    if (de > ate)
        recusa(ctx, {.mensagem = mensagens::HoraInicialMaiorQueFinal});
    if (de == ate)
        recusa(ctx, {.mensagem = mensagens::HorariosIguais});
}

}  // namespace

// ---- Shared pieces.

bool horaValida(const QString& texto) {
    // Reads the hour from the first two characters and the minute from the fourth and fifth; the
    // character between them is not looked at. "23:59" passes and "24:00" does not. "9:30" fails
    // because "9:" is not a number, and "12:5" because the minute has one digit. Placeholders fail
    // too, so horaCompleta has to be applied first.
    bool okHora = false, okMinuto = false;
    const int hora = texto.mid(0, 2).toInt(&okHora);
    const int minuto = texto.mid(3, 2).toInt(&okMinuto);
    return okHora && okMinuto && texto.mid(0, 2).size() == 2 && texto.mid(3, 2).size() == 2 && hora >= 0 &&
           hora <= 23 && minuto >= 0 && minuto <= 59;
}

// Turns the blanks of the input mask into zeros: "1_:3_" becomes "10:30". It does not add
// characters, so a short or empty text stays as short as it was and is left for horaValida to
// refuse. The copy is needed because replace changes the string in place.
QString horaCompleta(const QString& texto) {
    QString t = texto;
    return t.replace(QLatin1Char('_'), QLatin1Char('0'));
}

// Applies to one user's exception the same rules as horaDigitacao applies to the general hours,
// but shows the message itself and aborts. Called from BeforePost, it keeps an incomplete or
// reversed row from being posted.
void verificaExcecaoHorario(Query& q) {
    const auto inicial = q.FieldByName(QStringLiteral("HORARIO_INICIAL"));
    const auto final_ = q.FieldByName(QStringLiteral("HORARIO_FINAL"));
    // Does not return: the exception ends the check. The code after the null tests therefore works
    // with two times that are present.
    const auto refusa = [](MessageKind tipo, const QString& m) {
        dialogs().message(tipo, m, {Button::Ok});
        throw platform::Abort();
    };
    if (inicial.IsNull())
        refusa(MessageKind::Warning, mensagens::HorarioInicialNaoConfigurado);
    if (final_.IsNull())
        refusa(MessageKind::Warning, mensagens::HorarioFinalNaoConfigurado);
    // As with the general hours, just the time of day counts, so an exception cannot run past
    // midnight.
    const QTime de = inicial.AsDateTime().time(), ate = final_.AsDateTime().time();
    if (ate < de)
        refusa(MessageKind::Error, mensagens::HoraInicialMaiorExcecao);
    if (ate == de)
        refusa(MessageKind::Error, mensagens::HorariosIguais);
}

// Looks for price tables that share a number, within one company when `descentralizada` is set and
// across companies otherwise. It returns false when there is nothing to report; when there are
// duplicates it shows them and throws, so it never returns true and callers can ignore the result.
bool ExisteInconsistenciaNumeroTabela(EditorContext& ctx, bool descentralizada, double empresa) {
    // Outside edit or insert there is no change to defend, so the query is not run.
    if (!editando(ctx.linha()))
        return false;
    Query q(&ctx.sessao(), s(kTabelasRepetidas));
    q.setParam(QStringLiteral("descentralizada"), descentralizada ? 1 : 0);
    q.setParam(QStringLiteral("codigo_empresa"), empresa);
    q.Open();
    if (q.IsEmpty())
        return false;
    QStringList tabelas;
    // Builds one line for each table, such as "-> 5 - " followed by its description. Tables with
    // the same number come together because of the query's ordering.
    for (q.First(); !q.Eof(); q.Next())
        tabelas << QStringLiteral("-> ") + q.Fields(0).AsString();
    // The closing sentence follows the scope that was searched, so the user knows whether the
    // clash lies within the company or between companies.
    const QString texto = mensagens::TabelasIdenticas + QLatin1Char('\r') + tabelas.join(QLatin1Char('\r')) +
                          QStringLiteral("\r\r") +
                          (descentralizada ? mensagens::TabelasMesmaEmpresa : mensagens::TabelasTodasEmpresas);
    dialogs().captionedMessage(MessageKind::Warning, mensagens::TituloAdvertencia, texto, {Button::Ok});
    // Stops whatever asked for the check: the click on the checkbox or, in save step 17, the save
    // itself.
    throw platform::Abort();
}

// Describes the tab as data, and adds in `monta` what the descriptors do not express: the
// cancellation, delivery and typing-hour lists with their buttons. The datasets are filled by the
// form-show steps, after the widgets have been built. Control names link fields, lookups, rules
// and handlers, so renaming one means changing each string that mentions it.
AbaEditor abaPedido() {
    // Names of the pages and groups, kept in variables because the containers, the fields and the
    // user lists all refer to them.
    const QString web = QStringLiteral("tsPedidoWeb"), tabela = QStringLiteral("tsTabelaPreco"),
                  geral = QStringLiteral("tsTabelaPrecoGeral"), filha = QStringLiteral("tsTabelaFilha"),
                  propaga = QStringLiteral("grbPropagaTabelaFilha"), custo = QStringLiteral("tsCustoProduto"),
                  sintegra = QStringLiteral("tsSintegra"), cancelamento = QStringLiteral("tsCancelamentoPedido"),
                  grbCancelamento = QStringLiteral("grbCancelamentoPedido"), entrega = QStringLiteral("tsDataEntrega"),
                  validar = QStringLiteral("tsValidarDataEntrega"), excecoes = QStringLiteral("tsExcecoesDataEntrega"),
                  campanha = QStringLiteral("tsCampanhaVenda"), horario = QStringLiteral("tsHorarioDigitacao"),
                  grbHoras = QStringLiteral("grbHorarioDigitacao"), grbExcecoes = QStringLiteral("grbExcecoesHorario"),
                  fechamento = QStringLiteral("tsFechamentoPedido"), expedicao = QStringLiteral("tsFormaExpedicao");
    const auto pagina = [](const QString& nome, const char* caption, const QString& pai) {
        return DescritorContainer{nome, QString::fromUtf8(caption), pai, DescritorContainer::Pagina, true};
    };
    const auto grupo = [](const QString& nome, const char* caption, const QString& pai) {
        return DescritorContainer{nome, QString::fromUtf8(caption), pai, DescritorContainer::Grupo, true};
    };
    const auto m = [](const QString& local, const char* caption, const char* nome, const char* coluna) {
        return marcador(local, QString::fromUtf8(caption), QString::fromUtf8(nome), QString::fromUtf8(coluna));
    };

    AbaEditor a;
    a.pagina = kAba;
    a.secao = 2;
    // Each container comes after the one it sits in. The price-table page shows the deepest
    // nesting: pgPedidos, tsTabelaPreco, pgTabelaPreco, tsTabelaFilha and then the propagation
    // group.
    a.containers = {
        {.nome = QStringLiteral("pgPedidos"), .pai = kAba, .tipo = DescritorContainer::Paginas, .abaixo = true},
        pagina(web, "Pedido WEB", QStringLiteral("pgPedidos")),
        pagina(tabela, "Tabela de Preço", QStringLiteral("pgPedidos")),
        {QStringLiteral("pgTabelaPreco"), {}, tabela, DescritorContainer::Paginas, true},
        pagina(geral, "Geral", QStringLiteral("pgTabelaPreco")),
        pagina(filha, "Atualização Tabela Filha", QStringLiteral("pgTabelaPreco")),
        grupo(propaga, "Propagar a atualização dos campos selecionados abaixo nas tabelas filhas:", filha),
        pagina(custo, "Custo Produto", QStringLiteral("pgPedidos")),
        pagina(sintegra, "Sintegra", QStringLiteral("pgPedidos")),
        pagina(cancelamento, "Cancelamento Pedido", QStringLiteral("pgPedidos")),
        grupo(grbCancelamento, "", cancelamento),
        pagina(entrega, "Data Entrega", QStringLiteral("pgPedidos")),
        {QStringLiteral("pgDataEntrega"), {}, entrega, DescritorContainer::Paginas, true},
        pagina(validar, "Validar Data Entrega no Pedido", QStringLiteral("pgDataEntrega")),
        pagina(excecoes, "Exceções", QStringLiteral("pgDataEntrega")),
        pagina(campanha, "Campanha Venda", QStringLiteral("pgPedidos")),
        pagina(horario, "Horário Digitação", QStringLiteral("pgPedidos")),
        grupo(grbHoras, "", horario),
        grupo(grbExcecoes, "Exceções", horario),
        pagina(fechamento, "Fechamento Pedido", QStringLiteral("pgPedidos")),
        pagina(expedicao, "Forma Expedição", QStringLiteral("pgPedidos")),
    };

    DescritorCampo especie = campo(kAba, QStringLiteral("Espécie Cobrança Padrão"), QStringLiteral("edt_EspecieCobranca"),
                                   QStringLiteral("ID_ESPECIE_COBRANCA_PADRAO"), TipoCampo::Numero);
    // Starts disabled; the EspecieCobranca rule releases it when the switch is marked. Its search
    // button gets the same treatment in `monta`.
    especie.habilitado = false;
    DescritorCampo dias = campo(grbCancelamento, QStringLiteral("Após"), QStringLiteral("edtDiasCancelamento"),
                                QStringLiteral("DIAS_CANCELAMENTO_PEDIDO"), TipoCampo::Numero);
    dias.sufixo = QStringLiteral("Dias da Data de Entrega/Emissão");
    dias.dica = QStringLiteral(
        "Se data entrega informada no pedido o período será verificado pela data entrega, senão pela data emissão");
    // Labels and stored values of the option groups pair up by position. The 'R' of "Forma de
    // Exceção" is the value porRegiao compares with. The cancellation time is bound to its text
    // column, and saiHorarioCancelamento keeps the numeric column in step with it.
    a.campos = {
        m(kAba, "Informar Percentual Frete no Pedido", "DBCheckBox14", "PERCENTUAL_FRETE_PEDIDO"),
        m(kAba, "Habilitar Critérios de Faturamento na Digitação do Pedido", "DBCheckBox27", "HABILITA_CRITERIO_FATURAMENTO"),
        m(kAba, "Validar Grupo de ICMS no pedido", "DBCheckBox36", "VALIDAR_GRUPO_ICMS_PEDIDO"),
        m(kAba, "Utilizar Limite de Crédito do Cliente Centralizado na Matriz (Utiliza Replicação de Dados)",
          "DBCheckBox50", "UTILIZA_LIMITE_CREDITO_RPL"),
        m(kAba, "Validar Tipo Frete ao Gerar Romaneio", "DBTipoFrete", "VALIDAR_TIPO_FRETE_ROMANEIO"),
        m(kAba, "Validar Cliente Inadimplente na Montagem de Romaneio", "DBCheckBox66", "VALIDA_CLIENTE_DEV_ROMANEIO"),
        m(kAba, "Utiliza Corte Automático de Pedidos", "ckUtilizaCorteAutomaticoPedido", "CORTE_AUTOMATICO_PEDIDO"),
        m(kAba, "Emitir Alerta de Pedidos \"Pendentes\" digitados nos dias Anteriores", "chkAlertaPedidosPendentes",
          "EMITIR_ALERTA_PEDIDO_PENDENTE"),
        m(kAba, "Emitir Alerta de Pedidos Digitados com Data de Entrega Futura", "chkAlertaPedidosDataFutura",
          "EMITIR_ALERT_PEDIDO_DT_FUTURA"),
        m(kAba, "Exibir o Campo \"Observação do Corpo da Nota\"", "ckbExibirObsCorpo", "PED_EXIBIR_OBS_CORPO"),
        m(kAba, "Exibir o Campo \"Observação Faturamento\"", "DBCheckBox8", "PED_EXIBIR_OBS_FATURAMENTO"),
        m(kAba, "Buscar Espécie de Cobrança da Última Venda Faturada", "chkEspecieCobranca", "BUSCA_ESPECIE_COBRANCA_VENDA"),
        especie,
        opcoes(kAba, QStringLiteral("Validação Estoque Comercial"), QStringLiteral("rgOrigem"), QStringLiteral("MODO_ESTOQUE_COMERCIAL"),
               {QStringLiteral("Desativado"), QStringLiteral("Travar no Pedido"), QStringLiteral("Submeter Aprovação"),
                QStringLiteral("Utilizar Liberação")},
               {0, 1, 2, 3}, 5),
        opcoes(kAba, QStringLiteral("Filtrar Digitação de Pedidos por"), QStringLiteral("cxRgFiltroPedido"),
               QStringLiteral("FILTRO_DIGITACAO_PEDIDO"), {QStringLiteral("Região de Venda"), QStringLiteral("Equipe de Venda")},
               {QStringLiteral("R"), QStringLiteral("E")}, 2),
        opcoes(kAba, QStringLiteral("Filtrar Categoria de Venda por"), QStringLiteral("cxRgFiltroCategoriaPed"),
               QStringLiteral("FILTRO_CATEGORIA_PEDIDO"),
               {QStringLiteral("Agente"), QStringLiteral("Cliente"), QStringLiteral("Ambas"), QStringLiteral("Prevalece a do Cliente")},
               {0, 1, 2, 3}, 4),
        opcoes(kAba, QStringLiteral("Nome do cliente por"), QStringLiteral("cxDBRadioGroup3"), QStringLiteral("TIPO_NOME_CLIENTE"),
               {QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia")}, {QStringLiteral("R"), QStringLiteral("F")}, 2),
        opcoes(kAba, QStringLiteral("Modelo Impressão (Desktop)"), QStringLiteral("rdModeloImpressao"),
               QStringLiteral("MODELO_IMPRESSAO_PEDIDO"), {QStringLiteral("Modelo \"A\""), QStringLiteral("Modelo \" B \"")},
               {QStringLiteral("A"), QStringLiteral("B")}, 2),
        m(web, "Exibir Clientes Bloqueados no Pedido Web", "DBCheckBoxClientesBloqueadosWeb", "CLIENTES_BLOQUEADOS_PEDIDOWEB"),
        m(web, "Ocultar Valor de Faturamento nos Relatórios", "DBCheckBoxOcultaValorWeb", "OCULTA_VALOR_FATURAMENTO_WEB"),
        m(web, "Visualizar tela popup na inclusão dos itens", "DBCheckBoxPopupItens", "VISUALIZA_POPUP_ITENS"),
        m(web, "Bloquear Alteração do Tipo de Unidade", "DBCheckBoxBloqueiaUnidadeWeb", "BLOQ_ALTERACAO_UND_PEDIDOWEB"),
        m(web, "Validar Linha de Produto das preferências do Agente", "DBCheckBoxValidaLinhaWeb", "VALIDA_LINHA_PROD_PEDIDO_WEB"),
        m(geral, "Filtrar Tabelas de Preço por Empresa", "chkTabelaPrecoDescentralizada", "TABELA_PRECO_DESCENTRALIZADA"),
        m(geral, "Considerar Preço Liberado como Valor de Tabela", "DBCheckBoxPrecoLiberado", "GRAVA_PRECO_LIBERADO_TABELA"),
        m(geral, "Relacionar Coluna Estoque Comercial", "DBCheckBoxRelacionaEstoque", "RELACIONAR_ESTOQUE_TABELA"),
        m(geral, "Liberar Preço de Acordo com a Quantidade Negociada (Não se Aplica a Redes)", "DBCheckBoxLiberaQuantidade",
          "LIBERAR_PRECO_ACORDO_QTDE_NEG"),
        m(geral, "Utiliza Workflow para Aprovação de Tabela de Preços", "DBCheckBoxWorkflowTabela", "UTILIZA_WORKFLOW_TABELA_PRECO"),
        m(geral, "Permite incluir Item de Pedido com Preço menor que o Valor Mínimo (Para posterior Aprovação)",
          "DBCheckBoxAbaixoTabela", "ITEM_PEDIDO_ABAIXO_TABELA"),
        m(filha, "Inserir produtos que existem na tabela Base e que não existem nas tabelas atualizadas", "DBCheckBoxInsereBase",
          "INSERE_PRODUTO_BASE"),
        m(filha, "Excluir produtos nas tabelas atualizadas que não existem na tabela Base", "DBCheckBoxExcluiBase",
          "EXCLUI_PRODUTO_BASE"),
        m(propaga, "Permite Desconto", "DBCheckBoxPermiteDesconto", "PERMITE_DESCONTO"),
        m(propaga, "Venda Liberada", "DBCheckBoxVendaLiberada", "VENDA_LIBERADA"),
        m(propaga, "Permite Alterar Preço na Venda", "DBCheckBoxAlteraPreco", "PERMITE_ALTERAR_PRECO_VENDA"),
        m(propaga, "Sob Consulta", "DBCheckBoxSobConsulta", "SOBCONSULTA"),
        m(propaga, "Forma Apuração Volume Vendido", "DBCheckBoxApuracaoVolume", "FORMA_APURACAO_VOLUME_VENDIDO"),
        campo(custo, QStringLiteral("Índice Taxa Financeira"), QStringLiteral("DBEdit20"), QStringLiteral("CODIGO_INDICE_TAXA_CUSTO"),
              TipoCampo::Numero),
        m(sintegra, "Realiza Consulta de Clientes Normais", "DBCheckBoxSintegraNormais", "CONSULTA_SINTEGRA"),
        m(sintegra, "Realiza Consulta de Clientes Marchant", "DBCheckBoxSintegraMarchant", "CONSULTA_SINTEGRA_MARCHANT"),
        m(grbCancelamento, "Cancelar Automaticamente Pedidos não Adicionados em Romaneio", "chkCancelarAutPedidos",
          "CANCELAR_AUT_PEDIDOS"),
        dias,
        campo(grbCancelamento, QStringLiteral("Horário da Execução"), QStringLiteral("edtHorarioCancelamentoPedido"),
              QStringLiteral("DESC_HR_EXECUCAO_CANCEL_PED"), TipoCampo::Hora),
        campo(entrega, QStringLiteral("Dias Máximo Entrega"), QStringLiteral("dbMaximoDiasEntrega"),
              QStringLiteral("DIAS_MAXIMO_ENTREGA"), TipoCampo::Numero),
        opcoes(entrega, {}, QStringLiteral("rgMaximoDiasEntrega"), QStringLiteral("TIPO_DIAS_MAXIMO_ENTREGA"),
               {QStringLiteral("Dias Corridos"), QStringLiteral("Dias Úteis")}, {QStringLiteral("C"), QStringLiteral("U")}, 2),
        m(validar, "Ativar", "ckbValidarDataEntregaPedido", "VALIDAR_DATA_ENTREGA_PEDIDO"),
        opcoes(validar, QStringLiteral("Forma de Exceção"), QStringLiteral("rdgTipoValidacaoData"),
               QStringLiteral("TIPO_VALIDACAO_DATA_ENTREGA"), {QStringLiteral("Região de Venda"), QStringLiteral("Linha de Produto")},
               {QStringLiteral("R"), QStringLiteral("L")}, 2),
        campo(campanha, QStringLiteral("API SMS"), QStringLiteral("edtAPIIntegracaoSMS"), QStringLiteral("ID_API_INTEGRACAO_SMS"),
              TipoCampo::Numero),
        campo(campanha, QStringLiteral("API Encurtador de Link"), QStringLiteral("edtAPIIntegracaoLinkCurto"),
              QStringLiteral("ID_API_INTEGRACAO_LINK_CURTO"), TipoCampo::Numero),
        campo(campanha, QStringLiteral("Link Base Campanha Venda"), QStringLiteral("edtLinkBaseCampanhaVenda"),
              QStringLiteral("LINK_BASE_CAMPANHA_VENDA")),
        campo(campanha, QStringLiteral("Auto Texto SMS"), QStringLiteral("edtAutoTextoSMS"), QStringLiteral("ID_AUTO_TEXTO_SMS"),
              TipoCampo::Numero),
        campo(campanha, QStringLiteral("Auto Texto E-mail"), QStringLiteral("edtAutoTextoEmailCampanhaVenda"),
              QStringLiteral("ID_AUTO_TEXTO_EMAIL_CAMPANHA"), TipoCampo::Numero),
        m(horario, "Ativar regra de horário para Digitação de Pedidos", "dbchkAtivaHorario", "ATIVA_HORARIO_PEDIDOS"),
        campo(grbHoras, QStringLiteral("Hora Inicial"), QStringLiteral("cxdbedtHoraInicial"), QStringLiteral("HORA_INICIAL"),
              TipoCampo::Hora),
        campo(grbHoras, QStringLiteral("Hora Final"), QStringLiteral("cxdbedtHoraFinal"), QStringLiteral("HORA_FINAL"),
              TipoCampo::Hora),
        m(fechamento, "Utiliza notificação de Agente de Vendas na Liberação de Preço Pedido",
          "ckbUtilizaNotificacaoLiberacaoPreco", "UTILIZA_NOTIFICACAO_LIB_PRECO"),
        campo(fechamento, QStringLiteral("Auto Texto E-mail"), QStringLiteral("edtAutoTextoLiberacaoPreco"),
              QStringLiteral("ID_AUTO_TEXTO_LIBERACAO_PRECO"), TipoCampo::Numero),
        m(fechamento, "Utiliza Conta Corrente Flex", "ckbContaCorrenteFlexUtiliza", "CONTA_CORRENTE_FLEX_UTILIZA"),
        campo(fechamento, QStringLiteral("Data Início"), QStringLiteral("edtContaCorrenteFlexInicio"),
              QStringLiteral("CONTA_CORRENTE_FLEX_INICIO"), TipoCampo::Data),
        m(expedicao, "Bloqueia alteração da Forma Expedição", "dbchk_bloqueia_formaexpedicao", "BLOQUEIA_FORMA_EXPEDICAO"),
    };

    // Within this function the lambda takes the place of the shared `lookup` called in
    // abaParametrosGerais. It accepts plain literals and gives each lookup of this tab the same
    // default operator.
    const auto lookup = [](const char* coluna, const char* edit, const char* botao, const char* rotulo,
                           const char* descricao, const char* pesquisa, int saida, const char* tabelaDescricao,
                           const char* campo, const char* chave) {
        DescritorLookup l;
        l.coluna = s(coluna);
        l.edit = s(edit);
        l.botao = s(botao);
        l.rotulo = s(rotulo);
        l.colunaDescricao = s(descricao);
        l.pesquisa = s(pesquisa);
        l.saida = saida;
        l.tabela = s(tabelaDescricao);
        l.campo = s(campo);
        l.chave = s(chave);
        l.operadorPadrao = 2;
        return l;
    };
    DescritorLookup especieLookup =
        lookup("ID_ESPECIE_COBRANCA_PADRAO", "edt_EspecieCobranca", "B_EspecieCobranca", "DBText68",
               "DESC_ESPECIE_COBRANCA_PADRAO", kEspeciesCobranca, IgnoraNulo, "TARVO_FIN.ESPECIE_COBRANCA", "DESCRICAO",
               "ID_ESPECIE_COBRANCA");
    especieLookup.colunaPadrao = 1;
    // The label widget and the description column happen to have the same name here; they are
    // still two separate arguments.
    DescritorLookup indice = lookup("CODIGO_INDICE_TAXA_CUSTO", "DBEdit20", "b_indice_taxa", "DESCRICAO_INDICE_TAXA_CUSTO",
                                    "DESCRICAO_INDICE_TAXA_CUSTO", kIndices, IgnoraNulo, "TARVO_FIN.INDICE", "DESCRICAO",
                                    "CODIGO_INDICE");
    indice.colunaPadrao = 1;
    // Shared form of the five lookups for integrations and automatic texts. `autoTexto` switches
    // the search, table and key together, so a code is checked against the same table it was
    // searched in.
    const auto estrita = [&](const char* coluna, const char* edit, const char* botao, const char* rotulo,
                             const char* descricao, bool autoTexto, const QString& mensagem) {
        DescritorLookup l = autoTexto ? lookup(coluna, edit, botao, rotulo, descricao, kAutoTextos, LimpaVazio | Estrita,
                                               "TARVO.AUTO_TEXTO", "NOME", "ID_AUTO_TEXTO")
                                      : lookup(coluna, edit, botao, rotulo, descricao, kIntegracoes, LimpaVazio | Estrita,
                                               "TARVO_MAT.INTEGRACAO_API", "NOME", "ID_INTEGRACAO_API");
        // The search already filters by process, but the table and key alone do not. The condition
        // keeps a typed code from matching a text of another process.
        if (autoTexto)
            l.condicao = QStringLiteral("ID_PROCESSO_NOTIFICACAO = 7");
        l.colunaPadrao = 1;
        l.mensagem = mensagem;
        l.limpaCodigo = false;
        l.soHabilitado = true;
        return l;
    };
    // `especieLookup` and `indice` are copied here, so their settings have to be complete before
    // this list is built.
    a.lookups = {
        especieLookup,
        indice,
        estrita("ID_API_INTEGRACAO_SMS", "edtAPIIntegracaoSMS", "btnAPIIntegracaoSMS", "lblAPIIntegracaoSMS",
                "NOME_API_INTEGRACAO_SMS", false, mensagens::ApiSmsNaoLocalizada),
        estrita("ID_API_INTEGRACAO_LINK_CURTO", "edtAPIIntegracaoLinkCurto", "btnAPIIntegracaoLinkCurto",
                "lblAPIIntegracaoLinkCurto", "NOME_API_INTEGRACAO_LINK_CURTO", false, mensagens::ApiLinkCurtoNaoLocalizada),
        estrita("ID_AUTO_TEXTO_SMS", "edtAutoTextoSMS", "btnAutoTextoSMS", "lblAutoTextoSMS", "NOME_AUTO_TEXTO_SMS", true,
                mensagens::AutoTextoNaoLocalizado),
        estrita("ID_AUTO_TEXTO_EMAIL_CAMPANHA", "edtAutoTextoEmailCampanhaVenda", "btnAutoTextoEmailCampanhaVenda",
                "lblAutoTextoEmailCampanhaVenda", "NOME_AUTO_TEXTO_EMAIL_CAMPANHA", true, mensagens::AutoTextoNaoLocalizado),
        estrita("ID_AUTO_TEXTO_LIBERACAO_PRECO", "edtAutoTextoLiberacaoPreco", "btnAutoTextoLiberacaoPreco",
                "lblAutoTextoLiberacaoPreco", "DESC_AUTO_TEXTO_LIB_PRECO", true, mensagens::AutoTextoNaoLocalizado),
    };

    // Returns a test that owns a copy of the control name, because the rules outlive this function
    // and run whenever the state has to be decided.
    const auto marcadoEm = [](const char* controle) {
        const QString c = s(controle);
        return [c](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(c); };
    };
    // Each rule names the checkbox that drives it, the test and the controls that depend on it.
    // Several targets, such as grbExcecaoAgentes and cxgExcecoes, are created in `monta`, so a
    // rule can be applied only after that. The notification rule lists in `limpa` the same two
    // columns that save step 42.3 names.
    a.regras = {
        {.nome = QStringLiteral("CancelarAutPedidos"),
         .motor = QStringLiteral("chkCancelarAutPedidos"),
         .teste = marcadoEm("chkCancelarAutPedidos"),
         .alvos = {QStringLiteral("edtHorarioCancelamentoPedido"), QStringLiteral("edtDiasCancelamento"),
                   QStringLiteral("grbExcecaoAgentes"), QStringLiteral("btnIncluiExcecaoAgente"),
                   QStringLiteral("btnExcluiExcecaoAgente")},
         .cores = true},
        {.nome = QStringLiteral("EspecieCobranca"),
         .motor = QStringLiteral("chkEspecieCobranca"),
         .teste = marcadoEm("chkEspecieCobranca"),
         .alvos = {QStringLiteral("edt_EspecieCobranca"), QStringLiteral("B_EspecieCobranca")}},
        {.nome = QStringLiteral("HabilitaHorarioDigitacao"),
         .motor = QStringLiteral("dbchkAtivaHorario"),
         .teste = marcadoEm("dbchkAtivaHorario"),
         .alvos = {QStringLiteral("cxdbedtHoraInicial"), QStringLiteral("cxdbedtHoraFinal"),
                   QStringLiteral("btnAdicionarHorarioPedido"), QStringLiteral("btnExcluirHorarioPedido"),
                   QStringLiteral("btnAtualizaHorarioPedido"), QStringLiteral("cxgExcecoes")}},
        {.nome = QStringLiteral("HabilitaNotificacaoLiberacaoPreco"),
         .motor = QStringLiteral("ckbUtilizaNotificacaoLiberacaoPreco"),
         .teste = marcadoEm("ckbUtilizaNotificacaoLiberacaoPreco"),
         .alvos = {QStringLiteral("edtAutoTextoLiberacaoPreco"), QStringLiteral("btnAutoTextoLiberacaoPreco")},
         .limpa = {QStringLiteral("ID_AUTO_TEXTO_LIBERACAO_PRECO"), QStringLiteral("DESC_AUTO_TEXTO_LIB_PRECO")},
         .somenteLeitura = true},
        {.nome = QStringLiteral("ContaCorrenteFlex"),
         .motor = QStringLiteral("ckbContaCorrenteFlexUtiliza"),
         .teste = marcadoEm("ckbContaCorrenteFlexUtiliza"),
         .alvos = {QStringLiteral("edtContaCorrenteFlexInicio")}},
        {.nome = QStringLiteral("HabilitaUsuariosFormaExpedicao"),
         .motor = QStringLiteral("dbchk_bloqueia_formaexpedicao"),
         .teste = marcadoEm("dbchk_bloqueia_formaexpedicao"),
         .alvos = {QStringLiteral("btn_adicionarUsuarioExpedicao"), QStringLiteral("btn_ExcluirUsuarioExpedicao"),
                   QStringLiteral("cxGRD_UsuarioFormaExpedicao")}},
    };

    // Per-company user lists; the shipping-form search leaves out blank user names.
    const auto lista = [](const char* dataset, const char* tabelaLista, const char* chave, const char* sequencia,
                          const QString& local, const char* caption, const char* grupoLista, const char* grade,
                          const char* inclui, const char* exclui, bool apara) {
        // The search is built from the list's own table, so a user already present for the company
        // is not offered again.
        return DescritorListaUsuarios{.dataset = s(dataset), .tabela = s(tabelaLista), .chave = s(chave),
                                      .sequencia = s(sequencia), .local = local, .caption = s(caption),
                                      .grupo = s(grupoLista), .grade = s(grade), .botaoInclui = s(inclui),
                                      .botaoExclui = s(exclui), .pesquisa = usuariosForaDaLista(s(tabelaLista), apara),
                                      .pergunta = mensagens::DesejaExcluirORegistro};
    };
    // These users keep the plain search, which only requires a user name that is not null.
    const DescritorListaUsuarios isentos =
        lista("Q_ExcecoesUsuarioDataEntrega", "TARVO_VEN.USUARIO_EXCECAO_DT_ENTREGA", "ID_USUARIO_EXCECAO_DT_ENTREGA",
              "TARVO_VEN.SQ_USUARIO_EXCECAO_DT_ENTREGA", excecoes, "Usuário", "grbUsuariosExcecaoDataEntrega",
              "grdUsuariosExcecaoDataEntrega", "btnIncluiExcecaoDataEntrega", "btnExcluiExcecaoDataEntrega", false);
    const DescritorListaUsuarios expedidores =
        lista("Q_UsuarioFormaExpedicao", "TARVO_VEN.USUARIO_FORMA_EXPEDICAO", "ID_USUARIO_FORMA_EXPEDICAO",
              "TARVO_VEN.SQ_USUARIO_FORMA_EXPEDICAO", expedicao, "Usuários permitidos", "grbUsuariosFormaExpedicao",
              "cxGRD_UsuarioFormaExpedicao", "btn_adicionarUsuarioExpedicao", "btn_ExcluirUsuarioExpedicao", true);
    a.listas = {isentos, expedidores};

    a.monta = [](TF_ParametrosVendaDetalhe& ed) {
        // Matches the disabled state of its field until the EspecieCobranca rule decides for both.
        ed.controle(QStringLiteral("B_EspecieCobranca"))->setEnabled(false);
        montaCancelamento(ed);
        montaDataEntrega(ed);
        montaHorarioDigitacao(ed);
        // Warns as soon as the switch is clicked, without waiting for the save, where step 17
        // repeats the check.
        QObject::connect(ed.controle<QAbstractButton>(QStringLiteral("chkTabelaPrecoDescentralizada")),
                         &QAbstractButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] {
                             // While a row is being loaded, or with no open main table, there is
                             // no user decision to check and no row to check it on.
                             if (ed.carregando() || !ed.MainTable || !ed.MainTable->Active())
                                 return;
                             // Takes the new state from the checkbox, since the column may not
                             // have received it yet at the time of the click; step 17 reads the
                             // column instead.
                             ExisteInconsistenciaNumeroTabela(ed, ed.marcado(QStringLiteral("chkTabelaPrecoDescentralizada")),
                                                              ed.empresa().toDouble());
                         }));
    };

    // Start-up actions by step number. Some depend on earlier ones: the tab count needed in step
    // 27 is known only after the tabs have been loaded in step 21.
    a.formShow = {
        {3, [](TF_ParametrosVendaDetalhe& ed) {
             ed.controle<QAbstractButton>(QStringLiteral("ckbValidarDataEntregaPedido"))->setLayoutDirection(Qt::LeftToRight);
         }},
        {5, [](TF_ParametrosVendaDetalhe& ed) {
             // Only a new row starts with price tables filtered by company; an existing row keeps
             // its stored choice.
             if (ed.linha().State() == DataSetState::Insert)
                 ed.escreve(QStringLiteral("TABELA_PRECO_DESCENTRALIZADA"), 1);
         }},
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             // The parameter name is given because kExcecoesAgente spells it :codigo_empresa; the
             // other lists reopened in these steps rely on the default.
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_ExcecaoPorAgenteVendas")), QStringLiteral("codigo_empresa"));
         }},
        {21, [](TF_ParametrosVendaDetalhe& ed) {
             ed.aplica(QStringLiteral("CancelarAutPedidos"));
             // Reads the switch from the row and loads the tabs on "Geral" or closes the datasets.
             // It must run before step 27, which counts the tabs.
             HabilitaValidacaoDataEntrega(ed);
         }},
        {22, [](TF_ParametrosVendaDetalhe& ed) {
             ed.controle<QTabWidget>(QStringLiteral("pgPedidos"))->setCurrentIndex(0);
             for (const QString& g : {QStringLiteral("cxRgFiltroPedido"), QStringLiteral("cxRgFiltroCategoriaPed")}) {
                 QWidget* w = ed.controle(g);
                 QFont f = w->font();
                 f.setBold(false);
                 w->setFont(f);
             }
         }},
        {24, [](TF_ParametrosVendaDetalhe& ed) {
             // Applied in this step because its targets include the grid and buttons built by
             // montaHorarioDigitacao.
             ed.aplica(QStringLiteral("HabilitaHorarioDigitacao"));
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_ExcecoesUsuarioPedidos")));
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_ExcecoesUsuarioDataEntrega")));
             ed.aplica(QStringLiteral("HabilitaNotificacaoLiberacaoPreco"));
             ed.aplica(QStringLiteral("ContaCorrenteFlex"));
         }},
        {27, [](TF_ParametrosVendaDetalhe& ed) { habilitaFormaExcecao(ed); }},
        {28, [](TF_ParametrosVendaDetalhe& ed) {
             ed.aplica(QStringLiteral("HabilitaUsuariosFormaExpedicao"));
             Query& q = ed.detalhe(QStringLiteral("Q_UsuarioFormaExpedicao"));
             ed.reabreComEmpresa(q);
             // Must come after the rule, which looks at the checkbox alone. Here the delete button
             // also needs a row to delete: with the switch marked and an empty list it stays
             // disabled.
             ed.controle(QStringLiteral("btn_ExcluirUsuarioExpedicao"))
                 ->setEnabled(!q.IsEmpty() && ed.marcado(QStringLiteral("dbchk_bloqueia_formaexpedicao")));
         }},
    };

    // A row of the agent exceptions may still be in edit when the user saves, since the grid posts
    // it just after its cell editor closes. Posting it here runs AfterPost, so the last number of
    // days typed is written too.
    a.grava = {
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             Query& q = ed.detalhe(QStringLiteral("Q_ExcecaoPorAgenteVendas"));
             if (editando(q))
                 q.Post();
         }},
    };

    // Where a switch requires a value, the steps come in a fixed order: first refuse a switch that
    // is on without its value, then clear the value when the switch is off. Examples are 34.1 with
    // 34.2 and 47.1 with 47.2. The notification has one more step between them, 42.2, which tests
    // that the chosen text exists.
    a.gravacao = {
        {7, [](EditorContext& ctx) {
             // An empty column is stored as 0, so the switch ends up with a definite state even if
             // the user never touched it.
             if (ctx.campo(QStringLiteral("VALIDA_LINHA_PROD_PEDIDO_WEB")).IsNull())
                 ctx.campo(QStringLiteral("VALIDA_LINHA_PROD_PEDIDO_WEB")).setValue(0);
         }},
        {17, [](EditorContext& ctx) {
             // The scope comes from the row being saved: 1 searches for repeated numbers within
             // its company, and any other value searches across companies, where the company code
             // passed has no effect.
             ExisteInconsistenciaNumeroTabela(ctx, ctx.campo(QStringLiteral("TABELA_PRECO_DESCENTRALIZADA")).AsInteger() == 1,
                                              ctx.campo(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
         }},
        {34.1, recusaQuando(e(nao(nuloOuZero(QStringLiteral("BUSCA_ESPECIE_COBRANCA_VENDA"))),
                              nulo(QStringLiteral("ID_ESPECIE_COBRANCA_PADRAO"))),
                            {.tipo = MessageKind::Warning, .mensagem = mensagens::EspecieCobrancaObrigatoria})},
        {34.2, limpaQuandoDesligado(nao(igual(QStringLiteral("BUSCA_ESPECIE_COBRANCA_VENDA"), 0)),
                                    {QStringLiteral("ID_ESPECIE_COBRANCA_PADRAO")})},
        {41, horaDigitacao},
        {42.1, comNotificacao(recusaQuando(e(igual(QStringLiteral("UTILIZA_NOTIFICACAO_LIB_PRECO"), 1),
                                             nulo(QStringLiteral("ID_AUTO_TEXTO_LIBERACAO_PRECO"))),
                                           {.mensagem = mensagens::AutoTextoLiberacaoObrigatorio}))},
        {42.2, comNotificacao(quando(igual(QStringLiteral("UTILIZA_NOTIFICACAO_LIB_PRECO"), 1),
                                     existeEm(s(kAutoTextoLiberacao), QStringLiteral("ID_AUTO_TEXTO_LIBERACAO_PRECO"),
                                              {.tipo = MessageKind::Warning,
                                               .mensagem = mensagens::AutoTextoLiberacaoNaoLocalizado})))},
        {42.3, comNotificacao(limpaQuandoDesligado(igual(QStringLiteral("UTILIZA_NOTIFICACAO_LIB_PRECO"), 1),
                                                   {QStringLiteral("ID_AUTO_TEXTO_LIBERACAO_PRECO"),
                                                    QStringLiteral("DESC_AUTO_TEXTO_LIB_PRECO")}))},
        {47.1, recusaQuando(e(igual(QStringLiteral("CONTA_CORRENTE_FLEX_UTILIZA"), 1),
                              nulo(QStringLiteral("CONTA_CORRENTE_FLEX_INICIO"))),
                            {.tipo = MessageKind::Warning, .mensagem = mensagens::DataInicioContaFlex})},
        {47.2, limpaQuandoDesligado(igual(QStringLiteral("CONTA_CORRENTE_FLEX_UTILIZA"), 1),
                                    {QStringLiteral("CONTA_CORRENTE_FLEX_INICIO")})},
    };
    return a;
}
