// The Ravex 2.0 invoiced trip as the host's billing screen opens it: "Envia" sends trip 700 with
// its deliveries, invoices and items to a fake Ravex peer, "Cancela" withdraws it; each press a run
// of tarvo-host.
#include "painel_host.h"
#include "support/scoped_setting.h"
#include "support/viagem_faturada.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::FakePeer;
using testsupport::HostFolder;
using testsupport::ScopedSetting;

// Sends an invoiced trip to a fake peer and withdraws it again, each time through a new host
// process. The seeded database is the link between the two runs: sending stores the ids that the
// peer hands out, and cancelling uses the stored trip id and clears them all. The tests compare
// the requests the peer received, the log lines painted on the panel and the ids left in the
// tables.
QByteArray roteiro() {
    QFile f(QStringLiteral(TEST_PEERS_DIR "/ravex/invoiced-trip.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ViagemFaturadaNoHost : ::testing::Test {
    HostFolder dir;
    // Both settings are members, so they hold for the whole test and end with it.
    ScopedSetting usuario{"RAVEX_USERNAME", QStringLiteral("demo@example.com")};
    ScopedSetting senha{"RAVEX_PASSWORD", QStringLiteral("segredo")};

    void SetUp() override {
        ASSERT_EQ(dir.initDemo().code, 0);
        // The statements run one at a time in the listed order, and the first that fails ends the
        // setup.
        for (const char* sql : testsupport::kViagemFaturada) {
            const auto r = dir.run({QStringLiteral("--sql"), QString::fromUtf8(sql)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
    }

    QString consulta(const char* sql) {
        // Takes the last line of the printed result, below the column heading. With several rows
        // this is the last one, so an ordered query yields the newest entry.
        return dir.run({QStringLiteral("--sql"), QString::fromUtf8(sql)}).out.trimmed().split(QLatin1Char('\n')).constLast().trimmed();
    }
    // One press: the LOG lines it painted.
    QStringList pressiona(const FakePeer& peer, const char* script, const char* respostas = "") {
        return painelhost::executa(dir, peer, {1, "/ravex/api", 1, 700}, QString::fromUtf8(script), QString::fromUtf8(respostas));
    }
};

TEST_F(ViagemFaturadaNoHost, EnviaThenCancela) {
    FakePeer peer(roteiro());
    const QStringList log = pressiona(peer, "click btn_Envia\n");
    // Parents go before children, because their new ids are part of the later paths: V1 is needed
    // for deliveries, E1 for its invoices and N1 for its items. Each delivery is looked up before
    // it is created.
    EXPECT_EQ(painelhost::pedidos(peer), (QStringList{
        QStringLiteral("POST /ravex/api/token"), QStringLiteral("GET /ravex/api/viagens/identificador/700"),
        QStringLiteral("POST /ravex/api/viagens"), QStringLiteral("GET /ravex/api/viagens/V1/entregas/82"),
        QStringLiteral("POST /ravex/api/viagens/V1/entregas"), QStringLiteral("GET /ravex/api/viagens/V1/entregas/81"),
        QStringLiteral("POST /ravex/api/viagens/V1/entregas"), QStringLiteral("POST /ravex/api/viagens/V1/entregas/E1/notas"),
        QStringLiteral("POST /ravex/api/viagens/V1/entregas/E1/notas/N1/itens"),
        QStringLiteral("POST /ravex/api/viagens/V1/entregas/E2/notas"),
        QStringLiteral("POST /ravex/api/viagens/V1/entregas/E2/notas/N2/itens")}));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.constFirst(), QStringLiteral("black\tLocalizando Viagem Faturada"));
    EXPECT_EQ(log.constLast(), QStringLiteral("green\tNotas Fiscal Concluída"));
    // The closing dot keeps the line from being blank when all ids are null. Oracle joins null as
    // empty text, so only spaces and the dot remain, and trimming leaves the dot.
    const char* ids = "SELECT R.ID_VIAGEM_MONITORAMENTO || ' ' || P1.ID_ENTREGA_MONITORAMENTO || ' ' || P2.ID_ENTREGA_MONITORAMENTO || ' ' || "
                      "N1.ID_INTEGRACAO_MONITORAMENTO || ' ' || N2.ID_INTEGRACAO_MONITORAMENTO || ' ' || "
                      "I1.ID_INTEGRACAO_MONITORAMENTO || ' ' || I2.ID_INTEGRACAO_MONITORAMENTO || '.' X "
                      "FROM TARVO_VEN.ROMANEIO R, TARVO_VEN.PEDIDO P1, TARVO_VEN.PEDIDO P2, TARVO_NFE.NOTA_FISCAL N1, "
                      "TARVO_NFE.NOTA_FISCAL N2, TARVO_NFE.ITEM_NOTA I1, TARVO_NFE.ITEM_NOTA I2 "
                      "WHERE R.SEQUENCIAL_ROMANEIO = 700 AND P1.SEQUENCIAL_PEDIDO = 1001 AND P2.SEQUENCIAL_PEDIDO = 1002 "
                      "AND N1.ID_NOTA_FISCAL = 8123 AND N2.ID_NOTA_FISCAL = 8124 AND I1.ID_ITEM_NOTA = 9123 AND I2.ID_ITEM_NOTA = 9124";
    EXPECT_EQ(consulta(ids), QStringLiteral("V1 E1 E2 N1 N2 I1 I2."));

    // A second peer starts with an empty request list, so the requests of the sending run do not
    // mix in.
    FakePeer cancelamento(roteiro());
    const QStringList fim = pressiona(cancelamento, "click btnCancela\n", "Yes\n");
    // Cancelling takes one request. V1 was issued in the earlier run, and no new token is asked
    // for.
    EXPECT_EQ(painelhost::pedidos(cancelamento), QStringList{QStringLiteral("PUT /ravex/api/viagens/V1/cancelar")});
    EXPECT_EQ(fim, (QStringList{QStringLiteral("black\tCancelando Viagem Faturada"),
                                QStringLiteral("green\tViagem Faturada cancelada com sucesso")}));
    EXPECT_EQ(consulta(ids), QStringLiteral("."));  // every id null
    // Ordered by id, the last row is the entry written by the cancellation.
    EXPECT_EQ(consulta("SELECT L.IDENTIFICADOR FROM TARVO_MAT.INTEGRACAO_LOG L ORDER BY L.ID_INTEGRACAO_LOG"),
              QStringLiteral("Cancelamento Viagem Faturada Concluído INCLUSÃO"));
}

}  // namespace
