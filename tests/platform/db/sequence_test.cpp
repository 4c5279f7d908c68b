// Sequences drawn from blocks reserved in their own file, by sessions that share it.
#include "db/db_error.h"
#include "db/session.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
