// The host program's start-up, `tarvo-host --sql "select 1 x from dual"` on the demo database,
// against a bare Qt program printing the same two lines: whole processes, in turns.
#include "processos.h"

#include "host/host_database.h"

#include <QTemporaryDir>

namespace {

// Measures a complete run of tarvo-host answering a one-row query, each followed by a run of
// qt_minimo, which prints the same text without a database. The demo file is created once, before
// the loop, and stays out of the times. Each turn must end with exit code 0 and the expected
// output on both sides before its times are added to `pares`, which publishes the medians and
// their ratio.
void BM_PartidaHost(benchmark::State& state) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("bench.db"));
    host::createDemoDatabase(arquivo, [](platform::db::Session& sessao) {
        host::installSchema(sessao);
        host::installDemoData(sessao);
    });
    QProcessEnvironment ambiente = bench::ambienteSemTela();
    const QString host = bench::aoLado(QStringLiteral("tarvo-host"));
    const QString minimo = bench::aoLado(QStringLiteral("qt_minimo"));
    const QStringList sql{QStringLiteral("--db"), arquivo, QStringLiteral("--sql"), QStringLiteral("select 1 x from dual")};
    bench::Pares pares;
    for (auto _ : state) {
        const bench::Execucao nossa = bench::executa(host, sql, ambiente);
        const bench::Execucao base = bench::executa(minimo, {}, ambiente);
        if (!nossa.ok())
            return bench::falha(state, QStringLiteral("tarvo-host falhou: ") + QString::fromUtf8(nossa.erro));
        if (!base.ok())
            return bench::falha(state, QStringLiteral("o programa Qt mínimo falhou: ") + QString::fromUtf8(base.erro));
        // The heading is expected in upper case although the query names the column `x`.
        if (nossa.saida != "X\n1\n" || base.saida != nossa.saida)
            return bench::falha(state, QStringLiteral("saídas diferentes: %1 / %2")
                                           .arg(QString::fromUtf8(nossa.saida), QString::fromUtf8(base.saida)));
        state.SetIterationTime(nossa.segundos);
        pares.soma(nossa.segundos, base.segundos);
    }
    state.counters["linhas_host"] = 1;
    state.counters["linhas_qt"] = 1;
    // Times are gathered in seconds and scaled here: a median of 0.12 appears as 120 in host_ms.
    pares.publica(state, "host", "qt", "ms", 1000);
}
BENCHMARK(BM_PartidaHost)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::rodaMedicoes(argc, argv); }
