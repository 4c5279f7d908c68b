// The Ravex 2.0 vehicle send, route import and route cancellation against a fake Ravex peer.
#include "U_IntegracaoMonitoramentoViagens.h"
#include "platform/text/printers.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "envio_carga_ravex.h"
#include "rotas_ravex.h"

#include "library_frame.h"

#include "core/clock.h"
#include "support/fake_peer.h"
#include "support/host_fixture.h"
#include "support/parametros.h"
#include "support/scoped_setting.h"
#include "ui/scripted_dialogs.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace monitoring;
using testsupport::FakePeer;
using testsupport::ScopedSetting;

namespace {

// Decodes a literal as UTF-8, which the accented log texts need.
QString s(const char* t) { return QString::fromUtf8(t); }

// One route of the fake peer: a method, a path that may end in *, and the answers as pairs of HTTP
// status and body.
struct Rota {
    const char* metodo;
    const char* caminho;
    QList<std::pair<int, const char*>> respostas;
};

// A peer script: the token, then the routes given.
QByteArray roteiro(const QList<Rota>& rotas) {
    Json lista = Json::array();
    // The token route heads every script, so a test lists just the calls it is about. Its path has
    // the same /ravex/api prefix that usaPeer puts in the API's URL.
    lista.push_back({{"method", "POST"}, {"path", "/ravex/api/token"},
                     {"answers", {{{"status", 200}, {"body", R"({"access_token":"tok","expires_in":7200})"}}}}});
    for (const Rota& r : rotas) {
        Json respostas = Json::array();
        for (const auto& [status, corpo] : r.respostas)
            respostas.push_back({{"status", status}, {"body", corpo}});
        lista.push_back({{"method", r.metodo}, {"path", r.caminho}, {"answers", respostas}});
    }
    return QByteArray::fromStdString(Json{{"routes", lista}}.dump());
}

// caminho stays percent-encoded as the peer recorded it, while consulta is decoded when the list
// is built.
struct Requisicao {
    QString metodo, caminho, consulta, corpo;
};

// Each test adjusts the seeded rows, gives the peer a script with usaPeer, runs one entry through
// enviaCarga, importa or cancela, and then compares three results: the requests the peer received,
// the coloured log of m and the rows left in the database. The peer can be replaced within a test,
// while m and the database carry their state from one run to the next.
struct RotasRavex : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    ScopedSetting usuario{"RAVEX_USERNAME", s("demo@example.com")};
    ScopedSetting senha{"RAVEX_PASSWORD", s("segredo")};
    std::unique_ptr<FakePeer> peer;
    std::unique_ptr<monitoring::MonitoramentoViagens> m;

    void SetUp() override {
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        // Import dates, the requested period and the new pointer all depend on the current time.
        // The clock is fixed by a static call and not per fixture, so TearDown has to release it
        // for the tests that follow.
        platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)));
        // Company 1 uses API 1, the same row whose URL usaPeer changes.
        testsupport::gravaParametros(*db, 1, {{s("LAYOUT_INTEGRACAO"), s("X")}, {s("ID_API_RAVEX"), 1}});
        // Vehicle 7 of fleet type 3, owner 40; vehicle 8 of the same type and owner.
        const char* comandos[] = {
            "UPDATE TARVO_FRO.EQUIPAMENTO SET CODIGO_TIPO = NULL, ID_INTEGRACAO_RAVEX = NULL",
            "UPDATE TARVO_FRO.TIPO_FROTA SET CAPACIDADE_KG = 12500.5, CAPACIDADE_M3 = 3.5, ID_INTEGRACAO_RAVEX = NULL "
            "WHERE CODIGO_TIPO = 3",
            "INSERT INTO TARVO_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, CNPJ_CPF) "
            "VALUES (40, 'TRANSPORTADORA RIO CLARO LTDA', '12.345.678/0001-90')",
            "UPDATE TARVO_FRO.EQUIPAMENTO SET CODIGO_TIPO = 3, CODIGO_PROPRIETARIO = 40, NUMERO_PATRIMONIO = 'F-07', "
            "NUMERO_PLACA = 'ABC-1234', TARA_KG = 4200.5, TIPO_RODADO = '05', ATIVO_INATIVO = 'A' WHERE CODIGO_EQUIPAMENTO = 7",
            "INSERT INTO TARVO_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, TIPO_RODADO, ATIVO_INATIVO, CODIGO_TIPO, "
            "CODIGO_PROPRIETARIO, NUMERO_PATRIMONIO, TARA_KG) VALUES (8, 'XYZ-9876', '01', 'A', 3, 40, 'F-08', 3900)",
            "UPDATE TARVO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = '05/03/2024 08:00:00' "
            "WHERE NOME_RECURSO = 'obterRotas'",
            "INSERT INTO TARVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) VALUES (77, 1, DATE '2024-03-01')",
        };
        for (const char* c : comandos)
            db->execute(s(c));
        // Orders 1001, 1002, 1003 and 1005 are open and on no trip. 1004 already belongs to trip
        // 77 and 1006 is cancelled, which gives the import two different reasons to refuse an
        // order.
        for (const int pedido : {1001, 1002, 1003, 1004, 1005, 1006})
            db->execute(s("INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO, FECHADO, "
                          "SEQUENCIAL_ROMANEIO) VALUES (:P, 1, 101, :S, 1, :R)"),
                        {{s("P"), pedido},
                         {s("S"), pedido == 1006 ? s("C") : s("A")},
                         {s("R"), pedido == 1004 ? QVariant(77) : QVariant()}});
        // Created once the library has its session. The company is set before abrirParametros
        // because the parameters above were stored for company 1.
        m = std::make_unique<monitoring::MonitoramentoViagens>();
        m->setTempoLimite({5000, 5000});
        m->vCodigoEmpresa = 1;
        m->abrirParametros();
    }
    void TearDown() override {
        platform::Clock::release();
        LibExitBiblioteca();
    }

    void usaPeer(const QList<Rota>& rotas) {
        // A new peer starts with no recorded requests, so a test that calls this again counts from
        // zero.
        peer = std::make_unique<FakePeer>(roteiro(rotas));
        // A failed ASSERT returns from this helper and not from the calling test.
        ASSERT_TRUE(peer->error().isEmpty()) << peer->error().toStdString();
        db->execute(s("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = :URL WHERE ID_INTEGRACAO_API = 1"),
                    {{s("URL"), peer->url(s("/ravex/api")).toString()}});
    }

    void enviaCarga(double veiculo) {
        // The vehicle is supplied through a callback, as a screen would supply its current row.
        // executarEntrada turns a failed run into log lines, the last being "Operation aborted",
        // so the tests look at the log and do not expect an exception.
        EnvioCargaRavex carga(*m, [veiculo] { return veiculo; });
        m->executarEntrada(s("Envia Carga"), [&] { carga.OperacaoEnviaCarga(s("X"), m->vIdApi); });
    }
    // Without an argument the freight is a null variant, and the stored trip then gets freight
    // mode 0.
    void importa(const QVariant& frete = {}) {
        ImportacaoRotasRavex importacao(*m);
        importacao.fretePadrao = frete;
        m->executarEntrada(s("Processa Retorno"), [&] { importacao.OperacaoRoteirizadorRetorno(s("X"), m->vIdApi); });
    }
    void cancela(double rota) {
        CancelamentoRotasRavex cancelamento(*m);
        // The route number is a double here but appears without decimals in the path: 12 gives
        // roteiros/12.
        cancelamento.vidRetornoRoteirizador = rota;
        m->executarEntrada(s("Cancela Rota"), [&] { cancelamento.OperacaoRoteirizadorCancelaRotas(s("X"), m->vIdApi); });
    }

    // The requests after the token's.
    QList<Requisicao> requisicoes() const {
        // Token calls are left out, so the indexes and sizes in the tests count business requests.
        // Code that reads peer->records() directly has to allow for the token at index 0.
        QList<Requisicao> out;
        for (const QJsonObject& r : peer->records())
            if (r.value(u"path").toString() != s("/ravex/api/token"))
                out.append({r.value(u"method").toString(), r.value(u"path").toString(),
                            QUrl::fromPercentEncoding(r.value(u"query").toString().toUtf8()), r.value(u"body").toString()});
        return out;
    }
    QStringList log() const {
        // Indexed by the numeric value of the line's colour, so these names must stay in the order
        // of that enumeration.
        static const char* cores[] = {"black", "red", "green", "highlight"};
        QStringList out;
        for (const LinhaLog& l : m->log().linhas())
            out << s(cores[int(l.cor)]) + QLatin1Char('\t') + l.texto;
        return out;
    }
    QVariant valor(const char* sql) { return db->scalar(s(sql)); }
    QStringList linhas(const char* sql) {
        QStringList out;
        for (const auto& r : db->run(s(sql)).rows) {
            QStringList campos;
            for (const QVariant& v : r)
                campos << (v.isNull() ? s("<null>") : v.toString());
            // Columns are joined with | and a null is written as <null>, which keeps it apart from
            // an empty text or a 0.
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    }
    // Log rows, "resource|identifier|key", but the token's.
    QStringList registros() {
        // Ordered by the log's id, so the list shows the order in which the rows were written,
        // which need not be the order of the requests.
        return linhas("SELECT R.NOME_RECURSO, L.IDENTIFICADOR, L.CHAVE FROM TARVO_MAT.INTEGRACAO_LOG L "
                      "JOIN TARVO_MAT.INTEGRACAO_RECURSO R ON R.ID_INTEGRACAO_RECURSO = L.ID_INTEGRACAO_RECURSO "
                      "WHERE R.NOME_RECURSO <> 'Authenticate' ORDER BY L.ID_INTEGRACAO_LOG");
    }
    QString ponteiro() {
        return valor("SELECT PONTEIRO_INTEGRACAO FROM TARVO_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'obterRotas'").toString();
    }
    // "Ravex id|KM_FINAL|vehicle" of each stored loading list of an import.
    QStringList romaneios() {
        // Trip 77 from the setup has no Ravex id and therefore stays out of this list.
        return linhas("SELECT ID_INTEGRACAO_RAVEX, KM_FINAL, CODIGO_VEICULO FROM TARVO_VEN.ROMANEIO "
                      "WHERE ID_INTEGRACAO_RAVEX IS NOT NULL ORDER BY SEQUENCIAL_ROMANEIO");
    }
    // "order|Ravex route" of the orders linked by an import.
    QStringList vinculados() {
        // The inner join also leaves out an order whose trip number points at no stored trip; a
        // test for leftovers has to query PEDIDO itself.
        return linhas("SELECT P.SEQUENCIAL_PEDIDO, R.ID_INTEGRACAO_RAVEX FROM TARVO_VEN.PEDIDO P "
                      "JOIN TARVO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
                      "WHERE R.ID_INTEGRACAO_RAVEX IS NOT NULL ORDER BY P.SEQUENCIAL_PEDIDO");
    }
};

const char* kNaoEncontrada = R"({"success":false,"message":"nao encontrada"})";

TEST_F(RotasRavex, VehicleOfANewTypeWithAnUnknownCarrierIsRegistered) {
    // The carrier lookup ends in * because the tax number is part of the path. The type answers
    // with 31 and the vehicle with 55, so the stored ids show which answer each came from.
    usaPeer({{"POST", "/ravex/api/tipo-veiculo", {{200, R"({"success":true,"data":"31"})"}}},
             {"GET", "/ravex/api/transportadora/*", {{404, kNaoEncontrada}}},
             {"POST", "/ravex/api/veiculo", {{200, R"({"success":true,"data":"55"})"}}}});
    enviaCarga(7);
    const auto r = requisicoes();
    ASSERT_EQ(r.size(), 3);
    // The bodies are compared as exact text, so field order and number format count. The type is
    // named after the vehicle's owner, and its numbers have a decimal comma.
    EXPECT_EQ(r[0].corpo, s(R"({"nome":"TRANSPORTADORA RIO CLARO LTDA","peso":"12500,5","cubagem":"3,5","tara":"4200,5",)"
                            R"("descricao":"","ehCavalo":false})"));
    // Index 2 in the raw records, after the token and the type. The slash of the tax number must
    // go out as %2F, or it would split the path into one more segment.
    EXPECT_EQ(r[1].metodo + QLatin1Char(' ') + peer->records()[2].value(u"path").toString(),
              s("GET /ravex/api/transportadora/12.345.678%2F0001-90"));
    EXPECT_TRUE(r[1].corpo.isEmpty());
    // The carrier id is empty because the lookup found none, and 31 is the type id just received.
    // Here peso and tara have a decimal point while cubagem has a comma.
    EXPECT_EQ(r[2].corpo, s(R"({"transportadoraId":"","tipoVeiculoId":"31","frota":"F-07","placa":"ABC-1234",)"
                            R"("peso":"12500.5","cubagem":"3,5","tara":"4200.5","eixos":"2","spot":false,"estrangeiro":false})"));
    // A carrier answered with 404 gives a highlighted line and not a red one, and the run goes on
    // to the vehicle.
    EXPECT_EQ(log(), (QStringList{s("black\tEnviando Tipo Veículo..."), s("green\tTipo Veículo enviado com sucesso..."),
                                  s("black\tLocalizando Transportadora..."), s("highlight\tTransportadora não localizada"),
                                  s("black\tEnviando Veículo"), s("green\tVeículo enviado com sucesso...")}));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_FRO.TIPO_FROTA WHERE CODIGO_TIPO = 3"), s("31"));
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 7"), s("55"));
    EXPECT_TRUE(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_FRO.PROPRIETARIO WHERE CODIGO_PROPRIETARIO = 40").isNull());
    // The unsuccessful lookup leaves no row. The last part of each row is the local key: fleet
    // type 3, then vehicle 7.
    EXPECT_EQ(registros(), (QStringList{s("enviarTipoVeiculo|Envio de Tipo Veículo Concluído INCLUSÃO|3"),
                                        s("enviarVeiculo|55 INCLUSÃO|7")}));
}

TEST_F(RotasRavex, CarrierLookupDecidesWhetherTheVehicleIsSent) {
    // With its id already known, the type is not sent, so the lookup is the first request after
    // the token.
    db->execute(s("UPDATE TARVO_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = '31' WHERE CODIGO_TIPO = 3"));
    // Each case gives the owner's tax number, the lookup's answer, the paths expected in order,
    // the id left on the owner and the log line for the lookup. A null in the last field means no
    // line is checked.
    const struct {
        const char* cnpj;
        QList<std::pair<int, const char*>> consulta;
        QStringList caminhos;
        const char* idProprietario;
        const char* linhaConsulta;
    } casos[] = {
        // Found: its id goes to the owner, the vehicle is not sent.
        {"12.345.678/0001-90", {{200, R"({"success":true,"data":{"id":77}})"}}, {s("/ravex/api/transportadora/12.345.678%2F0001-90")},
         "77", "green\tAtualização Transportadora enviado com sucesso..."},
        // A success false is no failure either: the vehicle is sent.
        {"12.345.678/0001-90", {{200, R"({"success":false})"}}, {s("/ravex/api/transportadora/12.345.678%2F0001-90"),
                                                                s("/ravex/api/veiculo")},
         nullptr, "highlight\tTransportadora não localizada"},
        // No tax number: no lookup.
        {nullptr, {}, {s("/ravex/api/veiculo")}, nullptr, nullptr},
    };
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const auto& c = casos[i];
        // Every turn starts from an owner and vehicles without Ravex ids. An id left by the turn
        // before would change the path taken, since a vehicle that has one is not sent again.
        db->execute(s("UPDATE TARVO_FRO.PROPRIETARIO SET CNPJ_CPF = :C, ID_INTEGRACAO_RAVEX = NULL WHERE CODIGO_PROPRIETARIO = 40"),
                    {{s("C"), c.cnpj ? QVariant(s(c.cnpj)) : QVariant()}});
        db->execute(s("UPDATE TARVO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = NULL"));
        // Where no lookup is expected the route still exists but answers 500, so an unwanted call
        // would show in the path list.
        usaPeer({{"GET", "/ravex/api/transportadora/*", c.consulta.isEmpty() ? QList<std::pair<int, const char*>>{{500, ""}} : c.consulta},
                 {"POST", "/ravex/api/veiculo", {{200, R"({"success":true,"data":"55"})"}}}});
        // m is shared by all the turns; without the reset, lines of an earlier case could satisfy
        // the checks below.
        m->log() = {};
        enviaCarga(7);
        QStringList caminhos;
        for (const QJsonObject& r : peer->records())
            if (r.value(u"path").toString() != s("/ravex/api/token"))
                caminhos << r.value(u"path").toString();
        EXPECT_EQ(caminhos, c.caminhos) << i;
        EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_FRO.PROPRIETARIO WHERE CODIGO_PROPRIETARIO = 40"),
                  c.idProprietario ? QVariant(s(c.idProprietario)) : QVariant());
        if (c.linhaConsulta) {
            EXPECT_TRUE(log().contains(s(c.linhaConsulta))) << log().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_TRUE(log().filter(s("red\t")).isEmpty()) << i;
    }
    // Log rows pile up over the three cases, hence contains: this row comes from the first one,
    // where id 77 was stored on owner 40.
    EXPECT_TRUE(registros().contains(s("localizarTransportadora|77 INCLUSÃO|40"))) << registros().join(QLatin1Char('\n')).toStdString();
}

TEST_F(RotasRavex, FailuresOfTheVehicleSendEndTheRun) {
    // A lookup that cannot be made ends the run; so does a refused type.
    usaPeer({{"POST", "/ravex/api/tipo-veiculo", {{200, R"({"success":true,"data":"31"})"}}},
             {"GET", "/ravex/api/transportadora/*", {{503, "fora"}}}});
    enviaCarga(7);
    // The part between the dash and the comma is empty: the body "fora" is not quoted, unlike the
    // body of the refused type further down.
    EXPECT_EQ(log().mid(log().size() - 2),
              (QStringList{s("red\tAtenção! Falha na Consulta da Transportadora - , verifique no console de integração"),
                           s("black\tOperation aborted")}));
    // The type and the lookup; the vehicle is not sent after the failure.
    EXPECT_EQ(requisicoes().size(), 2);

    // The first run stored 31 on the type although it ended in a failure. Unless it is cleared,
    // the type would be skipped and its refusal never reached.
    db->execute(s("UPDATE TARVO_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = NULL"));
    // The body reports success but the status is 201, and that is enough to count as a failure:
    // the send wants exactly 200.
    usaPeer({{"POST", "/ravex/api/tipo-veiculo", {{201, R"({"success":true,"data":"31"})"}}}});
    m->log() = {};
    enviaCarga(7);
    // mid(1) skips the opening line that announces the type.
    EXPECT_EQ(log().mid(1), (QStringList{s("red\tAtenção! Falha no Envio do Tipo Veículo - {\"success\":true,\"data\":\"31\"}, "
                                           "verifique no console de integração"),
                                         s("black\tOperation aborted")}));
    EXPECT_EQ(requisicoes().size(), 1);

    // A vehicle without fleet type is not sent with empty fields.
    db->execute(s("UPDATE TARVO_FRO.EQUIPAMENTO SET CODIGO_TIPO = NULL WHERE CODIGO_EQUIPAMENTO = 8"));
    // No routes besides the token: the missing fleet type must be noticed before any business
    // request. This case gives one red line and no "Operation aborted".
    usaPeer({});
    m->log() = {};
    enviaCarga(8);
    EXPECT_EQ(log(), QStringList{s("red\tAtenção! Veículo 8 sem tipo de frota ou proprietário, verifique o cadastro.")});
    EXPECT_TRUE(requisicoes().isEmpty());
}

TEST_F(RotasRavex, VehicleChangeGoesToTheVehiclesOwnId) {
    db->execute(s("UPDATE TARVO_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = '31' WHERE CODIGO_TIPO = 3"));
    // The slash in the id is there to check the encoding: V/55 has to appear in the path as
    // V%2F55.
    db->execute(s("UPDATE TARVO_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = 'V/55' WHERE CODIGO_EQUIPAMENTO = 7"));
    db->execute(s("UPDATE TARVO_FRO.PROPRIETARIO SET ID_INTEGRACAO_RAVEX = '77' WHERE CODIGO_PROPRIETARIO = 40"));
    usaPeer({{"PUT", "/ravex/api/veiculo/*", {{200, R"({"success":true,"data":"56"})"}}}});
    // Built here and not through enviaCarga because the send and the change run on the same
    // object, within a single entry.
    EnvioCargaRavex carga(*m, [] { return 7.0; });
    m->executarEntrada(s("Envia Carga"), [&] {
        carga.OperacaoEnviaCarga(s("X"), m->vIdApi);  // the vehicle has its id: not sent again
        EXPECT_TRUE(carga.alterarVeiculoRavex(m->vIdApi));
    });
    // constLast on an empty list is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(peer->records().isEmpty());
    const QJsonObject put = peer->records().constLast();
    EXPECT_EQ(put.value(u"path").toString(), s("/ravex/api/veiculo/V%2F55"));
    // A change carries neither the plate nor the carrier id, and here peso and tara have a decimal
    // comma, unlike in the registration of a new vehicle.
    EXPECT_EQ(put.value(u"body").toString(),
              s(R"({"tipoVeiculoId":"31","frota":"F-07","peso":"12500,5","cubagem":"3,5","tara":"4200,5","spot":true})"));
    // The id in the answer, 56, replaces the V/55 that was used to address the vehicle.
    EXPECT_EQ(valor("SELECT ID_INTEGRACAO_RAVEX FROM TARVO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 7"), s("56"));
    EXPECT_EQ(log().constLast(), s("green\tVeículo enviado com sucesso..."));
}

// The distance is in metres and the trip stores kilometres: 12500 becomes 12.5.
const char* kRotaR9 = R"({"success":true,"data":[{"id":"R9","distanciaAjustadaemMetros":12500,"veiculo":{"Placa":"ABC-1234"}}]})";
// The loading order runs against the list order, so storing the position instead of
// ordemCarregamento would be noticed.
const char* kItensR9 =
    R"({"success":true,"data":[{"pedido":{"numero":1001,"ordemCarregamento":2}},{"pedido":{"numero":1002,"ordemCarregamento":1}}]})";

TEST_F(RotasRavex, ImportStoresTheRouteAndMovesThePointer) {
    usaPeer({{"GET", "/ravex/api/rotas", {{200, kRotaR9}}}, {"GET", "/ravex/api/rotas/R9/itens", {{200, kItensR9}}}});
    importa();
    const auto r = requisicoes();
    ASSERT_EQ(r.size(), 2);
    // The period starts at the stored pointer. One day later is 6 March 08:00, which lies after
    // the fixed clock and is taken as the end.
    EXPECT_EQ(r[0].consulta, s("pDataInicial=2024-03-05T08:00:00.000Z&pDataFinal=2024-03-06T08:00:00.000Z"));
    EXPECT_EQ(r[1].caminho, s("/ravex/api/rotas/R9/itens"));
    EXPECT_EQ(log(), (QStringList{s("black\tLocalizando Rotas"), s("black\tRotas Localizadas"), s("black\tIniciando Roteirização"),
                                  s("black\tLocalizando Ítens Rotas..."), s("green\tRoteirização id: R9 concluída...")}));

    // The import time is that of the fixed clock.
    EXPECT_EQ(linhas("SELECT NOME_ARQUIVO, SITUACAO, DATA_IMPORTACAO FROM TARVO_VEN.RETORNO_ROTEIRIZADOR"),
              QStringList{s("Retorno Integração RAVEX|F|2024-03-05T10:00:00.000")});
    // Read from the session, so the expected texts do not depend on which user the demo database
    // runs under.
    const QString usuarioSessao = valor("SELECT USER FROM DUAL").toString();
    // The long sum folds the columns that must be 0 into one value. A null in any of them makes
    // the whole sum null, which would show as <null>. The CASE checks that the trip points to its
    // import record without needing the generated id. Vehicle 7 was found by its plate, and the 0
    // after LIBERADO is the freight mode of an import without a default.
    EXPECT_EQ(linhas("SELECT R.ID_INTEGRACAO_RAVEX, R.KM_FINAL, R.CODIGO_VEICULO, R.TIPO_TRANSPORTE, R.LOCAL_EXPEDICAO, R.FRETE, "
                     "R.LIBERADO, R.CODIGO_MODALIDADE_FRETE, R.USUARIO_VISTO, R.EXPORTACAO + R.EXPEDIDO + R.VALOR_FRETE + "
                     "R.POSSUI_ROMANEIO_TRANSBORDO + R.KM_INICIAL + R.VALE + R.SOBRA + R.EM_EXPEDICAO + R.IMPRESSO_FATURAMENTO + "
                     "R.IMPRESSO_ESTOQUE + R.NAO_POSSUI_BO + R.NAO_POSSUI_CHEQUE + R.PAGAR_DESCARGA + R.PAGAR_ENTREGA + "
                     "R.DESPESA_ADICIONAL_FRETE + R.EXPEDICAO_PALM + R.VALOR_PEDAGIO, "
                     "CASE WHEN R.ID_RETORNO_ROTEIRIZADOR = T.ID_RETORNO_ROTEIRIZADOR THEN 'ok' END "
                     "FROM TARVO_VEN.ROMANEIO R, TARVO_VEN.RETORNO_ROTEIRIZADOR T WHERE R.ID_INTEGRACAO_RAVEX IS NOT NULL"),
              QStringList{s("R9|12.5|7|PR|L|E|1|0|") + usuarioSessao + s("|0|ok")});
    EXPECT_EQ(linhas("SELECT V.SEQUENCIAL_PEDIDO, V.ORDEM_CARREGAMENTO, V.PLACA, P.USUARIO_INCLUSAO_ROMANEIO "
                     "FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO V JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = V.SEQUENCIAL_PEDIDO "
                     "ORDER BY V.ID_RETORNO_ROTEIRIZADOR_PEDIDO"),
              (QStringList{s("1001|2|ABC-1234|") + usuarioSessao, s("1002|1|ABC-1234|") + usuarioSessao}));
    // Both orders hang on the one trip of R9. The log below has one items row for each of them,
    // written before the row of the route list.
    EXPECT_EQ(vinculados(), (QStringList{s("1001|R9"), s("1002|R9")}));
    // The items answer has no "id": an empty key, which the host keeps as null.
    EXPECT_EQ(registros(), (QStringList{s("obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|<null>"),
                                        s("obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|<null>"),
                                        s("obterRotas|Rotas finalizada e Concluído INCLUSÃO|R9")}));
    // The pointer moves to the current time, not to the end of the requested period, which lies in
    // the future.
    EXPECT_EQ(ponteiro(), s("05/03/2024 10:00:00"));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(RotasRavex, PeriodAndEmptyAnswers) {
    // A pointer older than a day gives a period from it up to now. A missing pointer and one that
    // is no date are treated alike: from midnight today to midnight tomorrow. All three agree with
    // an end that is the later of the start plus one day and the current time.
    const struct {
        const char* ponteiro;
        const char* consulta;
    } casos[] = {
        {"01/03/2024 08:00:00", "pDataInicial=2024-03-01T08:00:00.000Z&pDataFinal=2024-03-05T10:00:00.000Z"},
        {nullptr, "pDataInicial=2024-03-05T00:00:00.000Z&pDataFinal=2024-03-06T00:00:00.000Z"},
        {"ontem", "pDataInicial=2024-03-05T00:00:00.000Z&pDataFinal=2024-03-06T00:00:00.000Z"},
    };
    for (const auto& c : casos) {
        // Set again in each turn, because an import without routes succeeds too and moves the
        // pointer.
        db->execute(s("UPDATE TARVO_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :P WHERE NOME_RECURSO = 'obterRotas'"),
                    {{s("P"), c.ponteiro ? QVariant(s(c.ponteiro)) : QVariant()}});
        usaPeer({{"GET", "/ravex/api/rotas", {{200, R"({"success":true,"data":[]})"}}}});
        m->log() = {};
        importa();
        ASSERT_EQ(requisicoes().size(), 1);
        EXPECT_EQ(requisicoes()[0].consulta, s(c.consulta));
        EXPECT_EQ(log(), (QStringList{s("black\tLocalizando Rotas"), s("highlight\tNenhuma Roteirização Disponível...")}));
        // Just the last row is compared, as those of the earlier turns remain. With no route in
        // the list the key is null.
        EXPECT_EQ(registros().constLast(), s("obterRotas|Rotas finalizada e Concluído INCLUSÃO|<null>"));
        EXPECT_EQ(ponteiro(), s("05/03/2024 10:00:00"));
    }
    // An answer that is not a route list, or a distance that is no number, fails the import.
    for (const char* resposta : {R"({"success":true,"data":{"id":"R9"}})",
                                 R"({"success":true,"data":[{"id":"R9","distanciaAjustadaemMetros":"12 km","veiculo":{"Placa":"ABC-1234"}}]})"}) {
        usaPeer({{"GET", "/ravex/api/rotas", {{200, resposta}}}});
        m->log() = {};
        importa();
        // The message quotes the peer's whole answer, so the expected text is built from the same
        // literal.
        EXPECT_EQ(log().mid(log().size() - 2),
                  (QStringList{s("red\tAtenção! Falha na Atualização de Rotas - ") + s(resposta) + s(", verifique no console de integração"),
                               s("black\tOperation aborted")}));
    }
    EXPECT_TRUE(romaneios().isEmpty());
}

TEST_F(RotasRavex, UnknownPlateEndsTheImportAndTheNextImportSkipsStoredRoutes) {
    // R9 gives its distance as text with a decimal comma, which is accepted, while "12 km" in the
    // test above is not. The plate of R10 belongs to no vehicle yet.
    const char* rotas = R"({"success":true,"data":[{"id":"R9","distanciaAjustadaemMetros":"12500,0","veiculo":{"Placa":"ABC-1234"}},)"
                        R"({"id":"R10","distanciaAjustadaemMetros":8000.5,"veiculo":{"Placa":"QQQ-0001"}}]})";
    // Kept in a variable because both imports must see the same routes. The item of R10 has no
    // ordemCarregamento.
    const QList<Rota> peerRotas{{"GET", "/ravex/api/rotas", {{200, rotas}}},
                                {"GET", "/ravex/api/rotas/R9/itens", {{200, kItensR9}}},
                                {"GET", "/ravex/api/rotas/R10/itens", {{200, R"({"success":true,"data":[{"pedido":{"numero":1003}}]})"}}}};
    usaPeer(peerRotas);
    importa();
    // R9 stays although R10 ended the import: routes are stored one by one, and a later failure
    // does not undo an earlier route.
    EXPECT_EQ(romaneios(), QStringList{s("R9|12.5|7")});
    // The inconsistency concerns the route and not an order, so its order number is 0. The
    // generated trip number is just checked to be positive, although no trip of R10 remains.
    EXPECT_EQ(linhas("SELECT DESCRICAO_INCONSISTENCIA, SEQUENCIAL_PEDIDO, PLACA, CASE WHEN SEQUENCIAL_ROMANEIO > 0 THEN 'ok' END "
                     "FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS"),
              QStringList{s("Veículo não cadastrado.|0|QQQ-0001|ok")});
    EXPECT_EQ(log().mid(log().size() - 3),
              (QStringList{s("red\tAtenção! Veículo não cadastrado, verifique no console de integração"),
                           s("red\tAtenção! Falha na Atualização de Rotas - ") + s(rotas) + s(", verifique no console de integração"),
                           s("black\tOperation aborted")}));
    // The pointer stays where it was, so the next import asks for the period again and meets R10
    // once more.
    EXPECT_EQ(ponteiro(), s("05/03/2024 08:00:00"));
    EXPECT_FALSE(db->inTransaction());

    // Registered with a blank where Ravex sends a hyphen. The import still finds vehicle 8, so the
    // comparison of plates does not depend on the separator.
    db->execute(s("UPDATE TARVO_FRO.EQUIPAMENTO SET NUMERO_PLACA = 'QQQ 0001' WHERE CODIGO_EQUIPAMENTO = 8"));
    usaPeer(peerRotas);
    m->log() = {};
    importa();
    EXPECT_TRUE(log().contains(s("highlight\tRoteirização id: R9 já importada."))) << log().join(QLatin1Char('\n')).toStdString();
    // R9 is not stored twice, and R10 now has its trip: 8000.5 metres are 8.0005 km.
    EXPECT_EQ(romaneios(), (QStringList{s("R9|12.5|7"), s("R10|8.0005|8")}));
    EXPECT_EQ(vinculados(), (QStringList{s("1001|R9"), s("1002|R9"), s("1003|R10")}));
    // A missing loading order is stored as null and does not stop the order from being linked.
    EXPECT_EQ(linhas("SELECT ORDEM_CARREGAMENTO FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1003"),
              QStringList{s("<null>")});
    EXPECT_EQ(ponteiro(), s("05/03/2024 10:00:00"));
}

TEST_F(RotasRavex, RefusedOrdersStayOutAndTheImportGoesOn) {
    // R11 mixes a free order with 1004, which is on trip 77. R12 gives 1005 as text next to an
    // order that does not exist. R13 holds just the cancelled 1006.
    usaPeer({{"GET", "/ravex/api/rotas",
              {{200, R"({"success":true,"data":[{"id":"R11","distanciaAjustadaemMetros":1000,"veiculo":{"Placa":"ABC-1234"}},)"
                     R"({"id":"R12","distanciaAjustadaemMetros":2000,"veiculo":{"Placa":"ABC-1234"}},)"
                     R"({"id":"R13","distanciaAjustadaemMetros":3000,"veiculo":{"Placa":"ABC-1234"}}]})"}}},
             {"GET", "/ravex/api/rotas/R11/itens",
              {{200, R"({"success":true,"data":[{"pedido":{"numero":1003,"ordemCarregamento":1}},{"pedido":{"numero":1004,"ordemCarregamento":2}}]})"}}},
             {"GET", "/ravex/api/rotas/R12/itens", {{200, R"({"success":true,"data":[{"pedido":{"numero":"1005","ordemCarregamento":"1"}},)"
                                                          R"({"pedido":{"numero":99999,"ordemCarregamento":2}}]})"}}},
             {"GET", "/ravex/api/rotas/R13/itens", {{200, R"({"success":true,"data":[{"pedido":{"numero":1006,"ordemCarregamento":1}}]})"}}}});
    importa(3);
    // The red lines come in the order of the routes, so each message belongs to one refused order:
    // 1004, 99999, 1006. An order that does not exist is reported as one of another company.
    QStringList vermelhas;
    for (const QString& l : log())
        if (l.startsWith(s("red")))
            vermelhas << l;
    EXPECT_EQ(vermelhas, (QStringList{s("red\tPedido já está vinculado a um romaneio"), s("red\tPedido não é da empresa corrente"),
                                      s("red\tPedido cancelado")}));
    // A route keeps its trip if at least one order is accepted. R13 has none left, so it gets
    // neither a trip nor an import record, which is why two records are counted below.
    EXPECT_EQ(romaneios(), (QStringList{s("R11|1|7"), s("R12|2|7")}));
    EXPECT_EQ(vinculados(), (QStringList{s("1003|R11"), s("1005|R12")}));
    // The refused order keeps the trip it was on.
    EXPECT_EQ(valor("SELECT SEQUENCIAL_ROMANEIO FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1004"), QVariant(qint64(77)));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TARVO_VEN.RETORNO_ROTEIRIZADOR").toInt(), 2);
    EXPECT_EQ(linhas("SELECT DISTINCT CODIGO_MODALIDADE_FRETE FROM TARVO_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX IS NOT NULL"),
              QStringList{s("3")});
    EXPECT_FALSE(log().contains(s("green\tRoteirização id: R13 concluída...")));
    // The three routes share one closing row, whose key is the id of the first route in the list.
    EXPECT_EQ(registros().constLast(), s("obterRotas|Rotas finalizada e Concluído INCLUSÃO|R11"));
    // One pending row for each refused order.
    EXPECT_EQ(registros().count(s("obterItensRota|Atualização de Ítens Rotas Pendente INCLUSÃO|<null>")), 3);
}

TEST_F(RotasRavex, ADatabaseFailureWhileLinkingLeavesNothingOfTheRoute) {
    // Removes the table that receives the linked orders, so the failure strikes in the middle of
    // storing a route.
    db->execute(s("DROP TABLE TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"));
    usaPeer({{"GET", "/ravex/api/rotas", {{200, kRotaR9}}}, {"GET", "/ravex/api/rotas/R9/itens", {{200, kItensR9}}}});
    importa();
    // The transaction must be closed and undone as a whole: trip, import record and links.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(romaneios().isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TARVO_VEN.RETORNO_ROTEIRIZADOR").toInt(), 0);
    EXPECT_TRUE(vinculados().isEmpty());
    // Asked of PEDIDO directly, because vinculados joins through the trip and would miss an order
    // still pointing at one that was undone.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO IN (1001, 1002) AND SEQUENCIAL_ROMANEIO IS NOT NULL").toInt(), 0);
    // The failure is reported twice, first for the items with their answer and then for the route
    // list with its own, before the run ends. The pointer is not moved.
    EXPECT_EQ(log().mid(log().size() - 3),
              (QStringList{s("red\tAtenção! Falha na Atualização de Ítens Rotas - ") + s(kItensR9) + s(", verifique no console de integração"),
                           s("red\tAtenção! Falha na Atualização de Rotas - ") + s(kRotaR9) + s(", verifique no console de integração"),
                           s("black\tOperation aborted")}));
    EXPECT_EQ(ponteiro(), s("05/03/2024 08:00:00"));
}

TEST_F(RotasRavex, CancellationOfARouteAndItsOrders) {
    usaPeer({{"PUT", "/ravex/api/roteiros/12/cancelar", {{200, R"({"success":true,"data":"ok"})"}}},
             {"PUT", "/ravex/api/roteiros/12/pedidos/cancelar", {{200, R"({"success":true,"data":"ok"})"}}}});
    cancela(12);
    // The route is cancelled first and its orders second, both by PUT with an empty JSON object as
    // body.
    const auto r = requisicoes();
    ASSERT_EQ(r.size(), 2);
    for (const auto& req : r) {
        EXPECT_EQ(req.metodo, s("PUT"));
        EXPECT_EQ(req.corpo, s("{}"));
    }
    EXPECT_EQ(r[1].caminho, s("/ravex/api/roteiros/12/pedidos/cancelar"));
    EXPECT_EQ(log(), (QStringList{s("black\tCancelando Rota..."), s("black\tCancelando Pedidos..."),
                                  s("green\tRoteirização Cancelada com sucesso...")}));
    // The orders' row comes first although the route was requested first: the route's row is
    // written after its orders have been dealt with.
    EXPECT_EQ(registros(), (QStringList{s("cancelarPedido|ok INCLUSÃO|12"), s("cancelarRota|ok INCLUSÃO|12")}));

    // If the route is refused, its orders are not requested: one request and one red line. If the
    // orders are refused, the failure is reported for them and then again for the route, which
    // quotes the route's own successful answer.
    const struct {
        const char* rota;
        const char* pedidos;
        int requisicoes;
        QStringList vermelhas;
    } falhas[] = {
        {R"({"success":false})", "", 1,
         {s("red\tAtenção! Falha no Cancelamento da Roteirização - {\"success\":false}, verifique no console de integração")}},
        {R"({"success":true,"data":"ok"})", R"({"success":false,"data":"x"})", 2,
         {s("red\tAtenção! Falha no Cancelamento da Roteirização - {\"success\":false,\"data\":\"x\"}, verifique no console de integração"),
          s("red\tAtenção! Falha no Cancelamento da Roteirização - {\"success\":true,\"data\":\"ok\"}, verifique no console de integração")}},
    };
    for (const auto& f : falhas) {
        usaPeer({{"PUT", "/ravex/api/roteiros/12/cancelar", {{200, f.rota}}},
                 {"PUT", "/ravex/api/roteiros/12/pedidos/cancelar", {{200, f.pedidos}}}});
        m->log() = {};
        cancela(12);
        EXPECT_EQ(requisicoes().size(), f.requisicoes);
        EXPECT_EQ(log().mid(1, log().size() - 1).filter(s("red")), f.vermelhas);
        // Both kinds of failure abort the entry, even where the route itself was already cancelled
        // at the peer.
        EXPECT_EQ(log().constLast(), s("black\tOperation aborted"));
    }
    EXPECT_EQ(registros().size(), 4);  // the two failures' rows of the entry
}

// The route screen as the form reads it: a vehicles list standing on a row the test picks.
class TelaVeiculos : public QWidget, public LeituraTelaRoteirizacao {
public:
    // Stands in for the screen with two small queries on the test's session, which must outlive
    // this object. Both are opened here, so a row is current as soon as the form reads the screen.
    explicit TelaVeiculos(platform::db::Session& db)
        : veiculos(&db, s("SELECT CODIGO_EQUIPAMENTO CODIGO FROM TARVO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO IN (7, 8) "
                          "ORDER BY CODIGO_EQUIPAMENTO")),
          parametros_(&db, s("SELECT 5 FRETE_PADRAO FROM DUAL")) {
        veiculos.Open();
        parametros_.Open();
    }
    // The order and the parameters are served by the same single-row query, whose one column is
    // FRETE_PADRAO; no order field can be read from it.
    const platform::db::Query& pedidoAtual() const override { return parametros_; }
    const platform::db::Query& parametros() const override { return parametros_; }
    // Hands out the live query, not a copy: moving veiculos in the test changes the vehicle that
    // the form's next click sends.
    const platform::db::Query* veiculoAtual() const override { return &veiculos; }
    platform::db::Query veiculos;

private:
    platform::db::Query parametros_;
};

TEST_F(RotasRavex, FormSendsEachVehicleInOneLogAndImportsWithTheScreensFreight) {
    // The scripted service is declared before the guard that installs it, so the guard is
    // destroyed first and never refers to a dead service.
    platform::ui::ScriptedDialogService dialogos;
    platform::ui::ScopedDialogs usa(dialogos);
    registraIntegracaoMonitoramentoViagens();
    TelaVeiculos tela(*db);
    // The vehicle route has two answers, used in turn: 55 for vehicle 7 and 56 for vehicle 8.
    usaPeer({{"POST", "/ravex/api/tipo-veiculo", {{200, R"({"success":true,"data":"31"})"}}},
             {"GET", "/ravex/api/transportadora/*", {{404, kNaoEncontrada}}},
             {"POST", "/ravex/api/veiculo", {{200, R"({"success":true,"data":"55"})"}, {200, R"({"success":true,"data":"56"})"}}}});
    // The leading :: picks the form class in the global namespace. Without it the name would be
    // ambiguous with monitoring::MonitoramentoViagens, which the using directive also brings in.
    executaMonitoramentoViagens(&tela, 1, 0, [&](::MonitoramentoViagens& f) {
        // One click for each row, all on the same form, so both sends write to one log.
        for (tela.veiculos.First(); !tela.veiculos.Eof(); tela.veiculos.Next())
            f.btnEnviaCargaClick();
    });
    // The window is shown once for each click, hence two equal captions.
    EXPECT_EQ(dialogos.texts(s("SHOWN")), QStringList(2, s("Integração Monitoramento de Viagens")));
    QStringList caminhos;
    for (const auto& r : requisicoes())
        caminhos << r.metodo + QLatin1Char(' ') + r.caminho;
    // Both vehicles are of fleet type 3. The first send stores the type's id, so the second one
    // finds it and does not send the type again.
    EXPECT_EQ(caminhos.count(s("POST /ravex/api/tipo-veiculo")), 1);
    EXPECT_EQ(caminhos.count(s("POST /ravex/api/veiculo")), 2);
    const QStringList linhasLog = dialogos.texts(s("LOG"));
    EXPECT_EQ(linhasLog.count(s("green\tVeículo enviado com sucesso...")), 2);
    EXPECT_EQ(linhasLog.constLast(), s("green\tVeículo enviado com sucesso..."));
    EXPECT_EQ(linhas("SELECT CODIGO_EQUIPAMENTO, ID_INTEGRACAO_RAVEX FROM TARVO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO IN (7, 8) "
                     "ORDER BY CODIGO_EQUIPAMENTO"),
              (QStringList{s("7|55"), s("8|56")}));

    // A new peer for the import, so the requests counted above are gone.
    usaPeer({{"GET", "/ravex/api/rotas", {{200, kRotaR9}}}, {"GET", "/ravex/api/rotas/R9/itens", {{200, kItensR9}}}});
    executaMonitoramentoViagens(&tela, 1, 0, [](::MonitoramentoViagens& f) { f.btnProcessaRetornoClick(); });
    // The 5 is the FRETE_PADRAO of the screen's parameters, which the form passes on as the
    // default freight of the import.
    EXPECT_EQ(linhas("SELECT CODIGO_MODALIDADE_FRETE FROM TARVO_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R9'"), QStringList{s("5")});
}

}  // namespace
