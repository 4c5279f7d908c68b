// The bridge's cost: each statement through Session against the same plain SQL through the engine's
// C API, on one file of 200,000 rows. Prints the ratio of each pair after the benchmark's own table.
#include "db/session.h"
#include "motor_sqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Times each statement pair in kPairs on both sides of one database file and prints how many times
// longer Session takes than the bare engine. main creates and fills the file, has sameResults run
// every pair once on each side, and registers the benchmarks only if the results agree. The path
// reaches all of these functions through g_file, so it must be set first. Inserts are rolled back
// wherever they run, so every iteration starts from the same tables.
constexpr int kRows = 200000;

using platform::db::Session;

// `name` is also the key that ties a pair together: it prefixes both registered benchmarks and the
// lookups in main, so it must be unique. An insert is recognised by its text starting with INSERT,
// so no blank or comment may come before that word.
struct Pair {
    const char* name;
    const char* bridged;  // the host's dialect, through Session
    const char* plain;    // the same statement as the engine runs it
};

// The filter-and-order query, the functions in WHERE, and the INSERT ... SELECT.
const Pair kPairs[] = {
    {"filter_order",
     R"(SELECT ID, NVL(NOME, '-') NOME, TO_CHAR(DATA, 'DD/MM/YYYY') DIA, DECODE(SITUACAO, 1, 'ATIVO', 'INATIVO') SITUACAO,
               VALOR FROM TARVO_VEN.BENCH WHERE VALOR > 250 ORDER BY DATA DESC, ID)",
     R"(SELECT ID, COALESCE(NOME, '-') NOME, strftime('%d/%m/%Y', DATA) DIA,
               CASE SITUACAO WHEN 1 THEN 'ATIVO' ELSE 'INATIVO' END SITUACAO,
               VALOR FROM TARVO_VEN__BENCH WHERE VALOR > 250 ORDER BY DATA DESC NULLS FIRST, ID NULLS LAST)"},
    {"functions_in_where",
     R"(SELECT COUNT(*) FROM TARVO_VEN.BENCH WHERE NVL(NOME, 'X') <> 'X' AND TO_CHAR(DATA, 'YYYY') = '2024'
               AND DECODE(SITUACAO, 1, 1, 0) = 1 AND VALOR + 10 > 20)",
     R"(SELECT COUNT(*) FROM TARVO_VEN__BENCH WHERE COALESCE(NOME, 'X') <> 'X' AND strftime('%Y', DATA) = '2024'
               AND CASE SITUACAO WHEN 1 THEN 1 ELSE 0 END = 1 AND VALOR + 10 > 20)"},
    {"insert_select",
     R"(INSERT INTO TARVO_VEN.BENCH_COPIA (ID, NOME, DATA, SITUACAO, VALOR)
               SELECT ID, NOME, DATA, SITUACAO, VALOR * 2 FROM TARVO_VEN.BENCH)",
     R"(INSERT INTO TARVO_VEN__BENCH_COPIA (ID, NOME, DATA, SITUACAO, VALOR)
               SELECT ID, NOME, DATA, SITUACAO, VALOR * 2 FROM TARVO_VEN__BENCH)"},
    // Oracle's LIKE is case-sensitive: the engine's GLOB is its plain form.
    {"like_in_where",
     R"(SELECT ID, NOME FROM TARVO_VEN.BENCH WHERE NVL(NOME, '-') LIKE 'N%5')",
     R"(SELECT ID, NOME FROM TARVO_VEN__BENCH WHERE COALESCE(NOME, '-') GLOB 'N*5')"},
};

// The most each pair may take over the plain form.
double limitOf(const Pair& pair) { return std::string(pair.name) == "like_in_where" ? 2.0 : 0; }

QString g_file;

// The tables are created through Session in the host's dialect, where TARVO_VEN.BENCH becomes
// TARVO_VEN__BENCH, the name the fill and the plain statements use.
void makeTable(const QString& file) {
    Session db(file);
    db.runScript(QStringLiteral(R"(
        CREATE TABLE TARVO_VEN.BENCH (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), DATA DATE,
                                      SITUACAO NUMBER(1), VALOR NUMBER(15,2));
        CREATE TABLE TARVO_VEN.BENCH_COPIA (ID NUMBER(10), NOME VARCHAR2(60), DATA DATE,
                                            SITUACAO NUMBER(1), VALOR NUMBER(15,2));
    )"));
    // The rows straight through the engine, in the storage form: the set-up is not what is measured.
    bench::MotorSqlite engine(file.toStdString());
    // N counts from 1 to kRows. Row 10 gets a null NOME, DATA 2023-01-11 22:10:00 (10 days, 70 %
    // 24 hours, 130 % 60 minutes), SITUACAO 1 and VALOR 0.10. Dividing by 100.0 keeps the cents,
    // which an integer division would drop. VALOR > 250 then keeps 149,998 rows, and LIKE 'N%5'
    // keeps the 20,000 whose number ends in 5.
    const std::string fill = "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
                             std::to_string(kRows) + R"()
        INSERT INTO TARVO_VEN__BENCH (ID, NOME, DATA, SITUACAO, VALOR)
        SELECT I, CASE WHEN I % 10 = 0 THEN NULL ELSE 'Nome ' || I END,
               strftime('%Y-%m-%d %H:%M:%S', '2023-01-01', '+' || (I % 700) || ' days',
                        '+' || ((I * 7) % 24) || ' hours', '+' || ((I * 13) % 60) || ' minutes'),
               CASE WHEN I % 3 = 0 THEN 0 ELSE 1 END, (I % 100000) / 100.0
          FROM N)";
    engine.exec(fill.c_str());
}

// The connection is opened before the loop, so opening it is not timed.
void throughSession(benchmark::State& state, const Pair& pair) {
    Session db(g_file);
    const QString sql = QString::fromUtf8(pair.bridged);
    for (auto _ : state) {
        // The begin and rollback are timed too, as they are in throughEngine, and they keep
        // BENCH_COPIA from growing between iterations.
        if (sql.startsWith(QLatin1String("INSERT"))) {
            db.begin();
            benchmark::DoNotOptimize(db.execute(sql));
            db.rollback();
        } else {
            std::size_t cells = 0;
            db.walk(sql, {}, [](const QList<platform::db::Column>&) {},
                    [&](const QVariantList& row) { cells += row.size(); });
            benchmark::DoNotOptimize(cells);
        }
    }
}

// Prepares and finalizes the statement in every iteration, so the plain side's time includes
// parsing and planning the SQL.
void throughEngine(benchmark::State& state, const Pair& pair) {
    bench::MotorSqlite engine(g_file.toStdString());
    sqlite3* db = engine.db();
    const bool insert = std::string(pair.plain).find("INSERT") == 0;
    for (auto _ : state) {
        if (insert)
            engine.exec("BEGIN");
        sqlite3_stmt* stmt = nullptr;
        // A failed prepare leaves `stmt` null, so there is nothing to finalize. A transaction
        // still open after the break ends when `engine` closes its connection.
        if (sqlite3_prepare_v2(db, pair.plain, -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        std::size_t bytes = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The text must be asked for before the bytes: it converts a number or date cell
                // to text, and sqlite3_column_bytes then gives the length of that text.
                sqlite3_column_text(stmt, c);
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
            }
        // Finalized before `rc` is looked at, so the error path releases the statement too; the
        // connection still holds the message.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        benchmark::DoNotOptimize(bytes);
        if (insert)
            engine.exec("ROLLBACK");
    }
}

// Both forms give as many rows (or change as many), with the same sum of the first column, before
// anything is timed; an error of either side ends the run.
bool sameResults() {
    Session session(g_file);
    bench::MotorSqlite engine(g_file.toStdString());
    bool same = true;
    for (const Pair& pair : kPairs) {
        const QString sql = QString::fromUtf8(pair.bridged);
        const bool insert = sql.startsWith(QLatin1String("INSERT"));
        // The sums tell results apart when row counts can't: functions_in_where gives one row on
        // each side, and its first column is the count itself. For an insert both sums stay 0 and
        // only the changed rows are compared.
        qint64 bridged = 0, bridgedSum = 0, plain = 0, plainSum = 0;
        session.begin();
        if (insert)
            bridged = session.execute(sql);
        else
            session.walk(sql, {}, [](const QList<platform::db::Column>&) {}, [&](const QVariantList& row) {
                ++bridged;
                bridgedSum += row.value(0).toLongLong();
            });
        // Must come before the engine's turn: SQLite allows one writer per file, so an insert
        // still pending here would block the engine's.
        session.rollback();
        engine.exec("BEGIN");
        {
            // The inner block finalizes the statement before the ROLLBACK below.
            bench::MotorSqlite::Comando stmt(engine, pair.plain);
            // An INSERT gives no rows: the first call runs it whole and returns false, so its
            // count is taken from sqlite3_changes afterwards.
            while (stmt.linha()) {
                ++plain;
                plainSum += sqlite3_column_int64(stmt.stmt(), 0);
            }
        }
        if (insert)
            plain = sqlite3_changes(engine.db());
        engine.exec("ROLLBACK");
        std::fprintf(stderr, "%s: %lld rows\n", pair.name, static_cast<long long>(bridged));
        if (bridged != plain || bridgedSum != plainSum) {
            std::fprintf(stderr, "%s: %lld rows (sum %lld) through Session, %lld (sum %lld) through the engine\n",
                         pair.name, static_cast<long long>(bridged), static_cast<long long>(bridgedSum),
                         static_cast<long long>(plain), static_cast<long long>(plainSum));
            // The loop goes on, so one run reports every pair that differs.
            same = false;
        }
    }
    return same;
}

// Keeps each run's processor time per iteration to print the ratios: on a shared machine the wall
// clock also counts the other processes.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Both sides are registered in milliseconds, so their quotient has no unit. The key
            // must stay exactly name/session or name/sqlite; options such as Iterations or
            // UseRealTime add a suffix to the name, and main would no longer find it.
            times[run.benchmark_name()] = run.GetAdjustedCPUTime();
            failed = failed || run.error_occurred;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Deletes the folder when main returns, so it has to outlive the benchmarks.
    QTemporaryDir dir;
    g_file = dir.filePath(QStringLiteral("bench.db"));
    std::fprintf(stderr, "Preparing %d rows in %s\n", kRows, qPrintable(g_file));
    try {
        makeTable(g_file);
        if (!sameResults())
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (const Pair& pair : kPairs) {
        benchmark::RegisterBenchmark((std::string(pair.name) + "/session").c_str(), throughSession, pair)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(pair.name) + "/sqlite").c_str(), throughEngine, pair)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nThrough Session over plain SQL on the same file:\n");
    for (const Pair& pair : kPairs) {
        const double session = reporter.times[std::string(pair.name) + "/session"];
        const double plain = reporter.times[std::string(pair.name) + "/sqlite"];
        // A benchmark left out by the command-line filter has no entry, and operator[] gives 0 for
        // it; this skips the pair instead of dividing by zero.
        if (plain <= 0)
            continue;
        const double ratio = session / plain;
        // A limit of 0 means none. For like_in_where, 50 ms over 20 ms prints 2.50 with ", over";
        // the exit code depends on errors alone, not on the ratio.
        if (limitOf(pair) > 0)
            std::printf("ratio %-20s %.2f (at most %.1f%s)\n", pair.name, ratio, limitOf(pair),
                        ratio > limitOf(pair) ? ", over" : "");
        else
            std::printf("ratio %-20s %.2f\n", pair.name, ratio);
    }
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
