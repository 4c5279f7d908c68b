/*
 * Checks the JSON trip body built from a demo database, and the calls that update or look up a
 * vehicle, a driver and an assistant at an HTTP service. The tests change rows with sql(), build a
 * PainelViagem over the fixture's MonitoramentoViagens, open its header and then compare the body,
 * or let it talk to a FakePeer. The peer's address has to be in INTEGRACAO_API before
 * abrirParametros reads it, and Autenticacao follows that. Results are read back from the return
 * value or platform::Abort, the log, the database and the requests the peer recorded.
 */
#include "painel_viagem.h"
#include "viagem_trafegus.h"

#include "library_frame.h"

#include "core/clock.h"
#include "core/error.h"
#include "support/fake_peer.h"
#include "support/host_fixture.h"
#include "support/scoped_setting.h"

#include <gtest/gtest.h>

using namespace monitoring;

namespace {

TEST(RegrasTrafegus, StreetAndNumberWithinFiftyCharacters) {
    const QString r48 = QString(48, QLatin1Char('R'));
    const QString r40 = QString(40, QLatin1Char('R'));
    const QString acentos = QString(48, QChar(0x00C9));  // "É": two bytes, one character
    // A joined text of exactly 50 stays whole (45 + comma + 4). A longer one loses the end of the
    // street, never the number: 48 + 1 + 4 = 53 becomes 44 + 1 + 4 = 49. With an empty number the
    // comma remains, so 60 letters become 49 and a comma. Both parts are trimmed first.
    const struct { QString rua; QString numero; QString esperado; } casos[] = {
        {r48, QStringLiteral("1234"), r48.left(44) + QStringLiteral(",1234")},
        {r40, QStringLiteral("1234"), r40 + QStringLiteral(",1234")},
        {QStringLiteral("  RUA A  "), QStringLiteral(" 12 "), QStringLiteral("RUA A,12")},
        {r48.left(45), QStringLiteral("1234"), r48.left(45) + QStringLiteral(",1234")},  // exactly 50
        {acentos, QStringLiteral("12"), acentos.left(46) + QStringLiteral(",12")},
        {QString(60, QLatin1Char('R')), QString(), QString(49, QLatin1Char('R')) + QLatin1Char(',')},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(logradouroTrafegus(c.rua, c.numero), c.esperado) << c.rua.toStdString();
        // size() counts characters here, not bytes: the 46 "É" left in the accented case would
        // take 92 bytes in UTF-8 and still fit.
        EXPECT_LE(logradouroTrafegus(c.rua, c.numero).size(), 50);
    }
    EXPECT_EQ(trocaLetrasTrafegus(QStringLiteral("AÇOUGUE SÃO JOÃO DAS LIMÕES É")), QStringLiteral("ACOUGUE SAO JOAO DAS LIMOES É"));
}

// Trip 906 of company 5 on a demo session. The members are built before SetUp runs and destroyed
// after TearDown, so the library is closed while the session it was given still exists.
struct CorpoViagemTrafegus : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    MonitoramentoViagens m;

    void SetUp() override {
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        // The clock is shared by the whole process: it is fixed here so that nothing depends on
        // the real time, and TearDown has to release it or later tests would inherit this date.
        platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        m.vCodigoEmpresa = 5;
        m.vSequencialRomaneio = 906;
    }
    void TearDown() override {
        platform::Clock::release();
        LibExitBiblioteca();
    }
    void sql(const char* texto) { db->execute(QString::fromUtf8(texto)); }
    // Builds a new panel for each call, so a test can change rows with sql() and call again to get
    // a body made from the new data. The header is opened before the body is asked for.
    Json corpo() {
        PainelViagem p(m);
        p.abrirCabecalho(QStringLiteral("T"));
        return p.trafegus.corpoViagem();
    }
};

TEST_F(CorpoViagemTrafegus, DemoTripBody) {
    sql("UPDATE TARVO_VEN.ROMANEIO SET POLYLINE_ROTEIRIZADOR = 'abc' WHERE SEQUENCIAL_ROMANEIO = 906");
    // These coordinates come back in "origem". They are text with up to ten decimals and must not
    // pass through a rounding conversion: six significant digits would turn -21.1775000001 into
    // -21.1775.
    sql("UPDATE TARVO_FIN.CLIENTE SET CGC = '18445567000218', LATITUDE = '-21.1775000001', LONGITUDE = '-47.81' "
        "WHERE CODIGO_CLIENTE = 108");
    const Json lido = corpo();
    ASSERT_EQ(lido["viagem"].size(), 1u);
    const Json& v = lido["viagem"][0];
    std::vector<std::string> membros;
    for (const auto& [nome, valor] : v.items())
        membros.push_back(nome);
    // Comparing a vector checks the order as well as the names. The expected list is not
    // alphabetical, so Json has to keep the order of insertion.
    EXPECT_EQ(membros, (std::vector<std::string>{"viag_codigo_externo", "viag_ttra_codigo", "viag_pgpg_codigo",
                                                 "documento_transportador", "viag_valor_carga", "veiculos", "motoristas",
                                                 "viag_previsao_inicio", "viag_previsao_fim", "coordenadas", "origem",
                                                 "locais", "destino"}));
    EXPECT_EQ(v["viag_codigo_externo"], "906");
    EXPECT_EQ(v["viag_ttra_codigo"], "2");
    EXPECT_EQ(v["viag_pgpg_codigo"], "1");
    EXPECT_EQ(v["documento_transportador"], "40414243000190");
    // Amounts are text and differ in form: the cargo value has a point and two decimals, while
    // "vlco_valor" below has a comma and no padding ("150,5").
    EXPECT_EQ(v["viag_valor_carga"], "1234.50");
    EXPECT_EQ(v["veiculos"].dump(), R"([{"placa":"PQA-3048"}])");
    EXPECT_EQ(v["motoristas"].dump(), R"([{"cpf_moto":"14725836982"}])");
    EXPECT_EQ(v["coordenadas"], "abc");
    // The origin is written differently from the points: street and number stay apart, the city
    // goes by name, the postal code keeps its hyphen and "Ã" is not replaced.
    EXPECT_EQ(v["origem"].dump(),
              R"({"vloc_descricao":"SERRA AZUL RIBEIRÃO","logradouro":"RODOVIA ANHANGUERA","complemento":"",)"
              R"("cep":"14079-000","numero":"KM 312","bairro":"JARDIM JÓQUEI CLUBE","cida_descricao_ibge":"RIBEIRÃO PRETO",)"
              R"("sigla_estado":"SP","pais":"","refe_latitude":"-21.1775000001","refe_longitude":"-47.81"})");

    // Points in loading order: the one with a freight document carries it with its invoices, the
    // other has no "conhecimentos"; the city goes by its IBGE code.
    ASSERT_EQ(v["locais"].size(), 2u);
    // Freight documents hold their invoices as a nested array. The text is kept in one constant
    // because the first point and the destination must carry the same documents.
    const std::string documento = R"([{"vlco_numero":"31","vlco_valor":"150,5","notas_fiscais":)"
                                  R"([{"vnfi_numero":"501","vnfi_pedido":"5901","vnfi_valor":"1000"}]}])";
    EXPECT_EQ(v["locais"][0].dump(),
              R"({"vloc_descricao":"PAULISTA CARNES","logradouro":"RUA DA CANTAREIRA,390","complemento":"",)"
              R"("cep":"01024000","numero":"390","bairro":"CENTRO","cida_descricao_ibge":"3550308","sigla_estado":"SP",)"
              R"("pais":"","refe_latitude":"","refe_longitude":"","conhecimentos":)" + documento + "}");
    EXPECT_EQ(v["locais"][1]["vloc_descricao"], "EMPÓRIO MINEIRO");  // only "Ç", "Ã" and "Õ" change
    EXPECT_EQ(v["locais"][1]["cida_descricao_ibge"], "3170206");
    EXPECT_FALSE(v["locais"][1].contains("conhecimentos"));
    // The last delivery is the point of the lowest loading order, its street alone.
    EXPECT_EQ(v["destino"]["logradouro"], "RUA DA CANTAREIRA");
    EXPECT_EQ(v["destino"]["conhecimentos"].dump(), documento);
}

// The statements add up, since all steps work on one session: each expected body includes the
// changes made before it.
TEST_F(CorpoViagemTrafegus, StatesPointsAbroadAndTripsWithoutInvoices) {
    // All invoices inside one state: "1".
    sql("UPDATE TARVO_MAT.NOTA_SAIDA SET UF_DEST = 'SP' WHERE SEQUENCIAL_NOTA_SAIDA = 7902");
    // The untouched demo trip gives "2" because invoice 7902 goes to another state; moving that
    // one to SP is enough to give "1".
    EXPECT_EQ(corpo()["viagem"][0]["viag_ttra_codigo"], "1");

    // A place abroad is neither a point nor the last delivery; ties of the loading order go by
    // client; a long trade name with "Ç", "Ã", "Õ" is written plain and cut to 30.
    sql("UPDATE TARVO_FIN.CLIENTE SET UF = 'EX' WHERE CODIGO_CLIENTE = 111");
    sql("UPDATE TARVO_FIN.CLIENTE SET NOME_FANTAZIA = 'AÇOUGUE DAS NAÇÕES E IRMÃOS REUNIDOS' WHERE CODIGO_CLIENTE = 109");
    // Order 5001 brings a third point into the trip, and client 111 drops out as a place abroad,
    // which leaves 2 + 1 - 1 = 2 points.
    sql("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 906, CODIGO_EMPRESA = 5, ORDEM_CARREGAMENTO = 2 "
        "WHERE SEQUENCIAL_PEDIDO = 5001");
    Json v = corpo()["viagem"][0];
    ASSERT_EQ(v["locais"].size(), 2u);
    EXPECT_EQ(v["locais"][0]["vloc_descricao"], "PAO DE OURO");
    EXPECT_EQ(v["locais"][1]["vloc_descricao"], "ACOUGUE DAS NACOES E IRMAOS RE");
    EXPECT_EQ(v["destino"]["vloc_descricao"], "PAO DE OURO");
    // A destination without a freight document omits the member instead of writing an empty array.
    EXPECT_FALSE(v["destino"].contains("conhecimentos"));

    // A trip without invoices: "viagem" holds one empty object.
    sql("UPDATE TARVO_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_ROMANEIO = 906");
    // The orders are still on the trip, yet no point is written: the invoices decide. The array
    // still has size 1, so its size does not tell whether there is a trip.
    EXPECT_EQ(corpo().dump(), R"({"viagem":[{}]})");
}

// Adds what the tests of the service calls need: the setting, in place before SetUp and held for
// the life of the fixture, and two readers that flatten the log and the integration records into
// comparable text.
struct OperacoesTrafegus : CorpoViagemTrafegus {
    testsupport::ScopedSetting app{"TRAFEGUS_APP_CODE", QStringLiteral("042")};

    // Gives one "colour text" string per entry, in log order; failures carry 1. The const_cast is
    // needed because this method is const and log() is not.
    QStringList log() const {
        QStringList out;
        for (const auto& l : const_cast<MonitoramentoViagens&>(m).log().linhas())
            out << QString::number(int(l.cor)) + QLatin1Char(' ') + l.texto;
        return out;
    }
    QString registros() {
        QString out;
        for (const auto& r : db->run(QStringLiteral("SELECT IDENTIFICADOR || '|' || SITUACAO || '|' || CHAVE FROM TARVO_MAT.INTEGRACAO_LOG "
                                                    "ORDER BY ID_INTEGRACAO_LOG")).rows)
            out += r[0].toString() + QLatin1Char('\n');
        return out;
    }
};

// The updates have no caller in the libraries: only an answer of status 200 counts, and the
// driver's and assistant's ids must be top-level members.
TEST_F(OperacoesTrafegus, UpdatesAndAFailedSearch) {
    // The saved id becomes part of the driver's request path, so this value must match the
    // "/motorista/M7" route below.
    sql("UPDATE TARVO_RH.FUNCIONARIO SET ID_MOTORISTA_TRAFEGUS = 'M7' WHERE ID_ENTIDADE = 44");
    testsupport::FakePeer peer(R"({"routes": [
        {"method": "PUT", "path": "/trafegus/ws/veiculo/PQA-3048", "answers": [{"status": 200, "body": "{\"x\": {\"codigo\": \"V2\"}}"}]},
        {"method": "PUT", "path": "/trafegus/ws/motorista/M7", "answers": [{"status": 200, "body": "{\"data\": {\"codigo\": \"M8\"}}"}]},
        {"method": "PUT", "path": "/trafegus/ws/ajudante/", "answers": [{"status": 404, "body": "{}"}]},
        {"method": "GET", "path": "/trafegus/ws/veiculo/PQA-3048", "answers": [{"status": 200, "body": "[1]"}]}]})");
    ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
    // The peer's address is known only once it runs, so the row is changed now, before
    // abrirParametros reads it.
    db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = :URL WHERE ID_INTEGRACAO_API = 2"),
                {{QStringLiteral("URL"), peer.url(QStringLiteral("/trafegus/ws")).toString()}});
    m.abrirParametros();
    ASSERT_EQ(m.vIdApi, 2);
    ASSERT_TRUE(m.Autenticacao(QStringLiteral("Authenticate"), m.vIdApi));
    PainelViagem p(m);
    p.abrirCabecalho(QStringLiteral("T"));

    // The vehicle's "codigo" is found inside the nested "x" and stored in EQUIPAMENTO, unlike the
    // driver's below, which is refused when nested.
    EXPECT_TRUE(p.trafegus.AtualizarVeiculo(QStringLiteral("AtualizarVeiculo"), m.vIdApi));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_INTEGRACAO_TRAFEGUS FROM TARVO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 5")),
              QVariant(QStringLiteral("V2")));
    // The first recorded request is already the vehicle's PUT, so Autenticacao has sent nothing to
    // the peer.
    EXPECT_EQ(peer.records().at(0).value(u"body").toString(), QStringLiteral(R"({"placa":"PQA-3048","tipo_veiculo":"3"})"));

    // Status 200 is not enough here: "M8" sits under "data", so the call aborts and the stored
    // "M7" stays. vRecurso and vIdentificador still name the failed operation afterwards.
    EXPECT_THROW(p.trafegus.AtualizarMotorista(QStringLiteral("AtualizarMotorista"), m.vIdApi), platform::Abort);
    EXPECT_EQ(m.vRecurso, QStringLiteral("AtualizarMotorista"));
    EXPECT_EQ(m.vIdentificador, QStringLiteral("906"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_MOTORISTA_TRAFEGUS FROM TARVO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = 4")),
              QVariant(QStringLiteral("M7")));

    EXPECT_TRUE(p.trafegus.AtualizarAjudante(QStringLiteral("AtualizarAjudante"), m.vIdApi));

    // "[1]" is valid JSON but no object, so the search aborts before a vehicle to send is
    // prepared, and vJsonEnvio stays empty.
    EXPECT_THROW(p.trafegus.BuscarVeiculoTrafegus(QStringLiteral("BuscarVeiculo"), m.vIdApi), platform::Abort);
    EXPECT_TRUE(m.vJsonEnvio.isEmpty());
    EXPECT_EQ(m.vIdentificador, QStringLiteral("BuscarVeiculo Placa: PQA-3048"));

    EXPECT_EQ(log(), (QStringList{
                         QStringLiteral("0 Atualizando veículo"), QStringLiteral("0 Atualizando veículo"),
                         QStringLiteral("0 Atualizando motorista"),
                         QStringLiteral(R"(1 Atenção! Falha na Atualização do Motorista - {"data": {"codigo": "M8"}})"),
                         QStringLiteral("0 Atualizando judante"),
                         QStringLiteral("0 Buscando veículo"), QStringLiteral("1 Atenção! Falha na Busca de Veículo - [1]")}));
    // Of the four calls, the vehicle update alone leaves an integration record.
    EXPECT_EQ(registros(), QStringLiteral("PQA-3048 ALTERAÇÃO|Integração Concluida|906\n"));
}

// A search finds nothing only when the service says so: a proxy's page, bytes, a server error,
// a JSON value that is no object or an answer nested past the limit fail the search, and nothing
// is sent after it.
TEST_F(OperacoesTrafegus, OnlyAnAnswerOfTheServiceMaySayNotFound) {
    // The brackets are balanced, so depth is the sole reason to refuse this answer; its 400000
    // characters also put the limit on the log text to the test.
    const std::string profunda = std::string(200000, '[') + std::string(200000, ']');
    // "envia" tells whether a POST must follow the GET. The 502 case has a valid empty object as
    // its body, so there the status has to decide.
    const struct {
        const char* nome;
        Json resposta;
        bool envia;
    } casos[] = {
        {"html", {{"status", 200}, {"body", "<html><body>Login do proxy</body></html>"}}, false},
        {"bytes", {{"status", 200}, {"bodyBase64", "//4AAXsiY29kaWdvnKBnYXJiYWdl"}}, false},
        {"servidor", {{"status", 502}, {"body", "{}"}}, false},
        {"lista", {{"status", 200}, {"body", "[]"}}, false},
        {"profunda", {{"status", 200}, {"body", profunda}}, false},
        {"nao encontrado", {{"status", 404}, {"body", R"({"message": "Veículo não encontrado"})"}}, true},
    };
    PainelViagem p(m);
    p.abrirCabecalho(QStringLiteral("T"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The POST route exists in the failing cases too: a vehicle sent by mistake would be
        // answered normally and show up in the peer's records.
        const Json script{{"routes", Json::array({Json{{"method", "GET"}, {"path", "/trafegus/ws/*"}, {"answers", Json::array({c.resposta})}},
                                                  Json{{"method", "POST"}, {"path", "/trafegus/ws/*"},
                                                       {"answers", Json::array({Json{{"status", 201}, {"body", R"({"codigo_veiculo": "V9"})"}}})}}})}};
        testsupport::FakePeer peer(QByteArray::fromStdString(script.dump()));
        ASSERT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
        db->execute(QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = :URL WHERE ID_INTEGRACAO_API = 2"),
                    {{QStringLiteral("URL"), peer.url(QStringLiteral("/trafegus/ws")).toString()}});
        // Each pass has its own peer at a new address, so parameters and authentication are
        // renewed, while the panel and its open header serve all cases.
        m.abrirParametros();
        ASSERT_TRUE(m.Autenticacao(QStringLiteral("Authenticate"), m.vIdApi));
        // The log grows over all cases; remembering its length lets mid() pick out the lines of
        // this one.
        const auto linhas = m.log().linhas().size();
        if (c.envia) {
            EXPECT_TRUE(p.trafegus.BuscarVeiculoTrafegus(QStringLiteral("BuscarVeiculo"), m.vIdApi));
        } else {
            EXPECT_THROW(p.trafegus.BuscarVeiculoTrafegus(QStringLiteral("BuscarVeiculo"), m.vIdApi), platform::Abort);
            const auto novas = m.log().linhas().mid(linhas);
            ASSERT_FALSE(novas.isEmpty());
            EXPECT_EQ(novas.constLast().cor, Cor::Vermelho);
            EXPECT_TRUE(novas.constLast().texto.startsWith(QStringLiteral("Atenção! Falha na Busca de Veículo - ")))
                << novas.constLast().texto.left(200).toStdString();
            // The log message quotes the answer, which has to be cut: uncut, the deeply nested one
            // would exceed 400000 characters.
            EXPECT_LE(novas.constLast().texto.size(), 4200);
        }
        QStringList metodos;
        for (const auto& r : peer.records())
            metodos << r.value(u"method").toString();
        // The exact list also rules out retries: a failed search makes one GET and stops.
        EXPECT_EQ(metodos, c.envia ? QStringList({QStringLiteral("GET"), QStringLiteral("POST")}) : QStringList{QStringLiteral("GET")});
    }
}

}  // namespace
