/*
 * Holds a common base form and two concrete forms that recalculate client debt figures through a
 * database package. The base builds the client row and the busy panel and fixes the sequence of a
 * run: check the dates, show the panel, make the call, hide the panel, report the end. The derived
 * forms add their date row above the client row and supply confereDatas() and chama(). Each show
 * event reaches the virtual FormShow(), where the base reads the server's date into hoje_ before
 * the derived form sets its default dates from it.
 */
#include "U_ParametrosVendaDetalheReprocessar.h"

#include "C_PesquisaGlobalXE.h"
#include "U_Global_Library.h"
#include "U_RotinasBancoXE.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "ui/date_edit.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ui::dialogs;

namespace {

constexpr auto kClientes = R"(SELECT CODIGO_CLIENTE AS "Código", RAZAO_SOCIAL AS "Razão Social", NOME_FANTAZIA AS "Fantasia"
  FROM TARVO_FIN.CLIENTE
 ORDER BY CODIGO_CLIENTE)";

const QString kTodos = QStringLiteral("<Todos>");

// The package receives plain days: the 5th is bound as the 5th at 00:00, for the end of a period
// too.
QDateTime meiaNoite(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

}  // namespace

// The result is two weekdays back, counting Monday to Friday and no holidays. From a Monday, four
// days back is Thursday; from a Tuesday, four back is Friday; from a Sunday, three back is
// Thursday; from a Saturday, two back is Thursday. It therefore never falls on a weekend.
QDate primeiraDataMaiorAcumulo(const QDate& dia) {
    switch (dia.dayOfWeek()) {
    case Qt::Sunday:
        return dia.addDays(-3);
    case Qt::Monday:
    case Qt::Tuesday:
        return dia.addDays(-4);
    default:
        return dia.addDays(-2);
    }
}

TF_ParametrosVendaDetalheReprocessar::TF_ParametrosVendaDetalheReprocessar(QWidget* parent)
    : TCF_Single_FormXE(parent) {
    B_OK = adicionaBotao(QStringLiteral("B_OK"), QStringLiteral("&Reprocessar"), QStringLiteral("Fechar a janela"));
    adicionaNaToolBar(B_Sair);
    connect(B_OK, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_OKClick(); }));

    auto* linhaCliente = new QWidget(areaCliente());
    auto* h = new QHBoxLayout(linhaCliente);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Cliente"), linhaCliente));
    edtClienteMac = new QLineEdit(QStringLiteral("0"), linhaCliente);
    edtClienteMac->setObjectName(QStringLiteral("edtClienteMac"));
    // Typing is limited to whole numbers up to eight digits. An emptied field is still possible,
    // and toLongLong() reads it as 0, the code for all clients.
    edtClienteMac->setValidator(new QIntValidator(0, 99999999, edtClienteMac));
    edtClienteMac->installEventFilter(this);
    h->addWidget(edtClienteMac);
    btn_ClienteMac = new QToolButton(linhaCliente);
    btn_ClienteMac->setObjectName(QStringLiteral("btn_ClienteMac"));
    btn_ClienteMac->setText(QStringLiteral("..."));
    // Without a focus policy the click does not take the focus from the editor, so a half-typed
    // code is not looked up just before the search opens.
    btn_ClienteMac->setFocusPolicy(Qt::NoFocus);
    connect(btn_ClienteMac, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btn_ClienteMacClick(); }));
    h->addWidget(btn_ClienteMac);
    lblClienteMac = new QLabel(kTodos, linhaCliente);
    lblClienteMac->setObjectName(QStringLiteral("lblClienteMac"));
    h->addWidget(lblClienteMac, 1);
    auto* corpo = layoutDatas();
    corpo->addWidget(linhaCliente);
    corpo->addStretch(1);

    // The panel's parent is the form and it belongs to no layout, so it can lie over the other
    // controls; B_OKClick centres it on each run.
    pnlReprocesso = new QLabel(QStringLiteral("Reprocessando, aguarde..."), this);
    pnlReprocesso->setObjectName(QStringLiteral("pnlReprocesso"));
    pnlReprocesso->setAlignment(Qt::AlignCenter);
    pnlReprocesso->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlReprocesso->setAutoFillBackground(true);
    QPalette branco = pnlReprocesso->palette();
    branco.setColor(QPalette::Window, Qt::white);
    pnlReprocesso->setPalette(branco);
    pnlReprocesso->resize(220, 40);
    pnlReprocesso->hide();
}

// The base constructor makes the first call and creates the layout. The derived constructors then
// get the same layout and insert their dates at position 0, above the client.
QVBoxLayout* TF_ParametrosVendaDetalheReprocessar::layoutDatas() {
    if (auto* l = qobject_cast<QVBoxLayout*>(areaCliente()->layout()))
        return l;
    return new QVBoxLayout(areaCliente());
}

void TF_ParametrosVendaDetalheReprocessar::showEvent(QShowEvent* event) {
    TCF_Single_FormXE::showEvent(event);
    platform::ui::guarded(this, [this] { FormShow(); })();
}

// F3 is consumed because it stands for the search button. The loss of focus is only observed and
// goes on to the editor, which needs it for its own state.
bool TF_ParametrosVendaDetalheReprocessar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtClienteMac) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            btn_ClienteMac->click();
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            platform::ui::guarded(this, [this] { edtClienteMacExit(); })();
    }
    return TCF_Single_FormXE::eventFilter(watched, event);
}

// The limits come from the database server's day, so a wrong workstation clock does not move them.
void TF_ParametrosVendaDetalheReprocessar::FormShow() { hoje_ = DataServidor().date(); }

QVariant TF_ParametrosVendaDetalheReprocessar::cliente() const { return edtClienteMac->text().toLongLong(); }

// A null result means nothing was chosen and leaves the code as it was. After setText() the name
// is looked up explicitly, since changing the text by code causes no loss of focus.
void TF_ParametrosVendaDetalheReprocessar::btn_ClienteMacClick() {
    edtClienteMac->setFocus(Qt::OtherFocusReason);
    const QVariant valor = F_PesquisaGlobalXE->Open(QString::fromUtf8(kClientes), 1, 2, 3, pgWordSearch, {});
    if (valor.isNull())
        return;
    edtClienteMac->setText(QString::number(valor.toLongLong()));
    edtClienteMacExit();
}

// Code 0 needs no query. For a code without a client ConsultaValor gives a null value, whose text
// is empty, so the label goes blank.
void TF_ParametrosVendaDetalheReprocessar::edtClienteMacExit() {
    const qint64 codigo = edtClienteMac->text().toLongLong();
    if (codigo == 0) {
        lblClienteMac->setText(kTodos);
        return;
    }
    lblClienteMac->setText(
        ConsultaValor(QStringLiteral("TARVO_FIN.CLIENTE"), QStringLiteral("NOME_FANTAZIA"), QStringLiteral("CODIGO_CLIENTE"), {},
                      codigo)
            .toString());
}

void TF_ParametrosVendaDetalheReprocessar::B_OKClick() {
    // Clearing the focus makes the client editor run its exit handling, so the label matches the
    // typed code before the run starts.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    // A refused date throws here, before the panel is shown and before the database is called.
    confereDatas(hoje_);
    pnlReprocesso->move((width() - pnlReprocesso->width()) / 2, (height() - pnlReprocesso->height()) / 2);
    pnlReprocesso->show();
    pnlReprocesso->raise();
    // The call below blocks the event loop, so the panel has to be painted immediately; a queued
    // update would only appear after the work was done.
    pnlReprocesso->repaint();
    {
        // The guard hides the panel even when chama() throws, and the inner block ends before the
        // closing message so that the panel is gone by then.
        const auto esconde = qScopeGuard([this] { pnlReprocesso->hide(); });
        chama();
    }
    dialogs().information(mensagens::ReprocessamentoConcluido);
}

TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::TF_ParametrosVendaDetalheReprocessarMaiorAcumulo(QWidget* parent)
    : TF_ParametrosVendaDetalheReprocessar(parent) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheReprocessarMaiorAcumulo"));
    setWindowTitle(QStringLiteral("Reprocessar Maior Acúmulo"));
    auto* linha = new QWidget(areaCliente());
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto* periodo = new QLabel(QStringLiteral("Período"), linha);
    QFont negrito = periodo->font();
    negrito.setBold(true);
    periodo->setFont(negrito);
    h->addWidget(periodo);
    edtDataInicial = new platform::ui::DateEdit(linha);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    h->addWidget(edtDataInicial);
    h->addWidget(new QLabel(QStringLiteral("até"), linha));
    edtDataFinal = new platform::ui::DateEdit(linha);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    h->addWidget(edtDataFinal);
    h->addStretch(1);
    layoutDatas()->insertWidget(0, linha);
}

// The base must run first because it sets hoje_. If today is Monday the 11th, both dates become
// Thursday the 7th.
void TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::FormShow() {
    TF_ParametrosVendaDetalheReprocessar::FormShow();
    edtDataInicial->setDate(primeiraDataMaiorAcumulo(hoje_));
    edtDataFinal->setDate(edtDataInicial->date());
}

// Both dates must lie before today; today itself is refused. Abort ends the run after the message.
void TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::confereDatas(const QDate& hoje) {
    if (edtDataInicial->date() >= hoje || edtDataFinal->date() >= hoje) {
        dialogs().information(mensagens::ReprocessarPeriodo);
        throw platform::Abort();
    }
}

void TF_ParametrosVendaDetalheReprocessarMaiorAcumulo::chama() {
    Global_Library->DBXConnection().execute(
        QStringLiteral("BEGIN TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_ACUMULO_CLIENTE(:CLIENTE, :DATA_INICIO, :DATA_FIM); END;"),
        {{QStringLiteral("CLIENTE"), cliente()},
         {QStringLiteral("DATA_INICIO"), meiaNoite(edtDataInicial->date())},
         {QStringLiteral("DATA_FIM"), meiaNoite(edtDataFinal->date())}});
}

TF_ParametrosVendaDetalheReprocessarMaiorExposicao::TF_ParametrosVendaDetalheReprocessarMaiorExposicao(QWidget* parent)
    : TF_ParametrosVendaDetalheReprocessar(parent) {
    setObjectName(QStringLiteral("F_ParametrosVendaDetalheReprocessarMaiorExposicao"));
    setWindowTitle(QStringLiteral("Reprocessar Maior Exposição Cliente"));
    auto* linha = new QWidget(areaCliente());
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Data Base"), linha));
    edtDataBase = new platform::ui::DateEdit(linha);
    edtDataBase->setObjectName(QStringLiteral("edtDataBase"));
    h->addWidget(edtDataBase);
    h->addStretch(1);
    layoutDatas()->insertWidget(0, linha);
}

void TF_ParametrosVendaDetalheReprocessarMaiorExposicao::FormShow() {
    TF_ParametrosVendaDetalheReprocessar::FormShow();
    edtDataBase->setDate(hoje_);
}

// Unlike the accumulation form, this one accepts today, its own default, and refuses only later
// days.
void TF_ParametrosVendaDetalheReprocessarMaiorExposicao::confereDatas(const QDate& hoje) {
    if (edtDataBase->date() > hoje) {
        dialogs().information(mensagens::ReprocessarDataMaior);
        throw platform::Abort();
    }
}

void TF_ParametrosVendaDetalheReprocessarMaiorExposicao::chama() {
    Global_Library->DBXConnection().execute(
        QStringLiteral("BEGIN TARVO_FIN.PKG_CLIENTE_ACUMULO_DEBITO.CALCULA_MAIOR_EXPOSICAO(:CLIENTE, :DATA_BASE); END;"),
        {{QStringLiteral("CLIENTE"), cliente()}, {QStringLiteral("DATA_BASE"), meiaNoite(edtDataBase->date())}});
}
