// The bridge answers as the host's Oracle database would.
#include "core/clock.h"
#include "db/db_error.h"
#include "db/oracle_bridge.h"
#include "db/session.h"

#include <gtest/gtest.h>

using platform::db::DatabaseError;
using platform::db::OracleBridge;
using platform::db::Params;
using platform::db::Session;
using platform::db::UnsupportedSql;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own in-memory
// session and changed rows, sequences or routines do not carry over. The clock is set through
// static calls outside the fixture, so a test that fixes it has to release it again.
struct Fixture : ::testing::Test {
    Session db{QStringLiteral(":memory:")};

    void SetUp() override {
        // Later tests count on exactly these rows: codes 1 to 3, a NULL limit in row 2, a NULL
        // date in row 3, and a time of day in row 2 only. The sequence starts at 10, so its first
        // value cannot be mistaken for a client code.
        db.runScript(QStringLiteral(R"(
            CREATE TABLE TARVO_VEN.CLIENTE (CODIGO NUMBER(6) PRIMARY KEY, NOME VARCHAR2(60), LIMITE NUMBER(12,2),
                                            CADASTRO DATE);
            INSERT INTO TARVO_VEN.CLIENTE VALUES (1, 'Ana', 10.5, DATE '2024-03-05');
            INSERT INTO TARVO_VEN.CLIENTE VALUES (2, 'ANAíS', NULL, TIMESTAMP '2024-03-06 14:30:00');
            INSERT INTO TARVO_VEN.CLIENTE VALUES (3, 'Bruno', 7, NULL);
            CREATE SEQUENCE TARVO_VEN.SEQ_CLIENTE START WITH 10 INCREMENT BY 1;
        )"));
    }
};

// Each case is a query that gives a single value. Together they cover '' taken as NULL,
// case-sensitive LIKE, upper and lower case of accented letters, implicit conversion between text,
// numbers and dates, and arithmetic with decimal results.
TEST_F(Fixture, AnswersAsOracleWould) {
    // A fixed clock makes the SYSDATE cases exact: trunc gives midnight of 5 March, and SYSDATE -
    // 1 gives 10:20:30 on 4 March.
    platform::Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    const struct {
        // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Rounding also goes by the
        // decimal digits: 2.675 gives 2.68 although the nearest double lies slightly below 2.675.
        // Date arithmetic counts in days, so cadastro + 1 - 0.5 moves midnight of 5 March to noon
        // of the same day.
        const char* sql;
        // A default QVariant stands for NULL. Removing both dots from '..' leaves an empty text,
        // which therefore has to come back as NULL and not as an empty string.
        QVariant expected;
    } cases[] = {
        {"select NVL('', 'x') from dual", QStringLiteral("x")},
        {"select upper('ação') from dual", QStringLiteral("AÇÃO")},
        {"select lower('ÁGUA') from dual", QStringLiteral("água")},
        {"select decode(2, 1, 'um', 'outro') from dual", QStringLiteral("outro")},
        {"select count(*) from dual where 'abc' like 'A%'", qint64(0)},
        {"select count(*) from dual where 'abc' like 'a_c'", qint64(1)},
        {"select 'a' || NULL || 'b' from dual", QStringLiteral("ab")},
        {"select NULL || '' from dual", QVariant()},
        {"select 7 / 2 from dual", 3.5},
        {"select 2 + 3 * 4 from dual", qint64(14)},
        {"select 10 - 2 - 3 from dual", qint64(5)},
        {"select -2 * -3 from dual", qint64(6)},
        {"select round(2.5) from dual", qint64(3)},
        {"select round(-2.5) from dual", qint64(-3)},
        {"select round(2.675, 2) from dual", 2.68},
        {"select to_char(DATE '2024-03-05', 'dd/mm/yyyy') from dual", QStringLiteral("05/03/2024")},
        {"select to_char(to_date('05/03/2024', 'dd/mm/yyyy') + 1, 'dd/mm/yyyy') from dual", QStringLiteral("06/03/2024")},
        {"select trunc(sysdate) from dual", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"select SYSDATE - 1 from dual", QDateTime(QDate(2024, 3, 4), QTime(10, 20, 30))},
        {"SELECT SYSDATE \"Data\" FROM DUAL", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))},
        {"select user from dual", QStringLiteral("TARVO")},
        {"select uid from dual", qint64(61)},
        {"select nome from tarvo_ven.cliente where codigo = 2", QStringLiteral("ANAíS")},
        {"select count(*) from TARVO_VEN.CLIENTE where CADASTRO >= DATE '2024-03-06'", qint64(1)},
        {"select max(codigo) from tarvo_ven.cliente c where c.nome like '%o'", qint64(3)},
        {"select 'it''s -- not /* a */ comment' from dual", QStringLiteral("it's -- not /* a */ comment")},
        {"select codigo from tarvo_ven.cliente minus select 1 from dual order by 1", qint64(2)},
        {"select nvl(0, 5) from dual", qint64(0)},
        {"select replace('AÇÃO ÇA', 'Ç', 'C') from dual", QStringLiteral("ACÃO CA")},
        {"select decode('Ação', 'Acao', 'b', 'Ação', 'a', 'z') from dual", QStringLiteral("a")},
        {"select decode('', NULL, 'nulo', 'x') from dual", QStringLiteral("nulo")},
        {"select decode(nome, 'Ana', 1, 2) from tarvo_ven.cliente where codigo = 1", qint64(1)},
        {"select decode(cadastro, '05/03/2024', 'sim', 'não') from tarvo_ven.cliente where codigo = 1",
         QStringLiteral("sim")},
        {"select replace('a.b.c', '.') from dual", QStringLiteral("abc")},
        {"select replace('..', '.', '') from dual", QVariant()},
        {"select replace(nome, NULL, 'x') from tarvo_ven.cliente where codigo = 1", QStringLiteral("Ana")},
        {"select replace(cadastro, '/', '-') from tarvo_ven.cliente where codigo = 1", QStringLiteral("05-03-2024")},
        {"select replace(limite, '.', ',') from tarvo_ven.cliente where codigo = 1", QStringLiteral("10,5")},
        {"select nvl(limite, 1.5) from tarvo_ven.cliente where codigo = 2", 1.5},
        {"select nvl(nome, 'x') from tarvo_ven.cliente where codigo = 2", QStringLiteral("ANAíS")},
        {"select decode(limite, 7, 'sete', 10.5, 'dez e meio', 'outro') from tarvo_ven.cliente where codigo = 1",
         QStringLiteral("dez e meio")},
        {"select decode(limite, NULL, 'nulo', 'outro') from tarvo_ven.cliente where codigo = 2", QStringLiteral("nulo")},
        {"select decode(codigo, 3, '', 'x') from tarvo_ven.cliente where codigo = 3", QVariant()},
        {"select decode('2', 2, 'dois') from dual", QStringLiteral("dois")},
        {"select limite + 0.2 from tarvo_ven.cliente where codigo = 1", 10.7},
        {"select 0.1 + 0.2 from dual", 0.3},
        {"select '1' + 1 from dual", qint64(2)},
        {"select 1 + 2 - 4 || 'x' || 5 from dual", QStringLiteral("-1x5")},
        {"select cadastro + 1 - 0.5 from tarvo_ven.cliente where codigo = 1", QDateTime(QDate(2024, 3, 5), QTime(12, 0))},
    };
    for (const auto& c : cases) {
        QVariant got;
        // Catching here keeps one refused query from hiding the results of the later ones. An
        // exception that left the loop would also skip the release of the clock below and leave it
        // fixed for the tests that follow.
        try {
            got = db.scalar(QString::fromUtf8(c.sql));
        } catch (const platform::Error& e) {
            ADD_FAILURE() << c.sql << ": " << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(got, c.expected) << c.sql << " gave " << got.toString().toStdString();
    }
    platform::Clock::release();
}

// The pattern may be a literal or a column, and the tested value may be a text, a number or a
// date. The ids of the matching rows, joined in order, show at once which rows were wrongly taken
// or left out.
TEST_F(Fixture, LikeOverColumnsAsOracle) {
    // Each row has its purpose: 2 differs from 1 in the case of its first letter, 4 holds a
    // pattern that matches only when '!' is the escape character, 5 has a NULL text, and 6 starts
    // with a character that takes two UTF-16 units but must count as one for '_'.
    db.runScript(QStringLiteral(R"(
        CREATE TABLE TARVO_VEN.PADRAO (ID NUMBER(3), TEXTO VARCHAR2(20), PADRAO VARCHAR2(20));
        INSERT INTO TARVO_VEN.PADRAO VALUES (1, 'Nome 15', 'N%5');
        INSERT INTO TARVO_VEN.PADRAO VALUES (2, 'nome 5', 'N%5');
        INSERT INTO TARVO_VEN.PADRAO VALUES (3, 'ação', '_ç%');
        INSERT INTO TARVO_VEN.PADRAO VALUES (4, '10%', '10!%');
        INSERT INTO TARVO_VEN.PADRAO VALUES (5, NULL, '%');
        INSERT INTO TARVO_VEN.PADRAO VALUES (6, '😀5', '_5');
    )"));
    const struct {
        // Row 5 is missing from both LIKE 'N%5' and NOT LIKE 'N%5', because a comparison with NULL
        // is neither true nor false. For the same reason the pattern '' selects nothing: it counts
        // as NULL.
        const char* where;
        const char* ids;
    } cases[] = {
        {"texto like 'N%5'", "1"},
        {"texto not like 'N%5'", "2,3,4,6"},
        {"nvl(texto, 'N5') like 'N%5'", "1,5"},
        {"texto like padrao escape '!'", "1,3,4,6"},  // the pattern changes from row to row
        {"texto like padrao", "1,3,6"},
        {"texto like '%ç%'", "3"},
        {"texto like '%'", "1,2,3,4,6"},
        {"texto like ''", ""},
        {"id like '1%'", "1"},                  // a number compared as its text
        {"cadastro like '05/03/%'", "1"},       // a date compared in the session's date format
    };
    for (const auto& c : cases) {
        // The left join keeps all six pattern rows, of which only 1 to 3 have a client. An inner
        // join would drop rows 4 to 6 and change the expected ids of the conditions on texto.
        const QString sql = QStringLiteral("select p.id from tarvo_ven.padrao p left join tarvo_ven.cliente c "
                                           "on c.codigo = p.id where %1 order by p.id")
                                .arg(QString::fromUtf8(c.where));
        QStringList ids;
        try {
            for (const auto& row : db.run(sql).rows)
                ids << row[0].toString();
        } catch (const platform::Error& e) {
            ADD_FAILURE() << c.where << ": " << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(ids.join(u','), QString::fromUtf8(c.ids)) << c.where;
    }
    // An escape character may stand only before %, _ or itself, so 'a!b' is an error and not just
    // a pattern without matches.
    EXPECT_THROW(db.run(QStringLiteral("select id from tarvo_ven.padrao where texto like 'a!b' escape '!'")),
                 DatabaseError);
    // The escape must be a single character; two of them are refused even though the pattern does
    // not use them.
    EXPECT_THROW(db.run(QStringLiteral("select id from tarvo_ven.padrao where texto like 'a' escape '!!'")),
                 DatabaseError);
}

// All steps run the same query on the same session, so a value of SYSDATE kept from an earlier
// step would show up as a wrong answer. The order matters for this: going back to the first date
// with offset 0 proves that neither the second date nor the offset lingers.
TEST_F(Fixture, SysdateFollowsEachFixOfTheClockAndTheOffset) {
    const QDateTime a(QDate(2024, 3, 5), QTime(10, 20, 30));
    // The 400 milliseconds are there to be dropped: an Oracle DATE holds whole seconds, so
    // 08:00:00.400 is expected back as 08:00:00.
    const QDateTime b(QDate(2025, 1, 2), QTime(8, 0, 0, 400));
    const struct {
        QDateTime fix;  // invalid: the clock runs
        // The offset is added on top of the clock, fixed or running: 2 January 2025 with an offset
        // of 1 gives 3 January at the same hour.
        double offsetDays;
        QDateTime expected;
    } steps[] = {
        {a, 0, a},
        {a, 1, a.addDays(1)},
        {b, 1, QDateTime(QDate(2025, 1, 3), QTime(8, 0))},
        {b, 0, QDateTime(QDate(2025, 1, 2), QTime(8, 0))},
        {a, 0, a},
        {{}, 0, {}},
    };
    for (const auto& step : steps) {
        if (step.fix.isValid())
            platform::Clock::fix(step.fix);
        else
            platform::Clock::release();
        db.setServerClockOffset(step.offsetDays);
        const QDateTime sysdate = db.scalar(QStringLiteral("select sysdate from dual")).toDateTime();
        // With the clock running there is no exact value to compare, because time passes between
        // the query and the check. A difference of up to five seconds from the system time is
        // accepted.
        if (step.expected.isValid())
            EXPECT_EQ(sysdate, step.expected) << step.fix.toString().toStdString() << " + " << step.offsetDays;
        else
            EXPECT_LE(qAbs(sysdate.secsTo(QDateTime::currentDateTime())), 5);
    }
    platform::Clock::release();
}

// Oracle ranks NULL above every value, so it comes last in ascending and first in descending
// order. An explicit NULLS FIRST has to win over that default.
TEST_F(Fixture, SortsNullsAsOracle) {
    // Writing NULL as a visible word keeps its position in the joined text; an empty entry could
    // not be told from an empty string.
    auto column = [&](const char* sql) {
        QStringList values;
        for (const auto& row : db.run(QString::fromLatin1(sql)).rows)
            values.append(row[0].isValid() ? row[0].toString() : QStringLiteral("<null>"));
        return values.join(QLatin1Char(','));
    };
    EXPECT_EQ(column("select limite from tarvo_ven.cliente order by limite desc"), "<null>,10.5,7");
    EXPECT_EQ(column("select limite from tarvo_ven.cliente order by limite"), "7,10.5,<null>");
    EXPECT_EQ(column("select limite from tarvo_ven.cliente order by limite asc nulls first"), "<null>,7,10.5");
}

TEST_F(Fixture, BindsByNameWithoutRegardToCase) {
    const Params p{{QStringLiteral("codigo"), 3}, {QStringLiteral("NoMe"), QStringLiteral("Bruno")}};
    // :CODIGO and :Codigo both take the one value given as codigo. Row 3 is Bruno and 3 > 2, so
    // the count is 1 only if all three placeholders are filled correctly.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tarvo_ven.cliente where codigo = :CODIGO and nome = :nome "
                                       "and :Codigo > 2"),
                        p),
              qint64(1));
    // A text that looks like SQL stays a value.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tarvo_ven.cliente where nome = :n"),
                        {{QStringLiteral("n"), QStringLiteral("x' OR '1'='1")}}),
              qint64(0));
    // '' binds as NULL.
    EXPECT_EQ(db.scalar(QStringLiteral("select nvl(:v, 'nulo') from dual"), {{QStringLiteral("v"), QString()}}),
              QStringLiteral("nulo"));
    // A placeholder without a value is an error; binding NULL in its place would let a misspelled
    // name pass unnoticed.
    EXPECT_THROW(db.scalar(QStringLiteral("select :faltando from dual")), DatabaseError);
}

TEST_F(Fixture, DeleteWithoutFromAndDateTextIntoDateColumn) {
    // Oracle allows DELETE without FROM. The result of execute is the number of rows changed, here
    // the single row with code 3.
    EXPECT_EQ(db.execute(QStringLiteral("DELETE TARVO_VEN.CLIENTE WHERE CODIGO = :c"), {{QStringLiteral("c"), 3}}), 1);
    // The text is converted on its way into the DATE column, read as day/month/year. Without this
    // the column would hold a text, and later date comparisons and arithmetic would go wrong.
    db.execute(QStringLiteral("INSERT INTO TARVO_VEN.CLIENTE (CODIGO, CADASTRO) VALUES (4, :d)"),
               {{QStringLiteral("d"), QStringLiteral("07/03/2024")}});
    EXPECT_EQ(db.scalar(QStringLiteral("select cadastro from tarvo_ven.cliente where codigo = 4")),
              QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
    // 31/02/2024 has the right shape but is no real day. It has to be refused and not carried over
    // to 2 March.
    EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO TARVO_VEN.CLIENTE (CODIGO, CADASTRO) VALUES (5, '31/02/2024')")),
                 DatabaseError);
}

TEST_F(Fixture, SequencesNeverGiveAValueTwice) {
    // The rollback must not give the number back: 10 is used up although its transaction was
    // undone, so the next NEXTVAL gives 11. Otherwise two records could end up with the same key.
    db.begin();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TARVO_VEN.SEQ_CLIENTE.NEXTVAL SEQUENCIAL FROM DUAL")), qint64(10));
    db.rollback();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TARVO_VEN.SEQ_CLIENTE.NEXTVAL SEQUENCIAL FROM DUAL")), qint64(11));
    // CURRVAL repeats the last value drawn in this session without advancing the sequence.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TARVO_VEN.SEQ_CLIENTE.CURRVAL FROM DUAL")), qint64(11));
    // The error has to name the missing sequence together with its schema, so that the reader
    // knows which object to create.
    try {
        db.scalar(QStringLiteral("SELECT TARVO_VEN.SEQ_NADA.NEXTVAL SEQUENCIAL FROM DUAL"));
        FAIL() << "unknown sequence accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("TARVO_VEN.SEQ_NADA"))) << e.message().toStdString();
    }
}

TEST_F(Fixture, RoutinesAsFunctionsAndInBlocks) {
    // Both routines work on this session value, which the handlers reach through the Session
    // passed to them. What SET_EMPRESA stores in a block is therefore what GET_EMPRESA returns in
    // a later select.
    db.setSessionValue(QStringLiteral("EMPRESA"), 1);
    db.routines().add(QStringLiteral("TARVO.PKG_TARVO.GET_EMPRESA"),
                      [](Session& s, const platform::db::RoutineArgs&) { return s.sessionValue(QStringLiteral("EMPRESA")); });
    db.routines().add(QStringLiteral("TARVO.PKG_TARVO.SET_EMPRESA"),
                      [](Session& s, const platform::db::RoutineArgs& a) {
                          s.setSessionValue(QStringLiteral("EMPRESA"), a.value(0));
                          return QVariant();
                      });
    EXPECT_EQ(db.scalar(QStringLiteral("select TARVO.PKG_TARVO.Get_Empresa EMPRESA from dual")), qint64(1));
    // The bound 7 arrives as the routine's first argument. The next select then gives 7 where it
    // gave 1 before, which shows that the handler really ran.
    db.execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("EMPRESA"), 7}});
    EXPECT_EQ(db.scalar(QStringLiteral("select TARVO.PKG_TARVO.Get_Empresa EMPRESA from dual")), qint64(7));
    // ASSERT and not EXPECT, because the next line takes element 0 of this list and must not run
    // when it is empty. Asking in lower case also shows that the call log is found without regard
    // to case.
    ASSERT_EQ(db.routines().calls(QStringLiteral("tarvo.pkg_tarvo.set_empresa")).size(), 1);
    EXPECT_EQ(db.routines().calls(QStringLiteral("TARVO.PKG_TARVO.SET_EMPRESA"))[0].value(0), qint64(7));

    // A failing step undoes the whole block.
    db.routines().failWith(QStringLiteral("TARVO.PKG_TARVO.SET_EMPRESA"), QStringLiteral("ORA-20001: falha X"));
    // The DELETE comes first and empties the table, then the routine fails. The count of 3
    // afterwards proves that the DELETE was undone, and the text given to failWith must reach the
    // caller unchanged.
    try {
        db.execute(QStringLiteral("BEGIN DELETE TARVO_VEN.CLIENTE; TARVO.PKG_TARVO.SET_EMPRESA(2); END;"));
        FAIL() << "the block did not fail";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-20001: falha X"));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tarvo_ven.cliente")), qint64(3));

    // Upsert: update by key, insert when no row changed.
    const QString upsert = QStringLiteral(
        "BEGIN UPDATE TARVO_VEN.CLIENTE SET NOME = :nome WHERE CODIGO = :codigo; "
        "IF SQL%ROWCOUNT = 0 THEN INSERT INTO TARVO_VEN.CLIENTE (CODIGO, NOME) VALUES (:codigo, :nome); END IF; END;");
    // No row has code 9 yet, so the UPDATE changes nothing, SQL%ROWCOUNT is 0 and the INSERT runs.
    db.execute(upsert, {{QStringLiteral("codigo"), 9}, {QStringLiteral("nome"), QStringLiteral("Novo")}});
    // This time the UPDATE changes one row and the INSERT has to be skipped; the primary key would
    // refuse a second 9.
    db.execute(upsert, {{QStringLiteral("codigo"), 9}, {QStringLiteral("nome"), QStringLiteral("Outro")}});
    EXPECT_EQ(db.scalar(QStringLiteral("select nome from tarvo_ven.cliente where codigo = 9")), QStringLiteral("Outro"));

    // COMMIT inside a block makes the open transaction and the block's work so far permanent; a
    // later failing step undoes only what followed it.
    db.routines().clearFailure(QStringLiteral("TARVO.PKG_TARVO.SET_EMPRESA"));
    db.begin();
    // This delete belongs to the caller's transaction, not to a block. It becomes permanent
    // through the COMMIT in the next block, which is why the final count is 3 and not 4.
    db.execute(QStringLiteral("delete tarvo_ven.cliente where codigo = 9"));
    db.execute(QStringLiteral("BEGIN UPDATE TARVO_VEN.CLIENTE SET NOME = 'X' WHERE CODIGO = 1; COMMIT; END;"));
    // The COMMIT also ended the transaction opened by begin(), so the session must no longer
    // report one as open.
    EXPECT_FALSE(db.inTransaction());
    db.routines().failWith(QStringLiteral("TARVO.PKG_TARVO.SET_EMPRESA"), QStringLiteral("ORA-20001: falha X"));
    // The work splits at the COMMIT: the change of row 2 to 'Y' stays, while the DELETE after it
    // is undone when the routine fails.
    EXPECT_THROW(db.execute(QStringLiteral("BEGIN UPDATE TARVO_VEN.CLIENTE SET NOME = 'Y' WHERE CODIGO = 2; COMMIT; "
                                           "DELETE TARVO_VEN.CLIENTE; TARVO.PKG_TARVO.SET_EMPRESA(2); END;")),
                 DatabaseError);
    EXPECT_FALSE(db.inTransaction());
    // Rows 1 to 3 are back and row 9 is still gone. The next check finds both the 'X' of the first
    // block and the 'Y' of the failed one.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tarvo_ven.cliente")), qint64(3));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tarvo_ven.cliente where nome in ('X', 'Y')")), qint64(2));
}

TEST_F(Fixture, PipelinedFunctionReadsAsItsStandInView) {
    // The view takes the function's place under a derived name: the last dot of
    // TARVO_NFE.PKG_NOTA.VARIAVEIS becomes two underscores, while the schema stays in front.
    db.runScript(QStringLiteral(R"(
        CREATE VIEW TARVO_NFE.PKG_NOTA__VARIAVEIS AS SELECT '<a>' AS CAMPO FROM DUAL UNION ALL SELECT '<b>' FROM DUAL;
    )"));
    // The function is read once with empty parentheses and once without, the second time as a
    // joined table under an alias. Joining on 1 = 1 with a single client leaves the two rows of
    // the view as they are.
    for (const char* sql : {"select campo from tarvo_nfe.pkg_nota.variaveis() order by campo",
                            "select v.campo from tarvo_ven.cliente c join tarvo_nfe.pkg_nota.variaveis v on 1 = 1 "
                            "where c.codigo = 1 order by 1"}) {
        const auto rows = db.run(QString::fromLatin1(sql)).rows;
        // The check has to stop the test here, since the next one reads the second row directly.
        ASSERT_EQ(rows.size(), 2) << sql;
        EXPECT_EQ(rows[1][0], QStringLiteral("<b>")) << sql;
    }
    // A view takes no arguments, so a call that passes one is refused; ignoring the 1 would return
    // rows the caller did not ask for.
    EXPECT_THROW(db.run(QStringLiteral("select campo from tarvo_nfe.pkg_nota.variaveis(1)")), UnsupportedSql);
    // Outside a FROM a package function stays a call.
    EXPECT_THROW(db.run(QStringLiteral("select tarvo_nfe.pkg_nota.variaveis() from dual")), DatabaseError);
}

TEST_F(Fixture, RefusesWhatItCannotCarryOver) {
    // The first three use Oracle syntax that is refused: the (+) outer join, ROWNUM and MERGE. The
    // last two call an unknown routine, once as a step of a block and once as a function in a
    // select.
    for (const char* sql : {"select * from tarvo_ven.cliente a, tarvo_ven.cliente b where a.codigo = b.codigo(+)",
                            "select * from tarvo_ven.cliente where rownum = 1",
                            "merge into tarvo_ven.cliente c using dual on (1 = 1) when matched then update set nome = 'x'",
                            "BEGIN TARVO.NAO_EXISTE; END;", "select TARVO.NAO_EXISTE(1) from dual"}) {
        try {
            db.run(QString::fromLatin1(sql));
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // The loop above has already shown that this query is refused. What counts here is that the
    // message quotes the condition at fault, so that the user can find it in a long statement.
    try {
        db.run(QStringLiteral("select * from tarvo_ven.cliente where rownum = 1"));
    } catch (const UnsupportedSql& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("rownum = 1"))) << e.message().toStdString();
    }
    // A double-quoted word is a name, never a text.
    EXPECT_THROW(db.run(QStringLiteral("select * from tarvo_ven.cliente order by \"Nome_Errado\"")), DatabaseError);
}

// Two different refusals are told apart: the fixed limit of 30 levels, 18 of them CASE or
// subqueries, and the engine's own parser, which may give up earlier on a costly expression. Each
// has its own message.
TEST_F(Fixture, AnyDepthGivesAResultOrAClearError) {
    // Repeats the opening and closing parts around the inner expression: a depth of 2 with
    // parentheses around 1 gives select ((1)) from dual.
    auto nested = [](int depth, const char* open, const char* inner, const char* close) {
        QString sql = QStringLiteral("select ");
        for (int k = 0; k < depth; ++k)
            sql += QLatin1String(open);
        sql += QLatin1String(inner);
        for (int k = 0; k < depth; ++k)
            sql += QLatin1String(close);
        return sql + QStringLiteral(" from dual");
    };
    const QString limite = QStringLiteral("Comando SQL aninhado demais: o limite é de 30 níveis de parênteses, CASE ou "
                                          "blocos, dos quais no máximo 18 de CASE ou subconsultas.");
    const QString motor = QStringLiteral("Comando SQL aninhado demais para o banco de dados: use menos parênteses, "
                                         "funções, CASE ou subconsultas um dentro do outro.");
    // The depths sit at the edges of the limits: 30 parentheses and 18 subqueries pass, 19
    // subqueries do not. The parenthesis of a function call counts as a level too, so 40 nested
    // abs( are refused. The depths in the thousands must end in the same plain message.
    const struct {
        QString sql;
        QVariant result;  // invalid: refused with `message`
        QString message;
    } cases[] = {
        {nested(7000, "(", "1", ")"), {}, limite},
        {nested(5000, "case when 1 = 1 then ", "1", " end"), {}, limite},
        {nested(40, "abs(", "1", ")"), {}, limite},
        {nested(30, "(", "1", ")"), qint64(1), {}},
        {nested(18, "case when 1 = 1 then ", "1", " else 0 end"), qint64(1), {}},
        {nested(18, "case when 1 = 1 then 0 else ", "1", " end"), qint64(0), {}},
        {nested(18, "(select ", "1", " from dual)"), qint64(1), {}},
        {nested(19, "(select ", "1", " from dual)"), {}, limite},
        // Within both limits, yet more than the engine's parser holds.
        {nested(16, "case when 1 = 1 then 1 * ", "1", " end"), {}, motor},
    };
    for (const auto& c : cases) {
        // Both directions are checked. A query that runs although a refusal was expected fails on
        // the message that should have been empty, and one that is refused although a result was
        // expected fails because its message differs from the empty one.
        try {
            EXPECT_EQ(db.scalar(c.sql), c.result) << c.sql.left(60).toStdString();
            EXPECT_TRUE(c.message.isEmpty()) << c.sql.left(60).toStdString();
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), c.message) << c.sql.left(60).toStdString();
        }
    }
    // Every depth of CASE gives its result or the limit's message, never the engine's.
    for (int depth = 1; depth <= 40; ++depth) {
        try {
            EXPECT_EQ(db.scalar(nested(depth, "case when 1 = 1 then ", "1", " else 0 end")), qint64(1));
        } catch (const DatabaseError& e) {
            // A refusal at depth 18 or less fails here. Deeper ones may be refused, but only with
            // the message of the fixed limit.
            EXPECT_GT(depth, 18);
            EXPECT_EQ(e.message(), limite) << depth;
        }
    }

    // Long chains of + - * / || run as flat calls, with Oracle's division and its NULL rules.
    QString concat = QStringLiteral("select 'a'");
    // Adds the numbers 0 to 199, which gives 199 * 200 / 2 = 19900.
    QString sum = QStringLiteral("select 0");
    // Even steps add two days and odd steps take one away: 100 * 2 - 100 moves the date forward by
    // 100 days.
    QString dates = QStringLiteral("select cadastro");
    QString product = QStringLiteral("select 1");
    QString quotient = QStringLiteral("select 1");
    // Halves and doubles in turn, so 3 goes to 1.5 and back to 3 each time. Whole-number division
    // would turn 3 into 1 and then 2, and the chain would end at 2.
    QString mixed = QStringLiteral("select 3");
    // 200 operators are far more than the 30 levels allowed, so a chain must not count as nesting,
    // neither for the limit nor in the translated statement.
    for (int k = 0; k < 200; ++k) {
        concat += QStringLiteral(" || 'b'");
        sum += QStringLiteral(" + %1").arg(k);
        dates += k % 2 ? QStringLiteral(" - 1") : QStringLiteral(" + 2");
        product += QStringLiteral(" * 1");
        quotient += QStringLiteral(" / 1");
        mixed += k % 2 ? QStringLiteral(" * 2") : QStringLiteral(" / 2");
    }
    EXPECT_EQ(db.scalar(concat + QStringLiteral(" from dual")), QString(QStringLiteral("a") + QString(200, u'b')));
    EXPECT_EQ(db.scalar(sum + QStringLiteral(" from dual")), qint64(19900));
    EXPECT_EQ(db.scalar(dates + QStringLiteral(" from tarvo_ven.cliente where codigo = 1")),
              QDateTime(QDate(2024, 3, 5).addDays(100), QTime(0, 0)));
    EXPECT_EQ(db.scalar(product + QStringLiteral(" from dual")), qint64(1));
    EXPECT_EQ(db.scalar(quotient + QStringLiteral(" from dual")), qint64(1));
    EXPECT_EQ(db.scalar(mixed + QStringLiteral(" from dual")), qint64(3));
    // * and / have equal rank and run from left to right. In 1 + 10 / 4 / 5 * 3 - 1 the middle
    // part goes 2.5, 0.5, 1.5, and adding and taking 1 leaves 1.5. Dividing keeps the fraction, so
    // 7 / 2 * 2 gives 7 and not 6.
    const struct {
        const char* sql;
        QVariant expected;
    } terms[] = {
        {"select 7 / 2 from dual", 3.5},
        {"select 7 / 2 * 2 from dual", qint64(7)},
        {"select 1 + 10 / 4 / 5 * 3 - 1 from dual", 1.5},
        {"select 2 * 3 * 4 from dual", qint64(24)},
        {"select 1 / 4 * null from dual", QVariant()},
        {"select - 6 / 3 * 2 from dual", qint64(-4)},
    };
    for (const auto& t : terms)
        EXPECT_EQ(db.scalar(QString::fromLatin1(t.sql)), t.expected) << t.sql;
    // A zero divisor in the middle of a chain has to raise Oracle's own error; a NULL result would
    // hide it from the caller.
    try {
        db.scalar(QStringLiteral("select 1 * 2 / 0 * 3 from dual"));
        ADD_FAILURE() << "division by zero accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01476"))) << e.message().toStdString();
    }
}

TEST_F(Fixture, RefusalsSayWhatIsWrong) {
    try {
        db.run(QStringLiteral("select 1 from dual; delete tarvo_ven.cliente"));
        ADD_FAILURE() << "two statements accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Só um comando SQL é executado por vez"))) << e.message().toStdString();
    }
    // The refusal must come before the second statement takes effect, so the three clients are
    // still there.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tarvo_ven.cliente")), qint64(3));
    // The password of a SET ROLE is never quoted, whatever fails.
    for (const char* sql : {"SET ROLE admin IDENTIFIED BY \"segredo123", "set role admin identified by 'segredo123",
                            "SET ROLE admin IDENTIFIED BY segredo123 demais"}) {
        // Each statement is broken in its own way: a double quote left open, a single quote left
        // open, and a word too many after the password. All of them contain the password in plain
        // sight, where an error would normally quote the text it failed on.
        try {
            db.run(QString::fromLatin1(sql));
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(e.message().contains(QLatin1String("segredo123"))) << e.message().toStdString();
            // The error carries a statement beside its message, so hiding the password in only one
            // of them would not be enough.
            EXPECT_FALSE(e.statement().contains(QLatin1String("segredo123")));
        }
    }
}

// walk passes the columns and the rows to two callbacks, while run returns them all at once. The
// query mixes plain columns, NULLs, a formatted date and a computed number, since a difference in
// typing between the two ways would show there first.
TEST_F(Fixture, WalkHandsRowsOverAsRunTypesThem) {
    const QString sql = QStringLiteral("select codigo, nome, limite, cadastro, to_char(cadastro, 'dd/mm') dia, "
                                       "nvl(limite, 0) + 1 mais from tarvo_ven.cliente where codigo >= :c order by codigo");
    const Params params{{QStringLiteral("c"), 1}};
    const auto whole = db.run(sql, params);
    QList<QVariantList> rows;
    QStringList names;
    // Unquoted names and aliases arrive in upper case, as in Oracle: the alias dia is reported as
    // DIA.
    db.walk(sql, params, [&](const QList<platform::db::Column>& columns) {
        for (const auto& c : columns)
            names.append(c.name);
    }, [&](const QVariantList& row) { rows.append(row); });
    EXPECT_EQ(names, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("LIMITE"),
                                  QStringLiteral("CADASTRO"), QStringLiteral("DIA"), QStringLiteral("MAIS")}));
    EXPECT_EQ(rows, whole.rows);
    // An unknown column has to raise an error from walk as well; otherwise the caller could take
    // it for an empty result.
    EXPECT_THROW(db.walk(QStringLiteral("select nada from dual"), {}, [](const auto&) {}, [](const auto&) {}),
                 DatabaseError);
}

TEST_F(Fixture, SessionPrivateTables) {
    // ON COMMIT PRESERVE ROWS means that rows outlive the transaction that inserted them, so the
    // separate select below still finds the row.
    db.run(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE TARVO.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER, "
                          "CARACTER VARCHAR2(4000), DATA DATE) ON COMMIT PRESERVE ROWS"));
    // The text may carry a time after the date, and the DATE column has to keep it: 10:00 is
    // expected back, not midnight.
    db.execute(QStringLiteral("INSERT INTO TARVO.CLAUSULA_IN (CHAVE, DATA) VALUES (1, :d)"),
               {{QStringLiteral("d"), QStringLiteral("05/03/2024 10:00:00")}});
    EXPECT_EQ(db.scalar(QStringLiteral("select data from tarvo.clausula_in where chave = 1")),
              QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

TEST(OracleBridge, ClausulaMarkersAndLiteralsAreNotRewritten) {
    // The bridge is used here without a session, so the checks look at the translated text itself
    // and no statement is run.
    OracleBridge bridge([](const QString&) { return false; });
    const auto tr = bridge.translate(QStringLiteral(
        "SELECT 'SYSDATE || x' A, \"Nome\" FROM TARVO_VEN.PEDIDO P\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"Nome\""));
    // SYSDATE and || inside a literal are plain text. Rewriting them would change the data the
    // query returns.
    EXPECT_TRUE(tr.statement.sql.contains(QLatin1String("'SYSDATE || x'")));
    // The dot between schema and table becomes two underscores, which turns the pair into a single
    // table name.
    EXPECT_TRUE(tr.statement.sql.contains(QLatin1String("TARVO_VEN__PEDIDO")));
    // NULLS LAST is added to give Oracle's ascending order. It has to land after the sort column,
    // and the two marker comments in front of ORDER BY must not get in the way.
    EXPECT_TRUE(tr.statement.sql.endsWith(QLatin1String("\"Nome\" NULLS LAST"))) << tr.statement.sql.toStdString();
    // A quoted alias keeps its upper and lower case, so it is recorded here, apart from the
    // unquoted names.
    EXPECT_TRUE(tr.statement.keptNames.contains(QStringLiteral("Nome")));
}

}  // namespace

namespace {

TEST(OracleBridgeSums, MoneyAddsUpAsTyped) {
    Session db(QStringLiteral(":memory:"));
    // Each NOTA is a case of its own: 1 adds decimals, 2 whole numbers, 3 has only a NULL, and 4
    // holds a 19-digit number plus 1, where a double would lose the last digits.
    db.runScript(QStringLiteral(R"(
        CREATE TABLE TARVO_VEN.ITEM (NOTA NUMBER(10), VALOR NUMBER(15,2));
        INSERT INTO TARVO_VEN.ITEM VALUES (1, 0.1);
        INSERT INTO TARVO_VEN.ITEM VALUES (1, 0.2);
        INSERT INTO TARVO_VEN.ITEM VALUES (1, 10.45);
        INSERT INTO TARVO_VEN.ITEM VALUES (2, 3);
        INSERT INTO TARVO_VEN.ITEM VALUES (2, 4);
        INSERT INTO TARVO_VEN.ITEM VALUES (3, NULL);
        INSERT INTO TARVO_VEN.ITEM VALUES (4, 1234567890123456789);
        INSERT INTO TARVO_VEN.ITEM VALUES (4, 1);
    )"));
    // The comparison happens inside the statement: 0.1 + 0.2 + 10.45 has to equal 10.75 exactly,
    // while a sum in binary floating point can miss by a tiny amount and make the count 0.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE 10.75 = (SELECT SUM(VALOR) FROM TARVO_VEN.ITEM WHERE NOTA = 1)")),
              qint64(1));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(VALOR) FROM TARVO_VEN.ITEM WHERE NOTA = 2")), qint64(7));
    // A sum over nothing but NULLs is NULL, not 0.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(VALOR) FROM TARVO_VEN.ITEM WHERE NOTA = 3")), QVariant());
    // Whole numbers beyond 15 digits stay exact.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(VALOR) FROM TARVO_VEN.ITEM WHERE NOTA = 4")),
              qint64(1234567890123456790));
}

}  // namespace
