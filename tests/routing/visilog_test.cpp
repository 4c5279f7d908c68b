// The Visilog route service: the request (what the fake service records), the answer's import into
// loading lists with its inconsistencies, and "&Processar Retorno" of a Visilog company.
#include "routing_fixture.h"

#include "U_Erro.h"
#include "U_ImportacaoPathFindRotas.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "library_application.h"
#include "retorno_visilog.h"
#include "rotas_visilog.h"

#include "soap/common/registro_contratos.h"
#include "support/fake_peer.h"
#include "support/scoped_setting.h"

#include "net/http_client.h"
#include "platform/soap/soap_client.h"
#include "ui/date_edit.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QDomDocument>
#include <QTableView>
#include <QToolButton>
#include <optional>

namespace {

using testrouting::insere;
using testsupport::FakePeer;
using testsupport::recordedHeader;
using testsupport::ScopedSetting;
using Shown = platform::ui::ScriptedDialogService::Shown;

// An unreadable script gives an empty array rather than a failure at this point, so tests assert
// that peer.error() is empty right after building the peer from it.
QByteArray script(const char* nome) {
    QFile f(QStringLiteral(TEST_FIXTURES_DIR "/../peers/visilog/") + QString::fromLatin1(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The import error dialog shows this prefix followed by the specific reason; the bad-answer tests
// append the expected reason to it and compare the whole text.
const QString kErro = QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ");
const QString kInconsistente =
    QStringLiteral("Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
// Two routes: the first has the plate of vehicle 70 and orders 101 to 103 in sequence 1 to 3, the
// second a blank plate and no orders. Imported together they give one loading list and one
// refusal. TheRequestCarriesTheLoginAndThePeriod also expects this exact text back from the
// service call, so an edit here must agree with the answer scripted in rotas-prefixo.json.
const QString kRotas = QStringLiteral(
    R"([{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77","ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":1,"PED_ROTA":77},)"
    R"({"PED_DOC":102,"PED_ROTA_SEQ":2,"PED_ROTA":77},{"PED_DOC":103,"PED_ROTA_SEQ":3,"PED_ROTA":77}]},)"
    R"({"ROT_PLACA":"","ROT_CODROTA":"78","ROT_LISTPED":[]}])");

// Company 7 with orders 101 to 103, vehicle 70 (ABC-1234) whose owner's CNPJ is carrier 60's.
struct Visilog : testrouting::RoteirizacaoFixture {
    // Optional, so that a test can end one setting and begin another midway. base stays empty
    // until servico() gives it a peer's address. As members of the fixture, the settings still in
    // place are released after TearDown has run.
    std::optional<ScopedSetting> base, conta, local;

    void SetUp() override {
        // Has to come first, because the inserts below go through the db of the base fixture.
        RoteirizacaoFixture::SetUp();
        RegistraContratosSoap();
        // The account is text here but travels as a JSON number (123), while the place "001"
        // travels as text and keeps its zeros.
        conta.emplace("VISILOG_AUT_CONTA", QStringLiteral("123"));
        local.emplace("VISILOG_AUT_LOCAL", QStringLiteral("001"));
        // The rows form a chain from plate to carrier: vehicle 70 names owner 60, the owner's CNPJ
        // is also that of entity 960, and carrier 60 points to entity 960. Changing the CNPJ in
        // one of the two rows breaks the link and with it the carrier expected on the loading
        // list.
        insere(*db, QStringLiteral("TARVO_FRO.PROPRIETARIO"),
               {{QStringLiteral("CODIGO_PROPRIETARIO"), 60}, {QStringLiteral("DESCRICAO"), QStringLiteral("TRANSVALE")},
                {QStringLiteral("CNPJ_CPF"), QStringLiteral("60616263000101")}});
        insere(*db, QStringLiteral("TARVO_VEN.ENTIDADE"),
               {{QStringLiteral("ID_ENTIDADE"), 960}, {QStringLiteral("CODIGO_ENTIDADE"), 960},
                {QStringLiteral("NOME"), QStringLiteral("TRANSVALE")}, {QStringLiteral("TIPO_ENTIDADE"), QStringLiteral("J")},
                {QStringLiteral("CPF_CNPJ"), QStringLiteral("60616263000101")}});
        insere(*db, QStringLiteral("TARVO_VEN.TRANSPORTADORA"),
               {{QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), 60}, {QStringLiteral("ID_ENTIDADE"), 960},
                {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("TRANSVALE")}});
        insere(*db, QStringLiteral("TARVO_FRO.EQUIPAMENTO"),
               {{QStringLiteral("CODIGO_EQUIPAMENTO"), 70}, {QStringLiteral("NUMERO_PLACA"), QStringLiteral("ABC-1234")},
                {QStringLiteral("ATIVO_INATIVO"), QStringLiteral("A")}, {QStringLiteral("CODIGO_PROPRIETARIO"), 60}});
        for (int p : {101, 102, 103})
            pedido(p);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the SOAP contracts go before the base fixture.
        FinalizaContratosSoap();
        RoteirizacaoFixture::TearDown();
    }
    // Points the service address at the given peer. A later call replaces the earlier address,
    // which lets one test talk to several peers in turn; the peer must stay alive while calls are
    // made.
    void servico(const FakePeer& peer) {
        base.reset();
        base.emplace("VISILOG_BASE_URL", peer.url(QStringLiteral("/")).toString());
    }
    // Queries passed here often wrap columns in NVL, so that a null shows up as a chosen value,
    // such as -1 or '-', and can be compared like other data.
    QList<QVariantList> linhas(const char* sql) { return db->run(QString::fromUtf8(sql)).rows; }
    // The table name is spliced into the text because SQL cannot bind a table name as a parameter;
    // pass literals only.
    qint64 contagem(const char* tabela) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))).toLongLong();
    }
    // Nothing of an import is stored.
    void nadaGravado() {
        EXPECT_EQ(contagem("TARVO_VEN.RETORNO_ROTEIRIZADOR"), 0);
        EXPECT_EQ(contagem("TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"), 0);
        // Loading lists are counted for company 7 alone, so rows of other companies do not disturb
        // the check.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 7")), qint64{0});
    }
};

// The operation element and its parameters of a recorded call, by name.
QMap<QString, QString> parametros(const QJsonObject& registro, QString* operacao = nullptr) {
    QDomDocument doc;
    // The true turns on namespace processing. Without it namespaceURI() and localName() would come
    // back empty and the keys built below would all be alike.
    doc.setContent(registro.value(u"body").toString().toUtf8(), true);
    // Steps from the envelope to its first child element and from there to the operation. This
    // counts on the body being the first child: a SOAP header ahead of it would be read as the
    // body.
    const QDomElement op = doc.documentElement().firstChildElement().firstChildElement();
    if (operacao)
        *operacao = QLatin1Char('{') + op.namespaceURI() + QLatin1Char('}') + op.localName();
    // The map sorts by key, so keys() gives alphabetical order with capitals first and not the
    // order of sending. A parameter sent twice would show only its last value.
    QMap<QString, QString> p;
    for (QDomElement e = op.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        p.insert(QLatin1Char('{') + e.namespaceURI() + QLatin1Char('}') + e.localName(), e.text());
    return p;
}

// Makes one call and then takes the recorded request apart: HTTP method, path, SOAPAction,
// operation, parameter names and finally the values.
TEST_F(Visilog, TheRequestCarriesTheLoginAndThePeriod) {
    FakePeer peer(script("rotas-prefixo.json"));
    ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    servico(peer);
    EXPECT_EQ(rotasVisilogPeriodo(QStringLiteral("user"), QStringLiteral("pw"), QStringLiteral("17/11/2026"),
                                  QStringLiteral("17/12/2026")),
              kRotas);
    const auto registros = peer.records();
    // Asserted, not just expected, because the lines below index registros[0].
    ASSERT_EQ(registros.size(), 1);
    EXPECT_EQ(registros[0].value(u"method").toString(), QStringLiteral("POST"));
    EXPECT_EQ(registros[0].value(u"path").toString(), QStringLiteral("/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx"));
    // The quotes belong to the header value itself, as SOAP 1.1 writes it, hence the escaped pair
    // in the expected text.
    EXPECT_EQ(recordedHeader(registros[0], QStringLiteral("SOAPAction")), QStringLiteral("\"http://tempuri.org/getRotasPer\""));
    QString operacao;
    const auto p = parametros(registros[0], &operacao);
    EXPECT_EQ(operacao, QStringLiteral("{http://tempuri.org/}getRotasPer"));
    const QString ns = QStringLiteral("{http://tempuri.org/}");
    // Checks that all six parameters are present, the empty ones too. The value checks further
    // down cannot show that, since value() gives an empty string for a missing key as well.
    EXPECT_EQ(p.keys(), (QStringList{ns + QStringLiteral("Lote"), ns + QStringLiteral("SeacAut"), ns + QStringLiteral("codRota"),
                                     ns + QStringLiteral("dateF"), ns + QStringLiteral("dateI"), ns + QStringLiteral("status")}));
    // Compared as text, so member order counts too: AUT_CONTA, AUT_LOCAL, AUT_SENHA, AUT_USUARIO,
    // although the call takes the user before the password.
    EXPECT_EQ(p.value(ns + QStringLiteral("SeacAut")),
              QStringLiteral(R"([{"AUT_CONTA":123,"AUT_LOCAL":"001","AUT_SENHA":"pw","AUT_USUARIO":"user"}])"));
    for (const char* vazio : {"Lote", "status", "codRota"})
        EXPECT_EQ(p.value(ns + QString::fromLatin1(vazio)), QString()) << vazio;
    EXPECT_EQ(p.value(ns + QStringLiteral("dateI")), QStringLiteral("17/11/2026"));
    EXPECT_EQ(p.value(ns + QStringLiteral("dateF")), QStringLiteral("17/12/2026"));
}

// The login passes through two layers of escaping, JSON inside XML. Each case checks the JSON text
// alone and then as read back from the recorded request, where the XML parser has undone the outer
// layer, so both must be the same string.
TEST_F(Visilog, TheStoredLoginCannotBreakTheTexts) {
    FakePeer peer(script("vazio.json"));
    ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    servico(peer);
    const struct {
        // seacAut holds the exact JSON. With the password p"w the raw literal contains a backslash
        // before the quote, and the user a\b appears with two backslashes. The characters < > &
        // stay as they are in the JSON, being a matter for the XML layer. A null password becomes
        // an empty string, and the ã of the last user is not turned into an escape.
        QString usuario, senha, seacAut;
    } casos[] = {
        {QStringLiteral("user"), QStringLiteral("p\"w"),
         QStringLiteral(R"([{"AUT_CONTA":123,"AUT_LOCAL":"001","AUT_SENHA":"p\"w","AUT_USUARIO":"user"}])")},
        {QStringLiteral("a\\b"), QStringLiteral("<x>&\"},{"),
         QStringLiteral(R"([{"AUT_CONTA":123,"AUT_LOCAL":"001","AUT_SENHA":"<x>&\"},{","AUT_USUARIO":"a\\b"}])")},
        {QStringLiteral("joão"), QString(), QStringLiteral(R"([{"AUT_CONTA":123,"AUT_LOCAL":"001","AUT_SENHA":"","AUT_USUARIO":"joão"}])")},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(SeacAutVisilog(c.usuario, c.senha), c.seacAut);
        rotasVisilogPeriodo(c.usuario, c.senha, QStringLiteral("17/11/2026"), QStringLiteral("17/12/2026"));
        // The peer serves all cases and keeps adding to its records, so the request of the current
        // case is the last one.
        const auto p = parametros(peer.records().last());
        EXPECT_EQ(p.value(QStringLiteral("{http://tempuri.org/}SeacAut")), c.seacAut);
        // Still six parameters: a password such as <x>&"},{ has not opened an element of its own
        // in the request.
        EXPECT_EQ(p.size(), 6);
    }
}

// A T counts only in first place: TX[] becomes [] while XT[] stays whole. A lone T, with nothing
// after it, gives an empty text, and an answer without the T passes unchanged.
TEST_F(Visilog, TheJsonStartsAfterALeadingT) {
    const struct {
        const char* resposta;
        const char* json;
    } casos[] = {{"TX[]", "[]"}, {"[]", "[]"}, {"T", ""}, {"TX[{\"A\":1}]", "[{\"A\":1}]"}, {"", ""}, {"XT[]", "XT[]"}};
    for (const auto& c : casos)
        EXPECT_EQ(jsonRotasVisilog(QString::fromUtf8(c.resposta)), QString::fromUtf8(c.json)) << c.resposta;
}

TEST_F(Visilog, MissingOrUnsafeSettingsStopTheCallBeforeSending) {
    FakePeer peer(script("vazio.json"));
    ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    // A working address for the cases that test the other settings, so that the address cannot be
    // the reason for their refusal.
    const QString nosso = peer.url(QStringLiteral("/")).toString();
    // Each case spoils one setting and leaves the other two good, which ties the expected message
    // to that setting. The last one has all three filled in but names a plain http host that is
    // not listed in PLAIN_HTTP_HOSTS, so the refusal is about sending credentials there.
    const struct {
        QString base, conta, local, mensagem;
    } casos[] = {
        {QString(), QStringLiteral("123"), QStringLiteral("001"),
         QStringLiteral("O endereço do serviço de rotas Visilog não está configurado (VISILOG_BASE_URL).")},
        {nosso, QString(), QStringLiteral("001"),
         QStringLiteral("A conta do serviço de rotas Visilog não está configurada (VISILOG_AUT_CONTA).")},
        {nosso, QStringLiteral("12a"), QStringLiteral("001"),
         QStringLiteral("A conta do serviço de rotas Visilog (VISILOG_AUT_CONTA) não é um número: 12a.")},
        {nosso, QStringLiteral("123"), QString(),
         QStringLiteral("O local do serviço de rotas Visilog não está configurado (VISILOG_AUT_LOCAL).")},
        {QStringLiteral("http://visilog.example.com:1"), QStringLiteral("123"), QStringLiteral("001"),
         QStringLiteral("Requisição com credenciais para http://visilog.example.com:1/Visilog_Rotas_PR_G/Service/"
                        "VisiLog_Rotas_PRO_WS.asmx recusada: o servidor visilog.example.com não usa https e não está "
                        "em PLAIN_HTTP_HOSTS.")},
    };
    for (const auto& c : casos) {
        // Ends the settings of SetUp, or of the case before, ahead of setting the new values.
        base.reset();
        conta.reset();
        local.reset();
        base.emplace("VISILOG_BASE_URL", c.base);
        conta.emplace("VISILOG_AUT_CONTA", c.conta);
        local.emplace("VISILOG_AUT_LOCAL", c.local);
        try {
            rotasVisilogPeriodo(QStringLiteral("user"), QStringLiteral("pw"), QStringLiteral("17/11/2026"),
                                QStringLiteral("17/12/2026"));
            // Reached only if the call returns normally. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << c.mensagem.toStdString();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
    }
    // Three of the cases aim at this peer, so an empty record shows that the settings are checked
    // before anything is sent.
    EXPECT_TRUE(peer.records().isEmpty());
}

// Two ways for a call to fail, told apart by exception type: a SOAP fault keeps the service's own
// text, and a missing answer is an HttpError of kind Timeout.
TEST_F(Visilog, AFaultOrASilentServiceEndsTheCall) {
    FakePeer falha(script("falha.json"));
    ASSERT_TRUE(falha.error().isEmpty()) << falha.error().toStdString();
    servico(falha);
    try {
        rotasVisilogPeriodo(QStringLiteral("user"), QStringLiteral("pw"), QStringLiteral("17/11/2026"), QStringLiteral("17/12/2026"));
        ADD_FAILURE() << "no fault";
    } catch (const platform::net::SoapFault& e) {
        EXPECT_EQ(e.faultString(), QStringLiteral("Autenticação inválida para a conta informada."));
    }

    FakePeer demora(script("demora.json"));
    ASSERT_TRUE(demora.error().isEmpty()) << demora.error().toStdString();
    servico(demora);
    // Declared before curto, which is built on it, so that it is destroyed after it.
    platform::net::HttpClient http;
    // A transport with time-outs of its own is handed to the call as its last argument, so the
    // wait does not depend on the normal ones.
    platform::net::HttpSoapTransport curto(http, platform::net::HttpTimeouts{2000, 300}, true);
    try {
        rotasVisilogPeriodo(QStringLiteral("user"), QStringLiteral("pw"), QStringLiteral("17/11/2026"),
                            QStringLiteral("17/12/2026"), &curto);
        ADD_FAILURE() << "no time-out";
    } catch (const platform::net::HttpError& e) {
        EXPECT_EQ(e.kind(), platform::net::HttpError::Kind::Timeout) << e.message().toStdString();
    }
    // One recorded request: the call is not repeated after the time-out.
    EXPECT_EQ(demora.records().size(), 1);
}

// ---------------------------------------------------------------------------------------------
// The import of an answer.

TEST_F(Visilog, RoutesBecomeLoadingListsAndRefusalsAreStoredAtOnce) {
    ImportadorVisilog importador;
    // Zero, although a loading list is stored: the refused second route is enough to turn the
    // result from the return's id into 0. A bad answer gives -1 instead.
    EXPECT_EQ(importador.processaRetorno(kRotas, kEmpresa), 0);
    EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("ERROR"), kInconsistente}}));
    // The return keeps a fixed file name and no content: 'sem' stands for a null ARQUIVO.
    EXPECT_EQ(linhas("SELECT CODIGO_EMPRESA, NOME_ARQUIVO, SITUACAO, NVL(ARQUIVO, 'sem') FROM TARVO_VEN.RETORNO_ROTEIRIZADOR"),
              (QList<QVariantList>{{qint64{7}, QStringLiteral("WSVisilog.txt"), QStringLiteral("F"), QStringLiteral("sem")}}));
    // Vehicle and carrier are found through the plate. The dashes and the -1 show that freight,
    // freight mode and toll are left null, not zero, whereas KM_FINAL is a real 0.
    EXPECT_EQ(linhas("SELECT TIPO_TRANSPORTE, PLACA_VEICULO, CODIGO_VEICULO, SEQUENCIAL_TRANSPORTADORA, KM_FINAL, "
                     "NVL(FRETE, '-'), NVL(CODIGO_MODALIDADE_FRETE, '-'), NVL(VALOR_PEDAGIO, -1) "
                     "FROM TARVO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 7"),
              (QList<QVariantList>{{QStringLiteral("TE"), QStringLiteral("ABC-1234"), qint64{70}, qint64{60}, qint64{0},
                                    QStringLiteral("-"), QStringLiteral("-"), qint64{-1}}}));
    // Orders are loaded in the reverse of the route sequence: 101 is first on the route and gets
    // loading order 3, 103 is third and gets 1. The same number must stand on the order and on its
    // return row. The CASE gives 1 when the order is linked to the loading list of company 7.
    EXPECT_EQ(linhas("SELECT P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO, V.ORDEM_CARREGAMENTO, V.CODIGO_ROTA_VISILOG, V.PLACA, "
                     "CASE WHEN P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO THEN 1 ELSE 0 END "
                     "FROM TARVO_VEN.PEDIDO P JOIN TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO V ON V.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
                     "JOIN TARVO_VEN.ROMANEIO R ON R.CODIGO_EMPRESA = 7 ORDER BY P.SEQUENCIAL_PEDIDO"),
              (QList<QVariantList>{{qint64{101}, qint64{3}, qint64{3}, qint64{77}, QStringLiteral("ABC-1234"), qint64{1}},
                                   {qint64{102}, qint64{2}, qint64{2}, qint64{77}, QStringLiteral("ABC-1234"), qint64{1}},
                                   {qint64{103}, qint64{1}, qint64{1}, qint64{77}, QStringLiteral("ABC-1234"), qint64{1}}}));
    // The route without plate: its allocated loading-list number, order 0, no plate, the day only.
    EXPECT_EQ(linhas("SELECT I.SEQUENCIAL_PEDIDO, I.DESCRICAO_INCONSISTENCIA, NVL(I.PLACA, '-'), I.CODIGO_EMPRESA, "
                     "I.DATA_IMPORTACAO, I.SEQUENCIAL_ROMANEIO - R.SEQUENCIAL_ROMANEIO "
                     "FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS I JOIN TARVO_VEN.ROMANEIO R ON R.CODIGO_EMPRESA = 7"),
              (QList<QVariantList>{{qint64{0}, QStringLiteral("Placa não Cadastrada para a Rota: 78"), QStringLiteral("-"),
                                    qint64{7}, QDateTime(QDate(2026, 12, 16), QTime(0, 0)), qint64{1}}}));
    // The import ends its own transaction, even when it reports inconsistencies.
    EXPECT_FALSE(db->inTransaction());
}

// Each of the three orders is refused for a different reason, so the first route ends up with
// nothing to load.
TEST_F(Visilog, ARouteOfRefusedOrdersLeavesNoLoadingList) {
    // Company 7 has this loading list before the import starts, and order 101 is linked to it. It
    // must be the only one left afterwards.
    insere(*db, QStringLiteral("TARVO_VEN.ROMANEIO"), {{QStringLiteral("SEQUENCIAL_ROMANEIO"), 555},
                                                       {QStringLiteral("CODIGO_EMPRESA"), kEmpresa},
                                                       {QStringLiteral("DATA"), QDateTime(QDate(2026, 12, 1), QTime(0, 0))}});
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 555 WHERE SEQUENCIAL_PEDIDO = 101"));
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 102"));
    // 103 belongs to another company; an older row of 102 goes before its new one.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET CODIGO_EMPRESA = 1 WHERE SEQUENCIAL_PEDIDO = 103"));
    // Stands for an earlier import that refused the same order. Its text "antiga" must be gone
    // from the rows read below, where 102 appears once.
    insere(*db, QStringLiteral("TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"),
           {{QStringLiteral("ID_INCONSISTENCIA"), 999999}, {QStringLiteral("SEQUENCIAL_PEDIDO"), 102},
            {QStringLiteral("DESCRICAO_INCONSISTENCIA"), QStringLiteral("antiga")}, {QStringLiteral("CODIGO_EMPRESA"), kEmpresa}});

    ImportadorVisilog importador;
    // Works on a copy, because replace() changes the string in place. Only the second route has a
    // blank plate; with a plate filled in it is no longer refused for lacking one, and as it has
    // no orders it adds neither a loading list nor an inconsistency.
    EXPECT_EQ(importador.processaRetorno(QString(kRotas).replace(QStringLiteral("\"ROT_PLACA\":\"\""),
                                                                 QStringLiteral("\"ROT_PLACA\":\"ABC1234\"")),
                                         kEmpresa),
              0);
    EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("ERROR"), kInconsistente}}));
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_ROMANEIO FROM TARVO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 7"), (QList<QVariantList>{{qint64{555}}}));
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, PLACA FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS "
                     "ORDER BY SEQUENCIAL_PEDIDO"),
              (QList<QVariantList>{{qint64{101}, QStringLiteral("O pedido já está vinculado ao romaneio 555."), QStringLiteral("ABC-1234")},
                                   {qint64{102}, QStringLiteral("O pedido está cancelado ou reprovado."), QStringLiteral("ABC-1234")},
                                   {qint64{103}, QStringLiteral("O pedido não é da empresa selecionada."), QStringLiteral("ABC-1234")}}));
    EXPECT_EQ(contagem("TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), 0);
    // The return itself is still recorded, although no order came through.
    EXPECT_EQ(contagem("TARVO_VEN.RETORNO_ROTEIRIZADOR"), 1);
}

// A plate without a vehicle is noted as an inconsistency but does not stop the route: the loading
// list is made and the result counts as a success.
TEST_F(Visilog, AnUnknownPlateImportsWithVehicleZero) {
    ImportadorVisilog importador;
    // The route code is a number here and a quoted text in kRotas; the import takes both. The
    // leading TX is cut off by jsonRotasVisilog before the import sees the text.
    const QString rota = QStringLiteral(
        R"(TX[{"ROT_PLACA":"XYZ 9999","ROT_CODROTA":5,"ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":2,"PED_ROTA":5},)"
        R"({"PED_DOC":102,"PED_ROTA_SEQ":1,"PED_ROTA":5}]}])");
    const double id = importador.processaRetorno(jsonRotasVisilog(rota), kEmpresa);
    EXPECT_EQ(id, db->scalar(QStringLiteral("SELECT ID_RETORNO_ROTEIRIZADOR FROM TARVO_VEN.RETORNO_ROTEIRIZADOR")).toDouble());
    // Needed next to the comparison above: with no row stored the query would also convert to 0,
    // and two zeros would pass as equal.
    EXPECT_GT(id, 0);
    EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("INFORMATION"), QStringLiteral("Arquivo importado com sucesso!")}}));
    // Vehicle 0 and no carrier (-1 stands for null); the plate is kept as received, with its
    // space.
    EXPECT_EQ(linhas("SELECT CODIGO_VEICULO, NVL(SEQUENCIAL_TRANSPORTADORA, -1), PLACA_VEICULO FROM TARVO_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 7"),
              (QList<QVariantList>{{qint64{0}, qint64{-1}, QStringLiteral("XYZ 9999")}}));
    // Reversed again: with sequence 2 of two, order 101 is loaded first, and order 102 with
    // sequence 1 is loaded second.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL "
                     "AND CODIGO_EMPRESA = 7 ORDER BY 1"),
              (QList<QVariantList>{{qint64{101}, qint64{1}}, {qint64{102}, qint64{2}}}));
    // The row belongs to the route and not to an order, hence order number 0.
    EXPECT_EQ(linhas("SELECT SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, PLACA FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"),
              (QList<QVariantList>{{qint64{0}, QStringLiteral("Veículo não cadastrado."), QStringLiteral("XYZ 9999")}}));
}

TEST_F(Visilog, ABadAnswerEndsWithTheErrorAndStoresNothing) {
    // Routes and orders are counted from 1 in the messages. Order numbers must be written as whole
    // numbers: "101" in quotes, 101.4 and even 1.0 are refused, so the way the number is written
    // counts and not just its value. 18446744073709551615 is a whole number but exceeds the
    // largest signed 64-bit value, 9223372036854775807.
    const struct {
        const char* json;
        const char* erro;
    } casos[] = {
        {R"({"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77","ROT_LISTPED":[]})", "A resposta do serviço Visilog não é uma lista de rotas."},
        {"Sem rotas", "A resposta do serviço Visilog não é uma lista de rotas."},
        {R"([{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77","ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":1,"PED_ROTA":77},)"
         R"({"PED_ROTA_SEQ":2,"PED_ROTA":77}]}])",
         "Falta o membro PED_DOC no pedido 2 da rota 1 da resposta."},
        {R"([{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77","ROT_LISTPED":[{"PED_DOC":"101","PED_ROTA_SEQ":1,"PED_ROTA":77}]}])",
         "O membro PED_DOC no pedido 1 da rota 1 da resposta não é um número."},
        {R"([{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77"}])", "Falta o membro ROT_LISTPED na rota 1 da resposta."},
        {R"([{"ROT_CODROTA":"77","ROT_LISTPED":[]}])", "Falta o membro ROT_PLACA na rota 1 da resposta."},
        {R"([[]])", "A rota 1 da resposta não é um objeto."},
        // Whole numbers only; an order read before the bad one is not kept either.
        {R"([{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77","ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":1,"PED_ROTA":77},)"
         R"({"PED_DOC":1e300,"PED_ROTA_SEQ":2,"PED_ROTA":77}]}])",
         "O membro PED_DOC no pedido 2 da rota 1 da resposta não é um número inteiro: 1e+300."},
        {R"([{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77","ROT_LISTPED":[{"PED_DOC":101.4,"PED_ROTA_SEQ":1,"PED_ROTA":77}]}])",
         "O membro PED_DOC no pedido 1 da rota 1 da resposta não é um número inteiro: 101.4."},
        {R"([{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77","ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":1.0,"PED_ROTA":77}]}])",
         "O membro PED_ROTA_SEQ no pedido 1 da rota 1 da resposta não é um número inteiro: 1.0."},
        {R"([{"ROT_PLACA":"ABC-1234","ROT_CODROTA":"77","ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":1,)"
         R"("PED_ROTA":18446744073709551615}]}])",
         "O membro PED_ROTA no pedido 1 da rota 1 da resposta não é um número inteiro: 18446744073709551615."},
    };
    for (const auto& c : casos) {
        // Drops the dialogs of the case before, so that the list compared below holds this case's
        // error alone.
        dialogs.clearShown();
        ImportadorVisilog importador;
        EXPECT_EQ(importador.processaRetorno(QString::fromUtf8(c.json), kEmpresa), -1) << c.json;
        EXPECT_EQ(dialogs.shown(), (QList<Shown>{{QStringLiteral("ERROR"), kErro + QString::fromUtf8(c.erro)}})) << c.json;
        nadaGravado();
    }
}

// ---------------------------------------------------------------------------------------------
// "&Processar Retorno" of a Visilog company.

struct TelaVisilog : Visilog {
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
    // The technical message of the last error dialog shown, filled in by the handler that SetUp
    // installs.
    QString erro;

    void SetUp() override {
        Visilog::SetUp();
        // Stored before the screen is opened, so that it finds the company's layout and login in
        // place.
        testsupport::gravaParametros(*db, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 2},
                                                     {QStringLiteral("USUARIO_WS_VISILOG"), QStringLiteral("user")},
                                                     {QStringLiteral("SENHA_WS_VISILOG"), QStringLiteral("pw")}});
        // Reads the message while the dialog is on show. A test that sets its own handler replaces
        // this one, and erro then stays empty.
        dialogs.setOnShown([this](QWidget& janela) {
            if (auto* e = qobject_cast<TF_Erro*>(&janela))
                erro = e->sMensagemTecnica;
        });
        tela = testrouting::abreTela(dialogs, false);
        // As the screen export shows it: errors go to the library's exception dialog.
        platform::ui::attachExceptionSink(tela.get(), &Application->exceptions());
    }
    void TearDown() override {
        // The screen goes first, while the database and the SOAP contracts it works with still
        // exist.
        tela.reset();
        Visilog::TearDown();
    }
    // Clicks the button against the given peer and returns what was shown, one "kind, tab, text"
    // entry per dialog, in order.
    QStringList processa(const FakePeer& peer) {
        servico(peer);
        dialogs.clearShown();
        // Queued before the click, because click() runs the whole handler before it returns and
        // the confirmation comes up inside it.
        dialogs.enqueue(QStringLiteral("Yes"));
        tela->B_ProcessarRetorno->click();
        // The import window has to be gone, and its global pointer cleared, by the time the click
        // returns.
        EXPECT_EQ(F_ImportacaoVisilogRotas, nullptr);
        QStringList vistos;
        for (const auto& s : dialogs.shown())
            vistos << s.kind + u'\t' + s.text;
        return vistos;
    }
};

TEST_F(TelaVisilog, NoRouteInThePeriodWarnsAndShowsNoWindow) {
    for (const char* nome : {"vazio.json", "vazio-prefixo.json"}) {
        FakePeer peer(script(nome));
        ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
        EXPECT_EQ(processa(peer), (QStringList{QStringLiteral("CONFIRMATION\tDeseja Confirmar o Processo de Retorno?"),
                                               QStringLiteral("WARNING\tNão foi Encontrada rotas Ativas nesse Período!")}))
            << nome;
        // value(0) gives an empty record if nothing was sent, so the two checks below fail
        // normally instead of reading past the end.
        const auto p = parametros(peer.records().value(0));
        // The period is sent just as the two date edits of the screen show it.
        EXPECT_EQ(p.value(QStringLiteral("{http://tempuri.org/}dateI")), tela->edtDataInicial->text());
        EXPECT_EQ(p.value(QStringLiteral("{http://tempuri.org/}dateF")), tela->edtDataFinal->text());
        nadaGravado();
    }
}

TEST_F(TelaVisilog, RefusalsShowTheWindowWithTheStoredRows) {
    FakePeer peer(script("rotas.json"));
    ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    QStringList grade;
    // The grid is read while the window is up, since the window no longer exists when processa()
    // returns.
    dialogs.setOnShown(
        [&grade](QWidget& janela) { grade = testrouting::linhasGrade(janela, QStringLiteral("cxGridPendentes")); });
    // The error comes before the window: the user is first told of the inconsistencies and then
    // sees the rows.
    EXPECT_EQ(processa(peer), (QStringList{QStringLiteral("CONFIRMATION\tDeseja Confirmar o Processo de Retorno?"),
                                           QStringLiteral("ERROR\t") + kInconsistente,
                                           QStringLiteral("SHOWN\tImportação de Rotas Visilog")}));
    // Order number 0 and an empty plate between the bars: the refusal concerns the route, not an
    // order.
    EXPECT_EQ(grade, QStringList{QStringLiteral("0||Placa não Cadastrada para a Rota: 78")});
    EXPECT_EQ(tela->qryRetorno.RecordCount(), 1);
}

TEST_F(TelaVisilog, ABadAnswerShowsTheImportErrorAndNoWindow) {
    const struct {
        const char* script;
        const char* erro;
    } casos[] = {
        {"objeto.json", "A resposta do serviço Visilog não é uma lista de rotas."},
        {"sem-membro.json", "Falta o membro PED_DOC no pedido 2 da rota 1 da resposta."},
    };
    for (const auto& c : casos) {
        FakePeer peer(script(c.script));
        ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
        EXPECT_EQ(processa(peer), (QStringList{QStringLiteral("CONFIRMATION\tDeseja Confirmar o Processo de Retorno?"),
                                               QStringLiteral("ERROR\t") + kErro + QString::fromUtf8(c.erro)}))
            << c.script;
        nadaGravado();
        // The screen's own result query stays empty too, in line with the tables.
        EXPECT_TRUE(tela->qryRetorno.IsEmpty());
    }
}

TEST_F(TelaVisilog, AFaultReachesTheExceptionDialog) {
    FakePeer peer(script("falha.json"));
    ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    const QStringList vistos = processa(peer);
    // Asserted because the next line reads the second entry; the first is the confirmation.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[1], QStringLiteral("SHOWN\tMensagem"));
    // The fault text arrives unchanged as the technical message of the dialog.
    EXPECT_EQ(erro, QStringLiteral("Autenticação inválida para a conta informada."));
    nadaGravado();
}

}  // namespace
