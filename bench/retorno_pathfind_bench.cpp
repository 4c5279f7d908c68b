// The PathFind return import of 10,000 orders in 500 routes (the argument; 20 orders each), with every check, against
// sqlite3 writing the same rows (the return and its file, the loading lists, the links, the orders and their loading
// order) in one transaction. Each side starts from its own copy of one prepared file and commits; afterwards both
// files must hold the same rows, or the run fails.
#include "banco_pedidos.h"
#include "motor_sqlite.h"
#include "support/parametros.h"
#include "routing/retorno_arquivos.h"

#include "U_Datamodule_Library.h"
#include "library_frame.h"
#include "retorno_pathfind.h"

#include "core/clock.h"
#include "db/session.h"
#include "host/host_database.h"
#include "ui/dialogs.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

constexpr int kEmpresa = 1;
// With 500 routes this makes 10,000 orders, numbered 200000 to 209999.
constexpr int kPorRota = 20;
// The checks in resume repeat this number as a literal to tell the bench's orders from the demo
// data, so the two must change together.
constexpr qint64 kPrimeiroPedido = 200000;

// The prepared file: the demo data, the pending orders and the planner's answer for them.
struct Modelo {
    int rotas;
    // Declared before the paths, whose initialisers call dir.filePath. The folder and all copies
    // in it vanish with the Modelo.
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("modelo.db"));
    QString retorno = dir.filePath(QStringLiteral("retorno.txt"));
    // The bytes of the return file, which the baseline stores as the blob of its return row.
    QByteArray conteudo;

    // The session is local, so it is released before copia duplicates the file.
    explicit Modelo(int rotas_) : rotas(rotas_) {
        const auto sessao = host::openSession(arquivo);
        host::installSchema(*sessao);
        host::installDemoData(*sessao);
        testsupport::gravaParametros(*sessao, kEmpresa, {{QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 3}});
        QStringList linhas;
        sessao->begin();
        for (int r = 0; r < rotas; ++r) {
            // One header per route, followed by its orders. The plate and the 125.5 come back in
            // the baseline's rows and in the checks of resume, so a change here has to be made
            // there too.
            linhas << testrouting::cabecalho(QStringLiteral("NKT-4521"), QStringLiteral("125.5"), QStringLiteral("0"));
            for (int k = 0; k < kPorRota; ++k) {
                // Route 2, position 3 gives 200000 + 2 * 20 + 3 = 200043. The baseline uses the
                // same formula to find the order again.
                const qint64 pedido = kPrimeiroPedido + r * kPorRota + k;
                sessao->execute(QStringLiteral("INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                                               "SITUACAO, FECHADO) VALUES (:P, 1, 101, 'A', 1)"),
                                {{QStringLiteral("P"), pedido}});
                // Positions in the file count from 1, so each route holds 1 to 20.
                linhas << testrouting::pedidoClassico(QStringLiteral("NKT-4521"), k + 1, pedido);
            }
        }
        sessao->commit();
        conteudo = testrouting::gravaArquivoRetorno(retorno, linhas);
    }
    // A fresh copy of the prepared file, with the files the database keeps beside it (its sequences).
    QString copia(const QString& nome) const {
        const QString destino = dir.filePath(nome);
        const QDir pasta(dir.path());
        // QFile::copy refuses to overwrite, so what the last iteration left under this name, side
        // files included, is removed first. No session may still be open on it.
        for (const QString& f : pasta.entryList({nome + QLatin1Char('*')}, QDir::Files))
            QFile::remove(pasta.filePath(f));
        // The ending is carried over to the new name: for nosso.db, a file `modelo.db-x` becomes
        // `nosso.db-x`.
        for (const QString& f : pasta.entryList({QStringLiteral("modelo.db*")}, QDir::Files))
            QFile::copy(pasta.filePath(f), destino + f.mid(QStringLiteral("modelo.db").size()));
        return destino;
    }
};

// What both sides must have written, read back from each file.
using Resumo = std::array<std::int64_t, 8>;

// Compares totals and not ids, because the two sides number their rows differently. With 500
// routes the bench adds 10,000 links, and loading orders summing to 500 * (1 + ... + 20) =
// 105,000. Demo rows do not matter, as both files start with the same ones. BM_RetornoPathFind
// publishes entries 2, 3 and 5 by position, so the order here is fixed.
Resumo resume(const QString& arquivo) {
    // Read straight through sqlite3, where the table a session calls TARVO_VEN.PEDIDO is named
    // TARVO_VEN__PEDIDO.
    bench::MotorSqlite m(arquivo.toStdString());
    return {
        m.inteiro("SELECT COUNT(*) FROM TARVO_VEN__RETORNO_ROTEIRIZADOR WHERE SITUACAO = 'F'"),
        m.inteiro("SELECT SUM(LENGTH(ARQUIVO)) FROM TARVO_VEN__RETORNO_ROTEIRIZADOR"),
        m.inteiro("SELECT COUNT(*) FROM TARVO_VEN__ROMANEIO WHERE KM_FINAL = 125.5 AND CODIGO_VEICULO = 1"),
        m.inteiro("SELECT COUNT(*) FROM TARVO_VEN__RETORNO_ROTEIRIZADOR_PEDIDO WHERE PLACA = 'NKT-4521'"),
        m.inteiro("SELECT SUM(ORDEM_CARREGAMENTO) FROM TARVO_VEN__RETORNO_ROTEIRIZADOR_PEDIDO"),
        m.inteiro("SELECT COUNT(*) FROM TARVO_VEN__PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NOT NULL "
                  "AND DATA_INCLUSAO_ROMANEIO IS NOT NULL AND USUARIO_INCLUSAO_ROMANEIO IS NOT NULL"),
        m.inteiro("SELECT SUM(ORDEM_CARREGAMENTO) FROM TARVO_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO >= 200000"),
        m.inteiro("SELECT COUNT(DISTINCT SEQUENCIAL_ROMANEIO) FROM TARVO_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO >= 200000"),
    };
}

// The loading order numbered 1..n, by the latest return row of each order: the statement the import runs per list.
constexpr auto kNumeraPedidos = R"(
    UPDATE TARVO_VEN__PEDIDO
       SET ORDEM_CARREGAMENTO =
           (SELECT X.ORDEM
              FROM (SELECT Q.SEQUENCIAL_PEDIDO,
                           ROW_NUMBER() OVER (ORDER BY COALESCE(Q.POSICAO, 999999), Q.SEQUENCIAL_PEDIDO) ORDEM
                      FROM (SELECT P.SEQUENCIAL_PEDIDO,
                                   (SELECT MAX(R.ORDEM_CARREGAMENTO)
                                      FROM TARVO_VEN__RETORNO_ROTEIRIZADOR_PEDIDO R
                                     WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                                       AND R.ID_RETORNO_ROTEIRIZADOR_PEDIDO =
                                           (SELECT MAX(U.ID_RETORNO_ROTEIRIZADOR_PEDIDO)
                                              FROM TARVO_VEN__RETORNO_ROTEIRIZADOR_PEDIDO U
                                             WHERE U.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) POSICAO
                              FROM TARVO_VEN__PEDIDO P
                             WHERE P.SEQUENCIAL_ROMANEIO = ?1) Q) X
             WHERE X.SEQUENCIAL_PEDIDO = TARVO_VEN__PEDIDO.SEQUENCIAL_PEDIDO)
     WHERE SEQUENCIAL_ROMANEIO = ?1)";

// The same rows written by sqlite3 in one transaction; gives the seconds taken.
double base(const Modelo& modelo, const QString& arquivo) {
    bench::MotorSqlite m(arquivo.toStdString());
    // Opening the database is left out of the time; preparing the statements and the commit are in
    // it.
    QElapsedTimer t;
    t.start();
    m.exec("BEGIN");
    {
        // The fixed id 999999 ties together this row, the links and the later update that stores
        // the file. The date is the moment at which BM_RetornoPathFind fixes the clock.
        bench::MotorSqlite::Comando retorno(m, "INSERT INTO TARVO_VEN__RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, "
                                               "CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO) VALUES (999999, 1, "
                                               "'2026-12-16 14:30:05', 'retorno.txt', 'F')");
        retorno.passo();
        // Only the id varies. KM_FINAL 125.5 and CODIGO_VEICULO 1 are what resume looks for in the
        // lists of both sides.
        bench::MotorSqlite::Comando romaneio(
            m, "INSERT INTO TARVO_VEN__ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, EXPORTACAO, "
               "TIPO_TRANSPORTE, EXPEDIDO, LIBERADO, VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, "
               "CODIGO_MODALIDADE_FRETE, FRETE, KM_FINAL, KM_INICIAL, VALE, SOBRA, EM_EXPEDICAO, IMPRESSO_FATURAMENTO, "
               "IMPRESSO_ESTOQUE, NAO_POSSUI_BO, NAO_POSSUI_CHEQUE, PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, "
               "EXPEDICAO_PALM, USUARIO_VISTO, CODIGO_VEICULO, VALOR_PEDAGIO) VALUES (?1, 1, '2026-12-16 14:30:05', "
               "'2026-12-16 14:30:05', 0, 'PR', 0, 1, 0, 'L', 0, '0', 'E', 125.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
               "'TARVO', 1, 0)");
        bench::MotorSqlite::Comando vinculo(
            m, "INSERT INTO TARVO_VEN__RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
               "ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO) "
               "VALUES (?1, 999999, 1, 'NKT-4521', ?2, ?3)");
        bench::MotorSqlite::Comando pedido(
            m, "UPDATE TARVO_VEN__PEDIDO SET SEQUENCIAL_ROMANEIO = ?1, USUARIO_INCLUSAO_ROMANEIO = 'TARVO', "
               "DATA_INCLUSAO_ROMANEIO = '2026-12-16 14:30:05' WHERE SEQUENCIAL_PEDIDO = ?2");
        for (int r = 0; r < modelo.rotas; ++r) {
            // Lists are numbered from 900000, so 500 routes take 900000 to 900499.
            romaneio.passo({900000 + r});
            for (int k = 0; k < kPorRota; ++k) {
                const qint64 p = kPrimeiroPedido + r * kPorRota + k;
                // The order number doubles as the link's id, which is unique because each order is
                // linked once. The first link is {200000, 1, 200000}.
                vinculo.passo({p, k + 1, p});
                pedido.passo({900000 + r, p});
            }
        }
        bench::MotorSqlite::Comando arquivoRetorno(
            m, "UPDATE TARVO_VEN__RETORNO_ROTEIRIZADOR SET ARQUIVO = ?1 WHERE ID_RETORNO_ROTEIRIZADOR = 999999");
        // SQLITE_STATIC makes sqlite3 use the bytes in place, without a copy, so they must stay
        // unchanged until the statement has run; the Modelo outlives it.
        sqlite3_bind_blob(arquivoRetorno.stmt(), 1, modelo.conteudo.constData(), int(modelo.conteudo.size()),
                          SQLITE_STATIC);
        arquivoRetorno.linha();
        // Runs after all links are in, since it takes each order's position from its latest link.
        // Positions 1 to 20 come out as the same ranks; an order without a position would sort
        // last, as 999999.
        bench::MotorSqlite::Comando numera(m, kNumeraPedidos);
        for (int r = 0; r < modelo.rotas; ++r)
            numera.passo({900000 + r});
    }
    // The block above has already destroyed the prepared statements when the transaction commits.
    m.exec("COMMIT");
    return t.nsecsElapsed() / 1e9;
}

void BM_RetornoPathFind(benchmark::State& state) {
    // Built once per benchmark argument and never timed; each iteration works on copies.
    const Modelo modelo(static_cast<int>(state.range(0)));
    // Holds the clock at the date the baseline writes as text. Leaving the loop by a break still
    // reaches the release below.
    platform::Clock::fix(QDateTime(QDate(2026, 12, 16), QTime(14, 30, 5)));
    InicializaBiblioteca();
    double nosso = 0, bare = 0;
    Resumo escrito{}, esperado{};
    for (auto _ : state) {
        {
            // The session lives only in this block, so it is gone before resume opens the same
            // file.
            const auto sessao = host::openSession(modelo.copia(QStringLiteral("nosso.db")));
            DBSyncBiblioteca(sessao.get());
            // Dialogs go to this service, so the import runs unattended and what it showed can be
            // checked afterwards.
            platform::ui::ScriptedDialogService dialogos;
            platform::ui::ScopedDialogs escopo{dialogos};
            ImportadorPathFind importador;
            importador.idTipoDespesaPedagio = 0;
            // Copying the file, opening the session and setting up the dialogs are over before the
            // timer starts.
            QElapsedTimer t;
            t.start();
            const double id = importador.processaRetorno(modelo.retorno, kEmpresa);
            const double s = t.nsecsElapsed() / 1e9;
            // A positive id is not enough: the success message must be the one and only dialog, so
            // an import that also showed a warning does not count as a valid measurement.
            if (id <= 0 || dialogos.shown().size() != 1 ||
                dialogos.texts(QStringLiteral("INFORMATION")) != QStringList{QStringLiteral("Arquivo importado com sucesso!")}) {
                for (const auto& d : dialogos.shown())
                    std::fprintf(stderr, "%s: %s\n", qPrintable(d.kind), qPrintable(d.text));
                state.SkipWithError("a importação não terminou limpa");
                break;
            }
            state.SetIterationTime(s);
            nosso += s;
        }
        try {
            bare += base(modelo, modelo.copia(QStringLiteral("base.db")));
            // The path is asked for directly, because copia would replace the imported file with a
            // fresh one.
            escrito = resume(modelo.dir.filePath(QStringLiteral("nosso.db")));
            esperado = resume(modelo.dir.filePath(QStringLiteral("base.db")));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        // A time is worth comparing only if both sides did the same work, so one differing total
        // ends the run with an error.
        if (escrito != esperado) {
            state.SkipWithError("a importação e a base não gravaram as mesmas linhas");
            break;
        }
    }
    platform::Clock::release();
    state.counters["pedidos"] = static_cast<double>(escrito[5]);
    state.counters["vinculos"] = static_cast<double>(escrito[3]);
    state.counters["romaneios"] = static_cast<double>(escrito[2]);
    // Total import time over total baseline time, so 6 s against 2 s gives 3. It is 0 when no
    // baseline was timed.
    state.counters["razao_sobre_sqlite3"] = bare > 0 ? nosso / bare : 0;
    LibExitBiblioteca();
}
// 25 routes are 500 orders and 500 routes are 10,000, which shows how the cost grows with the
// size.
BENCHMARK(BM_RetornoPathFind)->Arg(25)->Arg(500)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::rodaBenchmarks(argc, argv); }
