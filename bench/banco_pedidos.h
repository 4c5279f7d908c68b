#pragma once
// What the benchmarks of the route screen share: a demo database in a temporary file with many
// pending orders of company 1, and the main() that gives them a QApplication.

#include "support/parametros.h"

#include "db/session.h"
#include "host/host_database.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

inline int rodaBenchmarks(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
