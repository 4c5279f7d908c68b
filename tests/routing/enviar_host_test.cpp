// The Ravex 2.0 hand-overs of the route screen run by a person through the host program against a
// fake Ravex peer: "Enviar" sends the focused pending order, "&Processar Retorno" imports the
// planned routes; each shows the trip-monitoring log.
#include "support/fake_peer.h"
#include "support/host_program.h"
#include "support/scoped_setting.h"

#include <QFile>

#include <memory>

#include <gtest/gtest.h>

namespace {

using testsupport::HostFolder;

// The demo database in a folder and a fake Ravex peer on a script of tests/peers/ravex/.
struct RavexNoHost : ::testing::Test {
    // Googletest builds a new fixture object for each test, so the folder, its database and the
    // peer of one test are not seen by the other. The pointer stays null until inicia has run,
    // which is why a test body calls inicia before it asks for an address or for records.
    HostFolder dir;
    std::unique_ptr<testsupport::FakePeer> peer;
    // Both credentials are members rather than locals of a test, so they are constructed before
    // the body starts and outlive its last host run.
    testsupport::ScopedSetting usuario{"RAVEX_USERNAME", QStringLiteral("demo@example.com")};
    testsupport::ScopedSetting senha{"RAVEX_PASSWORD", QStringLiteral("segredo")};

    // Prepares a run in three steps: the demo database is created, the script named by roteiro is
    // read from the peers folder next to the fixtures, and the peer is built from its bytes. It
    // returns void because the ASSERT_ macros leave a function with a plain return.
    void inicia(const char* roteiro) {
        ASSERT_EQ(dir.initDemo().code, 0);
        QFile f(QStringLiteral(TEST_FIXTURES_DIR "/../peers/ravex/") + QString::fromUtf8(roteiro));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        peer = std::make_unique<testsupport::FakePeer>(f.readAll());
        // A script the peer could not take is reported here with the peer's own text, before a
        // host run fails on it in a less direct way.
        ASSERT_TRUE(peer->error().isEmpty()) << peer->error().toStdString();
    }
};

// Seeds one order with its customer and product, drives the form by a click script, then compares
// three traces of the run: the requests at the peer, the message file and the dump of the sent
// grid.
TEST_F(RavexNoHost, SendsTheFocusedOrderAndShowsTheLog) {
    inicia("order-send.json");
    testsupport::FakePeer& ravex = *this->peer;
    // The rows form a chain, inserted parents first: entity 9501 belongs to customer 501, customer
    // 501 to order 1001, and item 2001 joins that order to product 301. The address is put in with
    // arg() because it comes from the running peer. TOKEN is cleared in the same update, and the
    // request list below opens with the token call.
    const QString sqls[] = {
        QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 4, LAYOUT_INTEGRACAO = 'X', "
                       "ID_API_RAVEX = 1, ID_EMPRESA_RAVEX = 900 WHERE CODIGO_EMPRESA = 1"),
        QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = '%1', TOKEN = NULL WHERE ID_INTEGRACAO_API = 1")
            .arg(ravex.url(QStringLiteral("/ravex/api")).toString()),
        QStringLiteral("INSERT INTO TARVO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE, TELEFONE) "
                       "VALUES (9501, 9501, 'MERCADO A', 'J', '(65) 3333-4444')"),
        QStringLiteral("INSERT INTO TARVO_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, CODIGO_TIPO_CLIENTE, DESCRICAO) "
                       "VALUES (7, 7, 'Varejo')"),
        QStringLiteral("INSERT INTO TARVO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, ENDERECO, NUMERO, CEP, "
                       "SEQUENCIAL_TIPO_CLIENTE, ATIVO, UF) VALUES (501, 9501, 'MERCADO A', 'Rua A', '10', '78.000-000', 7, 1, 'MS')"),
        QStringLiteral("INSERT INTO TARVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_BRUTO, PESO_LIQUIDO) "
                       "VALUES (301, 10, 'COSTELA', 1.5, 1.25)"),
        QStringLiteral("INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
                       "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, DATA_ENTREGA, VALOR_TOTAL, SITUACAO, FECHADO) "
                       "VALUES (1001, 1, 501, 1, 1, DATE '2024-03-01', DATE '2024-03-04', 1234.5, 'A', 1)"),
        QStringLiteral("INSERT INTO TARVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                       "QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) VALUES (2001, 1001, 301, 2, 10.5, 'KG', 0)"),
    };
    // Each statement is a host run of its own, so a failing one stops the test with its own error
    // text.
    for (const QString& sql : sqls) {
        const auto r = dir.run({QStringLiteral("--sql"), sql});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    // The steps depend on their order: the search comes before the focus on the row whose
    // SEQUENCIAL_PEDIDO is 1001, and the dump comes last so that the file shows the grid after the
    // send.
    ASSERT_TRUE(dir.write("s.txt", QStringLiteral("click B_Localizar\n"
                                                  "focus cxGridPendentes SEQUENCIAL_PEDIDO 1001\n"
                                                  "tab tabEnviados\n"
                                                  "click B_Gerar\n"
                                                  "dump cxGridEnviados \"%1\"\n")
                                       .arg(dir.path("enviados.txt"))));
    // Company 1 is the one whose parameters and order were seeded above. The clock is fixed one
    // day after the order's DATA_ENTREGA, so the run does not depend on the day the test is
    // executed.
    const auto r = dir.run({QStringLiteral("--fixed-clock"), QStringLiteral("05/03/2024 10:00:00"), QStringLiteral("--company"),
                            QStringLiteral("1"), QStringLiteral("--plugin"), QStringLiteral(QUARNET3_LIBRARY),
                            QStringLiteral("--call"), QStringLiteral("Ex_F_IntegracaoPedidosRoteirizacao"),
                            QStringLiteral("--modal"), QStringLiteral("--ui-script"), dir.path("s.txt"),
                            QStringLiteral("--messages"), dir.path("m.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The whole list is compared, so an extra, missing or reordered request fails the test. The 41
    // in the last path is none of the keys inserted above; the order's own key is 1001.
    QStringList caminhos;
    for (const QJsonObject& req : ravex.records())
        caminhos << req.value(u"path").toString();
    EXPECT_EQ(caminhos, (QStringList{QStringLiteral("/ravex/api/token"), QStringLiteral("/ravex/api/grupo-referencia"),
                                     QStringLiteral("/ravex/api/ponto-referencia"), QStringLiteral("/ravex/api/produto"),
                                     QStringLiteral("/ravex/api/pedido"), QStringLiteral("/ravex/api/pedido/41/itens")}));
    // A message file that is absent reads as an empty text and then fails the checks below instead
    // of being dereferenced. SkipEmptyParts drops the empty piece after the last line break.
    const QStringList mensagens = dir.read("m.txt").value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // count() on a string list compares whole lines, so a window with another title does not add
    // to the 2.
    EXPECT_EQ(mensagens.count(QStringLiteral("SHOWN\tIntegração Monitoramento de Viagens")), 2);
    QStringList log;
    for (const QString& linha : mensagens)
        if (linha.startsWith(QLatin1String("LOG\t")))
            log << linha;
    // first() and constLast() need a list with at least one line, hence an ASSERT that ends the
    // test here.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), QStringLiteral("LOG\tblack\tEnviando Tipo de Cliente..."));
    EXPECT_EQ(log.constLast(), QStringLiteral("LOG\tgreen\tPedido integrado com sucesso..."));
    EXPECT_TRUE(dir.read("enviados.txt").value_or(QString()).contains(QStringLiteral("1001"))) << dir.read("enviados.txt")->toStdString();
}

// "&Processar Retorno" of the demo's Ravex 2.0 company: the routes of tests/peers/ravex/routes.json
// over its pending orders are imported, the log is shown once and the route list re-read.
TEST_F(RavexNoHost, ProcessarRetornoImportsTheDemoRoutesAndRereadsTheLists) {
    // The orders that these routes refer to come with the demo database; unlike the test above,
    // this one inserts no rows.
    inicia("routes.json");
    ASSERT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = '%1' "
                                                               "WHERE ID_INTEGRACAO_API = 1")
                                                    .arg(peer->url(QStringLiteral("/ravex/api")).toString())}).code, 0);
    // The dump follows the click in the same run, so it holds the route grid as it stands after
    // the import.
    ASSERT_TRUE(dir.write("s.txt", QStringLiteral("click B_ProcessarRetorno\ndump cxGridRota \"%1\"\n").arg(dir.path("rotas.txt"))));
    // One line answers one question of the run; here a single Yes is supplied.
    ASSERT_TRUE(dir.write("a.txt", QStringLiteral("Yes\n")));
    const auto r = dir.run({QStringLiteral("--fixed-clock"), QStringLiteral("05/03/2024 10:00:00"), QStringLiteral("--company"),
                            QStringLiteral("4"), QStringLiteral("--plugin"), QStringLiteral(QUARNET3_LIBRARY),
                            QStringLiteral("--call"), QStringLiteral("Ex_F_IntegracaoPedidosRoteirizacao"),
                            QStringLiteral("--modal"), QStringLiteral("--ui-script"), dir.path("s.txt"),
                            QStringLiteral("--answers"), dir.path("a.txt"), QStringLiteral("--messages"), dir.path("m.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    const QStringList mensagens = dir.read("m.txt").value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(mensagens.count(QStringLiteral("SHOWN\tIntegração Monitoramento de Viagens")), 2);
    EXPECT_TRUE(mensagens.contains(QStringLiteral("LOG\tgreen\tRoteirização id: RVX-1 concluída...")));
    EXPECT_TRUE(mensagens.contains(QStringLiteral("LOG\tgreen\tRoteirização id: RVX-2 concluída...")));
    // Reads the import back through the tables: orders 7011 and 7012 share the trip of RVX-1 with
    // vehicle 1, order 7013 got the trip of RVX-2 with vehicle 2. The ORDER BY is needed because
    // the output is compared as one text, heading included.
    const auto q = dir.run({QStringLiteral("--sql"), QStringLiteral(
        "SELECT P.SEQUENCIAL_PEDIDO, R.ID_INTEGRACAO_RAVEX, R.CODIGO_VEICULO, R.KM_FINAL FROM TARVO_VEN.PEDIDO P "
        "JOIN TARVO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
        "WHERE R.ID_INTEGRACAO_RAVEX IS NOT NULL ORDER BY P.SEQUENCIAL_PEDIDO")});
    // The distances are compared as printed, so 12.5005 must keep its four decimals and 48.25 must
    // not gain zeros.
    EXPECT_EQ(q.out.toStdString(), std::string("SEQUENCIAL_PEDIDO\tID_INTEGRACAO_RAVEX\tCODIGO_VEICULO\tKM_FINAL\n"
                                    "7011\tRVX-1\t1\t48.25\n7012\tRVX-1\t1\t48.25\n7013\tRVX-2\t2\t12.5005\n"));
    // The route list read after the import shows both returns.
    EXPECT_EQ(dir.read("rotas.txt").value_or(QString()).count(QStringLiteral("\t05/03/2024 10:00:00\t")), 2)
        << dir.read("rotas.txt").value_or(QString()).toStdString();
}

}  // namespace
