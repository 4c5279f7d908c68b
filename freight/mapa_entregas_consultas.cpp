#include "mapa_entregas_consultas.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"
#include "empresas_permitidas.h"

#include <QStringList>

using platform::db::Query;
using platform::MessageKind;

namespace {

constexpr auto kValidaRomaneio = R"(
    SELECT SEQUENCIAL_ROMANEIO
      FROM TARVO_VEN.ROMANEIO
     WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND TRUNC(DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL)";

// The loading lists of a run (alias R): of the company (none or 0: every company the user may work
// with), of the period, and only the chosen ones unless every list of the period was asked for.
constexpr auto kFiltroRomaneios = R"((NVL(:CODIGO_EMPRESA, 0) = 0 OR R.CODIGO_EMPRESA = :CODIGO_EMPRESA)
               AND TARVO.PERMISSAO_EMPRESA(R.CODIGO_EMPRESA) = 1
               AND TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL
               AND (:TODOS_ROMANEIOS = 1
                    OR (:TODOS_ROMANEIOS = 0
                        AND R.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM TARVO.CLAUSULA_IN WHERE CHAVE = 1))))";

// The loading lists that `%1` selects.
constexpr auto kRomaneios = "SELECT R.SEQUENCIAL_ROMANEIO FROM TARVO_VEN.ROMANEIO R WHERE %1";

// Delivery order: the planned one on a cross-docking list, else the invoices numbered by loading
// order descending (the last loaded is delivered first; Oracle puts a missing loading order first).
constexpr auto kOrdemEntrega = R"(DECODE(NVL(R.CROSS_DOCKING, 0), 1, P.ORDEM_ENTREGA,
                          ROW_NUMBER() OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO
                                             ORDER BY P.ORDEM_CARREGAMENTO DESC, N.SEQUENCIAL_NOTA_SAIDA)))";

// One row per outgoing invoice of each loading list of the run (%2), in order of list, delivery
// order (%1, the number itself) and invoice. The delivery order shows two digits at least: 01 ...
// 99, 100 ...
constexpr auto kRelatorio = R"(
    SELECT TRIM(USER) USUARIO,
           TO_CHAR(:DATA_INICIAL, 'DD/MM/YYYY') || ' à ' || TO_CHAR(:DATA_FINAL, 'DD/MM/YYYY') P_PERIODO,
           DECODE(NVL(:CODIGO_EMPRESA, 0), 0, '<Todas>', E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL) P_EMPRESA,
           '<Todos>' P_ROMANEIO,
           R.SEQUENCIAL_ROMANEIO,
           (SELECT SUM(N2.PESO_BRUTO)
              FROM TARVO_MAT.NOTA_SAIDA N2
             WHERE N2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) TOTAL_PESO_BRUTO,
           TARVO_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO) DESCRICAO_VEICULO,
           F.CODIGO_FUNCIONARIO || ' - ' || F.NOME MOTORISTA,
           F.NOME FANTASIA_MOTORISTA,
           R.DATA_SAIDA,
           NVL(R.PLACA_VEICULO, EQ.NUMERO_PLACA) PLACA_VEICULO,
           (SELECT SUM(N2.VALOR_TOTAL)
              FROM TARVO_MAT.NOTA_SAIDA N2
             WHERE N2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) VALOR_TOTAL_ROMANEIO,
           (SELECT COUNT(*)
              FROM TARVO_MAT.NOTA_SAIDA N2
             WHERE N2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) QUANTIDADE_NOTAS,
           (SELECT COUNT(*)
              FROM TARVO_MAT.NOTA_SAIDA N2
              JOIN TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER RT ON RT.SEQUENCIAL_PEDIDO = N2.SEQUENCIAL_PEDIDO
             WHERE N2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) QTDE_BOLETOS_ROMANEIO,
           C.CODIGO_CLIENTE CLIENTE_CODIGO,
           C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL CLIENTE_RAZAO_SOCIAL,
           C.UF CLIENTE_ESTADO,
           TARVO.FORMATA_CNPJ(C.CGC) CLIENTE_CNPJ,
           TARVO.FORMATA_RG_INSCRICAO(C.INSCRICAO_ESTADUAL, ENT.TIPO_ENTIDADE, C.UF) CLIENTE_INSC_ESTADUAL,
           DECODE(L.SEQUENCIAL_LOCAL_ENTREGA, NULL,
                  'CEP ' || C.CEP || ', ' || C.ENDERECO || ', ' || C.NUMERO,
                  'CEP ' || L.CEP || ', ' || L.ENDERECO || ', ' || L.NUMERO) CLIENTE_ENDERECO,
           DECODE(L.SEQUENCIAL_LOCAL_ENTREGA, NULL, C.BAIRRO, L.BAIRRO) CLIENTE_BAIRRO,
           CI.DESCRICAO || ' - ' || CI.UF CLIENTE_CIDADE,
           C.NOME_FANTAZIA,
           NVL(TE.TELEFONE_PR || NVL2(TE.TELEFONE_PR, NVL2(TE.TELEFONE_CO, ' / ', NULL), NULL) || TE.TELEFONE_CO,
               ENT.TELEFONE || NVL2(ENT.TELEFONE, NVL2(ENT.CELULAR, ' / ', NULL), NULL) || ENT.CELULAR) TELEFONES,
           N.ESPECIE || ' ' || N.NUMERO_NOTA NOTA_SAIDA,
           P.SEQUENCIAL_PEDIDO,
           N.VALOR_TOTAL,
           N.PESO_LIQUIDO PESO_LIQUIDO_NF,
           EC.DESCRICAO DESCRICAO_ESPECIE,
           CP.DESCRICAO DESCRICAO_CONDICAO_PAGTO,
           TO_CHAR(%1, 'FM9999999900') SEQUENCAL_ENTREGA,
           (SELECT COUNT(*)
              FROM TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER RT
             WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QTDE_BOLETOS_PEDIDO,
           N.SEQUENCIAL_NOTA_SAIDA
      FROM TARVO_VEN.ROMANEIO R
      JOIN TARVO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
      JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO
      JOIN TARVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
      JOIN TARVO_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = C.ID_ENTIDADE
      JOIN TARVO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA
      JOIN TARVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA
      JOIN TARVO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
      JOIN TARVO_VEN.CONDICAO_PAGAMENTO CP ON CP.CODIGO_CONDICAO_PAGAMENTO = P.CODIGO_CONDICAO_PAGAMENTO
      LEFT JOIN TARVO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
      LEFT JOIN TARVO_FIN.CEP CC ON CC.CEP = C.CEP
      LEFT JOIN TARVO_FIN.CIDADE CI ON CI.ID_CIDADE = CC.CODIGO_CIDADE
      LEFT JOIN TARVO_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO
      LEFT JOIN TARVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
      LEFT JOIN (SELECT ID_ENTIDADE,
                        MIN(DECODE(TIPO_TELEFONE, 'PR', TELEFONE)) TELEFONE_PR,
                        MIN(DECODE(TIPO_TELEFONE, 'CO', TELEFONE)) TELEFONE_CO
                   FROM TARVO_VEN.ENTIDADE_TELEFONE
                  WHERE TIPO_TELEFONE IN ('PR', 'CO')
                  GROUP BY ID_ENTIDADE) TE ON TE.ID_ENTIDADE = ENT.ID_ENTIDADE
     WHERE %2
     ORDER BY R.SEQUENCIAL_ROMANEIO, %1, N.SEQUENCIAL_NOTA_SAIDA)";

// The invoice items of the invoices that `%1` selects (a condition on NOTA_SAIDA N), one row per
// shown product. Where the order's company shows composed products by their parents, an item is
// replaced by the rows of its breakdown:
// - an item whose product is a composition: each batch goes to the component of the item's
//   product of which the batch's product is itself a component; the quantity is the batch's
//   divided by the number of compositions of that parent;
// - an item whose product is marked ROMANEIO_COMPOSICAO: each batch of another product that is no
//   component of a component of the item's product, under its own product.
constexpr auto kLinhasItens = R"(
    SELECT N.SEQUENCIAL_ROMANEIO,
           N.SEQUENCIAL_NOTA_SAIDA,
           I.SEQUENCIAL_ITEM_SAIDA,
           PI.CODIGO_PRODUTO CODIGO_ITEM,
           B.CODIGO_PRODUTO CODIGO_DECOMPOSICAO,
           NVL(B.SEQUENCIAL_PRODUTO, I.SEQUENCIAL_PRODUTO) SEQUENCIAL_PRODUTO,
           NVL(B.CODIGO_PRODUTO, PI.CODIGO_PRODUTO) CODIGO_PRODUTO,
           NVL(B.DESCRICAO, PI.DESCRICAO) DESCRICAO,
           DECODE(B.SEQUENCIAL_PRODUTO, NULL, I.QUANTIDADE, B.QUANTIDADE) QUANTIDADE,
           DECODE(B.SEQUENCIAL_PRODUTO, NULL, I.PESO, B.PESO) PESO,
           I.VALOR_UNITARIO
      FROM TARVO_MAT.NOTA_SAIDA N
      JOIN TARVO_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
      JOIN TARVO_VEN.PRODUTO PI ON PI.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
      LEFT JOIN (SELECT X.SEQUENCIAL_PEDIDO, X.SEQUENCIAL_PRODUTO_ITEM, X.SEQUENCIAL_PRODUTO,
                        PE.CODIGO_PRODUTO, PE.DESCRICAO, SUM(X.QUANTIDADE) QUANTIDADE, SUM(X.PESO) PESO
                   FROM (SELECT IP.SEQUENCIAL_PEDIDO,
                                IP.SEQUENCIAL_PRODUTO SEQUENCIAL_PRODUTO_ITEM,
                                C1.SEQUENCIAL_PRODUTO_COMPONENTE SEQUENCIAL_PRODUTO,
                                LT.QUANTIDADE / (SELECT COUNT(DISTINCT C3.SEQUENCIAL_COMPOSICAO)
                                                   FROM TARVO_VEN.COMPOSICAO C3
                                                  WHERE C3.SEQUENCIAL_PRODUTO = C1.SEQUENCIAL_PRODUTO_COMPONENTE) QUANTIDADE,
                                LT.PESO
                           FROM TARVO_VEN.ITEM_PEDIDO IP
                           JOIN TARVO_VEN.ITEM_PEDIDO_LOTE LT ON LT.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO
                           JOIN TARVO_VEN.COMPOSICAO C1 ON C1.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO
                           JOIN TARVO_VEN.COMPOSICAO C2 ON C2.SEQUENCIAL_PRODUTO = C1.SEQUENCIAL_PRODUTO_COMPONENTE
                                                       AND C2.SEQUENCIAL_PRODUTO_COMPONENTE = LT.SEQUENCIAL_PRODUTO
                          WHERE IP.SEQUENCIAL_PEDIDO IN (SELECT N.SEQUENCIAL_PEDIDO FROM TARVO_MAT.NOTA_SAIDA N WHERE %1)
                         UNION ALL
                         SELECT IP.SEQUENCIAL_PEDIDO,
                                IP.SEQUENCIAL_PRODUTO,
                                LT.SEQUENCIAL_PRODUTO,
                                LT.QUANTIDADE,
                                LT.PESO
                           FROM TARVO_VEN.ITEM_PEDIDO IP
                           JOIN TARVO_VEN.PRODUTO PP ON PP.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO
                           JOIN TARVO_VEN.ITEM_PEDIDO_LOTE LT ON LT.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO
                          WHERE IP.SEQUENCIAL_PEDIDO IN (SELECT N.SEQUENCIAL_PEDIDO FROM TARVO_MAT.NOTA_SAIDA N WHERE %1)
                            AND PP.ROMANEIO_COMPOSICAO = 1
                            AND LT.SEQUENCIAL_PRODUTO <> IP.SEQUENCIAL_PRODUTO
                            AND NOT EXISTS (SELECT 1
                                              FROM TARVO_VEN.COMPOSICAO C1
                                              JOIN TARVO_VEN.COMPOSICAO C2 ON C2.SEQUENCIAL_PRODUTO = C1.SEQUENCIAL_PRODUTO_COMPONENTE
                                             WHERE C1.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO
                                               AND C2.SEQUENCIAL_PRODUTO_COMPONENTE = LT.SEQUENCIAL_PRODUTO)) X
                   JOIN TARVO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = X.SEQUENCIAL_PEDIDO
                   JOIN TARVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = PD.CODIGO_EMPRESA
                   JOIN TARVO_VEN.PRODUTO PE ON PE.SEQUENCIAL_PRODUTO = X.SEQUENCIAL_PRODUTO
                  WHERE PA.EXIBE_PROD_PAI_COMPOSICAO = 1
                  GROUP BY X.SEQUENCIAL_PEDIDO, X.SEQUENCIAL_PRODUTO_ITEM, X.SEQUENCIAL_PRODUTO,
                           PE.CODIGO_PRODUTO, PE.DESCRICAO) B
             ON B.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO
            AND B.SEQUENCIAL_PRODUTO_ITEM = I.SEQUENCIAL_PRODUTO
     WHERE %1)";

// Each invoice's items together, in the order they print. Unit price (4 decimals) times weight
// (3 decimals) is exact to 7 decimals; rounding there drops the binary residue of an engine that
// multiplies in floating point.
constexpr auto kItens = R"(
    SELECT X.SEQUENCIAL_NOTA_SAIDA, X.CODIGO_PRODUTO, X.DESCRICAO, X.QUANTIDADE, X.PESO, X.VALOR_UNITARIO,
           ROUND(X.VALOR_UNITARIO * X.PESO, 7) VALOR_TOTAL
      FROM (%1) X
     ORDER BY X.SEQUENCIAL_NOTA_SAIDA, X.CODIGO_ITEM, X.CODIGO_DECOMPOSICAO, X.SEQUENCIAL_ITEM_SAIDA)";

constexpr auto kNotasDosRomaneios = "N.SEQUENCIAL_ROMANEIO IN (%1)";

// The item rows of the loading lists that `%1` selects (over NOTA_SAIDA N), by list and product
// line. Both summaries carry the loading list, so the report can keep each of them on one page.
constexpr auto kResumoLinha = R"(
    SELECT X.SEQUENCIAL_ROMANEIO,
           LI.SEQUENCIAL_LINHA || ' - ' || LI.DESCRICAO DESCRICAO_LINHA,
           SUM(X.QUANTIDADE) QUANTIDADE,
           SUM(X.PESO) PESO,
           SUM(ROUND(X.VALOR_UNITARIO * X.PESO, 7)) VALOR_TOTAL
      FROM (%1) X
      JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = X.SEQUENCIAL_PRODUTO
      JOIN TARVO_VEN.LINHA LI ON LI.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA
     GROUP BY X.SEQUENCIAL_ROMANEIO, LI.SEQUENCIAL_LINHA, LI.DESCRICAO
     ORDER BY X.SEQUENCIAL_ROMANEIO, LI.SEQUENCIAL_LINHA)";

// The invoice items (of products with a product line) of the orders of the loading lists `%1`.
constexpr auto kItensCobranca = R"(
      FROM TARVO_VEN.PEDIDO P
      JOIN TARVO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
      JOIN TARVO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
      JOIN TARVO_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
      JOIN TARVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
      JOIN TARVO_VEN.LINHA LI ON LI.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA
     WHERE P.SEQUENCIAL_ROMANEIO IN (%1))";

// Per loading list of `%2`, the items `%1` by the orders' collection kind; then their total, and
// the total of the orders that have receivable titles. Every list has both totals, empty ones too.
constexpr auto kResumoCobranca = R"(
    SELECT P.SEQUENCIAL_ROMANEIO SEQUENCIAL_ROMANEIO, EC.TIPO TIPO, EC.DESCRICAO DESCRICAO,
           SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.PESO) PESO, SUM(ROUND(I.VALOR_UNITARIO * I.PESO, 7)) VALOR
    %1
     GROUP BY P.SEQUENCIAL_ROMANEIO, EC.TIPO, EC.DESCRICAO
    UNION ALL
    SELECT RL.SEQUENCIAL_ROMANEIO, '..', 'TOTAL GERAL ROMANEIO', T.QUANTIDADE, T.PESO, T.VALOR
      FROM (%2) RL
      LEFT JOIN (SELECT P.SEQUENCIAL_ROMANEIO,
                        SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.PESO) PESO, SUM(ROUND(I.VALOR_UNITARIO * I.PESO, 7)) VALOR
                 %1
                  GROUP BY P.SEQUENCIAL_ROMANEIO) T ON T.SEQUENCIAL_ROMANEIO = RL.SEQUENCIAL_ROMANEIO
    UNION ALL
    SELECT RL.SEQUENCIAL_ROMANEIO, '..', 'TOTAL FINANCEIRO ROMANEIO', T.QUANTIDADE, T.PESO, T.VALOR
      FROM (%2) RL
      LEFT JOIN (SELECT P.SEQUENCIAL_ROMANEIO,
                        SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.PESO) PESO, SUM(ROUND(I.VALOR_UNITARIO * I.PESO, 7)) VALOR
                 %1
                    AND EXISTS (SELECT 1
                                  FROM TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER RT
                                 WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)
                  GROUP BY P.SEQUENCIAL_ROMANEIO) T ON T.SEQUENCIAL_ROMANEIO = RL.SEQUENCIAL_ROMANEIO
     ORDER BY SEQUENCIAL_ROMANEIO, DESCRICAO)";

constexpr auto kPesquisaRomaneio = R"(/*PRG # 8658*/
SELECT V.SEQUENCIAL_ROMANEIO "Código",
       SUBSTR(V.OBSERVACOES, 1, 30) "Observação",
       V.CODIGO_EMPRESA "Empresa"
  FROM TARVO_VEN.ROMANEIO V
 WHERE %1TARVO.PERMISSAO_EMPRESA(V.CODIGO_EMPRESA) = 1
   AND TRUNC(V.DATA) BETWEEN TO_DATE('%2', 'DD/MM/YYYY') AND TO_DATE('%3', 'DD/MM/YYYY')
   AND EXISTS (SELECT 1 FROM tarvo_mat.nota_saida N WHERE N.sequencial_romaneio = V.SEQUENCIAL_ROMANEIO))";

// The SQL of the report and of its detail queries, over the loading lists of the run.
QString romaneiosDoRelatorio() { return QString::fromUtf8(kRomaneios).arg(QString::fromUtf8(kFiltroRomaneios)); }

QString linhasItensDoRelatorio() {
    return QString::fromUtf8(kLinhasItens).arg(QString::fromUtf8(kNotasDosRomaneios).arg(romaneiosDoRelatorio()));
}

QString sqlRelatorio() {
    return QString::fromUtf8(kRelatorio).arg(QString::fromUtf8(kOrdemEntrega), QString::fromUtf8(kFiltroRomaneios));
}

QString sqlItens() { return QString::fromUtf8(kItens).arg(linhasItensDoRelatorio()); }

QString sqlResumoLinha() { return QString::fromUtf8(kResumoLinha).arg(linhasItensDoRelatorio()); }

QString sqlResumoCobranca() {
    const QString listas = romaneiosDoRelatorio();
    return QString::fromUtf8(kResumoCobranca).arg(QString::fromUtf8(kItensCobranca).arg(listas), listas);
}

// A company code of the screen; 0 or none means every company.
qint64 codigoEmpresa(const QVariant& empresa) {
    if (empresa.isNull() || !empresa.isValid())
        return 0;
    bool ok = false;
    const qint64 codigo = empresa.toLongLong(&ok);
    return ok ? codigo : 0;
}

}  // namespace

RecusaMapaEntregas::RecusaMapaEntregas(const QString& mensagem, MessageKind tipo, Campo campo)
    : platform::Error(mensagem), tipo_(tipo), campo_(campo) {}

RecusaMapaEntregas::~RecusaMapaEntregas() = default;

void VerificaPeriodo(const QDate& DataInicial, const QDate& DataFinal, const QString& semDatas) {
    using Campo = RecusaMapaEntregas::Campo;
    if (!DataInicial.isValid() || !DataFinal.isValid())
        throw RecusaMapaEntregas(semDatas, MessageKind::Information, Campo::DataInicial);
    if (DataFinal < DataInicial)
        throw RecusaMapaEntregas(QStringLiteral("Data Inicial é maior que a Data Final"), MessageKind::Information,
                                 Campo::DataFinal);
}

QString SqlPesquisaRomaneio(const QVariant& Empresa, const QDate& DataInicial, const QDate& DataFinal) {
    // Only values of the screen's own controls enter the text: a whole number and two dates.
    const qint64 empresa = codigoEmpresa(Empresa);
    const QString filtroEmpresa = empresa == 0 ? QString() : QStringLiteral("V.CODIGO_EMPRESA = %1\n   AND ").arg(empresa);
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return QString::fromUtf8(kPesquisaRomaneio)
        .arg(filtroEmpresa, DataInicial.toString(formato), DataFinal.toString(formato));
}

MapaEntregasConsultas::MapaEntregasConsultas() {
    Q_Empresa.SQL().setText(SqlEmpresasPermitidas());
    Q_ValidaRomaneio.SQL().setText(QString::fromUtf8(kValidaRomaneio));
    Q_Relatorio.SQL().setText(sqlRelatorio());
    Q_Itens.SQL().setText(sqlItens());
    Q_ResumoLinha.SQL().setText(sqlResumoLinha());
    Q_ResumoCobranca.SQL().setText(sqlResumoCobranca());
}

void MapaEntregasConsultas::abre(Query& q) {
    q.setSession(&DataBase());
    q.Close();
    if (AoAbrir)
        AoAbrir(q);
    q.Open();
}

void MapaEntregasConsultas::AbreEmpresas() { abre(Q_Empresa); }

int MapaEntregasConsultas::PreparaRomaneios(const QString& Memo, const QDate& DataInicial, const QDate& DataFinal) {
    LimpaClausulaIn(kChaveRomaneios);
    if (Memo.trimmed().isEmpty())
        return 1;
    Q_ValidaRomaneio.setParam(QStringLiteral("DATA_INICIAL"), DataInicial);
    Q_ValidaRomaneio.setParam(QStringLiteral("DATA_FINAL"), DataFinal);
    for (const QString& linha : Memo.split(QLatin1Char('\n'))) {
        const QString romaneio = linha.trimmed();
        if (romaneio.isEmpty())
            continue;
        bool numero = false;
        const qint64 sequencial = romaneio.toLongLong(&numero);
        if (numero) {
            Q_ValidaRomaneio.setParam(QStringLiteral("SEQUENCIAL_ROMANEIO"), sequencial);
            abre(Q_ValidaRomaneio);
        }
        if (!numero || Q_ValidaRomaneio.IsEmpty())
            throw RecusaMapaEntregas(QStringLiteral("Romaneio (") + romaneio + QStringLiteral(") não cadastrado no periodo!"),
                                     MessageKind::Error, RecusaMapaEntregas::Campo::Romaneio);
        InsereClausulaIn(kChaveRomaneios, Q_ValidaRomaneio.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).AsInteger());
    }
    return 0;
}

void MapaEntregasConsultas::AbreRelatorio(const QVariant& Empresa, const QDate& DataInicial, const QDate& DataFinal,
                                          int TodosRomaneios) {
    const qint64 empresa = codigoEmpresa(Empresa);
    for (Query* q : {&Q_Relatorio, &Q_Itens, &Q_ResumoLinha, &Q_ResumoCobranca}) {
        q->setParam(QStringLiteral("CODIGO_EMPRESA"), empresa == 0 ? QVariant() : QVariant(empresa));
        q->setParam(QStringLiteral("DATA_INICIAL"), DataInicial);
        q->setParam(QStringLiteral("DATA_FINAL"), DataFinal);
        q->setParam(QStringLiteral("TODOS_ROMANEIOS"), TodosRomaneios);
        abre(*q);
    }
}

