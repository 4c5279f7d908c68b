// The helper routines of Quarnet on the library's connection, and the typed-text conversions.
#include "quarnet_fixture.h"

#include "RotinasXE.h"
#include "U_RotinasBancoXE.h"

#include "core/error.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

using namespace Qt::StringLiterals;

using testsupport::QuarnetFixture;

// Checks the plug-in's conversion and lookup helpers, mostly by running a table of inputs against
// expected results. The conversions, the type mapping, the workstation name and the log file need
// no database. The lookups run on the library's shared connection, so conectaAna() must come
// before Global_Library is used, and each of those tests creates the rows it reads. Messages that
// the helpers show are caught by the fixture's dialog service and compared as log lines.
TEST(RotinasXE, ConvertTypedTextsToNumbers) {
    // Hours become a fraction of a day: 07:30 is 7.5 / 24 = 0.3125, and 24:00 is a whole day. A
    // text not in the form of two digits, colon, two digits gives 0, which is why "7:30" does too.
    const struct {
        const char* horas;
        double dia;
    } horas[] = {{"07:30", 0.3125}, {"7:30", 0}, {"", 0}, {"24:00", 1}, {"ab:cd", 0}};
    for (const auto& c : horas)
        EXPECT_DOUBLE_EQ(ConverteHorasEmNumero(QString::fromUtf8(c.horas)), c.dia) << c.horas;

    // The point groups thousands and the comma marks decimals, so "1.234,5" is 1234.5. Texts that
    // are no number, the empty one included, give the default passed in: "abc" with 7 gives 7.
    const struct {
        const char* texto;
        double padrao;
        double valor;
    } numeros[] = {{"1.234,5", 0, 1234.5}, {"abc", 7, 7}, {"-3", 0, -3}, {"", 2, 2}, {"1,5", 0, 1.5}};
    for (const auto& c : numeros)
        EXPECT_DOUBLE_EQ(TextoParaNumero(QString::fromUtf8(c.texto), c.padrao), c.valor) << c.texto;
}

TEST(GlobalLibrary, MapsDeclaredTypesToFieldTypes) {
    // With no scale, or scale 0, the precision picks the integer size; the step from Int32 to
    // Int64 lies between 8 and 9 digits. A scale such as the 2 in NUMBER(15,2) gives Double, and a
    // text type falls to Outro.
    const struct {
        const char* tipo;
        TipoCampoXE campo;
    } casos[] = {
        {"NUMBER(1,0)", TipoCampoXE::Int8},   {"NUMBER(4)", TipoCampoXE::Int16},
        {"NUMBER(8,0)", TipoCampoXE::Int32},  {"NUMBER(9,0)", TipoCampoXE::Int64},
        {"NUMBER(15,2)", TipoCampoXE::Double}, {"DATE", TipoCampoXE::DateTime},
        {"VARCHAR2(30)", TipoCampoXE::Outro},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tipoCampoXE(QString::fromUtf8(c.tipo)), c.campo) << c.tipo;
}

TEST_F(QuarnetFixture, LooksUpOneValueAsTextOrNull) {
    conectaAna();
    Global_Library->DBXConnection().runScript(QStringLiteral(R"(
        CREATE TABLE TARVO.VALORES_TESTE (ID NUMBER(4,0), CODIGO VARCHAR2(10), VALOR NUMBER(10,2), DATA DATE, NOME VARCHAR2(20));
        INSERT INTO TARVO.VALORES_TESTE VALUES (1, '01', 1.5, TO_DATE('02/03/2026', 'DD/MM/YYYY'), NULL);
        INSERT INTO TARVO.VALORES_TESTE VALUES (2, '02', 3, TO_DATE('02/03/2026 10:20:30', 'DD/MM/YYYY HH24:MI:SS'), 'ana');
    )"));
    // The alias T travels inside the table text, so fields and keys may be written with it, as
    // "(T.NOME)" and "T.ID" below.
    const QString tabela = QStringLiteral("TARVO.VALORES_TESTE T");
    // No row found gives an invalid variant, whereas a row whose field is null gives a valid,
    // empty one. Numbers come with a decimal comma, and a date at midnight comes without its time:
    // row 1 gives "02/03/2026", row 2 also "10:20:30".
    const struct {
        const char* campo;
        const char* chave;
        QVariant valor;
        QVariant esperado;
    } casos[] = {
        {"NOME", "ID", 9, QVariant()},
        {"NOME", "ID", 1, QVariant(QString())},
        {"(T.NOME)", "T.ID", 2, QVariant(QStringLiteral("ana"))},
        {"VALOR", "ID", 1, QVariant(QStringLiteral("1,5"))},
        {"VALOR", "CODIGO", QStringLiteral("02"), QVariant(QStringLiteral("3"))},
        {"DATA", "ID", 1, QVariant(QStringLiteral("02/03/2026"))},
        {"DATA", "ID", 2, QVariant(QStringLiteral("02/03/2026 10:20:30"))},
    };
    for (const auto& c : casos) {
        const QVariant r = ConsultaValor(tabela, QString::fromUtf8(c.campo), QString::fromUtf8(c.chave), {}, c.valor);
        // Both kinds of "nothing" turn into the same empty text, so validity has to be compared
        // separately.
        EXPECT_EQ(r.isValid(), c.esperado.isValid()) << c.campo << ' ' << c.valor.toString().toStdString();
        EXPECT_EQ(r.toString(), c.esperado.toString()) << c.campo;
    }
    // Row 1 exists but its NOME is null, so the extra condition removes it and the result is the
    // one for no row.
    EXPECT_EQ(ConsultaValor(tabela, QStringLiteral("NOME"), QStringLiteral("ID"), QStringLiteral("NOME IS NOT NULL"), 1),
              QVariant());
    // The table name goes into the statement as text; one with a semicolon raises an error.
    EXPECT_THROW(ConsultaValor(QStringLiteral("TARVO.VALORES_TESTE; DROP"), QStringLiteral("NOME"), QStringLiteral("ID"),
                               {}, 1),
                 platform::Error);
}

TEST_F(QuarnetFixture, SequencesConfigurationAndActiveFlags) {
    conectaAna();
    auto& db = Global_Library->DBXConnection();
    db.runScript(QStringLiteral(R"(
        CREATE SEQUENCE TARVO_VEN.SQ_TESTE START WITH 5;
        UPDATE TARVO.CONFIG_TARVO SET UTILIZA_ICMS_ST_ANTECIPADO = 1;
        INSERT INTO TARVO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (11, 'Ativa', 1);
        INSERT INTO TARVO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (12, 'Inativa', 0);
        INSERT INTO TARVO_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (4, 'Etiqueta', 1);
    )"));
    // The name is accepted in lower case with blanks around it, and the first value drawn is the
    // sequence's start, 5.
    EXPECT_EQ(ProximoSequencial(QStringLiteral(" tarvo_ven.sq_teste ")), 5);
    // The error is caught by hand because its message is compared as well; ADD_FAILURE covers the
    // case where nothing is thrown.
    try {
        ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_NAO_EXISTE"));
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence TARVO_VEN.SQ_NAO_EXISTE não existe!"));
    }
    EXPECT_EQ(ValorConfiguracao(QStringLiteral("UTILIZA_ICMS_ST_ANTECIPADO")).toInt(), 1);

    // Category 0 passes without a message, like an active one. An unknown category and an inactive
    // one are both refused, but with a warning and an error respectively.
    const struct {
        double categoria;
        bool ativa;
        const char* mostrado;
    } categorias[] = {
        {0, true, nullptr},
        {11, true, nullptr},
        {99, false, "WARNING\tCategoria não cadastrada!"},
        {12, false, "ERROR\tAtenção! Esta categoria está desativada!"},
    };
    for (const auto& c : categorias) {
        // Clears the messages of the previous case, so that each comparison sees only its own.
        dialogos.clearShown();
        EXPECT_EQ(CategoriaPedidoAtiva(c.categoria), c.ativa) << c.categoria;
        EXPECT_EQ(dialogos.logLines(), c.mostrado ? QStringList{QString::fromUtf8(c.mostrado)} : QStringList())
            << c.categoria;
    }
    // For an unknown entity or label layout the answer is 0, the same as for an inactive one would
    // be expected to read: not active.
    EXPECT_EQ(EntidadeAtiva(987654), 0);
    EXPECT_EQ(LayoutEtiquetaAtivo(999), 0);
    EXPECT_EQ(LayoutEtiquetaAtivo(4), 1);
}

TEST(RotinasBancoXE, WorkstationNameFromTheRemoteClientOrThisComputer) {
    // The fallback name is cut to 15 characters and put in capitals, so the expected value is
    // built in the same way on whatever machine runs the test.
    const QString computador = QSysInfo::machineHostName().left(15).toUpper();
    // Of these client names only "pc-07" is taken, and it comes back in capitals. The empty one,
    // "Console", the two-letter one and those with a blank or a question mark give way to the
    // computer's name.
    const struct {
        const char* cliente;
        QString nome;
    } casos[] = {{"Console", computador}, {"ab", computador}, {"pc-07", QStringLiteral("PC-07")},
                 {"MS Sans Serif", computador}, {"pc?07", computador}, {"", computador}};
    for (const auto& c : casos) {
        qputenv("ClientName", c.cliente);
        EXPECT_EQ(NomeEstacao(), c.nome) << c.cliente;
    }
    qunsetenv("ClientName");
}

TEST(GlobalLibrary, SaveLogStampsOrdinaryLinesOnly) {
    TGlobal_Library modulo;
    // The process number keeps test runs that share the folder from writing to the same file.
    const QString nome = QStringLiteral("teste_savelog_%1_").arg(QCoreApplication::applicationPid());
    const QString arquivo = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("LogPDV/") + nome +
                                          platform::Clock::now().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"));
    modulo.SaveLog(QStringLiteral("INICIO da carga"), nome);
    modulo.SaveLog(QStringLiteral("linha"), nome);
    modulo.SaveLog(QStringLiteral("FIM da carga"), nome);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    // Removed before the contents are checked, so a failed comparison leaves no file behind.
    QFile::remove(arquivo);
    // Three calls give five items: the three lines, a blank line written after the FIM line, and
    // the empty item that split() yields after the last line break.
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas[0], QStringLiteral("INICIO da carga"));
    EXPECT_TRUE(linhas[1].endsWith(QLatin1String(" - linha")));
    // The time itself varies, so only its length is checked: 19 characters of stamp and 8 of " -
    // linha" make 27.
    EXPECT_EQ(linhas[1].size(), QStringLiteral("dd/mm/yyyy hh:nn:ss - linha").size());
    EXPECT_EQ(linhas.mid(2), QStringList({u"FIM da carga"_s, u""_s, u""_s}));
}
