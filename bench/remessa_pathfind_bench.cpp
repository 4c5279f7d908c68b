// "Gerar" of PathFind (layout 3) and of Roadnet (layout 5) over many marked orders, from "Selecionar
// Todos" to the recorded rows, against the same orders and items read by sqlite3 with a plain
// statement and written to a file.
#include "banco_pedidos.h"
#include "motor_sqlite.h"

#include "U_Datamodule_Library.h"
#include "U_IntegracaoPedidosRoteirizacao.h"
#include "library_frame.h"

#include "ui/scripted_dialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QPushButton>
#include <QToolButton>
#include <sqlite3.h>

#include <cstdio>

namespace {

using bench::kEmpresa;
constexpr int kItens = 10;

constexpr auto kBase = R"(
    SELECT P.SEQUENCIAL_PEDIDO, P.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.ENDERECO, C.CIDADE, R.NOME,
           PR.CODIGO_PRODUTO, PR.DESCRICAO, I.QUANTIDADE, I.VALOR_UNITARIO
      FROM TARVO_VEN__PEDIDO P
      LEFT JOIN TARVO_FIN__CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
      LEFT JOIN TARVO_FIN__REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
      JOIN TARVO_VEN__ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
      LEFT JOIN TARVO_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
     WHERE P.CODIGO_EMPRESA = ?1
       AND P.SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM TARVO_VEN__PEDIDO_INTEGRACAO
                                    WHERE ID_PEDIDO_INTEGRACAO > ?2)
     ORDER BY P.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO)";

// The bench's orders, with the planner's layout and an export folder beside the database.
struct Banco : bench::BancoPedidos {
    QString pasta = dir.filePath(QStringLiteral("remessa"));

    Banco(int pedidos, int layout) : BancoPedidos(pedidos, kItens, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), layout}}) {
        sessao->execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = :PASTA "
                                       "WHERE CODIGO_EMPRESA = 1"),
                        {{QStringLiteral("PASTA"), pasta}});
    }
    // Back to no order handed over and no file written.
    void desfaz() {
        sessao->execute(QStringLiteral("DELETE FROM TARVO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO >= 100000"));
        QDir(pasta).removeRecursively();
    }
};

struct Leitura {
    double segundos;
    qint64 linhas, pedidos;
};

// The baseline: the orders the run handed over (integration rows after `desde`) with their items,
// read and written as text lines.
Leitura base(const Banco& banco, qint64 desde) {
    bench::MotorSqlite m(banco.arquivo.toStdString());
    bench::MotorSqlite::Comando stmt(m, kBase);
    QElapsedTimer t;
    t.start();
    sqlite3_bind_int(stmt.stmt(), 1, kEmpresa);
    sqlite3_bind_int64(stmt.stmt(), 2, desde);
    FILE* f = std::fopen(banco.dir.filePath(QStringLiteral("base.txt")).toUtf8().constData(), "wb");
    if (!f)
        throw std::runtime_error("base.txt");
    qint64 linhas = 0, pedidos = 0, anterior = -1;
    while (stmt.linha()) {
        const qint64 pedido = sqlite3_column_int64(stmt.stmt(), 0);
        pedidos += pedido != anterior;
        anterior = pedido;
        for (int c = 0, n = sqlite3_column_count(stmt.stmt()); c < n; ++c) {
            const auto* texto = sqlite3_column_text(stmt.stmt(), c);
            std::fprintf(f, "%-20s", texto ? reinterpret_cast<const char*>(texto) : "");
        }
        std::fputs("\r\n", f);
        ++linhas;
    }
    std::fclose(f);
    return {t.nsecsElapsed() / 1e9, linhas, pedidos};
}

// The lines of the order file the run wrote under the export folder: one per order, its items on
// the same line.
qint64 linhasPedidos(const Banco& banco) {
    QStringList arquivos;
    for (QDirIterator it(banco.pasta, {QStringLiteral("REMESSA_PEDIDO*")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        arquivos << it.next();
    if (arquivos.size() != 1)
        return -1;
    QFile f(arquivos.first());
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().count("\r\n");
}

// range(0): the orders; range(1): 0 when the order category asks for no registry check, so no
// order goes to SEFAZ; range(2): the layout.
void BM_Gerar(benchmark::State& state) {
    Banco banco(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    if (state.range(1) == 0)
        banco.sessao->execute(QStringLiteral("UPDATE TARVO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 0"));
    InicializaBiblioteca();
    DBSyncBiblioteca(banco.sessao.get());
    banco.sessao->execute(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(1); END;"));
    {
        platform::ui::ScriptedDialogService dialogos;
        platform::ui::ScopedDialogs escopo(dialogos);
        TF_IntegracaoPedidosRoteirizacao tela;
        tela.show();
        double nosso = 0, bare = 0;
        qint64 registrados = 0, lidas = 0;
        for (auto _ : state) {
            banco.desfaz();
            const qint64 desde =
                banco.sessao->scalar(QStringLiteral("SELECT NVL(MAX(ID_PEDIDO_INTEGRACAO), 0) FROM TARVO_VEN.PEDIDO_INTEGRACAO"))
                    .toLongLong();
            tela.B_Localizar->click();
            dialogos.enqueue(QStringLiteral("Yes"));
            QElapsedTimer t;
            t.start();
            tela.b_SelecionarTodos->click();
            tela.B_Gerar->click();
            const double s = t.nsecsElapsed() / 1e9;
            state.SetIterationTime(s);
            nosso += s;
            registrados = banco.sessao
                              ->scalar(QStringLiteral("SELECT COUNT(*) FROM TARVO_VEN.PEDIDO_INTEGRACAO "
                                                      "WHERE ID_PEDIDO_INTEGRACAO > :D"),
                                       {{QStringLiteral("D"), desde}})
                              .toLongLong();
            const qint64 escritas = state.range(2) == 3 ? linhasPedidos(banco) : registrados;
            Leitura b{};
            try {
                b = base(banco, desde);
            } catch (const std::exception& e) {
                state.SkipWithError(e.what());
                break;
            }
            bare += b.segundos;
            lidas = b.linhas;
            // Every bench order with its items, and the same orders on both sides.
            if (registrados < state.range(0) || escritas != registrados || b.pedidos != registrados ||
                b.linhas < state.range(0) * kItens) {
                const std::string texto = "a geração e a base não trataram os mesmos pedidos e itens: " +
                                          std::to_string(registrados) + " registrados, " + std::to_string(escritas) +
                                          " linhas de pedido, " + std::to_string(b.pedidos) + " pedidos e " +
                                          std::to_string(b.linhas) + " itens na base";
                state.SkipWithError(texto.c_str());
                break;
            }
        }
        state.counters["pedidos"] = static_cast<double>(registrados);
        state.counters["itens_base"] = static_cast<double>(lidas);
        state.counters["razao_sobre_sqlite3"] = bare > 0 ? nosso / bare : 0;
    }
    LibExitBiblioteca();
}
BENCHMARK(BM_Gerar)
    ->ArgNames({"pedidos", "consulta", "layout"})
    ->Args({10000, 1, 3})
    ->Args({10000, 0, 3})
    ->Args({10000, 0, 5})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::rodaBenchmarks(argc, argv); }
