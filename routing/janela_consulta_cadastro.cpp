/*
 * Runs the registry query for one document and lets the user pick which address to keep.
 * ConsultaNovoCNPJ stores the request in the TF_SEFAZ object and shows the window modally; the
 * window reads the request from there and writes Resultado and the chosen address back to it.
 * B_ProsseguirClick queries the registry, validaCep may then change Resultado, and that value
 * decides between the result panel and the question about a new query. B_ConfirmarClick closes the
 * window after applying the choice.
 */
#include "janela_consulta_cadastro.h"

#include "U_CEP.h"
#include "U_SEFAZ.h"

#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Street, district and city separated by blanks, then "-" and the state; blanks left out.
QString enderecoEmLinha(const QStringList& partes, const QString& uf) {
    // Blank parts are dropped so that no double blanks appear: "Rua A", "" and "Centro" with "SP"
    // give "Rua A Centro - SP".
    QStringList cheias;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty())
            cheias << p.trimmed();
    return cheias.join(QLatin1Char(' ')) + QStringLiteral(" - ") + uf;
}

}  // namespace

const QStringList& JanelaConsultaCadastro::estados() {
    // Built once, on the first call. The combo box takes this order, so "AC" is selected when the
    // window opens.
    static const QStringList todos = QStringLiteral(
        "AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO").split(QLatin1Char(' '));
    return todos;
}

JanelaConsultaCadastro::JanelaConsultaCadastro(TF_SEFAZ& sefaz, QWidget* owner) : QDialog(owner), sefaz_(sefaz) {
    setObjectName(QStringLiteral("F_SEFAZ"));
    setWindowTitle(QStringLiteral("Consulta Cadastro"));

    cmbUF = new QComboBox(this);
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    cmbUF->addItems(estados());
    // A list only: typed keys pick nothing.
    cmbUF->installEventFilter(this);
    lblDocumento = new QLabel(this);
    edDocumento = new QLineEdit(this);
    edDocumento->setObjectName(QStringLiteral("edDocumento"));
    edDocumento->setReadOnly(true);
    LProgresso = new QLabel(
        QStringLiteral("Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\"."), this);
    LProgresso->setObjectName(QStringLiteral("LProgresso"));
    LProgresso->setWordWrap(true);
    B_Prosseguir = new QPushButton(QStringLiteral("&Prosseguir"), this);
    B_Prosseguir->setObjectName(QStringLiteral("B_Prosseguir"));

    // What depends on an answer sits in one panel, so that mostraResultado can show or hide it in
    // a single step.
    pnlResultado = new QGroupBox(this);
    pnlResultado->setObjectName(QStringLiteral("pnlResultado"));
    lblNome = new QLabel(pnlResultado);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    R_endereco1 = new QRadioButton(pnlResultado);
    R_endereco1->setObjectName(QStringLiteral("R_endereco1"));
    R_endereco2 = new QRadioButton(pnlResultado);
    R_endereco2->setObjectName(QStringLiteral("R_endereco2"));
    lblCep = new QLabel(pnlResultado);
    lblCep->setObjectName(QStringLiteral("lblCep"));
    B_Confirmar = new QPushButton(QStringLiteral("C&onfirmar"), pnlResultado);
    B_Confirmar->setObjectName(QStringLiteral("B_Confirmar"));
    auto* painel = new QVBoxLayout(pnlResultado);
    painel->addWidget(lblNome);
    painel->addWidget(R_endereco1);
    painel->addWidget(R_endereco2);
    painel->addWidget(lblCep);
    painel->addWidget(B_Confirmar, 0, Qt::AlignRight);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("UF"), cmbUF);
    campos->addRow(lblDocumento, edDocumento);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(campos);
    layout->addWidget(LProgresso);
    layout->addWidget(B_Prosseguir, 0, Qt::AlignRight);
    layout->addWidget(pnlResultado);

    connect(B_Prosseguir, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { B_ProsseguirClick(); }));
    connect(B_Confirmar, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { B_ConfirmarClick(); }));
}

// The callback set in B_ProsseguirClick holds a pointer to this window, while the TF_SEFAZ object
// lives on. Without the reset a later query would write to a destroyed label.
JanelaConsultaCadastro::~JanelaConsultaCadastro() { sefaz_.LProgresso = nullptr; }

// Swallows keys that carry a printable character, the blank included, before the combo box can
// search by them. Arrows have no text, and Tab or Enter carry control characters, so they still
// work.
bool JanelaConsultaCadastro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbUF && event->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent*>(event)->text();
        if (!texto.isEmpty() && texto.at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void JanelaConsultaCadastro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Going on would hide a result already on display.
    if (event->spontaneous())
        return;
    lblDocumento->setText(NomeDocumento(sefaz_.TipoDocumento));
    edDocumento->setText(sefaz_.Documento);
    mostraResultado(false);
}

// The form shrinks by the result panel while it is hidden (the layout fixes the size).
void JanelaConsultaCadastro::mostraResultado(bool visivel) { pnlResultado->setVisible(visivel); }

void JanelaConsultaCadastro::B_ProsseguirClick() {
    // Set before the query so that its progress texts reach the label. Events are processed to
    // repaint at once, but without user input, so a second click cannot start another query inside
    // this one.
    sefaz_.LProgresso = [this](const QString& texto) {
        LProgresso->setText(texto);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Hides the answer of an earlier query while the new one runs.
    mostraResultado(false);
    sefaz_.Resultado = sefaz_.ConsultaCNPJ(sefaz_.CodigoEmpresa, sefaz_.Documento, cmbUF->currentText());
    const TXMLCadastro& c = sefaz_.XMLCadastro;
    lblNome->setText(c.Nome);
    R_endereco1->setText(enderecoEmLinha({c.Endereco, c.Numero, c.Bairro, c.Cidade}, c.UF));
    // The registry's address is the default, also after an earlier query in which the other one
    // was picked.
    R_endereco1->setChecked(true);
    R_endereco2->setText(QString());
    // An earlier query may have disabled this option because its CEP was not found.
    R_endereco2->setEnabled(true);
    lblCep->setText(c.CEP);
    // The CEP is checked just for these two results; others go straight to the decision below.
    if (sefaz_.Resultado == TF_SEFAZ::kHabilitado || sefaz_.Resultado == TF_SEFAZ::kNaoHabilitado)
        validaCep();

    // Read after validaCep, which may have replaced the result. A 3 set there for an unknown CEP
    // still opens the panel.
    const int r = sefaz_.Resultado;
    if (r == 0 || r == 1 || r == 3) {
        mostraResultado(true);
        B_Confirmar->setEnabled(true);
        return;
    }
    // No panel for the remaining results. Yes keeps the window open for another state; No closes
    // it, and Resultado keeps its value.
    if (platform::ui::dialogs().confirm(QStringLiteral("Deseja efetuar nova consulta?")))
        cmbUF->setFocus();
    else
        reject();
}

void JanelaConsultaCadastro::validaCep() {
    LProgresso->setText(QStringLiteral("Validando CEP..."));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString cep = sefaz_.XMLCadastro.CEP;
    // Without a CEP there is nothing to look up, and Resultado stays as the registry query set it.
    if (cep.isEmpty())
        return;
    TF_CEP& F_CEP = *sefaz_.F_CEP;
    switch (F_CEP.Consulta(cep)) {
    case TF_CEP::kNaoEncontrado:
        LProgresso->setText(QStringLiteral("CEP não encontrado!"));
        R_endereco2->setText(QStringLiteral("CEP não encontrado!"));
        // Leaves the registry's address as the one choice that can be made.
        R_endereco2->setEnabled(false);
        sefaz_.Resultado = 3;
        break;
    case TF_CEP::kEncontrado: {
        LProgresso->setText(QStringLiteral("Escolha o endereço e clique em \"Confirmar\"."));
        const TDadosCEP& d = F_CEP.Dados;
        R_endereco2->setText(enderecoEmLinha({d.Endereco, d.Bairro, d.Municipio}, d.UF));
        // A client not enabled at the registry stays so: a found CEP says nothing of its status.
        break;
    }
    // The lookup itself failed, so the registry's answer is set aside too and the text asks for a
    // new attempt.
    default:
        LProgresso->setText(QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão com a "
                                           "Internet e tente consultar novamente."));
        sefaz_.Resultado = TF_SEFAZ::kNaoConsultado;
        break;
    }
}

// With the first address chosen, the registry's data stays unchanged. With the second, the CEP
// lookup's fields replace it.
void JanelaConsultaCadastro::B_ConfirmarClick() {
    if (R_endereco2->isChecked() && R_endereco2->isEnabled()) {
        const TDadosCEP& d = sefaz_.F_CEP->Dados;
        TXMLCadastro& c = sefaz_.XMLCadastro;
        c.Endereco = d.Endereco;
        c.Bairro = d.Bairro;
        c.Cidade = d.Municipio;
        c.UF = d.UF;
        // The number belonged to the registry's street and would be wrong beside the replaced one.
        // The CEP needs no change, as it is the one that was looked up.
        c.Numero.clear();
    }
    accept();
}

// The request has to be stored before the window is shown, since showEvent reads it. Resultado
// starts at -1, which is what the caller gets when the window is closed without a query. The
// return value is the query's result and does not tell whether the user confirmed or cancelled.
int TF_SEFAZ::ConsultaNovoCNPJ(double Empresa, const QString& CNPJ, QWidget* owner) {
    CodigoEmpresa = Empresa;
    TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    Documento = CNPJ;
    Resultado = -1;
    JanelaConsultaCadastro janela(*this, owner);
    platform::ui::dialogs().showModal(janela);
    return Resultado;
}
