/*
 * Runs the taxpayer-registry check for marked orders behind a modal progress window. executa
 * builds the window and calls gerenciaConsultaClienteSefaz, which opens it when a marked order
 * needs the check; showing it leads through FormShow to consultarDadosSefaz. ConsultaSefazPedidos
 * then does the work, given memPedidos, the table behind the grid, and the window itself as its
 * Progresso. Its outcome is copied into bloqueado and qtdeNaoConsultado once it returns.
 */
#include "U_ConsultaClienteSefazMultiSelecao.h"

#include "U_Datamodule_Library.h"
#include "U_ExpedicaoLogin.h"
#include "U_RotinasBanco.h"
#include "U_SEFAZ.h"

#include "ui/dialogs.h"
#include "ui/query_grid_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// validarPedidosSemConsulta accepts the value 1 alone; a missing, null or other value refuses the
// release.
constexpr auto kLiberaSemConsulta = R"(
    SELECT LIBERA_PEDIDO_SEM_SINTEGRA
      FROM TARVO_RH.FUNCIONARIO
     WHERE USERNAME = :USERNAME)";

}  // namespace

bool MarcasDaGrade::marcado(int linha) const { return modelo_.isChecked(linha); }

void MarcasDaGrade::desmarca(int linha) { modelo_.setChecked(linha, false); }

TF_ConsultaClienteSefazMultiSelecao::TF_ConsultaClienteSefazMultiSelecao(QWidget* owner,
                                                                         const platform::db::Query& pedidos,
                                                                         MarcasPedidos& marcas)
    : TF_Single_Form5(owner), pedidos_(pedidos), marcas_(marcas) {
    setObjectName(QStringLiteral("F_ConsultaClienteSefazMultiSelecao"));
    setWindowTitle(QStringLiteral("Consulta Cliente Sefaz"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(640, 420);

    auto* corpo = new QVBoxLayout(areaCliente());
    lblConsultandoPedido = new QLabel(QStringLiteral("Consultando Pedido..."), areaCliente());
    lblConsultandoPedido->setObjectName(QStringLiteral("lblConsultandoPedido"));
    barraProgressoConsulta = new QProgressBar(areaCliente());
    barraProgressoConsulta->setObjectName(QStringLiteral("barraProgressoConsulta"));
    memPedidos = new platform::ui::MemoryTable(camposMemPedidos(), this);
    grdPedidos = new QTableView(areaCliente());
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    aplicaEstiloGrade(*grdPedidos);
    modelo_ = new platform::ui::QueryGridModel(grdPedidos);
    modelo_->setTable(memPedidos);
    // Hidden from the user, but the style rule below still reads COR by name for each row's text
    // colour.
    modelo_->setHidden(QStringLiteral("COR"));
    modelo_->setCaption(QStringLiteral("PEDIDO"), QStringLiteral("Pedido"));
    modelo_->setCaption(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"));
    modelo_->setCaption(QStringLiteral("SITUACAO"), QStringLiteral("Situação Sefaz"));
    modelo_->setCaption(QStringLiteral("BLOQUEADO"), QStringLiteral("Bloqueado"));
    // Selected cells keep the view's own look; the others follow COR.
    modelo_->setRowStyleRule([this](int linha) {
        // "Green" gives dark green and "Red" gives red; an empty or other value falls back to
        // black.
        const QString cor = memPedidos->value(linha, QStringLiteral("COR")).toString();
        const QColor texto = cor == u"Green" ? QColor(0, 128, 0) : cor == u"Red" ? QColor(Qt::red) : QColor(Qt::black);
        return platform::ui::RowStyle{texto, {}};
    });
    grdPedidos->setModel(modelo_);
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->verticalHeader()->hide();
    // Widths go by column position, and the header has no sections to resize until setModel has
    // run.
    grdPedidos->setColumnWidth(0, 70);
    grdPedidos->setColumnWidth(1, 220);
    grdPedidos->setColumnWidth(2, 200);
    grdPedidos->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(lblConsultandoPedido);
    corpo->addWidget(barraProgressoConsulta);
    corpo->addWidget(grdPedidos, 1);

    // F_SEFAZ must exist before consulta_, which is built on it. Members are destroyed in reverse
    // order, so consulta_ goes first.
    F_SEFAZ = std::make_unique<TF_SEFAZ>(DataBase());
    consulta_ = std::make_unique<ConsultaSefazPedidos>(DataBase(), *F_SEFAZ, *memPedidos);
}

// Defined here because the header only forward-declares TF_SEFAZ, and unique_ptr needs the
// complete type to delete it.
TF_ConsultaClienteSefazMultiSelecao::~TF_ConsultaClienteSefazMultiSelecao() = default;

void TF_ConsultaClienteSefazMultiSelecao::executa(QWidget* owner, const platform::db::Query& pedidos,
                                                  MarcasPedidos& marcas) {
    // bloqueado and qtdeNaoConsultado go with the window; what this step hands back to the caller
    // is the changed marks.
    const std::unique_ptr<TF_ConsultaClienteSefazMultiSelecao> janela(
        new TF_ConsultaClienteSefazMultiSelecao(owner, pedidos, marcas));
    janela->gerenciaConsultaClienteSefaz();
}

void TF_ConsultaClienteSefazMultiSelecao::gerenciaConsultaClienteSefaz() {
    // With nothing to check the window stays closed, and the results are reset so that those of an
    // earlier run are not read as current.
    if (!ConsultaSefazPedidos::precisaConsulta(pedidos_, marcas_)) {
        bloqueado = false;
        qtdeNaoConsultado = 0;
        return;
    }
    platform::ui::dialogs().showModal(*this);
}

void TF_ConsultaClienteSefazMultiSelecao::FormShow() {
    TF_Single_Form5::FormShow();
    // Rows and progress of an earlier showing are cleared before the check starts filling them
    // again.
    memPedidos->EmptyTable();
    barraProgressoConsulta->setValue(0);
    lblConsultandoPedido->setText(QStringLiteral("Consultando Pedido..."));
    consultarDadosSefaz();
}

void TF_ConsultaClienteSefazMultiSelecao::consultarDadosSefaz() {
    // The call reports back into inicia, avanca, posiciona and termina of this window while it
    // runs. If it throws, the two results below keep their former values.
    consulta_->consultarDadosSefaz(pedidos_, marcas_, *this);
    bloqueado = consulta_->bloqueado;
    qtdeNaoConsultado = consulta_->qtdeNaoConsultado;
}

bool TF_ConsultaClienteSefazMultiSelecao::validarPedidosSemConsulta() {
    const QVariant libera = DataBase().scalar(QString::fromUtf8(kLiberaSemConsulta),
                                              {{QStringLiteral("USERNAME"), UsuarioBanco().trimmed()}});
    if (!libera.isValid() || libera.toInt() != 1) {
        platform::ui::dialogs().warning(QStringLiteral("Usuário sem permissão para Liberar Romaneio"));
        return false;
    }
    // Conectou starts false and turns true on an accepted password, so closing or cancelling the
    // login refuses the release.
    TF_ExpedicaoLogin login(this);
    platform::ui::dialogs().showModal(login);
    return login.Conectou;
}

void TF_ConsultaClienteSefazMultiSelecao::inicia(int total, const QString& texto) {
    // A total of 0 gives the range 0 to 0, which Qt draws as a busy indicator.
    barraProgressoConsulta->setRange(0, total);
    posicao_ = 0;
    texto_ = texto;
    mostraProgresso();
}

void TF_ConsultaClienteSefazMultiSelecao::avanca(const QString& texto) { posiciona(posicao_ + 1, texto); }

// Each order's step reaches the bar and label at most every 50 ms (and at the end): painting them
// per order, also inside each registry call's wait, costs more than checking the order.
void TF_ConsultaClienteSefazMultiSelecao::posiciona(int posicao, const QString& texto) {
    posicao_ = posicao;
    if (!texto.isEmpty())
        texto_ = texto;
    // With calls 20, 45 and 60 ms after the last painting, the one at 60 paints. Before the first
    // painting the timer is invalid, so that call paints at once.
    if (!pintado_.isValid() || pintado_.elapsed() >= 50)
        mostraProgresso();
}

// Paints the last step even if the 50 ms limit had held it back.
void TF_ConsultaClienteSefazMultiSelecao::termina() { mostraProgresso(); }

void TF_ConsultaClienteSefazMultiSelecao::mostraProgresso() {
    barraProgressoConsulta->setValue(posicao_);
    lblConsultandoPedido->setText(texto_);
    // The check blocks the event loop, so painting needs this call. User input stays queued, which
    // keeps clicks and keys from re-entering the window during the check.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pintado_.start();
}
