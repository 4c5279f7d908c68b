// tarvo-host's non-interactive forms, run as a person or a script would run them.
#include "support/host_program.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QSqlQuery>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testsupport::HostRun;
using testsupport::runHost;

// Runs the host program as a separate process and judges it by exit code, output, error text and
// the files it leaves. In these tests 0 means done, 1 a refused or failed command and 2 an
// unusable option value. Each test works in its own folder and has to make a demo database there
// before querying it. What one run changes in the file is seen by the next, so the order of the
// runs matters, above all where sequence values are drawn.
TEST(HostProgram, SqlAnswersAsOracleWould) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("demo.db"));
    ASSERT_EQ(runHost({QStringLiteral("--db"), db, QStringLiteral("--init-demo")}).code, 0);
    // The second set-up of the same file must be refused, since the file already holds a database.
    EXPECT_EQ(runHost({QStringLiteral("--db"), db, QStringLiteral("--init-demo")}).code, 1);
    // The generic, Visilog, PathFind and Roadnet companies export into a folder the setup made beside
    // the database.
    const QString remessa = dir.filePath(QStringLiteral("remessa"));
    EXPECT_TRUE(QFileInfo(remessa).isDir());
    // The bind is given as "p" and used as :P, so the names must match without regard to case.
    // Company 4 is absent because its export folder is not this one.
    EXPECT_EQ(runHost({QStringLiteral("--db"), db, QStringLiteral("--sql"),
                       QStringLiteral("select CODIGO_EMPRESA E from TARVO_VEN.PARAMETROS where CAMINHO_GRAVACAO_ARQUIVO_EXP = :P "
                                      "order by 1"),
                       QStringLiteral("--bind"), QStringLiteral("p=") + remessa})
                  .out,
              QStringLiteral("E\n1\n2\n3\n5\n"));

    const QString clock = QStringLiteral("05/03/2024 10:00:00");
    // Each case holds extra options, a query and the exact output: the column name, then one line
    // per row. Several differ from SQLite's own habits: an empty text counts as null, upper
    // handles accented letters, LIKE minds the case and nulls come first in a descending order.
    // The clock offset is in days: 1.5 days after 05/03/2024 10:00 is 36 hours later, 06/03/2024
    // 22:00.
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
    // A sequence that does not exist must fail with its name in the error text, not yield a value.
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
            // This block ends the life of the connection object before removeDatabase is called;
            // Qt expects no open handle on a connection that is being removed.
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outra"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            // The write-ahead mode is recorded in the database file, so it still applies when the
            // host opens the file later.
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
    // A file that cannot be opened gives a marker text, so a deleted file is not mistaken for an
    // empty one.
    auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    const QStringList files{other, otherWal, text, empty};
    QList<QByteArray> before;
    for (const QString& file : files)
        before << bytes(file);
    // Taken before the runs, so a journal or other file left beside a database shows up as a
    // difference even when the contents are unchanged.
    const QStringList listed = QDir(dir.path(".")).entryList(QDir::Files, QDir::Name);
    const QString select = QStringLiteral("select count(*) from TARVO_FIS.EMPRESA");
    // Every entry must be refused: queries on all five paths, and also a demo set-up over the
    // other application's database. The empty file refuses only the query here; the set-up on it
    // is tried at the end.
    for (const QStringList& args : {QStringList{QStringLiteral("--db"), other, QStringLiteral("--sql"), select},
                                    QStringList{QStringLiteral("--db"), other, QStringLiteral("--init-demo")},
                                    QStringList{QStringLiteral("--db"), otherWal, QStringLiteral("--sql"), select},
                                    QStringList{QStringLiteral("--db"), text, QStringLiteral("--sql"), select},
                                    QStringList{QStringLiteral("--db"), folder, QStringLiteral("--sql"), select},
                                    QStringList{QStringLiteral("--db"), empty, QStringLiteral("--sql"), select}}) {
        const HostRun r = runHost(args);
        EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString();
        // The message says that nothing was changed; the byte and folder comparisons below check
        // that it is true.
        EXPECT_TRUE(r.err.contains(QStringLiteral("nada foi alterado"))) << r.err.toStdString();
    }
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(bytes(files[i]), before[i]) << files[i].toStdString();
    EXPECT_EQ(QDir(dir.path(".")).entryList(QDir::Files, QDir::Name), listed);

    // An empty file is where a demo database may be made.
    ASSERT_EQ(runHost({QStringLiteral("--db"), empty, QStringLiteral("--init-demo")}).code, 0);
    const HostRun made = runHost({QStringLiteral("--db"), empty, QStringLiteral("--sql"), select});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    // A column without an alias is headed by its expression in capitals, although the query writes
    // count(*) in small letters.
    EXPECT_TRUE(made.out.startsWith(QStringLiteral("COUNT(*)\n"))) << made.out.toStdString();
}

TEST(HostProgram, RefusesWhatItCannotRunClearly) {
    testsupport::HostFolder dir;
    ASSERT_EQ(dir.initDemo().code, 0);
    // Two values that are not finite, one far too large for a date, and one that goes back 40000
    // days, about 109 years.
    for (const char* offset : {"nan", "inf", "1e300", "-40000"}) {
        const HostRun r = dir.run({QStringLiteral("--clock-offset"), QString::fromLatin1(offset), QStringLiteral("--sql"),
                                   QStringLiteral("select sysdate from dual")});
        // A bad option value gives 2, unlike the failing SQL below, which gives 1.
        EXPECT_EQ(r.code, 2) << offset;
        EXPECT_TRUE(r.err.contains(QLatin1String("--clock-offset"))) << r.err.toStdString();
    }
    const HostRun two = dir.run({QStringLiteral("--sql"), QStringLiteral("select 1 from dual; select 2 from dual")});
    EXPECT_EQ(two.code, 1);
    EXPECT_TRUE(two.err.startsWith(QStringLiteral("Só um comando SQL é executado por vez"))) << two.err.toStdString();
    // The quoted password is never closed, so the statement is malformed; the error must not
    // repeat the password in either stream.
    const HostRun role = dir.run({QStringLiteral("--sql"), QStringLiteral("SET ROLE admin IDENTIFIED BY \"segredo123")});
    EXPECT_EQ(role.code, 1);
    EXPECT_FALSE((role.out + role.err).contains(QLatin1String("segredo123"))) << role.err.toStdString();
}


// The demo's first city sequence, drawn by a run of its own.
HostRun nextCity(const QString& db) {
    // Every call is a new process that uses up one value, so a second call on the same file gives
    // the next number.
    return runHost({QStringLiteral("--db"), db, QStringLiteral("--sql"),
                    QStringLiteral("select TARVO_FIN.SQ_CIDADE.NEXTVAL N from dual")});
}

// The database file is the whole database: copied alone, or by --backup, it goes on with the
// original's next values; --backup never writes over a file.
TEST(HostProgram, ADatabaseIsOneFileToCopyAndBackUp) {
    testsupport::HostFolder dir;
    ASSERT_EQ(dir.initDemo().code, 0);
    const QString db = dir.path("demo.db");
    // Drawn before copying, so that both copies have a used value to go on from.
    EXPECT_EQ(nextCity(db).out, QStringLiteral("N\n10000\n"));
    QTemporaryDir elsewhere;
    const QString alone = elsewhere.filePath(QStringLiteral("copiado.db"));
    // Copies the database file alone, without anything that lies beside it.
    ASSERT_TRUE(QFile::copy(db, alone));
    const QString backup = elsewhere.filePath(QStringLiteral("copia.db"));
    const HostRun made = dir.run({QStringLiteral("--backup"), backup});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    // Checked before the copies are used, because drawing a value can put another file beside a
    // database.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("copia.db"), QStringLiteral("copiado.db")}));
    // Each of the three goes from 10000 to 10001 by itself. The original comes last, which shows
    // that draws from the copies do not advance it.
    for (const QString& copy : {alone, backup, db}) {
        const HostRun r = nextCity(copy);
        EXPECT_EQ(r.out, QStringLiteral("N\n10001\n")) << copy.toStdString() << r.err.toStdString();
    }
    // Read after the draw above, which may have changed the backup, so the later comparison covers
    // only the second --backup run.
    const QByteArray before = [&] {
        QFile f(backup);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const HostRun again = dir.run({QStringLiteral("--backup"), backup});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("já existe"))) << again.err.toStdString();
    QFile f(backup);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// A database in a folder nobody may write is read as it is: the rows come, a sequence refuses a
// new value clearly, and no file changes. Run as another user, since root may write anything.
TEST(HostProgram, ReadsAReadOnlyDatabaseWithoutWritingToIt) {
    testsupport::HostFolder dir;
    ASSERT_EQ(dir.initDemo().code, 0);
    ASSERT_EQ(nextCity(dir.path("demo.db")).code, 0);  // its reservations file too
    QStringList wrapper;
    // Root is not held back by permission bits, so the program is started through setpriv under
    // another user and group. The program path closes the wrapper's list because setpriv takes the
    // command to run after its own options.
    if (getuid() == 0) {
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "root without setpriv: permissions cannot be tested";
        wrapper = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                   QStringLiteral(TARVO_HOST_BIN)};
    }
    auto runAsReader = [&](const QString& sql) -> HostRun {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable names a folder of the user who started the test, which does not fit the
        // user the program may run as.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        p.setProcessEnvironment(env);
        const QStringList args{QStringLiteral("--db"), dir.path("demo.db"), QStringLiteral("--sql"), sql};
        p.start(wrapper.isEmpty() ? QStringLiteral(TARVO_HOST_BIN) : QStringLiteral("setpriv"), wrapper + args);
        // Also reached when the program could not be started; the code -1 is none of the host's
        // own codes, so the checks fail with the process error as text.
        if (!p.waitForFinished(120000))
            return {-1, {}, p.errorString()};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    const QDir folder(dir.path("."));
    // Name, size and time of change in milliseconds for each file, hidden ones included, so a new,
    // resized or rewritten file changes the list.
    auto state = [&] {
        QStringList files;
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            files << QStringLiteral("%1 %2 %3").arg(info.fileName()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        return files;
    };
    const QStringList before = state();
    // Makes sure that the extra file from the draw exists; otherwise the test would not cover it.
    ASSERT_TRUE(before.join(QLatin1Char('\n')).contains(QStringLiteral("demo.db-seq"))) << before.join(QLatin1Char(' ')).toStdString();
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden))
        QFile::setPermissions(info.filePath(), readOnly);
    // Without write permission on the folder no journal or other file can be created in it. The
    // execute bits stay, since the files cannot be reached without them.
    QFile::setPermissions(folder.absolutePath(), readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);

    const HostRun count = runAsReader(QStringLiteral("select count(*) N from TARVO_FIS.EMPRESA"));
    EXPECT_EQ(count.code, 0) << count.err.toStdString();
    EXPECT_EQ(count.out, QStringLiteral("N\n5\n"));
    // Drawing a value would have to be recorded, so it must fail with a message about read-only
    // use while the plain query above works.
    const HostRun next = runAsReader(QStringLiteral("select TARVO_FIN.SQ_CIDADE.NEXTVAL N from dual"));
    EXPECT_EQ(next.code, 1);
    EXPECT_TRUE(next.err.contains(QStringLiteral("somente para leitura"))) << next.err.toStdString();

    // Gives the owner write access again, without which the files in the folder could not be
    // deleted afterwards.
    QFile::setPermissions(folder.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Changing permissions does not touch a file's modification time, so any difference comes from
    // the runs.
    EXPECT_EQ(state(), before);
}

}  // namespace
