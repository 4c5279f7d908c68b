#pragma once
// The route-planning screen: the company's closed orders of a period, pending for the route
// planner, blocked at the taxpayer registry and already sent; the planner's own tabs follow the
// company's layout.

#include "C_Form5.h"
#include "layout_roteirizador.h"
#include "pedidos_roteirizacao.h"
#include "progresso.h"

#include <QElapsedTimer>

class CargaInicial;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTemporaryDir;
class TF_RoteirizadosDetalhes;
class QModelIndex;
class QTableView;
class QSortFilterProxyModel;

namespace platform::ui {
class DateEdit;
class QueryGridModel;
}  // namespace platform::ui

// What other units of the library read of the open screen. The datasets stay open and positioned
// while they run.
class LeituraTelaRoteirizacao {
public:
    virtual ~LeituraTelaRoteirizacao() = default;
    // The pending list, on the row the user stands on.
    virtual const platform::db::Query& pedidoAtual() const = 0;
    // The chosen company's parameter row.
    virtual const platform::db::Query& parametros() const = 0;
    // The vehicles list on its current row; none while the screen has no vehicles list.
    virtual const platform::db::Query* veiculoAtual() const = 0;
};

class TF_IntegracaoPedidosRoteirizacao : public TF_Single_Form5, public LeituraTelaRoteirizacao, public Progresso {
    Q_OBJECT
public:
    explicit TF_IntegracaoPedidosRoteirizacao(QWidget* parent = nullptr);
    ~TF_IntegracaoPedidosRoteirizacao() override;

    PedidosRoteirizacao Dados;
    platform::db::Query& Q_Empresa = Dados.Q_Empresa;
    platform::db::Query& Q_Parametros = Dados.Q_Parametros;
    platform::db::Query& Q_Pedidos = Dados.Q_Pedidos;
    platform::db::Query& Q_PedidosInconsistente = Dados.Q_PedidosInconsistente;
    platform::db::Query& Q_PedidosEnviados = Dados.Q_PedidosEnviados;
    platform::db::Query qryRetorno;  // "Roteirizados"

    QToolButton* B_Localizar = nullptr;         // "&Localizar"
    QToolButton* B_Gerar = nullptr;             // "&Gerar"
    QToolButton* B_ProcessarRetorno = nullptr;  // "&Processar Retorno"

    QTabWidget* pgPrincipal = nullptr;
    QWidget* tabPedidos = nullptr;       // "Pedidos"
    QWidget* tbCargaInicial = nullptr;   // "Carga Inicial"
    QComboBox* cmbEmpresa = nullptr;
    platform::ui::DateEdit* edtDataInicial = nullptr;
    platform::ui::DateEdit* edtDataFinal = nullptr;
    QTabWidget* pgPedidos = nullptr;
    QWidget* tabPendentes = nullptr;
    QWidget* tabInconsistentes = nullptr;
    QWidget* tabEnviados = nullptr;
    QWidget* tabRoteirizados = nullptr;
    QTableView* cxGridPendentes = nullptr;
    QTableView* cxGridInconsistentes = nullptr;
    QTableView* cxGridEnviados = nullptr;
    QTableView* cxGridRota = nullptr;
    QPushButton* btnDetalhesRota = nullptr;    // "Visualizar Detalhes"
    QPushButton* btnExcluirRota = nullptr;     // "Excluir Rota"
    QPushButton* btnVisualizarArq = nullptr;   // "Visualizar Arquivo de Retorno"
    QPushButton* b_SelecionarTodos = nullptr;
    QPushButton* b_DesmarcarTodos = nullptr;
    QPushButton* b_InverterSelecao = nullptr;
    QPushButton* btnExportaExcel = nullptr;
    QPushButton* b_SelecionarTodosEnviados = nullptr;
    QPushButton* b_DesmarcarTodosEnviados = nullptr;
    QPushButton* b_InverterSelecaoEnviados = nullptr;
    QPushButton* SpeedButton1 = nullptr;  // the sent list's workbook
    QPushButton* SpeedButton3 = nullptr;  // "Imprimir"

    platform::ui::DateEdit* cxDtInicialCargaDados = nullptr;
    platform::ui::DateEdit* cxDtFinalCargaDados = nullptr;
    QTabWidget* pgCargaInicial = nullptr;
    QWidget* tabProdutos = nullptr;
    QWidget* tabVeiculos = nullptr;
    QWidget* tabClientes = nullptr;
    QPushButton* btnGerarCargaVeiculos = nullptr;  // "Gerar Carga"
    std::unique_ptr<CargaInicial> Carga;           // the lists and loads of "Carga Inicial"

    QFrame* pnlProgressBar = nullptr;
    QProgressBar* cxProgressBar = nullptr;
    QLabel* cxLblProgressBar = nullptr;

    // The layout of the company chosen now.
    const LayoutRoteirizador& layout() const { return layout_; }
    bool colunaIdRavexVisivel() const { return layout_.colunaIdRavex; }

    void cmbEmpresaCloseUp();
    void B_LocalizarClick();
    void B_GerarClick();
    void B_ProcessarRetornoClick();
    void btnDetalhesRotaClick();
    void btnVisualizarArqClick();
    void btnExcluirRotaClick();
    void gerarArquivosRemessa();
    void gerarArquivosRemessaEnviados();
    void enviarPedidosRavex();
    void marcarPendentes(int Valor);
    void inverterSelecaoPendentes();
    void marcarEnviados(int Valor);
    void inverterSelecaoEnviados();
    void btnExportaExcelClick();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void pgPrincipalChange();
    void pgCargaInicialChange();
    void tabPedidosShow();

    // LeituraTelaRoteirizacao
    const platform::db::Query& pedidoAtual() const override { return Q_Pedidos; }
    const platform::db::Query& parametros() const override { return Q_Parametros; }
    const platform::db::Query* veiculoAtual() const override;

    // Progresso: the panel at the bottom.
    void inicia(int total, const QString& texto) override;
    void avanca(const QString& texto = {}) override;
    void posiciona(int posicao, const QString& texto = {}) override;
    void termina() override;

protected:
    void FormShow() override;

private:
    struct Grade;
    void Q_ParametrosAfterOpen();
    void aplicaLayout();
    void releLista(ListaPedidos lista);
    Grade& grade(ListaPedidos lista);
    static void percorre(Grade& g, bool (*novo)(bool marcado, int valor), int valor);
    static void marca(Grade& g, int valor);
    static void inverte(Grade& g);
    void exporta(Grade& g);
    // The taxpayer-registry check of the marked orders' clients before a first hand-over.
    void consultaClientesSefaz();
    void remessa(ListaPedidos lista);
    void releRetornos();
    // The period's routes at the Visilog service (JSON text).
    QString buscarRotasVisilog();
    // "Visualizar Arquivo de Retorno" only on a row with a stored file.
    void habilitaArquivo();
    // The reasons of a return, read-only, in a popup under the cell.
    void mostraInconsistencias(const QModelIndex& celula);

    LayoutRoteirizador layout_;
    // Since the panel last let the event loop run (see posiciona).
    QElapsedTimer pintado_;
    std::unique_ptr<Grade> pendentes_, inconsistentes_, enviados_, retornos_;
    // The details window, created with the screen and released with it.
    TF_RoteirizadosDetalhes* detalhes_ = nullptr;
    // Where stored return files are written to be opened; private to this screen.
    std::unique_ptr<QTemporaryDir> pastaArquivos_;
};

extern TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao;
