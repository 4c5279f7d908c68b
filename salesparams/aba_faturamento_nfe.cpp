// Tab "Faturamento", pages "Nota Fiscal Eletrônica" (settings, contingency authorisations, who may
// download the XML) and "Fundeinfra" (the payable title of the state infrastructure fund).
#include "C_Global_FormXE.h"
#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"
#include "objeto_custo_conta.h"
#include "transacao_propria.h"

#include "core/error.h"
#include "db/session.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// Describes one tab of the sales parameter editor as data plus callbacks, and holds the behaviour
// behind it. abaFaturamentoNfe returns the containers, fields, lookups and numbered show and save
// steps, and its monta callback wires signals to the widgets. The settings live in the editor's
// main row, ed.linha(), while the contingency and XML download lists have datasets of their own
// whose AfterPost calls gravaLista. A Fundeinfra code goes through a lookup, whose exit handler
// turns it into a description or shows a message and aborts. Widgets, columns and datasets are
// found by name, so a renamed string must change in the descriptors, handlers and SQL together.
const QString kAba = QStringLiteral("TabSheet5");
const QString kPaginas = QStringLiteral("PageControl4");
const QString kNfe = QStringLiteral("TabSheetNotaFiscalEletronica");
const QString kPaginasNfe = QStringLiteral("PageControl5");
const QString kGeral = QStringLiteral("TabSheetNFeGeral");
const QString kGrupoNfe = QStringLiteral("GroupBox17");
const QString kContingencia = QStringLiteral("TabSheetNFeContingencia");
const QString kDownloadXml = QStringLiteral("TabSheetNFeDownloadXML");
const QString kFundeinfra = QStringLiteral("TabSheetFundeinfra");

// The datasets behind the two lists, fetched with ed.detalhe when the pages are built and again
// when the form is shown; the contingency one is also fetched while saving.
const QString kQContingencia = QStringLiteral("Q_NFE_Contingencia");
const QString kQDownloadXml = QStringLiteral("Q_Autorizacao_Download_XML");

// DESCRICAO_VENCIDO is computed: VENCIDO 1 gives 'Sim', while 0, null or another value falls to
// the DECODE default 'Não'. It has no column in the table, which is why the list names it as
// display only.
constexpr auto kContingencias = R"(/*PRG#4512*/ SELECT C.ID_PARAM_NFE_CONTINGENCIA, C.CODIGO_EMPRESA, C.NUMERO_AUTORIZACAO,
       C.DATA_INICIO, C.NUMERO_INICIAL, C.NUMERO_FINAL, C.QUANTIDADE, C.VENCIDO,
       DECODE(C.VENCIDO, 1, 'Sim', 'Não') DESCRICAO_VENCIDO
  FROM TARVO_VEN.PARAMETROS_NFE_CONTINGENCIA C
 WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY C.ID_PARAM_NFE_CONTINGENCIA)";
// Deletes by key alone, so the statement needs no company and touches at most the row whose id was
// read from the grid.
constexpr auto kExcluiContingencia =
    R"(DELETE FROM TARVO_VEN.PARAMETROS_NFE_CONTINGENCIA WHERE ID_PARAM_NFE_CONTINGENCIA = :ID_PARAM_NFE_CONTINGENCIA)";

// The entity's document formatted by its type, cut to 19 characters.
#define DOCUMENTO_ENTIDADE \
    "SUBSTR(DECODE(E.TIPO_ENTIDADE, 'F', TARVO.FORMATA_CPF(E.CPF_CNPJ), 'J', TARVO.FORMATA_CNPJ(E.CPF_CNPJ)), 1, 19)"
// The four entity columns come from the join and are not part of the authorisation table. Their
// aliases are the same as in kEntidade, because the BeforePost handler copies them by name.
constexpr auto kAutorizacoesXml = "SELECT A.ID_PARAMETROS_AUTORIZA_XML, A.CODIGO_EMPRESA, A.ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME,\n"
                                  "       E.TIPO_ENTIDADE, " DOCUMENTO_ENTIDADE " CPF_CNPJ\n"
                                  "  FROM TARVO_VEN.PARAMETROS_AUTORIZA_XML A\n"
                                  " INNER JOIN TARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE\n"
                                  " WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                                  " ORDER BY E.CODIGO_ENTIDADE";
// Reads one entity under the list's own column names, so that a newly added row shows the same
// values it will show after a reopen.
constexpr auto kEntidade = "SELECT E.CODIGO_ENTIDADE, E.NOME, E.TIPO_ENTIDADE, " DOCUMENTO_ENTIDADE " CPF_CNPJ\n"
                           "  FROM TARVO_VEN.ENTIDADE E\n"
                           " WHERE E.ID_ENTIDADE = :ID_ENTIDADE";
#undef DOCUMENTO_ENTIDADE
// Entities not yet authorised for the company (:EMPRESA).
constexpr auto kEntidadesSemAutorizacao = R"(SELECT V.CODIGO_ENTIDADE AS "Código Entidade", V.RAZAO_SOCIAL AS "Nome",
       V.CPF_CNPJ AS "CNPJ/CPF", V.ID_ENTIDADE AS "ID Entidade"
  FROM TARVO_VEN.V_ENTIDADE V
 WHERE V.ID_ENTIDADE NOT IN (SELECT A.ID_ENTIDADE FROM TARVO_VEN.PARAMETROS_AUTORIZA_XML A
                              WHERE A.CODIGO_EMPRESA = :EMPRESA))";

// In the search texts below, the column order matters: each lookup names its result column by
// position, counted from 1. Here 2 picks "Código"; moving a column means changing that number in
// lookupsFundeinfra.
constexpr auto kTiposImposto = R"(SELECT DESCRICAO AS "Descrição", CODIGO_TIPO_IMPOSTO AS "Código"
  FROM TARVO_FIS.TIPO_IMPOSTO
 ORDER BY DESCRICAO)";
constexpr auto kEmpresas = R"(SELECT RAZAO_SOCIAL AS "Razão Social", CODIGO_EMPRESA AS "Código"
  FROM TARVO_FIS.EMPRESA)";
// The stored value is the first column, SEQUENCIAL_ESPECIE_TITULO, not the readable
// CODIGO_ESPECIE; the exit query searches by the same sequential number.
constexpr auto kEspecies = R"(SELECT SEQUENCIAL_ESPECIE_TITULO AS "Cód", CODIGO_ESPECIE || ' - ' || DESCRICAO AS "Descrição",
       CODIGO_ESPECIE AS "Código"
  FROM TARVO_FIN.ESPECIE_TITULO)";
constexpr auto kFornecedores = R"(SELECT CODIGO_FORNECEDOR AS "Código", RAZAO_SOCIAL AS "Nome do Fornecedor"
  FROM TARVO_MAT.FORNECEDOR)";

// True for a row under change, whether existing or new. Browse and closed datasets give false, so
// callers use it to avoid writing to or posting an idle row.
bool editando(const Query& q) { return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert; }

// Reads the main parameter row, not one of the list datasets. A null column comes back as a null
// QVariant, whose toInt() is 0, so comparisons with 1 treat null as "not 1".
QVariant valor(TF_ParametrosVendaDetalhe& ed, const QString& coluna) { return ed.linha().FieldByName(coluna).Value(); }

// Shows the message and then throws, so nothing after the call runs. Inside BeforePost this is
// what stops the row from being posted.
[[noreturn]] void abandona(MessageKind tipo, const QString& mensagem) {
    dialogs().message(tipo, mensagem, {Button::Ok});
    throw platform::Abort();
}

// ---- Nota Fiscal Eletrônica, page "Geral".

// "Imprimir Nota Saída Serviço em Formulário" only with NF-e on in environment 1; the user's
// change unticks it (showing the form leaves the stored row as it is).
void verificaTipoNf(TF_ParametrosVendaDetalhe& ed) {
    // Both conditions are needed: with the NF-e box ticked and environment 2, pode is false, the
    // box is disabled and a stored 1 becomes 0. A null environment counts as 0 and gives the same
    // result.
    const bool pode = ed.marcado(QStringLiteral("DBCheckBox47")) && valor(ed, QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE")).toInt() == 1;
    ed.controle(QStringLiteral("CB_Imprime_NSServicoFormulario"))->setEnabled(pode);
    const auto campo = ed.linha().FieldByName(QStringLiteral("IMPRIME_NOTA_AVULSA_PAPEL"));
    // Writes only into a row that is already being edited and not while the form loads, so a mere
    // display cannot turn into a change. Null is treated as different from 0 and is replaced; an
    // existing 0 is left alone to avoid a needless write.
    if (!pode && editando(ed.linha()) && !ed.carregando() && (campo.IsNull() || campo.AsInteger() != 0))
        campo.setValue(0);
}

// Also runs for clicks on DBCheckBox12. That is harmless to the group, since its state is read
// from DBCheckBox47 whichever box was clicked.
void utilizaNfeClick(TF_ParametrosVendaDetalhe& ed) {
    ed.controle(kGrupoNfe)->setEnabled(ed.marcado(QStringLiteral("DBCheckBox47")));
    verificaTipoNf(ed);
}

// The Tarvo issuer cannot be left once chosen.
void emissorClick(TF_ParametrosVendaDetalhe& ed) {
    // Item 0 is "1 - Tarvo", stored as 1, and item 1 is "2 - Sefaz", stored as 2. Only the move to
    // Tarvo needs confirming, so another item returns at once.
    auto* emissor = ed.controle<platform::ui::DataRadioGroup>(QStringLiteral("cxDBRadioGroup4"));
    if (emissor->itemIndex() != 0)
        return;
    if (dialogs().message(MessageKind::Confirmation, mensagens::EmissorTarvo, {Button::Yes, Button::No}) == Button::Yes) {
        // The answer is written explicitly, then the group is disabled so the choice holds for the
        // rest of this session. On later openings show step 14 disables it again from the stored
        // value.
        ed.escreve(QStringLiteral("TIPO_EMISSOR"), 1);
        emissor->setEnabled(false);
    } else {
        // A refused confirmation puts the row back to 2, because the user's click has already
        // moved the radio group to Tarvo.
        ed.escreve(QStringLiteral("TIPO_EMISSOR"), 2);
    }
}

// The folder button beside "Destino", while the NF-e group is enabled.
void montaPastaDestino(TF_ParametrosVendaDetalhe& ed) {
    QWidget* edit = ed.controle(QStringLiteral("DBEdit69"));
    // Created as a sibling of the edit, so it shares the parents' enabled state: in Qt, disabling
    // the NF-e group disables the button too, with no code of its own.
    auto* botao = new QToolButton(edit->parentWidget());
    botao->setObjectName(QStringLiteral("SpeedButton35"));
    botao->setText(QStringLiteral("..."));
    // Relies on the edit's parent having a horizontal layout. Position 2 places the button after
    // the first two items of that row.
    qobject_cast<QHBoxLayout*>(edit->parentWidget()->layout())->insertWidget(2, botao);
    // Passing ed as the context object ends the connection when the editor is destroyed, so the
    // captured reference is not used after that.
    QObject::connect(botao, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] {
                         ed.escolhePasta(QStringLiteral("SpeedButton35"), QStringLiteral("DBEdit69"),
                                         QStringLiteral("PASTA_DESTINO_NFE"));
                     }));
}

// ---- The two lists written at once.

struct Coluna {
    QString campo, caption;
    // Stays None for columns the user does not type into, such as QUANTIDADE, which is calculated
    // before posting.
    platform::ui::ColumnEditor editor = platform::ui::ColumnEditor::None;
};

// A company's list written at once: its table and key, the display columns not written, and the
// grid of `colunas` with its two buttons, in a page of its own.
struct Lista {
    QString pagina;
    const char* sql;
    QString tabela, chave;
    // Columns that are read through a join or expression and are not in the update table. They are
    // flagged on each open so that they are left out of what is written.
    QStringList exibicao;
    QString grade, inclui, exclui;
    QList<Coluna> colunas;
};

// Does the part common to both lists: query text, update table, key, grid, buttons and the open
// and close handlers. Callers add the insert, post and delete handlers afterwards and must not
// replace AfterOpen or AfterClose, or the captions and hidden columns are lost.
TF_ParametrosVendaDetalhe::Grade montaLista(TF_ParametrosVendaDetalhe& ed, Query& q, const Lista& l) {
    q.SQL().setText(QString::fromUtf8(l.sql));
    q.setUpdateTable(l.tabela);
    q.setKeyFields({l.chave});
    q.setCachedUpdates(true);
    QWidget* p = ed.controle(l.pagina);
    auto* grupo = new QWidget(p);
    // A page that already has a layout keeps it and gets the grid's container added. Otherwise a
    // vertical layout is created, and constructing it with the page as parent installs it there.
    auto* corpo = qobject_cast<QBoxLayout*>(p->layout());
    if (!corpo)
        corpo = new QVBoxLayout(p);
    corpo->addWidget(grupo, 1);
    const TF_ParametrosVendaDetalhe::Grade g = ed.montaGrade(grupo, q, l.grade, l.inclui, l.exclui);
    g.inclui->setText(QStringLiteral("Ad&iciona"));
    g.exclui->setText(QStringLiteral("Excl&ui"));
    // The description is captured by value because callers pass a temporary that is gone long
    // before the dataset opens. The flags and column settings are applied here, not once at
    // construction, since the fields belong to the open dataset and each reopen must set them
    // again.
    q.AfterOpen = [modelo = g.modelo, l](Query& ds) {
        TCF_Global_FormXE::SetFlagKey(ds, {l.chave});
        TCF_Global_FormXE::SetFlagField(ds, l.exibicao, {});
        modelo->reload();
        // Hides the fields that the list does not describe, ignoring case in the names. In the
        // download list, for example, ID_PARAMETROS_AUTORIZA_XML, CODIGO_EMPRESA, ID_ENTIDADE and
        // TIPO_ENTIDADE are selected but hidden, which leaves code, name and document visible.
        for (const QString& campo : modelo->shownFields()) {
            bool mostra = false;
            for (const Coluna& c : l.colunas)
                mostra = mostra || c.campo.compare(campo, Qt::CaseInsensitive) == 0;
            modelo->setHidden(campo, !mostra);
        }
        for (const Coluna& c : l.colunas) {
            modelo->setCaption(c.campo, c.caption);
            modelo->setColumnEditor(c.campo, c.editor);
        }
    };
    // Reloads the model on close as well, so the grid does not go on showing rows of a dataset
    // that is no longer open.
    q.AfterClose = [modelo = g.modelo](Query&) { modelo->reload(); };
    return g;
}

QTableView* gradeContingencia(TF_ParametrosVendaDetalhe& ed) { return ed.controle<QTableView>(QStringLiteral("DBGrid4")); }

// The grid normally refuses editing; it is unlocked when a row is appended and locked again once
// that row has been posted. Existing authorisations are therefore not edited in place.
void contingenciaSomenteLeitura(TF_ParametrosVendaDetalhe& ed, bool somenteLeitura) {
    gradeContingencia(ed)->setEditTriggers(somenteLeitura ? QAbstractItemView::NoEditTriggers
                                                          : QAbstractItemView::AllEditTriggers);
}

// Runs before each post of a contingency row. The first failed check shows its message and aborts,
// so the row stays unposted; the calculated quantity is set only after the checks have passed.
void contingenciaAntesDeGravar(Query& q) {
    const struct {
        const char* coluna;
        const QString& mensagem;
    } obrigatorios[] = {
        {"NUMERO_AUTORIZACAO", mensagens::InformeNumeroAutorizacao},
        {"DATA_INICIO", mensagens::InformeDataInicio},
        {"NUMERO_INICIAL", mensagens::InformeNumeroInicial},
        {"NUMERO_FINAL", mensagens::InformeNumeroFinal},
    };
    // Checked in the order of the table, so with several values missing the user is told about one
    // at a time, starting with the authorisation number.
    for (const auto& o : obrigatorios)
        if (q.FieldByName(QString::fromLatin1(o.coluna)).IsNull())
            abandona(MessageKind::Warning, o.mensagem);
    const double inicial = q.FieldByName(QStringLiteral("NUMERO_INICIAL")).AsFloat();
    const double final_ = q.FieldByName(QStringLiteral("NUMERO_FINAL")).AsFloat();
    // Equal numbers are refused too: 100 to 100 fails, so the smallest accepted range holds two
    // numbers.
    if (final_ <= inicial)
        abandona(MessageKind::Warning, mensagens::NumeroInicialMenorFinal);
    // Both ends count, hence the + 1: 100 to 149 gives 149 - 100 + 1 = 50. The user has no editor
    // for this column, so this is where a new row gets its value.
    q.FieldByName(QStringLiteral("QUANTIDADE")).setValue(final_ - inicial + 1);
}

// Builds a list whose rows are typed straight into the grid. A new row stays open between two
// clicks of the add button, unlike the download list, which inserts and posts in one go.
void montaContingencia(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(kQContingencia);
    const TF_ParametrosVendaDetalhe::Grade g = montaLista(
        ed, q,
        {kContingencia, kContingencias, QStringLiteral("TARVO_VEN.PARAMETROS_NFE_CONTINGENCIA"),
         QStringLiteral("ID_PARAM_NFE_CONTINGENCIA"), {QStringLiteral("DESCRICAO_VENCIDO")}, QStringLiteral("DBGrid4"),
         QStringLiteral("btnAdicionaContingencia"), QStringLiteral("btnExcluiContingencia"),
         {{QStringLiteral("NUMERO_AUTORIZACAO"), QStringLiteral("Número Autorização"), platform::ui::ColumnEditor::Text},
          {QStringLiteral("DATA_INICIO"), QStringLiteral("Data Início"), platform::ui::ColumnEditor::Date},
          {QStringLiteral("NUMERO_INICIAL"), QStringLiteral("Número Inicial"), platform::ui::ColumnEditor::Number},
          {QStringLiteral("NUMERO_FINAL"), QStringLiteral("Número Final"), platform::ui::ColumnEditor::Number},
          {QStringLiteral("DESCRICAO_VENCIDO"), QStringLiteral("Vencido")},
          {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")}}});
    // The grid is first prepared for editing and then locked, since setting the edit triggers last
    // makes the read-only state the one that holds.
    platform::ui::setUpEditingGrid(*gradeContingencia(ed), *g.modelo);
    contingenciaSomenteLeitura(ed, true);
    // Fills what the user cannot type: key, company and the expired flag. DESCRICAO_VENCIDO is set
    // by hand to the text the query would give for VENCIDO 0, because the SELECT is not run again
    // for the new row.
    q.AfterInsert = [&ed](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_PARAM_NFE_CONTINGENCIA"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PARAM_NFE_CONTINGENCIA")));
        ds.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(ed.empresa());
        ds.FieldByName(QStringLiteral("VENCIDO")).setValue(0);
        ds.FieldByName(QStringLiteral("DESCRICAO_VENCIDO")).setValue(QStringLiteral("Não"));
    };
    q.BeforePost = contingenciaAntesDeGravar;
    // The row is written first and the grid locked afterwards. After this the add button finds the
    // dataset out of Insert and starts a new row.
    q.AfterPost = [&ed](Query& ds) {
        gravaLista(ds);
        contingenciaSomenteLeitura(ed, true);
    };

    // One button has two roles, decided by the dataset state: while a new row is pending the click
    // posts it, otherwise it appends one. Without the first branch a second click would start
    // another row instead of finishing the current one.
    QObject::connect(g.inclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, &q] {
                         if (q.State() == DataSetState::Insert) {
                             q.Post();
                             return;
                         }
                         q.Append();
                         QTableView* grade = gradeContingencia(ed);
                         // Unlocks the grid before giving it the focus, so that the user can type
                         // into the new row at once. Append puts the row at the end, which is why
                         // the last model row is made current.
                         contingenciaSomenteLeitura(ed, false);
                         grade->setFocus(Qt::OtherFocusReason);
                         grade->setCurrentIndex(grade->model()->index(grade->model()->rowCount() - 1, 0));
                     }));
    // One bound DELETE in a short transaction of its own, then the list again.
    QObject::connect(g.exclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, &q] {
                         if (!q.Active() || q.IsEmpty())
                             return;
                         // Asked before anything is cancelled, so answering No leaves even a
                         // half-typed row untouched.
                         if (dialogs().message(MessageKind::Confirmation, mensagens::DesejaExcluirORegistro,
                                               {Button::Yes, Button::No}) != Button::Yes)
                             return;
                         // The id must be read before Cancel, which discards a pending insert and
                         // makes another row current. Read afterwards, it could name a row the
                         // user did not choose.
                         const QVariant id = q.FieldByName(QStringLiteral("ID_PARAM_NFE_CONTINGENCIA")).Value();
                         // Leaves edit state before the statement runs. If the row was a new one
                         // never posted, its id matches nothing in the table, so the DELETE
                         // removes no row and the reopen simply shows the stored list.
                         if (editando(q))
                             q.Cancel();
                         platform::db::Params p;
                         p.set(QStringLiteral("ID_PARAM_NFE_CONTINGENCIA"), id);
                         emTransacaoPropria(ed.sessao(), [&] { ed.sessao().execute(QString::fromUtf8(kExcluiContingencia), p); });
                         // The DELETE goes past the dataset, which still holds the removed row;
                         // reopening it for the company brings the grid back in line with the
                         // table.
                         ed.reabreComEmpresa(q);
                     }));
}

// Builds a list whose rows are picked from a search instead of typed. None of its columns has an
// editor, and both adding and deleting take effect with a single click.
void montaDownloadXml(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(kQDownloadXml);
    const TF_ParametrosVendaDetalhe::Grade g = montaLista(
        ed, q,
        {kDownloadXml, kAutorizacoesXml, QStringLiteral("TARVO_VEN.PARAMETROS_AUTORIZA_XML"),
         QStringLiteral("ID_PARAMETROS_AUTORIZA_XML"),
         {QStringLiteral("CODIGO_ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("TIPO_ENTIDADE"), QStringLiteral("CPF_CNPJ")},
         QStringLiteral("grdAutorizacaoDownloadXML"), QStringLiteral("btnAdicionaAutorizacaoXML"),
         QStringLiteral("btnExcluiAutorizacaoXML"),
         {{QStringLiteral("CODIGO_ENTIDADE"), QStringLiteral("Código Entidade")},
          {QStringLiteral("NOME"), QStringLiteral("Razão Social")},
          {QStringLiteral("CPF_CNPJ"), QStringLiteral("CNPJ/CPF")}}});
    // Runs inside Insert, before the click handler sets ID_ENTIDADE, so the key and company are
    // already present when the row is posted.
    q.AfterInsert = [&ed](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_PARAMETROS_AUTORIZA_XML"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PARAMETROS_AUTORIZA_XML")));
        ds.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(ed.empresa());
    };
    // The entity's code, name and document shown in the row.
    q.BeforePost = [&ed](Query& ds) {
        Query entidade(&ed.sessao(), QString::fromUtf8(kEntidade));
        // Depends on ID_ENTIDADE having been set between Insert and Post; the add button does so
        // in that order.
        entidade.setParam(QStringLiteral("ID_ENTIDADE"), ds.FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
        entidade.Open();
        // An entity that is not found does not block the post: the row goes on with its display
        // columns blank.
        if (entidade.IsEmpty())
            return;
        // Copies by name from kEntidade into the list row. These are the columns listed as display
        // only, so they change what the grid shows and not what is written.
        for (const QString& c : {QStringLiteral("CODIGO_ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("TIPO_ENTIDADE"),
                                 QStringLiteral("CPF_CNPJ")})
            ds.FieldByName(c).setValue(entidade.FieldByName(c).Value());
    };
    q.AfterPost = [](Query& ds) { gravaLista(ds); };
    // Here a deletion goes through the dataset and is written by gravaLista, while the contingency
    // list runs a DELETE of its own. Without this handler the removal would stay in the cached
    // updates.
    q.AfterDelete = [](Query& ds) { gravaLista(ds); };

    QObject::connect(g.inclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, &q] {
                         // The parameter has to be set before the search opens, because its text
                         // filters on :EMPRESA to leave out entities the company has already
                         // authorised. That filter is what keeps duplicates from being offered.
                         F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"), ed.empresa());
                         // The 4 selects the fourth column, "ID Entidade", so the value returned
                         // is the internal id and not the entity code shown first. A null result
                         // means there is nothing to add.
                         const QVariant entidade =
                             F_PesquisaGlobalXE->Open(QString::fromUtf8(kEntidadesSemAutorizacao), 4, 2, 1, pgWordSearch, {});
                         if (entidade.isNull())
                             return;
                         // The order matters: Insert fills key and company, then the entity is
                         // set, and Post looks up its display values and writes the row.
                         q.Insert();
                         q.FieldByName(QStringLiteral("ID_ENTIDADE")).setValue(entidade);
                         q.Post();
                     }));
    QObject::connect(g.exclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&q] {
                         if (!q.Active() || q.IsEmpty())
                             return;
                         if (dialogs().message(MessageKind::Confirmation, mensagens::DesejaExcluirORegistro,
                                               {Button::Yes, Button::No}) == Button::Yes)
                             q.Delete();
                     }));
}

// ---- Fundeinfra.

const QStringList kEditsFundeinfra{QStringLiteral("dbeTipoImpostoFundeinfra"), QStringLiteral("dbeEmpresaLocal"),
                                   QStringLiteral("dbeEspecie"),               QStringLiteral("dbeFornecedor"),
                                   QStringLiteral("dbeContaContabil"),         QStringLiteral("dbeObjetoCusto")};
// Edits, buttons and labels are parallel lists: index 3 is the supplier in all three. Insert or
// reorder entries in the three together, since lookupsFundeinfra and montaFundeinfra pair them by
// index.
const QStringList kBotoesFundeinfra{QStringLiteral("btPesquisaImpostoFundeinfra"), QStringLiteral("btnEmpresaLocalFundeinfra"),
                                    QStringLiteral("btnEspecieFundeinfra"),        QStringLiteral("btnFornecedorFundeinfra"),
                                    QStringLiteral("btnContaContabilFundeinfra"),  QStringLiteral("btnObjetoCustoFundeinfra")};
const QStringList kRotulosFundeinfra{QStringLiteral("lblDescricaoImpostoFundeinfra"), QStringLiteral("lblDescricaoEmpresaLocal"),
                                     QStringLiteral("lblDescricaoEspecie"),           QStringLiteral("lblDescricaoFornecedor"),
                                     QStringLiteral("lblDescricaoContaContabil"),     QStringLiteral("lblDescricaoObjetoCusto")};
// The columns emptied when the option is switched off. The tax type comes last here but first in
// the lists above, so this list must not be indexed alongside them.
const QStringList kColunasFundeinfra{QStringLiteral("EMPRESA_LOCAL_FUNDEINFRA"),  QStringLiteral("ESPECIE_FUNDEINFRA"),
                                     QStringLiteral("FORNECEDOR_FUNDEINFRA"),     QStringLiteral("CONTA_CONTABIL_FUNDEINFRA"),
                                     QStringLiteral("OBJETO_CUSTO_FUNDEINFRA"),   QStringLiteral("TIPO_IMPOSTO_FUNDEINFRA")};

// What a label-filling exit shows: the tax type's label through its display column, the others
// as plain text.
void mostraDescricao(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d, const QVariant& descricao) {
    // Chooses by descriptor, not by widget: a lookup with a description column writes it to the
    // row, and the bound label follows. A null description leaves either kind of label blank.
    if (!d.colunaDescricao.isEmpty())
        ed.escreve(d.colunaDescricao, descricao);
    else
        ed.controle<QLabel>(d.rotulo)->setText(descricao.toString());
}

// The exit of a Fundeinfra code edit: the description by the typed code; an unknown code shows
// the message, empties the label (and the code where `limpa`) and keeps the focus; `soMensagem`
// leaves label and focus as they were.
struct SaidaFundeinfra {
    // Must contain :VALOR and return the description as its first column; :EMPRESA_ATUAL is
    // optional and is bound only if it appears in the text.
    QString sql;
    QString mensagem;
    MessageKind tipo = MessageKind::Warning;
    bool limpa = false;
    bool soMensagem = false;
};

// Has three outcomes: a blank edit clears the description and returns, a known code shows its
// description, and an unknown code gives the message and throws. The throw is needed even after
// clearing, as it is what tells the caller that the exit failed.
void saiFundeinfra(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d, const SaidaFundeinfra& s) {
    if (ed.texto(d.edit).trimmed().isEmpty()) {
        mostraDescricao(ed, d, {});
        // A blank edit clears the stored code only for lookups with limpa, and only if it is not
        // null already, which avoids a needless write to the row.
        if (s.limpa && !valor(ed, d.coluna).isNull())
            ed.escreve(d.coluna, {});
        return;
    }
    Query q(&ed.sessao(), s.sql);
    // The search uses the value held in the column, not the text of the edit, so the typed text
    // must have reached the row before this handler runs.
    q.setParam(QStringLiteral("VALOR"), valor(ed, d.coluna));
    if (s.sql.contains(QStringLiteral(":EMPRESA_ATUAL")))
        q.setParam(QStringLiteral("EMPRESA_ATUAL"), EmpresaAtual());
    q.Open();
    if (!q.IsEmpty()) {
        mostraDescricao(ed, d, q.Fields(0).Value());
        return;
    }
    // Throws before the label is touched, so the previous description stays on screen. The local
    // company lookup works this way.
    if (s.soMensagem)
        abandona(s.tipo, s.mensagem);
    dialogs().message(s.tipo, s.mensagem, {Button::Ok});
    mostraDescricao(ed, d, {});
    if (s.limpa)
        ed.escreve(d.coluna, {});
    throw platform::Abort();
}

// The cost object's exit: only while the row is edited; a cost object the account does not allow
// is refused and cleared.
void saiObjetoCusto(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    // Outside editing nothing is checked or cleared, because refusing a cost object writes to the
    // row.
    if (!editando(ed.linha()))
        return;
    if (ed.texto(d.edit).trimmed().isEmpty()) {
        mostraDescricao(ed, d, {});
        return;
    }
    // The answer depends on the account in the same row: a cost object accepted for one account
    // may be refused for another. An empty result means it is not allowed; otherwise it holds the
    // description.
    const auto descricao = objeto_custo::descricao(ed, QStringLiteral("CONTA_CONTABIL_FUNDEINFRA"), valor(ed, d.coluna));
    if (!descricao) {
        dialogs().message(MessageKind::Warning, mensagens::ObjetoCustoNaoPermitido, {Button::Ok});
        mostraDescricao(ed, d, {});
        ed.escreve(d.coluna, {});
        throw platform::Abort();
    }
    mostraDescricao(ed, d, *descricao);
}

// Builds the descriptor shared by the lookups that differ only in their search, result column and
// exit query. The search text must not be null; the account passes an empty one and replaces it
// afterwards.
DescritorLookup lookupFundeinfra(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                                 const char* pesquisa, int colunaResultado, const SaidaFundeinfra& s) {
    DescritorLookup l{.coluna = coluna, .edit = edit, .botao = botao, .rotulo = rotulo, .pesquisa = QString::fromUtf8(pesquisa),
                      .colunaResultado = colunaResultado, .colunaPadrao = 2, .operadorPadrao = 1};
    // The exit settings are copied into the handler because callers pass a temporary, while the
    // handler is kept in the descriptor and runs much later.
    l.tratador = [s](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) { saiFundeinfra(ed, d, s); };
    return l;
}

// Describes the six code fields. Four differ only in data; the account takes its search from
// objeto_custo, and the cost object has handlers of its own because its valid values depend on the
// account.
QList<DescritorLookup> lookupsFundeinfra() {
    DescritorLookup imposto = lookupFundeinfra(
        QStringLiteral("TIPO_IMPOSTO_FUNDEINFRA"), kEditsFundeinfra[0], kBotoesFundeinfra[0], kRotulosFundeinfra[0], kTiposImposto, 2,
        {.sql = QStringLiteral("SELECT DESCRICAO FROM TARVO_FIS.TIPO_IMPOSTO WHERE CODIGO_TIPO_IMPOSTO = :VALOR"),
         .mensagem = mensagens::TipoImpostoFundeinfraNaoLocalizado});
    // Setting this column is what sends the tax type's description through the row; the other
    // lookups leave it empty and write directly to their labels.
    imposto.colunaDescricao = QStringLiteral("DESCRICAO_IMPOSTO");
    DescritorLookup conta = lookupFundeinfra(
        QStringLiteral("CONTA_CONTABIL_FUNDEINFRA"), kEditsFundeinfra[4], kBotoesFundeinfra[4], kRotulosFundeinfra[4], "", 2,
        {.sql = QStringLiteral("SELECT DESCRICAO FROM TARVO_FIS.CONTA_CONTABIL WHERE CONTA = :VALOR AND ") + objeto_custo::condicaoConta(),
         .mensagem = mensagens::ContaNaoEncontrada, .limpa = true});
    conta.pesquisa = objeto_custo::pesquisaContas();
    // Sets the company just before each search, so the account search uses the company current at
    // that moment and not the one at construction.
    conta.preparaPesquisa = [](TF_ParametrosVendaDetalhe&, const DescritorLookup&) {
        F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA_ATUAL"), EmpresaAtual());
        return QString();
    };
    DescritorLookup objeto{.coluna = QStringLiteral("OBJETO_CUSTO_FUNDEINFRA"), .edit = kEditsFundeinfra[5],
                           .botao = kBotoesFundeinfra[5], .rotulo = kRotulosFundeinfra[5], .colunaResultado = 2,
                           .colunaPadrao = 2, .operadorPadrao = 1};
    // The search text is built when the button is pressed, because it depends on the account the
    // row holds then.
    objeto.preparaPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
        return objeto_custo::pesquisa(ed, QStringLiteral("CONTA_CONTABIL_FUNDEINFRA"));
    };
    objeto.aposPesquisa = objeto_custo::escolhe;
    objeto.tratador = saiObjetoCusto;
    return {
        imposto,
        lookupFundeinfra(QStringLiteral("EMPRESA_LOCAL_FUNDEINFRA"), kEditsFundeinfra[1], kBotoesFundeinfra[1], kRotulosFundeinfra[1],
                         kEmpresas, 2,
                         {.sql = QStringLiteral("SELECT RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :VALOR"),
                          .mensagem = mensagens::EmpresaNaoEncontrada, .tipo = MessageKind::Error, .soMensagem = true}),
        lookupFundeinfra(QStringLiteral("ESPECIE_FUNDEINFRA"), kEditsFundeinfra[2], kBotoesFundeinfra[2], kRotulosFundeinfra[2],
                         kEspecies, 1,
                         {.sql = QStringLiteral("SELECT CODIGO_ESPECIE || ' - ' || DESCRICAO FROM TARVO_FIN.ESPECIE_TITULO "
                                                "WHERE SEQUENCIAL_ESPECIE_TITULO = :VALOR"),
                          .mensagem = mensagens::EspecieNaoEncontrada}),
        lookupFundeinfra(QStringLiteral("FORNECEDOR_FUNDEINFRA"), kEditsFundeinfra[3], kBotoesFundeinfra[3], kRotulosFundeinfra[3],
                         kFornecedores, 1,
                         {.sql = QStringLiteral("SELECT RAZAO_SOCIAL FROM TARVO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :VALOR"),
                          .mensagem = mensagens::FornecedorNaoEncontrado}),
        conta,
        objeto,
    };
}

// Base is the background colour of an edit. The palette is copied, changed and set again, so its
// other colours stay as they were.
void pinta(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

QColor corJanela() { return Qt::white; }
// The editor's own window colour, used for disabled edits so that they blend with the page around
// them.
QColor corMenu(TF_ParametrosVendaDetalhe& ed) { return ed.palette().color(QPalette::Window); }

// Showing the page: the account state of the edits, then the labels filled by the exits.
void mostraFundeinfra(TF_ParametrosVendaDetalhe& ed) {
    // The last argument is false because showing the page must not erase stored codes, even when
    // the option is off. The call also clears all six labels, so the exits have to come after it.
    const bool gera = ed.marcado(QStringLiteral("cbkGerarFundeinfra"));
    HabilitaFundeinfra(ed, gera, gera ? corJanela() : corMenu(ed), false);
    // Finds the descriptors through the registered tabs and picks them by edit name, so the exits
    // run with the same descriptors the editor uses.
    for (const AbaEditor& aba : abasEditor())
        for (const DescritorLookup& l : aba.lookups)
            if (kEditsFundeinfra.contains(l.edit))
                ed.saiLookup(l);
}

void montaFundeinfra(TF_ParametrosVendaDetalhe& ed) {
    // Five labels are plain text the exits fill; the tax type's shows its display column.
    for (const QString& rotulo : kRotulosFundeinfra.mid(1))
        ed.controle<platform::ui::DataLabel>(rotulo)->setDataSource(nullptr, QString());
    // The search buttons start disabled and are enabled by HabilitaFundeinfra, when the page is
    // shown or the option is clicked.
    for (const QString& botao : kBotoesFundeinfra)
        ed.controle(botao)->setEnabled(false);
    // Typing a blank text empties the label at once.
    for (qsizetype i = 0; i < kEditsFundeinfra.size(); ++i) {
        auto* edit = ed.controle<QLineEdit>(kEditsFundeinfra[i]);
        QLabel* rotulo = ed.controle<QLabel>(kRotulosFundeinfra[i]);
        // textEdited fires for the user's typing and not when the program sets the text, so
        // loading a row does not clear the labels. Replacing "12" by spaces counts as blank and
        // empties the label without waiting for the exit.
        QObject::connect(edit, &QLineEdit::textEdited, rotulo, [rotulo](const QString& texto) {
            if (texto.trimmed().isEmpty())
                rotulo->clear();
        });
    }
    auto* gera = ed.controle<QAbstractButton>(QStringLiteral("cbkGerarFundeinfra"));
    // clicked is not sent when the box is set from code, so only the user's own click can reach
    // the branch that clears the columns. Ticking enables the edits and keeps their values;
    // unticking disables them and clears the codes.
    QObject::connect(gera, &QAbstractButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, gera] {
                         if (gera->isChecked())
                             HabilitaFundeinfra(ed, true, corJanela(), false);
                         else
                             HabilitaFundeinfra(ed, false, corMenu(ed), true);
                     }));
    auto* paginas = ed.controle<QTabWidget>(kPaginas);
    // The labels are refreshed whenever the user moves to this page; other pages of the same
    // control are ignored.
    QObject::connect(paginas, &QTabWidget::currentChanged, &ed, platform::ui::guarded(&ed, [&ed, paginas] {
                         if (paginas->currentWidget() == ed.controle(kFundeinfra))
                             mostraFundeinfra(ed);
                     }));
}

// Runs once the widgets exist, since each lookup by name here expects to find its control. The
// radio group must already own its button group, whose idClicked reports clicks by the user and
// not values loaded from the row.
void monta(TF_ParametrosVendaDetalhe& ed) {
    for (const QString& c : {QStringLiteral("DBCheckBox47"), QStringLiteral("DBCheckBox12")})
        QObject::connect(ed.controle<QAbstractButton>(c), &QAbstractButton::clicked, &ed,
                         platform::ui::guarded(&ed, [&ed] { utilizaNfeClick(ed); }));
    auto* emissor = ed.controle<platform::ui::DataRadioGroup>(QStringLiteral("cxDBRadioGroup4"));
    QObject::connect(emissor->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, &ed,
                     platform::ui::guarded(&ed, [&ed] { emissorClick(ed); }));
    montaPastaDestino(ed);
    montaContingencia(ed);
    montaDownloadXml(ed);
    montaFundeinfra(ed);
}

}  // namespace

// Sets edits and buttons to one state and colour. With limpa it also empties the six code columns;
// the prefix, due day and collection mode are kept. The labels are cleared in either case, so a
// caller that wants descriptions must run the lookup exits afterwards.
void HabilitaFundeinfra(TF_ParametrosVendaDetalhe& ed, bool habilitado, const QColor& cor, bool limpa) {
    for (const QString& edit : kEditsFundeinfra) {
        QWidget* w = ed.controle(edit);
        w->setEnabled(habilitado);
        pinta(w, cor);
    }
    for (const QString& botao : kBotoesFundeinfra)
        ed.controle(botao)->setEnabled(habilitado);
    Query& linha = ed.linha();
    // Fields can be cleared only in a row being changed, so a row in Browse is first put into
    // Edit. A row already in Edit or Insert is used as it is, and a closed dataset is skipped.
    if (limpa && linha.Active()) {
        if (linha.State() == DataSetState::Browse)
            linha.Edit();
        for (const QString& coluna : kColunasFundeinfra)
            linha.FieldByName(coluna).Clear();
    }
    for (const QString& rotulo : kRotulosFundeinfra)
        ed.controle<QLabel>(rotulo)->clear();
}

// For a new row, entering the page selects item 1, "Periodicamente na Apuração", counting from 0.
// Its stored value is 'A', the same default that aposNovo writes; existing rows keep their own
// choice.
void aoEntrarPaginaFundeinfra(TF_ParametrosVendaDetalhe& ed) {
    if (ed.controle<QTabWidget>(kPaginas)->currentWidget() == ed.controle(kFundeinfra) &&
        ed.linha().State() == DataSetState::Insert)
        ed.controle<platform::ui::DataRadioGroup>(QStringLiteral("cxDBRadioGroup6"))->chooseItem(1);
}

// Builds the whole description by value and touches no widget; the work on widgets is in the
// callbacks it stores. It reads the string lists of this source file, so it must not be called
// from a static initialiser elsewhere that might run before they are constructed.
AbaEditor abaFaturamentoNfe() {
    AbaEditor a;
    a.pagina = kAba;
    a.secao = 3;
    // Each container created here is listed before those placed in it: the NF-e page, its page
    // control, the "Geral" page and then the group. kPaginas itself is not in this list and has to
    // exist already.
    a.containers = {
        {kNfe, QStringLiteral("Nota Fiscal Eletrônica"), kPaginas, DescritorContainer::Pagina},
        {.nome = kPaginasNfe, .pai = kNfe, .tipo = DescritorContainer::Paginas},
        {kGeral, QStringLiteral("Geral"), kPaginasNfe, DescritorContainer::Pagina},
        {kContingencia, QStringLiteral("Autorização Pedido Contingência"), kPaginasNfe, DescritorContainer::Pagina},
        {kDownloadXml, QStringLiteral("Autorização Download XML"), kPaginasNfe, DescritorContainer::Pagina},
        {kGrupoNfe, QString(), kGeral, DescritorContainer::Grupo, true},
        {kFundeinfra, QStringLiteral("Fundeinfra"), kPaginas, DescritorContainer::Pagina},
    };
    DescritorCampo porta = campo(kGrupoNfe, QStringLiteral("Porta"), QStringLiteral("DBEdit73"), QStringLiteral("PORTA_NFE"),
                                 TipoCampo::Numero);
    // Set on a separate variable because the size is assigned after campo has built the
    // descriptor; the hint of the PDF box below is added in the same way.
    porta.tamanho = 6;
    DescritorCampo pdf = marcador(kGrupoNfe, QStringLiteral("Imprimir NFe - Formato PDF"), QStringLiteral("CB_IMPRIMIR_DODUMENTO_PDF"),
                                  QStringLiteral("IMPRIME_DOCUMENTO_PDF"));
    pdf.dica = QStringLiteral("Será gerado um arquivo PDF e impresso na impressora padrão");
    // The NF-e box sits on the page and not in the group it controls, otherwise unticking it would
    // disable the box itself and it could not be ticked again. In the option fields, captions and
    // values pair by position: "2 - Paisagem" stores 2.
    a.campos = {
        marcador(kGeral, QStringLiteral("Nota Fiscal Eletrônica"), QStringLiteral("DBCheckBox47"), QStringLiteral("UTILIZA_NFE")),
        campo(kGrupoNfe, QStringLiteral("Versão XML"), QStringLiteral("DBEdit68"), QStringLiteral("VERSAO_XML_NFE")),
        campo(kGrupoNfe, QStringLiteral("Versão proc."), QStringLiteral("DBEdit70"), QStringLiteral("VERSAO_PROCESSO_EMISSAO_NFE")),
        campo(kGrupoNfe, QStringLiteral("Destino"), QStringLiteral("DBEdit69"), QStringLiteral("PASTA_DESTINO_NFE")),
        campo(kGrupoNfe, QStringLiteral("IP"), QStringLiteral("DBEdit72"), QStringLiteral("IP_NFE")),
        porta,
        marcador(kGrupoNfe, QStringLiteral("Não enviar grupo Transporte nas operações Intermunicipais"), QStringLiteral("DBCheckBox12"),
                 QStringLiteral("NAO_ENVIAR_TRANSP_OP_INTERMUN")),
        marcador(kGrupoNfe, QStringLiteral("Permite utilizar contingência FSDA"), QStringLiteral("DBCheckBox2"),
                 QStringLiteral("PERMITE_CONTIGENCIA_FSDA")),
        opcoes(kGrupoNfe, QStringLiteral("Identificação Ambiente"), QStringLiteral("cxDBRadioGroup1"),
               QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE"), {QStringLiteral("1 - Produção"), QStringLiteral("2 - Homologação")},
               {1, 2}),
        opcoes(kGrupoNfe, QStringLiteral("Formato DANFE"), QStringLiteral("cxDBRadioGroup2"), QStringLiteral("FORMATO_IMPRESSAO_DANFE"),
               {QStringLiteral("1 - Retrato"), QStringLiteral("2 - Paisagem")}, {1, 2}),
        opcoes(kGrupoNfe, QStringLiteral("Emissor"), QStringLiteral("cxDBRadioGroup4"), QStringLiteral("TIPO_EMISSOR"),
               {QStringLiteral("1 - Tarvo"), QStringLiteral("2 - Sefaz")}, {1, 2}),
        marcador(kGrupoNfe, QStringLiteral("Imprime DANFE Conferência"), QStringLiteral("DBCheckBox54"),
                 QStringLiteral("IMPRIME_DANFE_CONFERENCIA")),
        marcador(kGrupoNfe, QStringLiteral("Imprimir Nota Saída Serviço em Formulário"), QStringLiteral("CB_Imprime_NSServicoFormulario"),
                 QStringLiteral("IMPRIME_NOTA_AVULSA_PAPEL")),
        marcador(kGrupoNfe, QStringLiteral("Imprimir Tarja de NFe Cancelada"), QStringLiteral("CB_IMPRIMIR_TARJA_NFE_CANCELADA"),
                 QStringLiteral("NFE_TARJA_CANCELADA")),
        pdf,
        // Fundeinfra.
        campo(kFundeinfra, QStringLiteral("Tipo Imposto"), kEditsFundeinfra[0], QStringLiteral("TIPO_IMPOSTO_FUNDEINFRA"),
              TipoCampo::Numero),
        marcador(kFundeinfra, QStringLiteral("Gerar Título Pagar Recolhimento Fundeinfra"), QStringLiteral("cbkGerarFundeinfra"),
                 QStringLiteral("GERAR_CONTRIBUICAO_FUNDEINFRA")),
        campo(kFundeinfra, QStringLiteral("Empresa Local"), kEditsFundeinfra[1], QStringLiteral("EMPRESA_LOCAL_FUNDEINFRA"),
              TipoCampo::Numero),
        campo(kFundeinfra, QStringLiteral("Espécie"), kEditsFundeinfra[2], QStringLiteral("ESPECIE_FUNDEINFRA"), TipoCampo::Numero),
        campo(kFundeinfra, QStringLiteral("Fornecedor"), kEditsFundeinfra[3], QStringLiteral("FORNECEDOR_FUNDEINFRA"), TipoCampo::Numero),
        campo(kFundeinfra, QStringLiteral("Conta Contábil"), kEditsFundeinfra[4], QStringLiteral("CONTA_CONTABIL_FUNDEINFRA")),
        campo(kFundeinfra, QStringLiteral("Objeto Custo"), kEditsFundeinfra[5], QStringLiteral("OBJETO_CUSTO_FUNDEINFRA"),
              TipoCampo::Numero),
        campo(kFundeinfra, QStringLiteral("Prefixo Documento"), QStringLiteral("dbePrefixoDocumento"),
              QStringLiteral("PREFIXO_DOCUMENTO_FUNDEINFRA")),
        campo(kFundeinfra, QStringLiteral("Dia Vencimento"), QStringLiteral("dbsDiaVencimento"), QStringLiteral("DIAS_VENCIMENTO_FUNDEINFRA"),
              TipoCampo::Inteiro),
        marcador(kFundeinfra, QStringLiteral("Vencimento no Próximo Mês"), QStringLiteral("cbkVencimentoProximoMes"),
                 QStringLiteral("VENCIMENTO_PROX_MES_FUNDEINFRA")),
        opcoes(kFundeinfra, QStringLiteral("Recolhimento"), QStringLiteral("cxDBRadioGroup6"), QStringLiteral("RECOLHIMENTO_FUNDEINFRA"),
               {QStringLiteral("Na emissão da Nota"), QStringLiteral("Periodicamente na Apuração")},
               {QStringLiteral("E"), QStringLiteral("A")}),
    };
    // The lookups refer to edits by the names used in the fields above, taken from the same list,
    // so that the two cannot drift apart.
    a.lookups = lookupsFundeinfra();
    a.monta = monta;

    a.formShow = {
        {4, [](TF_ParametrosVendaDetalhe& ed) {
             verificaTipoNf(ed);
             ed.controle(kGrupoNfe)->setEnabled(ed.marcado(QStringLiteral("DBCheckBox47")));
         }},
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             // Locks the grid before loading, so a form shown again does not keep the editing
             // state of an unfinished insert. Both lists are then reopened for the company being
             // shown.
             contingenciaSomenteLeitura(ed, true);
             ed.reabreComEmpresa(ed.detalhe(kQContingencia));
             ed.reabreComEmpresa(ed.detalhe(kQDownloadXml));
         }},
        {14, [](TF_ParametrosVendaDetalhe& ed) {
             // Once production (1) is stored, the environment can no longer be changed here;
             // homologation (2) or null leaves it open. The test uses the stored value, so a
             // choice just made is not locked until the form is shown again.
             ed.controle(QStringLiteral("cxDBRadioGroup1"))->setEnabled(valor(ed, QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE")).toInt() != 1);
             ed.controle(QStringLiteral("cxDBRadioGroup4"))->setEnabled(valor(ed, QStringLiteral("TIPO_EMISSOR")).toInt() != 1);
         }},
        {15, [](TF_ParametrosVendaDetalhe& ed) { ed.controle<QTabWidget>(kPaginasNfe)->setCurrentIndex(0); }},
        {32, [](TF_ParametrosVendaDetalhe& ed) {
             // Defaults are for new rows only; without this test, opening an existing company
             // would overwrite its settings. The new row gets due day 20, next month ticked and
             // collection 'A'.
             if (ed.linha().State() != DataSetState::Insert)
                 return;
             ed.escreve(QStringLiteral("PREFIXO_DOCUMENTO_FUNDEINFRA"), QStringLiteral("FUNDEINFRA / "));
             ed.escreve(QStringLiteral("DIAS_VENCIMENTO_FUNDEINFRA"), 20);
             ed.escreve(QStringLiteral("VENCIMENTO_PROX_MES_FUNDEINFRA"), 1);
             ed.escreve(QStringLiteral("RECOLHIMENTO_FUNDEINFRA"), QStringLiteral("A"));
         }},
    };
    a.aposNovo = [](TF_ParametrosVendaDetalhe& ed) { ed.escreve(QStringLiteral("RECOLHIMENTO_FUNDEINFRA"), QStringLiteral("A")); };

    a.gravaEmTodoCaminho = {
        {2, [](TF_ParametrosVendaDetalhe& ed) {
             // The account and cost object are required only if the payable title is to be
             // generated; with the option off they are disabled and may be empty.
             if (!ed.marcado(QStringLiteral("cbkGerarFundeinfra")))
                 return;
             // The column names let the check read the values, the edit names tie each problem to
             // its control, and the last argument decides how a refusal is reported, here as a
             // warning through recusa.
             objeto_custo::exigeContaEObjeto(
                 ed,
                 {QStringLiteral("CONTA_CONTABIL_FUNDEINFRA"), kEditsFundeinfra[4], QStringLiteral("OBJETO_CUSTO_FUNDEINFRA"),
                  kEditsFundeinfra[5], mensagens::ContaFundeinfra, mensagens::ObjetoCustoFundeinfra},
                 [&ed](const QString& mensagem) { recusa(ed, {.tipo = MessageKind::Warning, .mensagem = mensagem}); });
         }},
    };
    a.grava = {
        {5, [](TF_ParametrosVendaDetalhe& ed) {
             // The dataset may not exist, so the pointer is tested before its state. A row still
             // being edited is posted; otherwise the step does nothing.
             if (Query* saida = ed.dataset(QStringLiteral("Q_GeraSaidaEstoque")); saida && saida->Active() && editando(*saida))
                 saida->Post();
         }},
        // The first of the pending detail rows posted before the row's save.
        {7.9, [](TF_ParametrosVendaDetalhe& ed) {
             // Covers a user who typed a new authorisation and saved without pressing the add
             // button again. Posting runs the same checks, so an incomplete row aborts here. The
             // download list needs no such step, because its rows are posted as soon as they are
             // chosen.
             Query& q = ed.detalhe(kQContingencia);
             if (q.Active() && q.State() == DataSetState::Insert)
                 q.Post();
         }},
    };
    return a;
}
