// Tab "Faturamento", the invoice pages: the import of outgoing invoices with its product groups,
// the DANFE additional data with substitution fields and history, the products giving the volume
// count, the invoice observations and the freight defaults with the freight modalities. Groups,
// product flags and modalities are host data of all companies, written at once.
#include "aba_faturamento_notas.h"

#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheHistoricoDadosAdicionais.h"
#include "U_ParametrosVendaDetalheModalidadeFrete.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "biblioteca_xe.h"
#include "listas_detalhe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;
using namespace faturamento_notas;

namespace {

const QString kAba = QStringLiteral("TabSheet5");
const QString kPaginas = QStringLiteral("PageControl4");
const QString kDadosDanfe = QStringLiteral("TabSheetDadosAdicionaisDanfe");
const QString kObservacoes = QStringLiteral("TabSheetObservacoesNota");
const QString kPaginasFrete = QStringLiteral("PageControlFreteFaturamento");
const QString kFreteGeral = QStringLiteral("TabSheetFreteGeral");
const QString kModalidade = QStringLiteral("TabSheetModalidadeFrete");
const QString kRetencao = QStringLiteral("grpRetencaoICMSFrete");

const QString kGrupos = QStringLiteral("Q_GeraSaidaEstoque");
const QString kVolumes = QStringLiteral("Q_VolumeProduto");
const QString kModalidades = QStringLiteral("Q_ModalidadeFrete");
const QString kModalidadePadrao = QStringLiteral("Q_ModalidadePadrao");
// The two rule names tie together the entries in a.regras and the ed.aplica calls made on form
// show and in fechamentoFreteClick. Both sides have to use the same string for a rule to be found.
const QString kRegraGeraSaida = QStringLiteral("HabilitaGeraSaidaEstoque");
const QString kRegraRetencao = QStringLiteral("HabilitaRetencaoICMSFrete");

// kTrechoConsumidor is compared with the field picked in the search and does not itself go into
// the text. insereVariavel writes a start marker and kFimTrecho in its place.
const QString kTrechoConsumidor = QStringLiteral("<trecho_observacoes_consumidor_final>");
const QString kFimTrecho = QStringLiteral("<final_trecho_consumidor_final>");

constexpr auto kAlmoxarifados = R"(SELECT CODIGO_ALMOXARIFADO AS "Código", NOME AS "Almoxarifado"
  FROM TARVO_MAT.V_ALMOXARIFADO
 WHERE CODIGO_EMPRESA = :EMPRESA)";
constexpr auto kTiposMovimentacao = R"(SELECT CODIGO_TIPO_MOVIMENTACAO AS "Código", DESCRICAO AS "Descrição", OPERACAO AS "Operação"
  FROM TARVO_MAT.TIPO_MOVIMENTACAO
 WHERE OPERACAO = 'S')";
// The inner join to ALMOXARIFADO yields no column. It leaves out groups whose family has no
// matching warehouse. NOME_FAMILIA comes from FAMILIA and NOME_GRUPO is an alias of G.NOME, so
// montaImportacao hands both to listaGravavel apart from the key.
constexpr auto kGruposSql = R"(SELECT G.BAIXA_ESTOQUE_IMPORTACAO_NOTA, G.CODIGO_FAMILIA, F.NOME AS NOME_FAMILIA, G.CODIGO_GRUPO,
       G.NOME AS NOME_GRUPO
  FROM TARVO_MAT.GRUPO G
 INNER JOIN TARVO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA
 INNER JOIN TARVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = F.CODIGO_ALMOXARIFADO
 ORDER BY G.CODIGO_FAMILIA, G.CODIGO_GRUPO)";
constexpr auto kVariaveis = R"(SELECT CAMPO AS "Campo", SIGNIFICADO AS "Significado"
  FROM TARVO_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL())";
// SEQUENCIAL_PRODUTO = 0 switches the product filter off. With (0, 1) the query lists all products
// that give the volume count; with (57, 0) it returns product 57 alone, and only while its flag is
// still 0. reabreVolumes sets both parameters.
constexpr auto kVolumesSql = R"(/*PRG#4512*/ SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, ASSUME_VOLUME_NOTA
  FROM TARVO_VEN.PRODUTO
 WHERE ASSUME_VOLUME_NOTA = :ASSUME_VOLUME_NOTA
   AND (:SEQUENCIAL_PRODUTO = 0 OR SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)
 ORDER BY DESCRICAO)";
// Offers the products that may still be added. A product already flagged with 1 is left out, so it
// cannot be chosen twice from this search.
constexpr auto kProdutosSemVolume = R"(/*PRG#4512*/ SELECT SEQUENCIAL_PRODUTO AS "Produto", CODIGO_PRODUTO AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_VEN.PRODUTO
 WHERE ASSUME_VOLUME_NOTA = 0)";
// FRETE_PADRAO is chosen from this fixed set of six codes, while kModalidadesSql lists the whole
// table. The label joins code and text, the text cut at 120 characters.
constexpr auto kModalidadePadraoSql = R"(SELECT CODIGO_MODALIDADE_FRETE AS CODIGO,
       CODIGO_MODALIDADE_FRETE || ' - ' || SUBSTR(DESCRICAO, 1, 120) AS DESCRICAO
  FROM TARVO_FIS.MODALIDADE_FRETE_NFE
 WHERE CODIGO_MODALIDADE_FRETE IN ('0', '1', '2', '3', '4', '9')
 ORDER BY TO_NUMBER(CODIGO_MODALIDADE_FRETE))";
// TO_NUMBER sorts the codes by value, so 2 comes before 10, where text order would put 10 first.
// DECODE has no default, so a transport type other than P, T or X gets a null description.
constexpr auto kModalidadesSql = R"(SELECT CODIGO_MODALIDADE_FRETE, DESCRICAO, TIPO_TRANSPORTE,
       DECODE(TIPO_TRANSPORTE, 'P', 'Próprio', 'T', 'Terceiro', 'X', '-') AS TIPO_TRANSPORTE_DESC
  FROM TARVO_FIS.MODALIDADE_FRETE_NFE
 ORDER BY TO_NUMBER(CODIGO_MODALIDADE_FRETE))";
constexpr auto kNaturezasSaida = R"(/*PRG# 4489*/ SELECT CODIGO_NATUREZA_OPERACAO AS "Código", UPPER(NOME) AS "Descrição"
  FROM TARVO_MAT.NATUREZA_OPERACAO
 WHERE OPERACAO = 'S'
 ORDER BY NOME)";
// Finds the name for one typed code, with the same OPERACAO = 'S' filter and upper-casing as
// kNaturezasSaida. A typed code and a searched one therefore follow the same selection. No row
// means the code is not an outgoing nature.
constexpr auto kNaturezaSaida = R"(SELECT UPPER(NOME)
  FROM TARVO_MAT.NATUREZA_OPERACAO
 WHERE OPERACAO = 'S'
   AND CODIGO_NATUREZA_OPERACAO = :VALOR)";

// The SQL texts and captions contain accented letters in UTF-8, so they must be converted as
// UTF-8. fromLatin1 is kept for the plain ASCII control and column names further down.
QString s(const char* t) { return QString::fromUtf8(t); }

// Insert counts as editing too, since fields may be set in either state. The freight handlers test
// this before they touch the parameter row, because they can also run while it is merely being
// shown.
bool editando(const Query& q) { return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert; }

// Reuses the page's vertical layout when there is one, so new widgets join the controls already
// placed there. The page must have either that or no layout at all: Qt does not replace a layout
// that a widget already has.
QVBoxLayout* layoutDe(QWidget* w) {
    if (auto* v = qobject_cast<QVBoxLayout*>(w->layout()))
        return v;
    return new QVBoxLayout(w);
}

// Reads the rows again from the database. The error paths use it to make a list show what is
// really stored after a write has failed.
void reabre(Query& q) {
    q.Close();
    q.Open();
}

// The parent owns the button. The object name matters beyond styling, because rules and
// ed.controle refer to controls by name.
QToolButton* botao(QWidget* pai, const QString& nome, const QString& texto, const QString& dica = {}) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Joins a query, its model and a view. The model arrives without a parent and is given to the
// view, so the caller must not delete it and the two go away together.
QTableView* grade(QWidget* pai, const QString& nome, Query& q, platform::ui::QueryGridModel* modelo) {
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    modelo->setParent(g);
    modelo->setQuery(&q);
    g->setModel(modelo);
    // The remove buttons and gravaVolume work on the query's current record, not on a view index.
    // The row selected in the grid and the query's cursor therefore have to move together.
    platform::ui::followQueryCursor(*g, *modelo);
    return g;
}

// ---- Importação Nota Saída (Genérica)

// Writes the group's flag at once (`linha`: a row of the list).
void gravaFlagGrupo(Query& q, int linha, int valor) {
    // Edit acts on the record under the cursor, so the move must come first. The cursor stays on
    // this row afterwards.
    q.MoveTo(linha);
    q.Edit();
    q.FieldByName(QStringLiteral("BAIXA_ESTOQUE_IMPORTACAO_NOTA")).setValue(valor);
    // Post closes the edit in the data set and aplicaAgora sends it to the database. Swapping the
    // two would leave the new flag out of the write.
    q.Post();
    aplicaAgora(q);
}

// The group grid: a flag ticked or unticked there is posted and written at once.
class ModeloGrupos : public platform::ui::QueryGridModel {
public:
    using QueryGridModel::QueryGridModel;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!QueryGridModel::setData(index, value, role))
            return false;
        Query* q = query();
        // The base class has changed the field by now and leaves the record in Edit if there is
        // something to post. The guard is needed because Qt calls setData from its event handling,
        // where an exception must not escape.
        if (q->State() == DataSetState::Edit)
            platform::ui::runGuarded(this, [q] {
                q->Post();
                try {
                    aplicaAgora(*q);
                } catch (...) {
                    // The grid would otherwise keep showing a tick that was not stored. Rethrowing
                    // after the reopening leaves the error itself to runGuarded.
                    reabre(*q);
                    throw;
                }
            });
        return true;
    }
};

// Mark all (1), unmark all (0) or invert (-1) the groups the grid shows, in its order.
void marcaGrupos(TF_ParametrosVendaDetalhe& ed, QTableView* g, int acao) {
    Query& q = ed.detalhe(kGrupos);
    if (!q.Active())
        return;
    // The list of rows is taken once, before the first write, and holds positions in the query,
    // not in the view. That is why each value can go straight to MoveTo and to gravaFlagGrupo.
    for (const int linha : platform::ui::shownQueryRows(*g)) {
        q.MoveTo(linha);
        // Reduces the flag to 0 or 1 so that the inversion works for other non-zero values as
        // well. With acao -1 a stored 1 gives 1 - 1 = 0 and a stored 0 gives 1; with acao 1 or 0
        // the action itself is the new value.
        const int atual = q.FieldByName(QStringLiteral("BAIXA_ESTOQUE_IMPORTACAO_NOTA")).AsInteger() != 0 ? 1 : 0;
        const int novo = acao < 0 ? 1 - atual : acao;
        // Groups that already have the wanted flag are skipped, which saves one database write for
        // each of them.
        if (novo != atual)
            gravaFlagGrupo(q, linha, novo);
    }
}

// Prepares the group query, then adds the button bar and the grid to the import page. The query is
// not opened here; AtualizaGruposSaidaEstoque does that once the page can be seen.
void montaImportacao(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(kGrupos);
    // A group is identified by family and group code together. Both columns have to stay in
    // kGruposSql for the write to find its row.
    listaGravavel(q, kGruposSql, QStringLiteral("TARVO_MAT.GRUPO"),
                QStringList{QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("CODIGO_GRUPO")},
                {QStringLiteral("NOME_FAMILIA"), QStringLiteral("NOME_GRUPO")});
    // The list holds the groups there are: an insert is abandoned silently.
    q.BeforeInsert = [](Query&) { throw platform::Abort(); };

    QWidget* pagina = ed.controle(kImportacao);
    auto* painel = new QWidget(pagina);
    // This name and cxGrid1 below are also targets of kRegraGeraSaida, so renaming either one
    // means changing the rule too.
    painel->setObjectName(QStringLiteral("pnlEtqOV"));
    auto* botoes = new QHBoxLayout(painel);
    botoes->setContentsMargins(0, 0, 0, 0);
    QToolButton* marca = botao(painel, QStringLiteral("btnMarcarTodosGrupos"), QStringLiteral("☑"),
                               QStringLiteral("Marcar todas etiquetas da Linha de Produção"));
    QToolButton* desmarca = botao(painel, QStringLiteral("btnDesmarcarTodosGrupos"), QStringLiteral("☐"),
                                  QStringLiteral("Desmarcar todas etiquetas da Linha de Produção"));
    QToolButton* inverte = botao(painel, QStringLiteral("btnInverterGrupos"), QStringLiteral("⇄"),
                                 QStringLiteral("Inverter marcação das etiquetas da Linha de Produção"));
    for (QToolButton* b : {marca, desmarca, inverte})
        botoes->addWidget(b);
    botoes->addStretch(1);

    auto* modelo = new ModeloGrupos;
    QTableView* g = grade(pagina, QStringLiteral("cxGrid1"), q, modelo);
    modelo->setColumnEditor(QStringLiteral("BAIXA_ESTOQUE_IMPORTACAO_NOTA"), platform::ui::ColumnEditor::Check);
    // Keeps the handler already in AfterOpen and calls it first. It is called without a test for
    // empty, so one must be set by the time this line runs. Editors and captions are applied after
    // reload on every opening, so a change of read-only mode takes effect at the next one.
    q.AfterOpen = [modelo, prev = q.AfterOpen, &ed](Query& ds) {
        prev(ds);
        modelo->reload();
        // Read-only mode leaves the flags as they are.
        modelo->setColumnEditor(QStringLiteral("BAIXA_ESTOQUE_IMPORTACAO_NOTA"),
                                ed.somenteLeitura() || ed.NO_Update ? platform::ui::ColumnEditor::None
                                                                    : platform::ui::ColumnEditor::Check);
        modelo->setCaption(QStringLiteral("BAIXA_ESTOQUE_IMPORTACAO_NOTA"), QString());
        modelo->setCaption(QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("Famíla"));
        modelo->setCaption(QStringLiteral("NOME_FAMILIA"), QStringLiteral("Descrição"));
        modelo->setCaption(QStringLiteral("CODIGO_GRUPO"), QStringLiteral("Grupo"));
        modelo->setCaption(QStringLiteral("NOME_GRUPO"), QStringLiteral("Descrição"));
    };
    // Connects one button to marcaGrupos with a fixed action. The button is also the connection's
    // context, so the link ends with it, while ed is held by reference and must outlive the
    // buttons.
    const auto liga = [&ed, g](QToolButton* b, int acao) {
        QObject::connect(b, &QToolButton::clicked, b, platform::ui::guarded(b, [&ed, g, acao] {
                             try {
                                 marcaGrupos(ed, g, acao);
                             } catch (...) {
                                 // The groups are applied one by one, so a failure midway leaves
                                 // the remaining ones as they were. Reading the list again shows
                                 // how far the action got.
                                 reabre(ed.detalhe(kGrupos));
                                 throw;
                             }
                         }));
    };
    liga(marca, 1);
    liga(desmarca, 0);
    liga(inverte, -1);

    QVBoxLayout* v = layoutDe(pagina);
    v->addWidget(painel);
    v->addWidget(g, 1);
}

// ---- Dados Adicionais Danfe

// A chosen substitution field at the caret; the consumer excerpt goes in as its two markers with
// the caret left before the first end marker.
void insereVariavel(QPlainTextEdit* memo, const QString& campo) {
    // textCursor returns a copy. Inserting through it changes the document, replacing any selected
    // text, but the visible caret moves only when the copy is handed back with setTextCursor.
    QTextCursor c = memo->textCursor();
    if (campo != kTrechoConsumidor) {
        c.insertText(campo);
        memo->setTextCursor(c);
        return;
    }
    c.insertText(QStringLiteral("<inicio_trecho_consumidor_final> ") + kFimTrecho);
    // An offset in the plain text can serve as a cursor position because a line break counts as
    // one character in both. In an empty memo the start marker and the space take positions 0 to
    // 32, so fim is 33 and typing begins between the two markers.
    const int fim = memo->toPlainText().indexOf(kFimTrecho);
    c.setPosition(fim);
    memo->setTextCursor(c);
}

// F3 in the memo clicks the substitution-field button.
class TeclaF3 : public QObject {
public:
    TeclaF3(QToolButton* botao, QObject* pai) : QObject(pai), botao_(botao) {}
    bool eventFilter(QObject*, QEvent* evento) override {
        // The type is tested first, since the cast to QKeyEvent is valid only for key events.
        // Returning false lets the memo handle everything else as usual.
        if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F3)
            return false;
        // click goes through the same guarded handler as the mouse and does nothing while the
        // button is disabled, so F3 obeys the button's state. Returning true then keeps the key
        // from the memo.
        botao_->click();
        return true;
    }

private:
    QToolButton* botao_;
};

void bAdicionaVariavelDadosClick(TF_ParametrosVendaDetalhe& ed) {
    auto* memo = ed.controle<platform::ui::DataMemo>(QStringLiteral("mmDados"));
    memo->setFocus(Qt::OtherFocusReason);
    const QVariant campo = F_PesquisaGlobalXE->Open(s(kVariaveis), 1, 2, 1, pgWordSearch, {});
    // A null result means that nothing was picked; the text and the caret stay as they were.
    if (campo.isNull())
        return;
    insereVariavel(memo, campo.toString());
}

void montaDadosDanfe(TF_ParametrosVendaDetalhe& ed) {
    // The memo must already exist, in a parent laid out horizontally. The buttons go into a column
    // beside it, and the result of the cast is used without a test.
    auto* memo = ed.controle<platform::ui::DataMemo>(QStringLiteral("mmDados"));
    auto* linha = qobject_cast<QHBoxLayout*>(memo->parentWidget()->layout());
    auto* coluna = new QVBoxLayout;
    QToolButton* variavel = botao(memo->parentWidget(), QStringLiteral("bAdicionaVariavelDados"), QStringLiteral("..."),
                                  QStringLiteral("Campos de Substituição   F3 "));
    QToolButton* historico = botao(memo->parentWidget(), QStringLiteral("b_modificaDanfe"), QStringLiteral("H"),
                                   QStringLiteral("Histórico"));
    coluna->addWidget(variavel);
    coluna->addWidget(historico);
    coluna->addStretch(1);
    linha->addLayout(coluna);

    QObject::connect(variavel, &QToolButton::clicked, variavel,
                     platform::ui::guarded(variavel, [&ed] { bAdicionaVariavelDadosClick(ed); }));
    // The memo owns the filter, so the filter is not left behind when the memo goes. It holds the
    // button by plain pointer, and the button shares the memo's parent.
    memo->installEventFilter(new TeclaF3(variavel, memo));

    // One history form is created for the editor and reused for every click. abre gets the company
    // at the time of the click, so the form follows a change of company.
    auto* form = new TF_ParametrosVendaDetalheHistoricoDadosAdicionais(&ed);
    QObject::connect(historico, &QToolButton::clicked, historico, platform::ui::guarded(historico, [&ed, form] {
                         form->abre(ed.empresa().toString());
                         dialogs().showModal(*form);
                     }));
}

// ---- Volume por Produto

void reabreVolumes(TF_ParametrosVendaDetalhe& ed, const QVariant& produto, int assume) {
    // The parameters are set while the query is closed and count from the next Open. Calling this
    // with (0, 1) is the way back to the normal list after a single product has been loaded.
    Query& q = ed.detalhe(kVolumes);
    q.Close();
    q.setParam(QStringLiteral("SEQUENCIAL_PRODUTO"), produto);
    q.setParam(QStringLiteral("ASSUME_VOLUME_NOTA"), assume);
    q.Open();
}

// The current product's flag, written at once; then the list again.
void gravaVolume(TF_ParametrosVendaDetalhe& ed, int assume) {
    Query& q = ed.detalhe(kVolumes);
    // The guard runs on every way out, including a failed write. Without it the grid would stay on
    // the one product loaded by adicionaVolume, or keep showing a row whose flag has just been
    // cleared.
    const auto releitura = qScopeGuard([&ed] { reabreVolumes(ed, 0, 1); });
    q.Edit();
    q.FieldByName(QStringLiteral("ASSUME_VOLUME_NOTA")).setValue(assume);
    q.Post();
    aplicaAgora(q);
}

void adicionaVolume(TF_ParametrosVendaDetalhe& ed) {
    const QVariant produto = F_PesquisaGlobalXE->Open(s(kProdutosSemVolume), 1, 1, 2, pgWordSearch, {});
    if (produto.isNull())
        return;
    // The flag can be written only through a row held by the query, so the chosen product is
    // loaded first. For product 57: (57, 0) gives one row, gravaVolume sets it to 1, and the
    // guard's (0, 1) then lists it with the others.
    reabreVolumes(ed, produto, 0);
    Query& q = ed.detalhe(kVolumes);
    // The product may have been flagged after the search list was read, in which case (57, 0)
    // finds nothing. The normal list is restored and nothing is written.
    if (q.IsEmpty()) {
        reabreVolumes(ed, 0, 1);
        return;
    }
    gravaVolume(ed, 1);
}

void excluiVolume(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(kVolumes);
    if (!q.Active() || q.IsEmpty())
        return;
    if (dialogs().message(MessageKind::Confirmation, mensagens::DesejaExcluirORegistro, {Button::Yes, Button::No}) !=
        Button::Yes)
        return;
    // Removing a product from this list clears its flag and does not delete the product. With 0 it
    // drops out of the reopened list and is offered again by kProdutosSemVolume.
    gravaVolume(ed, 0);
}

void montaVolume(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(kVolumes);
    listaGravavel(q, kVolumesSql, QStringLiteral("TARVO_VEN.PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO")});
    QWidget* pagina = ed.controle(kVolume);
    QVBoxLayout* v = layoutDe(pagina);
    v->addWidget(new QLabel(QStringLiteral("Inclua aqui os produtos que devem assumir a quantidade de volume da Nota Fiscal"),
                            pagina));
    auto* modelo = new platform::ui::QueryGridModel;
    QTableView* g = grade(pagina, QStringLiteral("DBGridVolumeProduto"), q, modelo);
    q.AfterOpen = [modelo, prev = q.AfterOpen](Query& ds) {
        prev(ds);
        modelo->reload();
        // Both columns are hidden but must stay in the query: the first is the key for the update
        // and the second is the flag that gravaVolume sets.
        modelo->setHidden(QStringLiteral("SEQUENCIAL_PRODUTO"));
        modelo->setHidden(QStringLiteral("ASSUME_VOLUME_NOTA"));
        modelo->setCaption(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Código"));
        modelo->setCaption(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    };
    auto* h = new QHBoxLayout;
    QToolButton* adiciona = botao(pagina, QStringLiteral("btnAdicionaProdutoVolume"), QStringLiteral("Ad&iciona"));
    QToolButton* exclui = botao(pagina, QStringLiteral("btnExcluiProdutoVolume"), QStringLiteral("Excl&ui"));
    h->addWidget(adiciona);
    h->addWidget(exclui);
    h->addStretch(1);
    v->addWidget(g, 1);
    v->addLayout(h);
    QObject::connect(adiciona, &QToolButton::clicked, adiciona, platform::ui::guarded(adiciona, [&ed] { adicionaVolume(ed); }));
    QObject::connect(exclui, &QToolButton::clicked, exclui, platform::ui::guarded(exclui, [&ed] { excluiVolume(ed); }));
}

// ---- Observações Nota

void montaObservacoes(TF_ParametrosVendaDetalhe& ed) {
    // The body text holds at most 400 characters.
    auto* corpo = ed.controle<platform::ui::DataMemo>(QStringLiteral("mmObservacaoCorpoNota"));
    // setPlainText emits textChanged again, so this handler re-enters itself once. Pasting up to
    // 405 characters cuts the text to 400, and the inner call returns at the size test, which ends
    // the recursion.
    QObject::connect(corpo, &QPlainTextEdit::textChanged, corpo, [corpo] {
        const QString texto = corpo->toPlainText();
        if (texto.size() <= 400)
            return;
        corpo->setPlainText(texto.left(400));
        // setPlainText puts the caret at the start of the text. Moving it to the end keeps the
        // next key from landing before the first character.
        QTextCursor c = corpo->textCursor();
        c.movePosition(QTextCursor::End);
        corpo->setTextCursor(c);
    });
}

// ---- Frete

// "Realizar Fechamento de Frete no Faturamento": on, the automatic freight and the ICMS retention
// may be chosen; off, both are switched off (their values cleared while the row is edited).
void fechamentoFreteClick(TF_ParametrosVendaDetalhe& ed) {
    // Runs on a user's click and also when the form is shown. The clearing therefore needs a row
    // being edited and no load in progress, while the enabled state of the two boxes is brought up
    // to date in both cases.
    const bool ligado = ed.marcado(QStringLiteral("DBCheckBox37"));
    Query& linha = ed.linha();
    if (!ligado && editando(linha) && !ed.carregando()) {
        linha.FieldByName(QStringLiteral("CALCULA_FRETE_AUTOMATICO")).setValue(0);
        linha.FieldByName(QStringLiteral("RETENCAO_ICMS_FRETE")).setValue(0);
        // Rate and CFOP become null, unlike the two flags, which become 0: with retention off
        // there is no rate at all, not a rate of zero.
        linha.FieldByName(QStringLiteral("RETENCAO_ICMS_FRETE_ALIQUOTA")).Clear();
        linha.FieldByName(QStringLiteral("RETENCAO_ICMS_FRETE_CFOP")).Clear();
        // The retention flag was changed through its field and not by a click on its box, so the
        // rule that governs the rate and CFOP controls is applied explicitly.
        ed.aplica(kRegraRetencao);
    }
    ed.controle(QStringLiteral("DBCheckBox52"))->setEnabled(ligado);
    ed.controle(QStringLiteral("chkRetencaoICMSFrete"))->setEnabled(ligado);
}

// CFOP exit: an outgoing nature by its code, its name upper-cased as the description.
void cfopFrete(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    Query& linha = ed.linha();
    const QVariant cfop = linha.FieldByName(QStringLiteral("RETENCAO_ICMS_FRETE_CFOP")).Value();
    // Leaving the box without a code, or while the row is not being edited, needs no query and
    // writes nothing.
    if (!editando(linha) || cfop.isNull())
        return;
    const auto nome = primeiraLinha(*linha.session(), s(kNaturezaSaida), cfop, {});
    if (!nome) {
        dialogs().message(MessageKind::Error, mensagens::NaturezaSaidaNaoEncontrada, {Button::Ok});
        linha.FieldByName(QStringLiteral("RETENCAO_ICMS_FRETE_CFOP")).Clear();
        linha.FieldByName(QStringLiteral("RETENCAO_ICMS_FRETE_CFOP_DESC")).Clear();
        // Focus must be set before the throw, since nothing after it runs. Code and description
        // have been cleared by then, so a rejected code does not stay in the row.
        ed.controle(QStringLiteral("edtCFOPICMSFrete"))->setFocus(Qt::OtherFocusReason);
        throw platform::Abort();
    }
    linha.FieldByName(QStringLiteral("RETENCAO_ICMS_FRETE_CFOP_DESC")).setValue(*nome);
}

// Runs before a freight modality is posted. Checks the columns in the order of the array and stops
// at the first blank one, so the user sees one message at a time; Abort then keeps the row from
// being posted.
void modalidadeAntesDeGravar(Query& q) {
    const struct {
        const char* coluna;
        const QString& mensagem;
    } obrigatorios[] = {
        {"CODIGO_MODALIDADE_FRETE", mensagens::CodigoModalidadeFrete},
        {"DESCRICAO", mensagens::DescricaoModalidadeFrete},
        {"TIPO_TRANSPORTE", mensagens::TipoTransporteModalidadeFrete},
    };
    // The text is trimmed first, so a description of three spaces counts as missing.
    for (const auto& o : obrigatorios)
        if (q.FieldByName(QString::fromLatin1(o.coluna)).AsString().trimmed().isEmpty()) {
            dialogs().message(MessageKind::Error, o.mensagem, {Button::Ok});
            throw platform::Abort();
        }
}

void montaFrete(TF_ParametrosVendaDetalhe& ed) {
    // This query only fills the combo. Its text is set here, and it is opened on form show
    // together with the grid's query.
    Query& padrao = ed.detalhe(kModalidadePadrao);
    padrao.SQL().setText(s(kModalidadePadraoSql));
    // The combo starts without a parent and is given to linhaCombo below, which belongs to the
    // page; from then on Qt deletes it with the page.
    auto* combo = new platform::ui::DataLookupCombo;
    combo->setObjectName(QStringLiteral("dblkModalidadeFrete"));
    combo->setListSource(&padrao, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    combo->setDataSource(&ed.linha(), QStringLiteral("FRETE_PADRAO"));
    combo->OnCloseUp = [&ed] { cbxLayoutIntegracaoCloseUp(ed); };
    QWidget* geral = ed.controle(kFreteGeral);
    auto* linhaCombo = new QWidget(geral);
    auto* h = new QHBoxLayout(linhaCombo);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Modalidade de Frete Padrão"), linhaCombo));
    combo->setParent(linhaCombo);
    h->addWidget(combo, 1);
    // Position 0 places the default modality above the controls that are already on the page.
    layoutDe(geral)->insertWidget(0, linhaCombo);

    QWidget* aliquota = ed.controle(QStringLiteral("edtAliquotaICMSFrete"));
    qobject_cast<QHBoxLayout*>(aliquota->parentWidget()->layout())->addWidget(new QLabel(QStringLiteral("%"), aliquota->parentWidget()));

    auto* fechamento = ed.controle<QAbstractButton>(QStringLiteral("DBCheckBox37"));
    // clicked is emitted for user clicks and not when loading a row sets the box. That is why
    // a.formShow has to call fechamentoFreteClick itself to get the right enabled state at the
    // start.
    QObject::connect(fechamento, &QAbstractButton::clicked, fechamento,
                     platform::ui::guarded(fechamento, [&ed] { fechamentoFreteClick(ed); }));
    // Ticked by the user, the rate starts at 0.
    auto* retencao = ed.controle<QAbstractButton>(QStringLiteral("chkRetencaoICMSFrete"));
    // Tied to clicked for the same reason: opening a row with retention on must not overwrite its
    // stored rate with 0.
    QObject::connect(retencao, &QAbstractButton::clicked, retencao, platform::ui::guarded(retencao, [&ed, retencao] {
                         if (retencao->isChecked() && editando(ed.linha()))
                             ed.linha().FieldByName(QStringLiteral("RETENCAO_ICMS_FRETE_ALIQUOTA")).setValue(0);
                     }));

    Query& q = ed.detalhe(kModalidades);
    // TIPO_TRANSPORTE_DESC is computed by DECODE and is no column of the table, so it is named
    // apart from the key. The letter in TIPO_TRANSPORTE is what gets stored.
    listaGravavel(q, kModalidadesSql, QStringLiteral("TARVO_FIS.MODALIDADE_FRETE_NFE"), QStringLiteral("CODIGO_MODALIDADE_FRETE"),
                {QStringLiteral("TIPO_TRANSPORTE_DESC")});
    q.BeforePost = modalidadeAntesDeGravar;
    auto* grupo = ed.controle(kModalidade);
    const auto [modelo, inclui, exclui] = ed.montaGrade(grupo, q, QStringLiteral("DBGridModalidadeFrete"),
                                                        QStringLiteral("btnAdicionaModalidadeFrete"),
                                                        QStringLiteral("btnExcluiModalidadeFrete"));
    q.AfterOpen = [modelo, prev = q.AfterOpen](Query& ds) {
        prev(ds);
        modelo->reload();
        modelo->setHidden(QStringLiteral("TIPO_TRANSPORTE"));
        modelo->setCaption(QStringLiteral("CODIGO_MODALIDADE_FRETE"), QStringLiteral("Código"));
        modelo->setCaption(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
        modelo->setCaption(QStringLiteral("TIPO_TRANSPORTE_DESC"), QStringLiteral("Tipo Transporte"));
    };
    QObject::connect(inclui, &QToolButton::clicked, inclui, platform::ui::guarded(inclui, [&ed, &q] {
                         // Declared before sub so that it runs after sub has been destroyed. The
                         // list is read again whether the new record was saved, given up or ended
                         // in an error.
                         const auto releitura = qScopeGuard([&q] { reabre(q); });
                         TF_ParametrosVendaDetalheModalidadeFrete sub(&ed);
                         sub.NovoRegistro(q);
                     }));
    QObject::connect(exclui, &QToolButton::clicked, exclui, platform::ui::guarded(exclui, [&ed, &q] {
                         if (!q.Active() || q.IsEmpty())
                             return;
                         TF_ParametrosVendaDetalheModalidadeFrete sub(&ed);
                         sub.ExcluiRegistro(q, true);
                     }));
}

// Converts the SQL constant to QString and passes the rest through to lookup unchanged, which
// keeps the three descriptors below short.
DescritorLookup lookupSimples(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                              const QString& descricao, const char* pesquisa, int saida, const QString& tabela,
                              const QString& campo, const QString& chave) {
    return lookup(coluna, edit, botao, rotulo, descricao, s(pesquisa), saida, tabela, campo, chave);
}

}  // namespace

namespace faturamento_notas {

void AtualizaGruposSaidaEstoque(TF_ParametrosVendaDetalhe& ed) {
    // isVisible is true only while the page and all its ancestors are shown. A call made before
    // the page comes up does nothing, so it has to be repeated once the page is in front.
    if (ed.controle(kImportacao)->isVisible())
        reabre(ed.detalhe(kGrupos));
}

void AtualizaProdutosVolume(TF_ParametrosVendaDetalhe& ed) {
    // Opens with (0, 1), the full list of flagged products, and spares the query while the page is
    // hidden.
    if (ed.controle(kVolume)->isVisible())
        reabreVolumes(ed, 0, 1);
}

void mostraFreteGeral(TF_ParametrosVendaDetalhe& ed) {
    auto* paginas = ed.controle<QTabWidget>(kPaginasFrete);
    paginas->setCurrentWidget(ed.controle(kFreteGeral));
}

}  // namespace faturamento_notas

// Returns a description of the tab: containers, fields, lookups, rules and callbacks. No widget is
// created and no query is opened here; that happens when the callbacks run with an editor.
// Controls are linked by name, so a name used in a field must match the one in its lookup, rule or
// handler.
AbaEditor abaFaturamentoNotas() {
    AbaEditor a;
    a.pagina = kAba;
    a.secao = 3;
    // The nesting is given by parent names: the Frete page holds its own page control, which holds
    // Geral and Modalidade, and the retention group lies inside Geral. Parents are listed before
    // their children.
    a.containers = {
        {kImportacao, QStringLiteral("Importação Nota Saída (Genérica)"), kPaginas, DescritorContainer::Pagina},
        {kVolume, QStringLiteral("Volume por Produto"), kPaginas, DescritorContainer::Pagina},
        {kObservacoes, QStringLiteral("Observações Nota"), kPaginas, DescritorContainer::Pagina},
        {kFrete, QStringLiteral("Frete"), kPaginas, DescritorContainer::Pagina},
        {.nome = kPaginasFrete, .pai = kFrete, .tipo = DescritorContainer::Paginas},
        {kFreteGeral, QStringLiteral("Geral"), kPaginasFrete, DescritorContainer::Pagina},
        {kModalidade, QStringLiteral("Modalidade"), kPaginasFrete, DescritorContainer::Pagina},
        {kRetencao, QString(), kFreteGeral, DescritorContainer::Grupo, true},
    };
    // The option group pairs labels and stored values by position: Romaneio stands for 0 and
    // Pedido for 1 in ATRIBUIR_MOD_FRETE.
    a.campos = {
        marcador(kImportacao, QStringLiteral("Gerar Saída do Estoque"), QStringLiteral("DBCheckBox63"),
                 QStringLiteral("GERA_ESTOQUE_IMPORTACAO_NOTA")),
        campo(kImportacao, QStringLiteral("Almoxarifado"), QStringLiteral("DBEdit93"), QStringLiteral("ALMOXARIFADO_ESTOQUE_NOTA")),
        campo(kImportacao, QStringLiteral("Tipo Movimentação"), QStringLiteral("DBEdit94"),
              QStringLiteral("TIPO_MOVIMENTACAO_IMPORTACAO")),

        campo(kObservacoes, QStringLiteral("Observação para Notas na Pauta"), QStringLiteral("edtObservacaoNotaPauta"),
              QStringLiteral("OBSERVACAO_NOTA_PAUTA")),
        campo(kObservacoes, QStringLiteral("Observação Corpo Nota"), QStringLiteral("mmObservacaoCorpoNota"),
              QStringLiteral("OBSERVACAO_CORPO_NOTA"), TipoCampo::Memo),
        campo(kObservacoes, QStringLiteral("Observação Local de Entrega"), QStringLiteral("edtObservacaoLocalEntrega"),
              QStringLiteral("OBSERVACAO_LOCAL_ENTREGA")),

        opcoes(kFreteGeral, QStringLiteral("Atribuir Modalidade Frete"),
               QStringLiteral("cxDBRAtribuirModFrete"), QStringLiteral("ATRIBUIR_MOD_FRETE"),
               {QStringLiteral("Romaneio"), QStringLiteral("Pedido")}, {0, 1}),
    };
    // The check boxes of the general freight page, added in this order. DBCheckBox37, DBCheckBox52
    // and chkRetencaoICMSFrete are looked up by name in fechamentoFreteClick and montaFrete, so
    // those names must not change on one side alone.
    const struct {
        const char* caption;
        const char* nome;
        const char* coluna;
        const char* dica;
    } marcadores[] = {
        {"Informar valor Frete no Pedido (Aplicável somente para Modalidade igual 0 e 3)", "DBCheckBox17", "UTILIZA_FRETE_PEDIDO",
         "Neste caso o Frete será destacado na Nota Fiscal e só será solicitado para os casos em que o Frete é cobrado do cliente."},
        {"Validar Modalidade Frete ao montar Romaneio", "DBCheckBox51", "VALIDAR_TIPO_FRETE_ROMANEIO", ""},
        {"Imprimir Valor Frete nas Observações Adicionais da NFe", "DBCheckBox6", "EXIBE_VALOR_FRETE_NFE",
         "Imprimir Frete nas Observações Adicionais da NFe"},
        {"Desconsiderar o Valor do Frete na Base de Cálculo do IPI", "chkSomaFreteBaseIPI", "DESCONSIDERA_FRETE_BASE_IPI", ""},
        {"Realizar Fechamento de Frete no Faturamento", "DBCheckBox37", "FECHAMENTO_FRETE_FATURAMENTO", ""},
        {"Calcular valor Frete Automáticamente conforme Tabela de Preço Frete", "DBCheckBox52", "CALCULA_FRETE_AUTOMATICO", ""},
        {"Imprime ICMS Frete nas Observações da Nota", "DBCheckBox55", "IMPRIME_ICMS_FRETE_NOTA", ""},
        {"Gerar Retenção ICMS Frete sobre operações Interestaduais", "chkRetencaoICMSFrete", "RETENCAO_ICMS_FRETE", ""},
    };
    for (const auto& m : marcadores) {
        DescritorCampo c = marcador(kFreteGeral, s(m.caption), QString::fromLatin1(m.nome), QString::fromLatin1(m.coluna));
        c.dica = s(m.dica);
        a.campos << c;
    }
    DescritorCampo aliquota = campo(kRetencao, QStringLiteral("Aliquota"), QStringLiteral("edtAliquotaICMSFrete"),
                                    QStringLiteral("RETENCAO_ICMS_FRETE_ALIQUOTA"), TipoCampo::Numero);
    a.campos << aliquota
             << campo(kRetencao, QStringLiteral("CFOP"), QStringLiteral("edtCFOPICMSFrete"), QStringLiteral("RETENCAO_ICMS_FRETE_CFOP"));

    DescritorLookup almoxarifado =
        lookupSimples(QStringLiteral("ALMOXARIFADO_ESTOQUE_NOTA"), QStringLiteral("DBEdit93"), QStringLiteral("SpeedButton42"),
                      QStringLiteral("lblNomeAlmoxarifadoEstoqueNota"), QStringLiteral("NOME_ALMOXARIFADO_ESTOQUE_NOTA"),
                      kAlmoxarifados, LimpaVazio | Estrita, QStringLiteral("TARVO_MAT.V_ALMOXARIFADO"), QStringLiteral("NOME"),
                      QStringLiteral("CODIGO_ALMOXARIFADO"));
    almoxarifado.mensagem = mensagens::AlmoxarifadoNaoCadastrado;
    almoxarifado.tipoMensagem = MessageKind::Error;
    almoxarifado.colunaPadrao = 2;
    almoxarifado.operadorPadrao = 1;
    DescritorLookup tipoMovimentacao = lookupSimples(
        QStringLiteral("TIPO_MOVIMENTACAO_IMPORTACAO"), QStringLiteral("DBEdit94"), QStringLiteral("SpeedButton43"),
        QStringLiteral("lblDescricaoTipoMovImportacao"), QStringLiteral("DESCRICAO_TIPO_MOV_IMPORTACAO"), kTiposMovimentacao, Simples,
        QStringLiteral("TARVO_MAT.TIPO_MOVIMENTACAO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"));
    // Table, name column and key are left empty because this lookup does not use a plain table
    // match: cfopFrete fetches the name itself and accepts outgoing natures only.
    DescritorLookup cfop = lookupSimples(QStringLiteral("RETENCAO_ICMS_FRETE_CFOP"), QStringLiteral("edtCFOPICMSFrete"),
                                         QStringLiteral("btnCFOPICMSFrete"), QStringLiteral("DBText45"),
                                         QStringLiteral("RETENCAO_ICMS_FRETE_CFOP_DESC"), kNaturezasSaida, Simples, {}, {}, {});
    cfop.tratador = cfopFrete;
    a.lookups = {almoxarifado, tipoMovimentacao, cfop};

    // Some targets, such as cxGrid1, are built by montaImportacao and not declared as fields, so
    // the first rule needs a.monta to have run. The second also names the three columns that
    // belong to the retention and lose their meaning without it.
    a.regras = {
        {.nome = kRegraGeraSaida,
         .motor = QStringLiteral("DBCheckBox63"),
         .teste = [](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(QStringLiteral("DBCheckBox63")); },
         .alvos = {QStringLiteral("DBEdit93"), QStringLiteral("DBEdit94"), QStringLiteral("SpeedButton42"),
                   QStringLiteral("SpeedButton43"), QStringLiteral("pnlEtqOV"), QStringLiteral("cxGrid1")},
         .cores = true},
        {.nome = kRegraRetencao,
         .motor = QStringLiteral("chkRetencaoICMSFrete"),
         .teste = [](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(QStringLiteral("chkRetencaoICMSFrete")); },
         .alvos = {QStringLiteral("edtAliquotaICMSFrete"), QStringLiteral("edtCFOPICMSFrete"), QStringLiteral("btnCFOPICMSFrete")},
         .limpa = {QStringLiteral("RETENCAO_ICMS_FRETE_ALIQUOTA"), QStringLiteral("RETENCAO_ICMS_FRETE_CFOP"),
                   QStringLiteral("RETENCAO_ICMS_FRETE_CFOP_DESC")},
         .somenteLeitura = true},
    };

    // The steps build widgets and configure queries without opening them. The fields and pages
    // declared above must exist by now, since each step fetches its controls by name.
    a.monta = [](TF_ParametrosVendaDetalhe& ed) {
        montaImportacao(ed);
        montaDadosDanfe(ed);
        montaVolume(ed);
        montaObservacoes(ed);
        montaFrete(ed);
    };
    // Brings the controls into line with the loaded row, since loading emits no clicks. The last
    // entry opens the combo's list and the modality grid; groups and volume products are opened by
    // their own functions when their pages are visible.
    a.formShow = {
        {13, fechamentoFreteClick},
        {16, [](TF_ParametrosVendaDetalhe& ed) { ed.aplica(kRegraGeraSaida); }},
        {19, [](TF_ParametrosVendaDetalhe& ed) { ed.aplica(kRegraRetencao); }},
        {21, [](TF_ParametrosVendaDetalhe& ed) {
             reabre(ed.detalhe(kModalidadePadrao));
             reabre(ed.detalhe(kModalidades));
         }},
    };
    // A pending group flag is posted (and so written) before the row is saved.
    a.grava = {
        {5, [](TF_ParametrosVendaDetalhe& ed) {
             // Unlike ModeloGrupos::setData there is no catch here: a failed write goes on to the
             // caller, and the list is not reopened.
             Query& q = ed.detalhe(kGrupos);
             if (editando(q)) {
                 q.Post();
                 aplicaAgora(q);
             }
         }},
    };
    return a;
}
