/*
 * Checks reading through Query: typed fields and their text, parameters, navigation, bookmarks,
 * direct execution and forward-only reading, over a three-row table in an in-memory Session. A
 * query takes its SQL and parameters first, then Open gives it a current row that the navigation
 * calls move and the fields read. Changing the SQL closes it, while parameters stay set. The last
 * test works without the fixture, since it needs real files to make a Session fail while opening
 * and to see that no connection is left behind.
 */
#include "core/error.h"
#include "db/query.h"
#include "db/session.h"

#include "db/db_error.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::FieldType;
using platform::db::Query;
using platform::db::Session;

namespace {

struct QueryTest : ::testing::Test {
    Session db{QStringLiteral(":memory:")};

    void SetUp() override {
        // The rows differ where the tests need it: a date with a time of day, a date at midnight,
        // and a row with neither price nor date.
        db.runScript(QStringLiteral(R"(
            CREATE TABLE TARVO_VEN.PRODUTO (CODIGO NUMBER(6), NOME VARCHAR2(40), PRECO NUMBER(12,2),
                                            ALTERADO DATE, FOTO BLOB);
            INSERT INTO TARVO_VEN.PRODUTO VALUES (1, 'Picanha', 59.9, TIMESTAMP '2024-03-05 08:00:00', NULL);
            INSERT INTO TARVO_VEN.PRODUTO VALUES (2, 'Alcatra', 45, DATE '2024-03-01', NULL);
            INSERT INTO TARVO_VEN.PRODUTO VALUES (3, 'Costela', NULL, NULL, NULL);
        )"));
    }
};

TEST_F(QueryTest, WalksTypedRows) {
    Query q(&db, QStringLiteral("SELECT codigo, nome, preco, alterado, foto FROM TARVO_VEN.PRODUTO\n"
                                "WHERE codigo >= :Minimo\nORDER BY codigo"));
    // The SQL spells it :Minimo; parameter names match whatever their case, as field names do
    // below.
    q.setParam(QStringLiteral("MINIMO"), 1);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Codigo")).DataType(), FieldType::Integer);
    EXPECT_EQ(q.FieldByName(QStringLiteral("PRECO")).DataType(), FieldType::Float);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ALTERADO")).DataType(), FieldType::DateTime);
    EXPECT_EQ(q.FieldByName(QStringLiteral("nome")).DataType(), FieldType::String);
    // FOTO is NULL in all three rows, so the type cannot have come from the values read.
    EXPECT_EQ(q.FieldByName(QStringLiteral("foto")).DataType(), FieldType::Blob);

    QStringList seen;
    for (q.First(); !q.Eof(); q.Next())
        seen.append(q.FieldByName(QStringLiteral("NOME")).AsString() + '|' +
                    q.FieldByName(QStringLiteral("PRECO")).AsString() + '|' +
                    q.FieldByName(QStringLiteral("ALTERADO")).AsString());
    // Text uses a decimal comma and drops trailing zeros, so 59.9 gives 59,9 and 45 stays 45. A
    // date at midnight is shown without its time, and NULL becomes an empty string.
    EXPECT_EQ(seen, QStringList({"Picanha|59,9|05/03/2024 08:00:00", "Alcatra|45|01/03/2024", "Costela||"}));
    // Running into Eof leaves the cursor on the last row, Costela, whose price is NULL. AsFloat
    // turns that into 0.0, so only IsNull tells a missing price from a zero one.
    EXPECT_TRUE(q.FieldByName(QStringLiteral("PRECO")).IsNull());
    EXPECT_EQ(q.FieldByName(QStringLiteral("PRECO")).AsFloat(), 0.0);
    EXPECT_THROW(q.FieldByName(QStringLiteral("NADA")), platform::Error);
}

TEST_F(QueryTest, FloatTextHasTheLibraryPlainForm) {
    Query q(&db, QStringLiteral("SELECT 0.00001 PEQUENO, 1.5E20 GRANDE, -2.5 NEGATIVO FROM DUAL"));
    q.Open();
    // The exponent has no plus sign and no padding zeros, and the mantissa takes the decimal
    // comma: 1E-5 and 1,5E20.
    EXPECT_EQ(q.FieldByName(QStringLiteral("PEQUENO")).AsString(), QStringLiteral("1E-5"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("GRANDE")).AsString(), QStringLiteral("1,5E20"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("NEGATIVO")).AsString(), QStringLiteral("-2,5"));
}

TEST_F(QueryTest, ChangingTheLinesClosesAndParamsSurvive) {
    Query q(&db, QStringLiteral("SELECT NOME FROM TARVO_VEN.PRODUTO WHERE CODIGO > :c\n/* Clausula WHERE */\n"
                                "/* Clausula ORDER BY */\nORDER BY NOME"));
    // Codes above 1 leave Alcatra and Costela, so the first name shows which way the rows were
    // sorted.
    q.setParam(QStringLiteral("c"), 1);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Alcatra"));
    const int marker = int(q.SQL().lines().indexOf(QStringLiteral("/* Clausula ORDER BY */")));
    // The marker is at index 2 of four lines, so keeping three drops only the old ORDER BY and
    // leaves the marker for the new one to follow.
    q.SQL().truncate(marker + 1);
    EXPECT_FALSE(q.Active());
    q.SQL().add(QStringLiteral("ORDER BY NOME DESC"));
    q.Open();
    // Two rows again, although c was not set a second time: its value outlived the change of SQL.
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Costela"));
}

TEST_F(QueryTest, BookmarksAndLocate) {
    Query q(&db, QStringLiteral("SELECT CODIGO FROM TARVO_VEN.PRODUTO ORDER BY CODIGO"));
    q.Open();
    q.Next();
    const auto mark = q.GetBookmark();
    q.Last();
    EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 3);
    q.GotoBookmark(mark);
    EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 2);
    EXPECT_TRUE(q.Locate(QStringLiteral("codigo"), 3));
    // RecNo counts from 1, so the third row is 3.
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_FALSE(q.Locate(QStringLiteral("codigo"), 9));
    // The rows read again are the same, yet the mark belongs to the earlier opening. Check
    // BookmarkValid before going back to a mark kept across a reopen, because GotoBookmark raises
    // on a stale one.
    q.Reopen();
    EXPECT_FALSE(q.BookmarkValid(mark));
    EXPECT_THROW(q.GotoBookmark(mark), platform::Error);
}

TEST_F(QueryTest, ExecAndTransactions) {
    Query ins(&db, QStringLiteral("INSERT INTO TARVO_VEN.PRODUTO (CODIGO, NOME) VALUES (:codigo, :nome)"));
    db.begin();
    ins.setParam(QStringLiteral("codigo"), 4);
    ins.setParam(QStringLiteral("nome"), QStringLiteral("Fraldinha"));
    ins.ExecSQL();
    EXPECT_EQ(ins.RowsAffected(), 1);
    db.rollback();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.PRODUTO")), qint64(3));
    // The parameters are still bound after the rollback, so the same row is inserted again. With
    // no begin before it, the statement stands on its own and leaves no transaction open.
    ins.ExecSQL();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.PRODUTO")), qint64(4));
}

TEST_F(QueryTest, ForwardOnlyReadsTheSameRowsWithoutKeepingThem) {
    // DOBRO is computed and has no declared column type, so both ways of reading must also agree
    // where the type cannot come from the table.
    const QString sql = QStringLiteral("SELECT codigo, nome, preco, alterado, nvl(preco, 0) * 2 dobro FROM TARVO_VEN.PRODUTO\n"
                                       "WHERE codigo >= :minimo ORDER BY codigo");
    Query whole(&db, sql);
    Query forward(&db, sql);
    forward.setUniDirectional(true);
    for (Query* q : {&whole, &forward}) {
        q->setParam(QStringLiteral("minimo"), 1);
        q->Open();
    }
    int rows = 0;
    // Both queries advance together, and the forward-only one decides when to stop; the row count
    // afterwards proves that the comparisons really ran.
    for (; !forward.Eof(); forward.Next(), whole.Next(), ++rows) {
        EXPECT_EQ(forward.RecNo(), whole.RecNo());
        for (int c = 0; c < whole.FieldCount(); ++c)
            EXPECT_EQ(forward.Fields(c).Value(), whole.Fields(c).Value()) << forward.Fields(c).FieldName().toStdString();
    }
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(whole.Eof());
    // A forward-only query does not keep the rows it passed, so calls that go back, jump or count
    // must raise and not answer from what is left.
    for (const auto& refused : std::initializer_list<std::function<void()>>{
             [&] { forward.Prior(); }, [&] { forward.Last(); }, [&] { forward.First(); }, [&] { forward.RecordCount(); },
             [&] { forward.Locate(QStringLiteral("codigo"), 1); }})
        EXPECT_THROW(refused(), platform::Error);

    forward.Close();
    // No code reaches 9. Emptiness can still be asked here, though RecordCount is refused.
    forward.setParam(QStringLiteral("minimo"), 9);
    forward.Open();
    EXPECT_TRUE(forward.IsEmpty());
    EXPECT_TRUE(forward.Eof());
}

// A login the server cannot check: the session fails after its connection opened, and closes
// and removes that connection. A reservations file that cannot be opened fails only the draw.
TEST(SessionOpening, AFailedOpeningClosesItsConnection) {
    QTemporaryDir dir;
    Session::Options options;
    options.file = dir.filePath(QStringLiteral("dados.db"));
    // A folder cannot be opened as a file, which makes the reservations file fail while the
    // database itself opens normally.
    options.sequenceFile = dir.path();  // a folder
    options.password = QStringLiteral("senha");
    // Qt keeps connection names in one list for the whole process, so a connection left by a
    // failed constructor would show up as an extra name.
    const QStringList before = QSqlDatabase::connectionNames();
    EXPECT_THROW(Session{options}, platform::db::DatabaseError);
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    // Without a password there is no login to refuse, so the same options now open a session.
    options.password.reset();
    {
        Session s(options);
        // Creating the sequence succeeds despite the unusable path; the reservations file is
        // needed only when NEXTVAL draws.
        s.execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SQ_TESTE"));
        try {
            s.scalar(QStringLiteral("SELECT TARVO_VEN.SQ_TESTE.NEXTVAL FROM DUAL"));
            ADD_FAILURE() << "a value drawn without its reservations file";
        } catch (const platform::db::DatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível abrir o arquivo de sequências"))) << e.message().toStdString();
        }
        // The failed draw must not spoil the session: an ordinary query still runs on it.
        EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toLongLong(), 1);
    }
    // A file that is not a database is refused before anything opens it.
    QFile text(dir.filePath(QStringLiteral("texto.db")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_THROW(Session{text.fileName()}, platform::db::DatabaseError);
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    // This session was given only a file name, so its reservations file would be that name plus
    // -seq. Its absence shows the refusal came before anything was created beside the text file.
    EXPECT_FALSE(QFile::exists(text.fileName() + QStringLiteral("-seq")));
}

}  // namespace
