/*
 * Runs the library's database helper routines against a demo session that is created afresh for
 * each fixture test, and checks their results, their errors and the rows they leave behind. SetUp
 * initialises the library, hands it the session and then clears the recorded routine calls;
 * TearDown shuts the library down while the session still exists. Inside a test, the helpers and
 * the direct SQL that seeds or reads back tables work on the same session. The text replacement
 * cases stand outside the fixture and need no database.
 */
#include "support/host_fixture.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"
#include "library_frame.h"

#include "core/clock.h"
#include "core/error.h"

#include <gtest/gtest.h>

namespace {

struct RotinasBanco : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();

    void SetUp() override {
        InicializaBiblioteca();
        // The library receives a raw pointer and the fixture keeps ownership. The member outlives
        // TearDown, so the library exits before the session goes away.
        DBSyncBiblioteca(db.get());
        db->routines().clearCalls();
    }
    void TearDown() override { LibExitBiblioteca(); }

    int sessionQueries() const { return int(db->routines().calls(QStringLiteral("TARVO.PKG_TARVO.GET_EMPRESA")).size()); }
};

TEST_F(RotinasBanco, NomeEmpresa) {
    // Zero and negative codes both give the label for all companies, while an unknown positive
    // code such as 999 gives an empty text.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-5), QStringLiteral("<Todas>"));
    const QString nome = db->scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")).toString();
    EXPECT_EQ(NomeEmpresa(1), nome.toUpper());
    EXPECT_EQ(NomeEmpresa(999), QString());
}

TEST_F(RotinasBanco, EmpresaServidorUsuario) {
    db->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(2); END;"));
    EXPECT_EQ(EmpresaAtual(), QVariant(2));
    db->setServerClockOffset(1);
    // An offset of 1 moves the server one day ahead, 86400 seconds. The tolerance of 2 absorbs the
    // time between the two clock readings.
    EXPECT_NEAR(double(platform::Clock::now().secsTo(DataServidor())), 86400.0, 2.0);
    EXPECT_EQ(UsuarioBanco(), db->user());
    EXPECT_EQ(CodigoUsuarioBanco(), db->userId());
    EXPECT_TRUE(LogotipoEmpresa().has_value());
}

TEST_F(RotinasBanco, ClausulaInPorTipo) {
    LimpaClausulaIn(7);
    InsereClausulaIn(7, QStringLiteral("ABC"));
    InsereClausulaIn(7, 42);
    // Above 2147483647, so the value survives only if it stays 64 bits wide all the way to the
    // column.
    InsereClausulaIn(7, qint64(9000000000));
    InsereClausulaIn(7, QDate(2024, 3, 5));
    // The type of the value picks the column: text goes to index 1, both integers to index 0, the
    // date to index 2. Ordering by ROWID is what ties row n to the nth insert.
    const auto rows = db->run(QStringLiteral("SELECT NUMERO, CARACTER, DATA FROM TARVO.CLAUSULA_IN WHERE CHAVE = 7 ORDER BY ROWID")).rows;
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0][1], QStringLiteral("ABC"));
    EXPECT_EQ(rows[1][0].toLongLong(), 42);
    EXPECT_EQ(rows[2][0].toLongLong(), 9000000000LL);
    EXPECT_EQ(rows[3][2].toDateTime().date(), QDate(2024, 3, 5));
    for (const QVariant& invalido : {QVariant(true), QVariant(), QVariant(QStringList{QStringLiteral("x")})}) {
        try {
            InsereClausulaIn(7, invalido);
            ADD_FAILURE() << "accepted " << invalido.typeName();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    LimpaClausulaIn(7);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO.CLAUSULA_IN WHERE CHAVE = 7")), qint64(0));
}

TEST_F(RotinasBanco, LeParametrosSessao) {
    // The marker *BDE* is removed wherever it occurs, so this name reads back as LANGUAGE.
    db->execute(QStringLiteral("INSERT INTO TARVO.TARVO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANG*BDE*UAGE', '2', 2)"));
    db->execute(QStringLiteral("INSERT INTO TARVO.TARVO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*SERVER NAME', 's', 1)"));
    db->execute(QStringLiteral("INSERT INTO TARVO.TARVO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('OUTRO', 'k', 0)"));
    // The row with N_VALUE 1 comes first although it was inserted second. CR LF stands between
    // entries, not after the last.
    EXPECT_EQ(LeParametrosSessao(), QStringLiteral("SERVER NAME=s\r\nLANGUAGE=2"));
    // Reading consumes the marked rows: OUTRO remains, and a second read finds nothing.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO.TARVO_SESSION")), qint64(1));
    EXPECT_EQ(LeParametrosSessao(), QString());
}

TEST_F(RotinasBanco, ConsultaValorConfiguracaoSequencial) {
    EXPECT_EQ(ConsultaValor(QStringLiteral("TARVO_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                            QStringLiteral("CODIGO_EMPRESA"), QString(), 2),
              QVariant(qint64(2)));
    EXPECT_FALSE(ConsultaValor(QStringLiteral("TARVO_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                               QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("1 = 0"), 2)
                     .isValid());
    // The quotes are part of the value compared, so no company matches.
    EXPECT_FALSE(ConsultaValor(QStringLiteral("TARVO_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                               QStringLiteral("CODIGO_EMPRESA"), QString(), QStringLiteral("1' OR '1'='1"))
                     .isValid());
    EXPECT_THROW(ConsultaValor(QStringLiteral("TARVO_FIS.EMPRESA; DROP"), QStringLiteral("X"), QStringLiteral("Y"),
                               QString(), 1),
                 platform::Error);
    EXPECT_TRUE(ValorConfiguracao(QStringLiteral("NOME_INSTALACAO")).isValid());
    EXPECT_THROW(ValorConfiguracao(QStringLiteral("1 FROM DUAL --")), platform::Error);

    db->execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SEQ_TESTE START WITH 5"));
    EXPECT_EQ(ProximoSequencial(QStringLiteral("  TARVO_VEN.SEQ_TESTE ")), 5.0);
    try {
        // The message carries the trimmed name, without the blanks passed in.
        ProximoSequencial(QStringLiteral(" TARVO_VEN.SEQ_NADA "));
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence TARVO_VEN.SEQ_NADA não existe!"));
    }
}

// Inserted text is not searched again ("aaa" gives six letters, not an endless loop), an empty
// search text changes nothing, and case matters.
TEST(SubstituiTexto, Casos) {
    const struct {
        const char *texto, *procura, *substituto, *esperado;
    } casos[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"Abc abc", "abc", "X", "Abc X"},
        {"fim.", ".", "", "fim"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SubstituiTexto(QString::fromUtf8(c.texto), QString::fromUtf8(c.procura), QString::fromUtf8(c.substituto)),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

}  // namespace
