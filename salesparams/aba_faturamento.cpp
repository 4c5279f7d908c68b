// Tab "Faturamento": the billing vertical grid with its dependent rows, and the pages of species
// and series, note cancellation and the expedition file; the tab's save checks.
#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "aba_faturamento_notas.h"
#include "abas_editor.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "ui/handler_guard.h"
#include "ui/property_grid.h"

#include <QLineEdit>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;
using platform::ui::PropertyGrid;

namespace {

// These are object names, looked up later through ed.controle, so a change here must match the
// name given to the widget. The grid's name is also the prefix of its row names.
const QString kAba = QStringLiteral("TabSheet5");
const QString kGrade = QStringLiteral("DBVerticalGrid_Faturamento");
const QString kPaginas = QStringLiteral("PageControl4");
const QString kEspecieSerie = QStringLiteral("TabSheetEspecieSerie");
const QString kCancelamento = QStringLiteral("TabSheetCancelamentoNota");
const QString kArquivoExpedicao = QStringLiteral("TabSheetArquivoExpedicao");
const QString kDadosDanfe = QStringLiteral("TabSheetDadosAdicionaisDanfe");

// Builds a row's name from the grid name and the column: TIPO_CARGA becomes
// DBVerticalGrid_FaturamentoTIPO_CARGA. Rows are added, enabled, wired and pointed to by the save
// checks under this name, so it has to be built the same way in all of those places.
QString linhaDe(const QString& coluna) { return kGrade + coluna; }

constexpr auto kTiposCarga = R"(SELECT * FROM TARVO_FIS.V_TIPO_CARGA)";
constexpr auto kProdutos = R"(SELECT SEQUENCIAL_PRODUTO AS "Código", DESCRICAO AS "Descrição", CODIGO_PRODUTO
  FROM TARVO_VEN.V_PRODUTO
 WHERE ATIVO = 'D'
 ORDER BY DESCRICAO)";
// A fixed list of 0 to 3 written as a query, so that the decimal places row can use the same list
// editor as the rows fed by views.
constexpr auto kCasasDecimais = R"(SELECT 0 AS "Código", '0' AS "Descrição" FROM DUAL
UNION ALL SELECT 1, '1' FROM DUAL
UNION ALL SELECT 2, '2' FROM DUAL
UNION ALL SELECT 3, '3' FROM DUAL)";

constexpr auto kTiposBaixa = R"(/*PRG#4512*/ SELECT CODIGO_TIPO_BAIXA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.TIPO_BAIXA
 WHERE TIPO = 'N'
 ORDER BY DESCRICAO)";
// The two conditions are written again in instrucao.condicao inside abaFaturamento. Change both
// together, or the search would offer codes that the other condition does not cover.
constexpr auto kInstrucoes = R"(/*PRG#4512*/ SELECT CODIGO_INSTRUCAO_COBRANCA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.INSTRUCAO_COBRANCA
 WHERE GERA_REMESSA = 1
   AND TIPO_COMPLEMENTO = 'C')";
// Offers the codes that pass kTipoMovEstornoPermitido. That query is used both when the field is
// left and at saving, so a condition changed in one query alone would let the user pick a code
// that is then refused.
constexpr auto kTiposMovEstorno = R"(SELECT T.CODIGO_TIPO_MOVIMENTACAO AS "Código", T.DESCRICAO AS "Descrição"
  FROM TARVO_MAT.TIPO_MOVIMENTACAO T
 INNER JOIN TARVO_MAT.ESPECIE E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE
 WHERE T.OPERACAO = 'E'
   AND E.INCIDE_VALOR_CUSTO = 0
   AND E.SOBREPOR_VALOR_CUSTO = 0)";
// The same conditions for one code.
constexpr auto kTipoMovEstornoPermitido = R"(SELECT 1
  FROM TARVO_MAT.TIPO_MOVIMENTACAO T
 INNER JOIN TARVO_MAT.ESPECIE E ON E.CODIGO_ESPECIE = T.CODIGO_ESPECIE
 WHERE T.CODIGO_TIPO_MOVIMENTACAO = :VALOR
   AND T.OPERACAO = 'E'
   AND E.INCIDE_VALOR_CUSTO = 0
   AND E.SOBREPOR_VALOR_CUSTO = 0)";
// The filter on process 7 is repeated in autoTextoExpedicao, which checks a typed id. The left
// join keeps a text in the list even when its process has no row, leaving the process description
// blank.
constexpr auto kAutoTextos = R"(SELECT A.ID_AUTO_TEXTO AS "Código", A.NOME AS "Nome", A.ASSUNTO AS "Assunto",
       A.MENSAGEM AS "Mensagem", A.ID_PROCESSO_NOTIFICACAO AS "Id Processo Notificação", P.DESCRICAO AS "Descrição"
  FROM TARVO.AUTO_TEXTO A
  LEFT JOIN TARVO.PROCESSO_NOTIFICACAO P ON P.ID_PROCESSO_NOTIFICACAO = A.ID_PROCESSO_NOTIFICACAO
 WHERE A.ID_PROCESSO_NOTIFICACAO = 7)";
// A document qualifies when it has a SEQUENCIAL_ROMANEIO parameter. EXISTS keeps it to one line
// even if several parameter rows match. The same condition stands in kTermoPorChave and in the
// typed-text query of linhasTexto, and the three have to agree.
constexpr auto kTermos = R"(SELECT M.ID_MODELO_DOCUMENTO AS "Código", M.DESCRICAO AS "Descrição"
  FROM TARVO.MODELO_DOCUMENTO M
 WHERE EXISTS (SELECT 1 FROM TARVO.MODELO_DOCUMENTO_PARAMETRO P
                WHERE P.ID_MODELO_DOCUMENTO = M.ID_MODELO_DOCUMENTO
                  AND P.NOME_PARAMETRO = 'SEQUENCIAL_ROMANEIO')
 ORDER BY M.ID_MODELO_DOCUMENTO)";
// Gives the description for a key picked in the search. It repeats the parameter condition, so a
// key without that parameter yields no description.
constexpr auto kTermoPorChave = R"(SELECT M.DESCRICAO
  FROM TARVO.MODELO_DOCUMENTO M
 WHERE M.ID_MODELO_DOCUMENTO = :VALOR
   AND EXISTS (SELECT 1 FROM TARVO.MODELO_DOCUMENTO_PARAMETRO P
                WHERE P.ID_MODELO_DOCUMENTO = M.ID_MODELO_DOCUMENTO
                  AND P.NOME_PARAMETRO = 'SEQUENCIAL_ROMANEIO'))";
constexpr auto kEspeciesTitulo = R"(SELECT CODIGO_ESPECIE AS "Espécie Titulo", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.ESPECIE_TITULO)";
constexpr auto kEspeciesCobranca = R"(SELECT ID_ESPECIE_COBRANCA AS "Espécie Cobrança", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.ESPECIE_COBRANCA)";

// Handlers test this before they change the row, because value changes can also arrive while the
// row is merely being shown.
bool editando(Query& q) { return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert; }

// Any nonzero number counts as on. The rows' enabled states and the argument passed to aoMudar
// both come from this reading.
bool ligado(TF_ParametrosVendaDetalhe& ed, const QString& coluna) { return ed.linha().FieldByName(coluna).AsFloat() != 0; }

// Finds the grid by name at each call instead of keeping a pointer, so it works only once
// montaGrade has created and named the grid.
PropertyGrid* grade(TF_ParametrosVendaDetalhe& ed) { return ed.controle<PropertyGrid>(kGrade); }

// A text row of the grid resolved by what was typed: the row whose `procura` equals the text
// without regard to case gives the key and the description; an empty text clears both. Its button
// (or F3) searches; the value picked gives the key and, by `porChave`, the description.
struct LinhaTexto {
    // This is the column the user types in. It is also the description column for the commitment
    // term and the charge species, and the key column for the title species.
    QString linha;       // the bound column of the row
    // The column order matters: validaLinhaTexto takes the first column as the key and the second
    // as the description.
    QString sql;         // SELECT key, description ... WHERE UPPER(column) = UPPER(:VALOR)
    QString chave, descricao;  // row columns written
    QString mensagem;    // nothing found
    QString pesquisa;    // the search; the key in its first column
    QString porChave;    // SELECT description ... WHERE key = :VALOR
    // Both are handed to the search window as its starting column and operator. The charge species
    // entry sets its own pair, 1 and 1, and the other two entries keep these defaults.
    int colunaPadrao = 1, operadorPadrao = 2;
};

// Built on the first call and kept for the life of the program. A column listed here must also be
// a textWithButton row in montaGrade, since the wiring there asks for the row's editor and button
// by this name.
const QList<LinhaTexto>& linhasTexto() {
    static const QList<LinhaTexto> lista{
        {QStringLiteral("DESCRICAO_TERMO_COMPROMISSO"),
         QStringLiteral("SELECT M.ID_MODELO_DOCUMENTO, M.DESCRICAO FROM TARVO.MODELO_DOCUMENTO M "
                        "WHERE UPPER(M.DESCRICAO) = UPPER(:VALOR) AND EXISTS (SELECT 1 FROM TARVO.MODELO_DOCUMENTO_PARAMETRO P "
                        "WHERE P.ID_MODELO_DOCUMENTO = M.ID_MODELO_DOCUMENTO AND P.NOME_PARAMETRO = 'SEQUENCIAL_ROMANEIO') "
                        "ORDER BY M.ID_MODELO_DOCUMENTO"),
         QStringLiteral("ID_DOCUMENTO_TERMO_COMPROMISSO"), QStringLiteral("DESCRICAO_TERMO_COMPROMISSO"),
         QStringLiteral("Termo Compromisso não cadastrado !"), QString::fromUtf8(kTermos),
         QString::fromUtf8(kTermoPorChave)},
        {QStringLiteral("CODIGO_ESPECIE_MEIA_NOTA"),
         QStringLiteral("SELECT CODIGO_ESPECIE, DESCRICAO FROM TARVO_FIN.ESPECIE_TITULO WHERE UPPER(CODIGO_ESPECIE) = UPPER(:VALOR)"),
         QStringLiteral("CODIGO_ESPECIE_MEIA_NOTA"), QStringLiteral("DESCRICAO_ESPECIE_MEIA_NOTA"),
         QStringLiteral("Espécie Titulo não cadastrado !"), QString::fromUtf8(kEspeciesTitulo),
         QStringLiteral("SELECT DESCRICAO FROM TARVO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :VALOR")},
        {QStringLiteral("DESCRICAO_ESPECIE_COBRANCA"),
         QStringLiteral("SELECT ID_ESPECIE_COBRANCA, DESCRICAO FROM TARVO_FIN.ESPECIE_COBRANCA WHERE UPPER(DESCRICAO) = UPPER(:VALOR)"),
         QStringLiteral("ESPECIE_COBRANCA_MEIA_NOTA"), QStringLiteral("DESCRICAO_ESPECIE_COBRANCA"),
         QStringLiteral("Espécie Cobrança não cadastrado !"), QString::fromUtf8(kEspeciesCobranca),
         QStringLiteral("SELECT DESCRICAO FROM TARVO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :VALOR"), 1, 1},
    };
    return lista;
}

// Runs when the value of a text row changes. It leaves the row alone outside edit or insert, and
// also while the shared flag vMensagemLookupExibida holds "S", which means the warning for the
// current text has already been shown. Typing in one of the text rows sets the flag back to "N".
void validaLinhaTexto(TF_ParametrosVendaDetalhe& ed, const LinhaTexto& t) {
    Query& linha = ed.linha();
    if (!editando(linha) || vMensagemLookupExibida == QLatin1String("S"))
        return;
    // Blanks around the text are dropped before the comparison, so a text made of spaces counts as
    // empty and clears the key and the description.
    const QString texto = linha.FieldByName(t.linha).AsString().trimmed();
    if (texto.isEmpty()) {
        linha.FieldByName(t.chave).Clear();
        linha.FieldByName(t.descricao).Clear();
        return;
    }
    Query q(linha.session(), t.sql);
    q.setParam(QStringLiteral("VALOR"), texto);
    q.Open();
    // With no match the key is cleared, so the row cannot keep the key of an earlier text next to
    // a new one. For the commitment term and the charge species the typed text stays in place for
    // the user to correct.
    if (q.IsEmpty()) {
        // The flag is set before the message opens. The message box takes the focus and can make
        // the editor report its value again, and without the flag the same warning could then
        // appear twice.
        vMensagemLookupExibida = QStringLiteral("S");
        dialogs().message(MessageKind::Warning, t.mensagem, {Button::Ok});
        linha.FieldByName(t.chave).Clear();
        return;
    }
    // The first match wins; for the commitment term the query orders by id, so that is the lowest
    // id. Writing the description back also replaces what was typed with the registered spelling:
    // "termo padrão" typed for a document called "Termo Padrão" ends up as the latter.
    const QVariant chave = q.Fields(0).Value(), descricao = q.Fields(1).Value();
    linha.FieldByName(t.chave).setValue(chave);
    linha.FieldByName(t.descricao).setValue(descricao);
}

// The row's search: the value picked goes to the key, its description beside it.
void pesquisaLinhaTexto(TF_ParametrosVendaDetalhe& ed, const LinhaTexto& t) {
    const QString linha = linhaDe(t.linha);
    // The search is skipped when the row has no data editor or its data is read-only, so neither
    // the button nor F3 can change a row that typing could not change.
    auto* edit = platform::ui::dataControlOf(grade(ed)->valueEditor(linha));
    if (!edit || edit->isDataReadOnly())
        return;
    grade(ed)->focusRow(linha);
    const QVariant valor = F_PesquisaGlobalXE->Open(t.pesquisa, 1, t.colunaPadrao, t.operadorPadrao, pgWordSearch, {});
    // A null result means nothing was picked, and the key and description keep their values.
    if (valor.isNull())
        return;
    ed.escreve(t.chave, valor);
    // The description is read by key rather than taken from the search window. If the query finds
    // no row, an empty value is written, so the old description does not stay beside the new key.
    ed.escreve(t.descricao, primeiraLinha(ed.sessao(), t.porChave, valor, {}).value_or(QVariant()));
}

// A parent switch and its child row: the child is on while the parent is; `aoDesligar`
// (edit or insert only) runs when the user switches the parent, `aoLigar` likewise.
struct Dependente {
    // Both are column names. linhaDe turns them into row names, and ligado reads the parent's
    // value from the same column.
    QString pai, filho;
    // Receives the parent's new state and adjusts the child's value. It may be left empty, since
    // the caller in montaGrade tests it first.
    std::function<void(TF_ParametrosVendaDetalhe&, bool ligado)> aoMudar{};
};

const QList<Dependente>& dependentes() {
    // These pairs drive two things: habilitaDependentes sets the child states when the form is
    // shown, and montaGrade wires the reaction to a change. A new pair needs both of its rows in
    // the grid.
    static const QList<Dependente> lista{
        {QStringLiteral("IMPRIME_CANHOTO_PENDENTE_FAT"), QStringLiteral("CANHOTO_PENDENTE_DIAS"),
         [](TF_ParametrosVendaDetalhe& ed, bool on) {
             // This child is cleared when the switch goes on, so the user starts from a blank
             // number of days. Switching off disables the row and leaves the value in place.
             if (on)
                 ed.linha().FieldByName(QStringLiteral("CANHOTO_PENDENTE_DIAS")).Clear();
         }},
        {QStringLiteral("ATIVAR_CONTROLE_DT_FATURAMENTO"), QStringLiteral("DATA_INICIO_CONTROLE_FAT"),
         [](TF_ParametrosVendaDetalhe& ed, bool on) {
             auto f = ed.linha().FieldByName(QStringLiteral("DATA_INICIO_CONTROLE_FAT"));
             // Switching off removes the date. Switching on fills it only when blank, so an
             // existing date is kept. With DataServidor at 20 March the default is 10 March at
             // midnight, which also passes the save check against future dates.
             if (!on)
                 f.Clear();
             else if (f.IsNull())
                 f.setValue(QDateTime(DataServidor().date().addDays(-10), QTime(0, 0)));
         }},
        {QStringLiteral("UTILIZA_FATURAMENTO_COTA"), QStringLiteral("NAO_UTILIZA_CONTA_ESPECPADRAO"),
         [](TF_ParametrosVendaDetalhe& ed, bool on) {
             // The child is a switch too, so it is set to 0, its off value, instead of being
             // cleared.
             if (!on)
                 ed.linha().FieldByName(QStringLiteral("NAO_UTILIZA_CONTA_ESPECPADRAO")).setValue(0);
         }},
        {QStringLiteral("COTA_FATURAMENTO_ATE"), QStringLiteral("COTA_QUANTIDADE_DIAS"),
         [](TF_ParametrosVendaDetalhe& ed, bool on) {
             // A blank number of days is accepted at saving while the limit is off; the check for
             // COTA_QUANTIDADE_DIAS applies when COTA_FATURAMENTO_ATE is 1.
             if (!on)
                 ed.linha().FieldByName(QStringLiteral("COTA_QUANTIDADE_DIAS")).Clear();
         }},
    };
    return lista;
}

// The child rows' states from the row's values.
void habilitaDependentes(TF_ParametrosVendaDetalhe& ed) {
    // Sets states and does not call aoMudar, so showing a stored row never changes its values.
    for (const Dependente& d : dependentes())
        grade(ed)->setRowEnabled(linhaDe(d.filho), ligado(ed, d.pai));
}

// Page change of PageControl4: a page with a list reads it again; "Frete" opens on "Geral";
// "Fundeinfra" of a new row takes the second "Recolhimento".
void PageControl4Change(TF_ParametrosVendaDetalhe& ed) {
    // The page is recognised by its object name and not by its index, so the order of the pages
    // can change without touching this code. With no current page the name is empty instead of a
    // null pointer being read.
    const QWidget* pagina = ed.controle<QTabWidget>(kPaginas)->currentWidget();
    const QString nome = pagina ? pagina->objectName() : QString();
    if (nome == faturamento_notas::kImportacao)
        faturamento_notas::AtualizaGruposSaidaEstoque(ed);
    else if (nome == faturamento_notas::kVolume)
        faturamento_notas::AtualizaProdutosVolume(ed);
    else if (nome == faturamento_notas::kFrete)
        faturamento_notas::mostraFreteGeral(ed);
    // Stands outside the chain above, so it is called for whichever page was opened.
    aoEntrarPaginaFundeinfra(ed);
}

// Builds the grid in three passes: the datasets behind the lists get their SQL, the rows are added
// category by category, and the reactions are attached. The reactions come last because they ask
// for rows, editors and buttons by name, and these have to exist by then.
void montaGrade(TF_ParametrosVendaDetalhe& ed) {
    QWidget* pagina = ed.controle(kAba);
    auto* g = new PropertyGrid(pagina);
    // grade(ed) and the save checks find the grid by this name, so it has to be set before
    // anything calls them.
    g->setObjectName(kGrade);
    g->setHeaderWidth(460);
    // Reuses the page's vertical layout if it already has one. Inserting at position 0 puts the
    // grid above what the layout already holds, and the stretch of 1 lets it take spare height.
    auto* v = qobject_cast<QVBoxLayout*>(pagina->layout());
    if (!v)
        v = new QVBoxLayout(pagina);
    v->insertWidget(0, g, 1);

    Query* dados = &ed.linha();
    // Only the SQL text is set here. The three datasets are opened by the first formShow step,
    // which calls reabreComEmpresa on each of them.
    ed.detalhe(QStringLiteral("Q_TipoCarga")).SQL().setText(QString::fromUtf8(kTiposCarga));
    ed.detalhe(QStringLiteral("Q_ProdutoPredominante")).SQL().setText(QString::fromUtf8(kProdutos));
    ed.detalhe(QStringLiteral("Q_CasasDecimaisPeso")).SQL().setText(QString::fromUtf8(kCasasDecimais));

    // Holds the category of the latest cat call. The helpers below capture it by reference, so a
    // row without a parent goes under whichever category was opened last, and the order of the
    // calls is the layout of the grid.
    QString categoria;
    const auto cat = [&](const QString& nome, const QString& caption) {
        categoria = nome;
        g->addCategory(nome, caption);
    };
    // With a parent column the row hangs under that column's row instead of the category. The
    // parent has to be added first so that its name is already known to the grid.
    const auto sw = [&](const QString& caption, const QString& coluna, const QString& pai = {}) {
        g->addRow(linhaDe(coluna), pai.isEmpty() ? categoria : linhaDe(pai), caption, PropertyGrid::toggle(dados, coluna));
    };
    // The captions and the stored values are matched by position: for DEVOLUCAO_MERCADORIA
    // "Pedido" stores P and "Nota Saída" stores N. A name may be given for a row that is not to be
    // called after its column.
    const auto opc = [&](const QString& caption, const QString& coluna, const QStringList& itens, const QVariantList& valores,
                         const QString& nome = {}) {
        g->addRow(nome.isEmpty() ? linhaDe(coluna) : nome, categoria, caption, PropertyGrid::radio(dados, coluna, itens, valores));
    };
    const auto comEditor = [&](const QString& caption, const QString& coluna, QWidget* editor, const QString& pai = {}) {
        g->addRow(linhaDe(coluna), pai.isEmpty() ? categoria : linhaDe(pai), caption, editor);
    };
    const auto num = [&](const QString& caption, const QString& coluna, const QString& formato, const QString& pai = {}) {
        comEditor(caption, coluna, PropertyGrid::number(dados, coluna, formato), pai);
    };
    // The list's content comes from the detail dataset named by `lista`, the same object that
    // formShow opens, so the editor needs no query of its own.
    const auto lst = [&](const QString& caption, const QString& coluna, const QString& lista) {
        g->addRow(linhaDe(coluna), categoria, caption, PropertyGrid::list(dados, coluna, &ed.detalhe(lista)));
    };

    cat(QStringLiteral("catParametrosFaturamento"), QStringLiteral("Parâmetros Faturamento"));
    opc(QStringLiteral("Distribuição de Marchant"), QStringLiteral("DISTRIBUICAO_MARCHANT"),
        {QStringLiteral("Antes da Expedição"), QStringLiteral("Depois da Expedição"), QStringLiteral("Manual")},
        {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("M")});
    opc(QStringLiteral("Devolução Mercadoria"), QStringLiteral("DEVOLUCAO_MERCADORIA"),
        {QStringLiteral("Pedido"), QStringLiteral("Nota Saída")}, {QStringLiteral("P"), QStringLiteral("N")});
    opc(QStringLiteral("ImprimeTipo Nota"), QStringLiteral("IMPRIME_TIPO_NOTA"),
        {QStringLiteral("Branco"), QStringLiteral("Saída"), QStringLiteral("Entrada"), QStringLiteral("Ambas")}, {0, 1, 2, 3});
    sw(QStringLiteral("Calcular Vencimento Titulo pela Data Entrega do Pedido Venda"), QStringLiteral("VENCIMENTO_TITULO_DATA_ENTREGA"));
    sw(QStringLiteral("Importa Pesos do Pedido no Fechamento de Romaneios sem Leitor"), QStringLiteral("IMPORTA_PESOS_PEDIDO"));
    sw(QStringLiteral("Faturar Pedido de Categ.  dos Tipos Transf. e  Outras Operações pela Pauta Fiscal"),
       QStringLiteral("UTILIZA_PAUTA_TRANSFERENCIA"));
    sw(QStringLiteral("Atualizar Custo do Pedido à partir do Custo Médio"), QStringLiteral("ATUALIZA_CUSTO_PEDIDO_FATURADO"));
    sw(QStringLiteral("Atualiza os Totais na Nota Fiscal de Saída"), QStringLiteral("ATUALIZA_TOTAIS_NOTA_FISCAL"));
    sw(QStringLiteral("Travar Faturamento com Valores Divergentes"), QStringLiteral("TRAVAR_FAT_VALOR_DIVERGENTE"));
    sw(QStringLiteral("Imprimir Inf. Rastreabilidade no Comprovante de Entrega"), QStringLiteral("IMP_RASTREAB_COMPROV_ENTREGA"));
    sw(QStringLiteral("Imprimir Relação de Canhotos Pendentes por Cliente"), QStringLiteral("IMPRIME_CANHOTO_PENDENTE_FAT"));
    num(QStringLiteral("Com quantos dias"), QStringLiteral("CANHOTO_PENDENTE_DIAS"), QStringLiteral("0"),
        QStringLiteral("IMPRIME_CANHOTO_PENDENTE_FAT"));
    sw(QStringLiteral("Ativar Controle Data Faturamento e validar Notas"), QStringLiteral("ATIVAR_CONTROLE_DT_FATURAMENTO"));
    comEditor(QStringLiteral("A partir da data"), QStringLiteral("DATA_INICIO_CONTROLE_FAT"),
        PropertyGrid::date(dados, QStringLiteral("DATA_INICIO_CONTROLE_FAT")), QStringLiteral("ATIVAR_CONTROLE_DT_FATURAMENTO"));
    sw(QStringLiteral("Informar Pedido na Nota Avulsa"), QStringLiteral("EXIBIR_PEDIDO_NOTA_AVULSA"));
    sw(QStringLiteral("Imprime IPI Nota"), QStringLiteral("IMPRIME_IPI_NOTA"));
    sw(QStringLiteral("Utiliza Faturamento por Cota"), QStringLiteral("UTILIZA_FATURAMENTO_COTA"));
    sw(QStringLiteral("NÃO utilizar cota para Espécie Cobrança preferencial do cliente"), QStringLiteral("NAO_UTILIZA_CONTA_ESPECPADRAO"),
       QStringLiteral("UTILIZA_FATURAMENTO_COTA"));
    sw(QStringLiteral("Limitar Cota de Faturamento até"), QStringLiteral("COTA_FATURAMENTO_ATE"));
    num(QStringLiteral("A partir de quantos dias:"), QStringLiteral("COTA_QUANTIDADE_DIAS"), QStringLiteral("0"),
        QStringLiteral("COTA_FATURAMENTO_ATE"));
    sw(QStringLiteral("Imprime Peso Bruto"), QStringLiteral("UTILIZA_PESO_BRUTO"));
    sw(QStringLiteral("Informar Número do Lote de Produto"), QStringLiteral("INF_NUMERO_LOTE_PRODUTO"));
    g->item(linhaDe(QStringLiteral("INF_NUMERO_LOTE_PRODUTO")))
        ->setToolTip(0, QStringLiteral("Habilita na tela de Fechamento do Romaneio o campo para informar o número do lote do "
                                       "produto para que seja impresso na Nota Fiscal"));
    sw(QStringLiteral("Imprime Recibo de Pgto no Comprovante de Entrega"), QStringLiteral("IMPRIME_RECIBO_PGTO_ENTREGA"));
    sw(QStringLiteral("Utiliza Selo Fiscal"), QStringLiteral("UTILIZA_SELO_FISCAL"));
    sw(QStringLiteral("Pesquisa automática de Romaneio no Faturamento"), QStringLiteral("PESQUISA_AUTOMATICA_ROMANEIO"));
    // These three columns are the ones listed in linhasTexto(). They are text rows with a button,
    // because the wiring below needs both the editor and the button.
    for (const auto& [caption, coluna] : {std::pair{QStringLiteral("Termo Compromisso"), QStringLiteral("DESCRICAO_TERMO_COMPROMISSO")},
                                          std::pair{QStringLiteral("Espécie Titulo"), QStringLiteral("CODIGO_ESPECIE_MEIA_NOTA")},
                                          std::pair{QStringLiteral("Espécie Cobrança"), QStringLiteral("DESCRICAO_ESPECIE_COBRANCA")}})
        comEditor(caption, coluna, PropertyGrid::textWithButton(dados, coluna));
    num(QStringLiteral("Valor Pauta FIS"), QStringLiteral("VALOR_PAUTA_FIS"), QStringLiteral(",0.00"));
    opc(QStringLiteral("Data Emissão dos Títulos a Pagar de Impostos por data de"), QStringLiteral("DATA_EMISSAO_IMPOSTOS"),
        {QStringLiteral("Faturamento do Romaneio"), QStringLiteral("Emissão da Nota")}, {QStringLiteral("F"), QStringLiteral("N")});
    comEditor(QStringLiteral("Hora Início Faturamento"), QStringLiteral("HORA_INICIO_FATURAMENTO"),
        PropertyGrid::time(dados, QStringLiteral("HORA_INICIO_FATURAMENTO")));
    lst(QStringLiteral("Casas Decimais Peso na Nota"), QStringLiteral("CASA_DECIMAL_PESO_NFE"), QStringLiteral("Q_CasasDecimaisPeso"));
    // This row has a name other than its column. The change handler at the end of this method and
    // the save check for the departure time both use that name, while the value is still read from
    // HORA_SAIDA_FATURAMENTO.
    const QString horaSaida = linhaDe(QStringLiteral("DBEditorHORA_SAIDA_FATURAMENTO"));
    opc(QStringLiteral("Hora de Saída Romaneio"), QStringLiteral("HORA_SAIDA_FATURAMENTO"),
        {QStringLiteral("Gerar automaticamente"), QStringLiteral("SEMPRE Informar manualmente")}, {0, 1}, horaSaida);

    cat(QStringLiteral("catProdutoPredominante"), QStringLiteral("Produto Predominante"));
    lst(QStringLiteral("Tipo da Carga"), QStringLiteral("TIPO_CARGA"), QStringLiteral("Q_TipoCarga"));
    lst(QStringLiteral("Produto Predominante"), QStringLiteral("SEQ_PRODUTO_PREDOMINANTE"), QStringLiteral("Q_ProdutoPredominante"));
    sw(QStringLiteral("Preencher CEP Inicial e Final automaticamente"), QStringLiteral("PREENCHER_CEP_AUTOMATICAMENTE"));
    cat(QStringLiteral("catFechamentoPedidosExpedicaoManual"), QStringLiteral("Fechamento Pedidos Expedição Manual"));
    sw(QStringLiteral("Ativar Consistência Peso Líquido x Quantidade e Peso Expedido"), QStringLiteral("CONSISTE_EXPED_PESO_LIQUIDO"));

    // The pair is captured by value, so the handler does not depend on the loop variable. The
    // child's state follows the parent on every reported change, but its value is touched only in
    // edit or insert, which keeps moving to another row from altering data.
    for (const Dependente& d : dependentes())
        g->onValueChanged(linhaDe(d.pai), [&ed, d] {
            const bool on = ligado(ed, d.pai);
            grade(ed)->setRowEnabled(linhaDe(d.filho), on);
            if (editando(ed.linha()) && d.aoMudar)
                d.aoMudar(ed, on);
        });
    for (const LinhaTexto& t : linhasTexto()) {
        // A change of the text arms the check again.
        auto* e = qobject_cast<platform::ui::DataEdit*>(g->valueEditor(linhaDe(t.linha)));
        // textEdited is emitted for typing and not when the program sets the text. Writing a
        // description or clearing a key from code therefore does not arm the warning again.
        QObject::connect(e, &QLineEdit::textEdited, e, [] { vMensagemLookupExibida = QStringLiteral("N"); });
        g->onValueChanged(linhaDe(t.linha), [&ed, t] { validaLinhaTexto(ed, t); });
        QToolButton* botao = g->button(linhaDe(t.linha));
        QObject::connect(botao, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, t] { pesquisaLinhaTexto(ed, t); }));
        // F3 clicks the button rather than calling the search directly, so both ways share the
        // guarded handler and a disabled button also blocks the key. Returning true reports the
        // key as handled; other keys return false and go on as usual.
        e->OnKeyDown = [botao](QKeyEvent* k) {
            if (k->key() != Qt::Key_F3)
                return false;
            botao->click();
            return true;
        };
    }
    g->onValueChanged(horaSaida, [&ed] {
        // Value 1, manual entry of the departure time, is accepted only when
        // calculoFaturamentoMetodoM is true for the session. Otherwise the user is warned and the
        // option goes back to 0. If that write reports a change again, the handler stops at this
        // test, since 0 is not 1.
        if (ed.linha().FieldByName(QStringLiteral("HORA_SAIDA_FATURAMENTO")).AsFloat() != 1 ||
            calculoFaturamentoMetodoM(*ed.linha().session()))
            return;
        dialogs().message(MessageKind::Warning, mensagens::HoraSaidaSomenteMetodoM, {Button::Ok});
        ed.linha().FieldByName(QStringLiteral("HORA_SAIDA_FATURAMENTO")).setValue(0);
    });
}

// Leaving a series edit of the outgoing documents with a blank outgoing series puts "-" there.
void montaSeries(TF_ParametrosVendaDetalhe& ed) {
    for (const QString& nome : {QStringLiteral("edtSerie"), QStringLiteral("edtSerieMateriaPrima"),
                                QStringLiteral("edtSerieDevolucaoEntrada"), QStringLiteral("edtSerieDevolucaoSaida"),
                                QStringLiteral("edtSerieNfse")}) {
        // The controls are found by name, so they must have been created from the field list of
        // abaFaturamento before this runs.
        auto* e = ed.controle<QLineEdit>(nome);
        // Whichever of these edits is left, the text tested is that of edtSerie and the column
        // written is SERIE. The outgoing series is thus filled even when the user goes straight to
        // another one. Outside edit or insert nothing is written.
        QObject::connect(e, &QLineEdit::editingFinished, e, platform::ui::guarded(e, [&ed] {
                             if (ed.controle<QLineEdit>(QStringLiteral("edtSerie"))->text().trimmed().isEmpty() &&
                                 editando(ed.linha()))
                                 ed.escreve(QStringLiteral("SERIE"), QStringLiteral("-"));
                         }));
    }
}

// Stock return on cancellation: the physical reception and the automatic return exclude each
// other; the destination is open only with the automatic return.
void aplicaRetornoAutomatico(TF_ParametrosVendaDetalhe& ed) {
    // Reads the check box rather than the row, so callers must have settled the box first. Both
    // click handlers call this as their last step, and formShow calls it after the row's values
    // are on screen.
    const bool automatico = ed.marcado(QStringLiteral("cxRetornoAutomatico"));
    for (const QString& c : {QStringLiteral("edtDestinoRecep"), QStringLiteral("btnDestino")}) {
        QWidget* w = ed.controle(c);
        w->setEnabled(automatico);
        QPalette p = w->palette();
        // The background shows the state: the window colour at twice its brightness while the
        // destination is open, and the button colour while it is closed. The colour is set
        // explicitly because the palette is assigned to the widget itself.
        p.setColor(QPalette::Base, automatico ? w->palette().color(QPalette::Window).lighter(200) : w->palette().color(QPalette::Button));
        w->setPalette(p);
    }
}

void montaRetorno(TF_ParametrosVendaDetalhe& ed) {
    auto* exige = ed.controle<QAbstractButton>(QStringLiteral("chkExigeRecpFisRetEstCancelamento"));
    auto* automatico = ed.controle<QAbstractButton>(QStringLiteral("cxRetornoAutomatico"));
    // Uses clicked, which Qt emits for the user's action and not for setChecked. Loading a row
    // therefore does not run these handlers, and formShow has to set the same states itself.
    QObject::connect(exige, &QAbstractButton::clicked, exige, platform::ui::guarded(exige, [&ed, exige, automatico] {
                         automatico->setEnabled(!exige->isChecked());
                         // Requiring the physical reception turns the automatic return off in the
                         // row and removes its destination code, so the two options are not saved
                         // together by this path.
                         if (exige->isChecked() && editando(ed.linha())) {
                             ed.escreve(QStringLiteral("REALIZA_RECEPCAO_AUTO"), 0);
                             ed.linha().FieldByName(QStringLiteral("CODIGO_DESTINO")).Clear();
                         }
                         aplicaRetornoAutomatico(ed);
                     }));
    QObject::connect(automatico, &QAbstractButton::clicked, automatico, platform::ui::guarded(automatico, [&ed, exige, automatico] {
                         exige->setEnabled(!automatico->isChecked());
                         // Without the automatic return a destination has no use. The edit is
                         // emptied in any state, while the code, the description and the id are
                         // cleared only when the row may be written.
                         if (!automatico->isChecked()) {
                             ed.controle<QLineEdit>(QStringLiteral("edtDestinoRecep"))->clear();
                             if (editando(ed.linha()))
                                 for (const QString& c : {QStringLiteral("CODIGO_DESTINO"), QStringLiteral("DESC_DESTINO_RECEP"),
                                                          QStringLiteral("ID_DESTINO_RECEPCAO")})
                                     ed.linha().FieldByName(c).Clear();
                         }
                         aplicaRetornoAutomatico(ed);
                     }));
}

// Destination exit: a code of 0 or none clears the code and the description; otherwise the
// description by code, an unknown code refused. A typed code leaves the stored id as it is.
void destino(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    Query& linha = ed.linha();
    const QString codigo = linha.FieldByName(QStringLiteral("CODIGO_DESTINO")).AsString().trimmed();
    // The code is compared as trimmed text, so "0" and a blank take the same way out and no query
    // is run for them.
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        linha.FieldByName(QStringLiteral("CODIGO_DESTINO")).Clear();
        linha.FieldByName(QStringLiteral("DESC_DESTINO_RECEP")).Clear();
        return;
    }
    const auto descricao = primeiraLinha(*linha.session(),
                                         QStringLiteral("SELECT DESCRICAO FROM TARVO_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT "
                                                        "WHERE CODIGO_DESTINO = :VALOR"),
                                         codigo, {});
    // An empty result means that no row has this code. After the message Abort is thrown, so the
    // line below is not reached and the description is not overwritten.
    if (!descricao) {
        dialogs().message(MessageKind::Error, mensagens::DestinoRecepcaoNaoEncontrado, {Button::Ok});
        throw platform::Abort();
    }
    linha.FieldByName(QStringLiteral("DESC_DESTINO_RECEP")).setValue(*descricao);
}

void tipoMovEstorno(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    Query& linha = ed.linha();
    const QVariant codigo = linha.FieldByName(QStringLiteral("TIPO_MOV_ESTOQUE_CANCELAMENTO")).Value();
    if (codigo.isNull())
        return;
    // The description is written before the code is checked, so a code that exists but is not
    // allowed is shown with its name while the message explains the refusal.
    linha.FieldByName(QStringLiteral("Desc_Mov_Cancelamento_Estorno"))
        .setValue(ConsultaValor(QStringLiteral("TARVO_MAT.TIPO_MOVIMENTACAO"), QStringLiteral("DESCRICAO"),
                                QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), {}, codigo));
    // The query returns a row only if the code has operation E and its species has both cost flags
    // at 0. Its content does not matter, just whether there is one.
    if (!primeiraLinha(*linha.session(), QString::fromUtf8(kTipoMovEstornoPermitido), codigo, {})) {
        dialogs().message(MessageKind::Error, mensagens::TipoMovEstornoNaoPermitido, {Button::Ok});
        throw platform::Abort();
    }
}

void autoTextoExpedicao(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    Query& linha = ed.linha();
    const QVariant id = linha.FieldByName(QStringLiteral("ID_AUTO_TEXTO_EXPED_FAT_EMAIL")).Value();
    // A missing id is valid and takes the description with it, so the label does not go on showing
    // the previous text.
    if (id.isNull()) {
        linha.FieldByName(QStringLiteral("DESC_AUTO_TXT_EXPED_FAT_EMAIL")).Clear();
        return;
    }
    const auto nome = primeiraLinha(*linha.session(),
                                    QStringLiteral("SELECT NOME FROM TARVO.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = 7 "
                                                   "AND ID_AUTO_TEXTO = :VALOR"),
                                    id, {});
    // An id that exists under another process is refused just like an unknown one, because the
    // query also asks for process 7. The focus goes back to the edit before Abort ends the exit.
    if (!nome) {
        dialogs().message(MessageKind::Error, mensagens::AutoTextoExpedicaoFaturamento, {Button::Ok});
        ed.controle(QStringLiteral("dbedtAutoTexto"))->setFocus();
        throw platform::Abort();
    }
    linha.FieldByName(QStringLiteral("DESC_AUTO_TXT_EXPED_FAT_EMAIL")).setValue(*nome);
}

// Fills the parts that the lookups of this tab have in common. What differs, such as a handler of
// its own, a validation table or a result column, is set by the caller on the returned object. The
// last two numbers are the search window's starting column and operator, in that order.
DescritorLookup lookup(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                       const QString& descricao, const char* pesquisa, int colunaPadrao, int operador) {
    DescritorLookup l;
    l.coluna = coluna;
    l.edit = edit;
    l.botao = botao;
    l.rotulo = rotulo;
    l.colunaDescricao = descricao;
    l.pesquisa = QString::fromUtf8(pesquisa);
    l.colunaPadrao = colunaPadrao;
    l.operadorPadrao = operador;
    return l;
}

// A rural-producer series: empty passes; a number outside 920 to 969 or a text is refused.
Verificacao serieProdutorRural(const QString& coluna, const QString& mensagem) {
    // The column and the message are captured by copy, because the returned check is stored in the
    // tab's description and runs long after this call has ended.
    return [=](EditorContext& ctx) {
        const QString serie = ctx.campo(coluna).AsString().trimmed();
        if (serie.isEmpty())
            return;
        bool numero = false;
        const int v = serie.toInt(&numero);
        // Both limits are accepted. "920" and "969" pass, "919" and "970" are out of range, and
        // "92A" fails because toInt reports that it is not a whole number.
        if (!numero || v < 920 || v > 969)
            recusa(ctx, {.mensagem = mensagem});
    };
}

// The consumer-final excerpt of the DANFE text: its end must follow its start.
bool trechoInvertido(const QString& texto) {
    const int inicio = texto.indexOf(QStringLiteral("<inicio_trecho_consumidor_final>"));
    // Without a start mark there is no excerpt to check, so the text passes even if an end mark is
    // present.
    if (inicio < 0)
        return false;
    const int fim = texto.indexOf(QStringLiteral("<final_trecho_consumidor_final>"));
    // A start mark with no end mark counts as wrong too, since indexOf then gives -1. With the
    // start at 10, an end at 80 passes and an end at 4 is refused. Only the first occurrence of
    // each mark is looked at.
    return fim < 0 || fim < inicio;
}

}  // namespace

// Returns the tab as data: containers, fields, lookups, form-show steps and save checks, plus the
// monta function for what cannot be described that way. The parts are joined by names, so a
// lookup's edit and column must be spelled as in the field list, and a field's container as in the
// container list.
AbaEditor abaFaturamento() {
    AbaEditor a;
    a.pagina = kAba;
    a.secao = 3;
    const QString retorno = QStringLiteral("grpRetornoEstoque");
    const QString arquivo = QStringLiteral("grpArquivoExpedicao");
    // A container names its parent, and the parents that belong to this list stand above their
    // children.
    a.containers = {
        {.nome = kPaginas, .pai = kAba, .tipo = DescritorContainer::Paginas},
        {kEspecieSerie, QStringLiteral("Espécie / Série Notas Fiscais"), kPaginas, DescritorContainer::Pagina},
        {kCancelamento, QStringLiteral("Cancelamento Nota"), kPaginas, DescritorContainer::Pagina},
        {kArquivoExpedicao, QStringLiteral("Arquivo Expedição"), kPaginas, DescritorContainer::Pagina},
        {kDadosDanfe, QStringLiteral("Dados Adicionais Danfe"), kPaginas, DescritorContainer::Pagina},
        {QStringLiteral("grpDadosAdicionaisDanfe"), QStringLiteral("Dados Adicionais Danfe"), kDadosDanfe},
        {arquivo, QStringLiteral("Envia Arquivo da Expedição por E-mail no Faturamento"), kArquivoExpedicao},
    };
    // One line gives two fields. The species edit has no name here because it is derived from the
    // column, while the series edit is named explicitly, as montaSeries looks some of them up.
    const struct {
        const char* caption;
        const char* especie;
        const char* serie;
        const char* edit;
    } series[] = {
        {"Nota Saída", "ESPECIE", "SERIE", "edtSerie"},
        {"Nota Entrada / Matéria-Prima", "ESPECIE_MATERIA_PRIMA", "SERIE_MATERIA_PRIMA", "edtSerieMateriaPrima"},
        {"Devolução  Entrada Suprimentos", "ESPECIE_DEVOLUCAO_ENTRADA", "SERIE_DEVOLUCAO_ENTRADA", "edtSerieDevolucaoEntrada"},
        {"Devolução Entrada  Matéria-Prima", "ESPECIE_DEV_MATERIA_PRIMA", "SERIE_DEV_MATERIA_PRIMA", "edtSerieDevMateriaPrima"},
        {"Devolução Saída", "ESPECIE_DEVOLUCAO_SAIDA", "SERIE_DEVOLUCAO_SAIDA", "edtSerieDevolucaoSaida"},
        {"Nota  Serviço", "ESPECIE_NFSE", "SERIE_NFSE", "edtSerieNfse"},
        {"NF-e Entrada Produtor Rural", "ESPECIE_NFE_ENT_PRODUTOR_RURAL", "SERIE_NFE_ENT_PRODUTOR_RURAL", "edtSerieNfeEntProdutorRural"},
        {"NF-e Saída Produtor Rural", "ESPECIE_NFE_SAI_PRODUTOR_RURAL", "SERIE_NFE_SAI_PRODUTOR_RURAL", "edtSerieNfeSaiProdutorRural"},
    };
    for (const auto& s : series) {
        // ESPECIE_NFSE, for instance, becomes column ESPECIE_NFSE and edit edtESPECIE_NFSE. The
        // captions are read as UTF-8 because they contain accents, which the column and edit names
        // do not.
        const QString especie = QString::fromLatin1(s.especie);
        a.campos << campo(kEspecieSerie, QString::fromUtf8(s.caption), QStringLiteral("edt") + especie, especie)
                 << campo(kEspecieSerie, QStringLiteral("Série"), QString::fromLatin1(s.edit), QString::fromLatin1(s.serie));
    }
    a.campos << marcador(kEspecieSerie, QStringLiteral("Ativa controle de numeração de notas por espécie e série"),
                         QStringLiteral("chkControlaNumeracaoNota"), QStringLiteral("CONTROLA_NUMERACAO_NOTA"));

    // The two stock return check boxes and the destination edit are looked up by these names in
    // montaRetorno, aplicaRetornoAutomatico and formShow, so renaming one means changing all of
    // these.
    a.campos << campo(kCancelamento, QStringLiteral("Tipo Baixa"), QStringLiteral("DBEdit37"),
                      QStringLiteral("CODIGO_BAIXA_CANCELAMENTO_NOTA"))
             << campo(kCancelamento, QStringLiteral("Instrução"), QStringLiteral("DBEdit48"),
                      QStringLiteral("CODIGO_INSTRUCAO_CANCELAMENTO"))
             << campo(kCancelamento, QStringLiteral("Tipo Mov. Estoque Estorno"), QStringLiteral("dbeTipoMovEstoqueEstorno"),
                      QStringLiteral("TIPO_MOV_ESTOQUE_CANCELAMENTO"))
             << marcador(kCancelamento, QStringLiteral("Exige Recepção Física de Retorno do Estoque no Cancelamento"),
                         QStringLiteral("chkExigeRecpFisRetEstCancelamento"), QStringLiteral("EXIGE_RECEPCAO_CANCELAMENTO"))
             << marcador(kCancelamento, QStringLiteral("Realiza retorno automático do Estoque"),
                         QStringLiteral("cxRetornoAutomatico"), QStringLiteral("REALIZA_RECEPCAO_AUTO"))
             << campo(kCancelamento, QStringLiteral("Destino Recepção"), QStringLiteral("edtDestinoRecep"),
                      QStringLiteral("CODIGO_DESTINO"))
             << campo(arquivo, QStringLiteral("Auto Texto"), QStringLiteral("dbedtAutoTexto"),
                      QStringLiteral("ID_AUTO_TEXTO_EXPED_FAT_EMAIL"))
             << marcador(kDadosDanfe, QStringLiteral("Incluir Linha Digitável do Boleto (Disponível para Boletos Korvanel)"),
                         QStringLiteral("chkIncluirLinhaDigitavelDanfe"), QStringLiteral("INCLUIR_LINHA_DIGITAVEL_DANFE"))
             << marcador(kDadosDanfe,
                         QStringLiteral("Não incluir resumo de impostos nas informações complementares (ICMS,PIS/COFINS)"),
                         QStringLiteral("chkNaoImprimirInfCompImpostos"), QStringLiteral("NAO_IMPRIMIR_INF_COMP_IMPOSTOS"))
             << campo(QStringLiteral("grpDadosAdicionaisDanfe"), QString(), QStringLiteral("mmDados"),
                      QStringLiteral("DADOS_ADICIONAIS_DANFE"), TipoCampo::Memo);

    DescritorLookup instrucao = lookup(QStringLiteral("CODIGO_INSTRUCAO_CANCELAMENTO"), QStringLiteral("DBEdit48"),
                                       QStringLiteral("SpeedButton25"), QStringLiteral("lblDescInstrucaoCancelamento"),
                                       QStringLiteral("DESC_INSTRUCAO_CANCELAMENTO"), kInstrucoes, 2, 2);
    // This lookup has no handler of its own. It states table, description field, key and condition
    // instead, and the condition has to accept the same instructions as the search in kInstrucoes.
    instrucao.tabela = QStringLiteral("TARVO_FIN.INSTRUCAO_COBRANCA");
    instrucao.campo = QStringLiteral("DESCRICAO");
    instrucao.chave = QStringLiteral("CODIGO_INSTRUCAO_COBRANCA");
    instrucao.condicao = QStringLiteral("tipo_complemento ='C' and gera_remessa = 1");
    DescritorLookup estorno = lookup(QStringLiteral("TIPO_MOV_ESTOQUE_CANCELAMENTO"), QStringLiteral("dbeTipoMovEstoqueEstorno"),
                                     QStringLiteral("btnPesquisaTipoMovEstoqueEstorno"), QStringLiteral("lblDescMovCancelamentoEstorno"),
                                     QStringLiteral("Desc_Mov_Cancelamento_Estorno"), kTiposMovEstorno, 2, 2);
    // The handler fills the description and refuses a code that the search would not have listed.
    // The same query runs once more among the save checks.
    estorno.tratador = tipoMovEstorno;
    DescritorLookup destinoRecep = lookup(QStringLiteral("CODIGO_DESTINO"), QStringLiteral("edtDestinoRecep"),
                                          QStringLiteral("btnDestino"), QStringLiteral("lblDescDestinoRecep"),
                                          QStringLiteral("DESC_DESTINO_RECEP"), "", 2, 3);
    // The third column of the search built below is the destination's id. The pick therefore
    // yields the id and not the code, and aposPesquisa works out the code from it.
    destinoRecep.colunaResultado = 3;
    destinoRecep.tratador = destino;
    // Destinations with a chamber where the workstation may address chambers, else without one.
    destinoRecep.preparaPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
        // The text is put together at the moment of the search, so it follows the current value of
        // permite_enderecar_camara. With 1 the condition reads ID_CAMARA IS NOT NULL, with any
        // other value ID_CAMARA IS NULL.
        return QStringLiteral("SELECT CODIGO_DESTINO AS \"Código\", DESCRICAO AS \"Descrição\", "
                              "ID_DESTINO_RECEPCAO_PRODUTO AS \"Id\" FROM TARVO_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT "
                              "WHERE ATIVO = 1 AND ID_CAMARA IS %1 ORDER BY CODIGO_DESTINO")
            .arg(ed.permite_enderecar_camara == 1 ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"));
    };
    destinoRecep.aposPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d, const QVariant& id) {
        // The picked id is stored here because the handler `destino` works from the code and does
        // not touch the id. Without this line a pick would change the code and leave the id of the
        // former destination.
        ed.escreve(QStringLiteral("ID_DESTINO_RECEPCAO"), id);
        if (const auto codigo = primeiraLinha(*ed.linha().session(),
                                              QStringLiteral("SELECT CODIGO_DESTINO FROM TARVO_VEN.V_DESTINO_RECEPCAO_PRODUTO_MAT "
                                                             "WHERE ID_DESTINO_RECEPCAO_PRODUTO = :VALOR"),
                                              id, {}))
            ed.escreve(QStringLiteral("CODIGO_DESTINO"), *codigo);
        // Comes last, so that the exit works on a row that already holds the new code and not the
        // previous one.
        ed.saiLookup(d);
    };
    DescritorLookup autoTexto = lookup(QStringLiteral("ID_AUTO_TEXTO_EXPED_FAT_EMAIL"), QStringLiteral("dbedtAutoTexto"),
                                       QStringLiteral("spbPesquisarAutoTexto"), QStringLiteral("lblDescAutoTxtExpedFatEmail"),
                                       QStringLiteral("DESC_AUTO_TXT_EXPED_FAT_EMAIL"), kAutoTextos, 2, 1);
    autoTexto.tratador = autoTextoExpedicao;
    DescritorLookup tipoBaixa = lookup(QStringLiteral("CODIGO_BAIXA_CANCELAMENTO_NOTA"), QStringLiteral("DBEdit37"),
                                       QStringLiteral("SpeedButton22"), QStringLiteral("lblDescBaixaCancelamentoNota"),
                                       QStringLiteral("DESC_BAIXA_CANCELAMENTO_NOTA"), kTiposBaixa, 2, 2);
    tipoBaixa.saida = SemSaida;
    a.lookups = {
        tipoBaixa,
        instrucao,
        estorno,
        destinoRecep,
        autoTexto,
    };

    // Runs against controls found by name, so the containers and fields described above have to
    // exist by then. The page change is connected at the end, after the grid and the other
    // handlers are in place.
    a.monta = [](TF_ParametrosVendaDetalhe& ed) {
        montaGrade(ed);
        montaSeries(ed);
        montaRetorno(ed);
        auto* paginas = ed.controle<QTabWidget>(kPaginas);
        QObject::connect(paginas, &QTabWidget::currentChanged, paginas,
                         platform::ui::guarded(paginas, [&ed] { PageControl4Change(ed); }));
    };
    a.formShow = {
        {4, [](TF_ParametrosVendaDetalhe& ed) {
             // Opens the datasets behind the list rows, whose SQL was set in montaGrade. This has
             // to come after monta, or there would be no query text to run.
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_TipoCarga")));
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_ProdutoPredominante")));
             ed.reabreComEmpresa(ed.detalhe(QStringLiteral("Q_CasasDecimaisPeso")));
         }},
        {13, [](TF_ParametrosVendaDetalhe& ed) {
             // Showing a row triggers no click handlers, so the states they would have set are
             // worked out here from the stored values. The page control also goes back to its
             // first page.
             habilitaDependentes(ed);
             ed.controle<QTabWidget>(kPaginas)->setCurrentIndex(0);
             const bool exige = ed.marcado(QStringLiteral("chkExigeRecpFisRetEstCancelamento"));
             const bool automatico = ed.marcado(QStringLiteral("cxRetornoAutomatico"));
             // Each option is locked while the other is on, the same rule that the click handlers
             // in montaRetorno apply.
             ed.controle(QStringLiteral("cxRetornoAutomatico"))->setEnabled(!exige);
             ed.controle(QStringLiteral("chkExigeRecpFisRetEstCancelamento"))->setEnabled(!automatico);
             aplicaRetornoAutomatico(ed);
         }},
    };

    // Names the tab, the grid and the row concerned, because the value sits in a grid row and has
    // no control name of its own to point to.
    const Recusa cotaDias{.tipo = MessageKind::Warning, .mensagem = mensagens::DiasCotaFaturamento, .aba = kAba,
                          .controle = kGrade, .linhaGrade = linhaDe(QStringLiteral("COTA_QUANTIDADE_DIAS"))};
    const Recusa horaSaida{.tipo = MessageKind::Warning, .mensagem = mensagens::HoraSaidaSomenteMetodoM, .aba = kAba,
                           .controle = kGrade, .linhaGrade = linhaDe(QStringLiteral("DBEditorHORA_SAIDA_FATURAMENTO"))};
    // The save checks cover the stored values whatever way they got there. Several repeat a test
    // made while editing, such as the movement type, the departure time and the automatic return
    // with its destination, because a row may have held the value since before it was opened.
    a.gravacao = {
        {4, serieProdutorRural(QStringLiteral("SERIE_NFE_ENT_PRODUTOR_RURAL"), mensagens::SerieEntradaProdutorRural)},
        {4, serieProdutorRural(QStringLiteral("SERIE_NFE_SAI_PRODUTOR_RURAL"), mensagens::SerieSaidaProdutorRural)},
        {11.4, idPorConsulta(QStringLiteral("CODIGO_ESPECIE_MEIA_NOTA"), QStringLiteral("TARVO_FIN.ESPECIE_TITULO"),
                             QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                             QStringLiteral("ESPECIE_TITULO_MEIA_NOTA"))},
        {6, recusaQuando(nulo(QStringLiteral("CODIGO_BAIXA_CANCELAMENTO_NOTA")), {.mensagem = mensagens::TipoBaixaCancelamento})},
        {6, recusaQuando(nulo(QStringLiteral("CODIGO_INSTRUCAO_CANCELAMENTO")), {.mensagem = mensagens::InstrucaoCancelamento})},
        {8, recusaQuando([](EditorContext& ctx) { return trechoInvertido(ctx.campo(QStringLiteral("DADOS_ADICIONAIS_DANFE")).AsString()); },
                         {.tipo = MessageKind::Warning, .mensagem = mensagens::TrechoConsumidorFinal})},
        {18, recusaQuando(e(igual(QStringLiteral("GERA_ESTOQUE_IMPORTACAO_NOTA"), 1), nulo(QStringLiteral("ALMOXARIFADO_ESTOQUE_NOTA"))),
                          {.mensagem = mensagens::AlmoxarifadoImportacaoNota})},
        {18, recusaQuando(e(igual(QStringLiteral("GERA_ESTOQUE_IMPORTACAO_NOTA"), 1), nulo(QStringLiteral("TIPO_MOVIMENTACAO_IMPORTACAO"))),
                          {.mensagem = mensagens::TipoMovimentacaoImportacaoNota})},
        {23, quando(nao(nulo(QStringLiteral("TIPO_MOV_ESTOQUE_CANCELAMENTO"))),
                    existeEm(QString::fromUtf8(kTipoMovEstornoPermitido), QStringLiteral("TIPO_MOV_ESTOQUE_CANCELAMENTO"),
                             {.mensagem = mensagens::TipoMovEstornoNaoPermitido + QStringLiteral(" ")}))},
        {24, recusaQuando(
                 [](EditorContext& ctx) {
                     // With the switch at 1 a negative number of days is refused; zero is
                     // accepted. With the switch off the number is not looked at.
                     return ctx.campo(QStringLiteral("IMPRIME_CANHOTO_PENDENTE_FAT")).AsFloat() == 1 &&
                            ctx.campo(QStringLiteral("CANHOTO_PENDENTE_DIAS")).AsFloat() < 0;
                 },
                 {.mensagem = mensagens::DiasPendentesCanhoto})},
        {36, recusaQuando(
                 [](EditorContext& ctx) {
                     const QString dias = ctx.campo(QStringLiteral("COTA_QUANTIDADE_DIAS")).AsString().trimmed();
                     return ctx.campo(QStringLiteral("COTA_FATURAMENTO_ATE")).AsFloat() == 1 && (dias.isEmpty() || dias.toDouble() <= 0);
                 },
                 cotaDias)},
        {37, recusaQuando(
                 [](EditorContext& ctx) {
                     // The same rule as the change handler in montaGrade, which sets the option
                     // back to 0 at once. Here the save is refused instead and the value is left
                     // for the user to change.
                     return ctx.campo(QStringLiteral("HORA_SAIDA_FATURAMENTO")).AsFloat() == 1 && !calculoFaturamentoMetodoM(ctx.sessao());
                 },
                 horaSaida)},
        {39, obrigatorioQuando(igual(QStringLiteral("GERAR_CONTRIBUICAO_FUNDEINFRA"), 1),
                               {QStringLiteral("EMPRESA_LOCAL_FUNDEINFRA"), QStringLiteral("ESPECIE_FUNDEINFRA"),
                                QStringLiteral("FORNECEDOR_FUNDEINFRA"), QStringLiteral("CONTA_CONTABIL_FUNDEINFRA")},
                               {.tipo = MessageKind::Warning, .mensagem = mensagens::CamposFundeinfra})},
        {43, recusaQuando(e(igual(QStringLiteral("REALIZA_RECEPCAO_AUTO"), 1), nulo(QStringLiteral("CODIGO_DESTINO"))),
                          {.tipo = MessageKind::Warning, .mensagem = mensagens::DestinoRecepcaoAutomatica})},
        {44, [](EditorContext& ctx) {
             if (ctx.campo(QStringLiteral("ATIVAR_CONTROLE_DT_FATURAMENTO")).AsFloat() != 1)
                 return;
             const auto data = ctx.campo(QStringLiteral("DATA_INICIO_CONTROLE_FAT"));
             // A null date and a blank one are treated alike, and both are refused when the
             // control is on.
             if (data.IsNull() || data.AsString().trimmed().isEmpty())
                 recusa(ctx, {.mensagem = mensagens::DataControleFaturamento});
             // Only the dates are compared, so the time of day has no effect: today's date passes
             // at any hour and tomorrow's is refused. The reference is DataServidor, as for the
             // default date in `dependentes`, so both follow the same clock.
             if (data.Value().toDateTime().date() > DataServidor().date())
                 recusa(ctx, {.mensagem = mensagens::DataControleFaturamentoFutura});
         }},
    };
    return a;
}
