// The trip panel of a Trafegus company as the host's billing screen opens it: registers searched
// and sent, the trip inserted, made effective and cancelled, each press a run of tarvo-host against
// a fake Trafegus peer.
#include "painel_host.h"

#include "support/scoped_setting.h"

namespace {

using painelhost::pedidos;
using painelhost::roteiro;
using painelhost::Rota;
using testsupport::FakePeer;
using testsupport::HostFolder;
using testsupport::ScopedSetting;

// The plate is stored as 'ABC 1234' but asked for without the blank. This answer wraps the code in
// a data object, while the carrier's answer below has it at the top level; the tests expect both
// to count as found.
const Rota kVeiculo{"GET", "/trafegus/ws/veiculo/ABC1234", 200, R"({"data":{"codigo":"V9"}})"};
// A 404 here makes the driver unknown, so a test that uses this answer also scripts the POST that
// registers him.
const Rota kMotorista{"GET", "/trafegus/ws/motorista/11122233344", 404, R"({"message":"nada"})"};
const Rota kTransportador{"GET", "/trafegus/ws/transportador/12345678000190", 200, R"({"codigo":"T1"})"};
// The number answered here becomes part of the later paths, as in /viagem/123, and is expected in
// ID_VIAGEM_TRAFEGUS.
const Rota kViagem{"POST", "/trafegus/ws/viagem", 200, R"({"cod_viagem":123})"};

// Holds a demo database in which company 3 works with the 'T' layout and owns trip 600. A test
// scripts a peer, presses a button through executa and then reads the outcome back with valor,
// estado and registros. The trip's state lives in the folder's database, not in the peer, so
// several runs in one test continue the same trip even when a new peer is built for each.
struct PainelTrafegusNoHost : ::testing::Test {
    HostFolder dir;
    // Expected back in the X-App-Trafegus header of the requests. It has the same digits as the
    // trip code answered by kViagem but has nothing to do with it.
    ScopedSetting codigo{"TRAFEGUS_APP_CODE", QStringLiteral("123")};

    void SetUp() override {
        // The zone is set before the first host run because the expected trip times carry the
        // offset -03:00, which would otherwise follow the zone of the machine.
        qputenv("TZ", "America/Sao_Paulo");
        ASSERT_EQ(dir.initDemo().code, 0);
        // Trip 600 starts in state 0 with vehicle 5, driver 4 and carrier 3. Driver and carrier
        // get the documents that appear in the request paths, 11122233344 and 12345678000190. The
        // orders and invoices of trip 906 are moved to it, so the trip has a load without new
        // order rows.
        const char* sqls[] = {
            "UPDATE TARVO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T', ID_API_CARGA_TRAFEGUS = 2, CODIGO_PGR_PADRAO = 77 "
            "WHERE CODIGO_EMPRESA = 3",
            "UPDATE TARVO_MAT.INTEGRACAO_API SET USUARIO = 'trafuser', SENHA = 'trafpw' WHERE ID_INTEGRACAO_API = 2",
            "INSERT INTO TARVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, CODIGO_VEICULO, PLACA_VEICULO, "
            "CODIGO_MOTORISTA, SEQUENCIAL_TRANSPORTADORA, STATUS_MONITORAMENTO) "
            "VALUES (600, 3, DATE '2024-03-05', 5, 'ABC 1234', 4, 3, 0)",
            "UPDATE TARVO_VEN.ENTIDADE SET CPF_CNPJ = '11122233344' WHERE ID_ENTIDADE = 44",
            // A second employee row of the driver's entity.
            "INSERT INTO TARVO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_EMPRESA, ID_ENTIDADE, NOME, MOTORISTA, ATIVO) "
            "VALUES (40, 1, 44, 'SEBASTIÃO FERREIRA LIMA', 1, 1)",
            "UPDATE TARVO_VEN.TRANSPORTADORA SET CGC = '12345678000190' WHERE SEQUENCIAL_TRANSPORTADORA = 3",
            "UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 600, CODIGO_EMPRESA = 3 WHERE SEQUENCIAL_ROMANEIO = 906",
            "UPDATE TARVO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = 600, CODIGO_EMPRESA = 3 WHERE SEQUENCIAL_ROMANEIO = 906",
        };
        for (const char* sql : sqls)
            ASSERT_EQ(consulta(sql).code, 0) << sql;
    }
    // Googletest calls TearDown even after a failed SetUp, so the zone does not reach later tests
    // of the same process.
    void TearDown() override { qunsetenv("TZ"); }

    // Runs queries and updates alike through the host. The text is taken as UTF-8, which the
    // accented name in SetUp needs.
    testsupport::HostRun consulta(const char* sql) { return dir.run({QStringLiteral("--sql"), QString::fromUtf8(sql)}); }
    // The last line of a one-value query.
    QString valor(const char* sql) {
        // The output is a heading line followed by the value: "STATUS_MONITORAMENTO\n2\n" gives
        // "2". The query must therefore return one row of one column; if only the heading is
        // printed, the heading is what comes back.
        return consulta(sql).out.trimmed().split(QLatin1Char('\n')).constLast().trimmed();
    }
    // Puts the trip into state s without a run of the panel. The trip code 123 is written along
    // with it for any s, so a cancel can build its path even though no insertion took place in
    // that test.
    void estado(int s) {
        // The bytes behind constData() belong to a temporary that lives until the full expression
        // ends, which is after consulta has returned.
        ASSERT_EQ(consulta(QStringLiteral("UPDATE TARVO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = %1, ID_VIAGEM_TRAFEGUS = 123 "
                                          "WHERE SEQUENCIAL_ROMANEIO = 600").arg(s).toUtf8().constData()).code, 0);
    }
    QString estado() { return valor("SELECT STATUS_MONITORAMENTO FROM TARVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 600"); }
    // Log rows, each "IDENTIFICADOR|NOME_RECURSO|SITUACAO|CHAVE".
    QString registros() {
        // The join replaces the resource id by its name, and the order by log id gives a stable
        // listing. Tests look for a row with contains(), so rows of earlier runs in the same
        // folder stay visible and do no harm.
        return consulta("SELECT L.IDENTIFICADOR || '|' || R.NOME_RECURSO || '|' || L.SITUACAO || '|' || L.CHAVE X "
                        "FROM TARVO_MAT.INTEGRACAO_LOG L JOIN TARVO_MAT.INTEGRACAO_RECURSO R "
                        "ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO ORDER BY L.ID_INTEGRACAO_LOG").out;
    }
    // One run of the billing screen's call with `script`; the LOG lines it painted.
    QStringList executa(FakePeer& peer, const QString& script, const QString& respostas = {}) {
        // The braces fill Chamada in its order: API 2, base path, company 3, trip 600. The shared
        // executa rewrites the API's address on each call, which is what lets a test replace the
        // peer between two presses.
        return painelhost::executa(dir, peer, {2, "/trafegus/ws", 3, 600}, script, respostas);
    }
};

// The full chain of one press: vehicle found, driver not found and therefore sent, carrier found,
// trip inserted and then made effective by a PUT answered with 201.
TEST_F(PainelTrafegusNoHost, EnviaRegistersInsertsAndMakesTheTripEffective) {
    FakePeer peer(roteiro({kVeiculo, kMotorista, {"POST", "/trafegus/ws/motorista", 200, R"({"codigo_motorista":"M5"})"},
                           kTransportador, kViagem, {"PUT", "/trafegus/ws/viagem/123", 201, "{}"}}));
    const QStringList log = executa(peer, QStringLiteral("click btn_Envia\n"));
    EXPECT_EQ(pedidos(peer), (QStringList{QStringLiteral("GET /trafegus/ws/veiculo/ABC1234"),
                                          QStringLiteral("GET /trafegus/ws/motorista/11122233344"),
                                          QStringLiteral("POST /trafegus/ws/motorista"),
                                          QStringLiteral("GET /trafegus/ws/transportador/12345678000190"),
                                          QStringLiteral("POST /trafegus/ws/viagem"), QStringLiteral("PUT /trafegus/ws/viagem/123")}));
    const auto records = peer.records();
    // An ASSERT, because the checks below index the records up to 5.
    ASSERT_EQ(records.size(), 6);
    // The application code and the authorization must be on the searches as well as on the sends.
    for (const auto& req : records) {
        EXPECT_EQ(testsupport::recordedHeader(req, QStringLiteral("X-App-Trafegus")), QStringLiteral("123"));
        EXPECT_EQ(testsupport::recordedHeader(req, QStringLiteral("Authorization")), QStringLiteral("Basic dHJhZnVzZXI6dHJhZnB3"));
    }
    EXPECT_EQ(records[2].value(u"body").toString(),
              QStringLiteral(R"({"motorista":[{"cpf_motorista":"11122233344","nome":"SEBASTIÃO FERREIRA LIMA"}]})"));
    // The blank before the brace is part of the expected body; the comparison is by text, not by
    // JSON value.
    EXPECT_EQ(records[5].value(u"body").toString(), QStringLiteral(R"( {"status_viagem": {"id_novo_status": 1}})"));
    // Unpacks the only trip of the array. If a level is missing, Qt's JSON calls give empty
    // values, so a malformed body shows up as failed comparisons below and not as a crash.
    const QJsonObject viagem = QJsonDocument::fromJson(records[4].value(u"body").toString().toUtf8())
                                   .object().value(u"viagem").toArray().at(0).toObject();
    // The value comes from CODIGO_PGR_PADRAO of company 3 and travels as a JSON string; toString()
    // on a number would give an empty text.
    EXPECT_EQ(viagem.value(u"viag_pgpg_codigo").toString(), QStringLiteral("77"));
    EXPECT_EQ(viagem.value(u"documento_transportador").toString(), QStringLiteral("12345678000190"));
    // Both times derive from the fixed clock of 05/03/2024 10:00: the start is ten minutes later,
    // 10:10, and the end is one day later, 10:00 on the 6th.
    EXPECT_EQ(viagem.value(u"viag_previsao_inicio").toString(), QStringLiteral("2024-03-05T10:10:00.000-03:00"));
    EXPECT_EQ(viagem.value(u"viag_previsao_fim").toString(), QStringLiteral("2024-03-06T10:00:00.000-03:00"));
    EXPECT_TRUE(records[4].value(u"body").toString().contains(QStringLiteral("\n  ")));  // written with indentation

    // Compared as a whole, so wording, colour and order are all pinned. A driver that is not found
    // is painted black, since the chain goes on by including him.
    EXPECT_EQ(log, (QStringList{
                       QStringLiteral("black\tBuscando veículo"),
                       QStringLiteral("green\tVeículo encontrado, iniciando atualização do veículo"),
                       QStringLiteral("black\tBuscando motorista"),
                       QStringLiteral("black\tMotorista não encontrado, iniciando inclusão do motorista"),
                       QStringLiteral("black\tEnviando Motorista"),
                       QStringLiteral("green\tMotorista enviado com sucesso!"),
                       QStringLiteral("black\tBuscando Transportador"),
                       QStringLiteral("green\tTransportador encontrado"),
                       QStringLiteral("black\tEnviando Viagem"),
                       QStringLiteral("green\tViagem enviado com sucesso!"),
                       QStringLiteral("black\tEfetivando Viagem"),
                       QStringLiteral("green\tViagem Efetivada com sucesso!")}));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_TRAFEGUS FROM TARVO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 5"), QStringLiteral("V9"));
    // The code M5 from the answer to the POST must reach both employee rows of entity 44, the
    // driver's own row 4 and row 40 added in SetUp. An update by employee code alone would give 1.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TARVO_RH.FUNCIONARIO WHERE ID_ENTIDADE = 44 AND ID_MOTORISTA_TRAFEGUS = 'M5'"),
              QStringLiteral("2"));
    EXPECT_EQ(valor("SELECT ID_VIAGEM_TRAFEGUS FROM TARVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 600"), QStringLiteral("123"));
    // State 2 is reached only after the PUT is accepted; a trip that was inserted but not made
    // effective is left in 1, as a later test shows.
    EXPECT_EQ(estado(), QStringLiteral("2"));
    const QString rows = registros();
    // The key differs by kind of row: the trip 600 for the vehicle and the trip calls, the entity
    // 44 for the driver, the document for the carrier. The search that found no driver is logged
    // as pending at the client, not as a failure.
    for (const char* linha : {"BuscarVeiculo Placa: ABC1234 CONSULTA|BuscarVeiculo|Integração Concluida|600",
                              "BuscarMotorista Romaneio: 600 CONSULTA|BuscarMotorista|Integração Pendente (Cliente)|44",
                              "EnviarMotorista Romaneio: 600 INCLUSÃO|EnviarMotorista|Integração Concluida|44",
                              "BuscarTransportador Romaneio: 600 CONSULTA|BuscarTransportador|Integração Concluida|12345678000190",
                              "InserirViagem Romaneio: 600 INCLUSÃO|InserirViagem|Integração Concluida|600",
                              "Efetivando viagem INCLUSÃO|AtualizarViagem|Integração Concluida|600"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(linha))) << linha << "\n" << rows.toStdString();
}

// The driver's POST is answered with status 200 but with an error member, and that member is what
// makes it a refusal.
TEST_F(PainelTrafegusNoHost, RefusedDriverSendStopsTheChain) {
    FakePeer peer(roteiro({kVeiculo, kMotorista, {"POST", "/trafegus/ws/motorista", 200, R"({"error":[{"mensagem":"x"}]})"},
                           kTransportador, kViagem}));
    const QStringList log = executa(peer, QStringLiteral("click btn_Envia\n"));
    // Vehicle search, driver search and driver send. The carrier and the trip do have scripted
    // answers, so the count shows that the chain stopped by itself and not for want of a reply.
    EXPECT_EQ(pedidos(peer).size(), 3);
    EXPECT_EQ(log.constLast(), QStringLiteral(R"(red	Falha! [{"mensagem":"x"}])"));
    EXPECT_TRUE(registros().contains(QStringLiteral("EnviarMotorista Romaneio: 600 INCLUSÃO|EnviarMotorista|Integração Pendente (Falha)|44")))
        << registros().toStdString();
    EXPECT_EQ(estado(), QStringLiteral("0"));
}

// Walks the branches that the first test leaves out. The vehicle is missing by a 404, while
// assistant and carrier are missing by a 200 whose object has no code; in each case a POST must
// follow the search.
TEST_F(PainelTrafegusNoHost, SendsOfVehicleAssistantAndCarrierThenARefusedInsertion) {
    // Only a second assistant: searched with an empty document; its refused send leaves two rows
    // and the chain goes on.
    ASSERT_EQ(consulta("UPDATE TARVO_VEN.ROMANEIO SET CODIGO_ENTREGADOR2 = 2 WHERE SEQUENCIAL_ROMANEIO = 600").code, 0);
    FakePeer peer(roteiro({{"GET", "/trafegus/ws/veiculo/ABC1234", 404, "{}"},
                           {"POST", "/trafegus/ws/veiculo", 200, R"({"codigo_veiculo":"V1"})"},
                           {"GET", "/trafegus/ws/motorista/11122233344", 200, R"({"codigo":"M1"})"},
                           {"GET", "/trafegus/ws/ajudante/", 200, "{}"},
                           {"POST", "/trafegus/ws/ajudante", 200, R"({"error":"duplicado"})"},
                           {"GET", "/trafegus/ws/transportador/12345678000190", 200, "{}"},
                           {"POST", "/trafegus/ws/transportador", 200, R"({"codigo_transportador":"T1"})"},
                           {"POST", "/trafegus/ws/viagem", 200, R"({"error":[{"campo":"placa"}]})"}}));
    const QStringList log = executa(peer, QStringLiteral("click btn_Envia\n"));
    // The path of the assistant search ends in a slash because the document after it is empty. The
    // POSTs of carrier and trip after the refused assistant prove that this refusal does not end
    // the chain, unlike the driver's in the test above.
    EXPECT_EQ(pedidos(peer), (QStringList{QStringLiteral("GET /trafegus/ws/veiculo/ABC1234"), QStringLiteral("POST /trafegus/ws/veiculo"),
                                          QStringLiteral("GET /trafegus/ws/motorista/11122233344"),
                                          QStringLiteral("GET /trafegus/ws/ajudante/"), QStringLiteral("POST /trafegus/ws/ajudante"),
                                          QStringLiteral("GET /trafegus/ws/transportador/12345678000190"),
                                          QStringLiteral("POST /trafegus/ws/transportador"), QStringLiteral("POST /trafegus/ws/viagem")}));
    const auto records = peer.records();
    ASSERT_EQ(records.size(), 8);
    EXPECT_EQ(records[1].value(u"body").toString(), QStringLiteral(R"({"veiculo":[{"placa":"ABC1234","tipo_veiculo":"3"}]})"));
    // Document and name are sent as empty strings rather than left out of the object.
    EXPECT_EQ(records[4].value(u"body").toString(), QStringLiteral(R"({"ajudante":[{"cpf_ajudante":"","nome":""}]})"));
    EXPECT_EQ(records[6].value(u"body").toString(),
              QStringLiteral(R"({"transportador":[{"documento_transportador":"12345678000190","tipo_pessoa":"pjur",)"
                             R"("nome":"TRANSMINAS FRIGORIFICADOS LTDA","razao_social":"TRANSMINAS FRIGORIFICADOS LTDA"}]})"));
    EXPECT_TRUE(log.contains(QStringLiteral("black\tVeículo não encontrado, iniciando inclusão do veículo")));
    EXPECT_TRUE(log.contains(QStringLiteral("green\tMotorista encontrado, iniciando atualização do motorista")));
    EXPECT_TRUE(log.contains(QStringLiteral("green\tAjudante não encontrado, iniciando inclusão do ajudante")));
    // An error given as a string is shown as it is, without quotes, whereas an error array is
    // shown as JSON text. The refused trip in the last line carries only that JSON, with no
    // "Falha!" before it.
    EXPECT_TRUE(log.contains(QStringLiteral("red\tFalha! duplicado")));
    EXPECT_TRUE(log.contains(QStringLiteral("green\tTransportador enviado com sucesso!")));
    EXPECT_EQ(log.constLast(), QStringLiteral(R"(red	[{"campo":"placa"}])"));
    // This time the code comes from the answer to the vehicle's POST, whose member is
    // codigo_veiculo, while the driver's M1 below comes from the search.
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_TRAFEGUS FROM TARVO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 5"), QStringLiteral("V1"));
    EXPECT_EQ(valor("SELECT ID_MOTORISTA_TRAFEGUS FROM TARVO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 4"), QStringLiteral("M1"));
    EXPECT_EQ(estado(), QStringLiteral("0"));
    const QString rows = registros();
    // The lines for the assistant stop at the last separator, so whatever key follows is not
    // checked. The same send must have both a concluded and a failed row.
    for (const char* linha : {"BuscarAjudante Romaneio:600 CONSULTA|BuscarAjudante|Integração Concluida|",
                              "EnviarAjudante Romaneio: 600 INCLUSÃO|EnviarAjudante|Integração Concluida|",
                              "EnviarAjudante Romaneio: 600 INCLUSÃO|EnviarAjudante|Integração Pendente (Falha)|",
                              "EnviarVeiculo Placa: ABC1234 INCLUSÃO|EnviarVeiculo|Integração Concluida|600",
                              "EnviarTransportador Romaneio: 600 INCLUSÃO|EnviarTransportador|Integração Concluida|12345678000190",
                              "InserirViagem Romaneio: 600 INCLUSÃO|InserirViagem|Integração Pendente (Falha)|600"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(linha))) << linha << "\n" << rows.toStdString();
}

// Two presses over one database: the first inserts the trip but fails to make it effective, the
// second finishes it.
TEST_F(PainelTrafegusNoHost, EffectiveCallAnsweredOtherThan201IsRetriedByResolve) {
    {
        // The PUT is answered with 200, which is not enough; the call counts as done with 201. The
        // trip is already inserted by then, so the state stays at 1 instead of falling back to 0.
        FakePeer peer(roteiro({kVeiculo, {"GET", "/trafegus/ws/motorista/11122233344", 200, R"({"codigo":"M1"})"}, kTransportador,
                               kViagem, {"PUT", "/trafegus/ws/viagem/123", 200, R"({"status":"x"})"}}));
        const QStringList log = executa(peer, QStringLiteral("click btn_Envia\n"));
        EXPECT_EQ(log.constLast(), QStringLiteral(R"(red	{"status":"x"})"));
        EXPECT_EQ(estado(), QStringLiteral("1"));
        EXPECT_TRUE(registros().contains(QStringLiteral("Efetivando viagem INCLUSÃO|AtualizarViagem|Integração Pendente (Falha)|600")))
            << registros().toStdString();
    }
    // Only the PUT is scripted, and it must be the only request: the retry goes by the state and
    // trip code stored by the first run and does not register anything again.
    FakePeer peer(roteiro({{"PUT", "/trafegus/ws/viagem/123", 201, "{}"}}));
    const QStringList log = executa(peer, QStringLiteral("click btnCorrige\n"));
    EXPECT_EQ(pedidos(peer), QStringList{QStringLiteral("PUT /trafegus/ws/viagem/123")});
    EXPECT_EQ(peer.records().at(0).value(u"body").toString(), QStringLiteral(R"( {"status_viagem": {"id_novo_status": 1}})"));
    EXPECT_EQ(log.constLast(), QStringLiteral("green\tViagem Efetivada com sucesso!"));
    EXPECT_EQ(estado(), QStringLiteral("2"));
}

// Covers a trip that was not sent, a refused cancel and an accepted one. An accepted cancel needs
// status 201 and moves the trip from 2 to 3.
TEST_F(PainelTrafegusNoHost, CancelaFollowsTheTripState) {
    // A null ultima means that no log line may be painted at all. registro tells whether the log
    // table holds a concluded cancel row after the case.
    const struct { int antes; int status; QStringList pedidos; const char* ultima; const char* depois; bool registro; } casos[] = {
        {0, 201, {}, nullptr, "0", false},
        {2, 200, {QStringLiteral("PUT /trafegus/ws/viagem/123/cancelar")}, R"(red	{"r":1})", "2", false},
        {2, 201, {QStringLiteral("PUT /trafegus/ws/viagem/123/cancelar")}, "green\tViagem Cancelada com sucesso!", "3", true},
    };
    // The cases share one database and log rows stay in it, so the accepted cancel has to come
    // last; placed earlier, its row would be found by the cases that expect none.
    for (const auto& c : casos) {
        estado(c.antes);
        FakePeer peer(roteiro({{"PUT", "/trafegus/ws/viagem/123/cancelar", c.status, R"({"r":1})"}}));
        const QStringList log = executa(peer, QStringLiteral("click btnCancela\n"), QStringLiteral("Yes\n"));
        EXPECT_EQ(pedidos(peer), c.pedidos) << c.antes << c.status;
        if (c.ultima) {
            ASSERT_FALSE(log.isEmpty());
            EXPECT_EQ(log.constLast(), QString::fromUtf8(c.ultima));
            // The cancel has the same body as the effective call except for the new status, 2
            // instead of 1.
            EXPECT_EQ(peer.records().at(0).value(u"body").toString(), QStringLiteral(R"( {"status_viagem": {"id_novo_status": 2}})"));
        } else {
            EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(estado(), QString::fromUtf8(c.depois));
        EXPECT_EQ(registros().contains(QStringLiteral("Cancelamento viagem INCLUSÃO|cancelarViagem|Integração Concluida|600")),
                  c.registro);
    }
}

// Shows that the check for the code comes before the first search: the vehicle's answer is
// scripted, yet no request may arrive.
TEST_F(PainelTrafegusNoHost, NothingIsSentWithoutTheApplicationCode) {
    // Overrides the fixture's setting of the same name. Being a local, it is destroyed before the
    // fixture member, so the two are undone in reverse order.
    ScopedSetting semCodigo("TRAFEGUS_APP_CODE", QString());
    FakePeer peer(roteiro({kVeiculo}));
    const QStringList log = executa(peer, QStringLiteral("click btn_Envia\n"));
    EXPECT_TRUE(peer.records().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("red\tAtenção, código de aplicação Trafegus não configurado."))) << log.join(u'\n').toStdString();
    EXPECT_EQ(estado(), QStringLiteral("0"));
}

}  // namespace
