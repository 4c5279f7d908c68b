/*
 * Shows the progress of trip-monitoring operations in a coloured log and starts those operations,
 * from its own buttons or from calls by the route screen. FormShow loads the company's parameters,
 * and the operations then take the layout and API id from the shared core, nucleo_. Their log
 * lines come back through a listener that paints them at once and lets pending events run. Because
 * events run in the middle of an operation, the flag executando_ keeps the form from being closed
 * until it ends. A text call can also open the form and queue the cancellation of a route.
 */
#include "U_IntegracaoMonitoramentoViagens.h"

#include "U_IntegracaoPedidosRoteirizacao.h"

#include "library_frame.h"

#include "core/error.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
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
#include <QTimer>
#include <QVBoxLayout>

using monitoring::Cor;
using monitoring::LinhaLog;

namespace {

// The colour's name as progressLine receives it. There is no default case, so a compiler can warn
// when a new Cor is not handled; a value outside the enum gives an empty name.
QString nomeCor(Cor cor) {
    switch (cor) {
    case Cor::Preto: return QStringLiteral("black");
    case Cor::Vermelho: return QStringLiteral("red");
    case Cor::Verde: return QStringLiteral("green");
    case Cor::Destaque: return QStringLiteral("highlight");
    }
    return {};
}

// A hidden button is still a child of `pai`, so it has an owner and can be found by name, but it
// stays out of the layout.
QPushButton* botao(QWidget* pai, QLayout* layout, const char* nome, const char* texto, bool visivel = true) {
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QString::fromUtf8(nome));
    b->setVisible(visivel);
    if (visivel)
        layout->addWidget(b);
    return b;
}

// A header value: navy bold 9-point Tahoma.
QLabel* valorCabecalho(QWidget* pai, const char* nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromUtf8(nome));
    QFont fonte(QStringLiteral("Tahoma"), 9);
    fonte.setBold(true);
    l->setFont(fonte);
    QPalette azul = l->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(azul);
    return l;
}

// A closed or empty query gives an empty text, so a header without a trip shows blank labels
// instead of failing on a field.
QString texto(const platform::db::Query& q, const char* campo) {
    return q.Active() && !q.IsEmpty() ? q.FieldByName(QString::fromUtf8(campo)).AsString() : QString();
}

}  // namespace

// The operation objects are built on nucleo_, so it must stay declared before them in the class.
// The two lambdas read the route screen only when an operation calls them, so the form can be
// built while that screen is absent.
TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(QWidget* owner, int codigoEmpresa,
                                                                     qint64 sequencialPedido)
    : QDialog(owner),
      envio_(nucleo_, [this] { return pedidoTela(); }),
      painel_(nucleo_),
      carga_(nucleo_, [this] { return veiculoTela(); }),
      importacao_(nucleo_),
      cancelamento_(nucleo_) {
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
    auto* cabecalho = new QGridLayout(pnlRomaneio);
    dbRomaneio = valorCabecalho(pnlRomaneio, "dbRomaneio");
    dbCodTransportador = valorCabecalho(pnlRomaneio, "dbCodTransportador");
    dbTransportador = valorCabecalho(pnlRomaneio, "dbTransportador");
    dbPlaca = valorCabecalho(pnlRomaneio, "dbPlaca");
    cabecalho->addWidget(new QLabel(QStringLiteral("Romaneio:"), pnlRomaneio), 0, 0);
    cabecalho->addWidget(dbRomaneio, 0, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Transportador:"), pnlRomaneio), 1, 0);
    cabecalho->addWidget(dbCodTransportador, 1, 1);
    cabecalho->addWidget(dbTransportador, 1, 2);
    cabecalho->addWidget(new QLabel(QStringLiteral("Placa:"), pnlRomaneio), 2, 0);
    cabecalho->addWidget(dbPlaca, 2, 1);
    cabecalho->setColumnStretch(2, 1);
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
    // The log takes all the spare height; the panels above and below it are fixed at 87 and 71
    // pixels.
    layout->addWidget(pnlProgresso, 1);

    pnlOperacoes = new QFrame(this);
    pnlOperacoes->setObjectName(QStringLiteral("pnlOperacoes"));
    pnlOperacoes->setFixedHeight(71);
    auto* operacoes = new QHBoxLayout(pnlOperacoes);
    operacoes->addWidget(new QLabel(QStringLiteral("Operações"), pnlOperacoes));
    operacoes->addStretch();
    btn_Envia = botao(pnlOperacoes, operacoes, "btn_Envia", "Envia");
    btnCorrige = botao(pnlOperacoes, operacoes, "btnCorrige", "Resolve");
    btnCancela = botao(pnlOperacoes, operacoes, "btnCancela", "Cancela");
    btnEnviaCarga = botao(pnlOperacoes, operacoes, "btnEnviaCarga", "Envia Carga", false);
    btnProcessaRetorno = botao(pnlOperacoes, operacoes, "btnProcessaRetorno", "Processa Retorno", false);
    btnCancelaRota = botao(pnlOperacoes, operacoes, "btnCancelaRota", "Cancelar Rotas", false);
    btnEnviaPedidos = botao(pnlOperacoes, operacoes, "btnEnviaPedidos", "Envia Pedidos", false);
    Button1 = botao(pnlOperacoes, operacoes, "Button1", "Button1", false);
    layout->addWidget(pnlOperacoes);
    using platform::ui::guarded;
    // Only the trip panel's three buttons are connected. Sending orders or a load, processing the
    // return and cancelling a route start by calling their click methods directly.
    connect(btn_Envia, &QPushButton::clicked, this, guarded(this, [this] { btn_EnviaClick(); }));
    connect(btnCorrige, &QPushButton::clicked, this, guarded(this, [this] { btnCorrigeClick(); }));
    connect(btnCancela, &QPushButton::clicked, this, guarded(this, [this] { btnCancelaClick(); }));

    // Needs the size set by resize above. With an available area of 1920 x 1040 at the origin, the
    // centre is (959, 519), the form's own is (404, 233), and the form moves to (555, 286).
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());

    nucleo_.vCodigoEmpresa = codigoEmpresa;
    nucleo_.vSequencialPedido = double(sequencialPedido);
    // Comes after the widgets are built, because pintaLinha writes to memoRetorno.
    nucleo_.log().setOuvinte([this](const LinhaLog& linha) { pintaLinha(linha); });
}

// Detaches the listener while the form is still whole: it captures `this`, and a line logged
// during the members' destruction would otherwise paint on a form being torn down.
TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() { nucleo_.log().setOuvinte({}); }

// Painted at once: the wait lets windows repaint and holds the user's input, as a call's does.
void TF_IntegracaoMonitoramentoViagens::pintaLinha(const LinhaLog& linha) {
    QTextCharFormat formato;
    // Black, red and green are fixed colours; what remains, Destaque, follows the palette's
    // highlight. Lines other than black are also bold.
    formato.setForeground(linha.cor == Cor::Preto      ? QColor(Qt::black)
                          : linha.cor == Cor::Vermelho ? QColor(Qt::red)
                          : linha.cor == Cor::Verde    ? QColor(Qt::darkGreen)
                                                       : palette().color(QPalette::Highlight));
    formato.setFontWeight(linha.cor == Cor::Preto ? QFont::Normal : QFont::Bold);
    QTextCursor cursor(memoRetorno->document());
    cursor.movePosition(QTextCursor::End);
    // A new block is opened only when there is text already; otherwise the log would begin with a
    // blank line.
    if (!memoRetorno->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(linha.texto, formato);
    // The insertion used a separate cursor, so the widget's own must be moved to the end before
    // ensureCursorVisible can scroll to the new line.
    memoRetorno->setTextCursor(cursor);
    memoRetorno->ensureCursorVisible();
    platform::ui::dialogs().progressLine(nomeCor(linha.cor), linha.texto);
    // Clicks and keys stay queued, but timers and other events do run here, in the middle of an
    // operation. Code they reach must cope with that.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_IntegracaoMonitoramentoViagens::FormShow() {
    // Must come first: the layout read below belongs to the parameters this call opens.
    nucleo_.abrirParametros();
    const QString& layout = nucleo_.Q_Parametros().layout_integracao;
    // Layout "X" with vForm "Faturamento" opens the header, "X" with another form skips it and
    // leaves the labels as they are, and other layouts open it whatever the form.
    if (layout != QLatin1String("X") || nucleo_.vForm == QLatin1String("Faturamento")) {
        painel_.abrirCabecalho(layout);
        mostraCabecalho();
    }
}

// Reads the query that abrirCabecalho opens, so it is called after it. Layout "P" takes the
// driver's code from CODIGO_MOTORISTA, the others from ID_ENTIDADE_MOTORISTA.
void TF_IntegracaoMonitoramentoViagens::mostraCabecalho() {
    const auto& q = painel_.Q_Romaneio;
    const bool pathfind = nucleo_.Q_Parametros().layout_integracao == QLatin1String("P");
    dbRomaneio->setText(texto(q, "SEQUENCIAL_ROMANEIO"));
    dbCodTransportador->setText(texto(q, pathfind ? "CODIGO_MOTORISTA" : "ID_ENTIDADE_MOTORISTA"));
    dbTransportador->setText(texto(q, "NOME"));
    dbPlaca->setText(texto(q, "PLACA_VEICULO"));
}

// Shared body of the three panel buttons, which differ only in the action's name and the
// PainelViagem member they pass. Layout and API id are read when the operation runs, not when the
// button is clicked, and the operation's returned text is not used.
void TF_IntegracaoMonitoramentoViagens::executaPainel(const QString& acao,
                                                      QString (monitoring::PainelViagem::*operacao)(const QString&, double)) {
    executaEntrada(acao, [this, operacao] {
        (painel_.*operacao)(nucleo_.Q_Parametros().layout_integracao, nucleo_.vIdApi);
    });
}

void TF_IntegracaoMonitoramentoViagens::btn_EnviaClick() {
    executaPainel(QStringLiteral("Envia"), &monitoring::PainelViagem::OperacaoEnvia);
}

void TF_IntegracaoMonitoramentoViagens::btnCorrigeClick() {
    executaPainel(QStringLiteral("Resolve"), &monitoring::PainelViagem::OperacaoResolve);
}

void TF_IntegracaoMonitoramentoViagens::btnCancelaClick() {
    // Asked before executaPainel, so a refusal starts nothing and does not touch executando_.
    if (!platform::ui::dialogs().confirm(QStringLiteral("Atenção! Confirma o cancelamento?!")))
        return;
    executaPainel(QStringLiteral("Cancela"), &monitoring::PainelViagem::OperacaoCancela);
}

// Leaves only the progress log for callers that do not work on a trip.
void TF_IntegracaoMonitoramentoViagens::ocultaPaineisViagem() {
    pnlRomaneio->hide();
    pnlOperacoes->hide();
}

void TF_IntegracaoMonitoramentoViagens::mostra() {
    // Parameters and header are loaded before the form appears; if that throws, the form is not
    // shown.
    FormShow();
    platform::ui::dialogs().showModeless(*this);
}

void TF_IntegracaoMonitoramentoViagens::oculta() { hide(); }

void TF_IntegracaoMonitoramentoViagens::mostraModal() {
    FormShow();
    platform::ui::dialogs().showModal(*this);
}

// The parent is tried first, through a cast to the reading interface. A form opened by
// abrePainelViagem has no parent, so the cast gives null and the global route screen is used if
// there is one.
const LeituraTelaRoteirizacao& TF_IntegracaoMonitoramentoViagens::tela() const {
    const LeituraTelaRoteirizacao* tela = dynamic_cast<const LeituraTelaRoteirizacao*>(parentWidget());
    if (!tela)
        tela = F_IntegracaoPedidosRoteirizacao;
    if (!tela)
        throw platform::Error(QStringLiteral(
            "A tela de integração de pedidos com o roteirizador não está aberta; os seus dados não podem ser lidos."));
    return *tela;
}

monitoring::PedidoTelaRoteirizacao TF_IntegracaoMonitoramentoViagens::pedidoTela() const {
    const platform::db::Query& pedidos = tela().pedidoAtual();
    // A screen without a current order gives an empty value, not an error; only the absence of the
    // screen itself throws, from tela().
    if (!pedidos.Active() || pedidos.IsEmpty())
        return {};
    return {pedidos.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsFloat(),
            pedidos.FieldByName(QStringLiteral("DESCRICAO_TIPO_CLIENTE")).AsString()};
}

double TF_IntegracaoMonitoramentoViagens::veiculoTela() const {
    const platform::db::Query* veiculos = tela().veiculoAtual();
    // Stricter than pedidoTela: a load cannot go without its vehicle, so a missing or empty list
    // throws.
    if (!veiculos || veiculos->IsEmpty())
        throw platform::Error(QStringLiteral(
            "A lista de veículos da tela de integração não está aberta; o veículo a enviar não pode ser lido."));
    return veiculos->FieldByName(QStringLiteral("CODIGO")).AsFloat();
}

// The guard clears the flag on a throw as well; otherwise one failed operation would leave a form
// that refuses to close. closeEvent and reject see the flag because pintaLinha lets events run
// during the operation.
void TF_IntegracaoMonitoramentoViagens::executaEntrada(const QString& acao, const std::function<void()>& operacao) {
    executando_ = true;
    const auto fim = qScopeGuard([this] { executando_ = false; });
    nucleo_.executarEntrada(acao, operacao);
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick() {
    // Called for its exception alone; envio_ gets the order through the lambda given to it in the
    // constructor.
    pedidoTela();  // no route screen: stop before any request
    executaEntrada(QStringLiteral("Envia Pedido"), [this] {
        envio_.OperacaoEnviaPedido(nucleo_.Q_Parametros().layout_integracao, nucleo_.vIdApi);
    });
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick() {
    veiculoTela();  // no vehicles list: stop before any request
    executaEntrada(QStringLiteral("Envia Carga"), [this] {
        carga_.OperacaoEnviaCarga(nucleo_.Q_Parametros().layout_integracao, nucleo_.vIdApi);
    });
}

void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick() {
    // Taken from the route screen before the operation starts, so tela() throws here when no such
    // screen is open and nothing is requested.
    importacao_.fretePadrao = tela().parametros().FieldByName(QStringLiteral("FRETE_PADRAO")).Value();
    executaEntrada(QStringLiteral("Processa Retorno"), [this] {
        importacao_.OperacaoRoteirizadorRetorno(nucleo_.Q_Parametros().layout_integracao, nucleo_.vIdApi);
    });
}

// Needs no route screen. The route is the one in cancelamento_.vidRetornoRoteirizador, which the
// caller must set beforehand.
void TF_IntegracaoMonitoramentoViagens::btnCancelaRotaClick() {
    executaEntrada(QStringLiteral("Cancela Rota"), [this] {
        cancelamento_.OperacaoRoteirizadorCancelaRotas(nucleo_.Q_Parametros().layout_integracao, nucleo_.vIdApi);
    });
}

// Not closed under a running entry.
void TF_IntegracaoMonitoramentoViagens::closeEvent(QCloseEvent* event) {
    if (executando_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject and the window's close button through closeEvent, so both
// need the test.
void TF_IntegracaoMonitoramentoViagens::reject() {
    if (!executando_)
        QDialog::reject();
}

// Reads the lines in any order and stops at the first bad one. A repeated name overwrites the
// earlier value. The line " romaneio = 4512" is trimmed, split at the first '=' and stored as
// romaneio 4512.
ChamadaPainelViagem lerChamadaPainelViagem(const QByteArray& linhas) {
    ChamadaPainelViagem chamada;
    bool empresa = false, romaneio = false;
    for (const QString& bruta : QString::fromUtf8(linhas).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty())
            continue;
        // Without '=' the index is -1: left(-1) returns the whole line as the name and the value
        // is empty. `ok` then starts false, so even a bare FORM is refused.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        const QString nome = linha.left(igual).trimmed().toUpper();
        const QString valor = igual < 0 ? QString() : linha.mid(igual + 1).trimmed();
        bool ok = igual >= 0;
        if (nome == QLatin1String("EMPRESA")) {
            chamada.empresa = valor.toInt(&ok);
            // Separate flags record that a value was given, because the field's default of 0 could
            // not be told from EMPRESA=0.
            empresa = ok;
        } else if (nome == QLatin1String("ROMANEIO")) {
            chamada.romaneio = valor.toLongLong(&ok);
            romaneio = ok;
        } else if (nome == QLatin1String("FORM")) {
            // Text needs no conversion, so "FORM=" is accepted and replaces the default with an
            // empty name.
            chamada.form = valor;
        } else if (nome == QLatin1String("ROTA")) {
            chamada.rota = valor.toDouble(&ok);
        } else {
            ok = false;
        }
        if (!ok)
            throw platform::Error(QStringLiteral("Linha inválida na chamada do monitoramento de viagens: %1").arg(linha));
    }
    if (!empresa || !romaneio)
        throw platform::Error(QStringLiteral("A chamada do monitoramento de viagens precisa das linhas EMPRESA e ROMANEIO."));
    return chamada;
}

void abrePainelViagem(const ChamadaPainelViagem& chamada, bool Modal) {
    auto form = std::make_unique<TF_IntegracaoMonitoramentoViagens>(nullptr, chamada.empresa, 0);
    // Trip and form name are set before FormShow, which tests vForm to decide on the header.
    form->nucleo().vSequencialRomaneio = double(chamada.romaneio);
    form->nucleo().vForm = chamada.form;
    form->FormShow();
    if (chamada.rota) {
        // Once the form shows, as the caller that cancels a route does.
        form->cancelamentoRotas().vidRetornoRoteirizador = *chamada.rota;
        auto* alvo = form.get();
        // A zero timer runs the cancellation from the event loop, and it is queued before the form
        // is shown so that a modal loop can run it too. With the form as context, the call is
        // dropped if the form is destroyed first.
        QTimer::singleShot(0, alvo, platform::ui::guarded(alvo, [alvo] { alvo->btnCancelaRotaClick(); }));
    }
    // Ownership leaves the unique_ptr here; until this point an exception destroys the form.
    ExibeFormulario(form.release(), Modal);
}

// The factory passes `dono` on as the form's parent, which is where tela() first looks for the
// route screen.
void registraIntegracaoMonitoramentoViagens() {
    defineFabricaMonitoramentoViagens([](QWidget* dono, int codigoEmpresa, qint64 sequencialPedido) {
        return std::make_unique<TF_IntegracaoMonitoramentoViagens>(dono, codigoEmpresa, sequencialPedido);
    });
}
