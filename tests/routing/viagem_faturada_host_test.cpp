// The Ravex 2.0 invoiced trip as the host's billing screen opens it: "Envia" sends trip 700 with
// its deliveries, invoices and items to a fake Ravex peer, "Cancela" withdraws it; each press a run
// of tarvo-host.
#include "support/fake_peer.h"
#include "support/host_program.h"
#include "support/scoped_setting.h"
#include "support/viagem_faturada.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::FakePeer;
using testsupport::HostFolder;
using testsupport::ScopedSetting;

QByteArray roteiro() {
    QFile f(QStringLiteral(TEST_PEERS_DIR "/ravex/invoiced-trip.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ViagemFaturadaNoHost : ::testing::Test {
    HostFolder dir;
    ScopedSetting usuario{"RAVEX_USERNAME", QStringLiteral("demo@example.com")};
    ScopedSetting senha{"RAVEX_PASSWORD", QStringLiteral("segredo")};

    void SetUp() override {
        ASSERT_EQ(dir.initDemo().code, 0);
        for (const char* sql : testsupport::kViagemFaturada) {
            const auto r = dir.run({QStringLiteral("--sql"), QString::fromUtf8(sql)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
    }

    QString consulta(const char* sql) {
        return dir.run({QStringLiteral("--sql"), QString::fromUtf8(sql)}).out.trimmed().split(QLatin1Char('\n')).constLast().trimmed();
    }
    // One press: the LOG lines it painted.
    QStringList pressiona(const FakePeer& peer, const char* script, const char* respostas = "") {
        EXPECT_TRUE(peer.error().isEmpty()) << peer.error().toStdString();
        EXPECT_EQ(dir.run({QStringLiteral("--sql"), QStringLiteral("UPDATE TARVO_MAT.INTEGRACAO_API SET URL = '%1' WHERE ID_INTEGRACAO_API = 1")
                                                        .arg(peer.url(QStringLiteral("/ravex/api")).toString())}).code, 0);
        EXPECT_TRUE(dir.write("s.txt", QString::fromUtf8(script)));
        EXPECT_TRUE(dir.write("a.txt", QString::fromUtf8(respostas)));
        const auto r = dir.run({QStringLiteral("--fixed-clock"), QStringLiteral("05/03/2024 10:00:00"), QStringLiteral("--plugin"),
                                QStringLiteral(QUARNET3_LIBRARY), QStringLiteral("--call"), QStringLiteral("HostMonitoramentoViagens"),
                                QStringLiteral("--arg-line"), QStringLiteral("EMPRESA=1"), QStringLiteral("--arg-line"),
                                QStringLiteral("ROMANEIO=700"), QStringLiteral("--modal"), QStringLiteral("--ui-script"), dir.path("s.txt"),
                                QStringLiteral("--answers"), dir.path("a.txt"), QStringLiteral("--messages"), dir.path("m.txt")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        QStringList log;
        for (const QString& linha : dir.read("m.txt").value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (linha.startsWith(QLatin1String("LOG\t")))
                log << linha.mid(4);
        return log;
    }
    static QStringList chamadas(const FakePeer& peer) {
        QStringList out;
        for (const QJsonObject& req : peer.records())
            out << req.value(u"method").toString() + QLatin1Char(' ') + req.value(u"path").toString();
        return out;
    }
};

TEST_F(ViagemFaturadaNoHost, EnviaThenCancela) {
    FakePeer peer(roteiro());
    const QStringList log = pressiona(peer, "click btn_Envia\n");
    EXPECT_EQ(chamadas(peer), (QStringList{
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
    const char* ids = "SELECT R.ID_VIAGEM_MONITORAMENTO || ' ' || P1.ID_ENTREGA_MONITORAMENTO || ' ' || P2.ID_ENTREGA_MONITORAMENTO || ' ' || "
                      "N1.ID_INTEGRACAO_MONITORAMENTO || ' ' || N2.ID_INTEGRACAO_MONITORAMENTO || ' ' || "
                      "I1.ID_INTEGRACAO_MONITORAMENTO || ' ' || I2.ID_INTEGRACAO_MONITORAMENTO || '.' X "
                      "FROM TARVO_VEN.ROMANEIO R, TARVO_VEN.PEDIDO P1, TARVO_VEN.PEDIDO P2, TARVO_NFE.NOTA_FISCAL N1, "
                      "TARVO_NFE.NOTA_FISCAL N2, TARVO_NFE.ITEM_NOTA I1, TARVO_NFE.ITEM_NOTA I2 "
                      "WHERE R.SEQUENCIAL_ROMANEIO = 700 AND P1.SEQUENCIAL_PEDIDO = 1001 AND P2.SEQUENCIAL_PEDIDO = 1002 "
                      "AND N1.ID_NOTA_FISCAL = 8123 AND N2.ID_NOTA_FISCAL = 8124 AND I1.ID_ITEM_NOTA = 9123 AND I2.ID_ITEM_NOTA = 9124";
    EXPECT_EQ(consulta(ids), QStringLiteral("V1 E1 E2 N1 N2 I1 I2."));

    FakePeer cancelamento(roteiro());
    const QStringList fim = pressiona(cancelamento, "click btnCancela\n", "Yes\n");
    EXPECT_EQ(chamadas(cancelamento), QStringList{QStringLiteral("PUT /ravex/api/viagens/V1/cancelar")});
    EXPECT_EQ(fim, (QStringList{QStringLiteral("black\tCancelando Viagem Faturada"),
                                QStringLiteral("green\tViagem Faturada cancelada com sucesso")}));
    EXPECT_EQ(consulta(ids), QStringLiteral("."));  // every id null
    EXPECT_EQ(consulta("SELECT L.IDENTIFICADOR FROM TARVO_MAT.INTEGRACAO_LOG L ORDER BY L.ID_INTEGRACAO_LOG"),
              QStringLiteral("Cancelamento Viagem Faturada Concluído INCLUSÃO"));
}

}  // namespace
