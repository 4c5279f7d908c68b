/*
 * Fills the product, vehicle and customer tabs of the initial load and sends their rows to the
 * route planner that the screen's layout names. Each tab has a grid whose view reads a query
 * through a QueryGridModel and a sort proxy. Products and vehicles are marked by the user, and
 * preparaCarga confirms and hands over the marked rows before an export starts; customers go out
 * as the list found for the period. The progress panel belongs to the screen and is shared, so
 * each path that starts it must also end it.
 */
#include "carga_inicial.h"

#include "U_ExportacaoPathFind.h"
#include "U_ExportacaoRoadnet.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "U_Datamodule_Library.h"
#include "integracao_registros.h"
#include "monitoramento_viagens.h"

#include "core/error.h"
#include "ui/column_filters.h"
#include "ui/date_edit.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using platform::ui::dialogs;

// The two codes are hidden in the grid but stay in the query, which is handed whole to
// preencherClausulaProdutos.
constexpr auto kProdutos = R"(
    SELECT F.NOME FAMILIA, G.NOME GRUPO, G.CODIGO_GRUPO, G.CODIGO_FAMILIA
      FROM TARVO_MAT.GRUPO G
      JOIN TARVO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = G.CODIGO_FAMILIA
     WHERE G.ATIVO = 1
     ORDER BY G.CODIGO_FAMILIA, G.CODIGO_GRUPO)";

// The outer joins keep a vehicle that has no model, owner or description. The alias CODIGO is the
// key by which btnCargaVeiculosClick finds a row again after a reload.
constexpr auto kVeiculos = R"(
    SELECT E.CODIGO_EQUIPAMENTO CODIGO, E.ID_INTEGRACAO_RAVEX, D.DESCRICAO, E.NUMERO_PLACA, E.UF_PLACA,
           M.DESCRICAO MODELO, P.DESCRICAO PROPRIETARIO
      FROM TARVO_FRO.EQUIPAMENTO E
      LEFT JOIN TARVO_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO
      LEFT JOIN TARVO_FRO.PROPRIETARIO P ON P.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
      LEFT JOIN TARVO_FRO.DENOMINACAO D ON D.CODIGO_DENOMINACAO = E.CODIGO_DENOMINACAO
     WHERE E.CODIGO_EQUIPAMENTO IS NOT NULL
       AND E.ATIVO_INATIVO = 'A'
     ORDER BY E.CODIGO_EQUIPAMENTO)";

struct Titulo {
    const char16_t* campo;
    const char16_t* titulo;
};

const Titulo kTitulosProdutos[] = {{u"FAMILIA", u"Família"}, {u"GRUPO", u"Grupo"}};
const Titulo kTitulosVeiculos[] = {{u"CODIGO", u"Código"},       {u"ID_INTEGRACAO_RAVEX", u"ID Ravex"},
                                   {u"DESCRICAO", u"Descrição"}, {u"NUMERO_PLACA", u"Placa"},
                                   {u"UF_PLACA", u"UF"},         {u"MODELO", u"Modelo"},
                                   {u"PROPRIETARIO", u"Proprietário"}};
const Titulo kTitulosClientes[] = {{u"CODIGO_CLIENTE", u"Código"}, {u"RAZAO_SOCIAL", u"Razão Social"},
                                   {u"ENDERECO", u"Endereço"},     {u"MUNICIPIO", u"Cidade"},
                                   {u"ESTADO", u"UF"},             {u"CEP", u"CEP"}};
// One list serves the three grids, so it names columns that a given query does not have.
// ID_INTEGRACAO_RAVEX is not here because aplicaLayout decides on it.
const char16_t* const kOcultos[] = {u"CODIGO_GRUPO", u"CODIGO_FAMILIA", u"BAIRRO",     u"CANAL", u"SITUACAO",
                                    u"LATITUDE",     u"LONGITUDE",      u"HORA_INICIAL", u"HORA_FINAL", u"CNPJ"};

// Links query, model, sort proxy and view. The query is handed over by address and stays the
// caller's, while model and proxy are children of the view and go with it.
template <size_t N>
CargaInicial::Grade grade(QWidget* pagina, const char16_t* nome, platform::db::Query& lista, bool marcavel,
                          const Titulo (&titulos)[N]) {
    CargaInicial::Grade g;
    g.view = new QTableView(pagina);
    g.view->setObjectName(QString::fromUtf16(nome));
    aplicaEstiloGrade(*g.view);
    g.modelo = new platform::ui::QueryGridModel(g.view);
    g.modelo->setQuery(&lista);
    g.modelo->setCheckColumn(marcavel);
    for (const Titulo& t : titulos)
        g.modelo->setCaption(QString::fromUtf16(t.campo), QString::fromUtf16(t.titulo));
    for (const char16_t* campo : kOcultos)
        g.modelo->setHidden(QString::fromUtf16(campo));
    g.ordem = new QSortFilterProxyModel(g.view);
    g.ordem->setSourceModel(g.modelo);
    // Sorts by the edit value rather than the display text that the proxy would use by default.
    g.ordem->setSortRole(Qt::EditRole);
    g.view->setModel(g.ordem);
    g.view->setSortingEnabled(true);
    // Switching sorting on sorts at once by the header's current column; column -1 brings back the
    // order of the query.
    g.view->sortByColumn(-1, Qt::AscendingOrder);
    g.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    g.view->verticalHeader()->hide();
    platform::ui::followQueryCursor(*g.view, *g.modelo);
    platform::ui::enableColumnFilterMenu(*g.view);
    return g;
}

// The parent page owns the button.
QPushButton* botao(QWidget* pai, const char16_t* nome, const char16_t* texto) {
    auto* b = new QPushButton(QString::fromUtf16(texto), pai);
    b->setObjectName(QString::fromUtf16(nome));
    return b;
}

// The grid with its selection buttons below and its load button above.
void monta(QWidget* pagina, const CargaInicial::Grade& g, QWidget* carga, std::initializer_list<QPushButton*> selecao) {
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(carga, 0, Qt::AlignLeft);
    // The stretch of 1 gives the grid the height that the buttons leave over.
    v->addWidget(g.view, 1);
    // The customer tab passes no buttons and so gets no row below the grid.
    if (selecao.size() == 0)
        return;
    auto* h = new QHBoxLayout;
    for (QPushButton* b : selecao)
        h->addWidget(b);
    h->addStretch();
    v->addLayout(h);
}

// Keeps the row the grid stands on and seeks it again when the load ends, however it ends.
class LinhaLembrada {
public:
    // Remembers a position, not a key, so it must be built before anything moves the query. If the
    // list is reopened in between, muda has to supply the new position.
    explicit LinhaLembrada(CargaInicial::Grade& g) : g_(g), linha_(platform::ui::currentQueryRow(*g.view)) {}
    ~LinhaLembrada() {
        platform::db::Query& q = *g_.modelo->query();
        // Nothing is sought when there was no current row, the query is closed or the list became
        // shorter: a remembered row 12 is dropped when only 10 rows are left.
        if (linha_ < 0 || !q.Active() || linha_ >= q.RecordCount())
            return;
        // The grid's row and the query's cursor are set one after the other, so that both stand on
        // the same record.
        platform::ui::setCurrentQueryRow(*g_.view, linha_);
        q.MoveTo(linha_);
    }
    int linha() const { return linha_; }
    void muda(int linha) { linha_ = linha; }

private:
    // Held by reference, so the grid must outlive this object.
    CargaInicial::Grade& g_;
    int linha_;
};

// Hides the progress panel when a load ends, however it ends.
struct PainelOculto {
    Progresso& progresso;
    // Locals are destroyed in reverse order: declared after LinhaLembrada, this ends the panel
    // before the row is sought again.
    ~PainelOculto() { progresso.termina(); }
};

}  // namespace

// The widgets are created as children of the screen's tabs, while the queries are members here and
// serve the grids by address.
CargaInicial::CargaInicial(TF_IntegracaoPedidosRoteirizacao& Tela)
    : Consultas(&DataBase()),
      qryProdutos(&DataBase(), QString::fromUtf8(kProdutos)),
      qryVeiculos(&DataBase(), QString::fromUtf8(kVeiculos)),
      tela_(Tela) {
    produtos = grade(Tela.tabProdutos, u"cxGridProdutos", qryProdutos, true, kTitulosProdutos);
    veiculos = grade(Tela.tabVeiculos, u"cxGridVeiculos", qryVeiculos, true, kTitulosVeiculos);
    // Without a check column, because the customer load sends the whole list and not a selection.
    clientes = grade(Tela.tabClientes, u"cxGridClientes", Q_CargaIinicialCliente, false, kTitulosClientes);

    btnSelecionarTodosProdutos = botao(Tela.tabProdutos, u"btnSelecionarTodosProdutos", u"Selecionar Todos");
    btnDesmarcarTodosProdutos = botao(Tela.tabProdutos, u"btnDesmarcarTodosProdutos", u"Desmarcar Todos");
    btnInverterSelecaoProdutos = botao(Tela.tabProdutos, u"btnInverterSelecaoProdutos", u"Inverter Seleção");
    btnCargaProdutos = botao(Tela.tabProdutos, u"btnCargaProdutos", u"Gerar Carga");
    btnSelecionarTodosVeiculos = botao(Tela.tabVeiculos, u"btnSelecionarTodosVeiculos", u"Selecionar Todos");
    btnDesmarcarTodosVeiculos = botao(Tela.tabVeiculos, u"btnDesmarcarTodosVeiculos", u"Desmarcar Todos");
    btnInverterSelecaoVeiculos = botao(Tela.tabVeiculos, u"btnInverterSelecaoVeiculos", u"Inverter Seleção");
    btnCargaVeiculos = botao(Tela.tabVeiculos, u"btnCargaVeiculos", u"Gerar Carga");
    SpeedButton2 = botao(Tela.tabClientes, u"SpeedButton2", u"Gerar Carga");
    monta(Tela.tabProdutos, produtos, btnCargaProdutos,
          {btnSelecionarTodosProdutos, btnDesmarcarTodosProdutos, btnInverterSelecaoProdutos});
    monta(Tela.tabVeiculos, veiculos, btnCargaVeiculos,
          {btnSelecionarTodosVeiculos, btnDesmarcarTodosVeiculos, btnInverterSelecaoVeiculos});
    // The load period beside the clients' button.
    Tela.cxDtInicialCargaDados = new platform::ui::DateEdit(Tela.tabClientes);
    // Both date fields are kept in the screen's own members, where localizarClientesCargaInicial
    // reads them.
    Tela.cxDtInicialCargaDados->setObjectName(QStringLiteral("cxDtInicialCargaDados"));
    Tela.cxDtFinalCargaDados = new platform::ui::DateEdit(Tela.tabClientes);
    Tela.cxDtFinalCargaDados->setObjectName(QStringLiteral("cxDtFinalCargaDados"));
    // monta takes a single widget above the grid, so the period and the button are put together in
    // one.
    auto* periodo = new QWidget(Tela.tabClientes);
    auto* linha = new QHBoxLayout(periodo);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(new QLabel(QStringLiteral("Clientes com Fatramento entre"), periodo));
    linha->addWidget(Tela.cxDtInicialCargaDados);
    linha->addWidget(new QLabel(QStringLiteral("e"), periodo));
    linha->addWidget(Tela.cxDtFinalCargaDados);
    linha->addSpacing(16);
    linha->addWidget(SpeedButton2);
    linha->addStretch();
    for (auto* campo : {Tela.cxDtInicialCargaDados, Tela.cxDtFinalCargaDados})
        campo->setFixedWidth(100);
    monta(Tela.tabClientes, clientes, periodo, {});

    // With the screen as context, Qt drops the connections when the screen is destroyed. The
    // actions capture this, so the object must live as long as its buttons can be clicked.
    const auto liga = [&Tela](QPushButton* b, auto acao) {
        QObject::connect(b, &QPushButton::clicked, &Tela, platform::ui::guarded(&Tela, acao));
    };
    // The numbers are the Modo of alterarSelecaoCargaInicial: 0 clears, 1 marks and 2 inverts.
    liga(btnSelecionarTodosProdutos, [this] { alterarSelecaoCargaInicial(produtos, 1); });
    liga(btnDesmarcarTodosProdutos, [this] { alterarSelecaoCargaInicial(produtos, 0); });
    liga(btnInverterSelecaoProdutos, [this] { alterarSelecaoCargaInicial(produtos, 2); });
    liga(btnSelecionarTodosVeiculos, [this] { alterarSelecaoCargaInicial(veiculos, 1); });
    liga(btnDesmarcarTodosVeiculos, [this] { alterarSelecaoCargaInicial(veiculos, 0); });
    liga(btnInverterSelecaoVeiculos, [this] { alterarSelecaoCargaInicial(veiculos, 2); });
    liga(btnCargaProdutos, [this] { btnCargaProdutosClick(); });
    liga(btnCargaVeiculos, [this] { btnCargaVeiculosClick(); });
    liga(SpeedButton2, [this] { SpeedButton2Click(); });
}

CargaInicial::~CargaInicial() = default;

// Takes the text of the vehicle button and the visibility of the Ravex column from the current
// layout. setHidden expects "hidden", hence the negation.
void CargaInicial::aplicaLayout() {
    btnCargaVeiculos->setText(tela_.layout().gerarCarga);
    veiculos.modelo->setHidden(QStringLiteral("ID_INTEGRACAO_RAVEX"), !tela_.layout().colunaIdRavex);
}

// Read from the parameter query at each load, so a changed folder counts from the next one.
QString CargaInicial::pasta() const {
    return tela_.Q_Parametros.FieldByName(QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).AsString();
}

// Gives 0 when no company is chosen, because an empty QVariant converts to 0.
int CargaInicial::empresa() const { return tela_.cmbEmpresa->currentData().toInt(); }

// Decides between two exports only: for products and customers, each planner other than Roadnet
// goes through the PathFind functions.
bool CargaInicial::roadnet() const { return tela_.layout().roteirizador == Roteirizador::Roadnet; }

// Only Yes lets the load go on; whatever else the dialog returns counts as a refusal.
bool CargaInicial::pergunta(const QString& texto) {
    return dialogs().captionedMessage(platform::MessageKind::Confirmation, tela_.windowTitle(), texto,
                                      {platform::ui::Button::Yes, platform::ui::Button::No}) ==
           platform::ui::Button::Yes;
}

void CargaInicial::abre(Grade& g) {
    platform::db::Query& q = *g.modelo->query();
    try {
        q.Close();
        q.Open();
    } catch (...) {
        // The query was closed before the failure, so the model is reloaded here too. Otherwise
        // the grid would go on working with rows that are gone. The error still reaches the
        // caller.
        g.modelo->reload();
        throw;
    }
    g.modelo->reload();
    g.view->resizeColumnsToContents();
}

// Opens a list the first time its tab is shown; coming back to the tab does not run the query
// again. The customer list is left out because it depends on the period and is opened by a search
// or by its load.
void CargaInicial::abreListaDaAba() {
    QWidget* aba = tela_.pgCargaInicial->currentWidget();
    if (aba == tela_.tabProdutos && !qryProdutos.Active())
        abre(produtos);
    else if (aba == tela_.tabVeiculos && !qryVeiculos.Active())
        abre(veiculos);
}

void CargaInicial::localizarClientesCargaInicial() {
    Q_CargaIinicialCliente.Close();
    Q_CargaIinicialCliente.setParam(QStringLiteral("CODIGO_EMPRESA"), tela_.cmbEmpresa->currentData());
    Q_CargaIinicialCliente.setParam(QStringLiteral("DATA_FATURAMENTO_INICIAL"),
                                    QDateTime(tela_.cxDtInicialCargaDados->date(), QTime(0, 0)));
    Q_CargaIinicialCliente.setParam(QStringLiteral("DATA_FATURAMENTO_FINAL"),
                                    QDateTime(tela_.cxDtFinalCargaDados->date(), QTime(0, 0)));
    // From here on SpeedButton2Click sends the list as it stands instead of searching first.
    clientesAbertos_ = true;
    try {
        Q_CargaIinicialCliente.Open();
    } catch (...) {
        clientes.modelo->reload();
        throw;
    }
    clientes.modelo->reload();
    QHeaderView* h = clientes.view->horizontalHeader();
    const int cep = clientes.modelo->columnOf(QStringLiteral("CEP"));
    const int municipio = clientes.modelo->columnOf(QStringLiteral("MUNICIPIO"));
    // Puts the CEP where the city stands, but only while it is to the right of it, so a repeated
    // search changes nothing. With the CEP at 5 and the city at 3, the CEP goes to 3 and the city
    // to 4; next time 3 > 4 fails.
    if (cep >= 0 && municipio >= 0 && h->visualIndex(cep) > h->visualIndex(municipio))
        h->moveSection(h->visualIndex(cep), h->visualIndex(municipio));
    clientes.view->resizeColumnsToContents();
}

// Modo must be 0, 1 or 2, since it also picks the text from rotulos.
void CargaInicial::alterarSelecaoCargaInicial(Grade& Grid, int Modo) {
    static const char16_t* const rotulos[] = {u"Desmarcando registros...", u"Selecionando registros...",
                                              u"Invertendo seleção de registros..."};
    tela_.inicia(0, QString::fromUtf16(rotulos[Modo]));
    // Shared by the normal end and the error path, so the label and the panel are reset in both.
    const auto fim = [this] {
        tela_.cxLblProgressBar->clear();
        tela_.termina();
    };
    try {
        if (QWidget* foco = QApplication::focusWidget())
            foco->clearFocus();
        // These are row numbers of the query, which the model's marks use, and not positions in
        // the sorted view.
        const QList<int> linhas = platform::ui::shownQueryRows(*Grid.view);
        // posiciona gets indexes from 0, so 5 rows need a maximum of 4 for the bar to end full. An
        // empty list gives 0 instead of -1.
        tela_.cxProgressBar->setMaximum(std::max(0, static_cast<int>(linhas.size()) - 1));
        for (int i = 0; i < linhas.size(); ++i) {
            const int linha = linhas[i];
            // Inverting reads the present mark of the row; otherwise the comparison with 1 gives
            // true for marking and false for clearing.
            Grid.modelo->setChecked(linha, Modo == 2 ? !Grid.modelo->isChecked(linha) : Modo == 1);
            tela_.posiciona(i);
        }
    } catch (const platform::Error& e) {
        // The panel is ended before the message, so it does not stay on the screen behind the open
        // dialog.
        fim();
        dialogs().error(QStringLiteral("Ocorreu o seguinte erro: ") + e.message());
        return;
    }
    fim();
}

// Confirms, starts the panel and passes the marked rows to preenche. On true the panel is still
// running and the caller must end it, which the click methods do with PainelOculto; on false
// nothing is left to undo.
bool CargaInicial::preparaCarga(Grade& g, const QString& Pergunta, const QString& Recusa,
                                int (*preenche)(const platform::db::Query&, const QList<int>&)) {
    if (!pergunta(Pergunta))
        return false;
    tela_.inicia(0, QString());
    // A result below 1 is taken as nothing marked. Recusa completes the sentence, so the vehicle
    // load reads "ao menos um veículo".
    if (preenche(*g.modelo->query(), g.modelo->checkedRows()) < 1) {
        dialogs().error(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um ") + Recusa +
                        QStringLiteral(". Por favor verifique."));
        tela_.termina();
        return false;
    }
    return true;
}

void CargaInicial::btnCargaProdutosClick() {
    // Built before the question and the load, so that it holds the user's row and not one the
    // export moved to.
    LinhaLembrada lembrada(produtos);
    if (!preparaCarga(produtos, QStringLiteral("Deseja gerar a carga inicial dos produtos selecionados?"),
                      QStringLiteral("registro"), preencherClausulaProdutos))
        return;
    // Declared only after preparaCarga agreed, as that method ends the panel itself when it
    // refuses. From here an exception ends it as well.
    PainelOculto painel{tela_};
    if (roadnet())
        gerarRemessaProdutosRoadnet(pasta(), empresa(), 1, Consultas.qryCargaInicialProduto, tela_);
    else
        gerarRemessaProdutosPathFind(pasta(), empresa(), 1, Consultas.qryCargaInicialProduto, tela_);
}

void CargaInicial::btnCargaVeiculosClick() {
    LinhaLembrada lembrada(veiculos);
    if (!preparaCarga(veiculos, QStringLiteral("Deseja gerar a carga inicial dos veículos selecionados?"),
                      QStringLiteral("veículo"), preencherClausulaVeiculos))
        return;
    PainelOculto painel{tela_};
    // Vehicles have one file export for each planner but Ravex, Roadnet included; only Ravex sends
    // them one by one.
    if (tela_.layout().roteirizador != Roteirizador::Ravex) {
        gerarRemessaVeiculosPathFind(pasta(), Consultas.qryRemessaVeiculo, tela_);
        return;
    }
    // Each marked vehicle through the trip-monitoring form, which reads the row the list stands on.
    const QVariant codigo = lembrada.linha() >= 0
                                ? qryVeiculos.value(lembrada.linha(), qryVeiculos.FieldIndex(QStringLiteral("CODIGO")))
                                : QVariant();
    // The marks and the code of the current row are read before the sending loop, because the loop
    // moves the query and abre runs it anew.
    const QList<int> marcados = veiculos.modelo->checkedRows();
    // The function captures locals by reference, so it has to run before this call returns.
    executaMonitoramentoViagens(&tela_, empresa(), 0, [&](MonitoramentoViagens& form) {
        for (const int linha : marcados) {
            qryVeiculos.MoveTo(linha);
            form.btnEnviaCargaClick();
        }
    });
    abre(veiculos);
    // After the reload the same vehicle may stand elsewhere, so it is found by its code: if it
    // moved from row 8 to row 7, the row sought at the end is 7. When the code is not found, the
    // first row is taken.
    lembrada.muda(qryVeiculos.Locate(QStringLiteral("CODIGO"), codigo) ? qryVeiculos.row() : 0);
}

// Sends what the list shows, in the query's order; a list never opened is first opened as
// "&Localizar" would.
void CargaInicial::SpeedButton2Click() {
    // Covers the searches as well as the export, since an error in either must not leave the panel
    // open. There is no question and no selection here, so preparaCarga is not used.
    PainelOculto painel{tela_};
    if (!clientesAbertos_)
        localizarClientesCargaInicial();
    if (roadnet())
        gerarRemessaClientesRoadnet(pasta(), empresa(), Q_CargaIinicialCliente, tela_);
    else
        gerarRemessaClientesPathFind(pasta(), empresa(), Q_CargaIinicialCliente, tela_);
    // Runs the search again once the export is done, with the dates that stand in the fields, so
    // the grid shows the customers as they are after the load.
    localizarClientesCargaInicial();
}
