/*
 * Finds addresses by CEP, the Brazilian postal code, through a SOAP service and keeps the local
 * city and CEP tables supplied with what it finds. Consulta asks for one code, fills Dados from
 * the first reply and then calls SincronizaTabelas, which reads Dados and adds missing rows.
 * Pesquisa opens a search window that lists the results of Localiza, and passes the chosen code to
 * Consulta, so both ways end in the same place. Consulta turns exceptions into a return code,
 * while Localiza lets them reach its caller.
 */
#include "U_CEP.h"

#include "U_Datamodule_Library.h"
#include "servico_soap.h"
#include "transacao_propria.h"
#include "utilitarios_texto.h"

#include "soap/cep/gerado/WS_CEP.h"
#include "soap/cep/gerado/descritores.h"

#include "core/settings.h"
#include "platform/soap/soap_client.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/memory_table.h"
#include "ui/query_grid_model.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Gives one line such as "SR:srv CL:pc DB:orcl U:user1 UC:APP": server host, client host,
// database, operating system user and session user. It goes to the service as pInfo with each
// request.
constexpr auto kDescricaoSessao = R"(
    SELECT 'SR:'||SYS_CONTEXT('USERENV', 'SERVER_HOST')||' CL:'||SYS_CONTEXT('USERENV', 'HOST')||' DB:'||SYS_CONTEXT('USERENV', 'DB_NAME')||' U:'||SYS_CONTEXT('USERENV', 'OS_USER')||' UC:'||SYS_CONTEXT('USERENV', 'SESSION_USER') INFO FROM DUAL)";

// A city is matched by state and exact name; the IBGE code takes no part in the match.
constexpr auto kCidade = R"(
    SELECT ID_CIDADE
      FROM TARVO_FIN.CIDADE
     WHERE UF = :UF
       AND DESCRICAO = :DESCRICAO)";

// ID_CIDADE is bound by name and used twice, so a new city's CODIGO equals its id.
constexpr auto kNovaCidade = R"(
    INSERT INTO TARVO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE)
    VALUES (:ID_CIDADE, :ID_CIDADE, :DESCRICAO, :UF, :CODIGO_MUNICIPIO_IBGE))";

constexpr auto kCep = R"(
    SELECT CEP
      FROM TARVO_FIN.CEP
     WHERE CEP = :CEP)";

constexpr auto kNovoCep = R"(
    INSERT INTO TARVO_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO)
    VALUES (:CEP, :LOGRADOURO, :CODIGO_CIDADE, :BAIRRO))";

constexpr char16_t kCaminhoServico[] = u"/WS/ConsultaCepWS.dll/soap/IKVBCep";
// The service sets none; the same as the other SOAP service of the route screen.
constexpr int kTempoLimiteMs = 60000;

// Moves the reply's objects into typed pointers. An object of another type, or a null one, makes
// the whole reply fail rather than being skipped.
IKVBCep::Ceps resultado(platform::net::SoapCallResult r) {
    IKVBCep::Ceps out;
    for (auto& item : r.result.objects) {
        auto* cep = dynamic_cast<WS_CEP::CepStruct*>(item.get());
        if (!cep)
            throw platform::Error(QStringLiteral("Resposta inesperada do serviço de CEP"));
        // Ownership is given up only after the cast has succeeded: until then the reply still
        // frees the object, and from here on the list does.
        item.release();
        out.emplace_back(cep);
    }
    return out;
}

}  // namespace

IKVBCep::IKVBCep(const QUrl& endereco, platform::net::SoapTransport* transporte)
    : servico_(std::make_unique<ServicoSoap>(descritores::WS_CEP_IKVBCep, endereco, transporte, kTempoLimiteMs)) {
    servico_->cliente().setSoapEncoding(true);
}

IKVBCep::~IKVBCep() = default;

IKVBCep::Ceps IKVBCep::ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo) {
    return resultado(servico_->cliente().call(QStringLiteral("ConsultaCep"), {pHashAut, cep, pInfo}));
}

IKVBCep::Ceps IKVBCep::ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                                        const QString& nome_munic, const QString& uf, int limit,
                                        const QString& pInfo) {
    // The limit is wrapped as a 32-bit integer, while the other arguments are passed as strings.
    // The order follows the operation's parameters.
    return resultado(servico_->cliente().call(QStringLiteral("ConsultaEndereco"),
                                    {pHashAut, endereco, bairro, nome_munic, uf, platform::soap::ScalarValue(qint32(limit)), pInfo}));
}

// An empty Addr takes the base address from the CEP_BASE_URL setting and adds the service path;
// any other Addr is used whole, with no path added.
std::unique_ptr<IKVBCep> GetIKVBCep(const QString& Addr, platform::net::SoapTransport* client) {
    const QUrl endereco = Addr.isEmpty()
                              ? enderecoServico(QStringLiteral("CEP_BASE_URL"), QString::fromUtf16(kCaminhoServico), QStringLiteral("de CEP"))
                              : QUrl(Addr);
    return std::make_unique<IKVBCep>(endereco, client);
}

QString descricaoSessao(platform::db::Session& db) {
    return db.scalar(QString::fromUtf8(kDescricaoSessao)).toString();
}

// ---------------------------------------------------------------------------------------------

TF_CEP::TF_CEP(platform::db::Session& db) : db_(db) {}

TF_CEP::~TF_CEP() = default;

// Clears the previous address, so a lookup that finds nothing does not leave old data in Dados.
void TF_CEP::Inicializa() { Dados = TDadosCEP{}; }

namespace {

// The access value of the service: a setting with no value of its own.
QString acessoCep() {
    // A missing value is an error before any request is sent. Consulta turns it into kFalhou; from
    // Localiza it goes on to the click handler of the search window.
    const QString valor = platform::deploymentSetting(QStringLiteral("CEP_HASH_AUT"));
    if (valor.isEmpty())
        throw platform::Error(QStringLiteral("O valor de acesso do serviço de CEP não está configurado (CEP_HASH_AUT)."));
    return valor;
}

}  // namespace

// Returns kEncontrado only when the address was found and the tables were brought up to date. A
// failure in the table step gives kFalhou although Dados is already filled, so callers must go by
// the return value and not by Dados.
int TF_CEP::Consulta(const QString& pCEP) {
    Inicializa();
    try {
        const auto servico = GetIKVBCep(endereco);
        // Only the digits are sent, so "01310-100" and "01310100" ask for the same code.
        const auto ceps = servico->ConsultaCep(acessoCep(), SomenteDigitos(pCEP), descricaoSessao(db_));
        if (ceps.empty())
            return kNaoEncontrado;
        // Only the first address counts, even if the service sends more.
        const WS_CEP::CepStruct& c = *ceps.front();
        Dados.CodigoMunicipio = c.cod_munic();
        Dados.CEP = cepComHifen(c.cep());
        Dados.Endereco = c.endereco();
        Dados.UF = c.uf();
        Dados.Municipio = c.nome_munic();
        Dados.Bairro = c.bairro();
        // Must come after all fields are set, since it reads them from Dados and also fills
        // Dados.IDCidade.
        SincronizaTabelas();
        return kEncontrado;
    } catch (const platform::Error&) {
        return kFalhou;
    } catch (const std::exception&) {
        return kFalhou;
    }
}

// The city comes first because the CEP row stores its id. Both steps share one transaction call,
// and rows that already exist are left as they are, not updated.
void TF_CEP::SincronizaTabelas() {
    emTransacaoPropria(db_, [this] {
        platform::db::Params cidade;
        cidade.set(QStringLiteral("UF"), Dados.UF);
        cidade.set(QStringLiteral("DESCRICAO"), Dados.Municipio);
        const QVariant id = db_.scalar(QString::fromUtf8(kCidade), cidade);
        // An invalid value means no such city; otherwise its id is kept for the CEP row and
        // nothing is inserted.
        if (id.isValid()) {
            Dados.IDCidade = id.toDouble();
        } else {
            // Stays a null value when the service gives no code. " 3550308 " is stored as 3550308,
            // while "35A" throws before either insert has run.
            QVariant ibge;
            if (!Dados.CodigoMunicipio.trimmed().isEmpty()) {
                bool ok = false;
                const qint64 codigo = Dados.CodigoMunicipio.trimmed().toLongLong(&ok);
                if (!ok)
                    throw platform::Error(QStringLiteral("Código IBGE inválido: %1").arg(Dados.CodigoMunicipio));
                ibge = codigo;
            }
            // If the sequence gives 5021, the new city gets ID_CIDADE 5021 and CODIGO 5021, and
            // the CEP row below gets CODIGO_CIDADE 5021.
            const qint64 novo = db_.scalar(QStringLiteral("SELECT TARVO_FIN.SQ_CIDADE.NEXTVAL FROM DUAL")).toLongLong();
            Dados.IDCidade = double(novo);
            // The set already holds UF and DESCRICAO from the search; these two values complete
            // what the insert needs.
            cidade.set(QStringLiteral("ID_CIDADE"), novo);
            cidade.set(QStringLiteral("CODIGO_MUNICIPIO_IBGE"), ibge);
            db_.execute(QString::fromUtf8(kNovaCidade), cidade);
        }
        platform::db::Params cep;
        cep.set(QStringLiteral("CEP"), Dados.CEP);
        // The code is searched for and inserted in the same form, the one cepComHifen gave it in
        // Consulta. Changing the form in one place only would make existing rows go unnoticed.
        if (db_.run(QString::fromUtf8(kCep), cep).rows.isEmpty()) {
            cep.set(QStringLiteral("LOGRADOURO"), Dados.Endereco);
            cep.set(QStringLiteral("CODIGO_CIDADE"), qint64(Dados.IDCidade));
            cep.set(QStringLiteral("BAIRRO"), Dados.Bairro);
            db_.execute(QString::fromUtf8(kNovoCep), cep);
        }
    });
}

// The underscore in endereco_ keeps the street apart from the member endereco, which is the
// address of the service. Dados is not touched here.
IKVBCep::Ceps TF_CEP::Localiza(const QString& endereco_, const QString& bairro, const QString& municipio,
                               const QString& uf, int limite) {
    return GetIKVBCep(endereco)->ConsultaEndereco(acessoCep(), endereco_, bairro, municipio, uf, limite,
                                                  descricaoSessao(db_));
}

// A cancelled window or one without a chosen row returns before Consulta runs, so Dados then still
// holds whatever it held before.
int TF_CEP::Pesquisa(QWidget* owner) {
    JanelaPesquisaCep janela(*this, owner);
    if (platform::ui::dialogs().showModal(janela) != QDialog::Accepted)
        return kCancelado;
    const QString cep = janela.cepEscolhido();
    // No row to take: nothing to ask the service.
    if (cep.isEmpty())
        return kNaoEncontrado;
    return Consulta(cep);
}

// ---------------------------------------------------------------------------------------------

JanelaPesquisaCep::JanelaPesquisaCep(TF_CEP& cep, QWidget* owner) : QDialog(owner), cep_(cep) {
    setObjectName(QStringLiteral("F_CEP"));
    setWindowTitle(QStringLiteral("Pesquisa CEP"));
    resize(720, 420);

    const auto campo = [this](const QString& nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        // setText puts the cursor at the end, so its place is restored: an x typed inside "AB"
        // gives "AXB" with the cursor still after the X. textEdited reports only the user's edits,
        // so setText does not call this handler again.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& texto) {
            const int cursor = e->cursorPosition();
            e->setText(texto.toUpper());
            e->setCursorPosition(cursor);
        });
        return e;
    };
    edtEnd = campo(QStringLiteral("edtEnd"));
    edtBairro = campo(QStringLiteral("edtBairro"));
    edtMunic = campo(QStringLiteral("edtMunic"));
    edtUf = campo(QStringLiteral("edtUf"));
    edtUf->setMaxLength(2);
    spnLimite = new QSpinBox(this);
    spnLimite->setObjectName(QStringLiteral("spnLimite"));
    // The lower bound of 1 keeps a zero or negative limit from being sent to the service.
    spnLimite->setRange(1, 9999);
    spnLimite->setValue(30);

    CDS = new platform::ui::MemoryTable({{QStringLiteral("Cep"), platform::db::FieldType::String, 0},
                                         {QStringLiteral("Endereco"), platform::db::FieldType::String, 100},
                                         {QStringLiteral("Bairro"), platform::db::FieldType::String, 100},
                                         {QStringLiteral("Municipio"), platform::db::FieldType::String, 100},
                                         {QStringLiteral("Uf"), platform::db::FieldType::String, 0}},
                                        this);
    grdCep = new QTableView(this);
    grdCep->setObjectName(QStringLiteral("grdCep"));
    aplicaEstiloGrade(*grdCep);
    modelo_ = new platform::ui::QueryGridModel(grdCep);
    modelo_->setTable(CDS);
    grdCep->setModel(modelo_);
    grdCep->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCep->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCep->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column takes the width left over by the fixed ones.
    grdCep->horizontalHeader()->setStretchLastSection(true);
    grdCep->setColumnWidth(0, 80);
    grdCep->setColumnWidth(1, 250);
    grdCep->setColumnWidth(2, 150);
    grdCep->setColumnWidth(3, 150);

    B_OK = new QPushButton(QStringLiteral("&OK"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_Cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    B_Localiza = new QPushButton(QStringLiteral("&Localizar"), this);
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    // Push buttons in a QDialog react to Enter by default. With this off for Localizar and
    // Cancela, Enter in a search field presses OK.
    B_Localiza->setAutoDefault(false);
    B_Cancela->setAutoDefault(false);
    connect(B_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(B_Localiza, &QPushButton::clicked, this, platform::ui::guarded(this, [this] { B_LocalizaClick(); }));
    // A double click goes through the OK button, so it ends the dialog in the same way; the row
    // clicked is already the current one.
    connect(grdCep, &QTableView::doubleClicked, B_OK, &QPushButton::click);

    // The grid's popup menu; its keys work while the grid has the focus.
    PopupMenu1 = new QMenu(grdCep);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const QString& texto, const QKeySequence& tecla, QPushButton* botao) {
        auto* acao = new QAction(texto, grdCep);
        acao->setShortcut(tecla);
        // The key works only while the grid itself has the focus, so Enter and Esc in the search
        // fields keep the dialog's own meaning. For this the action must be added to the grid as
        // well as to the menu.
        acao->setShortcutContext(Qt::WidgetShortcut);
        connect(acao, &QAction::triggered, botao, &QPushButton::click);
        PopupMenu1->addAction(acao);
        grdCep->addAction(acao);
    };
    item(QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3), B_Localiza);
    item(QStringLiteral("OK"), QKeySequence(Qt::Key_Return), B_OK);
    item(QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape), B_Cancela);
    grdCep->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the viewport's coordinates, not the grid's, because the grid is a
    // scroll area; mapping from the grid would shift the menu by the header's size.
    connect(grdCep, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& onde) { PopupMenu1->popup(grdCep->viewport()->mapToGlobal(onde)); });

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Endereço"), edtEnd);
    campos->addRow(QStringLiteral("Bairro"), edtBairro);
    campos->addRow(QStringLiteral("Município"), edtMunic);
    campos->addRow(QStringLiteral("UF"), edtUf);
    campos->addRow(QStringLiteral("Limitar ao máximo"), spnLimite);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(B_Localiza);
    botoes->addStretch(1);
    botoes->addWidget(B_OK);
    botoes->addWidget(B_Cancela);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(grdCep, 1);
    layout->addLayout(botoes);
}

JanelaPesquisaCep::~JanelaPesquisaCep() = default;

// Returns an empty string when there is no current row or when it lies past the end of the table,
// and Pesquisa reports that as kNaoEncontrado.
QString JanelaPesquisaCep::cepEscolhido() const {
    const QModelIndex atual = grdCep->currentIndex();
    if (!atual.isValid() || atual.row() >= CDS->RecordCount())
        return {};
    return CDS->value(atual.row(), QStringLiteral("Cep")).toString();
}

void JanelaPesquisaCep::B_LocalizaClick() {
    // The service is asked before the table is emptied, so when the request throws, the earlier
    // results stay on screen.
    const auto ceps = cep_.Localiza(edtEnd->text(), edtBairro->text(), edtMunic->text(), edtUf->text(),
                                    spnLimite->value());
    CDS->EmptyTable();
    for (const auto& c : ceps)
        CDS->Append({{QStringLiteral("Cep"), cepComHifen(c->cep())},
                     {QStringLiteral("Endereco"), c->endereco()},
                     {QStringLiteral("Bairro"), c->bairro()},
                     {QStringLiteral("Municipio"), c->nome_munic()},
                     {QStringLiteral("Uf"), c->uf()}});
    // With the focus on the grid its shortcuts work at once, and with the first row current, Enter
    // takes that address without a further selection.
    grdCep->setFocus();
    if (CDS->RecordCount() > 0)
        grdCep->setCurrentIndex(modelo_->index(0, 0));
}
