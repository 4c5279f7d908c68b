/*
 * Records which orders and clients were handed over, and fills the IN-list keys from the marked
 * rows of a list. For a file, gravaEmLote runs over the entries in one transaction, and each entry
 * goes through upsert, which updates its row or inserts one. Orders sent through the API take a
 * separate path that looks at the stored row first. The key functions share preenche and touch
 * neither of the two tables.
 */
#include "integracao_registros.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"
#include "transacao_propria.h"

#include "core/error.h"
#include "text/number_format.h"

#include <initializer_list>
#include <utility>

namespace {

// Keyed by the order, not by the row's id. The number of rows it changes tells upsert whether an
// insert is needed.
constexpr auto kAtualizaPedido = R"(
    UPDATE TARVO_VEN.PEDIDO_INTEGRACAO
       SET SITUACAO_PEDIDO = :SITUACAO_PEDIDO,
           SITUACAO_INTEGRACAO = :SITUACAO_INTEGRACAO,
           NOME_ARQUIVO = :NOME_ARQUIVO
     WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// Shared by upsert and marcaPedidoIntegradoApi, so a new parameter here has to be set in both.
constexpr auto kInserePedido = R"(
    INSERT INTO TARVO_VEN.PEDIDO_INTEGRACAO
           (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO)
    VALUES (:ID, :SEQUENCIAL_PEDIDO, :SITUACAO_PEDIDO, :SITUACAO_INTEGRACAO, :NOME_ARQUIVO))";

constexpr auto kAtualizaCliente = R"(
    UPDATE TARVO_VEN.CLIENTE_INTEGRACAO
       SET SITUACAO_INTEGRACAO = :SITUACAO_INTEGRACAO,
           NOME_ARQUIVO = :NOME_ARQUIVO
     WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE)";

constexpr auto kInsereCliente = R"(
    INSERT INTO TARVO_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, SITUACAO_INTEGRACAO, NOME_ARQUIVO)
    VALUES (:ID, :CODIGO_CLIENTE, :SITUACAO_INTEGRACAO, :NOME_ARQUIVO))";

// The order by id makes the choice definite if an order has several rows: marcaPedidoIntegradoApi
// looks at the one with the lowest id.
constexpr auto kPedidoIntegracao = R"(
    SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_INTEGRACAO
      FROM TARVO_VEN.PEDIDO_INTEGRACAO
     WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
     ORDER BY ID_PEDIDO_INTEGRACAO)";

// Changes one row by its id and leaves SITUACAO_PEDIDO and NOME_ARQUIVO as the earlier hand-over
// set them.
constexpr auto kPedidoIntegradoApi = R"(
    UPDATE TARVO_VEN.PEDIDO_INTEGRACAO
       SET SITUACAO_INTEGRACAO = 'E'
     WHERE ID_PEDIDO_INTEGRACAO = :ID_PEDIDO_INTEGRACAO)";

// Goes through a double and rounds to the nearest whole number, so 12.5 gives 13. Whole numbers of
// up to 15 digits come through exactly. Text that is no number throws.
qint64 numero(const QString& texto) {
    bool ok = false;
    const double n = platform::text::parseNumber(texto, &ok);
    if (!ok)
        throw platform::Error(QStringLiteral("'") + texto.trimmed() + QStringLiteral("' não é um número válido."));
    return qRound64(n);
}

// Update by key, insert with the drawn id when no row was updated; both or neither.
void upsert(const char* atualiza, const char* insere, platform::db::Params params, qint64 id) {
    platform::db::Session& db = DataBase();
    emTransacaoPropria(db, [&] {
        // ID is added just before the insert because the update has no such parameter. `params` is
        // a copy, so the caller's set is not changed.
        if (db.execute(QString::fromUtf8(atualiza), params) == 0) {
            params.set(QStringLiteral("ID"), id);
            db.execute(QString::fromUtf8(insere), params);
        }
    });
}

int preenche(const platform::db::Query& lista, const QList<int>& marcadas,
             std::initializer_list<std::pair<int, const char16_t*>> chaves) {
    // Every key is cleared before the test for an empty list, so a closed or empty list leaves
    // empty keys and not the previous selection.
    for (const auto& [chave, campo] : chaves)
        LimpaClausulaIn(chave);
    if (!lista.Active() || lista.IsEmpty())
        return 0;
    for (const auto& [chave, campo] : chaves) {
        const int coluna = lista.FieldIndex(QString::fromUtf16(campo));
        if (coluna < 0)
            throw platform::Error(QStringLiteral("Campo ") + QString::fromUtf16(campo) + QStringLiteral(" não encontrado."));
        for (const int linha : marcadas)
            InsereClausulaIn(chave, lista.value(linha, coluna).toLongLong());
    }
    // Counts rows, not inserted values: three marked rows under two keys give 3, though six values
    // were put.
    return static_cast<int>(marcadas.size());
}

}  // namespace

// The sequence value is drawn before it is known whether the order has a row, so an update uses
// one up and the ids can have gaps.
void gravaPedidoIntegracao(const PedidoRemessa& Pedido, const QString& Arquivo) {
    const auto id = static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PEDIDO_INTEGRACAO")));
    platform::db::Params p;
    p.set(QStringLiteral("SEQUENCIAL_PEDIDO"), numero(Pedido.numeroPedido()));
    p.set(QStringLiteral("SITUACAO_PEDIDO"), Pedido.situacaoPedido());
    p.set(QStringLiteral("SITUACAO_INTEGRACAO"), Pedido.situacaoIntegracao());
    p.set(QStringLiteral("NOME_ARQUIVO"), Arquivo);
    upsert(kAtualizaPedido, kInserePedido, p, id);
}

void gravaClienteIntegracao(const TClienteRastreador& Cliente, const QString& Arquivo) {
    // Drawn up front as for the orders. The key, CODIGO_CLIENTE, is read below from FCNPJ, and
    // text there that is no number throws before the table is touched.
    const auto id = static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_CLIENTE_INTEGRACAO")));
    platform::db::Params p;
    p.set(QStringLiteral("CODIGO_CLIENTE"), numero(Cliente.FCNPJ));
    p.set(QStringLiteral("SITUACAO_INTEGRACAO"), Cliente.FSituacaoIntegracao);
    p.set(QStringLiteral("NOME_ARQUIVO"), Arquivo);
    upsert(kAtualizaCliente, kInsereCliente, p, id);
}

void marcaPedidoIntegradoApi(qint64 SequencialPedido) {
    platform::db::Session& db = DataBase();
    emTransacaoPropria(db, [&] {
        platform::db::Query Q_PedidoIntegracao(&db, QString::fromUtf8(kPedidoIntegracao));
        Q_PedidoIntegracao.setParam(QStringLiteral("SEQUENCIAL_PEDIDO"), SequencialPedido);
        Q_PedidoIntegracao.Open();
        if (!Q_PedidoIntegracao.IsEmpty()) {
            // A row already at "E" is not written again.
            if (Q_PedidoIntegracao.FieldByName(QStringLiteral("SITUACAO_INTEGRACAO")).AsString() != QLatin1String("E"))
                db.execute(QString::fromUtf8(kPedidoIntegradoApi),
                           {{QStringLiteral("ID_PEDIDO_INTEGRACAO"),
                             Q_PedidoIntegracao.FieldByName(QStringLiteral("ID_PEDIDO_INTEGRACAO")).AsInteger()}});
            // Leaves the lambda, not the function, so the insert below is reached when the order
            // has no row.
            return;
        }
        platform::db::Params p;
        p.set(QStringLiteral("ID"), static_cast<qint64>(ProximoSequencial(QStringLiteral("tarvo_ven.sq_pedido_integracao"))));
        p.set(QStringLiteral("SEQUENCIAL_PEDIDO"), SequencialPedido);
        p.set(QStringLiteral("SITUACAO_PEDIDO"), QStringLiteral("F"));
        p.set(QStringLiteral("SITUACAO_INTEGRACAO"), QStringLiteral("E"));
        p.set(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("API"));
        db.execute(QString::fromUtf8(kInserePedido), p);
    });
}

// With n = 5 and an error at entry 2, entries 0 and 1 are committed, 3 and 4 are not tried, and
// the error goes on to the caller.
void gravaEmLote(int n, const std::function<void(int)>& grava) {
    platform::db::Session& db = DataBase();
    // With a transaction already open, the commit or rollback is left to whoever opened it.
    const bool propria = !db.inTransaction();
    if (propria)
        db.begin();
    try {
        for (int i = 0; i < n; ++i)
            grava(i);
    } catch (...) {
        // A failing entry changed nothing (each statement is whole); those before it are kept.
        if (propria) {
            // Errors of this commit or rollback are swallowed, so that the rethrow below still
            // carries the error of the failing entry.
            try {
                db.commit();
            } catch (...) {
                try {
                    db.rollback();
                } catch (...) {  // the first error is the one to report
                }
            }
        }
        throw;
    }
    if (propria)
        db.commit();
}

void atualizaClienteIntegracao(const ListaRemessa<TClienteRastreador>& Lista, const QString& Arquivo) {
    gravaEmLote(Lista.count(), [&](int i) { gravaClienteIntegracao(Lista[i], Arquivo); });
}

int preencherClausulaPedidos(const platform::db::Query& Lista, const QList<int>& Marcadas) {
    return preenche(Lista, Marcadas, {{1, u"SEQUENCIAL_PEDIDO"}});
}

int preencherClausulaVeiculos(const platform::db::Query& Lista, const QList<int>& Marcadas) {
    return preenche(Lista, Marcadas, {{2, u"CODIGO"}});
}

// Each row gives one value to each key: rows (10, 1) and (20, 2) put 10 and 20 under key 3, and 1
// and 2 under key 4. Which family went with which group is not kept.
int preencherClausulaProdutos(const platform::db::Query& Lista, const QList<int>& Marcadas) {
    return preenche(Lista, Marcadas, {{3, u"CODIGO_FAMILIA"}, {4, u"CODIGO_GRUPO"}});
}
