// Tab "Expedição": one vertical grid over the row (reader or scale expedition, label printing,
// weights, logistics e-mails, FIFO/FEFO, storage for others, truck scale, separation, loading,
// workstations), its dependent rows, the exceptions and workstation lists, and its checks.
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheExpedicao.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "ui/handler_guard.h"
#include "ui/property_grid.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;
using platform::ui::PropertyGrid;

// Builds the expedition grid once, then keeps it in step with the row through three sets of calls:
// steps when the form is shown, rules when a value changes, and checks on save or close. On show,
// switches and lists are applied without clearing any column; on a change, columns that no longer
// apply are emptied or set to 0. This string is the text of the exceptions row: leExcecoes fills
// it and the grid reads it through a callback, so a refresh must follow each fill. It is a global,
// shared by all editors open in the process.
QString vExcecoesExpedicao;

namespace {

// Serves both as the grid's object name and as the prefix of the rows bound to columns. The save
// check on the inactive layout relies on that, as it recognises grid and rows by this one prefix.
const char* const kGrade = "cxDBVerticalGrid1";

// Gives the row name for a column: TIPO_EXPEDICAO becomes cxDBVerticalGrid1TIPO_EXPEDICAO. The
// three rows with a button and no column, those starting with VG_, are named without the prefix
// and must not go through here.
QString linhaDe(const char* coluna) { return QString::fromLatin1(kGrade) + QString::fromLatin1(coluna); }

constexpr auto kLayoutsAtivos = R"(SELECT ID_LAYOUT_EXP AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_VEN.LAYOUT_EXP
 WHERE ATIVO = 1)";

// Narrower than the list above: only layouts flagged as new. It feeds the cart, separation
// customer and vehicle labels, while the two customer labels of the expedition use all active
// layouts.
constexpr auto kLayoutsNovos = R"(SELECT ID_LAYOUT_EXP AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_VEN.LAYOUT_EXP
 WHERE ATIVO = 1
   AND NOVO_LAYOUT = 1)";

constexpr auto kAutoTextos = R"(SELECT ID_AUTO_TEXTO AS "Código", NOME AS "Descrição", ASSUNTO AS "Assunto"
  FROM TARVO.AUTO_TEXTO
 WHERE ID_PROCESSO_NOTIFICACAO = 5
 ORDER BY ID_AUTO_TEXTO)";

constexpr auto kTiposMovimentacao = R"(SELECT CODIGO_TIPO_MOVIMENTACAO AS "Código", DESCRICAO AS "Descrição",
       OPERACAO AS "Operação"
  FROM TARVO_MAT.TIPO_MOVIMENTACAO
 WHERE OPERACAO = 'E'
 ORDER BY DESCRICAO)";

constexpr auto kCamaras = R"(SELECT ID_CAMARA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_MAT.CAMARA
 WHERE ATIVO = 1)";

// leExcecoes reads these columns by position, code first and description second, so their order
// here decides how the text of the row is put together.
constexpr auto kExcecoes = R"(SELECT P.CODIGO_PRODUTO, P.DESCRICAO
  FROM TARVO_VEN.PARAMETRO_EXPEDICAO_TENDAL T
 INNER JOIN TARVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO
 WHERE T.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY P.CODIGO_PRODUTO)";

// The aliases of the company's workstations allowed for a kind (%1 its flag column).
constexpr auto kEstacoes = R"(SELECT B.NOME_ALIAS
  FROM TARVO_PCP.PARAMETRO_BALANCA B
 INNER JOIN TARVO_VEN.PARAMETROS_ESTACAO_EXPEDICAO E ON E.ID_PARAMETRO_BALANCA = B.ID_PARAMETRO_BALANCA
 WHERE B.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND E.%1 = 1
 ORDER BY B.NOME_ALIAS)";

// Pairs each list dataset with its query. montaGrade only assigns the text; the datasets are
// opened by show steps 8 and 29. A new list therefore needs an entry here and its name in one of
// those steps, or its row has nothing to choose from.
const struct {
    const char* dataset;
    const char* sql;
} kListas[] = {
    {"Q_LayoutEtiqueta", kLayoutsAtivos}, {"Q_LayoutEtiquetaClienteOsso", kLayoutsAtivos},
    {"Q_Layout", kLayoutsNovos},          {"Q_AutoTexto", kAutoTextos},
    {"Q_TipoMovimentacao", kTiposMovimentacao}, {"Q_Camaras", kCamaras},
};

// A controlling row, the rows it switches on (value not 0) and the columns cleared when it is off.
struct Dependencia {
    // Plain column names in all three members; the grid prefix is added where a row is addressed,
    // while fields are reached by the bare name.
    const char* controle;
    QStringList dependentes;
    QStringList limpa;
};

// The cleared columns are not always the same as the dependent rows. Switching off the expiry
// check disables LIMITE_DIAS_ENTREGA but keeps its number, and switching off the storage
// remittance empties the directory but keeps TIPO_MOV_DEV_ARMAZEM. For the two size options, 0 is
// Único and 1 is A Cada, so the item quantity is open only for A Cada.
const QList<Dependencia>& dependencias() {
    static const QList<Dependencia> lista{
        {"TRAVA_DATA_VALIDADE_EXPEDICAO", {QStringLiteral("LIMITE_DIAS_ENTREGA")}, {}},
        {"UTILIZA_REMESSA_ARMAZENAGEM", {QStringLiteral("DIRETORIO_ARQUIVO_ARMAZENAGEM"), QStringLiteral("TIPO_MOV_DEV_ARMAZEM")},
         {QStringLiteral("DIRETORIO_ARQUIVO_ARMAZENAGEM")}},
        {"UTILIZA_AREA_SEPARACAO", {QStringLiteral("ID_CAMARA_SEPARACAO")}, {QStringLiteral("ID_CAMARA_SEPARACAO")}},
        {"TIPO_TAMANHO_ETIQUETA_LOTE", {QStringLiteral("QUANTIDADE_ITENS_ETQ_LOTE")}, {QStringLiteral("QUANTIDADE_ITENS_ETQ_LOTE")}},
        {"TIPO_TAMANHO_CARRINHO", {QStringLiteral("QUANTIDADE_ITENS_CARRINHO")}, {QStringLiteral("QUANTIDADE_ITENS_CARRINHO")}},
        {"UTILIZA_ETIQUETA_VEICULO", {QStringLiteral("ID_LAYOUT_ETQ_CAMINHAO")}, {QStringLiteral("ID_LAYOUT_ETQ_CAMINHAO")}},
    };
    return lista;
}

// Finds the grid by its name, so it can be used only after montaGrade has created the grid and
// named it.
PropertyGrid* grade(TF_ParametrosVendaDetalhe& ed) { return ed.controle<PropertyGrid>(QString::fromLatin1(kGrade)); }

// Guards the clearing of fields: a row that is only being browsed must not be changed by a rule
// that is merely adjusting the screen.
bool editando(Query& q) { return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert; }

// The row's value as a number, 0 when it is not one.
double numero(TF_ParametrosVendaDetalhe& ed, const QString& coluna) {
    bool ok = false;
    // An empty or non-numeric text fails the conversion and counts as 0, so a switch that was
    // never set behaves as switched off.
    const double v = ed.linha().FieldByName(coluna).AsString().toDouble(&ok);
    return ok ? v : 0;
}

// Enables or disables the dependent rows from the controlling value; any value other than 0 counts
// as on. The last argument separates the two uses: true after a change by the user, when obsolete
// values are removed, and false when a row is just displayed, when nothing may be written.
void aplicaDependencia(TF_ParametrosVendaDetalhe& ed, const Dependencia& d, bool limpa) {
    const bool ligada = numero(ed, QString::fromLatin1(d.controle)) != 0;
    for (const QString& c : d.dependentes)
        grade(ed)->setRowEnabled(QString::fromLatin1(kGrade) + c, ligada);
    // All three conditions are needed: the switch is off, the caller asked for clearing, and the
    // row is in edit or insert. Switching back on does not bring the cleared values back.
    if (!ligada && limpa && editando(ed.linha()))
        for (const QString& c : d.limpa)
            ed.linha().FieldByName(c).Clear();
}

QToolButton* botaoDaLinha(TF_ParametrosVendaDetalhe& ed, const char* linha) { return grade(ed)->button(QString::fromLatin1(linha)); }

// The list buttons follow their switches and need exactly 1. One permission switch governs both
// workstation buttons. It runs at show step 30 and after a change of either switch.
void habilitaBotoes(TF_ParametrosVendaDetalhe& ed) {
    botaoDaLinha(ed, "VG_EXCECOES")->setEnabled(numero(ed, QStringLiteral("CONFIRMA_PESO_EXPEDICAO_TENDAL")) == 1);
    const bool estacoes = numero(ed, QStringLiteral("PERMISSAO_ESTACAO_EXPEDICAO")) == 1;
    botaoDaLinha(ed, "VG_ESTACOES_TRABALHO_CAIXARIA")->setEnabled(estacoes);
    botaoDaLinha(ed, "VG_ESTACOES_TRABALHO_CARNE_OSSO")->setEnabled(estacoes);
}

// Brings the whole grid in line with the row on show and after a new row. Nothing is cleared, so
// opening a record does not alter it, even if a dependent column still holds a value under a
// switch that is off.
void HabilitaDesabilitaSubNiveisExpedicao(TF_ParametrosVendaDetalhe& ed) {
    for (const Dependencia& d : dependencias())
        aplicaDependencia(ed, d, false);
    botaoDaLinha(ed, "VG_EXCECOES")->setEnabled(numero(ed, QStringLiteral("CONFIRMA_PESO_EXPEDICAO_TENDAL")) == 1);
}

QString listaEstacoes(TF_ParametrosVendaDetalhe& ed, const QString& coluna) {
    // The grid asks for this text whenever it redraws its texts, possibly before the row is open;
    // an empty text is given then instead of running a query.
    if (!ed.linha().Active())
        return {};
    // The column name is placed in the SQL text because a column cannot be a query parameter. It
    // comes only from the two fixed names in the functions below; the company goes in as a real
    // parameter.
    Query q(&ed.sessao(), QString::fromUtf8(kEstacoes).arg(coluna));
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), ed.empresa());
    q.Open();
    QStringList nomes;
    for (q.First(); !q.Eof(); q.Next())
        nomes << q.Fields(0).AsString();
    return nomes.join(QLatin1Char(';'));
}
QString ListaEstacoesCaixaria(TF_ParametrosVendaDetalhe& ed) { return listaEstacoes(ed, QStringLiteral("PERMITE_CAIXARIA")); }
QString ListaEstacoesCarneOsso(TF_ParametrosVendaDetalhe& ed) {
    return listaEstacoes(ed, QStringLiteral("PERMITE_CARNE_COM_OSSO"));
}

// Reads the exceptions of the company again and rebuilds the row's text, each product as
// code-description and products joined with semicolons: codes 10 and 25 with descriptions A and B
// give 10-A;25-B. Without exceptions the text is empty.
void leExcecoes(TF_ParametrosVendaDetalhe& ed) {
    Query& q = ed.detalhe(QStringLiteral("Q_ExcecoesExpedicao"));
    ed.reabreComEmpresa(q);
    QStringList itens;
    for (q.First(); !q.Eof(); q.Next())
        itens << q.Fields(0).AsString() + QLatin1Char('-') + q.Fields(1).AsString();
    vExcecoesExpedicao = itens.join(QLatin1Char(';'));
    // The row takes its text from a callback and is not told when the string changes, so without
    // this call it would go on showing the old list.
    grade(ed)->refreshTexts();
}

void abreExcecoes(TF_ParametrosVendaDetalhe& ed) {
    // Repeats the condition of the button, so the list stays closed even if the button's state
    // lags behind the row.
    if (numero(ed, QStringLiteral("CONFIRMA_PESO_EXPEDICAO_TENDAL")) != 1)
        return;
    {
        TF_ParametrosVendaDetalheExcecoes form(&ed);
        // The list opens for viewing only when the editor may not update or is itself read-only.
        form.abre(ed.empresa(), ed.NO_Update || ed.somenteLeitura());
        dialogs().showModal(form);
    }
    // Read again however the dialog was closed, since this function does not look at its result.
    // The inner block has destroyed the form by then.
    leExcecoes(ed);
}

// The row is saved first (with the editor's own checks) and put back into edit; an error keeps
// the list closed.
void abreEstacoes(TF_ParametrosVendaDetalhe& ed, int caixaria) {
    // A row that is not being edited has nothing pending, so the list opens without a save.
    if (editando(ed.linha())) {
        ed.Grava();
        ed.Altera();
    }
    {
        TF_ParametrosVendaDetalheEstacoesTrabalhoExpedicao form(&ed);
        // Tells the form which kind of workstation to show, 1 for caixaria and 0 for carne com
        // osso, and is set before abre is called.
        form.v_caixaria = caixaria;
        form.abre(ed.empresa(), ed.NO_Update || ed.somenteLeitura());
        dialogs().showModal(form);
    }
    // The workstation texts are not kept anywhere: refreshing makes both callbacks query again, so
    // the changes just made in the dialog appear.
    grade(ed)->refreshTexts();
}

bool semLayoutCliente(EditorContext& ctx) {
    // Every value except N asks for a layout, an empty one included. So P without a layout is
    // reported, while N passes whatever the layout column holds.
    return ctx.campo(QStringLiteral("IMPRIME_ETQ_CLIENTE_EXPEDICAO")).AsString() != QLatin1String("N") &&
           ctx.campo(QStringLiteral("LAYOUT_ETQ_CLIENTE_EXPEDICAO")).IsNull();
}

// The customer-label layout is missing: told, the tab selected and the layout row focused.
void avisaLayoutCliente(TF_ParametrosVendaDetalhe& ed) {
    dialogs().message(MessageKind::Warning, mensagens::LayoutClienteExpedicaoObrigatorio, {Button::Ok});
    ed.selecionaAba(QStringLiteral("TabSheetExp"));
    ed.foca(QString::fromLatin1(kGrade), linhaDe("LAYOUT_ETQ_CLIENTE_EXPEDICAO"));
}

// Creates the grid, gives the lists their SQL, adds the rows, and only then attaches rules and
// button clicks, which look rows up by name and need them to exist. No data is read here; the show
// steps open the lists and set the first state of rows and buttons.
void montaGrade(TF_ParametrosVendaDetalhe& ed) {
    QWidget* pagina = ed.controle(QStringLiteral("TabSheetExp"));
    auto* g = new PropertyGrid(pagina);
    g->setObjectName(QString::fromLatin1(kGrade));
    g->setHeaderWidth(460);
    auto* rodape = new QWidget(pagina);
    rodape->setObjectName(QStringLiteral("PanelExpedicao"));
    auto* expandir = new QToolButton(rodape);
    expandir->setObjectName(QStringLiteral("b_Expandir"));
    expandir->setText(QStringLiteral("+"));
    expandir->setToolTip(QStringLiteral("Expandir Ítens"));
    auto* retrair = new QToolButton(rodape);
    retrair->setObjectName(QStringLiteral("b_Retrair"));
    retrair->setText(QStringLiteral("-"));
    retrair->setToolTip(QStringLiteral("Retrair Ítens"));
    auto* h = new QHBoxLayout(rodape);
    h->addWidget(expandir);
    h->addWidget(retrair);
    h->addStretch(1);
    auto* v = qobject_cast<QVBoxLayout*>(pagina->layout());
    if (!v)
        v = new QVBoxLayout(pagina);
    // The stretch of 1 gives the grid all spare height; the footer with the two buttons keeps its
    // own size.
    v->addWidget(g, 1);
    v->addWidget(rodape);
    QObject::connect(expandir, &QToolButton::clicked, g, &PropertyGrid::expandAll);
    QObject::connect(retrair, &QToolButton::clicked, g, &PropertyGrid::collapseAll);

    // Every bound row keeps this pointer to the editor's row dataset, so the dataset has to live
    // as long as the grid.
    Query* dados = &ed.linha();
    for (const auto& l : kListas) {
        Query& q = ed.detalhe(QString::fromLatin1(l.dataset));
        q.SQL().setText(QString::fromUtf8(l.sql));
    }
    ed.detalhe(QStringLiteral("Q_ExcecoesExpedicao")).SQL().setText(QString::fromUtf8(kExcecoes));

    // Holds the category opened last. The short helpers below capture it by reference, so a row
    // lands in whichever category was opened before it. The order of the calls that follow is
    // therefore the structure of the grid, and moving one line can move a row to another group.
    QString categoria;
    // Also changes the current category when opening a nested one. After catEmail and then
    // catDivergenciaTara, the rows go to catDivergenciaTara; returning to an outer category would
    // need another call.
    const auto cat = [&](const char* nome, const char* caption, const char* pai = nullptr, bool recolhida = false) {
        categoria = QString::fromLatin1(nome);
        g->addCategory(categoria, QString::fromUtf8(caption), pai ? QString::fromLatin1(pai) : QString(), recolhida);
    };
    const auto alt = [&](const char* caption, const char* coluna) {
        g->addRow(linhaDe(coluna), categoria, QString::fromUtf8(caption), PropertyGrid::toggle(dados, QString::fromLatin1(coluna)));
    };
    const auto opc = [&](const char* caption, const char* coluna, const QStringList& itens, const QVariantList& valores) {
        g->addRow(linhaDe(coluna), categoria, QString::fromUtf8(caption),
                 PropertyGrid::radio(dados, QString::fromLatin1(coluna), itens, valores));
    };
    const auto txt = [&](const char* caption, const char* coluna) {
        g->addRow(linhaDe(coluna), categoria, QString::fromUtf8(caption), PropertyGrid::text(dados, QString::fromLatin1(coluna)));
    };
    const auto ent = [&](const char* caption, const char* coluna) {
        g->addRow(linhaDe(coluna), categoria, QString::fromUtf8(caption), PropertyGrid::spin(dados, QString::fromLatin1(coluna)));
    };
    const auto num = [&](const char* caption, const char* coluna, const char* formato) {
        g->addRow(linhaDe(coluna), categoria, QString::fromUtf8(caption),
                  PropertyGrid::number(dados, QString::fromLatin1(coluna), QString::fromLatin1(formato)));
    };
    // Binds the row to a dataset that is probably still closed at this point; the address is what
    // counts, as the show steps later open that same object.
    const auto lst = [&](const char* caption, const char* coluna, const char* lista) {
        g->addRow(linhaDe(coluna), categoria, QString::fromUtf8(caption),
                 PropertyGrid::list(dados, QString::fromLatin1(coluna), &ed.detalhe(QString::fromLatin1(lista))));
    };
    const QStringList simNaoUnico{QStringLiteral("Único"), QStringLiteral("A Cada")};

    cat("catTipoExpedicao", "Tipo Expedição");
    opc("Tipo Expedição", "TIPO_EXPEDICAO", {QStringLiteral("Leitor"), QStringLiteral("Balança")}, {QStringLiteral("L"), QStringLiteral("B")});
    alt("Utiliza Etiqueta Rastreabilidade", "UTILIZA_ETIQUETA_RAST");
    cat("catTipoBalanca", "Tipo Balança");
    opc("Tipo Balança", "TIPO_BALANCA_EXPEDICAO", {QStringLiteral("Líder"), QStringLiteral("Toledo")}, {QStringLiteral("L"), QStringLiteral("T")});
    cat("catExecucaoFechamento", "Execução Fechamento");
    opc("Execução Fechamento", "FECHAMENTO_EXPEDICAO", {QStringLiteral("Expedição"), QStringLiteral("Faturamento")},
        {QStringLiteral("E"), QStringLiteral("F")});
    alt("Utiliza Controle de Certificado", "UTILIZA_CONTROLE_CSN");
    cat("catOutros", "Outros");
    alt("Imprime Etiqueta Automático", "IMPRESSAO_ETIQUETA_AUTOMATICO");
    alt("Exibe Opção \"Não Aceita o Produto e Encerra\", nas Mensagens de Peso fora do limite", "EXIBE_OPCAO_NAO_ACEITA_ENCERRA");
    alt("Imprime o Peso Bruto no Romaneio de Expedição", "IMPRIME_PESO_BRUTO_ROMANEIO");
    alt("Solicita Placa do Caminhão na Expedição", "SOLICITA_PLACA_EXPEDICAO");
    alt("Bloqueia Expedição de Produtos com Data Validade inferior ao prazo de entrega", "TRAVA_DATA_VALIDADE_EXPEDICAO");
    // Hangs under the row of its switch instead of under a category, so it appears as a detail of
    // that switch. It is added directly because the helpers can only place rows in the current
    // category.
    g->addRow(linhaDe("LIMITE_DIAS_ENTREGA"), linhaDe("TRAVA_DATA_VALIDADE_EXPEDICAO"), QStringLiteral("A partir de quantos dias:"),
             PropertyGrid::spin(dados, QStringLiteral("LIMITE_DIAS_ENTREGA")));
    alt("Expede Produto de Terceiro", "EXPEDE_PRODUTO_TERCEIRO");
    alt("Validar Data Produção", "UTILIZA_DATA_PRODUCAO_RECEPCAO");
    alt("Desabilitar Estabilização Balança na Pesagem  Manual", "DESAB_ESTABILIZACAO_PESAGEM");
    alt("Imprimir Data de Abate na Expedição", "IMPRIMIR_DATA_ABATE_ETIQUETA");
    alt("Validar Sexo do Produto com Etiqueta da Rastreabilidade", "VALIDAR_SEXO_PRODUTO_EXPEDICAO");
    alt("Informar Data Abate na Expedição por Balança", "SOLICITA_DATA_ABATE");
    alt("Manter Marcado \"F4 - Leitura Etiqueta\" na Expedição após cada Pesagem", "MANTER_MARCADO_F4_EXPEDICAO");
    alt("Imprimir os Itens da Composição no Relatório de Conferência Expedição", "EXIBE_PROD_EXPEDICAO");
    alt("Imprimir itens \"Pai\" da composição no Mapa Entrega/Comprovante Entrega", "EXIBE_PROD_PAI_COMPOSICAO");
    alt("Revalidar Valor Pedido Mínimo no Encerramento da Expedição", "REVALIDAR_VALOR_PEDIDO_MIN_EXP");
    alt("Ativar o processo simplificado de expedição manual no faturamento", "EXPEDICAO_MANUAL_SIMPLIFICADA");
    cat("catPeso", "Peso");
    num("Mínimo (%)", "PESO_MINIMO_EXPEDICAO", ",0.00");
    num("Máximo (%)", "PESO_MAXIMO_EXPEDICAO", ",0.00");
    num("Limite (%)", "PESO_LIMITE_EXPEDICAO", ",0.00");
    cat("catEtiquetaCliente", "Imprimir Etiqueta de Identificação do Cliente a cada caixa Expedida");
    // The stored letters matter beyond this row: semLayoutCliente compares with N to decide
    // whether the layout below is required.
    opc("Forma de Impressão", "IMPRIME_ETQ_CLIENTE_EXPEDICAO",
        {QStringLiteral("Não Imprime"), QStringLiteral("Conforme Cadastro do Produto"), QStringLiteral("Conforme Opção do Usuário (Manual)")},
        {QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("U")});
    lst("Layout Etiqueta", "LAYOUT_ETQ_CLIENTE_EXPEDICAO", "Q_LayoutEtiqueta");
    alt("Utiliza Layout Específico para Carne com Osso", "UTILIZA_LAYOUT_CARNE_OSSO_EXP");
    lst("Layout Etiqueta", "LAYOUT_CLIENTE_CARNE_OSSO", "Q_LayoutEtiquetaClienteOsso");
    // Starts collapsed, but aoMudarAba calls expandAll when the tab is selected, so the collapsed
    // start does not outlast that call.
    cat("catControleLogistica", "Controle Logística", nullptr, true);
    cat("catEmail", "E-mail", "catControleLogistica");
    cat("catDivergenciaTara", "Divergência de Tara", "catEmail");
    lst("Auto Texto", "ID_AUTO_TEXTO_TARA_LOGISTICA", "Q_AutoTexto");
    txt("Destinatário", "EMAIL_DEST_TARA_LOGISTICA");
    cat("catCapacidadeExcedida", "Capacidade Excedida", "catEmail", true);
    lst("Auto Texto", "ID_AUTO_TEXTO_EXPED_LOGISTICA", "Q_AutoTexto");
    txt("Destinatário", "EMAIL_DEST_EXPED_LOGISTICA");
    cat("catFifoFefo", "Controle FIFO/ FEFO");
    num("Quantidade dias Alerta", "DIAS_ALERTA_PEPS", "0");
    num("Quantidade dias Bloqueio", "DIAS_BLOQUEIO_PEPS", "0");
    alt("Considerar caixas de devoluções no controle", "INCLUIR_DEVOLUCAO_PEPS");
    cat("catArmazenagemTerceiros", "Armazenagem Terceiros", nullptr, true);
    lst("Mov. Entrada Estoque Armazem", "TIPO_MOV_ARMAZENAGEM", "Q_TipoMovimentacao");
    alt("Remessa Armazenagem Central Logística", "UTILIZA_REMESSA_ARMAZENAGEM");
    txt("Diretório Padrão Troca Arquivos", "DIRETORIO_ARQUIVO_ARMAZENAGEM");
    lst("Mov. Devolução Estoque Armazenagem", "TIPO_MOV_DEV_ARMAZEM", "Q_TipoMovimentacao");
    cat("catControleBalancao", "Controle Balanção", nullptr, true);
    cat("catBalancaoCarregamento", "Balanção X Carregamento", "catControleBalancao");
    num("Limite Peso Menor (Kg)", "PESO_MINIMO_BALANCAO", ",0.000;-,0.000");
    num("Limite Peso Maior (Kg)", "PESO_MAXIMO_BALANCAO", ",0.000;-,0.000");
    num("Limite Tara Maior (Kg)", "TARA_MAXIMA_BALANCAO", ",0.000;-,0.000");
    num("Limite Tara Menor (Kg)", "TARA_MINIMA_BALANCAO", ",0.000;-,0.000");
    num("Peso Médio Pallet (Kg)", "PESO_MEDIO_PALLET", ",0.000;-,0.000");
    num("Peso Médio Gancho (Kg)", "PESO_MEDIO_GANCHO", ",0.000;-,0.000");
    cat("catDiversos", "Diversos", "catControleBalancao");
    num("Tolerância Tara (%)", "PERCENTUAL_TOLERANCIA_TARA", ",0.00");
    num("Tolerância Carga sobre Capacidade (%)", "PERCENTUAL_TOLERANCIA_CARGA", ",0.00");
    alt("Permite Selecionar a Pesagem em mais de um Romaneio", "PERMITE_PESAGEM_MULT_ROMANEIO");
    cat("catExpedicaoTendal", "Expedição Tendal");
    alt("Utilizar Confirmação de Peso na Expedição de Tendal", "CONFIRMA_PESO_EXPEDICAO_TENDAL");
    // Bound to no column: the text comes from the global string, and the list is edited through
    // the button. The lambda captures nothing because the string is not a member of the editor.
    g->addRow(QStringLiteral("VG_EXCECOES"), categoria, QStringLiteral("Exceções"), PropertyGrid::readOnlyTextWithButton([] { return vExcecoesExpedicao; }, {}, QStringLiteral("Incluir exeções")));
    cat("catSeparacao", "Separação");
    cat("catOrdemSeparacao", "Ordem Separação", "catSeparacao");
    alt("Utiliza Área de Separação", "UTILIZA_AREA_SEPARACAO");
    lst("Câmara", "ID_CAMARA_SEPARACAO", "Q_Camaras");
    alt("Dividir Processo de Separação (Peso Fixo e Variável)", "DIVIDIR_PROCESSO_SEPARACAO");
    alt("Dividir processo por Grupo de Separação", "DIVIDIR_SEPARACAO_POR_GRUPO");
    lst("Layout Etiqueta Carrinho", "ID_LAYOUT_ETQ_CARRINHO", "Q_Layout");
    lst("Layout Etiqueta Cliente", "ID_LAYOUT_ETQ_CLIENTE", "Q_Layout");
    // Stores 0 for Único and 1 for A Cada, which lets the dependency table treat the column as a
    // switch for the quantity row that follows.
    opc("Tamanho Carrinho (Peso Fixo)", "TIPO_TAMANHO_ETIQUETA_LOTE", simNaoUnico, {0, 1});
    ent("Quantidade (Ítens)", "QUANTIDADE_ITENS_ETQ_LOTE");
    opc("Separação de Produtos por Lote", "SEPARACAO_PRODUTOS_POR_LOTE",
        {QStringLiteral("Somente codbar EAN"), QStringLiteral("Codbar EAN ou Manual"), QStringLiteral("Somente Manual")}, {0, 1, 2});
    opc("Tamanho Carrinho (Peso Variável)", "TIPO_TAMANHO_CARRINHO", simNaoUnico, {0, 1});
    ent("Quantidade (Ítens)", "QUANTIDADE_ITENS_CARRINHO");
    cat("catEmbarque", "Embarque");
    alt("Utiliza etiqueta de Identificação do Veículo", "UTILIZA_ETIQUETA_VEICULO");
    lst("Layout Etiqueta", "ID_LAYOUT_ETQ_CAMINHAO", "Q_Layout");
    opc("Forma Conferência", "FORMA_CONFERENCIA_EMBARQUE", {QStringLiteral("Contagem"), QStringLiteral("Leitura de Etiquetas")}, {0, 1});
    cat("catPermissaoEstacao", "Permissão por Estação de Trabalho");
    alt("Utiliza Permissão por Estação de Trabalho", "PERMISSAO_ESTACAO_EXPEDICAO");
    // The text is queried on demand for the current company, so each refresh of the grid's texts
    // costs one query for this row and one for the next.
    g->addRow(QStringLiteral("VG_ESTACOES_TRABALHO_CAIXARIA"), categoria, QStringLiteral("Estações de Trabalho Caixaria"),
             PropertyGrid::readOnlyTextWithButton([&ed] { return ListaEstacoesCaixaria(ed); },
                                                  QStringLiteral("Incluir Estações de Trabalho")));
    g->addRow(QStringLiteral("VG_ESTACOES_TRABALHO_CARNE_OSSO"), categoria, QStringLiteral("Estações de Trabalho Carne com Osso"),
             PropertyGrid::readOnlyTextWithButton([&ed] { return ListaEstacoesCarneOsso(ed); }));

    // Every value change is in the row at once; then its rule.
    const auto regra = [&ed, g](const char* coluna, std::function<void()> f) { g->onValueChanged(linhaDe(coluna), std::move(f)); };
    // Hides a row and at the same time writes 0 to its column, so an option the user can no longer
    // see is not saved as active. Showing the row again leaves it at 0 until it is ticked.
    const auto mostraComZero = [&ed, g](const char* linha, bool visivel) {
        g->setRowVisible(linhaDe(linha), visivel);
        if (!visivel)
            ed.escreve(QString::fromLatin1(linha), 0);
    };
    // Choosing Leitor (L) hides the traceability label and sets it to 0. Show step 6 handles the
    // same row but changes only its visibility, so opening a record writes nothing.
    regra("TIPO_EXPEDICAO", [&ed, mostraComZero] {
        mostraComZero("UTILIZA_ETIQUETA_RAST", ed.linha().FieldByName(QStringLiteral("TIPO_EXPEDICAO")).AsString() != QLatin1String("L"));
    });
    regra("UTILIZA_ETIQUETA_RAST",
          [&ed, mostraComZero] { mostraComZero("VALIDAR_SEXO_PRODUTO_EXPEDICAO", numero(ed, QStringLiteral("UTILIZA_ETIQUETA_RAST")) == 1); });
    // Derives automatic label printing from the scale: Líder gives 0, anything else gives 1. It
    // runs after a change of scale or of closing mode and overwrites a choice made by hand. Since
    // it is not called on show, a saved choice survives until one of those two values changes.
    const auto impressao = [&ed] {
        const bool lider = ed.linha().FieldByName(QStringLiteral("TIPO_BALANCA_EXPEDICAO")).AsString() == QLatin1String("L");
        ed.escreve(QStringLiteral("IMPRESSAO_ETIQUETA_AUTOMATICO"), lider ? 0 : 1);
    };
    regra("TIPO_BALANCA_EXPEDICAO", impressao);
    regra("FECHAMENTO_EXPEDICAO", impressao);
    // The entry is captured by value, so the rule does not depend on the loop variable. Here the
    // clearing argument is true, because the user has just changed the switch.
    for (const Dependencia& d : dependencias())
        regra(d.controle, [&ed, d] { aplicaDependencia(ed, d, true); });
    regra("CONFIRMA_PESO_EXPEDICAO_TENDAL", [&ed] { habilitaBotoes(ed); });
    regra("PERMISSAO_ESTACAO_EXPEDICAO", [&ed] { habilitaBotoes(ed); });

    QObject::connect(botaoDaLinha(ed, "VG_EXCECOES"), &QToolButton::clicked, &ed,
                     platform::ui::guarded(&ed, [&ed] { abreExcecoes(ed); }));
    // The last argument selects the kind of workstation: 1 here, 0 for the button below.
    QObject::connect(botaoDaLinha(ed, "VG_ESTACOES_TRABALHO_CAIXARIA"), &QToolButton::clicked, &ed,
                     platform::ui::guarded(&ed, [&ed] { abreEstacoes(ed, 1); }));
    QObject::connect(botaoDaLinha(ed, "VG_ESTACOES_TRABALHO_CARNE_OSSO"), &QToolButton::clicked, &ed,
                     platform::ui::guarded(&ed, [&ed] { abreEstacoes(ed, 0); }));
}

}  // namespace

AbaEditor abaExpedicao() {
    AbaEditor a;
    a.pagina = QStringLiteral("TabSheetExp");
    a.secao = 5;
    a.monta = montaGrade;
    // Step 28 sets the dependent rows without clearing columns, step 29 opens the remaining lists
    // and the exceptions, and step 30 sets the state of the list buttons from their switches.
    a.formShow = {
        {6, [](TF_ParametrosVendaDetalhe& ed) {
             // Compares with B, so on show the row appears only for expedition by scale.
             grade(ed)->setRowVisible(linhaDe("UTILIZA_ETIQUETA_RAST"),
                               ed.linha().FieldByName(QStringLiteral("TIPO_EXPEDICAO")).AsString() == QLatin1String("B"));
         }},
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             for (const char* l : {"Q_LayoutEtiqueta", "Q_LayoutEtiquetaClienteOsso"}) {
                 Query& q = ed.detalhe(QString::fromLatin1(l));
                 // Closing first makes the query run again, so layouts added or deactivated since
                 // the last show are picked up.
                 q.Close();
                 q.Open();
             }
         }},
        {28, HabilitaDesabilitaSubNiveisExpedicao},
        {29, [](TF_ParametrosVendaDetalhe& ed) {
             for (const char* l : {"Q_AutoTexto", "Q_TipoMovimentacao", "Q_Camaras", "Q_Layout"}) {
                 Query& q = ed.detalhe(QString::fromLatin1(l));
                 q.Close();
                 q.Open();
             }
             // Done here and not with the plain lists, because this query needs the company and
             // its result goes into a text instead of a drop-down.
             leExcecoes(ed);
         }},
        {30, habilitaBotoes},
    };
    a.aoMudarAba = [](TF_ParametrosVendaDetalhe& ed) {
        if (ed.PageControl1->currentWidget() == ed.controle(QStringLiteral("TabSheetExp")))
            grade(ed)->expandAll();
    };
    // A new row has its own switch values, so the dependent rows are set again; otherwise they
    // would keep the state of the row shown before.
    a.aposNovo = HabilitaDesabilitaSubNiveisExpedicao;
    a.gravaEmTodoCaminho = {
        {6, [](TF_ParametrosVendaDetalhe& ed) {
             // The same test and warning serve the closing of the form. Here the refusal has to be
             // an exception, since a normal return lets the save go on.
             if (!semLayoutCliente(ed))
                 return;
             avisaLayoutCliente(ed);
             throw platform::Abort();
         }},
        {7, [](TF_ParametrosVendaDetalhe& ed) {
             // A separation area needs its chamber: with the switch at 1 and no chamber the save
             // stops, while with the switch at 0 an empty chamber is fine, and is in fact what the
             // dependency rule leaves behind.
             if (numero(ed, QStringLiteral("UTILIZA_AREA_SEPARACAO")) != 1 ||
                 !ed.linha().FieldByName(QStringLiteral("ID_CAMARA_SEPARACAO")).IsNull())
                 return;
             dialogs().message(MessageKind::Warning, mensagens::CamaraSeparacaoObrigatoria, {Button::Ok});
             ed.selecionaAba(QStringLiteral("TabSheetExp"));
             throw platform::Abort();
         }},
    };
    a.podeFechar = [](TF_ParametrosVendaDetalhe& ed) {
        // Closing is refused by returning false, without Abort. The user must choose a layout or
        // set the printing to N before the form can close.
        if (!semLayoutCliente(ed))
            return true;
        avisaLayoutCliente(ed);
        return false;
    };
    // Step 18 requires the stock-entry movement type while storage remittance is on. Step 22
    // checks that a chosen customer layout is still active.
    a.gravacao = {
        {18, obrigatorioQuando(igual(QStringLiteral("UTILIZA_REMESSA_ARMAZENAGEM"), 1), {QStringLiteral("TIPO_MOV_ARMAZENAGEM")},
                               {.mensagem = mensagens::TipoMovArmazenagemObrigatorio})},
        {22, [](EditorContext& ctx) {
             const auto f = ctx.campo(QStringLiteral("LAYOUT_ETQ_CLIENTE_EXPEDICAO"));
             // A null layout passes, since whether one is required is decided by semLayoutCliente.
             // A result other than 0 means the layout is active. What remains is a layout that was
             // chosen earlier and has since been deactivated.
             if (f.IsNull() || LayoutEtiquetaAtivo(f.AsFloat()) != 0)
                 return;
             // The grid has the focus (or the layout row is its focused row): its exit has told.
             if (ctx.controleFocado().startsWith(QString::fromLatin1(kGrade)))
                 throw platform::Abort();
             // The control to focus is the grid, so the row is named separately; without it the
             // user would not be led to the layout that needs changing.
             recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::layoutExpedicaoInativo(f.AsString()),
                          .controle = QString::fromLatin1(kGrade), .linhaGrade = linhaDe("LAYOUT_ETQ_CLIENTE_EXPEDICAO")});
         }},
    };
    return a;
}
