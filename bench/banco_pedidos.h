#pragma once
// What the benchmarks share: a demo database in a temporary file with many pending orders of
// company 1, the bare baseline read through sqlite3, and the main() that gives them a QApplication.

#include "support/parametros.h"

#include "db/session.h"
#include "host/host_database.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>

#include <memory>

namespace bench {

constexpr int kEmpresa = 1;

// `pedidos` more closed orders of company 1 from number 100000 on, issued 01/12/2026 to 14/12/2026,
// `itens` items each; the parameter row over the default one with `parametros`.
struct BancoPedidos {
    QTemporaryDir dir;
    QString arquivo = dir.filePath(QStringLiteral("bench.db"));
    std::unique_ptr<platform::db::Session> sessao;

    BancoPedidos(int pedidos, int itens, const QMap<QString, QVariant>& parametros) {
        sessao = host::openSession(arquivo);
        host::installSchema(*sessao);
        host::installDemoData(*sessao);
        testsupport::gravaParametros(*sessao, kEmpresa, parametros);
        sessao->begin();
        const int clientes[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111};
        for (int i = 0; i < pedidos; ++i) {
            const int pedido = 100000 + i;
            sessao->execute(QStringLiteral("INSERT INTO TARVO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                                           "SEQUENCIAL_LOCAL_ENTREGA, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, "
                                           "DATA_EMISSAO, SITUACAO, FECHADO) VALUES (:P, 1, :C, :L, 1, 1, :D, 'A', 1)"),
                            {{QStringLiteral("P"), pedido},
                             {QStringLiteral("C"), clientes[i % 11]},
                             {QStringLiteral("L"), i % 7 == 0 && clientes[i % 11] == 101 ? QVariant(1) : QVariant()},
                             {QStringLiteral("D"), QDateTime(QDate(2026, 12, 1).addDays(i % 14), QTime(0, 0))}});
            for (int k = 0; k < itens; ++k)
                sessao->execute(QStringLiteral("INSERT INTO TARVO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                                               "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) "
                                               "VALUES (:I, :P, :PR, :Q, 12.5, :T, 0)"),
                                {{QStringLiteral("I"), pedido * 100 + k},
                                 {QStringLiteral("P"), pedido},
                                 {QStringLiteral("PR"), 1 + (i + k) % 9},
                                 {QStringLiteral("Q"), 5 + k},
                                 {QStringLiteral("T"), k % 2 ? QStringLiteral("U") : QStringLiteral("KG")}});
        }
        sessao->commit();
    }
};

// The bare baseline: one statement on the file read through sqlite3 itself, every column of every
// row; `parametros` binds its values before each reading.
class LeituraSqlite {
public:
    LeituraSqlite(const QString& arquivo, const char* sql) {
        sqlite3_open_v2(arquivo.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr);
    }
    ~LeituraSqlite() {
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }
    LeituraSqlite(const LeituraSqlite&) = delete;
    LeituraSqlite& operator=(const LeituraSqlite&) = delete;

    int le(const std::function<void(sqlite3_stmt*)>& parametros = {}) {
        sqlite3_reset(stmt_);
        if (parametros)
            parametros(stmt_);
        int linhas = 0;
        while (sqlite3_step(stmt_) == SQLITE_ROW) {
            for (int c = 0, n = sqlite3_column_count(stmt_); c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt_, c));
            ++linhas;
        }
        return linhas;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// The console's table, noting whether any benchmark stopped on an error.
class ReporterErros : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            erro = erro || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
    bool erro = false;
};

// Fails when any benchmark (its path or its baseline) stopped on an error.
inline int rodaBenchmarks(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ReporterErros reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.erro ? 1 : 0;
}

}  // namespace bench
