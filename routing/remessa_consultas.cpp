/*
 * Builds the SQL for the rows handed to the route planners and sets up the queries that run it,
 * for a remittance of marked orders and for the initial load. Except in the initial client load,
 * the choice comes from TARVO.CLAUSULA_IN: key 1 for orders, 2 for vehicles, 3 for families, 4 for
 * groups. Those rows must be there before a query is opened, and a key without rows selects
 * nothing. ItensPorPedido reads the items of the marked orders once and then serves them order by
 * order.
 */
#include "remessa_consultas.h"

#include "medidas_pedido.h"

namespace {

// "Ç", "Ã" and "Õ" as plain letters, the only ones the planners' files change here.
QString letrasSimples(const QString& expressao) {
    return QStringLiteral("REPLACE(REPLACE(REPLACE(%1, 'Ç', 'C'), 'Ã', 'A'), 'Õ', 'O')").arg(expressao);
}

// The planners read numbers as the host's database writes them with a decimal comma, which becomes
// a point: no grouping, no zero before the mark below 1 (0.5 is ".50").
QString decimal(const QString& expressao, int casas) {
    // casas sets the zeros of the mask: 12.5 gives 12.50 for 2 and 12.500 for 3. TO_CHAR rounds to
    // those places, and a number with more whole digits than the mask comes out as # signs.
    return QStringLiteral("REPLACE(TO_CHAR(%1, 'FM9999999999999D%2'), ',', '.')")
        .arg(expressao, QString(casas, QLatin1Char('0')));
}

// The trimmed address, "," and the trimmed number, cut to 50 by shortening the address.
QString enderecoComNumero(const QString& endereco, const QString& numero) {
    const QString a = QStringLiteral("TRIM(%1)").arg(letrasSimples(endereco));
    const QString n = QStringLiteral("TRIM(%1)").arg(numero);
    // An address of 60 characters with number 123 would need 64, so it is cut to 49 - 3 = 46, and
    // 46 + 1 + 3 = 50. NVL covers a missing number, whose LENGTH is null.
    return QStringLiteral("CASE WHEN NVL(LENGTH(%1), 0) + 1 + NVL(LENGTH(%2), 0) > 50 "
                          "THEN SUBSTR(%1, 1, LENGTH(SUBSTR(%1, 1, 49)) - NVL(LENGTH(%2), 0)) || ',' || %2 "
                          "ELSE %1 || ',' || %2 END")
        .arg(a, n);
}

// The marked orders of the company.
constexpr auto kMarcados = "SELECT CI.NUMERO FROM TARVO.CLAUSULA_IN CI WHERE CI.CHAVE = 1";

// The order's place: its delivery place when it has one, else its client.
QString local(const char* coluna) {
    // The place is chosen whole: an empty field of a delivery place stays empty and is not filled
    // from the client.
    return QStringLiteral("CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.%1 ELSE L.%1 END %1")
        .arg(QString::fromUtf8(coluna));
}

}  // namespace

namespace {

// The planners' client rows over X, the clients with their place; `origem`: the inner SELECT's
// FROM and WHERE (aliases C client, L place, TC registration type).
QString sqlClientes(const QString& origem, const QString& latitude, const QString& longitude, const QString& cep) {
    // DISTINCT folds a client's orders for one place into one row, while a second, different place
    // gives a second row. A null UF is left out along with 'EX', since the comparison is not true
    // for null. ORDER BY 2 means RAZAO_SOCIAL by position, so a column put before it would change
    // the sort. The first arg call fills %1 to %9; the second takes the lowest marks left, %10 to
    // %12.
    return QStringLiteral(R"(
    SELECT DISTINCT X.CODIGO_CLIENTE,
           SUBSTR(%1, 1, 30) RAZAO_SOCIAL,
           %2 ENDERECO,
           SUBSTR(X.CIDADE, 1, 30) MUNICIPIO,
           SUBSTR(X.BAIRRO, 1, 30) BAIRRO,
           X.UF ESTADO,
           %3 CEP,
           SUBSTR(X.CANAL, 1, 5) CANAL,
           CASE WHEN X.SITUACAO_CLIENTE = 'A' THEN '0' ELSE '1' END SITUACAO,
           SUBSTR(X.LATITUDE, 1, 10) LATITUDE,
           SUBSTR(X.LONGITUDE, 1, 10) LONGITUDE,
           '0000' HORA_INICIAL,
           '0000' HORA_FINAL,
           SUBSTR(REPLACE(REPLACE(REPLACE(X.CGC, '.', ''), '/', ''), '-', ''), 1, 14) CNPJ
      FROM (SELECT C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.SITUACAO SITUACAO_CLIENTE, C.CGC, TC.CODIGO CANAL,
                   %4, %5, %6, %7, %8, %9, %10 LATITUDE, %11 LONGITUDE
              %12) X
     WHERE UPPER(X.UF) <> 'EX'
     ORDER BY 2)")
        .arg(letrasSimples(QStringLiteral("X.RAZAO_SOCIAL")),
             enderecoComNumero(QStringLiteral("X.ENDERECO"), QStringLiteral("X.NUMERO")), cep, local("ENDERECO"),
             local("NUMERO"), local("CIDADE"), local("BAIRRO"), local("UF"), local("CEP"))
        .arg(latitude, longitude, origem);
}

// Like local() but without the alias, because sqlClientes names the coordinates itself. These go
// into the inner SELECT and may use C and L; the cep argument stands outside it and can see only
// X.
QString doLocal(const char* coluna) {
    return QStringLiteral("CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.%1 ELSE L.%1 END").arg(QString::fromUtf8(coluna));
}

}  // namespace

QString SqlRemessaCliente() {
    return sqlClientes(QStringLiteral(R"(FROM TARVO_VEN.PEDIDO P
              JOIN TARVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)
              LEFT JOIN TARVO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
              LEFT JOIN TARVO_FIN.TIPO_CADASTRO TC ON TC.ID_TIPO_CADASTRO = C.ID_TIPO_CADASTRO
             WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
               AND P.SEQUENCIAL_PEDIDO IN (%1))")
                           .arg(QString::fromUtf8(kMarcados)),
                       doLocal("LATITUDE"), doLocal("LONGITUDE"), QStringLiteral("TARVO.SO_NUMERO(X.CEP)"));
}

// Every place of the client, not only the order's; its own coordinates first.
QString SqlCargaInicialCliente() {
    // A client without places still gives one row through the left join. The period runs on the
    // billing date for filter 'F' and on the issue date for any other value.
    return sqlClientes(QStringLiteral(R"(FROM TARVO_FIN.CLIENTE C
              LEFT JOIN TARVO_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE
              LEFT JOIN TARVO_FIN.TIPO_CADASTRO TC ON TC.ID_TIPO_CADASTRO = C.ID_TIPO_CADASTRO
             WHERE C.CODIGO_CLIENTE IN (
                   SELECT NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)
                     FROM TARVO_VEN.PEDIDO P
                     JOIN TARVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
                    WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
                      AND P.SITUACAO <> 'C'
                      AND DECODE(PA.ROTEIRIZAR_PEDIDOS_FILTRO, 'F', P.DATA_FATURAMENTO, P.DATA_EMISSAO)
                          BETWEEN :DATA_FATURAMENTO_INICIAL AND :DATA_FATURAMENTO_FINAL))"),
                       QStringLiteral("NVL(C.LATITUDE, L.LATITUDE)"), QStringLiteral("NVL(C.LONGITUDE, L.LONGITUDE)"),
                       QStringLiteral("SUBSTR(TARVO.SO_NUMERO(X.CEP), 1, 10)"));
}

// Capacities in hundredths: the two-decimal text without its mark.
QString SqlRemessaVeiculo() {
    // 1234.5 is written 1234,50 or 1234.50 and becomes 123450; taking out both marks makes the
    // session's decimal sign irrelevant.
    const auto centesimos = [](const char* coluna) {
        return QStringLiteral("REPLACE(REPLACE(TO_CHAR(E.%1, 'FM9999999999999D00'), ',', ''), '.', '')")
            .arg(QString::fromUtf8(coluna));
    };
    return QStringLiteral(R"(
    SELECT REPLACE(E.NUMERO_PLACA, ' ', '') NUMERO_PLACA,
           E.CODIGO_EQUIPAMENTO CODIGO,
           '000' SITUACAO,
           %1 CAPACIDADE_CARGA,
           %2 CAPACIDADE_M3
      FROM TARVO_FRO.EQUIPAMENTO E
     WHERE E.CODIGO_EQUIPAMENTO IN (SELECT CI.NUMERO FROM TARVO.CLAUSULA_IN CI WHERE CI.CHAVE = 2)
       AND E.ATIVO_INATIVO = 'A'
     ORDER BY E.NUMERO_PLACA)")
        .arg(centesimos("CAPACIDADE_KG"), centesimos("CAPACIDADE_M3"));
}

// Families and groups are matched each against its own key.
QString SqlCargaInicialProduto() {
    // A product needs both its family under key 3 and its group under key 4, so one key without
    // rows empties the result. ORDER BY 3 is DESCRICAO by position.
    return QStringLiteral(R"(
    SELECT PR.CODIGO_PRODUTO, PR.SEQUENCIAL_LINHA,
           SUBSTR(PR.DESCRICAO, 1, 30) DESCRICAO,
           %1 QUANTIDADE_CAIXA,
           %2 PESO_BRUTO,
           %3 PESO_LIQUIDO,
           'A' SITUACAO
      FROM TARVO_VEN.PRODUTO PR
      JOIN TARVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
     WHERE PR.SITUACAO = 0
       AND M.CODIGO_FAMILIA IN (SELECT CI.NUMERO FROM TARVO.CLAUSULA_IN CI WHERE CI.CHAVE = 3)
       AND M.CODIGO_GRUPO IN (SELECT CI.NUMERO FROM TARVO.CLAUSULA_IN CI WHERE CI.CHAVE = 4)
     ORDER BY 3)")
        .arg(decimal(QStringLiteral("PR.QUANTIDADE_CAIXA"), 2), decimal(QStringLiteral("PR.PESO_BRUTO"), 2),
             decimal(QStringLiteral("PR.PESO_LIQUIDO"), 2));
}

QString SqlRemessaPedido() {
    const QString peso = SqlPesoItem();
    return QStringLiteral(R"(
    SELECT NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE) CODIGO_CLIENTE,
           'O' TIPO_ENTREGA,
           TO_CHAR(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO), 'YYYY') ANO,
           TO_CHAR(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO), 'MM') MES,
           TO_CHAR(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO), 'DD') DIA,
           P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_REPRESENTANTE,
           %1 NOME_REPRESENTANTE,
           %2 VALOR_TOTAL,
           %3 TOTAL_QTDE,
           %4 TOTAL_PESO,
           M.PESO_CCO
      FROM TARVO_VEN.PEDIDO P
      JOIN (SELECT I.SEQUENCIAL_PEDIDO,
                   SUM(%5) TOTAL_QTDE,
                   SUM(%6) TOTAL_PESO,
                   SUM(%7) VALOR_TOTAL,
                   SUM(CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN %6 ELSE 0 END) PESO_CCO
              FROM TARVO_VEN.ITEM_PEDIDO I
              JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
             WHERE I.SEQUENCIAL_PEDIDO IN (%8)
             GROUP BY I.SEQUENCIAL_PEDIDO) M ON M.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
      LEFT JOIN TARVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
     WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
     ORDER BY 1, P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO)")
        .arg(letrasSimples(QStringLiteral("R.RAZAO_SOCIAL")), decimal(QStringLiteral("NVL(M.VALOR_TOTAL, 0)"), 2),
             decimal(QStringLiteral("M.TOTAL_QTDE"), 2), decimal(QStringLiteral("M.TOTAL_PESO"), 3),
             SqlVolumeItem(false), peso, SqlValorItem(), QString::fromUtf8(kMarcados));
}

QString SqlRemessaProduto() {
    // DISTINCT stands one level below ROW_NUMBER, which in the same SELECT would be worked out
    // first and make each row different, so nothing would fold. SEQ runs on across orders by
    // product code, whereas the result is sorted by description within the order.
    return QStringLiteral(R"(
    SELECT X.*
      FROM (SELECT D.*, ROW_NUMBER() OVER (ORDER BY D.SEQUENCIAL_PEDIDO, D.CODIGO_PRODUTO, D.QUANTIDADE, D.VALOR_UNITARIO) SEQ
              FROM (SELECT DISTINCT I.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO, PR.SEQUENCIAL_LINHA,
                           SUBSTR(PR.DESCRICAO, 1, 30) DESCRICAO,
                           %1 QUANTIDADE_CAIXA,
                           %2 PESO_BRUTO,
                           %3 PESO_LIQUIDO,
                           CASE WHEN PR.SITUACAO = 0 THEN 'A' ELSE 'I' END SITUACAO,
                           ROUND(%4, 2) VALOR_TOTAL,
                           I.QUANTIDADE, I.QUANTIDADE_PESO, I.QUANTIDADE_EXPEDIDO, I.VALOR_UNITARIO
                      FROM TARVO_VEN.PEDIDO P
                      JOIN TARVO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                      JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND PR.SITUACAO = 0
                     WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
                       AND P.SEQUENCIAL_PEDIDO IN (%5)) D) X
     ORDER BY X.SEQUENCIAL_PEDIDO, X.DESCRICAO)")
        .arg(decimal(QStringLiteral("PR.QUANTIDADE_CAIXA"), 2), decimal(QStringLiteral("PR.PESO_BRUTO"), 2),
             decimal(QStringLiteral("PR.PESO_LIQUIDO"), 2), SqlValorItem(), QString::fromUtf8(kMarcados));
}

QString SqlRemessaItensPedido() {
    const QString peso = SqlPesoItem();
    // ItensPorPedido::percorre relies on the sort by order, as it needs an order's items to lie
    // together. SEQ starts at 1 in each order and follows the same sort. The volume count is
    // rounded to a whole number before formatting: 2.5 gives 3.00.
    return QStringLiteral(R"(
    SELECT I.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO,
           %1 QUANTIDADE_CAIXA,
           %2 PESO_BRUTO,
           %3 VALOR_TOTAL,
           0 VOLUME,
           CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN %4 ELSE 0 END PESO_CCO,
           ROW_NUMBER() OVER (PARTITION BY I.SEQUENCIAL_PEDIDO ORDER BY PR.CODIGO_PRODUTO, I.SEQUENCIAL_ITEM_PEDIDO) SEQ
      FROM TARVO_VEN.ITEM_PEDIDO I
      JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA
      LEFT JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
     WHERE I.SEQUENCIAL_PEDIDO IN (%5)
     ORDER BY I.SEQUENCIAL_PEDIDO, PR.CODIGO_PRODUTO, I.SEQUENCIAL_ITEM_PEDIDO)")
        .arg(decimal(QStringLiteral("ROUND(%1)").arg(SqlVolumeItem(true)), 2), decimal(peso, 3),
             decimal(QStringLiteral("ROUND(%1, 2)").arg(SqlValorItem()), 2), peso, QString::fromUtf8(kMarcados));
}

// The first call opens the query and notes each order's first row and item count; later calls use
// that index and do not reread the database. porItem runs with the query standing on the item and
// reads its fields from there.
void ItensPorPedido::percorre(qint64 pedido, const std::function<void()>& porItem) {
    if (!aberta_) {
        itens_.Close();
        itens_.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa_);
        itens_.Open();
        // Set after Open, so that if opening throws the next call tries again.
        aberta_ = true;
        const int coluna = itens_.FieldIndex(QStringLiteral("SEQUENCIAL_PEDIDO"));
        for (int r = 0, n = itens_.RecordCount(); r < n; ++r) {
            // A new order starts as (0, 0), so its first row is noted while the count is still 0.
            // Rows of orders 7, 7, 9 give 7 = (0, 2) and 9 = (2, 1).
            auto& faixa = faixas_[itens_.value(r, coluna).toLongLong()];
            if (faixa.second++ == 0)
                faixa.first = r;
        }
    }
    // An order without items has no entry and gives (0, 0), so the loop does not run.
    const auto faixa = faixas_.value(pedido);
    for (int r = faixa.first; r < faixa.first + faixa.second; ++r) {
        itens_.MoveTo(r);
        porItem();
    }
}

// The vehicle and product load statements take no parameters; the others need CODIGO_EMPRESA
// before opening, and the initial client load its two dates as well.
ConsultasRemessa::ConsultasRemessa(platform::db::Session* sessao)
    : qryRemessaCliente(sessao, SqlRemessaCliente()),
      qryRemessaPedido(sessao, SqlRemessaPedido()),
      qryRemessaProduto(sessao, SqlRemessaProduto()),
      qryRemessaItensPedido(sessao, SqlRemessaItensPedido()),
      qryRemessaVeiculo(sessao, SqlRemessaVeiculo()),
      qryCargaInicialProduto(sessao, SqlCargaInicialProduto()),
      Q_CargaIinicialCliente(sessao, SqlCargaInicialCliente()) {}
