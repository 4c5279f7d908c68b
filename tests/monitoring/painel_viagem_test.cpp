/*
 * Checks the queries PainelViagem opens for one trip's header, and the parser that turns KEY=value
 * lines into a panel call. The fixture seeds trip 600 of company 5 with two orders and sets both
 * keys on m before the panel is built over it. The header test changes the underlying rows by SQL
 * and calls abrirCabecalho again, so each expectation depends on the updates made before it. The
 * parser test uses neither the fixture nor a session.
 */
#include "U_IntegracaoMonitoramentoViagens.h"
#include "painel_viagem.h"

#include "library_frame.h"

#include "core/error.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

using namespace monitoring;

namespace {

struct PainelViagemCabecalho : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    monitoring::MonitoramentoViagens m;

    void SetUp() override {
        // The library borrows the session through a raw pointer. TearDown runs before the
        // fixture's members are destroyed, so LibExitBiblioteca is called while the session still
        // exists.
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        // The plate is stored with blanks around and inside it, so that the expected ABC12 shows
        // they are all removed.
        db->execute(QStringLiteral("INSERT INTO TARVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, CODIGO_VEICULO, "
                                   "PLACA_VEICULO, SEQUENCIAL_TRANSPORTADORA) VALUES (600, 5, DATE '2024-03-05', 1, ' AB C 12 ', 1)"));
        db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 600 WHERE SEQUENCIAL_PEDIDO IN (5002, 5001)"));
        // DECODE gives order 5002 the route R9 and order 5001 a null, so one trip holds both a
        // finished and a pending route.
        db->execute(QStringLiteral("UPDATE TARVO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = DECODE(SEQUENCIAL_PEDIDO, 5002, 'R9', NULL) "
                                   "WHERE SEQUENCIAL_PEDIDO IN (5001, 5002)"));
        m.vCodigoEmpresa = 5;
        m.vSequencialRomaneio = 600;
    }
    void TearDown() override { LibExitBiblioteca(); }
};

TEST_F(PainelViagemCabecalho, TripRowsVehicleTypeAndAssistants) {
    PainelViagem p(m);
    // Stored wheel type on the left, code in the header row on the right. 06 has no code, so the
    // field must be null rather than 0.
    const struct { const char* tipo; QVariant esperado; } tipos[] = {
        {"00", 1}, {"03", 2}, {"01", 3}, {"04", 5}, {"05", 6}, {"02", 7}, {"06", QVariant()},
    };
    for (const auto& t : tipos) {
        db->execute(QStringLiteral("UPDATE TARVO_FRO.EQUIPAMENTO SET TIPO_RODADO = :T WHERE CODIGO_EQUIPAMENTO = 1"),
                    {{QStringLiteral("T"), QString::fromUtf8(t.tipo)}});
        // The same panel is reopened after each update; without this call the query would still
        // hold the previous type.
        p.abrirCabecalho(QStringLiteral("T"));
        const auto f = p.Q_Romaneio.FieldByName(QStringLiteral("TIPO_RODADO"));
        EXPECT_EQ(f.IsNull(), t.esperado.isNull()) << t.tipo;
        if (!t.esperado.isNull()) {
            EXPECT_EQ(f.AsInteger(), t.esperado.toInt()) << t.tipo;
        }
    }

    // One row per order in order-number order; nulls as 0; no driver: an empty name.
    auto& q = p.Q_Romaneio;
    q.First();
    // The order number comes as text padded with zeros to 15 digits: 5001 becomes 000000000005001.
    EXPECT_EQ(q.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsString(), QStringLiteral("000000000005001"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ROTA_MONITORAMENTO_ID")).AsString(), QStringLiteral("0"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ROTA_MONITORAMENTO_PENDENTE")).AsInteger(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ID_VIAGEM_TRAFEGUS")).AsInteger(), 0);
    EXPECT_EQ(q.FieldByName(QStringLiteral("STATUS_MONITORAMENTO")).AsInteger(), 0);
    EXPECT_EQ(q.FieldByName(QStringLiteral("PLACA_VEICULO")).AsString(), QStringLiteral("ABC12"));
    EXPECT_TRUE(q.FieldByName(QStringLiteral("NOME")).AsString().isEmpty());
    q.Next();
    EXPECT_EQ(q.FieldByName(QStringLiteral("ROTA_MONITORAMENTO_ID")).AsString(), QStringLiteral("R9"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ROTA_MONITORAMENTO_PENDENTE")).AsInteger(), 0);
    q.Next();
    EXPECT_TRUE(q.Eof());

    // A reference to the panel's own query, so it shows the new rows after the next
    // abrirCabecalho.
    auto& a = p.Q_BuscaAjudanteRomaneio;
    EXPECT_EQ(a.FieldByName(QStringLiteral("POSSUI_ENTREGADOR")).AsInteger(), 0);
    EXPECT_FALSE(a.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString().isEmpty());
    EXPECT_FALSE(a.FieldByName(QStringLiteral("VEICULO_DESCRICAO")).AsString().isEmpty());
    // Just the second assistant is set: that is enough for POSSUI_ENTREGADOR to be 1, while the
    // first name stays empty.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.ROMANEIO SET CODIGO_ENTREGADOR2 = 2 WHERE SEQUENCIAL_ROMANEIO = 600"));
    p.abrirCabecalho(QStringLiteral("T"));
    EXPECT_EQ(a.FieldByName(QStringLiteral("POSSUI_ENTREGADOR")).AsInteger(), 1);
    EXPECT_EQ(a.FieldByName(QStringLiteral("ENTREGADOR_NOME2")).AsString(), QStringLiteral("JOÃO BATISTA PEREIRA"));
    EXPECT_TRUE(a.FieldByName(QStringLiteral("ENTREGADOR_NOME")).AsString().isEmpty());

    // The vehicle is required: a trip without one has no header row.
    db->execute(QStringLiteral("UPDATE TARVO_VEN.ROMANEIO SET CODIGO_VEICULO = NULL WHERE SEQUENCIAL_ROMANEIO = 600"));
    p.abrirCabecalho(QStringLiteral("P"));
    EXPECT_TRUE(p.Q_Romaneio.IsEmpty());
}

TEST(ChamadaPainelViagem, ReadsTheBillingScreensLines) {
    const auto c = lerChamadaPainelViagem("EMPRESA=2\nROMANEIO=500\n");
    EXPECT_EQ(c.empresa, 2);
    EXPECT_EQ(c.romaneio, 500);
    // Without a FORM line the caller defaults to Faturamento, and without ROTA the route tests as
    // false.
    EXPECT_EQ(c.form, QStringLiteral("Faturamento"));
    EXPECT_FALSE(c.rota);
    EXPECT_EQ(lerChamadaPainelViagem("FORM=Rota\nEMPRESA=4\nROMANEIO=7").form, QStringLiteral("Rota"));
    EXPECT_EQ(lerChamadaPainelViagem("EMPRESA=4\nROMANEIO=7\nROTA=12").rota, 12.0);
    // In turn: a missing key, a company that is no number, an unknown key and a route that is no
    // number. The last three messages quote the offending line whole.
    const struct { const char* linhas; const char* mensagem; } erros[] = {
        {"EMPRESA=2", "A chamada do monitoramento de viagens precisa das linhas EMPRESA e ROMANEIO."},
        {"EMPRESA=x\nROMANEIO=1", "Linha inválida na chamada do monitoramento de viagens: EMPRESA=x"},
        {"EMPRESA=2\nROMANEIO=1\nCOR=azul", "Linha inválida na chamada do monitoramento de viagens: COR=azul"},
        {"EMPRESA=2\nROMANEIO=1\nROTA=doze", "Linha inválida na chamada do monitoramento de viagens: ROTA=doze"},
    };
    for (const auto& e : erros) {
        // The catch lets the message be compared; a call that does not throw is recorded as a
        // failure and the loop goes on.
        try {
            lerChamadaPainelViagem(e.linhas);
            ADD_FAILURE() << e.linhas;
        } catch (const platform::Error& erro) {
            EXPECT_EQ(erro.message(), QString::fromUtf8(e.mensagem)) << e.linhas;
        }
    }
}

}  // namespace
