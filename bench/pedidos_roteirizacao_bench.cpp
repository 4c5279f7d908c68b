// The pending list of the route screen over many orders, against the same rows read by sqlite3
// directly with an equivalent plain statement (same joins and sums, no host functions).
#include "banco_pedidos.h"

#include "U_Datamodule_Library.h"
#include "library_frame.h"
#include "pedidos_roteirizacao.h"

#include "db/session.h"
#include "host/host_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using bench::kEmpresa;

// The bare baseline: the same orders, clients, places and measures in SQLite's own dialect.
constexpr auto kBase = R"(
    SELECT P.SEQUENCIAL_PEDIDO, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,
           COALESCE(L.ENDERECO, C.ENDERECO), COALESCE(L.BAIRRO, C.BAIRRO, ' '), COALESCE(L.CIDADE, C.CIDADE, ' '),
           R.NOME_FANTASIA, M.TOTAL_QTDE, M.TOTAL_PESO, M.VALOR_TOTAL
      FROM TARVO_VEN__PEDIDO P
      JOIN TARVO_VEN__PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
      JOIN (SELECT I.SEQUENCIAL_PEDIDO,
                   SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE
                            ELSE MAX(I.QUANTIDADE / COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO), 1) END) TOTAL_QTDE,
                   SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * PR.PESO_LIQUIDO ELSE I.QUANTIDADE END) TOTAL_PESO,
                   SUM(ROUND(I.QUANTIDADE * I.VALOR_UNITARIO, 2)) VALOR_TOTAL,
                   SUM(I.ROTULO IS NULL) ITENS_SEM_ROTULO
              FROM TARVO_VEN__ITEM_PEDIDO I
              JOIN TARVO_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
             WHERE I.SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM TARVO_VEN__PEDIDO WHERE CODIGO_EMPRESA = ?1)
             GROUP BY I.SEQUENCIAL_PEDIDO) M ON M.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
      JOIN TARVO_FIN__CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)
      JOIN TARVO_MAT__ESTADO EC ON EC.UF = C.UF
      JOIN TARVO_FIN__REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
      JOIN TARVO_VEN__CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
      LEFT JOIN TARVO_FIN__LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
     WHERE P.CODIGO_EMPRESA = ?1 AND P.FECHADO = 1 AND P.SITUACAO = PA.ROTEIRIZAR_PEDIDOS
       AND P.DATA_EMISSAO BETWEEN ?2 AND ?3 AND COALESCE(P.SITUACAO_SINTEGRA, 'N') <> 'B' AND M.ITENS_SEM_ROTULO > 0
       AND NOT EXISTS (SELECT 1 FROM TARVO_VEN__PEDIDO_INTEGRACAO X WHERE X.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)
     ORDER BY P.SEQUENCIAL_PEDIDO)";

// The demo database with `pedidos` more pending orders of company 1, four items each.
struct Banco : bench::BancoPedidos {
    // BancoPedidos alternates the item units KG, U, KG, U, so four items per order exercise both
    // branches of the quantity and weight sums in kBase.
    explicit Banco(int pedidos) : BancoPedidos(pedidos, 4, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 3}}) {}
};

// One reading of the baseline's rows.
int leBase(bench::LeituraSqlite& base) {
    // `le` resets the statement before calling this, which SQLite requires before values can be
    // bound again. The dates are text in the storage form, so BETWEEN compares them as strings.
    // They must cover the same range that BM_ListaPendentes passes to Localiza, or the row counts
    // would differ; the orders added by the benchmark, issued from 1 to 14 December 2026, fall
    // inside it.
    return base.le([](sqlite3_stmt* stmt) {
        sqlite3_bind_int(stmt, 1, kEmpresa);
        sqlite3_bind_text(stmt, 2, "2026-11-16 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, "2026-12-16 00:00:00", -1, SQLITE_STATIC);
    });
}

void BM_ListaPendentes(benchmark::State& state) {
    Banco banco(static_cast<int>(state.range(0)));
    InicializaBiblioteca();
    // The session stays owned by `banco`, which is declared first and so outlives all use of it
    // here.
    DBSyncBiblioteca(banco.sessao.get());
    {
        // This block destroys `dados` and `base` before LibExitBiblioteca runs below.
        PedidosRoteirizacao dados;
        // Opened and prepared once on its own read-only connection, so the baseline's time covers
        // only resetting, binding and reading the rows.
        bench::LeituraSqlite base(banco.arquivo, kBase);
        double nosso = 0, bare = 0;
        int linhas = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            dados.Localiza(ListaPedidos::Pendentes, kEmpresa, QDate(2026, 11, 16), QDate(2026, 12, 16));
            // Taken right after Localiza returns, so neither RecordCount nor the baseline's
            // reading counts as our time.
            const double s = t.nsecsElapsed() / 1e9;
            state.SetIterationTime(s);
            nosso += s;
            linhas = dados.Q_Pedidos.RecordCount();
            t.restart();
            const int linhasBase = leBase(base);
            bare += t.nsecsElapsed() / 1e9;
            // Only the number of rows is compared, not their contents.
            if (linhasBase != linhas)
                state.SkipWithError("a baseline lê outro número de linhas");
        }
        state.counters["linhas"] = linhas;
        // A ratio of total times over all the turns, not of medians: 0.30 s against 0.10 s gives
        // 3. It is 0 when no baseline time was gathered.
        state.counters["razao_sobre_sqlite3"] = bare > 0 ? nosso / bare : 0;
    }
    LibExitBiblioteca();
}
// The arguments are the orders added to the demo data. No iteration count is fixed, so the library
// chooses it from the times given to SetIterationTime.
BENCHMARK(BM_ListaPendentes)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::rodaBenchmarks(argc, argv); }
