// The host's schema, demo data and session set-up.

#include "db/db_error.h"
#include "host/host_database.h"

#include <QDate>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::db::Params;
using platform::db::Session;

// Checks the installed schema and demo data by querying them directly, with expected values
// written out in the tests. A session is prepared in a fixed order: routines, then tables, then
// demo rows. Most tests work on a fresh in-memory database and so share nothing, while the one
// about session tables needs a file that two sessions can open at once. Many checks count the rows
// that break a rule and expect 0, so a failure tells how many rows are wrong.
std::unique_ptr<Session> demoSession() {
    auto session = std::make_unique<Session>(QStringLiteral(":memory:"));
    host::registerRoutines(*session);
    host::installSchema(*session);
    host::installDemoData(*session);
    return session;
}

// Meant for COUNT queries, which give one row even when nothing matches; a 0 from them is a real
// zero and not a missing result converted to a number.
qint64 count(Session& session, const QString& sql, const Params& params = {}) {
    return session.scalar(sql, params).toLongLong();
}

TEST(HostDatabase, DemoDataHangsTogether) {
    auto db = demoSession();

    // The first entries fix the exact size of the demo tables, so adding a demo row to one of them
    // means changing its number here. The later ones look for offending rows. The 0.005 tolerance
    // lets through the noise of binary doubles but not a wrong cent: 100.00 against 100.0001
    // passes, 100.00 against 100.01 is counted.
    const struct {
        const char* sql;
        qint64 expected;
    } counts[] = {
        {"SELECT COUNT(*) FROM TARVO_FIS.EMPRESA", 5},
        {"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS", 5},
        {"SELECT COUNT(*) FROM TARVO.CONFIG_TARVO", 1},
        {"SELECT COUNT(*) FROM TARVO_VEN.PEDIDO", 38},
        {"SELECT COUNT(*) FROM TARVO_VEN.ROMANEIO", 7},
        {"SELECT COUNT(*) FROM TARVO_VEN.FRETE_CTRC", 8},
        {"SELECT COUNT(DISTINCT SITUACAO) FROM TARVO_VEN.FRETE_CTRC", 3},
        // Every loaded order has its invoice on the same loading list, and no other order has one.
        {"SELECT COUNT(*) FROM TARVO_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO IS NOT NULL AND NOT EXISTS "
         "(SELECT 1 FROM TARVO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
         "AND N.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO)", 0},
        {"SELECT COUNT(*) FROM TARVO_MAT.NOTA_SAIDA N JOIN TARVO_VEN.PEDIDO P "
         "ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO WHERE P.SEQUENCIAL_ROMANEIO IS NULL", 0},
        // Invoice totals are the sums of their items, and the items are price x weight (money sums
        // compared to the cent: the file holds binary doubles).
        {"SELECT COUNT(*) FROM TARVO_MAT.NOTA_SAIDA N WHERE ABS(N.VALOR_TOTAL - "
         "(SELECT SUM(I.VALOR_TOTAL) FROM TARVO_VEN.ITEM_SAIDA_PRODUTO I WHERE I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)) > 0.005", 0},
        {"SELECT COUNT(*) FROM TARVO_VEN.ITEM_SAIDA_PRODUTO WHERE ABS(VALOR_TOTAL - VALOR_UNITARIO * PESO) > 0.005", 0},
        // Titles add up to their invoice.
        {"SELECT COUNT(*) FROM TARVO_MAT.NOTA_SAIDA N WHERE EXISTS (SELECT 1 FROM TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
         "WHERE R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA) AND ABS(N.VALOR_TOTAL - (SELECT SUM(T.VALOR) "
         "FROM TARVO_FIN.TITULO_RECEBER T JOIN TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER R "
         "ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)) > 0.005", 0},
        // Addresses resolve to a city.
        {"SELECT COUNT(*) FROM TARVO_FIN.CLIENTE C WHERE NOT EXISTS (SELECT 1 FROM TARVO_FIN.CEP X "
         "JOIN TARVO_FIN.CIDADE Y ON Y.ID_CIDADE = X.CODIGO_CIDADE WHERE X.CEP = C.CEP)", 0},
        {"SELECT COUNT(*) FROM TARVO_VEN.ROMANEIO R WHERE NOT EXISTS (SELECT 1 FROM TARVO_RH.FUNCIONARIO F "
         "WHERE F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA AND F.MOTORISTA = 1)", 0},
    };
    for (const auto& c : counts)
        EXPECT_EQ(count(*db, QString::fromUtf8(c.sql)), c.expected) << c.sql;

    // Only lower bounds here, so customers and products can be added without touching this test.
    EXPECT_GE(count(*db, QStringLiteral("SELECT COUNT(*) FROM TARVO_FIN.CLIENTE")), 10);
    EXPECT_GE(count(*db, QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.PRODUTO")), 8);
    // The accented name must come back unchanged, which shows that the text keeps its characters
    // from the load to the read.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM TARVO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 102")),
              QVariant(QStringLiteral("AÇOUGUE E CASA DE CARNES SÃO JOSÉ LTDA")));
}

TEST(HostDatabase, DemoDatesFollowTheDayItIsMadeOn) {
    auto made = std::make_unique<Session>(QStringLiteral(":memory:"));
    host::registerRoutines(*made);
    host::installSchema(*made);
    // Any day other than the reference day will do; the expected dates are worked out from the
    // distance between the two.
    const QDate day(2026, 12, 18);
    host::installDemoData(*made, day);
    const qint64 days = host::demoReferenceDay().daysTo(day);
    // This session is loaded without a day, and its dates are the base that the shift is added to.
    auto reference = demoSession();
    // Both queries give parts separated by one blank: two dates in the first, a date and a time of
    // day in the second.
    const char* const queries[] = {
        "SELECT TO_CHAR(MIN(DATA_EMISSAO), 'dd/mm/yyyy') || ' ' || TO_CHAR(MAX(DATA_EMISSAO), 'dd/mm/yyyy') FROM TARVO_VEN.FRETE_CTRC",
        "SELECT TO_CHAR(MAX(DATA_SAIDA), 'dd/mm/yyyy hh24:mi:ss') FROM TARVO_VEN.ROMANEIO",
    };
    for (const char* sql : queries) {
        const QString moved = made->scalar(QString::fromUtf8(sql)).toString();
        QStringList expected;
        for (const QString& part : reference->scalar(QString::fromUtf8(sql)).toString().split(QLatin1Char(' '))) {
            // A part such as 08:00:00 does not parse as a date and is kept as it is, so only the
            // days may move. With a distance of 10, "05/03/2024 08:00:00" would become "15/03/2024
            // 08:00:00".
            const QDate date = QDate::fromString(part, QStringLiteral("dd/MM/yyyy"));
            expected.append(date.isValid() ? date.addDays(days).toString(QStringLiteral("dd/MM/yyyy")) : part);
        }
        EXPECT_EQ(moved, expected.join(QLatin1Char(' '))) << sql;
    }
    // TRUNC drops the time of day, so trips at any hour of that day equal the midnight value bound
    // to :D.
    EXPECT_EQ(count(*made, QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.ROMANEIO WHERE TRUNC(DATA) = :D"),
                    {{QStringLiteral("D"), QDateTime(day, QTime(0, 0))}}),
              4);  // 902, the second run of company 1, the Trafegus trip 906 and the invoiced trip 940
}

TEST(HostDatabase, EveryCompanyHasAPngLogo) {
    auto db = demoSession();
    // Ordering by company code makes the row index predictable: index 2 is company 3, which the
    // last check relies on.
    const auto logos = db->run(QStringLiteral("SELECT CODIGO_EMPRESA, LOGOTIPO FROM TARVO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"));
    // Stops the test here if rows are missing, since at(2) below needs at least three.
    ASSERT_EQ(logos.rows.size(), 5);
    for (const auto& row : logos.rows) {
        const QByteArray png = row.value(1).toByteArray();
        // The hex escape ends before the P, which is no hex digit, so this compares the four bytes
        // 0x89, P, N and G.
        EXPECT_TRUE(png.startsWith("\x89PNG")) << row.value(0).toLongLong();
        // The signature alone proves little, so the picture is decoded too; data that fails to
        // decode gives a null image of size 0 x 0 and misses the expected size.
        EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(240, 120)) << row.value(0).toLongLong();
    }

    // The current company's logo, as the plug-ins read it.
    db->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), 3}});
    // The company set by the call above is kept by the session, and the function is used without
    // parentheses inside the query, as Oracle allows.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LOGOTIPO FROM TARVO_FIS.EMPRESA\n"
                                        " WHERE CODIGO_EMPRESA = TARVO.PKG_TARVO.GET_EMPRESA")),
              logos.rows.at(2).value(1));
}

TEST(HostDatabase, FreightListFiltersByCompanySituationAndPeriod) {
    auto db = demoSession();
    // Each situation has its own bind variable. A blank passed for one of them matches no demo
    // document, which is how a situation is left out without changing the SQL.
    const auto fretes = [&](int empresa, const char* p, const char* i, const char* c, QDate de, QDate ate) {
        return count(*db,
                     QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.V_FRETE_CTRC WHERE CODIGO_EMPRESA = :EMPRESA "
                                    "AND SITUACAO IN (:Pendentes, :Impressos, :Cancelados) "
                                    "AND DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL"),
                     {{QStringLiteral("EMPRESA"), empresa},
                      {QStringLiteral("Pendentes"), QString::fromLatin1(p)},
                      {QStringLiteral("Impressos"), QString::fromLatin1(i)},
                      {QStringLiteral("Cancelados"), QString::fromLatin1(c)},
                      {QStringLiteral("DATA_INICIAL"), de},
                      {QStringLiteral("DATA_FINAL"), ate}});
    };
    const QDate marco1(2024, 3, 1), marco31(2024, 3, 31), marco5(2024, 3, 5);
    // The next three results fit together: 2 pending and 3 printed or cancelled documents make the
    // 5 of company 1. The single-day call shows that BETWEEN includes both ends.
    EXPECT_EQ(fretes(1, "P", "I", "C", marco1, marco31), 5);
    EXPECT_EQ(fretes(1, "P", " ", " ", marco1, marco31), 2);
    EXPECT_EQ(fretes(1, " ", "I", "C", marco1, marco31), 3);
    EXPECT_EQ(fretes(1, "P", "I", "C", marco5, marco5), 3);
    EXPECT_EQ(fretes(2, "P", "I", "C", marco1, marco31), 2);
    EXPECT_EQ(fretes(1, " ", " ", " ", marco1, marco31), 0);
}

TEST(HostDatabase, FreightRowsCarryTheColumnsThePrintReads) {
    auto db = demoSession();
    // The values below are read by position, so the order of this column list and the indexes 0 to
    // 11 must change together.
    const auto rows = db->run(QStringLiteral(
        "SELECT NOME_REMETENTE, ENDERECO_DESTINATARIO, END_DESTIN, CID_DESTIN, UF_DESTIN, NOTA_SAIDA_TRANSPORTADA, "
        "PLACA, PLACA_CARRETA, PROPRIEDADE_RURAL_REMETENTE, ID_PROPRIEDADE_REMETENTE, VALOR_TOTAL, BASE_CALCULO "
        "FROM TARVO_VEN.V_FRETE_CTRC WHERE NUMERO_CTRC = :NUMERO AND CODIGO_EMPRESA = 1"),
        {{QStringLiteral("NUMERO"), 1502}});
    ASSERT_EQ(rows.rows.size(), 1);
    const auto& r = rows.rows.first();
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("FRIGORÍFICO BOA VISTA LTDA"));
    EXPECT_FALSE(r.value(1).isValid());  // no address of its own: the print falls back to the entity's
    EXPECT_EQ(r.value(2).toString(), QStringLiteral("RUA BARÃO DO RIO BRANCO, 455"));
    EXPECT_EQ(r.value(3).toString(), QStringLiteral("ANÁPOLIS"));
    EXPECT_EQ(r.value(4).toString(), QStringLiteral("GO"));
    EXPECT_EQ(r.value(5).toLongLong(), 12452);
    EXPECT_EQ(r.value(6).toString(), QStringLiteral("NKT-4521"));
    // A null column arrives as an invalid QVariant, which is different from an empty text; this
    // document has no PLACA_CARRETA.
    EXPECT_FALSE(r.value(7).isValid());
    // The flag and the identifier go together: with the flag at 0 the property identifier is null.
    EXPECT_EQ(r.value(8).toLongLong(), 0);
    EXPECT_FALSE(r.value(9).isValid());
    EXPECT_DOUBLE_EQ(r.value(10).toDouble(), r.value(11).toDouble());

    // Document 1502 has no rural property, so the view is checked through the document whose flag
    // is 1. CPF and INSCRICAO are selected without comparing their values, which still makes the
    // query fail if the view loses them.
    const auto rural = db->run(QStringLiteral(
        "SELECT PROPRIEDADE, CIDADE, UF, CPF, INSCRICAO FROM TARVO_VEN.V_PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE = "
        "(SELECT ID_PROPRIEDADE_REMETENTE FROM TARVO_VEN.FRETE_CTRC WHERE PROPRIEDADE_RURAL_REMETENTE = 1)"));
    ASSERT_EQ(rural.rows.size(), 1);
    EXPECT_EQ(rural.rows.first().value(0).toString(), QStringLiteral("FAZENDA SANTA LUZIA"));
    EXPECT_EQ(rural.rows.first().value(1).toString(), QStringLiteral("RIO VERDE"));
    EXPECT_EQ(rural.rows.first().value(2).toString(), QStringLiteral("GO"));
}

TEST(HostDatabase, FreightInvoicesHaveTheirPaymentKinds) {
    auto db = demoSession();
    // The Lindamar payment kind: the titles of the freight invoice, "AV" when it has none.
    const auto tipo = [&](int numeroCtrc) {
        // DISTINCT folds several titles of the same kind into one row, and an invoice without
        // titles gives no row at all.
        return db->scalar(QStringLiteral(R"(
            SELECT DISTINCT TMP.TIPO FROM (
                SELECT E.TIPO
                  FROM TARVO_FIN.TITULO_RECEBER T
                  JOIN TARVO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                  JOIN TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                 WHERE R.SEQUENCIAL_NOTA_SAIDA = (SELECT SEQUENCIAL_NOTA_SAIDA_FRETE FROM TARVO_VEN.FRETE_CTRC
                                                   WHERE CODIGO_EMPRESA = 1 AND NUMERO_CTRC = :NUMERO)) TMP)"),
                          {{QStringLiteral("NUMERO"), numeroCtrc}});
    };
    EXPECT_EQ(tipo(1501), QVariant(QStringLiteral("BL")));
    // No title means an invalid result here, not a text; the query itself does not supply the
    // "AV".
    EXPECT_FALSE(tipo(1505).isValid());
}

TEST(HostDatabase, SessionTablesArePrivateToEachSession) {
    // Declared before the sessions, so it is destroyed after them and the folder is removed only
    // once the database file is closed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("host.db"));

    auto first = host::openSession(file);
    // Opening a new file installs nothing by itself; the schema and the demo rows have to be added
    // by the caller.
    ASSERT_TRUE(first->isEmpty());
    host::installSchema(*first);
    host::installDemoData(*first);
    first->execute(QStringLiteral("INSERT INTO TARVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:CHAVE, :NUMERO)"),
                   {{QStringLiteral("CHAVE"), 1}, {QStringLiteral("NUMERO"), 901}});
    first->execute(QStringLiteral("INSERT INTO TARVO.TARVO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :C, 1)"),
                   {{QStringLiteral("N"), QStringLiteral("*BDE*LANGUAGE")}, {QStringLiteral("C"), QStringLiteral("1")}});

    // Opened while the first session is still alive, so both look at the same file at the same
    // time.
    auto second = host::openSession(file);
    EXPECT_FALSE(second->isEmpty());
    // Seeing the 5 companies proves that the second session reads the same database, so the two
    // zeros that follow mean private rows and not an empty file.
    EXPECT_EQ(count(*second, QStringLiteral("SELECT COUNT(*) FROM TARVO_FIS.EMPRESA")), 5);
    EXPECT_EQ(count(*second, QStringLiteral("SELECT COUNT(*) FROM TARVO.CLAUSULA_IN")), 0);
    EXPECT_EQ(count(*second, QStringLiteral("SELECT COUNT(*) FROM TARVO.TARVO_SESSION")), 0);
    // The first session must still see its own row, so opening the second one has not cleared it.
    EXPECT_EQ(count(*first, QStringLiteral("SELECT COUNT(*) FROM TARVO.CLAUSULA_IN WHERE CHAVE = 1")), 1);
    // A session in which no company was set answers 1.
    EXPECT_EQ(second->scalar(QStringLiteral("SELECT TARVO.PKG_TARVO.Get_Empresa EMPRESA FROM DUAL")).toLongLong(), 1);
}

TEST(HostDatabase, FailedDemoLoadLeavesNothingBehind) {
    // Set up by hand instead of through demoSession, because the demo load has to fail inside this
    // test.
    Session db(QStringLiteral(":memory:"));
    host::registerRoutines(db);
    host::installSchema(db);
    // A company already there makes the demo's own insert of it fail half-way.
    db.execute(QStringLiteral("INSERT INTO TARVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'X')"));
    EXPECT_THROW(host::installDemoData(db), platform::db::DatabaseError);
    // The failed load must also close the transaction it worked in, or later statements on this
    // session would join it.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM TARVO.TRADUCAO_ERRO")), 0);
    // The one company left is the row inserted before the load, so undoing the load does not reach
    // back to earlier work.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM TARVO_FIS.EMPRESA")), 1);
}

}  // namespace
