/*
 * Turns the marked orders into files for the configured route planner and records the exported
 * orders. Both public functions go through gera, which asks for confirmation and picks the writer
 * from the layout parameter. The generic and Visilog writers build their lists from the shown
 * marked rows, while PathFind and Roadnet share porConsultas, where queries supply the file
 * contents. Files are written before the orders are recorded, and recording re-reads the lists, so
 * everything needed from the selection must be collected before that.
 */
#include "exportacao_remessa.h"

#include "gravar_arquivo_remessa.h"
#include "integracao_registros.h"
#include "U_ExportacaoPathFind.h"
#include "U_ExportacaoRoadnet.h"
#include "remessa_consultas.h"
#include "remessa_entradas.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

#include "core/error.h"
#include "ui/dialogs.h"

#include <QHash>

namespace {

using platform::db::Query;
using platform::ui::dialogs;

// Keeps each IN list below Oracle's limit of 1000 expressions.
constexpr qsizetype kClientesPorConsulta = 500;

// The Visilog situation of each client of the list that has a row (the first one it has).
QHash<qint64, QString> Q_VerificaClienteIntegrado(const QList<qint64>& clientes) {
    QHash<qint64, QString> situacoes;
    // One query per block of clients: 1200 codes give blocks of 500, 500 and 200. The bind names
    // restart at C0 in each block, since each has its own params. Rows come by ascending
    // ID_CLIENTE_INTEGRACAO and later ones for the same client are ignored, so the lowest ID
    // decides. An empty list runs no query.
    for (qsizetype inicio = 0; inicio < clientes.size(); inicio += kClientesPorConsulta) {
        platform::db::Params params;
        QStringList nomes;
        for (qsizetype i = inicio; i < std::min(clientes.size(), inicio + kClientesPorConsulta); ++i) {
            const QString nome = QStringLiteral("C%1").arg(i - inicio);
            nomes << QLatin1Char(':') + nome;
            params.set(nome, clientes[i]);
        }
        const auto linhas = DataBase().run(
            QStringLiteral("SELECT CODIGO_CLIENTE, SITUACAO_INTEGRACAO FROM TARVO_VEN.CLIENTE_INTEGRACAO "
                           "WHERE CODIGO_CLIENTE IN (%1) ORDER BY ID_CLIENTE_INTEGRACAO")
                .arg(nomes.join(QStringLiteral(", "))),
            params);
        for (const auto& linha : linhas.rows)
            if (!situacoes.contains(linha.value(0).toLongLong()))
                situacoes.insert(linha.value(0).toLongLong(), linha.value(1).toString());
    }
    return situacoes;
}

// Calls `porLinha` with the list on each row of the selection; the list's own row is kept.
template <class F>
void percorre(SelecaoRemessa& s, F porLinha) {
    // The list is shared with the caller, so its row is put back on both the normal and the
    // exception path.
    const int atual = s.lista.row();
    try {
        for (const int linha : s.visiveisMarcadas) {
            s.lista.MoveTo(linha);
            porLinha(s.lista);
        }
    } catch (...) {
        s.lista.MoveTo(atual);
        throw;
    }
    s.lista.MoveTo(atual);
}

// Records the orders and re-reads the lists once, also when an entry fails.
template <class T>
void registraPedidos(const ContextoRemessa& c, const ListaRemessa<T>& pedidos, const QString& arquivo) {
    try {
        atualizaPedidoIntegracao(pedidos, arquivo);
    } catch (...) {
        c.releListas();
        throw;
    }
    c.releListas();
}

void sucesso() { dialogs().information(QStringLiteral("Arquivo gerado com sucesso!")); }

QString pasta(const ContextoRemessa& c) {
    return c.parametros.FieldByName(QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).AsString();
}

// Callers build this once per run and use it for both files, so clients and orders get the same
// server date.
DestinoRemessa destino(const ContextoRemessa& c) {
    return {pasta(c), DataServidor(), c.progresso};
}

void generico(const ContextoRemessa& c, SelecaoRemessa& s) {
    ListaRemessa<TPedidoRoteirizador> pedidos;
    ListaRemessa<TClienteRoteirizador> clientes;
    percorre(s, [&](const Query& linha) {
        auto pedido = pedidoRoteirizador(linha);
        // The key is copied before the move, because pedido is empty once the list has taken it.
        const QString chave = pedido->FNumeroPedido;
        pedidos.adiciona(chave, std::move(pedido));
        auto cliente = clienteRoteirizador(linha);
        const QString codigo = cliente->FId;
        // Several orders may share a client; the first one adds it and the others are skipped, so
        // the client file has one entry per FId.
        if (!clientes.contem(codigo))
            clientes.adiciona(codigo, std::move(cliente));
    });
    if (pedidos.isEmpty())
        return;
    const DestinoRemessa d = destino(c);
    if (!clientes.isEmpty())
        gravarArquivoRemessa(clientes, d);
    registraPedidos(c, pedidos, gravarArquivoRemessa(pedidos, d));
    sucesso();
}

// With enviados set, the situations are not looked up and each client goes out with A. Otherwise a
// client without a situation row goes as I, one with P goes as A, and one with another situation
// is left out of the client file. Its order is still exported, as it was added before these tests.
void visilog(const ContextoRemessa& c, SelecaoRemessa& s, bool enviados) {
    QHash<qint64, QString> situacoes;
    if (!enviados) {
        QList<qint64> codigos;
        percorre(s, [&](const Query& linha) {
            codigos << linha.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsInteger();
        });
        situacoes = Q_VerificaClienteIntegrado(codigos);
    }
    ListaRemessa<TPedidoRastreador> pedidos;
    ListaRemessa<TClienteRastreador> clientes;
    percorre(s, [&](const Query& linha) {
        auto pedido = pedidoRastreador(linha);
        const QString chave = pedido->FDocumento;
        const QString codigo = pedido->FCNPJCliente;
        pedidos.adiciona(chave, std::move(pedido));
        if (clientes.contem(codigo))
            return;
        QString entrada = QStringLiteral("A");
        if (!enviados) {
            // The lookup uses CODIGO_CLIENTE, while the client list is keyed by FCNPJCliente, so
            // the two keys must not be swapped.
            const auto situacao = situacoes.constFind(linha.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsInteger());
            if (situacao == situacoes.cend())
                entrada = QStringLiteral("I");
            else if (situacao->trimmed() != QLatin1String("P"))
                return;
        }
        clientes.adiciona(codigo, clienteRastreador(linha, entrada));
    });
    if (pedidos.isEmpty())
        return;
    const DestinoRemessa d = destino(c);
    if (!clientes.isEmpty())
        if (const auto arquivo = gravarArquivoRemessa(clientes, d))
            atualizaClienteIntegracao(clientes, *arquivo);
    // Without a file name nothing is recorded and no success message appears, so the orders do not
    // count as sent.
    if (const auto arquivo = gravarArquivoRemessa(pedidos, d)) {
        registraPedidos(c, pedidos, *arquivo);
        sucesso();
    }
}

// The files come from the queries over key 1 (every marked row, shown or not); the entries, from
// the shown ones, are what is recorded. A failed client or product file lets the run go on; the
// orders are recorded only when their files were written whole. `escreve` writes the planner's
// files and gives the name to record.
template <class T, class Entrada, class Escreve>
void porConsultas(const ContextoRemessa& c, SelecaoRemessa& s, Entrada entrada, Escreve escreve) {
    verificaPastaExportacao(pasta(c));
    ListaRemessa<T> pedidos;
    percorre(s, [&](const Query& linha) {
        auto pedido = entrada(linha);
        const QString chave = pedido->numeroPedido();
        pedidos.adiciona(chave, std::move(pedido));
    });
    // Must precede the queries below, which select their orders by the keys stored here. It
    // receives marcadas rather than visiveisMarcadas, so the files can hold orders that the grid
    // currently hides.
    if (preencherClausulaPedidos(s.lista, s.marcadas) < 1) {
        dialogs().error(QStringLiteral(
            "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique."));
        throw ExecucaoInterrompida{};
    }
    // Reached with marked rows of which none is shown: there would be nothing to record, so no
    // file is written.
    if (pedidos.isEmpty())
        return;
    ConsultasRemessa q(&DataBase());
    const QString arquivo = escreve(q);
    if (!arquivo.isEmpty())
        registraPedidos(c, pedidos, arquivo);
}

void pathFind(const ContextoRemessa& c, SelecaoRemessa& s) {
    // Only the order file's name is returned; it decides whether the orders are recorded.
    porConsultas<TPedidoRoteirizador>(c, s, pedidoRoteirizador, [&](ConsultasRemessa& q) {
        gerarRemessaClientesPathFind(pasta(c), c.empresa, q.qryRemessaCliente, c.progresso);
        gerarRemessaProdutosPathFind(pasta(c), c.empresa, 0, q.qryRemessaProduto, c.progresso);
        return gerarRemessaPedidosPathFind(pasta(c), c.empresa, q.qryRemessaPedido, q.qryRemessaItensPedido,
                                           c.progresso);
    });
}

void roadnet(const ContextoRemessa& c, SelecaoRemessa& s) {
    porConsultas<TPedidoRoadnet>(c, s, pedidoRoadnet, [&](ConsultasRemessa& q) {
        gerarRemessaClientesRoadnet(pasta(c), c.empresa, q.qryRemessaCliente, c.progresso);
        return gerarRemessaPedidosRoadnet(pasta(c), c.empresa, q.qryRemessaPedido, q.qryRemessaItensPedido,
                                          c.progresso);
    });
}

// Answering No ends the run before anything is read or written. Of the four writers only visilog
// uses enviados, so for the others the two public functions differ just in the question.
void gera(const ContextoRemessa& c, SelecaoRemessa& s, const QString& pergunta, bool enviados) {
    if (!dialogs().confirm(pergunta))
        return;
    const int layout = static_cast<int>(c.parametros.FieldByName(QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).AsInteger());
    switch (roteirizadorRemessa(layout)) {
    case Roteirizador::Generico:
        generico(c, s);
        return;
    case Roteirizador::Visilog:
        visilog(c, s, enviados);
        return;
    case Roteirizador::Roadnet:
        roadnet(c, s);
        return;
    default:
        pathFind(c, s);
        return;
    }
}

}  // namespace

// Layouts 1, 2 and 5 have their own planner; other values, such as 0 or 3, fall back to PathFind.
Roteirizador roteirizadorRemessa(int LayoutExportacaoDados) {
    switch (LayoutExportacaoDados) {
    case 1: return Roteirizador::Generico;
    case 2: return Roteirizador::Visilog;
    case 5: return Roteirizador::Roadnet;
    default: return Roteirizador::PathFind;
    }
}

void gerarArquivosRemessa(const ContextoRemessa& Contexto, SelecaoRemessa& Selecao) {
    gera(Contexto, Selecao,
         QStringLiteral("Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?"), false);
}

void gerarArquivosRemessaEnviados(const ContextoRemessa& Contexto, SelecaoRemessa& Selecao) {
    gera(Contexto, Selecao, QStringLiteral("Confima a geração dos Arquivos de Remessa para os pedidos selecionados?"),
         true);
}
