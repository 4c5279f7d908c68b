// The sales-parameter list opened with every display column over 50 parameter rows, against the
// same rows and the company name read by sqlite3 directly (no display column, no host function).
#include "banco_pedidos.h"

#include "catalogo_parametros.h"
#include "db/query.h"
#include "db/session.h"
#include "host/host_database.h"
#include "host/user_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLinhas = 50;

constexpr auto kBase = R"(
    SELECT P.*, E.RAZAO_SOCIAL
      FROM TARVO_VEN__PARAMETROS P
      JOIN TARVO_FIS__EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
     ORDER BY P.CODIGO_EMPRESA)";

// The demo database with companies up to `kLinhas`, each with a parameter row, all allowed to
// the session's user.
struct Banco {
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("bench.db"));
    std::unique_ptr<platform::db::Session> sessao;

    Banco() {
        sessao = host::openSession(arquivo);
        host::installSchema(*sessao);
        host::installDemoData(*sessao);
        sessao->begin();
        QList<int> empresas;
        for (int e = 1; e <= kLinhas; ++e) {
            empresas << e;
            if (sessao->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E"),
                               {{QStringLiteral("E"), e}})
                    .toInt() == 0)
                sessao->execute(QStringLiteral("INSERT INTO TARVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:E, :R)"),
                                {{QStringLiteral("E"), e}, {QStringLiteral("R"), QStringLiteral("EMPRESA %1").arg(e)}});
            testsupport::gravaParametros(*sessao, e,
                                         {{QStringLiteral("CATEGORIA_TRANSFERENCIA"), 1},
                                          {QStringLiteral("ALMOXARIFADO_PRODUTO_1"), 1 + e % 3},
                                          {QStringLiteral("NUMERO_JOB_PONTUALIDADE"), 57},
                                          {QStringLiteral("MULTICTE_CONTA_CONTABIL"), QStringLiteral("4.1.2.05")}});
        }
        host::users::defineEmpresas(*sessao, sessao->scalar(QStringLiteral("SELECT USER FROM DUAL")).toString(), empresas);
        sessao->commit();
    }
};

void BM_ListaParametros(benchmark::State& state) {
    Banco banco;
    platform::db::Query lista(banco.sessao.get(), catalogo_parametros::sqlConsulta());
    bench::LeituraSqlite base(banco.arquivo, kBase);
    double nosso = 0, bare = 0;
    int linhas = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        lista.Close();
        lista.Open();
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        nosso += s;
        linhas = lista.RecordCount();
        t.restart();
        const int linhasBase = base.le();
        bare += t.nsecsElapsed() / 1e9;
        if (linhasBase != linhas)
            state.SkipWithError("a baseline lê outro número de linhas");
    }
    state.counters["linhas"] = linhas;
    state.counters["colunas"] = lista.FieldCount();
    state.counters["razao_sobre_sqlite3"] = bare > 0 ? nosso / bare : 0;
}
BENCHMARK(BM_ListaParametros)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::rodaBenchmarks(argc, argv); }
