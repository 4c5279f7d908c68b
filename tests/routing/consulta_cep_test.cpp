// The postal-code lookup against the fake postal-code service (what is sent, what a found CEP
// writes, every way of finding nothing), its search window, the registry dialog built on it, the
// re-login dialog with the release without a check, and the Enter rule of the filter dialogs.
#include "routing_fixture.h"

#include "C_Filter.h"
#include "U_CEP.h"
#include "U_ConsultaClienteSefazMultiSelecao.h"
#include "U_ExpedicaoLogin.h"
#include "U_SEFAZ.h"
#include "janela_consulta_cadastro.h"
#include "pedidos_roteirizacao.h"

#include "host/host_database.h"
#include "host/user_model.h"
#include "soap/common/registro_contratos.h"
#include "support/fake_peer.h"
#include "support/scoped_setting.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace {

using testrouting::insere;
using testsupport::FakePeer;
using testsupport::recordedHeader;
using testsupport::ScopedSetting;

// Reads a recorded script from the peers folder next to the fixtures. A file that cannot be opened
// gives an empty array without an error here, and the callers assert on peer.error() before they
// go on.
QByteArray script(const QString& peer, const QString& nome) {
    QFile f(QStringLiteral(TEST_FIXTURES_DIR "/../peers/") + peer + QLatin1Char('/') + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parameters of a recorded SOAP call, by element name; the operation's element as "{ns}name".
struct Chamada {
    QString operacao;
    QMap<QString, QString> parametros;
};

// Takes the operation as the first child of the envelope's first child, so it expects a body with
// no SOAP header before it. Namespace processing is switched on in setContent because localName
// and namespaceURI depend on it. An empty record gives the operation "{}" and no parameters.
Chamada chamada(const QJsonObject& registro) {
    QDomDocument doc;
    doc.setContent(registro.value(u"body").toString().toUtf8(), true);
    const QDomElement op = doc.documentElement().firstChildElement().firstChildElement();
    Chamada c{QLatin1Char('{') + op.namespaceURI() + QLatin1Char('}') + op.localName(), {}};
    // A parameter that carries a namespace is stored under a "qualificado:" prefix, so a lookup by
    // plain name misses it and a comparison of the whole map fails. Of repeated names the last one
    // stays.
    for (QDomElement p = op.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        c.parametros.insert(p.namespaceURI().isEmpty() ? p.localName() : QStringLiteral("qualificado:") + p.localName(), p.text());
    return c;
}

// Adds the SOAP contracts and the two settings of the lookup to the routing fixture. The settings
// are optional members so that a test can drop or replace them midway; they are destroyed with the
// fixture object, after TearDown.
struct ConsultaCep : testrouting::RoteirizacaoFixture {
    std::optional<ScopedSetting> acesso;
    std::optional<ScopedSetting> base;

    void SetUp() override {
        RoteirizacaoFixture::SetUp();
        RegistraContratosSoap();
        // Without this value the lookup sends no request at all, as one case below checks.
        acesso.emplace("CEP_HASH_AUT", QStringLiteral("hash-de-teste"));
    }
    void TearDown() override {
        FinalizaContratosSoap();
        RoteirizacaoFixture::TearDown();
    }
    // May be called again for each new peer: the previous setting ends before the next one begins.
    // The peer must stay alive while lookups run.
    void servico(const FakePeer& peer) { base.reset();
        base.emplace("CEP_BASE_URL", peer.url(QStringLiteral("/")).toString()); }
    qint64 conta(const QString& tabela) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong();
    }
    // One text per row with the fields joined by "|". NULL and empty text look the same in it, and
    // the order is whatever the statement asks for.
    QStringList linhas(const QString& sql) {
        QStringList out;
        for (const auto& r : db->run(sql).rows) {
            QStringList campos;
            for (const QVariant& v : r)
                campos << v.toString();
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Follows one lookup from the request on the wire to the rows it stores, then repeats it to show
// that the second one adds nothing.
TEST_F(ConsultaCep, AFoundCepWritesItsCityAndCepOnce) {
    FakePeer peer(script(QStringLiteral("cep"), QStringLiteral("encontrado.json")));
    ASSERT_EQ(peer.error(), QString());
    servico(peer);
    // The city table already has rows, so the test compares with this count and not with a fixed
    // number.
    const qint64 cidades = conta(QStringLiteral("TARVO_FIN.CIDADE"));

    TF_CEP cep(*db);
    EXPECT_EQ(cep.Consulta(QStringLiteral("01310-100")), 0);
    const auto registros = peer.records();
    ASSERT_EQ(registros.size(), 1);
    EXPECT_EQ(registros[0].value(u"path").toString(), u"/WS/ConsultaCepWS.dll/soap/IKVBCep");
    // The quotation marks are part of the header's value.
    EXPECT_EQ(recordedHeader(registros[0], QStringLiteral("SOAPAction")), u"\"urn:U_KVB-IKVBCep#ConsultaCep\"");
    const Chamada c = chamada(registros[0]);
    EXPECT_EQ(c.operacao, u"{urn:U_KVB-IKVBCep}ConsultaCep");
    // The operating-system user: the environment's, else the system's.
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("LOGNAME");
    if (usuario.isEmpty())
        usuario = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    // The machine name fills both SR and CL, since %1 appears twice. DB is the database file's
    // name without folder and last suffix.
    const QString pInfo = QStringLiteral("SR:%1 CL:%1 DB:%2 U:%3 UC:TARVO")
                              .arg(QSysInfo::machineHostName(), QFileInfo(db->file()).completeBaseName(), usuario);
    // The whole map is compared, so a missing, extra or namespace-qualified parameter fails as
    // well. The CEP is sent without its dash.
    EXPECT_EQ(c.parametros, (QMap<QString, QString>{{QStringLiteral("pHashAut"), QStringLiteral("hash-de-teste")},
                                                    {QStringLiteral("cep"), QStringLiteral("01310100")},
                                                    {QStringLiteral("pInfo"), pInfo}}));

    EXPECT_EQ(cep.Dados.CEP, u"01310-100");
    EXPECT_EQ(cep.Dados.Endereco, u"AVENIDA PAULISTA");
    EXPECT_EQ(cep.Dados.CodigoMunicipio, u"3550308");
    EXPECT_EQ(cep.Dados.IDCidade, 10000);
    EXPECT_EQ(conta(QStringLiteral("TARVO_FIN.CIDADE")), cidades + 1);
    const QString cidade = QStringLiteral(
        "SELECT ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE FROM TARVO_FIN.CIDADE "
        "WHERE CODIGO_MUNICIPIO_IBGE = 3550308 ORDER BY ID_CIDADE");
    // The pattern matches the CEP with or without its dash, so a second row saved in the other
    // form would show up here.
    const QString ceps = QStringLiteral("SELECT CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE FROM TARVO_FIN.CEP WHERE CEP LIKE '01310%'");
    // "SÃO PAULO" of the register is another spelling: a second city.
    const QStringList duasCidades{QStringLiteral("11|11|SÃO PAULO|SP|3550308"), QStringLiteral("10000|10000|SAO PAULO|SP|3550308")};
    EXPECT_EQ(linhas(cidade), duasCidades);
    EXPECT_EQ(linhas(ceps), QStringList{QStringLiteral("01310-100|AVENIDA PAULISTA|BELA VISTA|10000")});

    // A CEP given without "-" keeps its eight digits; the city is reused and the stored CEP kept,
    // although the service now gives another street.
    EXPECT_EQ(cep.Consulta(QStringLiteral("01310100")), 0);
    EXPECT_EQ(chamada(peer.records().value(1)).parametros.value(QStringLiteral("cep")), u"01310100");
    // Dados carries the service's latest answer, while the row stored by the first lookup stays as
    // it was; the two may therefore differ.
    EXPECT_EQ(cep.Dados.Endereco, u"AVENIDA PAULISTA - LADO IMPAR");
    EXPECT_EQ(cep.Dados.IDCidade, 10000);
    EXPECT_EQ(linhas(cidade), duasCidades);
    EXPECT_EQ(linhas(ceps), QStringList{QStringLiteral("01310-100|AVENIDA PAULISTA|BELA VISTA|10000")});
}

// The lookup returns -1 when the service answers that nothing was found and 9 when no usable
// answer came. In each case Dados stays empty and both tables keep their size.
TEST_F(ConsultaCep, NothingFoundOrNoAnswerWritesNothing) {
    const struct {
        const char* script;
        bool semAcesso;
        int resultado;
        // Whether the peer receives a request at all.
        bool pedido;
    } casos[] = {
        {"vazio.json", false, -1, true},
        {"falha.json", false, 9, true},
        {"queda.json", false, 9, true},
        {"encontrado.json", true, 9, false},  // no access value set: nothing is sent
    };
    const qint64 cidades = conta(QStringLiteral("TARVO_FIN.CIDADE")), ceps = conta(QStringLiteral("TARVO_FIN.CEP"));
    for (const auto& c : casos) {
        FakePeer peer(script(QStringLiteral("cep"), QString::fromUtf8(c.script)));
        ASSERT_EQ(peer.error(), QString());
        servico(peer);
        // The access value is not set again afterwards, so this case has to stay the last. Its
        // script would give a found CEP, which makes the missing value the only reason for the
        // result 9.
        if (c.semAcesso)
            acesso.reset();
        TF_CEP cep(*db);
        EXPECT_EQ(cep.Consulta(QStringLiteral("01310-100")), c.resultado) << c.script;
        EXPECT_EQ(!peer.records().isEmpty(), c.pedido) << c.script;
        EXPECT_EQ(cep.Dados.CEP, QString()) << c.script;
    }
    EXPECT_EQ(conta(QStringLiteral("TARVO_FIN.CIDADE")), cidades);
    EXPECT_EQ(conta(QStringLiteral("TARVO_FIN.CEP")), ceps);
}

// Pesquisa blocks while the window is open, so the test operates the window from the callback that
// runs when it is shown.
TEST_F(ConsultaCep, TheSearchWindowListsTheAnswersAndResolvesTheChosenRow) {
    FakePeer peer(script(QStringLiteral("cep"), QStringLiteral("encontrado.json")));
    ASSERT_EQ(peer.error(), QString());
    servico(peer);
    TF_CEP cep(*db);

    // "Cancela": -2 and nothing asked.
    dialogs.setOnShown([](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("B_Cancela"))->click(); });
    EXPECT_EQ(cep.Pesquisa(), -2);
    EXPECT_TRUE(peer.records().isEmpty());

    QStringList listados;
    dialogs.setOnShown([&](QWidget& w) {
        auto& janela = static_cast<JanelaPesquisaCep&>(w);
        EXPECT_EQ(janela.windowTitle(), u"Pesquisa CEP");
        EXPECT_EQ(janela.spnLimite->value(), 30);
        // Typed in small letters and expected in capitals in the request below.
        QTest::keyClicks(janela.edtEnd, QStringLiteral("paulista"));
        // Replaces the default of 30, and the request must carry the new value.
        janela.spnLimite->setValue(2);
        janela.B_Localiza->click();
        // The rows are read before the double click, which chooses a row and ends the window.
        for (int r = 0; r < janela.CDS->RecordCount(); ++r)
            listados << janela.CDS->value(r, QStringLiteral("Cep")).toString();
        // Emits the view's signal directly, with no mouse involved. The current row is the first
        // answer, so the lookup that follows asks for 01310100.
        janela.grdCep->doubleClicked(janela.grdCep->currentIndex());
    });
    EXPECT_EQ(cep.Pesquisa(), 0);
    EXPECT_EQ(listados, (QStringList{QStringLiteral("01310-100"), QStringLiteral("01310-200")}));
    const auto registros = peer.records();
    // The search and the lookup of the chosen row are two separate calls; what ends up in Dados
    // comes through the second.
    ASSERT_EQ(registros.size(), 2);
    const Chamada busca = chamada(registros[0]);
    EXPECT_EQ(busca.operacao, u"{urn:U_KVB-IKVBCep}ConsultaEndereco");
    EXPECT_EQ(busca.parametros.value(QStringLiteral("endereco")), u"PAULISTA");
    // An absent parameter would also read as empty here, so this only shows that no district was
    // sent.
    EXPECT_EQ(busca.parametros.value(QStringLiteral("bairro")), QString());
    EXPECT_EQ(busca.parametros.value(QStringLiteral("limit")), u"2");
    EXPECT_EQ(chamada(registros[1]).parametros.value(QStringLiteral("cep")), u"01310100");
    EXPECT_EQ(cep.Dados.CEP, u"01310-100");
}

// The registry dialog: the eDoc fake answers for the registry, the postal-code fake for the CEP.
struct DialogoCadastro : ConsultaCep {
    void SetUp() override {
        ConsultaCep::SetUp();
        db->execute(QStringLiteral("UPDATE TARVO_FIS.EMPRESA SET CGC = '11.222.333/0001-81' WHERE CODIGO_EMPRESA = 7"));
    }
    // Points the registry lookup at a local port. It inserts a row for the company, so call it
    // once per test.
    void eDoc(int porta) {
        insere(*db, QStringLiteral("TARVO_NFE.PARAMETROS"),
               {{QStringLiteral("CODIGO_EMPRESA"), kEmpresa}, {QStringLiteral("EDOC_HOST"), QStringLiteral("127.0.0.1")},
                {QStringLiteral("EDOC_PORTA"), porta}, {QStringLiteral("EDOC_GRUPO"), QStringLiteral("G1")},
                {QStringLiteral("EDOC_USUARIO"), QStringLiteral("edoc")}, {QStringLiteral("EDOC_SENHA"), QStringLiteral("s3nha")}});
    }
};

// One registry peer answers all three cases and only the postal-code side changes: found (0), not
// found (3) and unreachable (9). The first two still reach the result panel, because the
// registry's own address can be used without a CEP.
TEST_F(DialogoCadastro, ChecksTheRegistryCepAndOffersBothAddresses) {
    FakePeer registro(script(QStringLiteral("edoc"), QStringLiteral("habilitado-111.json")));
    ASSERT_EQ(registro.error(), QString());
    eDoc(registro.port());
    const struct {
        const char* cep;  // script of the postal-code fake; empty: nobody listens
        int resultado;
        const char* progresso;
        const char* endereco2;
        bool painel;
    } casos[] = {
        {"encontrado.json", 0, "Escolha o endereço e clique em \"Confirmar\".", "AVENIDA PAULISTA BELA VISTA SAO PAULO - SP", true},
        {"vazio.json", 3, "CEP não encontrado!", "CEP não encontrado!", true},
        {"", 9, "Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e tente consultar novamente.", "", false},
    };
    for (const auto& c : casos) {
        // Declared outside the branch so that the peer lives until the dialog has finished with
        // it.
        std::optional<FakePeer> cepPeer;
        if (*c.cep) {
            cepPeer.emplace(script(QStringLiteral("cep"), QString::fromUtf8(c.cep)));
            servico(*cepPeer);
        } else {
            // Opening a peer just to close it yields a port that was free a moment ago, which a
            // fixed number could not promise.
            FakePeer fechado(QByteArray(R"({"routes": []})"));
            servico(fechado);  // stopped when the block ends: nobody listens at its port
        }
        dialogs.clearShown();
        // Answers the question about a new query, which is asked only in the case without a panel;
        // "No" ends the dialog there.
        dialogs.enqueue(QStringLiteral("No"));
        // Filled in by the callback while the window is open, and checked after the call has
        // returned.
        QString progresso, endereco1, endereco2, titulo;
        bool painel = false, habilitado2 = false;
        TF_SEFAZ sefaz(*db);
        dialogs.setOnShown([&](QWidget& w) {
            auto& janela = static_cast<JanelaConsultaCadastro&>(w);
            titulo = janela.windowTitle();
            EXPECT_FALSE(janela.pnlResultado->isVisible());
            EXPECT_EQ(janela.edDocumento->text(), u"12.345.678/0001-90");
            EXPECT_TRUE(janela.edDocumento->isReadOnly());
            // The 26 Brazilian states and the Federal District.
            EXPECT_EQ(janela.cmbUF->count(), 27);
            janela.cmbUF->setCurrentText(QStringLiteral("SP"));
            // The click runs both lookups to their end, so the next lines can read the outcome at
            // once.
            janela.B_Prosseguir->click();
            progresso = janela.LProgresso->text();
            painel = janela.pnlResultado->isVisible();
            endereco1 = janela.R_endereco1->text();
            endereco2 = janela.R_endereco2->text();
            habilitado2 = janela.R_endereco2->isEnabled();
            if (painel) {
                // setChecked works on a disabled button too. In the case of a CEP not found, the
                // second option is thus checked although it is disabled, and confirming must fall
                // back to the registry's address.
                janela.R_endereco2->setChecked(true);
                janela.B_Confirmar->click();
            }
        });
        EXPECT_EQ(sefaz.ConsultaNovoCNPJ(kEmpresa, QStringLiteral("12.345.678/0001-90")), c.resultado) << c.cep;
        EXPECT_EQ(titulo, u"Consulta Cadastro");
        EXPECT_EQ(progresso, QString::fromUtf8(c.progresso)) << c.cep;
        EXPECT_EQ(painel, c.painel) << c.cep;
        EXPECT_EQ(dialogs.texts(QStringLiteral("CONFIRMATION")),
                  c.painel ? QStringList() : QStringList{QStringLiteral("Deseja efetuar nova consulta?")})
            << c.cep;
        if (!c.painel)
            continue;
        // The registry's city "-" is the register's city of its IBGE code.
        EXPECT_TRUE(endereco1.startsWith(QStringLiteral("RUA DA MOOCA, GALPÃO 2 1200 MOOCA S"))) << endereco1.toStdString();
        // The text is checked in two pieces that meet inside the city's name, which leaves the
        // accented letter of "SÃO" out of the comparison.
        EXPECT_TRUE(endereco1.endsWith(QStringLiteral(" PAULO - SP"))) << endereco1.toStdString();
        EXPECT_EQ(endereco2, QString::fromUtf8(c.endereco2)) << c.cep;
        EXPECT_EQ(habilitado2, c.resultado == 0) << c.cep;
        // "Confirmar" with the second option takes the postal-code address when there is one.
        EXPECT_EQ(sefaz.XMLCadastro.Endereco, c.resultado == 0 ? u"AVENIDA PAULISTA" : u"RUA DA MOOCA, GALPÃO 2") << c.cep;
        // The postal-code address has no house number, so choosing it also clears the registry's
        // 1200.
        EXPECT_EQ(sefaz.XMLCadastro.Numero, c.resultado == 0 ? QString() : QStringLiteral("1200")) << c.cep;
    }
}

// Reports no order as marked, so the release test below depends only on the right and the login.
struct MarcasPedidosVazias : MarcasPedidos {
    bool marcado(int) const override { return false; }
    void desmarca(int) override {}
};

// A database file of its own: the password is checked on a second connection to it.
struct Relogin : ::testing::Test {
    QTemporaryDir pasta;
    std::unique_ptr<platform::db::Session> db;
    platform::ui::ScriptedDialogService dialogs;
    // Refers to dialogs and so must be declared after it: members are built in this order and
    // destroyed in reverse.
    platform::ui::ScopedDialogs escopo{dialogs};

    // The order matters: schema, then demo data, then the user, and only then the library, which
    // gets a plain pointer to the session. The fixture keeps ownership, and TearDown closes the
    // library before db is destroyed.
    void SetUp() override {
        db = host::openSession(pasta.filePath(QStringLiteral("host.db")));
        host::installSchema(*db);
        host::installDemoData(*db);
        host::users::criaUsuario(*db, QStringLiteral("TARVO"), QStringLiteral("segredo"));
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
    }
    void TearDown() override { LibExitBiblioteca(); }
};

// A wrong password keeps the dialog open with the focus back in the field; a right one or Esc
// closes it. Only the right one sets Conectou and Current_User.
TEST_F(Relogin, OnlyTheSessionUsersPasswordConfirms) {
    const struct {
        const char* senha;  // typed into "Senha"; empty: Esc
        bool enter;         // Enter leaves the field, which tries the login; else "OK"
        bool conectou;
        bool aberto;  // the dialog still open after the try
    } casos[] = {
        {"errada", false, false, true},
        {"SEGREDO", false, true, false},  // typed in capitals, checked in lower case
        {"segredo", true, true, false},
        {"errada", true, false, true},
        {"", false, false, false},
    };
    for (const auto& c : casos) {
        dialogs.clearShown();
        // Lives outside the callback so that its result fields can still be read after the dialog
        // has closed.
        TF_ExpedicaoLogin login;
        bool aberto = false, focoNaSenha = false;
        dialogs.setOnShown([&](QWidget&) {
            EXPECT_EQ(login.windowTitle(), u"Login");
            EXPECT_EQ(login.Usuario->text(), u"TARVO");
            EXPECT_TRUE(login.Usuario->isReadOnly());
            EXPECT_EQ(login.Senha->echoMode(), QLineEdit::Password);
            if (*c.senha) {
                // Enter has to move the focus out of the field to start the login, and focus
                // changes need an active window.
                QApplication::setActiveWindow(&login);
                QTest::keyClicks(login.Senha, QString::fromUtf8(c.senha));
                if (c.enter) {
                    QTest::keyClick(login.Senha, Qt::Key_Return);
                    // Lets events still in the queue run before the dialog's state is read.
                    QApplication::processEvents();
                } else
                    login.B_OK->click();
            } else {
                QTest::keyClick(login.Senha, Qt::Key_Escape);
            }
            // Read inside the callback, because after showModal has returned it would no longer
            // tell whether the try itself closed the dialog.
            aberto = login.isVisible();
            focoNaSenha = login.focusWidget() == login.Senha;
        });
        dialogs.showModal(login);
        EXPECT_EQ(login.Conectou, c.conectou) << c.senha;
        EXPECT_EQ(aberto, c.aberto) << c.senha;
        EXPECT_EQ(login.Current_User, c.conectou ? QStringLiteral("TARVO") : QString()) << c.senha;
        EXPECT_EQ(dialogs.texts(QStringLiteral("ERROR")),
                  c.aberto ? QStringList{QStringLiteral("Senha e usuário não combinam !")} : QStringList())
            << c.senha;
        if (c.aberto) {
            EXPECT_TRUE(focoNaSenha) << c.senha;
        }
    }
}

// The right is checked first: without it there is a warning and the login never appears. With it,
// the result is that of the login.
TEST_F(Relogin, ReleaseWithoutACheckNeedsTheRightAndTheLogin) {
    // The demo's employee of the session's user.
    db->execute(QStringLiteral("UPDATE TARVO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 0 WHERE USERNAME = 'TARVO'"));
    PedidosRoteirizacao dados;
    MarcasPedidosVazias marcas;
    TF_ConsultaClienteSefazMultiSelecao janela(nullptr, dados.Q_Pedidos, marcas);

    EXPECT_FALSE(janela.validarPedidosSemConsulta());
    EXPECT_EQ(dialogs.texts(QStringLiteral("WARNING")), QStringList{QStringLiteral("Usuário sem permissão para Liberar Romaneio")});
    EXPECT_EQ(dialogs.texts(QStringLiteral("SHOWN")), QStringList());

    // The window already exists when the right is granted, so the right has to be read from the
    // database on each call and not kept from construction.
    db->execute(QStringLiteral("UPDATE TARVO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = 1 WHERE USERNAME = 'TARVO'"));
    for (const bool certa : {true, false}) {
        dialogs.clearShown();
        dialogs.setOnShown([certa](QWidget& w) {
            auto& login = static_cast<TF_ExpedicaoLogin&>(w);
            QTest::keyClicks(login.Senha, certa ? QStringLiteral("segredo") : QStringLiteral("outra"));
            login.B_OK->click();
        });
        // The wrong password comes second, which shows that the earlier successful login is not
        // remembered: the dialog is shown again and the release is refused.
        EXPECT_EQ(janela.validarPedidosSemConsulta(), certa);
        EXPECT_EQ(dialogs.texts(QStringLiteral("SHOWN")), QStringList{QStringLiteral("Login")});
    }
}

// Enter acts as a move to the next field. The visibility checks make sure that it does not close
// the window as well.
TEST(Filtro, EnterMovesToTheNextControlOrTheNextGridColumn) {
    platform::ui::ScriptedDialogService dialogs;
    platform::ui::ScopedDialogs escopo{dialogs};
    TFilter filtro;
    // The controls belong to the filter, which deletes them. The model is a local declared later
    // and goes first; the view lets go of a model that is destroyed.
    auto* primeiro = new QLineEdit(&filtro);
    auto* segundo = new QLineEdit(&filtro);
    auto* grade = new QTableView(&filtro);
    QStandardItemModel modelo(2, 3);
    grade->setModel(&modelo);
    filtro.setTabOrder(primeiro, segundo);
    filtro.setTabOrder(segundo, grade);
    filtro.show();
    // Without an active window QApplication::focusWidget() would not report the control that has
    // the focus.
    QApplication::setActiveWindow(&filtro);
    primeiro->setFocus();
    QApplication::processEvents();

    QTest::keyClick(primeiro, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), segundo);
    EXPECT_TRUE(filtro.isVisible());

    grade->setFocus();
    // The last column of the last row in a grid of 2 by 3. Enter wraps to column 0 of the same
    // row, then goes on to column 1, and the focus stays in the grid.
    grade->setCurrentIndex(modelo.index(1, 2));
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(grade->currentIndex(), modelo.index(1, 0));
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(grade->currentIndex(), modelo.index(1, 1));
    EXPECT_TRUE(filtro.isVisible());
}

}  // namespace
