// The PathFind return import of 10,000 orders in 500 routes (the argument; 20 orders each), with every check, against bare sqlite3
// inserts and updates of the same rows (return, loading lists, links, orders) on the same file.
#include "support/parametros.h"
#include "routing/retorno_arquivos.h"

#include "U_Datamodule_Library.h"
#include "library_frame.h"
#include "retorno_pathfind.h"

#include "db/session.h"
#include "host/host_database.h"
#include "ui/dialogs.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kEmpresa = 1;
constexpr int kPorRota = 20;
constexpr qint64 kPrimeiroPedido = 200000;

struct Banco {
    int rotas;
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("bench.db"));
    QString retorno = dir.filePath(QStringLiteral("retorno.txt"));
    std::unique_ptr<platform::db::Session> sessao;

    explicit Banco(int rotas_) : rotas(rotas_) {
        sessao = host::openSession(arquivo);
        host::installSchema(*sessao);
        host::installDemoData(*sessao);
        testsupport::gravaParametros(*sessao, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 3}});
        QStringList linhas;
        sessao->begin();
        for (int r = 0; r < rotas; ++r) {
            linhas << testrouting::cabecalho(QStringLiteral("NKT-4521"), QStringLiteral("125.5"), QStringLiteral("0"));
            for (int k = 0; k < kPorRota; ++k) {
                const qint64 pedido = kPrimeiroPedido + r * kPorRota + k;
                sessao->execute(QStringLiteral("INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                                               "SITUACAO, FECHADO) VALUES (:P, 1, 101, 'A', 1)"),
                                {{QStringLiteral("P"), pedido}});
                linhas << testrouting::pedidoClassico(QStringLiteral("NKT-4521"), k + 1, pedido);
            }
        }
        sessao->commit();
        testrouting::gravaArquivoRetorno(retorno, linhas);
    }
};

// The same rows written by sqlite3 in one transaction, then rolled back.
class Base {
public:
    Base(const QString& arquivo, int rotas) : rotas_(rotas) { sqlite3_open(arquivo.toUtf8().constData(), &db_); }
    ~Base() { sqlite3_close(db_); }
    void grava() {
        exec("BEGIN");
        sqlite3_stmt* retorno = prepara("INSERT INTO TARVO_VEN__RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
                                        "DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO) VALUES (999999, 1, '2026-12-16 14:30:05', "
                                        "'retorno.txt', 'F')");
        sqlite3_step(retorno);
        sqlite3_finalize(retorno);
        sqlite3_stmt* romaneio = prepara(
            "INSERT INTO TARVO_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, TIPO_TRANSPORTE, LIBERADO, "
            "FRETE, KM_FINAL, KM_INICIAL, VALOR_PEDAGIO, CODIGO_VEICULO, USUARIO_VISTO) VALUES (?1, 1, '2026-12-16 14:30:05', "
            "'2026-12-16 14:30:05', 'PR', 1, 'E', 125.5, 0, 0, 1, 'TARVO')");
        sqlite3_stmt* vinculo = prepara("INSERT INTO TARVO_VEN__RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
                                        "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO) "
                                        "VALUES (?1, 999999, 1, 'NKT-4521', ?2, ?3)");
        sqlite3_stmt* pedido = prepara("UPDATE TARVO_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = ?1, USUARIO_INCLUSAO_ROMANEIO = "
                                       "'TARVO', DATA_INCLUSAO_ROMANEIO = '2026-12-16 14:30:05', ORDEM_CARREGAMENTO = ?2 "
                                       "WHERE SEQUENCIAL_PEDIDO = ?3");
        for (int r = 0; r < rotas_; ++r) {
            passo(romaneio, {900000 + r});
            for (int k = 0; k < kPorRota; ++k) {
                const qint64 p = kPrimeiroPedido + r * kPorRota + k;
                passo(vinculo, {p, k + 1, p});
                passo(pedido, {900000 + r, k + 1, p});
            }
        }
        for (auto* s : {romaneio, vinculo, pedido})
            sqlite3_finalize(s);
        exec("ROLLBACK");
    }

private:
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepara(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        return s;
    }
    static void passo(sqlite3_stmt* s, std::initializer_list<qint64> valores) {
        sqlite3_reset(s);
        int i = 1;
        for (const qint64 v : valores)
            sqlite3_bind_int64(s, i++, v);
        sqlite3_step(s);
    }
    int rotas_;
    sqlite3* db_ = nullptr;
};

void BM_RetornoPathFind(benchmark::State& state) {
    Banco banco(static_cast<int>(state.range(0)));
    InicializaBiblioteca();
    DBSyncBiblioteca(banco.sessao.get());
    {
        platform::ui::ScriptedDialogService dialogos;
        platform::ui::ScopedDialogs escopo{dialogos};
        Base base(banco.arquivo, banco.rotas);
        double nosso = 0, bare = 0;
        for (auto _ : state) {
            ImportadorPathFind importador;
            importador.idTipoDespesaPedagio = 0;
            // An outer transaction, rolled back, so each round finds the orders free again.
            banco.sessao->begin();
            QElapsedTimer t;
            t.start();
            const double id = importador.processaRetorno(banco.retorno, kEmpresa);
            const double s = t.nsecsElapsed() / 1e9;
            banco.sessao->rollback();
            if (id <= 0)
                state.SkipWithError("a importação não terminou limpa");
            state.SetIterationTime(s);
            nosso += s;
            t.restart();
            base.grava();
            bare += t.nsecsElapsed() / 1e9;
        }
        state.counters["pedidos"] = banco.rotas * kPorRota;
        state.counters["razao_sobre_sqlite3"] = bare > 0 ? nosso / bare : 0;
    }
    LibExitBiblioteca();
}
BENCHMARK(BM_RetornoPathFind)->Arg(25)->Arg(500)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
