// tarvo-host's non-interactive forms, run as a person or a script would run them.
#include "support/host_program.h"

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

}  // namespace
