/*
 * Writes the Roadnet clients, products and orders files by giving gravaArquivosRemessa two
 * callbacks: one sets the parameters and opens the query, the other turns the record the query
 * stands on into lines. The frame does the looping, naming and error reporting, so what is kept
 * here is the column order and the closing message. A failure comes back as an empty list, which
 * value(0) turns into an empty path.
 */
#include "U_ExportacaoRoadnet.h"

#include "U_ExportacaoPathFind.h"
#include "remessa_consultas.h"
#include "utilitarios_texto.h"

#include "text/format_settings.h"
#include "text/number_format.h"
#include "ui/dialogs.h"

namespace {

using platform::db::Query;

QString texto(const Query& q, const char16_t* coluna) { return q.FieldByName(QString::fromUtf16(coluna)).AsString(); }

// The query's decimal text with "," for ".".
QString comVirgula(const Query& q, const char16_t* coluna) { return TrocaCaractere(texto(q, coluna), u'.', u','); }

// Grouped, three decimals, in the pt-BR settings whatever the process locale: "1.234,500".
QString pesoCco(const Query& q) {
    return platform::text::formatFloat(QStringLiteral(",0.000"), q.FieldByName(QStringLiteral("PESO_CCO")).AsFloat(),
                                       platform::text::FormatSettings::ptBR());
}

void sucesso(const QString& arquivo, const char16_t* mensagem) {
    // An empty path means the frame has already shown its error, so no success message may follow
    // it.
    if (!arquivo.isEmpty())
        platform::ui::dialogs().information(QString::fromUtf16(mensagem));
}

}  // namespace

QString gerarRemessaClientesRoadnet(const QString& Pasta, int Empresa, Query& Clientes, Progresso& progresso) {
    const QString arquivo =
        gravaArquivosRemessa(
            Pasta, {QStringLiteral("REMESSA_CLIENTE")}, QStringLiteral("clientes"), Clientes, progresso,
            [&] {
                // Set inside the callback because the frame closes the query first and calls this
                // only when it is ready to open it; the value has to be in place before Open.
                Clientes.setParam(QStringLiteral("CODIGO_EMPRESA"), Empresa);
                Clientes.Open();
            },
            [&](LinhasRemessa& a) { a.escreve(0, linhaClientePathFind(Clientes, true)); })
            .value(0);
    sucesso(arquivo, u"Arquivo gerado com sucesso!");
    return arquivo;
}

QString gerarRemessaProdutosRoadnet(const QString& Pasta, int Empresa, int Modo, Query& Produtos, Progresso& progresso) {
    const QString arquivo =
        gravaArquivosRemessa(
            Pasta, {QStringLiteral("REMESSA_PRODUTO")}, QStringLiteral("produtos"), Produtos, progresso,
            [&] {
                if (Modo == 0)
                    Produtos.setParam(QStringLiteral("CODIGO_EMPRESA"), Empresa);
                Produtos.Open();
            },
            [&](LinhasRemessa& a) {
                a.escreve(0, texto(Produtos, u"CODIGO_PRODUTO") + u';' + texto(Produtos, u"DESCRICAO") + u';');
            })
            .value(0);
    progresso.termina();
    sucesso(arquivo, u"Arquivo gerado com sucesso!");
    return arquivo;
}

QString gerarRemessaPedidosRoadnet(const QString& Pasta, int Empresa, Query& Pedidos, Query& Itens,
                                   Progresso& progresso) {
    // Lives outside the record callback, so the numbering runs on from order to order: after an
    // order with items 1 and 2, the next order's first item is 3.
    int item = 0;
    ItensPorPedido itens(Itens, Empresa);
    const QString arquivo =
        gravaArquivosRemessa(
            Pasta, {QStringLiteral("Pedido"), QStringLiteral("Produto")}, QStringLiteral("pedidos"), Pedidos, progresso,
            [&] {
                Pedidos.setParam(QStringLiteral("CODIGO_EMPRESA"), Empresa);
                Pedidos.Open();
            },
            [&](LinhasRemessa& a) {
                // The indexes follow the order of the names above, 0 for "Pedido" and 1 for
                // "Produto". Swapping the names would swap the contents of the files and the path
                // that is returned.
                a.escreve(0, QStringList{texto(Pedidos, u"SEQUENCIAL_PEDIDO"), texto(Pedidos, u"CODIGO_CLIENTE"),
                                         texto(Pedidos, u"CODIGO_REPRESENTANTE"), texto(Pedidos, u"NOME_REPRESENTANTE"),
                                         comVirgula(Pedidos, u"TOTAL_PESO"), pesoCco(Pedidos),
                                         comVirgula(Pedidos, u"TOTAL_QTDE")}
                                 .join(u';'));
                itens.percorre(Pedidos.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsInteger(), [&] {
                    a.escreve(1, QStringList{texto(Itens, u"SEQUENCIAL_PEDIDO"), texto(Itens, u"CODIGO_PRODUTO"),
                                             comVirgula(Itens, u"PESO_BRUTO"), pesoCco(Itens),
                                             comVirgula(Itens, u"QUANTIDADE_CAIXA"), QString::number(++item)}
                                     .join(u';'));
                });
            })
            .value(0);
    // Ends the progress before the message, on failure too, so the dialog does not wait over a
    // running progress display.
    progresso.termina();
    sucesso(arquivo, u"Arquivos gerados com sucesso!");
    return arquivo;
}
