// The host's stored routines, called the way the plug-ins call them.

#include "db/db_error.h"
#include "host/host_database.h"
#include "host/routines/formatters.h"

#include <gtest/gtest.h>

#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace {

using platform::db::DatabaseError;
using platform::db::Params;
using platform::db::Session;

// Runs the SQL that reaches the host's routines on an in-memory session and compares the values,
// rows and logged calls with literal expectations. The fixture gives each test its own session
// with routines, schema and demo rows, so what one test writes or makes fail does not reach the
// next. State lives in three places: the session (its company and NLS flag), the tables, and the
// registry behind db.routines(), which logs calls and injects failures. Tests that depend on the
// company must set it before the routine that reads it. The last test calls the formatters
// directly, with no session.
class HostRoutines : public ::testing::Test {
protected:
    // googletest runs this on a new fixture object before each test body. The demo rows need their
    // tables, so installSchema has to come before installDemoData.
    void SetUp() override {
        host::registerRoutines(db);
        host::installSchema(db);
        host::installDemoData(db);
    }

    // toLongLong turns a null result into 0 as well, so this suits COUNT(*) queries, which do not
    // return null.
    qint64 count(const QString& sql) { return db.scalar(sql).toLongLong(); }

    // Every session opened on :memory: has a database of its own, which is why the extra sessions
    // below register routines, and install schema where needed, for themselves.
    Session db{QStringLiteral(":memory:")};
};

// These statements are plain ASCII, so fromLatin1 converts them without loss; SQL with accents
// needs QStringLiteral or fromUtf8 instead.
constexpr auto kEmpresaAtual = "select TARVO.PKG_TARVO.Get_Empresa EMPRESA from dual";
// The parameter is bound under the key "empresa", without the colon.
constexpr auto kSetEmpresa = "BEGIN TARVO.PKG_TARVO.SET_EMPRESA(:empresa); END;";
// The numbered placeholder is bound by name too: its key is the string "1".
constexpr auto kTraducao = "select tarvo.pkg_erro.mensagem_erro(:1) mensagem from dual";

// The company is session state: it starts at 1, changes through the procedure, and is neither
// shared with another session nor lost when a later call is rejected.
TEST_F(HostRoutines, CompanyOfTheSessionDefaultsToOneAndFollowsSetEmpresa) {
    EXPECT_EQ(db.scalar(QString::fromLatin1(kEmpresaAtual)), QVariant(qint64{1}));

    // The company is passed as the floating-point 2.0, and the getter must still answer a value
    // equal to the integer 2.
    db.execute(QString::fromLatin1(kSetEmpresa), {{QStringLiteral("empresa"), 2.0}});
    EXPECT_EQ(db.scalar(QString::fromLatin1(kEmpresaAtual)), QVariant(qint64{2}));

    // The log is asked in lower case for a routine the SQL calls in upper case, so the lookup must
    // ignore case.
    const auto calls = db.routines().calls(QStringLiteral("tarvo.pkg_tarvo.set_empresa"));
    // The size checks are ASSERTs because first() on an empty list is undefined behaviour.
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls.first().size(), 1);
    EXPECT_EQ(calls.first().first().toDouble(), 2.0);

    // Other sessions keep their own company.
    Session other(QStringLiteral(":memory:"));
    // Only the routines are registered here, no schema or demo rows, so the default of 1 must not
    // depend on installed data.
    host::registerRoutines(other);
    EXPECT_EQ(other.scalar(QString::fromLatin1(kEmpresaAtual)), QVariant(qint64{1}));

    // A null company must raise an error and leave the earlier 2 in force, not fall back to the
    // default 1.
    EXPECT_THROW(db.execute(QString::fromLatin1(kSetEmpresa), {{QStringLiteral("empresa"), QVariant()}}), DatabaseError);
    EXPECT_EQ(db.scalar(QString::fromLatin1(kEmpresaAtual)), QVariant(qint64{2}));
}

TEST_F(HostRoutines, NlsParametersAreRecordedOnTheSession) {
    // isValid tells a value that was never recorded from a recorded 0, which toLongLong alone
    // would blur.
    EXPECT_FALSE(db.sessionValue(QStringLiteral("NLS")).isValid());
    db.execute(QStringLiteral("BEGIN TARVO.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(db.sessionValue(QStringLiteral("NLS")).toLongLong(), 1);
}

// ORDEM decides which pattern is tried first, so a specific row must come before a general one
// that matches the same text.
TEST_F(HostRoutines, TranslatesByTheFirstMatchingPatternElseKeepsTheText) {
    // A later, more specific row placed first by its ORDEM.
    db.execute(QStringLiteral("INSERT INTO TARVO.TRADUCAO_ERRO (ID_TRADUCAO_ERRO, ORDEM, PADRAO, MENSAGEM) "
                              "VALUES (100, 1, :PADRAO, :MENSAGEM)"),
               {{QStringLiteral("PADRAO"), QStringLiteral("%ORA-00001%PK_PEDIDO%")},
                {QStringLiteral("MENSAGEM"), QStringLiteral("Pedido já cadastrado.")}});
    // The PK_PEDIDO error gets the message of the row inserted above, while PK_EMPRESA lacks that
    // part of the pattern and gets the general duplicate message. Text that matches nothing comes
    // back unchanged, and null stays null.
    const struct {
        QVariant error;
        QVariant expected;
    } cases[] = {
        {QStringLiteral("ORA-00001: unique constraint (TARVO_FIS.PK_EMPRESA) violated"),
         QStringLiteral("Registro já cadastrado. Por favor verifique.")},
        {QStringLiteral("ORA-00001: unique constraint (TARVO_VEN.PK_PEDIDO) violated"),
         QStringLiteral("Pedido já cadastrado.")},
        {QStringLiteral("ORA-01722: invalid number"), QStringLiteral("Número inválido.")},
        {QStringLiteral("Falha de comunicação com o servidor"), QStringLiteral("Falha de comunicação com o servidor")},
        // Matching is case-sensitive, as Oracle's LIKE.
        {QStringLiteral("ora-01722: invalid number"), QStringLiteral("ora-01722: invalid number")},
        {QVariant(), QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.scalar(QString::fromLatin1(kTraducao), {{QStringLiteral("1"), c.error}}), c.expected)
            << c.error.toString().toStdString();
}

// Follows pending rows of two companies through recording and clearing; the routines take no
// arguments, so the session's company alone selects the rows.
TEST_F(HostRoutines, RecordsAndClearsTheInconsistenciesOfTheSessionsCompany) {
    // Date, key and document are the same in every staged row, so the description is what tells
    // the rows apart later.
    const auto stage = [&](int id, int empresa, const QString& descricao) {
        db.execute(QStringLiteral("INSERT INTO TARVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE "
                                  "(ID_INCONSISTENCIA, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                  "VALUES (:ID, :EMPRESA, DATE '2024-03-05', '7001', 'NFE', '12451', :DESCRICAO)"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("EMPRESA"), empresa},
                    {QStringLiteral("DESCRICAO"), descricao}});
    };
    stage(1, 2, QStringLiteral("Conta contábil não informada para o cliente 106"));
    stage(2, 2, QStringLiteral("Histórico padrão inexistente"));
    // This row belongs to another company and is the control: it must be neither recorded nor
    // cleared.
    stage(3, 1, QStringLiteral("Outra empresa"));
    // Must precede grava_inconsistencia: with the default company 1, the row "Outra empresa" would
    // be selected instead of the two of company 2.
    db.execute(QString::fromLatin1(kSetEmpresa), {{QStringLiteral("empresa"), 2}});

    db.execute(QStringLiteral("BEGIN  TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    const auto gravadas = db.run(QStringLiteral(
        "SELECT CODIGO_EMPRESA, DATA, DOCUMENTO, DESCRICAO_ERRO FROM TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO "
        "ORDER BY DESCRICAO_ERRO"));
    // Stops the test before the indexed reads below if a row is missing or the other company's row
    // slipped in.
    ASSERT_EQ(gravadas.rows.size(), 2);
    EXPECT_EQ(gravadas.rows[0].value(0).toLongLong(), 2);
    // The DATE literal carries no time, so it must come back as midnight of that day.
    EXPECT_EQ(gravadas.rows[0].value(1).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(gravadas.rows[0].value(2).toString(), QStringLiteral("12451"));
    EXPECT_EQ(gravadas.rows[0].value(3).toString(), QStringLiteral("Conta contábil não informada para o cliente 106"));
    EXPECT_EQ(gravadas.rows[1].value(3).toString(), QStringLiteral("Histórico padrão inexistente"));

    // The block mixes a packaged procedure with a plain DELETE, and both must run: one acts on the
    // pending rows of the session's company, the other empties the table of recorded ones.
    db.execute(QStringLiteral("BEGIN  TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                              "  DELETE TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
    // Three rows were staged and two were of company 2, so one is left; the next count shows that
    // it is the one of company 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TARVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TARVO_FIS.INCONSISTENCIA_CONTABIL_PENDENTE "
                                   "WHERE CODIGO_EMPRESA = 1")), 1);

    // Nothing staged: nothing recorded.
    db.execute(QStringLiteral("BEGIN  TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
}

// Each case is one whole statement, so argument types, null handling and use inside a WHERE clause
// or a join are tested along with the routine's result.
TEST_F(HostRoutines, FunctionsAnswerAsTheHostDoes) {
    // An empty QVariant as the expected value stands for SQL NULL. The document masks go by digit
    // count: 14 digits take the CNPJ mask, 11 the CPF mask, and '12345' stays as it is. The number
    // 7123456000198 has 13 digits, so it is padded to 07123456000198 before masking; in the same
    // way formata_cpf pads 2345678909 to 02345678909.
    const struct {
        const char* sql;
        QVariant expected;
    } cases[] = {
        {"select tarvo.formata_cnpj('07123456000198') from dual", QStringLiteral("07.123.456/0001-98")},
        {"select tarvo.formata_cnpj('321.654.987-91') from dual", QStringLiteral("321.654.987-91")},
        {"select tarvo.formata_cnpj('32165498791') from dual", QStringLiteral("321.654.987-91")},
        // A number has lost its leading zero.
        {"select tarvo.formata_cnpj(7123456000198) from dual", QStringLiteral("07.123.456/0001-98")},
        {"select tarvo.formata_cnpj('12345') from dual", QStringLiteral("12345")},
        {"select tarvo.formata_cnpj(null) from dual", QVariant()},
        {"select tarvo.formata_cpf('12345678909') from dual", QStringLiteral("123.456.789-09")},
        {"select tarvo.formata_cpf(2345678909) from dual", QStringLiteral("023.456.789-09")},
        {"select tarvo.formata_cpf('07123456000198') from dual", QStringLiteral("07123456000198")},
        {"select tarvo.formata_cpf(null) from dual", QVariant()},
        {"select tarvo.formata_rg_inscricao('105678903', 'J', 'GO') from dual", QStringLiteral("10.567.890-3")},
        {"select tarvo.formata_rg_inscricao('123456789', 'F', 'MS') from dual", QStringLiteral("12.345.678-9")},
        {"select tarvo.formata_rg_inscricao('ISENTO', 'J', 'MS') from dual", QStringLiteral("ISENTO")},
        {"select tarvo.formata_rg_inscricao(null, 'J', 'GO') from dual", QVariant()},
        {"select tarvo.so_numero('(62) 3311-4500') from dual", QStringLiteral("6233114500")},
        {"select tarvo.so_numero('sem dígitos') from dual", QVariant()},
        {"select tarvo.permissao_empresa(3) from dual", qint64{1}},
        {"select tarvo.permissao_empresa(9) from dual", qint64{0}},
        {"select tarvo.permissao_empresa(null) from dual", qint64{0}},
        {"select count(*) from tarvo_fis.empresa where tarvo.permissao_empresa(codigo_empresa) = 1", qint64{5}},
        // An entity's telephone: the type asked for; without one the main one, then the first
        // registered, then the entity's own.
        {"select tarvo_ven.pkg_entidade.telefone_entidade(16, 'FX') from dual", QStringLiteral("(67) 3382-6099")},
        {"select tarvo_ven.pkg_entidade.telefone_entidade(16, null) from dual", QStringLiteral("(67) 3382-6000")},
        {"select tarvo_ven.pkg_entidade.telefone_entidade(14, null) from dual", QStringLiteral("(61) 3223-4545")},
        {"select tarvo_ven.pkg_entidade.telefone_entidade(18, null) from dual", QStringLiteral("(67) 3521-0440")},
        {"select tarvo_ven.pkg_entidade.telefone_entidade(18, 'FX') from dual", QVariant()},
        {"select tarvo_ven.pkg_entidade.telefone_entidade(null, null) from dual", QVariant()},
        {"select tarvo_fro.descricao_equipamento(1) from dual",
         QStringLiteral("CAMINHÃO TRUCK BAÚ FRIGORÍFICO - VOLKSWAGEN 24.280 CRM 6X2")},
        {"select tarvo_fro.descricao_equipamento(999) from dual", QVariant()},
        // The delivery map's client columns.
        {"select tarvo.formata_cnpj(c.cgc) || ' ' || tarvo.formata_rg_inscricao(c.inscricao_estadual, e.tipo_entidade, c.uf) "
         "from tarvo_fin.cliente c join tarvo_ven.entidade e on e.id_entidade = c.id_entidade where c.codigo_cliente = 104",
         QStringLiteral("44.556.677/0001-86 07.451236.001-45")},
    };
    // fromUtf8 is needed because some cases carry accented text, such as 'sem dígitos'; fromLatin1
    // would garble it.
    for (const auto& c : cases)
        EXPECT_EQ(db.scalar(QString::fromUtf8(c.sql)), c.expected) << c.sql;

    // Rights are the session user's.
    Session stranger(Session::Options{QStringLiteral(":memory:"), {}, QStringLiteral("VISITANTE"), 99, std::nullopt, {}, {}});
    // The second user gets the same schema and demo data, so the 0 below comes from who is logged
    // in and not from absent rows.
    host::registerRoutines(stranger);
    host::installSchema(stranger);
    host::installDemoData(stranger);
    EXPECT_EQ(stranger.scalar(QStringLiteral("select tarvo.permissao_empresa(1) from dual")), QVariant(qint64{0}));
}

// Services, cron and containers often run without USER or LOGNAME: the system still knows the user.
TEST_F(HostRoutines, OsUserIsTheProcesssUserWithOrWithoutTheEnvironment) {
    // The effective user id is looked up without the environment. The returned entry is storage
    // owned by the C library that a later lookup may overwrite, so the name is copied into a
    // QString at once.
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    const QString sistema = QString::fromLocal8Bit(entry->pw_name);
    // qgetenv gives an empty array both for an unset variable and for an empty one; the optional
    // keeps the two apart so that each can be restored exactly.
    const auto guarda = [](const char* nome) {
        return qEnvironmentVariableIsSet(nome) ? std::optional<QByteArray>(qgetenv(nome)) : std::nullopt;
    };
    // An empty optional removes the variable; any other value, even an empty one, is set again.
    const auto repoe = [](const char* nome, const std::optional<QByteArray>& valor) {
        valor ? qputenv(nome, *valor) : qunsetenv(nome);
    };
    // Has to be read before the loop, which overwrites both variables for the whole process.
    const auto user = guarda("USER"), logname = guarda("LOGNAME");
    // USER wins over LOGNAME, and an empty variable counts as unset: with USER "" and LOGNAME
    // "bia" the answer is "bia", and with both empty it is the system's name.
    const struct {
        const char* user;     // nullptr: not set
        const char* logname;
        QString expected;
    } cases[] = {
        {"ana", "bia", QStringLiteral("ana")},
        {nullptr, "bia", QStringLiteral("bia")},
        {"", "bia", QStringLiteral("bia")},
        {nullptr, nullptr, sistema},
        {"", "", sistema},
    };
    for (const auto& c : cases) {
        // The same session answers every case, so the routine has to read the environment at each
        // call and not keep its first answer.
        c.user ? qputenv("USER", c.user) : qunsetenv("USER");
        c.logname ? qputenv("LOGNAME", c.logname) : qunsetenv("LOGNAME");
        EXPECT_EQ(db.scalar(QStringLiteral("select SYS_CONTEXT('USERENV', 'OS_USER') from dual")), QVariant(c.expected))
            << (c.user ? c.user : "-") << ' ' << (c.logname ? c.logname : "-");
    }
    // The loop checks with EXPECT, which does not leave the function, so a mismatch still reaches
    // these restores and later tests see the original environment.
    repoe("USER", user);
    repoe("LOGNAME", logname);
}

// Covers both directions: one argument too many for so_numero, and two too few for
// formata_rg_inscricao, which takes three.
TEST_F(HostRoutines, WrongArgumentCountFails) {
    EXPECT_THROW(db.scalar(QStringLiteral("select tarvo.so_numero('1', '2') from dual")), DatabaseError);
    EXPECT_THROW(db.scalar(QStringLiteral("select tarvo.formata_rg_inscricao('1') from dual")), DatabaseError);
}

TEST_F(HostRoutines, AFailingRoutineFailsTheStatementThatCallsIt) {
    const QString routine = QStringLiteral("TARVO.PKG_ERRO.MENSAGEM_ERRO");
    // The injected failure stays in force for this routine until clearFailure is called.
    db.routines().failWith(routine, QStringLiteral("ORA-20999: tradução indisponível"));
    try {
        db.scalar(QString::fromLatin1(kTraducao), {{QStringLiteral("1"), QStringLiteral("ORA-01722: invalid number")}});
        // Without this line a statement that wrongly succeeded would skip the catch block and go
        // unnoticed.
        FAIL() << "the translation should have failed";
    } catch (const DatabaseError& e) {
        // Checks with contains, so the session may put other text around the routine's own
        // message.
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-20999: tradução indisponível"))) << e.what();
    }
    // A call that fails is still logged, with the argument it received.
    const auto calls = db.routines().calls(routine);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first(), QVariantList{QStringLiteral("ORA-01722: invalid number")});

    // After clearing, the real routine answers again, through the ORA-01722 pattern of the demo
    // data.
    db.routines().clearFailure(routine);
    EXPECT_EQ(db.scalar(QString::fromLatin1(kTraducao), {{QStringLiteral("1"), QStringLiteral("ORA-01722: x")}}),
              QVariant(QStringLiteral("Número inválido.")));

    // A procedure in a block fails the block.
    db.routines().failWith(QStringLiteral("TARVO.PKG_TARVO.SET_EMPRESA"), QStringLiteral("ORA-20001: sem acesso"));
    EXPECT_THROW(db.execute(QString::fromLatin1(kSetEmpresa), {{QStringLiteral("empresa"), 3}}), DatabaseError);
    // The failed procedure must have no effect: the company is still the default 1, not 3.
    EXPECT_EQ(db.scalar(QString::fromLatin1(kEmpresaAtual)), QVariant(qint64{1}));
}

// The loading order of a list: by the position of each order's latest return row, ties and orders
// without one (last) by number; orders of other lists keep theirs.
TEST_F(HostRoutines, LoadingOrderFollowsTheLatestReturnRowThenTheOrderNumber) {
    // List 97100 is the one reordered; 97200 is the control whose order must not move.
    for (const int lista : {97100, 97200})
        db.execute(QStringLiteral("INSERT INTO TARVO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA) "
                                  "VALUES (:L, 1, SYSDATE)"),
                   {{QStringLiteral("L"), lista}});
    db.execute(QStringLiteral("INSERT INTO TARVO_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
                              "DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO) VALUES (9000, 1, SYSDATE, 'r.txt', 'F')"));
    // order, its list, its loading order before; then its return rows (id, position)
    const struct {
        // The starting positions run against the expected result, so a routine that did nothing
        // would fail. Order 97001 has rows 3 (position 1) and 1 (position 5); the highest id
        // counts, so it goes first. Orders 97000 and 97002 tie at position 2 and go by number,
        // second and third. Orders 97003 and 97004 have no row and 97005 has a null position, so
        // they end up fourth to sixth.
        int pedido, lista, antes;
        QList<std::pair<int, QVariant>> retornos;
    } pedidos[] = {
        {97004, 97100, 1, {}},
        {97003, 97100, 2, {}},
        {97002, 97100, 3, {{2, 2}}},
        {97001, 97100, 4, {{3, 1}, {1, 5}}},
        {97000, 97100, 5, {{4, 2}}},
        {97005, 97100, 6, {{5, QVariant()}}},
        {97009, 97200, 9, {{6, 1}}},
    };
    for (const auto& p : pedidos) {
        db.execute(QStringLiteral("INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SITUACAO, "
                                  "FECHADO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) VALUES (:P, 1, 101, 'A', 1, :L, :O)"),
                   {{QStringLiteral("P"), p.pedido}, {QStringLiteral("L"), p.lista}, {QStringLiteral("O"), p.antes}});
        // Row 3 of order 97001 is inserted before row 1, so insertion order cannot pass for the
        // latest row. An empty QVariant binds a null position.
        for (const auto& [id, posicao] : p.retornos)
            db.execute(QStringLiteral("INSERT INTO TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
                                      "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO) "
                                      "VALUES (:I, 9000, 1, 'ABC-1234', :O, :P)"),
                       {{QStringLiteral("I"), 9000 + id}, {QStringLiteral("O"), posicao}, {QStringLiteral("P"), p.pedido}});
    }
    db.execute(QStringLiteral("BEGIN TARVO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS(:L); END;"), {{QStringLiteral("L"), 97100}});
    // Sorting also by the first column keeps the row order fixed even if two orders shared a
    // position.
    const auto rows = db.run(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM TARVO_VEN.PEDIDO "
                                            "WHERE SEQUENCIAL_PEDIDO BETWEEN 97000 AND 97009 ORDER BY ORDEM_CARREGAMENTO, 1"))
                          .rows;
    // The last row keeps its 9 instead of becoming 7, which shows that the other list was left
    // alone.
    const QList<QVariantList> esperado{{qint64{97001}, qint64{1}}, {qint64{97000}, qint64{2}}, {qint64{97002}, qint64{3}},
                                       {qint64{97003}, qint64{4}}, {qint64{97004}, qint64{5}}, {qint64{97005}, qint64{6}},
                                       {qint64{97009}, qint64{9}}};
    EXPECT_EQ(rows, esperado);
}

TEST(HostFormatters, MasksByDigitCountAndState) {
    // Punctuation does not count towards the length, so "10.567.890-3" is treated as nine digits
    // and comes out unchanged. The state chooses among masks of equal length: nine digits give
    // 10.567.890-3 in GO but 1234567-89 in BA, which also has an eight-digit mask. State codes
    // match in any case, and letters come out in upper case, as in "isento" and the final X.
    const struct {
        const char* inscricao;
        const char* tipo;
        const char* uf;
        const char* expected;
    } cases[] = {
        {"105678903", "J", "GO", "10.567.890-3"},
        {"10.567.890-3", "J", "GO", "10.567.890-3"},
        {"283456120", "J", "ms", "28.345.612-0"},
        {"7021458890044", "J", "MG", "702.145.889/0044"},
        {"110042587113", "J", "SP", "110.042.587.113"},
        {"0745123600145", "J", "DF", "07.451236.001-45"},
        {"1234567890", "J", "PR", "12345678-90"},
        {"12345678", "J", "BA", "123456-78"},
        {"123456789", "J", "BA", "1234567-89"},
        {"12345", "J", "GO", "12345"},            // fits no mask
        {"283456120", "J", "", "283456120"},      // no state
        {"isento", "J", "SP", "ISENTO"},
        {"12345678x", "F", "SP", "12.345.678-X"},
        {"12.345.678-9", "F", "SP", "12.345.678-9"},
        {"MG12365478", "F", "MG", "MG12365478"},  // not a nine-place card
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::routines::formataRgInscricao(QString::fromLatin1(c.inscricao), QString::fromLatin1(c.tipo),
                                                     QString::fromLatin1(c.uf)),
                  QString::fromLatin1(c.expected))
            << c.inscricao << " " << c.tipo << " " << c.uf;

    // An already masked CNPJ comes back the same, so formatting twice does no harm; 15 digits fit
    // no mask and are returned as given.
    EXPECT_EQ(host::routines::formataCnpj(QStringLiteral("07.123.456/0001-98")), QStringLiteral("07.123.456/0001-98"));
    EXPECT_EQ(host::routines::formataCnpj(QStringLiteral("071234560001980")), QStringLiteral("071234560001980"));
    EXPECT_EQ(host::routines::soNumero(QStringLiteral("CEP 75132-020")), QStringLiteral("75132020"));
}

}  // namespace
