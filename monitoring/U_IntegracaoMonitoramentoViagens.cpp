#include "U_IntegracaoMonitoramentoViagens.h"

#include "U_IntegracaoPedidosRoteirizacao.h"

#include "core/error.h"
#include "ui/dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

using monitoring::Cor;
using monitoring::LinhaLog;

namespace {

QString nomeCor(Cor cor) {
    switch (cor) {
    case Cor::Preto: return QStringLiteral("black");
    case Cor::Vermelho: return QStringLiteral("red");
    case Cor::Verde: return QStringLiteral("green");
    case Cor::Destaque: return QStringLiteral("highlight");
    }
    return {};
}

QPushButton* botao(QWidget* pai, QLayout* layout, const char* texto, bool visivel = true) {
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setVisible(visivel);
    if (visivel)
        layout->addWidget(b);
    return b;
}

}  // namespace

TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(QWidget* owner, int codigoEmpresa,
                                                                     qint64 sequencialPedido)
    : QDialog(owner), envio_(nucleo_, [this] { return pedidoTela(); }) {
    setWindowTitle(QStringLiteral("Integração Monitoramento de Viagens"));
    setObjectName(QStringLiteral("TF_IntegracaoMonitoramentoViagens"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    resize(809, 468);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlRomaneio = new QFrame(this);
    pnlRomaneio->setObjectName(QStringLiteral("pnlRomaneio"));
    pnlRomaneio->setFixedHeight(87);
    layout->addWidget(pnlRomaneio);

    pnlProgresso = new QFrame(this);
    pnlProgresso->setObjectName(QStringLiteral("pnlProgresso"));
    auto* progresso = new QVBoxLayout(pnlProgresso);
    gbProgresso = new QGroupBox(QStringLiteral(" Progresso "), pnlProgresso);
    gbProgresso->setObjectName(QStringLiteral("gbProgresso"));
    QFont negrito = gbProgresso->font();
    negrito.setBold(true);
    gbProgresso->setFont(negrito);
    auto* grupo = new QVBoxLayout(gbProgresso);
    memoRetorno = new QTextEdit(gbProgresso);
    memoRetorno->setObjectName(QStringLiteral("memoRetorno"));
    memoRetorno->setFont(font());
    memoRetorno->setReadOnly(true);
    memoRetorno->setFrameShape(QFrame::NoFrame);
    memoRetorno->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grupo->addWidget(memoRetorno);
    progresso->addWidget(gbProgresso);
    layout->addWidget(pnlProgresso, 1);

    pnlOperacoes = new QFrame(this);
    pnlOperacoes->setObjectName(QStringLiteral("pnlOperacoes"));
    pnlOperacoes->setFixedHeight(71);
    auto* operacoes = new QHBoxLayout(pnlOperacoes);
    operacoes->addWidget(new QLabel(QStringLiteral("Operações"), pnlOperacoes));
    operacoes->addStretch();
    btn_Envia = botao(pnlOperacoes, operacoes, "Envia");
    btnCorrige = botao(pnlOperacoes, operacoes, "Resolve");
    btnCancela = botao(pnlOperacoes, operacoes, "Cancela");
    btnEnviaCarga = botao(pnlOperacoes, operacoes, "Envia Carga", false);
    btnProcessaRetorno = botao(pnlOperacoes, operacoes, "Processa Retorno", false);
    btnCancelaRota = botao(pnlOperacoes, operacoes, "Cancelar Rotas", false);
    btnEnviaPedidos = botao(pnlOperacoes, operacoes, "Envia Pedidos", false);
    Button1 = botao(pnlOperacoes, operacoes, "Button1", false);
    layout->addWidget(pnlOperacoes);

    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());

    nucleo_.vCodigoEmpresa = codigoEmpresa;
    nucleo_.vSequencialPedido = double(sequencialPedido);
    nucleo_.log().setOuvinte([this](const LinhaLog& linha) { pintaLinha(linha); });
}

TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() { nucleo_.log().setOuvinte({}); }

// Painted at once: the wait lets windows repaint and holds the user's input, as a call's does.
void TF_IntegracaoMonitoramentoViagens::pintaLinha(const LinhaLog& linha) {
    QTextCharFormat formato;
    formato.setForeground(linha.cor == Cor::Preto      ? QColor(Qt::black)
                          : linha.cor == Cor::Vermelho ? QColor(Qt::red)
                          : linha.cor == Cor::Verde    ? QColor(Qt::darkGreen)
                                                       : palette().color(QPalette::Highlight));
    formato.setFontWeight(linha.cor == Cor::Preto ? QFont::Normal : QFont::Bold);
    QTextCursor cursor(memoRetorno->document());
    cursor.movePosition(QTextCursor::End);
    if (!memoRetorno->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(linha.texto, formato);
    memoRetorno->setTextCursor(cursor);
    memoRetorno->ensureCursorVisible();
    platform::ui::dialogs().progressLine(nomeCor(linha.cor), linha.texto);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_IntegracaoMonitoramentoViagens::FormShow() { nucleo_.abrirParametros(); }

void TF_IntegracaoMonitoramentoViagens::ocultaPaineisViagem() {
    pnlRomaneio->hide();
    pnlOperacoes->hide();
}

void TF_IntegracaoMonitoramentoViagens::mostra() {
    FormShow();
    platform::ui::dialogs().showModeless(*this);
}

void TF_IntegracaoMonitoramentoViagens::oculta() { hide(); }

void TF_IntegracaoMonitoramentoViagens::mostraModal() {
    FormShow();
    platform::ui::dialogs().showModal(*this);
}

monitoring::PedidoTelaRoteirizacao TF_IntegracaoMonitoramentoViagens::pedidoTela() const {
    const LeituraTelaRoteirizacao* tela = dynamic_cast<const LeituraTelaRoteirizacao*>(parentWidget());
    if (!tela)
        tela = F_IntegracaoPedidosRoteirizacao;
    if (!tela)
        throw platform::Error(QStringLiteral(
            "A tela de integração de pedidos com o roteirizador não está aberta; o pedido a enviar não pode ser lido."));
    const platform::db::Query& pedidos = tela->pedidoAtual();
    if (!pedidos.Active() || pedidos.IsEmpty())
        return {};
    return {pedidos.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsFloat(),
            pedidos.FieldByName(QStringLiteral("DESCRICAO_TIPO_CLIENTE")).AsString()};
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick() {
    pedidoTela();  // no route screen: stop before any request
    executando_ = true;
    const auto fim = qScopeGuard([this] { executando_ = false; });
    nucleo_.executarEntrada(QStringLiteral("Envia Pedido"), [this] {
        envio_.OperacaoEnviaPedido(nucleo_.Q_Parametros().layout_integracao, nucleo_.vIdApi);
    });
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick() { recusaMonitoramentoIndisponivel(); }
void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick() { recusaMonitoramentoIndisponivel(); }

// Not closed under a running entry.
void TF_IntegracaoMonitoramentoViagens::closeEvent(QCloseEvent* event) {
    if (executando_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TF_IntegracaoMonitoramentoViagens::reject() {
    if (!executando_)
        QDialog::reject();
}

void registraIntegracaoMonitoramentoViagens() {
    defineFabricaMonitoramentoViagens([](QWidget* dono, int codigoEmpresa, qint64 sequencialPedido) {
        return std::make_unique<TF_IntegracaoMonitoramentoViagens>(dono, codigoEmpresa, sequencialPedido);
    });
}
