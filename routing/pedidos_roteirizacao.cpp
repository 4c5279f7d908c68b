/*
 * Builds the SQL of the three order lists from one shared template and runs it, with the company
 * list and the parameter row, through five queries. SqlListaPedidos picks the fragments of a list
 * and the constructor stores the results once; Localiza then sets company and period and reopens
 * one list. The period condition stands in the outer statement and in the subqueries for measures
 * and telephones, which are inner joins, so the copies must agree or orders drop out. layout() has
 * a planner code to give only after AbreParametros has opened the row.
 */
#include "pedidos_roteirizacao.h"

#include "U_Datamodule_Library.h"
#include "empresas_permitidas.h"
#include "medidas_pedido.h"

namespace {

constexpr auto kParametros = R"(
    SELECT *
      FROM TARVO_VEN.PARAMETROS
     WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The columns every list shows. The order's place (L) is its delivery place when it has one, else
// its client's (C) address; %1: the columns of one list.
constexpr auto kColunas = R"(
    SELECT 0 SELECIONADO,
           P.SEQUENCIAL_PEDIDO, P.SITUACAO, P.DATA_EMISSAO, P.DATA_ENTREGA,%1
           DECODE(P.SITUACAO, 'C', 'S', NULL) PEDIDO_INATIVO,
           SUBSTR(NVL(P.OBSERVACAO_PEDIDO, C.NOME_FANTAZIA), 1, 20) OBSERVACAO_PEDIDO,
           NVL(P.HORA_FINAL - P.HORA_INICIAL, 20) TEMPO_SERVICO,
           M.TOTAL_QTDE, M.TOTAL_PESO, M.VALOR_TOTAL,
           C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.NOME_FANTAZIA,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE L.ENDERECO END
             || DECODE(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE L.NUMERO END, NULL, NULL,
                       ', ' || CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE L.NUMERO END) ENDERECO,%2
           NVL(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE L.BAIRRO END, ' ') BAIRRO,
           NVL(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE ELSE L.CIDADE END, ' ') CIDADE,
           NVL(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END, ' ') UF,
           NVL(EL.NOME, ' ') ESTADO,
           SUBSTR(TARVO.SO_NUMERO(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE L.CEP END), 1, 10) CEP,
           T.TELEFONE,
           'A' ID_ENTRADA,
           RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME,
           R.NOME_FANTASIA REPRESENTANTE,
           SE.ID_SETOR_ENTREGA, SE.DESCRICAO DESCRICAO_SETOR_ENTREGA%3
      FROM TARVO_VEN.PEDIDO P
      JOIN TARVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
      JOIN %4 M ON M.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
      JOIN TARVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)
      JOIN %7 T ON T.CODIGO_CLIENTE = C.CODIGO_CLIENTE
      JOIN TARVO_MAT.ESTADO EC ON EC.UF = C.UF
      JOIN TARVO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
      LEFT JOIN TARVO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
      LEFT JOIN TARVO_MAT.ESTADO EL ON EL.UF = CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END
      LEFT JOIN TARVO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA
      LEFT JOIN TARVO_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA%5
     WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND %8
       AND M.ITENS_SEM_ROTULO > 0%6)";

// The period date of an order (alias %2) by its company's parameter row (alias %1): billing, issue
// or delivery date; another filter value selects no order.
constexpr auto kPeriodo = R"(DECODE(%1.ROTEIRIZAR_PEDIDOS_FILTRO, 'F', %2.DATA_FATURAMENTO, 'E', %2.DATA_EMISSAO, 'T', %2.DATA_ENTREGA)
           BETWEEN :DATA_INICIAL AND :DATA_FINAL)";

// `%1` of the company's orders of the period: the measures and the telephones are worked out for
// those only, the telephones once per client.
constexpr auto kDoPeriodo = R"(SELECT %1
                      FROM TARVO_VEN.PEDIDO PP
                      JOIN TARVO_VEN.PARAMETROS PPA ON PPA.CODIGO_EMPRESA = PP.CODIGO_EMPRESA
                     WHERE PP.CODIGO_EMPRESA = :CODIGO_EMPRESA
                       AND %2)";

// The client codes in %1 must come from the same NVL of remittance client and client as the join
// of C in kColunas. T is an inner join, so a client left out here would take its orders out of the
// list.
constexpr auto kTelefones = R"((SELECT DISTINCT CL.CODIGO_CLIENTE,
                   SUBSTR(TARVO.SO_NUMERO(TARVO_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE(CL.ID_ENTIDADE, NULL)), 1, 20) TELEFONE
              FROM TARVO_FIN.CLIENTE CL
             WHERE CL.CODIGO_CLIENTE IN (%1)))";

// The telephone is read once per row and shown twice.
constexpr auto kComFax = R"(SELECT X.*, X.TELEFONE FAX FROM (%1) X ORDER BY X.SEQUENCIAL_PEDIDO)";

// Pending and inconsistent orders: closed, in the company's situation for the planner, never
// handed over.
constexpr auto kAindaNaoEnviado = R"(
       AND P.FECHADO = 1
       AND P.SITUACAO = PA.ROTEIRIZAR_PEDIDOS
       AND P.SITUACAO NOT IN ('C', 'R')
       AND NOT EXISTS (SELECT 1 FROM TARVO_VEN.PEDIDO_INTEGRACAO PI WHERE PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO))";

// Fragments for %1 and %2 of kColunas end with a comma because columns follow them; those for %3
// begin with one because they come last.
constexpr auto kColunasPendentesInconsistentes = R"(
           %1 SITUACAO_SINTEGRA,
           P.SEQUENCIAL_ROMANEIO,)";

// A place without a number gives 0 here, while ENDERECO then leaves out the comma as well: "Rua
// A", against "Rua A, 12" for number 12.
constexpr auto kNumero = R"(
           NVL(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE L.NUMERO END, 0) NUMERO,)";

// CP and TC are aliases of kJuncoesPendentes, so the two fragments must be used together.
constexpr auto kColunasPendentes = R"(,
           C.CGC, C.TIPO_PESSOA, C.INSCRICAO_ESTADUAL, C.EMAIL E_MAIL, C.CONTATO, C.ID_INTEGRACAO_RAVEX,
           P.CODIGO_EMPRESA,
           NVL(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 0) CONSULTA_SEFAZ,
           TC.DESCRICAO DESCRICAO_TIPO_CLIENTE,
           R.CODIGO_REPRESENTANTE)";

// The category is an inner join, so a pending order needs one; a missing client type only leaves
// its description null.
constexpr auto kJuncoesPendentes = R"(
      JOIN TARVO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
      LEFT JOIN TARVO_FIN.TIPO_CLIENTE TC ON TC.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE)";

// An order whose PEDIDO_INTEGRACAO rows all have another situation is in none of the three lists,
// since kAindaNaoEnviado rejects an order that has such a row at all.
constexpr auto kJuncoesEnviados = R"(
      JOIN TARVO_VEN.PEDIDO_INTEGRACAO PI ON PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PI.SITUACAO_INTEGRACAO = 'E')";

QString texto(const char* sql) { return QString::fromUtf8(sql); }

QString periodo(const QString& parametros, const QString& pedido) { return texto(kPeriodo).arg(parametros, pedido); }

// PPA and PP keep the subquery's tables apart from the outer PA and P, so one period condition can
// serve both levels.
QString doPeriodo(const QString& coluna) {
    return texto(kDoPeriodo).arg(coluna, periodo(QStringLiteral("PPA"), QStringLiteral("PP")));
}

}  // namespace

QString SqlListaPedidos(ListaPedidos lista) {
    const QString medidas = QLatin1Char('(') +
                            SqlMedidasPedidos(QStringLiteral("I.SEQUENCIAL_PEDIDO IN (%1)")
                                                  .arg(doPeriodo(QStringLiteral("PP.SEQUENCIAL_PEDIDO")))) +
                            QLatin1Char(')');
    const QString telefones =
        texto(kTelefones).arg(doPeriodo(QStringLiteral("NVL(PP.CODIGO_CLIENTE_REMESSA, PP.CODIGO_CLIENTE)")));
    QString colunas, numero, extras, juncoes, condicoes;
    switch (lista) {
    case ListaPedidos::Pendentes:
        colunas = texto(kColunasPendentesInconsistentes).arg(QStringLiteral("P.SITUACAO_SINTEGRA"));
        numero = texto(kNumero);
        extras = texto(kColunasPendentes);
        juncoes = texto(kJuncoesPendentes);
        // NVL is needed because null <> 'B' is not true in SQL: without it an order with a null
        // SITUACAO_SINTEGRA would be in neither this list nor the inconsistent one.
        condicoes = texto(kAindaNaoEnviado) + QStringLiteral("\n       AND NVL(P.SITUACAO_SINTEGRA, 'N') <> 'B'");
        break;
    case ListaPedidos::Inconsistentes:
        colunas = texto(kColunasPendentesInconsistentes).arg(QStringLiteral("'Bloqueado na SEFAZ'"));
        numero = texto(kNumero);
        condicoes = texto(kAindaNaoEnviado) + QStringLiteral("\n       AND P.SITUACAO_SINTEGRA = 'B'");
        break;
    // condicoes stays empty, so the order's own situation does not matter here: one in situation
    // 'C' is listed too, with PEDIDO_INATIVO 'S'.
    case ListaPedidos::Enviados:
        extras = QStringLiteral(",\n           PI.NOME_ARQUIVO");
        juncoes = texto(kJuncoesEnviados);
        break;
    }
    // The arguments follow the numbers %1 to %8, not the places of the marks in the text. One call
    // replaces them in a single pass, and a fragment the list does not need goes in as an empty
    // string.
    const QString lista_ = texto(kColunas)
                               .arg(colunas, numero, extras, medidas, juncoes, condicoes, telefones,
                                    periodo(QStringLiteral("PA"), QStringLiteral("P")));
    return texto(kComFax).arg(lista_);
}

// The texts depend on no company or date, so they are set once; those values come in as parameters
// before an opening.
PedidosRoteirizacao::PedidosRoteirizacao() {
    Q_Empresa.SQL().setText(SqlEmpresasPermitidas());
    Q_Parametros.SQL().setText(texto(kParametros));
    Q_Pedidos.SQL().setText(SqlListaPedidos(ListaPedidos::Pendentes));
    Q_PedidosInconsistente.SQL().setText(SqlListaPedidos(ListaPedidos::Inconsistentes));
    Q_PedidosEnviados.SQL().setText(SqlListaPedidos(ListaPedidos::Enviados));
}

// The library's database is the host's session only after DBSync, so each opening asks for it.
void PedidosRoteirizacao::abre(platform::db::Query& q) {
    q.setSession(&DataBase());
    q.Open();
}

platform::db::Query& PedidosRoteirizacao::lista(ListaPedidos qual) {
    switch (qual) {
    case ListaPedidos::Pendentes: return Q_Pedidos;
    case ListaPedidos::Inconsistentes: return Q_PedidosInconsistente;
    case ListaPedidos::Enviados: break;
    }
    return Q_PedidosEnviados;
}

void PedidosRoteirizacao::AbreEmpresas() {
    Q_Empresa.Close();
    abre(Q_Empresa);
}

// layout() reads the row opened here, so this must run again when the company changes.
void PedidosRoteirizacao::AbreParametros(const QVariant& Empresa) {
    Q_Parametros.Close();
    Q_Parametros.setParam(QStringLiteral("CODIGO_EMPRESA"), Empresa);
    abre(Q_Parametros);
}

// The 0 matches no case of layoutRoteirizador and so ends in its Nenhum row.
int PedidosRoteirizacao::layout() const {
    if (!Q_Parametros.Active() || Q_Parametros.IsEmpty())
        return 0;
    return static_cast<int>(Q_Parametros.FieldByName(QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).AsInteger());
}

// Rereads just the list asked for; the other two keep their rows and period. Each parameter is set
// once, though the statement names it in the outer SELECT and in both subqueries.
void PedidosRoteirizacao::Localiza(ListaPedidos qual, const QVariant& Empresa, const QDate& DataInicial,
                                   const QDate& DataFinal) {
    platform::db::Query& q = lista(qual);
    q.Close();
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), Empresa);
    q.setParam(QStringLiteral("DATA_INICIAL"), QDateTime(DataInicial, QTime(0, 0)));
    q.setParam(QStringLiteral("DATA_FINAL"), QDateTime(DataFinal, QTime(0, 0)));
    abre(q);
}
