/*
 * Registers one order at Ravex from the bottom up, because later bodies and addresses carry ids
 * that earlier steps obtained. OperacaoEnviaPedido drives the chain and reopens the selects
 * between steps, so that ids just written to the rows reach the next body. The current keys live
 * in MonitoramentoViagens: openQuerys and the two item loops set them, and the send methods read
 * them along with the open rows before handing an Operacao to executar. A step is skipped when its
 * row has an id, so a repeated run goes on where the last one stopped.
 */
#include "envio_pedido_ravex.h"

#include "operacao_ravex.h"
#include "textos.h"

#include "integracao_registros.h"
#include "medidas_pedido.h"

#include "U_Datamodule_Library.h"

#include <cmath>

using platform::db::Query;

namespace monitoring {

namespace {

// The client of an order is its shipment client when it has one; an order whose client has no
// type gives no row. Address, district and postal code come from the delivery place when the
// order has one.
constexpr auto kPedido = R"(
    SELECT P.SEQUENCIAL_PEDIDO, P.DATA_ENTREGA, P.DATA_EMISSAO, P.VALOR_TOTAL VALOR, P.OBSERVACAO,
           C.CODIGO_CLIENTE, C.CGC, C.INSCRICAO_ESTADUAL, C.RAZAO_SOCIAL, C.EMAIL E_MAIL, C.CONTATO,
           SUBSTR(TARVO.SO_NUMERO(TARVO_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE(C.ID_ENTIDADE, NULL)), 1, 20) TELEFONE,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE L.ENDERECO END ENDERECO_LOCAL,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE L.NUMERO END NUMERO_LOCAL,
           NVL(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE L.BAIRRO END, ' ') BAIRRO,
           SUBSTR(TARVO.SO_NUMERO(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE L.CEP END), 1, 10) CEP,
           T.ID_INTEGRACAO_RAVEX GRUPOREFERENCIAID, C.ID_INTEGRACAO_RAVEX PONTOREFERENCIAID,
           P.ID_INTEGRACAO_RAVEX PED_INTEGRACAO_RAVEX
      FROM TARVO_VEN.PEDIDO P
      JOIN TARVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)
      JOIN TARVO_FIN.TIPO_CLIENTE T ON T.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE
      LEFT JOIN TARVO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
     WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

constexpr auto kValidaClienteRavex = R"(
    SELECT C.CODIGO_CLIENTE, C.SEQUENCIAL_TIPO_CLIENTE, C.ID_INTEGRACAO_RAVEX CLIENTE_INTEGRACAO_RAVEX,
           T.ID_INTEGRACAO_RAVEX TIPO_CLIENTE_INTEGRACAO_RAVEX
      FROM TARVO_FIN.CLIENTE C
      JOIN TARVO_FIN.TIPO_CLIENTE T ON T.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE
     WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE)";

// In item order, so requests come in the same order on every run.
constexpr auto kItemPedido = R"(
    SELECT I.QUANTIDADE, I.VALOR_UNITARIO, I.SEQUENCIAL_ITEM_PEDIDO, I.ID_INTEGRACAO_RAVEX ITEM_INTEGRACAO_RAVEX,
           P.ID_INTEGRACAO_RAVEX PED_INTEGRACAO_RAVEX, PR.ID_INTEGRACAO_RAVEX PROD_INTEGRACAO_RAVEX,
           PR.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO, PR.UNIDADE_MEDIDA_INDEA, PR.PESO_BRUTO,
           PR.PESO_LIQUIDO, PR.PRECO_VENDA
      FROM TARVO_VEN.ITEM_PEDIDO I
      JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
      JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
     WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
     ORDER BY I.SEQUENCIAL_ITEM_PEDIDO)";

// SqlPesoItem's expression replaces %1 in the constructor. Lines of the same product are added
// into one row, so enviarPedido rounds per product: two lines of 1.004 give 2.008 and then 2.01,
// not 1.00 twice.
constexpr auto kPeso = R"(
    SELECT PR.CODIGO_PRODUTO, SUM(%1) PESO_BRUTO, 0 QUANTIDADE_CAIXA, 0 VOLUME
      FROM TARVO_VEN.ITEM_PEDIDO I
      JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO
      JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
     WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
     GROUP BY PR.CODIGO_PRODUTO
     ORDER BY PR.CODIGO_PRODUTO)";

constexpr auto kIdProduto = R"(
    SELECT ID_INTEGRACAO_RAVEX
      FROM TARVO_VEN.PRODUTO
     WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)";

// The product, order and item steps stop the send on a failure and record it in a log row of
// their own, keyed by the object sent.
void paraComRegistro(Operacao& op, const QString& chave) {
    // With this off OperacaoEnviaPedido relies on the returned false and leaves there, so the
    // order isn't marked as handed over.
    op.abortaNaFalha = false;
    op.registraFalha = true;
    op.chaveFalha = chave;
}

// A stored date as the bodies carry it; an empty one is the zero date-time.
QString dataIso(const Query& q, const char16_t* nome) {
    const auto f = q.FieldByName(QString::fromUtf16(nome));
    return textoIsoZ(f.IsNull() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : f.AsDateTime());
}

}  // namespace

// The 'f' format with 2 decimals rounds and writes a point whatever the locale. Only a lone zero
// before the point goes: 0.5 gives .50, -0.5 gives -.50 and 0 gives .00, while 10.5 stays 10.50.
QString textoPeso(double valor) {
    QString texto = QString::number(valor, 'f', 2);
    if (texto.startsWith(QLatin1String("0.")))
        texto.remove(0, 1);
    else if (texto.startsWith(QLatin1String("-0.")))
        texto.remove(1, 1);
    return texto;
}

EnvioPedidoRavex::EnvioPedidoRavex(MonitoramentoViagens& m, LeituraPedidoTela pedidoTela)
    : Q_Pedido(&DataBase(), QString::fromUtf8(kPedido)),
      Q_ValidaClienteRavex(&DataBase(), QString::fromUtf8(kValidaClienteRavex)),
      Q_ItemPedido(&DataBase(), QString::fromUtf8(kItemPedido)),
      Q_Peso(&DataBase(), QString::fromUtf8(kPeso).arg(SqlPesoItem())),
      m_(m),
      pedidoTela_(std::move(pedidoTela)) {}

void EnvioPedidoRavex::openQuerys(const QString& vProcesso) {
    // Under another layout or process name the queries and the keys in m_ stay as they were.
    if (m_.Q_Parametros().layout_integracao != QLatin1String("X") || vProcesso != QLatin1String("EnviaPedidoRavex"))
        return;
    Q_Pedido.Close();
    Q_Pedido.setParam(QStringLiteral("CODIGO_EMPRESA"), chave(m_.vCodigoEmpresa));
    Q_Pedido.setParam(QStringLiteral("SEQUENCIAL_PEDIDO"), chave(m_.vSequencialPedido));
    Q_Pedido.Open();
    Q_ValidaClienteRavex.Close();
    // Without an order row the client code is bound as null; a comparison with null matches
    // nothing, so a client of an earlier order can't stay in the query.
    Q_ValidaClienteRavex.setParam(QStringLiteral("CODIGO_CLIENTE"),
                                  Q_Pedido.IsEmpty() ? QVariant() : chave(Q_Pedido.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsFloat()));
    Q_ValidaClienteRavex.Open();
    // The type and client steps write their ids to the rows these two keys name, so openQuerys has
    // to run before them.
    m_.vCodigoCliente = Q_ValidaClienteRavex.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsFloat();
    m_.vSequencialTipoCliente = Q_ValidaClienteRavex.FieldByName(QStringLiteral("SEQUENCIAL_TIPO_CLIENTE")).AsFloat();
    m_.vSequencialPedido = pedidoTela_().sequencialPedido;
}

void EnvioPedidoRavex::OperacaoEnviaPedido(const QString& AIntegracao, double AIdAPI) {
    if (!m_.ValidaParametrizacao(AIntegracao, AIdAPI) || !m_.Autenticacao(QStringLiteral("Authenticate"), AIdAPI))
        return;
    openQuerys(QStringLiteral("EnviaPedidoRavex"));
    // Also the case for an order of another company, as the select filters on both keys. The
    // bodies below need this row, so the send ends before the first of them.
    if (Q_Pedido.IsEmpty()) {
        m_.exibirLog(QStringLiteral("Atenção! Pedido ") + textoNumero(m_.vSequencialPedido) +
                         QStringLiteral(" não encontrado ou cliente sem tipo de cliente, verifique o cadastro."),
                     Cor::Vermelho);
        return;
    }
    if (nulo(Q_ValidaClienteRavex, u"TIPO_CLIENTE_INTEGRACAO_RAVEX"))
        enviarGrupoReferencia(AIdAPI);
    // Read again so that GRUPOREFERENCIAID holds the type's new id when the client's body is built
    // from Q_Pedido.
    openQuerys(QStringLiteral("EnviaPedidoRavex"));
    if (nulo(Q_ValidaClienteRavex, u"CLIENTE_INTEGRACAO_RAVEX"))
        enviarPontoReferencia(AIdAPI);

    // Opened twice: first to find the products to send, then after the order's send, when the rows
    // also give the new product and order ids that the items need.
    const auto abreItens = [this] {
        Q_ItemPedido.Close();
        Q_ItemPedido.setParam(QStringLiteral("CODIGO_EMPRESA"), chave(m_.vCodigoEmpresa));
        Q_ItemPedido.setParam(QStringLiteral("SEQUENCIAL_PEDIDO"), chave(m_.vSequencialPedido));
        Q_ItemPedido.Open();
    };
    abreItens();
    for (Q_ItemPedido.First(); !Q_ItemPedido.Eof(); Q_ItemPedido.Next()) {
        m_.vSequencialProduto = Q_ItemPedido.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).AsFloat();
        if (nulo(Q_ItemPedido, u"PROD_INTEGRACAO_RAVEX") && produtoSemId() && !enviarProdutos(AIdAPI))
            return;
    }

    // The third reading brings the client's new id, as PONTOREFERENCIAID, into the order's body.
    openQuerys(QStringLiteral("EnviaPedidoRavex"));
    if (nulo(Q_Pedido, u"PED_INTEGRACAO_RAVEX") && !enviarPedido(AIdAPI))
        return;

    abreItens();
    for (Q_ItemPedido.First(); !Q_ItemPedido.Eof(); Q_ItemPedido.Next()) {
        m_.vSequencialItemPedido = Q_ItemPedido.FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).AsFloat();
        if (nulo(Q_ItemPedido, u"ITEM_INTEGRACAO_RAVEX") && !enviarItensPedido(AIdAPI))
            return;
    }

    // Reached when no product, order or item step returned false. An order without items gets here
    // too, since both loops are then empty.
    marcaPedidoIntegradoApi(qint64(m_.vSequencialPedido));
    m_.exibirLog(QStringLiteral("Pedido integrado com sucesso..."), Cor::Verde);
}

// A query of its own leaves Q_ItemPedido on its row in the middle of the loop. vSequencialProduto
// has to be set first; a product row that isn't found counts as one without an id.
bool EnvioPedidoRavex::produtoSemId() const {
    Query q(&DataBase(), QString::fromUtf8(kIdProduto));
    q.setParam(QStringLiteral("SEQUENCIAL_PRODUTO"), chave(m_.vSequencialProduto));
    q.Open();
    return q.IsEmpty() || q.FieldByName(QStringLiteral("ID_INTEGRACAO_RAVEX")).IsNull();
}

// The name comes from the route screen, while the row that takes the id is the one openQuerys read
// for the order's client.
bool EnvioPedidoRavex::enviarGrupoReferencia(double AIdAPI) {
    Json corpo;
    corpo["nome"] = jsonTexto(pedidoTela_().descricaoTipoCliente);
    const Operacao op = operacaoRavex(
        {"enviarGrupoReferencia", QStringLiteral("Enviando Tipo de Cliente..."),
         QStringLiteral("Tipo de Cliente enviado com sucesso..."), "Confirmação de Envio do Grupo de Referência Concluído",
         "Envio de Grupo de Referência Pendente", "Atenção! Falha no Envio do Grupo de Referência - "},
        corpo, idRavex("TARVO_FIN.TIPO_CLIENTE", "SEQUENCIAL_TIPO_CLIENTE", m_.vSequencialTipoCliente));
    return m_.executar(op, AIdAPI);
}

Json EnvioPedidoRavex::corpoPontoReferencia() const {
    const Query& q = Q_Pedido;
    // Street and number come from the same place, client or delivery place, by the same test in
    // the select. Rua A with number 12 gives "Rua A, 12"; without a number the street stands
    // alone.
    QString endereco = campo(q, u"ENDERECO_LOCAL");
    if (!nulo(q, u"NUMERO_LOCAL"))
        endereco += QStringLiteral(", ") + campo(q, u"NUMERO_LOCAL");
    Json corpo;
    corpo["codigo"] = jsonTexto(campo(q, u"CODIGO_CLIENTE"));
    corpo["tipoPessoa"] = "F";
    corpo["cnPjCpf"] = jsonTexto(campo(q, u"CGC"));
    corpo["numeroIdentificacao"] = jsonTexto(campo(q, u"INSCRICAO_ESTADUAL"));
    corpo["nome"] = jsonTexto(campo(q, u"RAZAO_SOCIAL"));
    corpo["telefone"] = jsonTexto(campo(q, u"TELEFONE"));
    corpo["email"] = jsonTexto(campo(q, u"E_MAIL"));
    corpo["contato"] = jsonTexto(campo(q, u"CONTATO"));
    corpo["endereco"] = jsonTexto(endereco);
    corpo["complemento"] = "";
    corpo["bairro"] = jsonTexto(campo(q, u"BAIRRO"));
    corpo["cep"] = jsonTexto(campo(q, u"CEP"));
    corpo["latitude"] = "0";
    corpo["longitude"] = "0";
    corpo["grupoReferenciaId"] = jsonTexto(campo(q, u"GRUPOREFERENCIAID"));
    return corpo;
}

bool EnvioPedidoRavex::enviarPontoReferencia(double AIdAPI) {
    const Operacao op = operacaoRavex(
        {"enviarPontoReferencia", QStringLiteral("Enviando Ponto de Referencia..."),
         QStringLiteral("Ponto de Referência enviado com sucesso..."), "Envio de Ponto de Referência Concluído",
         "Envio de Ponto de Referência Pendente", "Atenção! Falha no Envio do Ponto de Referência - "},
        corpoPontoReferencia(), idRavex("TARVO_FIN.CLIENTE", "CODIGO_CLIENTE", m_.vCodigoCliente));
    return m_.executar(op, AIdAPI);
}

// For a client that has its Ravex id, which is appended to the address. Q_Pedido and
// vCodigoCliente have to belong to the same client, as openQuerys leaves them.
bool EnvioPedidoRavex::alterarPontoReferencia(double AIdAPI) {
    Operacao op = operacaoRavex(
        {"alterarPontoReferencia", QStringLiteral("Alterando Ponto de Referência..."),
         QStringLiteral("Ponto de Referência alterado com sucesso..."), "Update de Ponto de Referência Concluído", "",
         "Atenção! Falha na Alteração do Ponto de Referência - "},
        corpoPontoReferencia(), idRavex("TARVO_FIN.CLIENTE", "CODIGO_CLIENTE", m_.vCodigoCliente, "id"));
    op.metodo = QByteArrayLiteral("PUT");
    op.endereco = RegraEndereco::anexar(campo(Q_Pedido, u"PONTOREFERENCIAID"));
    op.textoPendente = textoNumero(m_.vSequencialRomaneio);
    op.sufixoFalha.clear();
    return m_.executar(op, AIdAPI);
}

// The body comes from the current row of Q_ItemPedido, the key from vSequencialProduto. The loop
// sets that key from the same row; a caller that doesn't would have the id written to a different
// product.
bool EnvioPedidoRavex::enviarProdutos(double AIdAPI) {
    const QString produto = textoNumero(m_.vSequencialProduto);
    const Query& q = Q_ItemPedido;
    Json corpo;
    corpo["codigo"] = jsonTexto(campo(q, u"CODIGO_PRODUTO"));
    corpo["descricao"] = jsonTexto(campo(q, u"DESCRICAO"));
    corpo["unidade"] = jsonTexto(campo(q, u"UNIDADE_MEDIDA_INDEA"));
    corpo["pesoLiquido"] = jsonTexto(campo(q, u"PESO_LIQUIDO"));
    corpo["pesoBruto"] = jsonTexto(campo(q, u"PESO_BRUTO"));
    Operacao op = operacaoRavex(
        {"enviarProdutos", QStringLiteral("Enviando Produto: ") + produto,
         QStringLiteral("Produto: ") + produto + QStringLiteral(" enviado com sucesso!"), "Envio de Produto Concluído",
         "Envio de Produto Pendente", "Atenção! Falha no Envio do Produto - "},
        corpo, idRavex("TARVO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", m_.vSequencialProduto), produto);
    paraComRegistro(op, produto);
    return m_.executar(op, AIdAPI);
}

bool EnvioPedidoRavex::enviarPedido(double AIdAPI) {
    Q_Peso.Close();
    Q_Peso.setParam(QStringLiteral("CODIGO_EMPRESA"), chave(m_.vCodigoEmpresa));
    Q_Peso.setParam(QStringLiteral("SEQUENCIAL_PEDIDO"), chave(m_.vSequencialPedido));
    Q_Peso.Open();
    // The order's weight is that of all its products, each as Q_Peso writes it.
    double peso = 0;
    // Each product is rounded to two decimals before it is added: two products of 0.333 give 0.33
    // + 0.33 = 0.66, where rounding the sum 0.666 would give 0.67. An order without items has
    // weight 0.
    for (Q_Peso.First(); !Q_Peso.Eof(); Q_Peso.Next())
        peso += std::round(Q_Peso.FieldByName(QStringLiteral("PESO_BRUTO")).AsFloat() * 100) / 100;
    const Query& q = Q_Pedido;
    Json corpo;
    corpo["numero"] = jsonTexto(campo(q, u"SEQUENCIAL_PEDIDO"));
    corpo["estimativaEntrega"] = jsonTexto(dataIso(q, u"DATA_ENTREGA"));
    corpo["dataPedido"] = jsonTexto(dataIso(q, u"DATA_EMISSAO"));
    corpo["pesoBruto"] = jsonTexto(textoPeso(peso));
    corpo["pesoLiquido"] = jsonTexto(textoPeso(peso));
    // Only the first comma becomes a point: 1500,75 goes as 1500.75.
    corpo["valorPedido"] = jsonTexto(textoPonto(campo(q, u"VALOR")));
    corpo["observacoes"] = jsonTexto(campo(q, u"OBSERVACAO"));
    // Without a configured id the field is sent with an empty text and isn't left out.
    const auto unidade = m_.Q_Parametros().id_empresa_ravex;
    corpo["unidadeId"] = jsonTexto(unidade ? textoNumero(*unidade) : QString());
    corpo["pontoReferenciaId"] = jsonTexto(campo(q, u"PONTOREFERENCIAID"));
    Operacao op = operacaoRavex({"enviarPedido", QStringLiteral("Enviando Pedido"), {}, "Confirmação de Envio do Pedido Concluído",
                                 "Envio de Pedido Pendente", "Atenção! Falha no Envio do Pedido - "},
                                corpo, idRavex("TARVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", m_.vSequencialPedido));
    op.sufixoFalha = QStringLiteral(", verique no console de integração");
    paraComRegistro(op, textoNumero(m_.vSequencialPedido));
    return m_.executar(op, AIdAPI);
}

// Has to run on rows read after the order's send, since the product's and the order's Ravex ids
// are filled by earlier steps. The row and vSequencialItemPedido have to be the same item, as the
// loop keeps them.
bool EnvioPedidoRavex::enviarItensPedido(double AIdAPI) {
    const QString item = textoNumero(m_.vSequencialItemPedido);
    const Query& q = Q_ItemPedido;
    Json corpo;
    corpo["quantidade"] = jsonTexto(campo(q, u"QUANTIDADE"));
    corpo["valorUnitario"] = jsonTexto(textoPonto(campo(q, u"VALOR_UNITARIO")));
    corpo["produtoId"] = jsonTexto(campo(q, u"PROD_INTEGRACAO_RAVEX"));
    Operacao op = operacaoRavex(
        {"enviarItensPedido", QStringLiteral("Enviando Item: ") + item,
         QStringLiteral("Itens do Pedido: ") + item + QStringLiteral(" enviado com sucesso..."),
         "Confirmação de Envio de Itens do Pedido Concluído", "Envio de Itens do Pedido Pendente",
         "Atenção! Falha no Envio de Itens do Pedido - "},
        corpo, idRavex("TARVO_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", m_.vSequencialItemPedido), item);
    // The order goes in the address, not in the body: the marker :id_pedido gives way to its Ravex
    // id, so for an order with id 77 it becomes 77.
    op.endereco = RegraEndereco::substituir({{QStringLiteral(":id_pedido"), campo(q, u"PED_INTEGRACAO_RAVEX")}});
    paraComRegistro(op, item);
    return m_.executar(op, AIdAPI);
}

}  // namespace monitoring
