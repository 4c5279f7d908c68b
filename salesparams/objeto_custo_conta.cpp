/*
 * Decides which accounts and cost objects may go on a payable title, partly by building SQL for
 * the search dialog and partly by querying directly. contaQueRestringe is the shared decision: a
 * null result means no restriction. pesquisa and descricao add the same SQL condition when it is
 * not null, so the list offered and the check of a code agree.
 */
#include "objeto_custo_conta.h"

#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVendaDetalhe.h"
#include "biblioteca_xe.h"
#include "gravacao_parametros.h"

#include <QScopeGuard>

using platform::db::Query;

namespace objeto_custo {

namespace {

// The parentheses around the OR keep the other conditions in force for both kinds of company. If
// company 5 is a branch of company 1, accounts of 5 and of 1 qualify.
constexpr auto kCondicaoConta = R"(ATIVA = 1
   AND VISIVEL_FINANCEIRO = 1
   AND (CODIGO_EMPRESA = :EMPRESA_ATUAL
        OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM TARVO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA_ATUAL))
   AND TARVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) = 0)";

// Active cost objects; %1 the account restriction or nothing.
constexpr auto kObjetosCusto = R"(SELECT O.DESCRICAO AS "Descrição", O.CODIGO_OBJETO_CUSTO AS "Código"
  FROM TARVO_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1%1)";
constexpr auto kObjetoCusto = R"(SELECT O.DESCRICAO
  FROM TARVO_GER.OBJETO_CUSTO O
 WHERE O.CODIGO_OBJETO_CUSTO = :VALOR
   AND O.ATIVO = 1%1)";
// Fills the %1 of either query above, hence the leading line break and AND. It brings in
// :CONTA_CONTABIL, which must be bound only when this piece is present.
constexpr auto kObjetosDaConta = R"(
   AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO
                                   FROM TARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X
                                  WHERE X.CODIGO_CONTA_CONTABIL = :CONTA_CONTABIL))";
constexpr auto kObjetosLigados =
    R"(SELECT 1 FROM TARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_CONTA_CONTABIL = :CONTA_CONTABIL)";

QVariant valor(TF_ParametrosVendaDetalhe& ed, const QString& coluna) { return ed.linha().FieldByName(coluna).Value(); }

// Null, empty or 0 (an account is text: "4.1.2.05" is a value).
bool semValor(TF_ParametrosVendaDetalhe& ed, const QString& coluna) {
    const QVariant v = valor(ed, coluna);
    bool numero = false;
    const double d = v.toString().trimmed().toDouble(&numero);
    return v.isNull() || v.toString().trimmed().isEmpty() || (numero && d == 0);
}

}  // namespace

QString condicaoConta() { return QString::fromUtf8(kCondicaoConta); }

QString pesquisaContas() {
    return QStringLiteral("SELECT DESCRICAO AS \"Descrição\", CONTA AS \"Conta\"\n  FROM TARVO_FIS.CONTA_CONTABIL\n WHERE ") +
           condicaoConta();
}

QVariant contaQueRestringe(TF_ParametrosVendaDetalhe& ed, const QString& colunaConta) {
    if (ed.plano_contas_unificado != 1)
        return {};
    const auto conta = consultaContaContabil(ed.sessao(), valor(ed, colunaConta));
    if (!conta.possuiCentroCusto || conta.codigo.isNull())
        return {};
    Query ligados(&ed.sessao(), QString::fromUtf8(kObjetosLigados));
    ligados.setParam(QStringLiteral("CONTA_CONTABIL"), conta.codigo);
    ligados.Open();
    // An account with no linked objects gives null, which lifts the restriction instead of
    // forbidding every object.
    return ligados.IsEmpty() ? QVariant() : conta.codigo;
}

QString pesquisa(TF_ParametrosVendaDetalhe& ed, const QString& colunaConta) {
    const QVariant conta = contaQueRestringe(ed, colunaConta);
    if (conta.isNull())
        return QString::fromUtf8(kObjetosCusto).arg(QString());
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("CONTA_CONTABIL"), conta);
    return QString::fromUtf8(kObjetosCusto).arg(QString::fromUtf8(kObjetosDaConta));
}

std::optional<QString> descricao(TF_ParametrosVendaDetalhe& ed, const QString& colunaConta, const QVariant& objeto) {
    // With the flag down the account is not consulted, and being active is enough.
    const QVariant conta = ed.vValidaObjetoCustoDaContaContabil ? contaQueRestringe(ed, colunaConta) : QVariant();
    Query q(&ed.sessao(), QString::fromUtf8(kObjetoCusto).arg(conta.isNull() ? QString() : QString::fromUtf8(kObjetosDaConta)));
    q.setParam(QStringLiteral("VALOR"), objeto);
    if (!conta.isNull())
        q.setParam(QStringLiteral("CONTA_CONTABIL"), conta);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return q.Fields(0).AsString();
}

void escolhe(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d, const QVariant& objeto) {
    ed.escreve(d.coluna, objeto);
    // Must come before saiLookup, whose check is to be skipped. The guard raises the flag again
    // even if the exit throws.
    ed.vValidaObjetoCustoDaContaContabil = false;
    const auto volta = qScopeGuard([&ed] { ed.vValidaObjetoCustoDaContaContabil = true; });
    ed.saiLookup(d);
}

void exigeContaEObjeto(TF_ParametrosVendaDetalhe& ed, const ContaDoTitulo& t, const std::function<void(const QString&)>& recusa) {
    // Stored value and visible text must both be filled. recusa must not return, or the lookup
    // below would run with a blank account.
    if (semValor(ed, t.colunaConta) || ed.texto(t.editConta).isEmpty())
        recusa(t.mensagemConta);
    const auto conta = consultaContaContabil(ed.sessao(), valor(ed, t.colunaConta));
    if (conta.possuiCentroCusto && (semValor(ed, t.colunaObjeto) || ed.texto(t.editObjeto).isEmpty()))
        recusa(t.mensagemObjeto);
}

}  // namespace objeto_custo
