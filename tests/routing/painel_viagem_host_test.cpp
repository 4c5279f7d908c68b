// The trip panel as the host's billing screen opens it: a PathFind trip taken through its release
// cycle by a person pressing Envia, Resolve and Cancela, each press a run of tarvo-host against a
// fake PathFind peer.
#include "painel_host.h"

#include "support/scoped_setting.h"

namespace {

using painelhost::pedidos;
using painelhost::roteiro;
using testsupport::FakePeer;
using testsupport::HostFolder;

// Holds a demo database in which company 2 works with the 'P' layout and owns trip 500. The trip's
// state in the database decides what a button does, so a test either lets a run move the state or
// sets it with estado(int), presses, and reads it back with estado(). Peers are built per run, and
// registros shows the log rows gathered so far.
struct PainelNoHost : ::testing::Test {
    HostFolder dir;

    void SetUp() override {
        ASSERT_EQ(dir.initDemo().code, 0);
        // Orders 5001 and 5002 are put on trip 500 with the same route R1 but different points, P1
        // and P2, so the loading request has to group them under one route. The trip is inserted
        // without a monitoring state.
        const QString sqls[] = {
            QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'P', ID_API_CARGA_PATHFIND = 3 WHERE CODIGO_EMPRESA = 2"),
            QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET DOMINIO = 'OPX' WHERE ID_INTEGRACAO_API = 3"),
            QStringLiteral("INSERT INTO TARVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, CODIGO_VEICULO, "
                           "PLACA_VEICULO, CODIGO_MOTORISTA) VALUES (500, 2, DATE '2024-03-05', 1, 'ABC 1234', 3)"),
            QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500, ROTA_MONITORAMENTO_ID = 'R1', "
                           "ROTA_MONITORAMENTO_POI = 'P1' WHERE SEQUENCIAL_PEDIDO = 5001"),
            QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500, ROTA_MONITORAMENTO_ID = 'R1', "
                           "ROTA_MONITORAMENTO_POI = 'P2' WHERE SEQUENCIAL_PEDIDO = 5002"),
        };
        for (const QString& sql : sqls) {
            const auto r = dir.run({QStringLiteral("--sql"), sql});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
    }

    // Lets a test start from a chosen step of the release cycle without running the steps before
    // it.
    void estado(int s) {
        ASSERT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("UPDATE TARVO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = %1 "
                                                                   "WHERE SEQUENCIAL_ROMANEIO = 500").arg(s)}).code, 0);
    }
    QString estado() {
        // NVL turns a missing state into -1, so the query has a value to print and the last line
        // is not mistaken for one when it is merely the heading.
        const auto r = dir.run({QStringLiteral("--sql"), QStringLiteral("SELECT NVL(STATUS_MONITORAMENTO, -1) S FROM TARVO_VEN.ROMANEIO "
                                                                         "WHERE SEQUENCIAL_ROMANEIO = 500")});
        return r.out.trimmed().split(QLatin1Char('\n')).constLast().trimmed();
    }
    // Log rows, each "IDENTIFICADOR|NOME_RECURSO|JSON_ENVIO|SITUACAO|CHAVE".
    QString registros() {
        // Besides the columns of the Trafegus listing, this one has JSON_ENVIO, because tests
        // check what was recorded as sent. Rows of the resource 'Authenticate' are left out, so
        // they cannot satisfy a check meant for the trip's own steps.
        const auto r = dir.run({QStringLiteral("--sql"), QStringLiteral(
            "SELECT L.IDENTIFICADOR || '|' || R.NOME_RECURSO || '|' || L.JSON_ENVIO || '|' || L.SITUACAO || '|' || L.CHAVE X "
            "FROM TARVO_MAT.INTEGRACAO_LOG L JOIN TARVO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO "
            "WHERE R.NOME_RECURSO <> 'Authenticate' ORDER BY L.ID_INTEGRACAO_LOG")});
        return r.out;
    }
    // One run: the billing screen's call with `script` of clicks; the LOG lines it painted.
    QStringList executa(FakePeer& peer, const QString& script, const QString& respostas = {},
                        const QStringList& extras = {}) {
        // Fills Chamada in its order: API 3, base path, company 2, trip 500.
        return painelhost::executa(dir, peer, {3, "/pathfind/api", 2, 500}, script, respostas, extras);
    }
};

// The first press on a fresh trip: login, confirmation of the loading, then the request for
// release. The release is only asked for here; the trip ends in state 2, waiting for Resolve.
TEST_F(PainelNoHost, EnviaConfirmsTheLoadingAndAsksTheRelease) {
    // The two steps are accepted by different statuses, 200 for the loading and 202 for the
    // release.
    FakePeer peer(roteiro({{"POST", "/pathfind/api/login", 200, R"({"token":"pf-tok"})"},
                           {"POST", "/pathfind/api/carregamento", 200, "{}"},
                           {"POST", "/pathfind/api/viagem/R1/liberacao", 202, "{}"}}));
    // The describe step stands before the click, so the file shows the header as the form opened
    // it and not as the send left it.
    const QStringList log = executa(peer, QStringLiteral("describe \"%1\"\nclick btn_Envia\n").arg(dir.path("d.txt")));
    EXPECT_EQ(pedidos(peer), (QStringList{QStringLiteral("POST /pathfind/api/login"), QStringLiteral("POST /pathfind/api/carregamento"),
                                          QStringLiteral("POST /pathfind/api/viagem/R1/liberacao")}));
    const auto records = peer.records();
    ASSERT_EQ(records.size(), 3);
    // One route object with two points: the two orders were merged by their route R1.
    EXPECT_EQ(records[1].value(u"body").toString(), QStringLiteral(R"([{"idRoute":"R1","pois":["P1","P2"]}])"));
    // The token in this header is the one handed out by the scripted login.
    EXPECT_EQ(testsupport::recordedHeader(records[1], QStringLiteral("Authorization")), QStringLiteral("Bearer pf-tok"));
    EXPECT_EQ(records[2].value(u"body").toString(), QStringLiteral("{}"));
    EXPECT_EQ(log, (QStringList{
                       QStringLiteral("black\tIntegração Monitoramento de Viagens.."),
                       QStringLiteral("black\tEnviando Carregamento dos Pedidos"),
                       QStringLiteral("green\tCarregamento de Pedidos confirmado"),
                       QStringLiteral("black\tEnviando Liberação de Viagem"),
                       QStringLiteral("highlight\tLiberação de Viagem enviada, utilize o botão Resolve para verificar se a "
                                      "Viagem foi Liberada pelo sistema de monitoramento")}));
    EXPECT_EQ(estado(), QStringLiteral("2"));
    // The release row records the address called where the loading row records its JSON. The
    // address comes from the running peer, so the expected text is put together here.
    const QString endereco = peer.url(QStringLiteral("/pathfind/api/viagem/R1/liberacao")).toString();
    EXPECT_TRUE(registros().contains(QStringLiteral(
        R"(Confirmação de Careregamento Concluído INCLUSÃO|confirmarCarregamento|[{"idRoute":"R1","pois":["P1","P2"]}]|Integração Concluida|500)")))
        << registros().toStdString();
    EXPECT_TRUE(registros().contains(QStringLiteral("Liberação de Viagem Concluído INCLUSÃO|consultarliberacaoViagem|") + endereco +
                                     QStringLiteral("|Integração Concluida|500")))
        << registros().toStdString();

    // The tab after each value closes it, so 500 would not match 5001. The plate is shown without
    // the blank it is stored with, and the carrier fields show the trip's driver 3.
    const QString d = dir.read("d.txt").value_or(QString());
    EXPECT_TRUE(d.contains(QStringLiteral("dbRomaneio\t500\t"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("dbCodTransportador\t3\t"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("dbTransportador\tMÁRCIO ROGÉRIO GONÇALVES\t"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("dbPlaca\tABC1234\t"))) << d.toStdString();
}

// Opens the same Ravex trip under two FORM lines: as Faturamento the header shows trip 500, as
// Rota the field is empty.
TEST_F(PainelNoHost, RavexHeaderOnlyForTheBillingScreen) {
    ASSERT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X', "
                                                               "ID_API_RAVEX = 1 WHERE CODIGO_EMPRESA = 2")}).code, 0);
    // No answers are scripted, since opening and describing the form must not call the peer; the
    // last check of the test confirms it for both passes.
    FakePeer peer(roteiro({}));
    // The description file is written again in each pass, so it has to be read inside the loop.
    // For Rota the expected text is the field name followed by two tabs.
    for (const auto& [form, romaneio] : {std::pair{"FORM=Faturamento", "500"}, std::pair{"FORM=Rota", ""}}) {
        executa(peer, QStringLiteral("describe \"%1\"\n").arg(dir.path("d.txt")), {},
                {QStringLiteral("--arg-line"), QString::fromUtf8(form)});
        const QString d = dir.read("d.txt").value_or(QString());
        EXPECT_TRUE(d.contains(QStringLiteral("dbRomaneio\t") + QString::fromUtf8(romaneio) + QLatin1Char('\t'))) << d.toStdString();
    }
    EXPECT_TRUE(peer.records().isEmpty());
}

// Checks the command line rules of the call: an argument line must have the form NOME=VALOR, it
// goes only with HostMonitoramentoViagens, and both EMPRESA and ROMANEIO must be given.
TEST_F(PainelNoHost, RefusesWhatItCannotCall) {
    const struct { QStringList args; const char* mensagem; } casos[] = {
        {{QStringLiteral("--call"), QStringLiteral("HostMonitoramentoViagens"), QStringLiteral("--arg-line"), QStringLiteral("EMPRESA")},
         "Use --arg-line NOME=VALOR: EMPRESA"},
        {{QStringLiteral("--call"), QStringLiteral("Ex_F_IntegracaoPedidosRoteirizacao"), QStringLiteral("--arg-line"),
          QStringLiteral("EMPRESA=2")},
         "--arg-line só vale com --call HostMonitoramentoViagens."},
        {{QStringLiteral("--call"), QStringLiteral("HostMonitoramentoViagens"), QStringLiteral("--arg-line"), QStringLiteral("EMPRESA=2")},
         "A chamada do monitoramento de viagens precisa das linhas EMPRESA e ROMANEIO."},
    };
    for (const auto& c : casos) {
        // The host is run directly here because the shared executa supplies a complete pair of
        // argument lines and expects exit code 0.
        const auto r = dir.run(QStringList{QStringLiteral("--plugin"), QStringLiteral(QUARNET3_LIBRARY)} + c.args);
        EXPECT_NE(r.code, 0) << c.mensagem;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mensagem))) << r.err.toStdString();
    }
}

// The caller that cancels a Ravex 2.0 route: the route and its orders, once the form shows.
TEST_F(PainelNoHost, RotaCancelsTheRavexRouteOnceTheFormShows) {
    // Switches company 2 to the Ravex layout, which uses API 1 and not the API 3 that this
    // fixture's executa points at the peer.
    ASSERT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X', "
                                                               "ID_API_RAVEX = 1 WHERE CODIGO_EMPRESA = 2")}).code, 0);
    FakePeer peer(roteiro({{"POST", "/ravex/api/token", 200, R"({"access_token":"tok"})"},
                           {"PUT", "/ravex/api/roteiros/12/cancelar", 200, R"({"success":true,"data":"ok"})"},
                           {"PUT", "/ravex/api/roteiros/12/pedidos/cancelar", 200, R"({"success":true,"data":"ok"})"}}));
    // Without this update the run would not reach the peer, because executa rewrites only the
    // address of API 3.
    ASSERT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = '%1' WHERE ID_INTEGRACAO_API = 1")
                                                    .arg(peer.url(QStringLiteral("/ravex/api")).toString())}).code, 0);
    testsupport::ScopedSetting usuario{"RAVEX_USERNAME", QStringLiteral("demo@example.com")};
    testsupport::ScopedSetting senha{"RAVEX_PASSWORD", QStringLiteral("segredo")};
    // The click script is empty: the argument line ROTA=12 alone starts the cancel. The 12 turns
    // up in both PUT paths, first for the route and then for its orders.
    const QStringList log = executa(peer, QString(), {}, {QStringLiteral("--arg-line"), QStringLiteral("ROTA=12")});
    EXPECT_EQ(pedidos(peer), (QStringList{QStringLiteral("POST /ravex/api/token"), QStringLiteral("PUT /ravex/api/roteiros/12/cancelar"),
                                          QStringLiteral("PUT /ravex/api/roteiros/12/pedidos/cancelar")}));
    EXPECT_EQ(log.constLast(), QStringLiteral("green\tRoteirização Cancelada com sucesso..."));
}

// A table of the release cycle: Resolve takes the trip from 1 to 2 by asking for the release and
// from 2 to 3 once the answer is DONE; Cancela takes it from 3 back to 0. Pending, failed, refused
// or declined steps leave the state as it was.
TEST_F(PainelNoHost, ResolveAndCancelaFollowTheTripState) {
    // The text stops after the dash: the body "boom" of the 500 answer is not expected in the
    // line.
    const QString falhaLiberacao = QStringLiteral("red\tAtenção! Falha na Liberação da Viagem - ");
    const struct {
        // rotas holds the answers for one case without the login, and pedidos the requests
        // expected, also without it. Empty lists in both mean that the press must be settled from
        // the stored state alone.
        int antes; const char* script; const char* respostas; QList<std::tuple<const char*, const char*, int, const char*>> rotas;
        QStringList pedidos; QStringList linhas; const char* depois;
    } casos[] = {
        {1, "click btnCorrige\n", "", {{"POST", "/pathfind/api/viagem/R1/liberacao", 202, "{}"}},
         {QStringLiteral("POST /pathfind/api/viagem/R1/liberacao")},
         {QStringLiteral("highlight\tLiberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi "
                         "Liberada pelo sistema de monitoramento")}, "2"},
        {2, "click btnCorrige\n", "", {{"GET", "/pathfind/api/viagem/R1/liberacao", 200, R"({"status":"PENDING"})"}},
         {QStringLiteral("GET /pathfind/api/viagem/R1/liberacao")},
         {QStringLiteral("highlight\tProcesso de Liberação Viagem pendente no Pathfind")}, "2"},
        {2, "click btnCorrige\n", "", {{"GET", "/pathfind/api/viagem/R1/liberacao", 200, R"({"status":"DONE"})"}},
         {QStringLiteral("GET /pathfind/api/viagem/R1/liberacao")},
         {QStringLiteral("green\tProcesso de Liberação de Viagem Concluído")}, "3"},
        {2, "click btnCorrige\n", "", {{"GET", "/pathfind/api/viagem/R1/liberacao", 500, "boom"}},
         {QStringLiteral("GET /pathfind/api/viagem/R1/liberacao")}, {falhaLiberacao, QStringLiteral("black\tOperation aborted")}, "2"},
        {3, "click btnCancela\n", "No\n", {}, {}, {}, "3"},
        {3, "click btnCancela\n", "Yes\n", {{"POST", "/pathfind/api/viagem/R1/liberacao/reverter", 400, R"({"status":"ERROR"})"}},
         {QStringLiteral("POST /pathfind/api/viagem/R1/liberacao/reverter")},
         {QStringLiteral(R"(red	statuscode: 400 error: {"status":"ERROR"})")}, "3"},
        {3, "click btnCancela\n", "Yes\n", {{"POST", "/pathfind/api/viagem/R1/liberacao/reverter", 200, R"({"status":"REVERTED"})"}},
         {QStringLiteral("POST /pathfind/api/viagem/R1/liberacao/reverter")},
         {QStringLiteral("green\tLiberação de Viagem Cancelada")}, "0"},
        {1, "click btnCancela\n", "Yes\n", {}, {}, {QStringLiteral("red\tAtenção viagem não liberada!")}, "1"},
        {3, "click btn_Envia\n", "", {}, {}, {QStringLiteral("red\tViagem Liberada")}, "3"},
        {2, "click btn_Envia\nclick btnCorrige\n", "", {{"GET", "/pathfind/api/viagem/R1/liberacao", 200, R"({"status":"PENDING"})"}},
         {QStringLiteral("GET /pathfind/api/viagem/R1/liberacao")},
         {QStringLiteral("red\tViagem em Liberação, utilize a opção Resolve"),
          QStringLiteral("highlight\tProcesso de Liberação Viagem pendente no Pathfind")}, "2"},
        {0, "click btnCorrige\n", "", {}, {}, {QStringLiteral("red\tAtenção, viagem não enviada, utilize o botão Envia")}, "0"},
    };
    for (const auto& c : casos) {
        // Each case sets its own start, so the rows of the table do not depend on the state left
        // by the one before.
        estado(c.antes);
        // A copy, because the table is const and the login still has to be put in front.
        auto rotas = c.rotas;
        rotas.prepend({"POST", "/pathfind/api/login", 200, R"({"token":"pf-tok"})"});
        FakePeer peer(roteiro(rotas));
        QStringList log = executa(peer, QString::fromUtf8(c.script), QString::fromUtf8(c.respostas));
        QStringList feitos = pedidos(peer);
        // Logins are taken out before the comparison, so the table says nothing about which cases
        // need one.
        feitos.removeAll(QStringLiteral("POST /pathfind/api/login"));
        // Black progress lines are dropped to keep the table short. Those ending in "aborted" are
        // kept, because the case answered with 500 expects "Operation aborted" as its second line.
        log.removeIf([](const QString& l) { return l.startsWith(QLatin1String("black\t")) && !l.endsWith(QLatin1String("aborted")); });
        EXPECT_EQ(feitos, c.pedidos) << c.script << c.antes;
        EXPECT_EQ(log, c.linhas) << c.script << c.antes;
        EXPECT_EQ(estado(), QString::fromUtf8(c.depois)) << c.script << c.antes;
    }
    // The log rows of all cases are still in the table, so one read after the loop can check the
    // concluded, cancelled and pending entries together.
    const QString rows = registros();
    EXPECT_TRUE(rows.contains(QStringLiteral("Processo de Liberação de Viagem Concluído INCLUSÃO|consultaliberacaoViagem|"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Processo de Cancelamento da Liberação de Viagem Concluído INCLUSÃO|reverterliberacaoViagem|")))
        << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Processo de Liberação de Viagem Pendente INCLUSÃO|consultaliberacaoViagem|Apenas url: ")))
        << rows.toStdString();
}

// Fails the two steps of Envia one at a time, then takes away a catalogue entry, and checks which
// state and which log row remain.
TEST_F(PainelNoHost, FailedConfirmationOrReleaseLeaveTheirRows) {
    // Both failing statuses are successes in plain HTTP: 201 is not accepted for the loading and
    // 200 is not accepted for the release. A failed loading leaves the trip at 0, a failed release
    // at 1, because the loading was confirmed before it.
    const struct { int confirmacao; int liberacao; const char* linha; const char* depois; const char* registro; } casos[] = {
        {201, 202, "red\tAtenção! Falha na Confirmação do Carregamento de Pedidos - {\"x\":1}, verique no console de integração", "0",
         "Confirmação de Careregamento Pendente INCLUSÃO|confirmarCarregamento|[{\"idRoute\":\"R1\",\"pois\":[\"P1\",\"P2\"]}]|"},
        {200, 200, "red\tAtenção! Falha na Liberação da Viagem - {\"x\":1}", "1",
         "Liberação de Viagem Pendente INCLUSÃO|liberarViagem|Apenas url: "},
    };
    for (const auto& c : casos) {
        // Back to 0 before each case; from the 1 that the second case leaves behind, the trip
        // would not be a new one.
        estado(0);
        FakePeer peer(roteiro({{"POST", "/pathfind/api/login", 200, R"({"token":"pf-tok"})"},
                               {"POST", "/pathfind/api/carregamento", c.confirmacao, R"({"x":1})"},
                               {"POST", "/pathfind/api/viagem/R1/liberacao", c.liberacao, R"({"x":1})"}}));
        const QStringList log = executa(peer, QStringLiteral("click btn_Envia\n"));
        // The line before the last is read by index, so at least two lines are needed. The last
        // one is the abort message and the one before it tells the reason.
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[log.size() - 2], QString::fromUtf8(c.linha));
        EXPECT_EQ(log.constLast(), QStringLiteral("black\tOperation aborted"));
        EXPECT_EQ(estado(), QString::fromUtf8(c.depois));
        EXPECT_TRUE(registros().contains(QString::fromUtf8(c.registro))) << registros().toStdString();
    }
    EXPECT_TRUE(registros().contains(QStringLiteral("/viagem/R1/liberacao|Integração Pendente (Falha)|500")));

    // Without the release key of "Envia" in the catalogue the row goes under the name the release
    // step records.
    estado(0);
    // Done after the loop, since the entry is gone for the rest of the test.
    ASSERT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("DELETE FROM TARVO_MAT.INTEGRACAO_RECURSO "
                                                               "WHERE NOME_RECURSO = 'consultarliberacaoViagem'")}).code, 0);
    FakePeer peer(roteiro({{"POST", "/pathfind/api/login", 200, R"({"token":"pf-tok"})"},
                           {"POST", "/pathfind/api/carregamento", 200, "{}"}}));
    const QStringList log = executa(peer, QStringLiteral("click btn_Envia\n"));
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("red\tAtenção, recurso login não parametrizado no Console de Integração"));
    // The loading had already been confirmed when the release step stopped, so the trip is at 1
    // and not at 0.
    EXPECT_EQ(estado(), QStringLiteral("1"));
    // The two separators in a row stand for an empty JSON_ENVIO: the step stopped before there was
    // anything to record as sent.
    EXPECT_TRUE(registros().contains(QStringLiteral("Autenticação Pendente INCLUSÃO|liberarViagem||Integração Pendente (Falha)|500")))
        << registros().toStdString();
}

}  // namespace
