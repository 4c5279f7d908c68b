/*
 * Lets the user pick a company and a period, lists its pending, inconsistent, sent and routed
 * orders, writes the planner's files from the marked ones and imports the routes that come back.
 * The company's parameter row is turned into layout_, which decides the visible tabs, the button
 * captions and the import to run, so it must be refreshed whenever the company changes. Each grid
 * shows a query through a model and a sorting proxy; after a query is reopened its model is
 * reloaded. Long runs report through the progress methods, which also keep the window painted.
 */
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "U_ConsultaClienteSefazMultiSelecao.h"
#include "carga_inicial.h"

#include "U_Datamodule_Library.h"

#include "U_ImportacaoPathFindRotas.h"
#include "rotas_visilog.h"
#include "U_Preview.h"
#include "U_RoteirizadosDetalhes.h"
#include "U_RotinasBanco.h"
#include "exportacao_remessa.h"
#include "gravar_arquivo_remessa.h"
#include "monitoramento_viagens.h"
#include "library_application.h"
#include "medidas_pedido.h"
#include "relatorio_grade.h"
#include "retornos_roteirizados.h"

#include "report/report_viewer.h"
#include "ui/column_filters.h"
#include "ui/date_edit.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao = nullptr;

namespace {

using platform::ui::guarded;

// Both pointers refer to string literals, so an entry owns nothing and can be copied freely into
// the grids' lists.
struct Coluna {
    const char16_t* campo;
    const char16_t* titulo;
};

// The columns each grid shows, in order; the list's other columns are hidden.
const Coluna kColunasPendentes[] = {
    {u"SEQUENCIAL_PEDIDO", u"Pedido"},        {u"SEQUENCIAL_ROMANEIO", u"Romaneio"},
    {u"RAZAO_SOCIAL", u"Razão Social"},       {u"NOME_FANTAZIA", u"Nome Fantasia"},
    {u"BAIRRO", u"Bairro"},                   {u"CIDADE", u"Cidade"},
    {u"REPRESENTANTE", u"Vendedor"},          {u"DESCRICAO_SETOR_ENTREGA", u"Setor Entrega"},
    {u"DATA_EMISSAO", u"Emissão"},            {u"DATA_ENTREGA", u"Entrega"},
    {u"TOTAL_PESO", u"Peso"},                 {u"TOTAL_QTDE", u"Volumes"},
    {u"NOME", u"Região Venda"},
};
// "Inconsistentes": "Pedido", "Romaneio", "Motivo", then those of "Pendentes" from "Razão Social" on.
QList<Coluna> colunasInconsistentes() {
    QList<Coluna> colunas(std::begin(kColunasPendentes), std::end(kColunasPendentes));
    // Position 2 counts on "Pedido" and "Romaneio" being entries 0 and 1 of kColunasPendentes;
    // "Razão Social" moves from 2 to 3. Reordering that table also moves "Motivo".
    colunas.insert(2, {u"SITUACAO_SINTEGRA", u"Motivo"});
    return colunas;
}
const Coluna kColunasEnviados[] = {
    {u"SEQUENCIAL_PEDIDO", u"Pedido"},        {u"RAZAO_SOCIAL", u"Cliente"},
    {u"NOME_FANTAZIA", u"Nome Fantasia"},     {u"BAIRRO", u"Bairro"},
    {u"CIDADE", u"Cidade"},                   {u"REPRESENTANTE", u"Vendedor"},
    {u"DESCRICAO_SETOR_ENTREGA", u"Setor Entrega"}, {u"DATA_EMISSAO", u"Emissão"},
    {u"DATA_ENTREGA", u"Entrega"},            {u"TOTAL_PESO", u"Peso"},
    {u"TOTAL_QTDE", u"Volumes"},              {u"NOME_ARQUIVO", u"Arquivo"},
};

const Coluna kColunasRetorno[] = {
    {u"ID_RETORNO_ROTEIRIZADOR", u"Código"},
    {u"DATA_IMPORTACAO", u"Data Importação"},
    {u"INCONSISTENCIAS", u"Inconsistências"},
};

QPushButton* botao(QWidget* pai, const char16_t* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromUtf16(nome));
    return b;
}

QWidget* aba(QTabWidget* abas, const char16_t* nome, const QString& titulo) {
    auto* w = new QWidget(abas);
    w->setObjectName(QString::fromUtf16(nome));
    abas->addTab(w, titulo);
    return w;
}

// The tab is hidden and not removed, so indexOf still finds the page when another company makes it
// visible again.
void mostraAba(QTabWidget* abas, QWidget* pagina, bool visivel) { abas->setTabVisible(abas->indexOf(pagina), visivel); }

QTabWidget* abas(QWidget* pai, const char16_t* nome, QVBoxLayout* layout) {
    auto* a = new QTabWidget(pai);
    a->setObjectName(QString::fromUtf16(nome));
    layout->addWidget(a, 1);
    return a;
}

// "Período" and its two date fields, appended to `linha`.
void periodo(QWidget* pai, QHBoxLayout* linha, platform::ui::DateEdit*& inicial, const char16_t* nomeInicial,
             platform::ui::DateEdit*& final_, const char16_t* nomeFinal) {
    linha->addWidget(new QLabel(QStringLiteral("Período"), pai));
    inicial = new platform::ui::DateEdit(pai);
    inicial->setObjectName(QString::fromUtf16(nomeInicial));
    final_ = new platform::ui::DateEdit(pai);
    final_->setObjectName(QString::fromUtf16(nomeFinal));
    for (auto* campo : {inicial, final_}) {
        campo->setFixedWidth(100);
        linha->addWidget(campo);
    }
    linha->addStretch();
}

}  // namespace

// One order grid: the view, its model over the list and the view's sorting.
struct TF_IntegracaoPedidosRoteirizacao::Grade {
    // The struct owns none of these: the view belongs to its tab page, and the model and the proxy
    // belong to the view, so Qt deletes them with the screen.
    QTableView* view = nullptr;
    platform::ui::QueryGridModel* modelo = nullptr;
    QSortFilterProxyModel* ordem = nullptr;
    QList<Coluna> colunas;

    // Shows the grid's columns in their order with their titles, the others hidden.
    void arrumaColunas() const {
        QHeaderView* h = view->horizontalHeader();
        // The check column, where there is one, takes section 0. Starting at 1 keeps it visible
        // and in front.
        const int inicio = modelo->hasCheckColumn() ? 1 : 0;
        for (int c = inicio; c < modelo->columnCount(); ++c)
            h->setSectionHidden(c, true);
        int visual = inicio;
        for (const Coluna& col : colunas) {
            const int c = modelo->columnOf(QString::fromUtf16(col.campo));
            // A column the list does not have is skipped without using up a visual position, so
            // the following ones close the gap.
            if (c < 0)
                continue;
            h->setSectionHidden(c, false);
            // moveSection works on visual positions, and each move shifts the sections after the
            // target, so the current position is asked for again every time. With a check column
            // the first title lands on 1, the second on 2, and those already placed stay where
            // they are.
            h->moveSection(h->visualIndex(c), visual++);
        }
    }
};

TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_IntegracaoPedidosRoteirizacao"));
    setWindowTitle(QStringLiteral("Integração Roteirização"));

    B_Localizar = adicionaBotao(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"), QStringLiteral("Localizar Pedidos"));
    B_Gerar = adicionaBotao(QStringLiteral("B_Gerar"), QStringLiteral("&Gerar"), QStringLiteral("Gerar Arquivo Exportação"));
    B_ProcessarRetorno = adicionaBotao(QStringLiteral("B_ProcessarRetorno"), QStringLiteral("&Processar Retorno"),
                                       QStringLiteral("Processar Arquivo de Retorno"));
    // The one caption longer than a tool bar button.
    B_ProcessarRetorno->setFixedWidth(std::max(kLarguraBotao, B_ProcessarRetorno->sizeHint().width()));
    connect(B_Localizar, &QToolButton::clicked, this, guarded(this, [this] { B_LocalizarClick(); }));
    connect(B_Gerar, &QToolButton::clicked, this, guarded(this, [this] { B_GerarClick(); }));
    connect(B_ProcessarRetorno, &QToolButton::clicked, this, guarded(this, [this] { B_ProcessarRetornoClick(); }));

    auto* corpo = new QVBoxLayout(areaCliente());
    corpo->setContentsMargins(4, 4, 4, 4);
    pgPrincipal = new QTabWidget(areaCliente());
    pgPrincipal->setObjectName(QStringLiteral("pgPrincipal"));
    corpo->addWidget(pgPrincipal, 1);

    // "Pedidos": company and period, then the order lists.
    tabPedidos = aba(pgPrincipal, u"tabPedidos", QStringLiteral("Pedidos"));
    auto* pedidos = new QVBoxLayout(tabPedidos);
    auto* filtro = new QHBoxLayout;
    cmbEmpresa = new QComboBox(tabPedidos);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setMinimumWidth(380);
    filtro->addWidget(new QLabel(QStringLiteral("Empresa"), tabPedidos));
    filtro->addWidget(cmbEmpresa);
    filtro->addSpacing(16);
    periodo(tabPedidos, filtro, edtDataInicial, u"edtDataInicial", edtDataFinal, u"edtDataFinal");
    pedidos->addLayout(filtro);
    pgPedidos = abas(tabPedidos, u"pgPedidos", pedidos);
    tabPendentes = aba(pgPedidos, u"tabPendentes", QStringLiteral("Pendentes"));
    tabInconsistentes = aba(pgPedidos, u"tabInconsistentes", QStringLiteral("Inconsistentes"));
    tabEnviados = aba(pgPedidos, u"tabEnviados", QStringLiteral("Enviados"));
    tabRoteirizados = aba(pgPedidos, u"tabRoteirizados", QStringLiteral("Roteirizados"));

    // Builds one grid complete with model, proxy, captions and cursor link. The list is passed by
    // reference and its address kept in the model, so the query must outlive the grid.
    const auto novaGrade = [this](QWidget* pagina, const char16_t* nome, platform::db::Query& lista, bool marcavel,
                                  const auto& colunas, bool filtros = true) {
        auto g = std::make_unique<Grade>();
        g->view = new QTableView(pagina);
        g->view->setObjectName(QString::fromUtf16(nome));
        aplicaEstiloGrade(*g->view);
        g->modelo = new platform::ui::QueryGridModel(g->view);
        g->modelo->setQuery(&lista);
        if (marcavel)
            g->modelo->setCheckColumn(true, QStringLiteral("SELECIONADO"));
        g->modelo->setDisplayFormat(QStringLiteral("TOTAL_PESO"), QString::fromUtf16(kFormatoPeso));
        g->modelo->setDisplayFormat(QStringLiteral("TOTAL_QTDE"), QString::fromUtf16(kFormatoVolume));
        for (const Coluna& c : colunas) {
            g->colunas << c;
            g->modelo->setCaption(QString::fromUtf16(c.campo), QString::fromUtf16(c.titulo));
        }
        g->ordem = new QSortFilterProxyModel(g->view);
        g->ordem->setSourceModel(g->modelo);
        // Sorts on the edit role and not on the displayed text; compared as text, "1.000" would
        // come before "900".
        g->ordem->setSortRole(Qt::EditRole);
        g->view->setModel(g->ordem);
        g->view->setSortingEnabled(true);
        // Enabling sorting sorts at once by the header's current section. Column -1 puts the proxy
        // back in source order, so the list first appears in the order the query gives.
        g->view->sortByColumn(-1, Qt::AscendingOrder);
        g->view->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->view->verticalHeader()->hide();
        // Handlers such as btnExcluirRotaClick read the query's current record, so they depend on
        // the query's cursor following the row focused in the view.
        platform::ui::followQueryCursor(*g->view, *g->modelo);
        if (filtros)
            platform::ui::enableColumnFilterMenu(*g->view);
        return g;
    };
    pendentes_ = novaGrade(tabPendentes, u"cxGridPendentes", Q_Pedidos, true, kColunasPendentes);
    inconsistentes_ = novaGrade(tabInconsistentes, u"cxGridInconsistentes", Q_PedidosInconsistente, false,
                                colunasInconsistentes());
    enviados_ = novaGrade(tabEnviados, u"cxGridEnviados", Q_PedidosEnviados, true, kColunasEnviados);
    cxGridPendentes = pendentes_->view;
    cxGridInconsistentes = inconsistentes_->view;
    cxGridEnviados = enviados_->view;
    // The common filter menu is turned off for this grid because it gets its own just below, with
    // a rule about which columns may be filtered.
    retornos_ = novaGrade(tabRoteirizados, u"cxGridRota", qryRetorno, false, kColunasRetorno, false);
    cxGridRota = retornos_->view;
    // The reasons of a return are no filter.
    platform::ui::enableColumnFilterMenu(*cxGridRota, [this](int coluna) {
        return retornos_->modelo->fieldName(coluna) != QLatin1String("INCONSISTENCIAS");
    });
    connect(cxGridRota, &QTableView::clicked, this,
            guarded(this, [this](const QModelIndex& celula) { mostraInconsistencias(celula); }));

    // Cancelled orders in red; the sent list also shows refused ones so.
    const auto cor = [](platform::db::Query& lista, QStringList vermelhas) {
        // The list is captured by reference and the field looked up on each call, so the rule
        // stays right after the query is reopened. Without a SITUACAO column the status is empty
        // and the row is black.
        return [&lista, vermelhas](int linha) {
            const int campo = lista.FieldIndex(QStringLiteral("SITUACAO"));
            const QString situacao = campo < 0 ? QString() : lista.value(linha, campo).toString();
            return platform::ui::RowStyle{vermelhas.contains(situacao) ? QColor(Qt::red) : QColor(Qt::black), {}};
        };
    };
    pendentes_->modelo->setRowStyleRule(cor(Q_Pedidos, {QStringLiteral("C")}));
    enviados_->modelo->setRowStyleRule(cor(Q_PedidosEnviados, {QStringLiteral("C"), QStringLiteral("R")}));

    b_SelecionarTodos = botao(tabPendentes, u"b_SelecionarTodos", QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botao(tabPendentes, u"b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botao(tabPendentes, u"b_InverterSelecao", QStringLiteral("Inverter Seleção"));
    btnExportaExcel = botao(tabPendentes, u"btnExportaExcel", QStringLiteral("Gerar arquivo de Conferência no Excel"));
    b_SelecionarTodosEnviados = botao(tabEnviados, u"b_SelecionarTodosEnviados", QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodosEnviados = botao(tabEnviados, u"b_DesmarcarTodosEnviados", QStringLiteral("Desmarcar Todos"));
    b_InverterSelecaoEnviados = botao(tabEnviados, u"b_InverterSelecaoEnviados", QStringLiteral("Inverter Seleção"));
    SpeedButton1 = botao(tabEnviados, u"SpeedButton1", QStringLiteral("Gerar arquivo de Conferência no Excel"));
    SpeedButton3 = botao(tabInconsistentes, u"SpeedButton3", QStringLiteral("Imprimir"));
    const auto monta = [](QWidget* pagina, QTableView* grade, std::initializer_list<QPushButton*> botoes) {
        auto* v = new QVBoxLayout(pagina);
        v->addWidget(grade, 1);
        auto* h = new QHBoxLayout;
        for (QPushButton* b : botoes)
            h->addWidget(b);
        h->addStretch();
        v->addLayout(h);
    };
    monta(tabPendentes, cxGridPendentes, {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, btnExportaExcel});
    monta(tabInconsistentes, cxGridInconsistentes, {SpeedButton3});
    btnDetalhesRota = botao(tabRoteirizados, u"btnDetalhesRota", QStringLiteral("Visualizar Detalhes"));
    btnExcluirRota = botao(tabRoteirizados, u"btnExcluirRota", QStringLiteral("Excluir Rota"));
    btnVisualizarArq = botao(tabRoteirizados, u"btnVisualizarArq", QStringLiteral("Visualizar Arquivo de Retorno"));
    btnDetalhesRota->setToolTip(QStringLiteral("Visualizar Detalhes"));
    btnExcluirRota->setToolTip(QStringLiteral("Excluir Rota"));
    btnVisualizarArq->setToolTip(QStringLiteral("Visualizar Arquivo de Retorno"));
    {
        auto* linha = new QHBoxLayout(tabRoteirizados);
        linha->addWidget(cxGridRota, 1);
        auto* coluna = new QVBoxLayout;
        for (QPushButton* b : {btnDetalhesRota, btnExcluirRota, btnVisualizarArq})
            coluna->addWidget(b);
        coluna->addStretch();
        linha->addLayout(coluna);
    }
    // Stays disabled until habilitaArquivo finds a focused return that carries a file.
    btnVisualizarArq->setEnabled(false);
    // Setting a model gives the view a new selection model, so this connection has to come after
    // novaGrade has set the proxy; setting another model later would lose it.
    connect(cxGridRota->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded(this, [this] { habilitaArquivo(); }));
    monta(tabEnviados, cxGridEnviados,
          {b_SelecionarTodosEnviados, b_DesmarcarTodosEnviados, b_InverterSelecaoEnviados, SpeedButton1});
    // Every button goes through guarded, so an exception in a handler is dealt with there and does
    // not escape into Qt's event loop.
    const auto liga = [this](QPushButton* b, auto acao) { connect(b, &QPushButton::clicked, this, guarded(this, acao)); };
    liga(b_SelecionarTodos, [this] { marcarPendentes(1); });
    liga(b_DesmarcarTodos, [this] { marcarPendentes(0); });
    liga(b_InverterSelecao, [this] { inverterSelecaoPendentes(); });
    liga(b_SelecionarTodosEnviados, [this] { marcarEnviados(1); });
    liga(b_DesmarcarTodosEnviados, [this] { marcarEnviados(0); });
    liga(b_InverterSelecaoEnviados, [this] { inverterSelecaoEnviados(); });
    liga(btnExportaExcel, [this] { btnExportaExcelClick(); });
    liga(btnVisualizarArq, [this] { btnVisualizarArqClick(); });
    liga(btnDetalhesRota, [this] { btnDetalhesRotaClick(); });
    // Goes through the button and not straight to the handler, so a double click does nothing
    // while the button is disabled.
    connect(cxGridRota, &QTableView::doubleClicked, this, guarded(this, [this] { btnDetalhesRota->click(); }));
    // Created once as a child of this screen and reused for each showing. The global points to the
    // same object, which is why the destructor has to clear it.
    detalhes_ = new TF_RoteirizadosDetalhes(this);
    F_RoteirizadosDetalhes = detalhes_;
    liga(btnExcluirRota, [this] { btnExcluirRotaClick(); });
    liga(SpeedButton1, [this] { SpeedButton1Click(); });
    liga(SpeedButton3, [this] { SpeedButton3Click(); });

    // "Carga Inicial": the planner's master data.
    tbCargaInicial = aba(pgPrincipal, u"tbCargaInicial", QStringLiteral("Carga Inicial"));
    auto* carga = new QVBoxLayout(tbCargaInicial);
    pgCargaInicial = abas(tbCargaInicial, u"pgCargaInicial", carga);
    tabProdutos = aba(pgCargaInicial, u"tabProdutos", QStringLiteral("Produtos"));
    tabVeiculos = aba(pgCargaInicial, u"tabVeiculos", QStringLiteral("Veículos"));
    tabClientes = aba(pgCargaInicial, u"tabClientes", QStringLiteral("Clientes"));
    // Must exist before the tab signals are connected below and before the first aplicaLayout, as
    // both reach it without a null check.
    Carga = std::make_unique<CargaInicial>(*this);
    btnGerarCargaVeiculos = Carga->btnCargaVeiculos;

    // The progress panel, shown only while a run goes.
    pnlProgressBar = new QFrame(areaCliente());
    pnlProgressBar->setObjectName(QStringLiteral("pnlProgressBar"));
    auto* progresso = new QVBoxLayout(pnlProgressBar);
    cxProgressBar = new QProgressBar(pnlProgressBar);
    cxProgressBar->setObjectName(QStringLiteral("cxProgressBar"));
    cxLblProgressBar = new QLabel(pnlProgressBar);
    cxLblProgressBar->setObjectName(QStringLiteral("cxLblProgressBar"));
    cxLblProgressBar->setAlignment(Qt::AlignCenter);
    cxLblProgressBar->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    progresso->addWidget(cxProgressBar);
    progresso->addWidget(cxLblProgressBar);
    corpo->addWidget(pnlProgressBar);
    pnlProgressBar->hide();

    // activated fires on a choice by the user and not on setCurrentIndex, so FormShow has to open
    // the parameters itself after selecting the company.
    connect(cmbEmpresa, &QComboBox::activated, this, guarded(this, [this] { cmbEmpresaCloseUp(); }));
    // Connected only now because adding the first page to a tab widget already emits
    // currentChanged, and the handler may reach Carga, which is null until it is built above.
    connect(pgPrincipal, &QTabWidget::currentChanged, this, guarded(this, [this] { pgPrincipalChange(); }));
    connect(pgCargaInicial, &QTabWidget::currentChanged, this, guarded(this, [this] { pgCargaInicialChange(); }));
    pgPedidos->setCurrentWidget(tabPendentes);
}

TF_IntegracaoPedidosRoteirizacao::~TF_IntegracaoPedidosRoteirizacao() {
    // No unit may reach a screen that is gone.
    if (F_IntegracaoPedidosRoteirizacao == this)
        F_IntegracaoPedidosRoteirizacao = nullptr;
    // The comparison is still valid here: child widgets are deleted by the base destructor, after
    // this body has run. A global that already points to another window is left alone.
    if (F_RoteirizadosDetalhes == detalhes_)
        F_RoteirizadosDetalhes = nullptr;
}

// Prepares the screen in a fixed order: companies, then the current one in the combo and in the
// query, then its parameters and layout, then the periods. The layout needs the parameter row, and
// the parameter row needs the company.
void TF_IntegracaoPedidosRoteirizacao::FormShow() {
    TF_Single_Form5::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    Dados.AbreEmpresas();
    cmbEmpresa->clear();
    for (Q_Empresa.First(); !Q_Empresa.Eof(); Q_Empresa.Next())
        cmbEmpresa->addItem(Q_Empresa.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(),
                            Q_Empresa.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    const QVariant atual = EmpresaAtual();
    // findData gives -1 when the current company is not in the list, which leaves the combo
    // without a selection; its data then reads as 0, and B_ProcessarRetornoClick asks for a
    // company.
    cmbEmpresa->setCurrentIndex(cmbEmpresa->findData(atual.toLongLong()));
    if (!Q_Empresa.Locate(QStringLiteral("CODIGO_EMPRESA"), atual))
        Q_Empresa.First();
    Dados.AbreParametros(atual);
    Q_ParametrosAfterOpen();

    const QDate hoje = DataServidor().date();
    // Counted from the server's date, so a wrong clock on the workstation does not shift the
    // period. On 31 March the list starts on 1 March; the initial load reaches back 360 days.
    edtDataInicial->setDate(hoje.addDays(-30));
    edtDataFinal->setDate(hoje);
    cxDtInicialCargaDados->setDate(hoje.addDays(-360));
    cxDtFinalCargaDados->setDate(hoje);

    pgPrincipal->setCurrentWidget(tabPedidos);
    pgPedidos->setCurrentWidget(tabPendentes);
    pnlProgressBar->hide();
}

// The planner's tabs, buttons and captions follow the company chosen now: at show and after each
// company change.
void TF_IntegracaoPedidosRoteirizacao::Q_ParametrosAfterOpen() {
    // The result is kept because later actions, such as processing a return or undoing a route,
    // decide by layout_ and do not read the parameter row's planner again.
    layout_ = layoutRoteirizador(Dados.layout());
    aplicaLayout();
}

void TF_IntegracaoPedidosRoteirizacao::aplicaLayout() {
    setWindowTitle(layout_.titulo.isEmpty() ? QStringLiteral("Integração Roteirização") : layout_.titulo);
    // This caption is more than a label: B_GerarClick compares it with "Enviar" to choose between
    // sending and writing files. Changing the text in the layout changes what the button does.
    B_Gerar->setText(layout_.gerar);
    Carga->aplicaLayout();
    B_ProcessarRetorno->setVisible(layout_.processarRetorno);
    mostraAba(pgPedidos, tabRoteirizados, layout_.processarRetorno);
    mostraAba(pgPrincipal, tbCargaInicial, layout_.cargaInicial);
    mostraAba(pgCargaInicial, tabProdutos, layout_.produtos);
    mostraAba(pgCargaInicial, tabVeiculos, layout_.veiculos);
    mostraAba(pgCargaInicial, tabClientes, layout_.clientes);
}

// Moves the company query, the parameter row and the layout together to the new company. The order
// lists are not read here; they keep their rows until the next search.
void TF_IntegracaoPedidosRoteirizacao::cmbEmpresaCloseUp() {
    const QVariant empresa = cmbEmpresa->currentData();
    Q_Empresa.Locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    Dados.AbreParametros(empresa);
    Q_ParametrosAfterOpen();
}

TF_IntegracaoPedidosRoteirizacao::Grade& TF_IntegracaoPedidosRoteirizacao::grade(ListaPedidos lista) {
    switch (lista) {
    case ListaPedidos::Pendentes: return *pendentes_;
    case ListaPedidos::Inconsistentes: return *inconsistentes_;
    // The sent list leaves the switch and is returned below, so the function has a return on every
    // path. A new list needs its own case, or it would be given the sent grid.
    case ListaPedidos::Enviados: break;
    }
    return *enviados_;
}

void TF_IntegracaoPedidosRoteirizacao::releLista(ListaPedidos lista) {
    Grade& g = grade(lista);
    try {
        Dados.Localiza(lista, cmbEmpresa->currentData(), edtDataInicial->date(), edtDataFinal->date());
    } catch (...) {
        // The query may be closed or half changed after a failed search, so the model is reloaded
        // before the error goes on; otherwise the grid would keep showing rows the query no longer
        // has.
        g.modelo->reload();
        throw;
    }
    g.modelo->reload();
    // Needs the reloaded model, as it finds the columns by name among those the query has now. The
    // widths come last, when the visible columns are known.
    g.arrumaColunas();
    g.view->resizeColumnsToContents();
}

void TF_IntegracaoPedidosRoteirizacao::B_LocalizarClick() {
    // On the initial load page the button searches for customers, whichever inner tab is in front,
    // and the order lists are left alone.
    if (pgPrincipal->currentWidget() == tbCargaInicial) {
        Carga->localizarClientesCargaInicial();
        return;
    }
    QWidget* aba = pgPedidos->currentWidget();
    if (aba == tabPendentes)
        releLista(ListaPedidos::Pendentes);
    else if (aba == tabEnviados)
        releLista(ListaPedidos::Enviados);
    else if (aba == tabInconsistentes)
        releLista(ListaPedidos::Inconsistentes);
    // The returns are read on every search, whatever order tab is in front. On "Roteirizados" this
    // is the only list that is read.
    releRetornos();
    pnlProgressBar->hide();
    // Lets the window repaint but holds back clicks and keys, so the user cannot start a second
    // action from inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Walks the rows the grid shows, in its order, giving each the mark `novo` makes of its mark; each
// row is focused in turn, so the list stands on the last one shown afterwards.
void TF_IntegracaoPedidosRoteirizacao::percorre(Grade& g, bool (*novo)(bool marcado, int valor), int valor) {
    // These are query row numbers in the order shown, taken before any mark changes. Rows hidden
    // by a column filter are not among them and keep their marks. For 4, 0, 2 the marks change in
    // that order and row 2 ends up focused.
    const QList<int> linhas = platform::ui::shownQueryRows(*g.view);
    for (const int linha : linhas)
        g.modelo->setChecked(linha, novo(g.modelo->isChecked(linha), valor));
    if (!linhas.isEmpty())
        platform::ui::setCurrentQueryRow(*g.view, linhas.last());
}

void TF_IntegracaoPedidosRoteirizacao::marca(Grade& g, int valor) {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // percorre takes; the value therefore travels as an argument. Any value other than 0 marks the
    // row.
    percorre(g, [](bool, int v) { return v != 0; }, valor);
}

void TF_IntegracaoPedidosRoteirizacao::inverte(Grade& g) {
    // The 0 only fills the parameter: the new mark depends on the old one alone.
    percorre(g, [](bool marcado, int) { return !marcado; }, 0);
}

void TF_IntegracaoPedidosRoteirizacao::marcarPendentes(int Valor) { marca(*pendentes_, Valor); }
void TF_IntegracaoPedidosRoteirizacao::inverterSelecaoPendentes() { inverte(*pendentes_); }
void TF_IntegracaoPedidosRoteirizacao::marcarEnviados(int Valor) { marca(*enviados_, Valor); }
void TF_IntegracaoPedidosRoteirizacao::inverterSelecaoEnviados() { inverte(*enviados_); }

void TF_IntegracaoPedidosRoteirizacao::exporta(Grade& g) {
    const platform::db::Query* lista = g.modelo->query();
    // A closed or empty list ends here without a message. What is exported is the view and not the
    // query, so the view is what has to be passed on.
    if (lista && lista->Active() && !lista->IsEmpty())
        ExportaGridExcel(*g.view);
}

void TF_IntegracaoPedidosRoteirizacao::btnExportaExcelClick() { exporta(*pendentes_); }
void TF_IntegracaoPedidosRoteirizacao::SpeedButton1Click() { exporta(*enviados_); }

void TF_IntegracaoPedidosRoteirizacao::SpeedButton3Click() {
    if (!Q_PedidosInconsistente.Active() || Q_PedidosInconsistente.IsEmpty()) {
        platform::ui::dialogs().message(platform::ui::MessageKind::Information,
                                        QStringLiteral("ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"));
        return;
    }
    // Shown modeless, so it must outlive this method: it is created on the heap and deletes itself
    // when closed.
    auto* preview = new TF_Preview(this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->ppViewer1->setDocument(RelatorioGrade(*cxGridInconsistentes, windowTitle()));
    preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
    platform::ui::dialogs().showModeless(*preview);
}

// Called on each return to the "Pedidos" page, so the user comes back to "Pendentes" and not to
// the inner tab left open.
void TF_IntegracaoPedidosRoteirizacao::tabPedidosShow() { pgPedidos->setCurrentWidget(tabPendentes); }

void TF_IntegracaoPedidosRoteirizacao::pgPrincipalChange() {
    if (pgPrincipal->currentWidget() == tabPedidos) {
        tabPedidosShow();
        return;
    }
    // Changing the outer page does not make the inner tab widget emit currentChanged, so the list
    // of the inner tab already in front has to be opened from here.
    pgCargaInicialChange();
}

// The product groups and the vehicles of the initial load open with their tabs.
void TF_IntegracaoPedidosRoteirizacao::pgCargaInicialChange() { Carga->abreListaDaAba(); }

const platform::db::Query* TF_IntegracaoPedidosRoteirizacao::veiculoAtual() const {
    // Null while the initial load does not exist yet or its vehicle query is closed, so callers
    // have to test the pointer before they read a record.
    return Carga && Carga->qryVeiculos.Active() ? &Carga->qryVeiculos : nullptr;
}

void TF_IntegracaoPedidosRoteirizacao::inicia(int total, const QString& texto) {
    // A total of 0 gives the range 0 to 0, which Qt draws as a busy bar without a percentage.
    // B_GerarClick starts this way, before the number of records is known.
    cxProgressBar->setRange(0, total);
    cxProgressBar->setValue(0);
    cxLblProgressBar->setText(texto);
    pnlProgressBar->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Moves on by one step and paints on every call, unlike posiciona, so it suits a few long steps
// better than one call per record. An empty text keeps the previous caption.
void TF_IntegracaoPedidosRoteirizacao::avanca(const QString& texto) {
    cxProgressBar->setValue(cxProgressBar->value() + 1);
    if (!texto.isEmpty())
        cxLblProgressBar->setText(texto);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A position without text, one per record written, reaches the screen at most every 50 ms: painting
// the bar per record costs more than writing the record.
void TF_IntegracaoPedidosRoteirizacao::posiciona(int posicao, const QString& texto) {
    // The clock restarts only when something was painted. Calls 10, 30 and 60 ms after a paint
    // give two skipped positions and one painted. A call with text is never skipped, and neither
    // is the first one, when the timer is not yet valid.
    if (texto.isEmpty() && pintado_.isValid() && pintado_.elapsed() < 50)
        return;
    cxProgressBar->setValue(posicao);
    if (!texto.isEmpty())
        cxLblProgressBar->setText(texto);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pintado_.start();
}

void TF_IntegracaoPedidosRoteirizacao::termina() { pnlProgressBar->hide(); }

// The panel is hidden whatever happens; a refusal that showed its own message ends the run
// silently, any other error goes on to the exception dialog.
void TF_IntegracaoPedidosRoteirizacao::B_GerarClick() {
    inicia(0, QString());
    try {
        // The caption set by aplicaLayout selects the branch. "Enviar" goes to Ravex whatever tab
        // is in front; otherwise only "Pendentes" and "Enviados" do something, and on the other
        // tabs the run ends at once.
        if (B_Gerar->text() == QLatin1String("Enviar")) {
            enviarPedidosRavex();
        } else if (pgPedidos->currentWidget() == tabPendentes) {
            // The customers are consulted before the files are written, so an interruption there
            // leaves the remittance unwritten. The search at the end brings the lists up to date
            // with what was just exported.
            consultaClientesSefaz();
            gerarArquivosRemessa();
            B_LocalizarClick();
        } else if (pgPedidos->currentWidget() == tabEnviados) {
            gerarArquivosRemessaEnviados();
        }
    } catch (const ExecucaoInterrompida&) {
    } catch (...) {
        // The panel is hidden before the error goes on, so it is not left showing behind the
        // exception dialog.
        termina();
        throw;
    }
    termina();
}

void TF_IntegracaoPedidosRoteirizacao::consultaClientesSefaz() {
    // Gives the consultation access to the grid's check marks through its model. It is a local
    // object, so it is valid only while executa runs.
    MarcasDaGrade marcas(*pendentes_->modelo);
    TF_ConsultaClienteSefazMultiSelecao::executa(this, Q_Pedidos, marcas);
}

void TF_IntegracaoPedidosRoteirizacao::remessa(ListaPedidos lista) {
    Grade& g = grade(lista);
    // Two selections are passed on: all marked rows, which the model gives without knowing about
    // filters, and the marked rows on display in the grid's order. With 1, 4 and 7 marked, 4
    // filtered out and 7 sorted first, the second list is 7, 1 while the first still includes 4.
    SelecaoRemessa selecao{Dados.lista(lista), {}, g.modelo->checkedRows()};
    for (const int linha : platform::ui::shownQueryRows(*g.view))
        if (g.modelo->isChecked(linha))
            selecao.visiveisMarcadas << linha;
    // The screen itself serves as the progress display, and the callback lets the remittance code
    // refresh the lists without knowing this class.
    const ContextoRemessa contexto{Q_Parametros, cmbEmpresa->currentData().toInt(), *this, [this] { B_LocalizarClick(); }};
    if (lista == ListaPedidos::Enviados)
        ::gerarArquivosRemessaEnviados(contexto, selecao);
    else
        ::gerarArquivosRemessa(contexto, selecao);
}

void TF_IntegracaoPedidosRoteirizacao::gerarArquivosRemessa() { remessa(ListaPedidos::Pendentes); }
void TF_IntegracaoPedidosRoteirizacao::gerarArquivosRemessaEnviados() { remessa(ListaPedidos::Enviados); }

// The focused pending order, whatever tab is in front and whatever is marked.
void TF_IntegracaoPedidosRoteirizacao::enviarPedidosRavex() {
    // 0 stands for no order when the list is closed or empty, so the record is read only when
    // there is one.
    const qint64 pedido = Q_Pedidos.Active() && !Q_Pedidos.IsEmpty()
                              ? Q_Pedidos.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsInteger()
                              : 0;
    executaMonitoramentoViagens(this, cmbEmpresa->currentData().toInt(), pedido,
                                [](MonitoramentoViagens& form) { form.btnEnviaPedidosClick(); });
    // The lists are read again once the monitoring call returns, so they show the orders' state
    // after the sending.
    B_LocalizarClick();
}

void TF_IntegracaoPedidosRoteirizacao::releRetornos() {
    try {
        abreRetornos(qryRetorno, cmbEmpresa->currentData(), edtDataInicial->date(), edtDataFinal->date());
    } catch (...) {
        // As in releLista, the model is brought in line with the query before the error is passed
        // on.
        retornos_->modelo->reload();
        throw;
    }
    retornos_->modelo->reload();
    retornos_->arrumaColunas();
    platform::ui::fitColumns(*cxGridRota, platform::ui::ColumnFit::ToWidth);
    // Reloading can change the focused row or leave none, so the button's state is worked out
    // again here instead of counting on a selection signal.
    habilitaArquivo();
}

void TF_IntegracaoPedidosRoteirizacao::habilitaArquivo() {
    const int linha = platform::ui::currentQueryRow(*cxGridRota);
    const int campo = qryRetorno.Active() ? qryRetorno.FieldIndex(QStringLiteral("ARQUIVO")) : -1;
    // The order of the tests matters: value() is reached only with a valid row and column. A
    // closed query gives column -1, and a null or empty file gives an empty array, so each of them
    // disables the button.
    btnVisualizarArq->setEnabled(linha >= 0 && campo >= 0 && !qryRetorno.value(linha, campo).toByteArray().isEmpty());
}

void TF_IntegracaoPedidosRoteirizacao::btnDetalhesRotaClick() {
    // Set before the window opens, because the window is kept between showings and takes the
    // return from the query it is pointed to.
    detalhes_->dsrRetorno = &qryRetorno;
    platform::ui::dialogs().showModal(*detalhes_);
}

void TF_IntegracaoPedidosRoteirizacao::btnVisualizarArqClick() {
    if (!qryRetorno.Active() || qryRetorno.IsEmpty())
        return;
    const QByteArray arquivo = qryRetorno.FieldByName(QStringLiteral("ARQUIVO")).AsBytes();
    if (qryRetorno.FieldByName(QStringLiteral("ARQUIVO")).IsNull())
        return;
    // The folder is kept in a member, since the other application still needs the file after this
    // method ends. It is created on first use, shared by later files and removed by QTemporaryDir
    // when the screen is destroyed.
    if (!pastaArquivos_ || !pastaArquivos_->isValid()) {
        pastaArquivos_ = std::make_unique<QTemporaryDir>();
        if (!pastaArquivos_->isValid())
            throw platform::Error(QStringLiteral("Não foi possível criar a pasta temporária."));
    }
    const QString caminho = gravaArquivoRetorno(arquivo, qryRetorno.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString(),
                                                pastaArquivos_->path());
    platform::ui::dialogs().openWithApplication(caminho);
}

// A refused undo leaves the return in the list; an error of the host's undo goes on to the
// exception dialog after the list is read again.
void TF_IntegracaoPedidosRoteirizacao::btnExcluirRotaClick() {
    if (!qryRetorno.Active() || qryRetorno.IsEmpty())
        return;
    if (platform::ui::dialogs().captionedMessage(platform::ui::MessageKind::Confirmation, windowTitle(),
                                                 QStringLiteral("Deseja desfazer a rota importada pelo sistema?"),
                                                 {platform::ui::Button::Yes, platform::ui::Button::No}) !=
        platform::ui::Button::Yes)
        return;
    // The id is copied before anything is read again: releRetornos reopens the query, after which
    // the current record may be another one.
    const QVariant id = qryRetorno.FieldByName(QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).Value();
    // Ravex routes are turned away here, after the confirmation and before anything is changed.
    if (layout_.roteirizador == Roteirizador::Ravex) {
        platform::ui::dialogs().information(QStringLiteral("Processo desfazer rota Ravex não permitido."));
        return;
    }
    try {
        desfazerRoteirizados(id);
    } catch (...) {
        releRetornos();
        throw;
    }
    releRetornos();
    // The undo returns no result, so its outcome is read from the list: if id 15 is still found
    // after the new search, the undo was refused, the row is focused and the message points to its
    // reasons; if it is gone, the undo went through.
    const bool ficou = qryRetorno.Locate(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), id);
    if (ficou)
        platform::ui::setCurrentQueryRow(*cxGridRota, qryRetorno.row());
    platform::ui::dialogs().information(
        ficou ? QStringLiteral("A rota não pode ser desfeita, verifique o motivo no campo inconsistências.")
              : QStringLiteral("Processo desfazer rota concluído."));
}

void TF_IntegracaoPedidosRoteirizacao::mostraInconsistencias(const QModelIndex& celula) {
    const int linha = platform::ui::QueryGridModel::queryRowOf(celula);
    const int campo = qryRetorno.FieldIndex(QStringLiteral("INCONSISTENCIAS"));
    // The clicked column is a proxy column, so it is mapped to the model and then to its query
    // field before the comparison. A click on another column, or on no valid row, opens nothing.
    if (linha < 0 || campo < 0 || retornos_->modelo->fieldIndex(retornos_->ordem->mapToSource(celula).column()) != campo)
        return;
    auto* popup = new QPlainTextEdit(cxGridRota);
    popup->setObjectName(QStringLiteral("popupInconsistencias"));
    // Nothing keeps a pointer to the popup; it deletes itself when a click outside closes it.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowFlags(Qt::Popup);
    popup->setReadOnly(true);
    popup->setLineWrapMode(QPlainTextEdit::NoWrap);
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    popup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    popup->setPlainText(qryRetorno.value(linha, campo).toString());
    const QRect r = cxGridRota->visualRect(celula);
    // visualRect is relative to the viewport, while a popup is placed in screen coordinates, hence
    // the mapping. Its top left corner sits at the bottom left of the cell.
    popup->setGeometry(QRect(cxGridRota->viewport()->mapToGlobal(r.bottomLeft()), QSize(800, 200)));
    popup->show();
}

// The importers list their inconsistencies in their window, shown only when they stopped the
// import; the window is released whatever happened.
void TF_IntegracaoPedidosRoteirizacao::B_ProcessarRetornoClick() {
    if (!platform::ui::dialogs().confirm(QStringLiteral("Deseja Confirmar o Processo de Retorno?")))
        return;
    const Roteirizador planejador = layout_.roteirizador;
    // Any other planner ends here in silence, after the confirmation. Below this point just these
    // four need handling, and the last part can take PathFind for granted.
    if (planejador != Roteirizador::Visilog && planejador != Roteirizador::PathFind && planejador != Roteirizador::Ravex &&
        planejador != Roteirizador::Roadnet)
        return;
    const QVariant empresa = cmbEmpresa->currentData();
    // A combo without a selection gives an invalid variant, which converts to 0, so one test
    // covers both no selection and company 0.
    if (empresa.toInt() == 0) {
        platform::ui::dialogs().information(QStringLiteral("Atenção! Selecione a empresa que deseja fazer a importação."));
        if (cmbEmpresa->isEnabled() && cmbEmpresa->isVisible())
            cmbEmpresa->setFocus();
        return;
    }
    // Ravex needs neither a file nor an importer window: the monitoring form fetches the return,
    // with 0 given as the order. The full search afterwards refreshes the orders and the returns.
    if (planejador == Roteirizador::Ravex) {
        executaMonitoramentoViagens(this, empresa.toInt(), 0,
                                    [](MonitoramentoViagens& form) { form.btnProcessaRetornoClick(); });
        B_LocalizarClick();
        return;
    }
    // The window lives in its global for the import and goes whatever happens; no result: nothing
    // was imported.
    const auto importa = [this](auto janela, auto*& global, const auto& processa) {
        global = janela.get();
        const auto libera = qScopeGuard([&global] { global = nullptr; });
        const std::optional<double> resultado = processa(*janela);
        if (!resultado)
            return;
        // Shown while the window and its list still exist. The returns are read again in both
        // cases, with or without inconsistencies, once the user has closed the window.
        if (*resultado == kRetornoInconsistente)
            platform::ui::dialogs().showModal(*janela);
        releRetornos();
    };
    if (planejador == Roteirizador::Visilog) {
        importa(std::make_unique<TF_ImportacaoVisilogRotas>(this), F_ImportacaoVisilogRotas,
                [&](TF_ImportacaoVisilogRotas& j) -> std::optional<double> {
                    const QString rotas = buscarRotasVisilog();
                    // The service answers with an empty JSON array when it has no routes. That is
                    // reported and returned as no result, so neither the window is shown nor the
                    // returns are read again.
                    if (rotas == QLatin1String("[]")) {
                        platform::ui::dialogs().warning(QStringLiteral("Não foi Encontrada rotas Ativas nesse Período!"));
                        return std::nullopt;
                    }
                    return j.processaRetorno(rotas, empresa.toInt());
                });
        return;
    }
    // Only Roadnet and PathFind get this far, and both import a text file. Cancelling the dialog
    // ends the action before a window is created.
    const auto arquivo = platform::ui::dialogs().openFileName({.filter = QStringLiteral("Arquivos de Texto (*.txt)|*.TXT")});
    if (!arquivo)
        return;
    const auto campo = [this](const char16_t* nome) { return Q_Parametros.FieldByName(QString::fromUtf16(nome)); };
    // A null toll type becomes 0, the same value the import window starts with, so the importer
    // never receives a null variant.
    const QVariant pedagio =
        campo(u"ID_TIPO_DESPESA_PEDAGIO").IsNull() ? QVariant(0) : campo(u"ID_TIPO_DESPESA_PEDAGIO").Value();
    if (planejador == Roteirizador::Roadnet) {
        importa(std::make_unique<TF_ImportacaoRoadnetRotas>(this), F_ImportacaoRoadnetRotas,
                [&](TF_ImportacaoRoadnetRotas& j) -> std::optional<double> {
                    j.idTipoDespesaPedagio = pedagio;
                    return j.processaRetorno(*arquivo, empresa.toInt());
                });
        return;
    }
    // Both conditions have to hold: monitoring switched on and layout "P". With monitoring at 1
    // and any other layout, or with "P" and monitoring at 0, the file goes to the ordinary
    // processaRetorno.
    const bool monitoramento = campo(u"UTILIZA_MONITORAMENTO_VIAGEM").AsInteger() == 1 &&
                               campo(u"LAYOUT_INTEGRACAO").AsString() == QLatin1String("P");
    importa(std::make_unique<TF_ImportacaoPathFindRotas>(this), F_ImportacaoPathFindRotas,
            [&](TF_ImportacaoPathFindRotas& j) -> std::optional<double> {
                j.idTipoDespesaPedagio = pedagio;
                return monitoramento ? j.processaRetorno14_6(*arquivo, empresa.toInt())
                                     : j.processaRetorno(*arquivo, empresa.toInt());
            });
}

// The routes the Visilog service lists for the period of the screen, with the company's login.
QString TF_IntegracaoPedidosRoteirizacao::buscarRotasVisilog() {
    // The dates go as the text shown in the two fields, so the display format of the date editors
    // is also the format handed to rotasVisilogPeriodo.
    return rotasVisilogPeriodo(Q_Parametros.FieldByName(QStringLiteral("USUARIO_WS_VISILOG")).AsString(),
                               Q_Parametros.FieldByName(QStringLiteral("SENHA_WS_VISILOG")).AsString(),
                               edtDataInicial->text(), edtDataFinal->text());
}
