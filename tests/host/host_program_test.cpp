// tarvo-host's non-interactive forms, run as a person or a script would run them.
#include "support/host_program.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using testsupport::HostRun;
using testsupport::runHost;

TEST(HostProgram, SqlAnswersAsOracleWould) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.db"));
    ASSERT_EQ(runHost({QStringLiteral("--db"), db, QStringLiteral("--init-demo")}).code, 0);
    EXPECT_EQ(runHost({QStringLiteral("--db"), db, QStringLiteral("--init-demo")}).code, 1);
    // The generic, Visilog and PathFind companies export into a folder the setup made beside the
    // database.
    const QString remessa = dir.filePath(QStringLiteral("remessa"));
    EXPECT_TRUE(QFileInfo(remessa).isDir());
    EXPECT_EQ(runHost({QStringLiteral("--db"), db, QStringLiteral("--sql"),
                       QStringLiteral("select CODIGO_EMPRESA E from TARVO_VEN.PARAMETROS where CAMINHO_GRAVACAO_ARQUIVO_EXP = :P "
                                      "order by 1"),
                       QStringLiteral("--bind"), QStringLiteral("p=") + remessa})
                  .out,
              QStringLiteral("E\n1\n3\n5\n"));

    const QString clock = QStringLiteral("05/03/2024 10:00:00");
    const struct {
        QStringList extra;
        const char* sql;
        const char* out;
    } cases[] = {
        {{}, "select NVL('', 'x') V from dual", "V\nx\n"},
        {{}, "select upper('ação') V from dual", "V\nAÇÃO\n"},
        {{}, "select count(*) N from dual where 'abc' LIKE 'A%'", "N\n0\n"},
        {{}, "select x V from (select 1 x from dual union all select null from dual) order by x desc", "V\n<null>\n1\n"},
        {{QStringLiteral("--fixed-clock"), clock}, "select sysdate D from dual", "D\n05/03/2024 10:00:00\n"},
        {{QStringLiteral("--fixed-clock"), clock, QStringLiteral("--clock-offset"), QStringLiteral("1.5")},
         "select sysdate D from dual", "D\n06/03/2024 22:00:00\n"},
        {{}, "select TO_CHAR(DATE '2024-03-05', 'dd/mm/yyyy') D from dual", "D\n05/03/2024\n"},
        {{QStringLiteral("--bind"), QStringLiteral("e=2")},
         "select count(*) N from TARVO_FIS.EMPRESA where CODIGO_EMPRESA = :E", "N\n1\n"},
        {{QStringLiteral("--company"), QStringLiteral("3")}, "select TARVO.PKG_TARVO.Get_Empresa EMPRESA from dual",
         "EMPRESA\n3\n"},
    };
    for (const auto& c : cases) {
        const HostRun r = runHost(QStringList{QStringLiteral("--db"), db} + c.extra +
                           QStringList{QStringLiteral("--sql"), QString::fromUtf8(c.sql)});
        EXPECT_EQ(r.code, 0) << c.sql << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.sql;
    }
    const HostRun bad = runHost({QStringLiteral("--db"), db, QStringLiteral("--sql"),
                          QStringLiteral("select TARVO_VEN.SEQ_INEXISTENTE.NEXTVAL from dual")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains(QLatin1String("TARVO_VEN.SEQ_INEXISTENTE"))) << bad.err.toStdString();
}

TEST(HostProgram, WritesNothingToAFileThatIsNotItsDatabase) {
    testsupport::HostFolder dir;
    // Another application's databases, one with a rollback journal and one with a write-ahead log
    // (which a writer reading it would open beside it), and a file that is no database.
    const QString other = dir.path("outra.db");
    const QString otherWal = dir.path("outra-wal.db");
    for (const QString& file : {other, otherWal}) {
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outra"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            if (file == otherWal)
                QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE CLIENTE (ID INTEGER)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));
    }
    const QString text = dir.path("texto.db");
    ASSERT_TRUE(dir.write("texto.db", QStringLiteral("CODIGO;NOME\n1;ANA\n")));
    const QString empty = dir.path("vazio.db");
    ASSERT_TRUE(dir.write("vazio.db", QString()));
    const QString folder = dir.path("pasta.db");
    ASSERT_TRUE(QDir().mkpath(folder));
    auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const QStringList files{other, otherWal, text, empty};
    QList<QByteArray> before;
    for (const QString& file : files)
        before << bytes(file);
    const QStringList listed = QDir(dir.path(".")).entryList(QDir::Files, QDir::Name);
    const QString select = QStringLiteral("select count(*) from TARVO_FIS.EMPRESA");
    for (const QStringList& args : {QStringList{QStringLiteral("--db"), other, QStringLiteral("--sql"), select},
                                    QStringList{QStringLiteral("--db"), other, QStringLiteral("--init-demo")},
                                    QStringList{QStringLiteral("--db"), otherWal, QStringLiteral("--sql"), select},
                                    QStringList{QStringLiteral("--db"), text, QStringLiteral("--sql"), select},
                                    QStringList{QStringLiteral("--db"), folder, QStringLiteral("--sql"), select},
                                    QStringList{QStringLiteral("--db"), empty, QStringLiteral("--sql"), select}}) {
        const HostRun r = runHost(args);
        EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("nada foi alterado"))) << r.err.toStdString();
    }
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(bytes(files[i]), before[i]) << files[i].toStdString();
    EXPECT_EQ(QDir(dir.path(".")).entryList(QDir::Files, QDir::Name), listed);

    // An empty file is where a demo database may be made.
    ASSERT_EQ(runHost({QStringLiteral("--db"), empty, QStringLiteral("--init-demo")}).code, 0);
    const HostRun made = runHost({QStringLiteral("--db"), empty, QStringLiteral("--sql"), select});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.startsWith(QStringLiteral("COUNT(*)\n"))) << made.out.toStdString();
}

TEST(HostProgram, RefusesWhatItCannotRunClearly) {
    testsupport::HostFolder dir;
    ASSERT_EQ(dir.initDemo().code, 0);
    for (const char* offset : {"nan", "inf", "1e300", "-40000"}) {
        const HostRun r = dir.run({QStringLiteral("--clock-offset"), QString::fromLatin1(offset), QStringLiteral("--sql"),
                                   QStringLiteral("select sysdate from dual")});
        EXPECT_EQ(r.code, 2) << offset;
        EXPECT_TRUE(r.err.contains(QLatin1String("--clock-offset"))) << r.err.toStdString();
    }
    const HostRun two = dir.run({QStringLiteral("--sql"), QStringLiteral("select 1 from dual; select 2 from dual")});
    EXPECT_EQ(two.code, 1);
    EXPECT_TRUE(two.err.startsWith(QStringLiteral("Só um comando SQL é executado por vez"))) << two.err.toStdString();
    const HostRun role = dir.run({QStringLiteral("--sql"), QStringLiteral("SET ROLE admin IDENTIFIED BY \"segredo123")});
    EXPECT_EQ(role.code, 1);
    EXPECT_FALSE((role.out + role.err).contains(QLatin1String("segredo123"))) << role.err.toStdString();
}

}  // namespace
