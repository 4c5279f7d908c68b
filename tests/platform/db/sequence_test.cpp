// Sequences drawn from blocks reserved through their own file, by sessions that share it, and
// in copies of the database.
#include "db/backup.h"
#include "db/db_error.h"
#include "db/session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

using platform::db::Session;

namespace {

qint64 draw(Session& s) {
    return s.scalar(QStringLiteral("SELECT TARVO_VEN.SQ_TESTE.NEXTVAL FROM DUAL")).toLongLong();
}

// Two sessions drawing in turn never get the same value; once both closed, the next session goes
// on right after the last value drawn; a sequence dropped and made again by another session starts
// over in a session that still holds values of the old one.
TEST(Sequences, BlocksNeverGiveAValueTwice) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    QSet<qint64> vistos;
    {
        Session a(file);
        Session b(file);
        a.execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SQ_TESTE START WITH 1 INCREMENT BY 1"));
        for (int i = 0; i < 1500; ++i) {
            for (Session* s : {&a, &b}) {
                const qint64 v = draw(*s);
                EXPECT_FALSE(vistos.contains(v)) << v;
                vistos.insert(v);
            }
        }
        a.begin();
        vistos.insert(draw(a));
        a.rollback();
    }
    const qint64 ultimo = *std::max_element(vistos.cbegin(), vistos.cend());
    Session c(file);
    EXPECT_EQ(draw(c), ultimo + 1);
    EXPECT_EQ(draw(c), ultimo + 2);
    {
        Session d(file);
        d.execute(QStringLiteral("DROP SEQUENCE TARVO_VEN.SQ_TESTE"));
        d.execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SQ_TESTE START WITH 1 INCREMENT BY 1"));
        EXPECT_EQ(draw(c), 1);
        EXPECT_EQ(draw(d), 2);
        d.execute(QStringLiteral("DROP SEQUENCE TARVO_VEN.SQ_TESTE"));
    }
    EXPECT_THROW(draw(c), platform::db::DatabaseError);
}

// Copies a file as `cp` does.
void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
}

// A database copied as people copy it goes on right after the last value drawn in the original,
// whatever reservations file lies beside the copy: none, an older one, another database's.
TEST(Sequences, ACopyOfTheDatabaseGoesOnWhereTheOriginalStood) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    const QString older = dir.filePath(QStringLiteral("antigo-seq"));
    const QString foreign = dir.filePath(QStringLiteral("outro.db"));
    {
        Session other(foreign);
        other.execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SQ_TESTE START WITH 1 INCREMENT BY 1"));
        for (int i = 0; i < 5; ++i)
            draw(other);
    }
    qint64 ultimo = 0;
    {
        Session s(file);
        s.execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SQ_TESTE START WITH 1 INCREMENT BY 1"));
        for (int i = 0; i < 10; ++i)
            draw(s);
        copyFile(file + QStringLiteral("-seq"), older);
        for (int i = 0; i < 3000; ++i)
            ultimo = draw(s);
        s.begin();
        ultimo = draw(s);  // rolled back, never drawn again
        s.rollback();
    }
    const struct {
        const char* caso;
        QString reservations;  // copied beside the database; empty: none
    } cases[] = {
        {"the database alone", {}},
        {"with an older reservations file", older},
        {"with another database's reservations file", foreign + QStringLiteral("-seq")},
    };
    for (const auto& c : cases) {
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath(QStringLiteral("copia.db"));
        copyFile(file, copy);
        if (!c.reservations.isEmpty())
            copyFile(c.reservations, copy + QStringLiteral("-seq"));
        Session s(copy);
        EXPECT_EQ(draw(s), ultimo + 1) << c.caso;
        EXPECT_EQ(draw(s), ultimo + 2) << c.caso;
    }
}

// A database made before its sequences lived in it takes them, with how far they went, from
// the file that held them.
TEST(Sequences, AnEarlierDatabaseTakesItsSequencesFromTheirFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    for (const auto& [name, sql] : {std::pair{file, "CREATE TABLE ORA_TEMPORARY_DDL (SEQ INTEGER PRIMARY KEY, "
                                                    "TABLE_NAME TEXT NOT NULL, DDL TEXT NOT NULL)"},
                                    std::pair{file + QStringLiteral("-seq"),
                                              "CREATE TABLE SEQUENCES (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER, "
                                              "INCREMENT_BY INTEGER NOT NULL, START_WITH INTEGER NOT NULL)"}}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(name.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_exec(db,
                     "INSERT INTO SEQUENCES VALUES ('TARVO_VEN.SQ_TESTE', 41, 1, 1), ('TARVO_VEN.SQ_NOVA', NULL, 5, 100)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    Session s(file);
    EXPECT_EQ(draw(s), 42);
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT TARVO_VEN.SQ_NOVA.NEXTVAL FROM DUAL")).toLongLong(), 100);
}

// A session that draws nothing makes no reservations file and writes nothing when it ends, so it
// never waits for another session's open transaction.
TEST(Sequences, ASessionThatDrawsNothingWritesNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    Session(file).execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SQ_TESTE START WITH 1 INCREMENT BY 1"));
    Session writer(file);
    writer.begin();
    writer.execute(QStringLiteral("INSERT INTO DUAL (DUMMY) VALUES ('Y')"));
    QElapsedTimer t;
    t.start();
    {
        Session reader(file);
        EXPECT_EQ(reader.scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toLongLong(), 1);
    }
    EXPECT_LT(t.elapsed(), 5000);  // the busy wait is 10 s
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-seq")));
    writer.rollback();
}

// A process that ends in the middle of a transaction leaves a gap: the values it drew are in
// the reservations file, and the next session goes on after them.
TEST(Sequences, ACrashLeavesAGapNeverAValueTwice) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    {
        Session s(file);
        s.execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SQ_TESTE START WITH 1 INCREMENT BY 1"));
    }
    EXPECT_EXIT(
        {
            Session s(file);
            s.begin();
            for (int i = 0; i < 100; ++i)
                draw(s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    Session s(file);
    EXPECT_GT(draw(s), 100);
}

// A copy made while another session draws and commits: it opens, holds whole transactions only,
// is one file, and its next value comes after every value the original had drawn by then.
TEST(Sequences, ABackupWhileAnotherSessionWritesGoesOnAfterIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dados.db"));
    const QString copy = dir.filePath(QStringLiteral("copia.db"));
    {
        Session s(file);
        s.execute(QStringLiteral("CREATE SEQUENCE TARVO_VEN.SQ_TESTE START WITH 1 INCREMENT BY 1"));
        s.execute(QStringLiteral("CREATE TABLE TARVO_VEN.TESTE (V NUMBER(10) PRIMARY KEY, W NUMBER(10) NOT NULL)"));
    }
    std::atomic<qint64> drawn{0};
    std::atomic<int> committed{0};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        Session w(file);
        while (!stop) {
            w.begin();
            const qint64 v = draw(w);
            drawn = v;
            // Two statements per transaction: a copy of half of one shows as V <> W.
            w.execute(QStringLiteral("INSERT INTO TARVO_VEN.TESTE (V, W) VALUES (:V, 0)"), {{QStringLiteral("V"), v}});
            w.execute(QStringLiteral("UPDATE TARVO_VEN.TESTE SET W = V WHERE V = :V"), {{QStringLiteral("V"), v}});
            w.commit();
            ++committed;
        }
    });
    while (committed < 50)
        std::this_thread::yield();
    const int committedBefore = committed;
    const qint64 before = drawn;
    platform::db::backupDatabase(file, copy);
    EXPECT_THROW(platform::db::backupDatabase(file, copy), platform::db::DatabaseError);  // never over a file
    stop = true;
    writer.join();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("copia.db*")}, QDir::Files), QStringList{QStringLiteral("copia.db")});
    Session s(copy);
    const auto rows = s.run(QStringLiteral("SELECT COUNT(*), MAX(V), SUM(CASE WHEN V = W THEN 0 ELSE 1 END) FROM TARVO_VEN.TESTE"));
    EXPECT_GE(rows.rows[0][0].toLongLong(), committedBefore);
    EXPECT_EQ(rows.rows[0][2].toLongLong(), 0);
    const qint64 next = draw(s);
    EXPECT_GT(next, before);
    EXPECT_GT(next, rows.rows[0][1].toLongLong());
}

}  // namespace
