// The route screen run by a person through the host program: libQuarnet_3.so loaded, the screen
// driven by a screen script on the demo database.
#include "support/host_program.h"
#include "support/parametros.h"
#include "host/host_database.h"
#include "platform/text/printers.h"

#include <gtest/gtest.h>

namespace {

using testsupport::HostFolder;

// Drives the route screen in a separate host process and checks what it leaves in text files. The
// fixture builds a demo database in its own folder, adds company 7 with its parameters, and each
// test then passes a screen script to one host run. The script's describe and dump commands write
// tab-separated files into that same folder, and the tests cut those lines into fields. Database
// changes have to be finished before the run starts, because the screen reads them from there.
QString linhaDe(const QString& descricao, const QString& nome) {
    for (const QString& linha : descricao.split(QLatin1Char('\n')))
        if (linha.startsWith(nome + QLatin1Char('\t')))
            return linha;
    // An empty result makes a missing control fail the text comparison in the caller, with the
    // control's name in the message.
    return {};
}

struct TelaNoHost : ::testing::Test {
    HostFolder dir;

    void SetUp() override {
        // The demo database has to exist before the inserts below, and a failure here ends SetUp
        // before they run.
        ASSERT_EQ(dir.initDemo().code, 0);
        for (const char* sql : {
                 "INSERT INTO TARVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'FRIGORÍFICO SÃO JOÃO LTDA')",
                 "INSERT INTO TARVO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('TARVO', 7)",
             }) {
            const auto r = dir.run({QStringLiteral("--sql"), QString::fromUtf8(sql)});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
        testsupport::gravaParametros(*host::openSession(dir.path("demo.db")), 7,
                                     {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 1},
                                      {QStringLiteral("ROTEIRIZAR_PEDIDOS"), QStringLiteral("A")},
                                      {QStringLiteral("ROTEIRIZAR_PEDIDOS_FILTRO"), QStringLiteral("E")}});
    }

    // Runs one script from start to end in one process, so marks and filters set by one command
    // are still there for the next. The fixed clock makes every default date on the screen
    // predictable.
    testsupport::HostRun tela(int empresa, const QString& script) {
        EXPECT_TRUE(dir.write("s.txt", script));
        return dir.run({QStringLiteral("--fixed-clock"), QStringLiteral("16/12/2026 14:30:05"), QStringLiteral("--company"),
                        QString::number(empresa), QStringLiteral("--plugin"), QStringLiteral(QUARNET3_LIBRARY),
                        QStringLiteral("--call"), QStringLiteral("Ex_F_IntegracaoPedidosRoteirizacao"), QStringLiteral("--modal"),
                        QStringLiteral("--ui-script"), dir.path("s.txt"), QStringLiteral("--messages"), dir.path("m.txt")});
    }
};

TEST_F(TelaNoHost, OpensOnTheHostsCompanyAndTheLast30Days) {
    const auto r = tela(7, QStringLiteral("describe \"%1\"\n").arg(dir.path("d.txt")));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString d = dir.read("d.txt").value_or(QString());
    // All dates follow from the fixed clock of 16/12/2026: 30 days back is 16/11/2026, and the
    // load period starts 360 days back, on 21/12/2025.
    const struct {
        const char* nome;
        QString texto;
    } casos[] = {
        {"edtDataInicial", QStringLiteral("16/11/2026")},
        {"edtDataFinal", QStringLiteral("16/12/2026")},
        {"cxDtInicialCargaDados", QStringLiteral("21/12/2025")},
        {"cxDtFinalCargaDados", QStringLiteral("16/12/2026")},
        {"cmbEmpresa", QStringLiteral("07 - FRIGORÍFICO SÃO JOÃO LTDA")},
    };
    // Field 0 of a described line is the control name and field 1 its text, so section 1 to 1
    // isolates the text.
    for (const auto& c : casos)
        EXPECT_EQ(linhaDe(d, QString::fromUtf8(c.nome)).section(QLatin1Char('\t'), 1, 1), c.texto) << c.nome;
    EXPECT_TRUE(d.startsWith(QStringLiteral("Integração Pedidos Roteirizador\n"))) << d.left(80).toStdString();
}

// Company 1 of the demo plans with PathFind; five pending orders are made in its period, two of
// them delivered in the city "DOURADOS".
TEST_F(TelaNoHost, SelectionWalksTheRowsTheFilterLetsThrough) {
    // Clears the demo's own orders so that the dumps hold just the five made below. Rows that
    // refer to an order go before the order itself.
    for (const char* sql : {"DELETE FROM TARVO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO BETWEEN 7001 AND 7005",
                            "DELETE FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO BETWEEN 7001 AND 7005",
                            "DELETE FROM TARVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO BETWEEN 7001 AND 7005"}) {
        const auto r = dir.run({QStringLiteral("--sql"), QString::fromUtf8(sql)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // Client 107 stands at positions 1 and 3, so orders 8002 and 8004 are the two in DOURADOS.
    const int clientes[] = {101, 107, 102, 107, 103};
    for (int i = 0; i < 5; ++i) {
        const QString pedido = QString::number(8001 + i);
        // The item statement uses %1 twice, so each item takes the number of its order. The issue
        // date of 10 December falls inside the screen's default period.
        for (const QString& sql :
             {QStringLiteral("INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, "
                             "SEQUENCIAL_CATEGORIA_PEDIDO, DATA_EMISSAO, SITUACAO, FECHADO) VALUES (%1, 1, %2, 1, 1, "
                             "DATE '2026-12-10', 'A', 1)")
                  .arg(pedido)
                  .arg(clientes[i]),
              QStringLiteral("INSERT INTO TARVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                             "QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) VALUES (%1, %1, 1, 10, 2, 'KG', 0)")
                  .arg(pedido)}) {
            const auto r = dir.run({QStringLiteral("--sql"), sql});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
    }
    // The filter command without a value clears the filter, so the inversion meets all five rows.
    // Passing the three paths in one arg call fills the places in one pass, and a percent sign
    // inside a path is not taken for a place.
    const auto r = tela(1, QStringLiteral("click B_Localizar\n"
                                          "filter cxGridPendentes Cidade DOURADOS\n"
                                          "click b_SelecionarTodos\n"
                                          "dump cxGridPendentes \"%1\"\n"
                                          "filter cxGridPendentes\n"
                                          "click b_InverterSelecao\n"
                                          "dump cxGridPendentes \"%2\"\n"
                                          "click B_Localizar\n"
                                          "dump cxGridPendentes \"%3\"\n")
                               .arg(dir.path("filtrada.txt"), dir.path("invertida.txt"), dir.path("relida.txt")));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Skips the heading line and turns each row into order=mark, from columns 1 and 0, giving for
    // example 8002=1.
    const auto marcas = [&](const char* arquivo) {
        QStringList out;
        const QStringList linhas = dir.read(arquivo).value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& linha : linhas.mid(1))
            out << linha.section(QLatin1Char('\t'), 1, 1) + QLatin1Char('=') + linha.section(QLatin1Char('\t'), 0, 0);
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(marcas("filtrada.txt"), QStringLiteral("8002=1 8004=1"));
    // The rows hidden during the selection come out as 1, which proves they were unmarked before
    // the inversion.
    EXPECT_EQ(marcas("invertida.txt"), QStringLiteral("8001=1 8002=0 8003=1 8004=0 8005=1"));
    // Searching again reads the rows anew and drops the marks.
    EXPECT_EQ(marcas("relida.txt"), QStringLiteral("8001=0 8002=0 8003=0 8004=0 8005=0"));
}

}  // namespace
