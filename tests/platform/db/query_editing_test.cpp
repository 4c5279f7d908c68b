/*
 * Checks how a Query turns edits of its current row into statements on one table, run against an
 * in-memory Session. The fixture opens a joined query with cached updates, so Post and Delete
 * change rows in memory and ApplyUpdates sends them; CommitUpdates then clears the pending state.
 * Tests compare three views: the rows q holds, the statements collected in comandos, and the table
 * itself, read through the session. Googletest builds a new fixture for each test, so edits never
 * carry over.
 */
#include "core/error.h"
#include "db/db_error.h"
#include "db/query.h"
#include "db/session.h"

#include <gtest/gtest.h>

using platform::db::DataSetState;
using platform::db::ProviderFlag;
using platform::db::ProviderFlags;
using platform::db::Query;
using platform::db::Session;

namespace {

// TESTE (K, A, B) read with the joined display column D; the statements applied are logged.
struct QueryEditingTest : ::testing::Test {
    Session db{QStringLiteral(":memory:")};
    // Declared after db because q keeps a pointer to it: members are destroyed in reverse order,
    // so the session outlives the query.
    Query q{&db};
    QStringList comandos;

    void SetUp() override {
        db.runScript(QStringLiteral(R"(
            CREATE TABLE TARVO.TESTE (K NUMBER(6,0), A VARCHAR2(20), B NUMBER(12,2));
            CREATE TABLE TARVO.DESCRICAO (K NUMBER(6,0), D VARCHAR2(20));
            INSERT INTO TARVO.TESTE VALUES (1, 'um', 1.5);
            INSERT INTO TARVO.TESTE VALUES (2, 'dois', NULL);
            INSERT INTO TARVO.DESCRICAO VALUES (1, 'primeiro');
            INSERT INTO TARVO.DESCRICAO VALUES (2, 'segundo');
        )"));
        // Flattens a statement and its parameters into one string, so a test can compare SQL and
        // bound values together. An update of one column reads "UPDATE ... | P1=novo | P2=1".
        q.StatementLog = [this](const QString& sql, const platform::db::Params& p) {
            QString linha = sql;
            for (const QString& nome : p.names())
                linha += QStringLiteral(" | %1=%2").arg(nome, p.value(nome).toString());
            comandos << linha;
        };
        q.SQL().setText(QStringLiteral("SELECT T.K, T.A, T.B, D.D FROM TARVO.TESTE T\n"
                                       "LEFT JOIN TARVO.DESCRICAO D ON D.K = T.K\nORDER BY T.K"));
        q.setUpdateTable(QStringLiteral("TARVO.TESTE"));
        q.setKeyFields({QStringLiteral("K")});
        // From here Post only records the change. Tests that look at the table must call
        // ApplyUpdates first, or switch this off.
        q.setCachedUpdates(true);
        q.Open();
        // D belongs to the joined table, so it loses its flags and stays out of the statements
        // written for TARVO.TESTE.
        q.FieldByName(QStringLiteral("D")).setProviderFlags({});
    }

    // Reads through the session and not through q, so it sees what the table holds and not what is
    // still pending.
    QVariant valor(const QString& sql) { return db.scalar(sql); }
};

TEST_F(QueryEditingTest, UpdateWritesOnlyChangedPersistedColumnsByKey) {
    q.Edit();
    q.FieldByName(QStringLiteral("A")).setValue(QStringLiteral("novo"));
    q.Post();
    EXPECT_TRUE(q.UpdatesPending());
    // Posting does not discard the value read from the table; it stays available as OldValue while
    // the update is pending.
    EXPECT_EQ(q.FieldByName(QStringLiteral("A")).OldValue(), QVariant(QStringLiteral("um")));
    q.ApplyUpdates();
    q.CommitUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    // B was not touched and is absent from SET. Parameters are numbered in the order they appear,
    // the new value first and the key after it.
    EXPECT_EQ(comandos, QStringList{QStringLiteral("UPDATE TARVO.TESTE SET A = :P1 WHERE K = :P2 | P1=novo | P2=1")});
    EXPECT_EQ(valor(QStringLiteral("SELECT A FROM TARVO.TESTE WHERE K = 1")), QVariant(QStringLiteral("novo")));
    EXPECT_EQ(valor(QStringLiteral("SELECT A FROM TARVO.TESTE WHERE K = 2")), QVariant(QStringLiteral("dois")));

    // A display column changes in memory only.
    q.Edit();
    q.FieldByName(QStringLiteral("D")).setValue(QStringLiteral("outro"));
    q.Post();
    q.ApplyUpdates();
    q.CommitUpdates();
    // Still the single UPDATE from the first half: a row whose only change is in D produces no
    // statement.
    EXPECT_EQ(comandos.size(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("D")).AsString(), QStringLiteral("outro"));
}

TEST_F(QueryEditingTest, InsertAndDeleteThroughTheLog) {
    q.Append();
    EXPECT_EQ(q.State(), DataSetState::Insert);
    q.FieldByName(QStringLiteral("K")).setValue(3);
    q.FieldByName(QStringLiteral("A")).setValue(QStringLiteral("três"));
    q.FieldByName(QStringLiteral("D")).setValue(QStringLiteral("não gravado"));
    q.Post();
    // Append left the cursor on the new row, so this returns to K = 1, the row to be deleted.
    q.First();
    q.Delete();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TARVO.TESTE")).toInt(), 2);  // nothing written yet
    q.ApplyUpdates();
    q.CommitUpdates();
    // The statements follow the order of the edits, insert before delete. The insert names only K
    // and A: B was never set, and D has no flags although it was given a value.
    EXPECT_EQ(comandos, (QStringList{QStringLiteral("INSERT INTO TARVO.TESTE (K, A) VALUES (:P1, :P2) | P1=3 | P2=três"),
                                     QStringLiteral("DELETE FROM TARVO.TESTE WHERE K = :P1 | P1=1")}));
    const auto linhas = db.run(QStringLiteral("SELECT K, A, B FROM TARVO.TESTE ORDER BY K")).rows;
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0][0].toInt(), 2);
    EXPECT_EQ(linhas[1][0].toInt(), 3);
    EXPECT_EQ(linhas[1][1].toString(), QStringLiteral("três"));
    // B was left out of the INSERT, so the column is NULL, which arrives as an invalid QVariant.
    EXPECT_FALSE(linhas[1][2].isValid());
}

// Leaves one change of each kind pending, an edit of K = 1, a new row K = 9 and a deletion of K =
// 2, then undoes them together. Two rows must remain, with 1.5 back in B of the first and the
// deleted row back in second place.
TEST_F(QueryEditingTest, CancelUpdatesRestoresEveryRow) {
    q.Edit();
    q.FieldByName(QStringLiteral("B")).setValue(7);
    q.Post();
    q.Append();
    q.FieldByName(QStringLiteral("K")).setValue(9);
    q.Post();
    q.First();
    q.Next();
    q.Delete();
    q.CancelUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.value(0, 2).toDouble(), 1.5);
    EXPECT_EQ(q.value(1, 1).toString(), QStringLiteral("dois"));
}

TEST_F(QueryEditingTest, FailedApplyRaisesRollsBackAndKeepsTheLog) {
    // Both rows change, then row 2 is deleted underneath: its UPDATE touches nothing, and the
    // first UPDATE is rolled back with it.
    q.Edit();
    q.FieldByName(QStringLiteral("A")).setValue(QStringLiteral("x"));
    // Moving posts the open edit, so row 1 is already in the log when row 2 is edited.
    q.Next();
    q.Edit();
    q.FieldByName(QStringLiteral("A")).setValue(QStringLiteral("y"));
    q.Post();
    q.First();
    // Goes straight to the table behind q's back; q still holds row 2 and its pending edit.
    db.execute(QStringLiteral("DELETE FROM TARVO.TESTE WHERE K = 2"));
    EXPECT_THROW(q.ApplyUpdates(), platform::Error);
    EXPECT_FALSE(db.inTransaction());
    // The log survives the failure, so the caller can still apply the edits again or cancel them.
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(valor(QStringLiteral("SELECT A FROM TARVO.TESTE WHERE K = 1")), QVariant(QStringLiteral("um")));
}

TEST_F(QueryEditingTest, ImmediateWritesAndStates) {
    // Takes effect on the open query: from now on posting and deleting write to the table at once,
    // with nothing left to apply.
    q.setCachedUpdates(false);
    q.Edit();
    q.FieldByName(QStringLiteral("B")).setValue(2.25);
    EXPECT_TRUE(q.Modified());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("B")).Modified());
    q.Next();  // moving posts
    EXPECT_EQ(q.State(), DataSetState::Browse);
    EXPECT_EQ(valor(QStringLiteral("SELECT B FROM TARVO.TESTE WHERE K = 1")).toDouble(), 2.25);
    // The cursor is on K = 2 after the move, so the table goes from two rows to one without
    // ApplyUpdates.
    q.Delete();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TARVO.TESTE")).toInt(), 1);
    EXPECT_FALSE(q.UpdatesPending());
}

TEST_F(QueryEditingTest, EditOnAnEmptyDatasetInserts) {
    // No key is negative, so the result has no row to edit. Edit then starts a new one, and Cancel
    // must drop it and leave the dataset empty.
    q.SQL().setText(QStringLiteral("SELECT K, A, B FROM TARVO.TESTE WHERE K < 0"));
    q.Open();
    q.Edit();
    EXPECT_EQ(q.State(), DataSetState::Insert);
    q.Cancel();
    EXPECT_TRUE(q.IsEmpty());
}

TEST_F(QueryEditingTest, RequiredAndBeforePostStopThePost) {
    q.Append();
    q.FieldByName(QStringLiteral("K")).setRequired(true);
    EXPECT_THROW(q.Post(), platform::Error);
    EXPECT_EQ(q.State(), DataSetState::Insert);
    // Fills the required field so that the next Post gets past that check, and only the handler
    // can stop it.
    q.FieldByName(QStringLiteral("K")).setValue(5);
    q.BeforePost = [](Query&) { throw platform::Abort(); };
    EXPECT_THROW(q.Post(), platform::Abort);
    // A refused Post keeps the row in Insert, whether a required field or a handler stopped it, so
    // the values entered can be corrected and posted again.
    EXPECT_EQ(q.State(), DataSetState::Insert);
}

TEST_F(QueryEditingTest, EventsInOrder) {
    QStringList eventos;
    // Builds a handler that appends its own name to eventos. Keeping the bare pointer works
    // because the names passed are string literals, which live as long as the program.
    const auto anota = [&eventos](const char* nome) { return [&eventos, nome](Query&) { eventos << QLatin1String(nome); }; };
    q.BeforeOpen = anota("BeforeOpen");
    q.AfterOpen = anota("AfterOpen");
    q.BeforeScroll = anota("BeforeScroll");
    q.AfterScroll = anota("AfterScroll");
    q.BeforeInsert = anota("BeforeInsert");
    q.AfterInsert = anota("AfterInsert");
    q.BeforePost = anota("BeforePost");
    q.AfterPost = anota("AfterPost");
    q.BeforeDelete = anota("BeforeDelete");
    q.AfterDelete = anota("AfterDelete");
    q.BeforeClose = anota("BeforeClose");
    q.AfterClose = anota("AfterClose");
    // The fixture opened q before the handlers were set, so the recorded list begins with this
    // close.
    q.Close();
    q.Open();
    q.Next();
    q.Insert();
    q.Post();
    q.Delete();
    q.Close();
    // Only Next yields a scroll pair; opening, inserting, posting and deleting add none of their
    // own. Cached updates stay on and nothing is applied, so the table is not involved.
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("BeforeClose"), QStringLiteral("AfterClose"), QStringLiteral("BeforeOpen"),
                                    QStringLiteral("AfterOpen"), QStringLiteral("BeforeScroll"), QStringLiteral("AfterScroll"),
                                    QStringLiteral("BeforeInsert"), QStringLiteral("AfterInsert"), QStringLiteral("BeforePost"),
                                    QStringLiteral("AfterPost"), QStringLiteral("BeforeDelete"), QStringLiteral("AfterDelete"),
                                    QStringLiteral("BeforeClose"), QStringLiteral("AfterClose")}));
}

TEST_F(QueryEditingTest, KeyFlagsLocateTheRow) {
    // K carries InKey because the fixture named it in setKeyFields; A may be written and compared
    // but does not identify a row.
    EXPECT_EQ(q.FieldByName(QStringLiteral("K")).providerFlags(),
              ProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey));
    EXPECT_EQ(q.FieldByName(QStringLiteral("A")).providerFlags(), ProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere));
    // With no key fields, the edit can still be posted in memory; it is ApplyUpdates that refuses
    // it.
    q.setKeyFields({});
    q.Edit();
    q.FieldByName(QStringLiteral("A")).setValue(QStringLiteral("z"));
    q.Post();
    EXPECT_THROW(q.ApplyUpdates(), platform::Error);  // no key: nothing is written by guess
    EXPECT_EQ(valor(QStringLiteral("SELECT A FROM TARVO.TESTE WHERE K = 1")), QVariant(QStringLiteral("um")));
}

}  // namespace
