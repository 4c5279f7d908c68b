/*
 * Builds planner entries from the row a query stands on, without moving the query. Columns are
 * read through two helpers that accept a missing column, so one builder can serve order lists of
 * different shapes. Generic entries are padded to fixed widths and their amounts go through
 * `fixed`, which can throw; Roadnet amounts become unpadded text; Visilog entries keep numbers as
 * doubles and cut the longer texts.
 */
#include "remessa_entradas.h"

#include "core/error.h"
#include "text/number_format.h"
#include "text/padding.h"

namespace {

using platform::db::Query;

// The column is fetched only after HasField, so a builder can name columns that only some lists
// select. A misspelt name therefore shows up as an empty text, not as an error.
QString texto(const Query& linha, const char16_t* campo) {
    const QString nome = QString::fromUtf16(campo);
    return linha.HasField(nome) ? linha.FieldByName(nome).AsString() : QString();
}

// A missing column counts as 0, which `fixed` accepts and writes as "000000000,000000".
double numero(const Query& linha, const char16_t* campo) {
    const QString nome = QString::fromUtf16(campo);
    return linha.HasField(nome) ? linha.FieldByName(nome).AsFloat() : 0;
}

// Fixed-width numbers of an order; a value that does not fit names the order.
QString fixedDoPedido(const Query& linha, const char16_t* campo) {
    // `fixed` knows only the value, so its error is thrown again with the order number in front,
    // to let the user find the row.
    try {
        return fixed(numero(linha, campo));
    } catch (const platform::Error& e) {
        throw platform::Error(QStringLiteral("Pedido ") + texto(linha, u"SEQUENCIAL_PEDIDO") + QStringLiteral(": ") +
                              e.message());
    }
}

// The place of a Visilog entry, order or client alike.
template <class T>
void enderecoVisilog(T& e, const Query& linha) {
    // A template, because the order and client entries share these field names but no base class.
    // Number, state and postal code pass uncut.
    e.FEndereco = texto(linha, u"ENDERECO").left(50);
    e.FNumero = texto(linha, u"NUMERO");
    e.FBairro = texto(linha, u"BAIRRO").left(30);
    e.FCidade = texto(linha, u"CIDADE").left(30);
    e.FEstadoUF = texto(linha, u"UF");
    e.FCEP = texto(linha, u"CEP");
}

}  // namespace

QString PreencheEsquerda(const QString& Texto, int Tamanho, QChar Preenchimento) {
    return platform::text::padLeft(Texto, Tamanho, Preenchimento);
}

QString PreencheDireita(const QString& Texto, int Tamanho, QChar Preenchimento) {
    return platform::text::padRight(Texto, Tamanho, Preenchimento);
}

QString fixed(double Valor) {
    // Nine digits, the comma and six decimals make 16 characters: 12.5 gives "000000012,500000".
    // The length is checked on the finished text, so a tenth integer digit is caught there.
    const QString texto = platform::text::formatFloat(QStringLiteral("000000000.000000"), Valor);
    if (Valor < 0 || texto.size() != 16)
        throw platform::Error(QStringLiteral("O valor ") + platform::text::formatFloatPlain(Valor) +
                              QStringLiteral(" não cabe nas 16 posições do arquivo do roteirizador."));
    return texto;
}

std::unique_ptr<TPedidoRoteirizador> pedidoRoteirizador(const Query& Linha) {
    auto e = std::make_unique<TPedidoRoteirizador>();
    // Code 123 becomes twelve blanks and "123". The order number is padded the same way, so
    // numeroPedido() returns it with its blanks.
    e->FIdCliente = PreencheEsquerda(texto(Linha, u"CODIGO_CLIENTE"), 15);
    e->FNumeroPedido = PreencheEsquerda(texto(Linha, u"SEQUENCIAL_PEDIDO"), 15);
    // Exactly one character: a blank when the column is empty or missing.
    e->FPedidoInativo = PreencheDireita(texto(Linha, u"PEDIDO_INATIVO"), 1);
    e->FPeso = fixedDoPedido(Linha, u"TOTAL_PESO");
    e->FVolume = fixedDoPedido(Linha, u"TOTAL_QTDE");
    e->FSituacaoPedido = texto(Linha, u"SITUACAO");
    e->FSituacaoIntegracao = QStringLiteral("E");
    return e;
}

std::unique_ptr<TPedidoRoadnet> pedidoRoadnet(const Query& Linha) {
    using platform::text::formatFloat;
    auto e = std::make_unique<TPedidoRoadnet>();
    e->FNumeroPedido = PreencheEsquerda(texto(Linha, u"SEQUENCIAL_PEDIDO"), 15);
    e->FCodigoCliente = PreencheEsquerda(texto(Linha, u"CODIGO_CLIENTE"), 15);
    // No fixed width and no range check here, unlike the generic entry: a weight of 12.5 becomes
    // "12,500".
    e->FPeso = formatFloat(QStringLiteral("0.000"), numero(Linha, u"TOTAL_PESO"));
    e->FQuantidade = formatFloat(QStringLiteral("0.00"), numero(Linha, u"TOTAL_QTDE"));
    e->FValor = formatFloat(QStringLiteral("0.00"), numero(Linha, u"VALOR_TOTAL"));
    e->FDataEntrega = texto(Linha, u"DATA_ENTREGA");
    e->FSituacaoPedido = texto(Linha, u"SITUACAO");
    e->FSituacaoIntegracao = QStringLiteral("E");
    return e;
}

std::unique_ptr<TPedidoRastreador> pedidoRastreador(const Query& Linha) {
    auto e = std::make_unique<TPedidoRastreador>();
    // Unpadded, unlike the generic and Roadnet entries, so numeroPedido() gives the bare number
    // here.
    e->FDocumento = texto(Linha, u"SEQUENCIAL_PEDIDO");
    // Filled from the client code, the same column clienteRastreador uses for FCNPJ, so order and
    // client entries carry the same key.
    e->FCNPJCliente = texto(Linha, u"CODIGO_CLIENTE");
    e->FNome = texto(Linha, u"NOME_FANTAZIA").left(50);
    const QString entrega = QStringLiteral("DATA_ENTREGA");
    // Both tests are needed: the list may lack the column, or the order may have no date. The time
    // of day is dropped.
    if (Linha.HasField(entrega) && !Linha.FieldByName(entrega).IsNull())
        e->FDTPrevistaOperacao = Linha.FieldByName(entrega).AsDateTime().date();
    e->FPeso = numero(Linha, u"TOTAL_PESO");
    e->FVolume = numero(Linha, u"TOTAL_QTDE");
    e->FValor = numero(Linha, u"VALOR_TOTAL");
    e->FTempoServico = numero(Linha, u"TEMPO_SERVICO");
    enderecoVisilog(*e, Linha);
    e->FSituacaoPedido = texto(Linha, u"SITUACAO");
    e->FSituacaoIntegracao = QStringLiteral("E");
    return e;
}

std::unique_ptr<TClienteRoteirizador> clienteRoteirizador(const Query& Linha) {
    auto e = std::make_unique<TClienteRoteirizador>();
    // Codes, postal code and phones get their blanks in front, names and places after. Each field
    // has its full width even when the column is missing.
    e->FId = PreencheEsquerda(texto(Linha, u"CODIGO_CLIENTE"), 15);
    e->FNome = PreencheDireita(texto(Linha, u"RAZAO_SOCIAL"), 60);
    e->FEndereco = PreencheDireita(texto(Linha, u"ENDERECO"), 50);
    e->FCidade = PreencheDireita(texto(Linha, u"CIDADE"), 30);
    e->FEstado = PreencheDireita(texto(Linha, u"ESTADO"), 20);
    e->FCep = PreencheEsquerda(texto(Linha, u"CEP"), 10);
    e->FTelefone = PreencheEsquerda(texto(Linha, u"TELEFONE"), 20);
    e->FFax = PreencheEsquerda(texto(Linha, u"FAX"), 20);
    return e;
}

std::unique_ptr<TClienteRastreador> clienteRastreador(const Query& Linha, const QString& IdEntrada) {
    auto e = std::make_unique<TClienteRastreador>();
    e->FIDEntrada = IdEntrada;
    e->FCNPJ = texto(Linha, u"CODIGO_CLIENTE");
    e->FNome = texto(Linha, u"RAZAO_SOCIAL").left(50);
    enderecoVisilog(*e, Linha);
    e->FCodRegiao = texto(Linha, u"SEQUENCIAL_REGIAO_VENDA");
    e->FDescRegiao = texto(Linha, u"NOME").left(30);
    e->FSituacaoIntegracao = QStringLiteral("E");
    return e;
}
