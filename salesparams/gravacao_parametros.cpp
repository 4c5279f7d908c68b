/*
 * Checks and completes a sales-parameter row before it is posted. The editor tabs supply the
 * rules; regrasGravacao puts them in one order and MainTableBeforePost runs them against an
 * EditorContext. The factories below build those rules out of conditions and checks, and some of
 * the checks also write id columns or clear fields in the row. A check that fails goes through
 * recusa or throws by itself, and the exception ends the whole run, so the order of the rules
 * decides which message the user sees.
 */
#include "gravacao_parametros.h"

#include "U_RotinasBancoXE.h"
#include "abas_editor.h"

#include "core/error.h"
#include "rotinas_sessao.h"
#include "db/session.h"

#include <algorithm>

using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;

EditorContext::~EditorContext() = default;

ContextoSemEditor::ContextoSemEditor(platform::db::Session& sessao, Query& linha) : sessao_(sessao), linha_(linha) {}

// A grid row is recorded after a tab character, so focusing row LINHA of control Grade leaves
// "Grade\tLINHA" in focado.
void ContextoSemEditor::foca(const QString& controle, const QString& linhaGrade) {
    focado = linhaGrade.isEmpty() ? controle : controle + QLatin1Char('\t') + linhaGrade;
}

// Never returns normally: the checks rely on the exception and go on without a return after
// calling it. The message comes first, then the tab, then the control, since a control on a tab
// that is not showing could not take the focus.
void recusa(EditorContext& ctx, const Recusa& r) {
    dialogs().message(r.tipo, r.mensagem, {Button::Ok});
    if (!r.aba.isEmpty())
        ctx.selecionaAba(r.aba);
    if (!r.controle.isEmpty())
        ctx.foca(r.controle, r.linhaGrade);
    throw platform::Abort();
}

namespace {

// The session's company is bound as a number.
constexpr auto kContaContabil = R"(SELECT POSSUI_CENTRO_CUSTO, CODIGO_CONTA_CONTABIL
  FROM TARVO_FIS.CONTA_CONTABIL
 WHERE ATIVA = 1
   AND VISIVEL_FINANCEIRO = 1
   AND (CODIGO_EMPRESA = :EMPRESA_ATUAL
        OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM TARVO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA_ATUAL))
   AND TARVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) = 0
   AND CONTA = :CONTA)";

}  // namespace

// Finds an account that is active, visible to finance and without child accounts, belonging to the
// session's company or to a company that has it as a branch. When there is none, the result is a
// default ContaContabil; when there are several, the first row is used.
ContaContabil consultaContaContabil(platform::db::Session& sessao, const QVariant& conta) {
    Query q(&sessao, QString::fromUtf8(kContaContabil));
    q.setParam(QStringLiteral("EMPRESA_ATUAL"), rotinas::empresaAtual(sessao));
    q.setParam(QStringLiteral("CONTA"), conta);
    q.Open();
    if (q.IsEmpty())
        return {};
    return {q.FieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).AsInteger() == 1,
            q.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value()};
}

const QStringList& passosGravacao() {
    static const QStringList passos{
        QStringLiteral("limit of days for the loading-list date"),
        QStringLiteral("hours of the accumulation and inactivity jobs"),
        QStringLiteral("default routine of the default-blocking job"),
        QStringLiteral("series of the rural-producer NF-e"),
        QStringLiteral("inputs of blocking by inactivity"),
        QStringLiteral("note cancellation: write-off type and instruction"),
        QStringLiteral("VALIDA_LINHA_PROD_PEDIDO_WEB"),
        QStringLiteral("markers of the DANFE additional data"),
        QStringLiteral("batch and expiry obligations of receiving"),
        QStringLiteral("freight-exit and transfer categories active"),
        QStringLiteral("company name, client-situation ids, agent-type flag, species and account ids"),
        QStringLiteral("title abatement on returns needs a write-off type"),
        QStringLiteral("ICMS-ST advance payment group"),
        QStringLiteral("trip category id"),
        QStringLiteral("transfer category must be a transfer operation"),
        QStringLiteral("unified chart of accounts: cost objects, commitments, entry categories"),
        QStringLiteral("duplicate price-table numbers"),
        QStringLiteral("storage remittance and stock of imported notes"),
        QStringLiteral("weight-break limit, commission species of cancellation"),
        QStringLiteral("commission species needed by the payable occurrence"),
        QStringLiteral("issuer of CT-e"),
        QStringLiteral("label layouts active"),
        QStringLiteral("stock movement of cancellation"),
        QStringLiteral("pending-stub days"),
        QStringLiteral("unloading expense"),
        QStringLiteral("delivery-fee expense"),
        QStringLiteral("default warehouse of receiving"),
        QStringLiteral("discount condition by client"),
        QStringLiteral("carriers, suppliers, agent and issuer active"),
        QStringLiteral("title-reminder job"),
        QStringLiteral("order-cancellation job"),
        QStringLiteral("Safe Trace integration"),
        QStringLiteral("punctuality, inactivity, default-blocking, greatest-accumulation and greatest-exposure jobs"),
        QStringLiteral("default collection species"),
        QStringLiteral("toll expense of the PathFind layout"),
        QStringLiteral("days of the billing quota limit"),
        QStringLiteral("manual exit hour needs billing method M"),
        QStringLiteral("commercial information of client pre-registration"),
        QStringLiteral("Fundeinfra payable title"),
        QStringLiteral("registration type and the user's right to change it"),
        QStringLiteral("order-entry hours"),
        QStringLiteral("price-release notification text"),
        QStringLiteral("destination of automatic stock return"),
        QStringLiteral("billing-date control"),
        QStringLiteral("logistics e-mail text of freight closing"),
        QStringLiteral("automatic label block on returns"),
        QStringLiteral("flexible current account"),
        QStringLiteral("Multi CT-e integration"),
    };
    return passos;
}

// Table, field, key and condition are pasted into the SQL, so they must be fixed names from the
// rules; only the value is a parameter. The parentheses keep a condition such as A = 1 OR B = 1
// under the key test; without them B = 1 would match rows of any key.
QString consultaPorChave(const QString& tabela, const QString& campo, const QString& chave, const QString& condicao) {
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :VALOR").arg(campo, tabela, chave);
    if (!condicao.isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(condicao);
    return sql;
}

// An empty optional means that no row was found; a row whose first field is Null gives an optional
// holding a null QVariant. Callers that test for existence depend on this difference.
std::optional<QVariant> primeiraLinha(platform::db::Session& sessao, const QString& sql, const QVariant& valor,
                                      const QVariant& empresa) {
    Query q(&sessao, sql);
    q.setParam(QStringLiteral("VALOR"), valor);
    q.setParam(QStringLiteral("EMPRESA"), empresa);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return q.Fields(0).Value();
}

bool calculoFaturamentoMetodoM(platform::db::Session& sessao) {
    Query q(&sessao, QStringLiteral("SELECT 1 FROM TARVO.CONFIG_TARVO WHERE calculo_faturamento = 'METODO_M'"));
    q.Open();
    return !q.IsEmpty();
}

namespace {

// EMPRESA is the company of the row being saved, not the session's company that
// consultaContaContabil uses.
std::optional<QVariant> primeiro(EditorContext& ctx, const QString& sql, const QVariant& valor) {
    return primeiraLinha(ctx.sessao(), sql, valor, ctx.campo(QStringLiteral("CODIGO_EMPRESA")).Value());
}

// An empty text counts as missing, but a zero does not.
bool vazio(const platform::db::Field& f) { return f.IsNull() || f.AsString().isEmpty(); }

}  // namespace

// The factories capture by value because the rules are kept for the life of the program, long
// after the arguments are gone.
Condicao igual(const QString& coluna, double valor) {
    return [=](EditorContext& ctx) { return ctx.campo(coluna).AsFloat() == valor; };
}

Condicao igualTexto(const QString& coluna, const QString& valor) {
    return [=](EditorContext& ctx) { return ctx.campo(coluna).AsString() == valor; };
}

Condicao nulo(const QString& coluna) {
    return [=](EditorContext& ctx) { return ctx.campo(coluna).IsNull(); };
}

Condicao nuloOuZero(const QString& coluna) {
    return [=](EditorContext& ctx) { return ctx.campo(coluna).IsNull() || ctx.campo(coluna).AsFloat() == 0; };
}

// The second condition is not evaluated when the first is false, so the cheaper one or the one
// that guards the other belongs first.
Condicao e(Condicao a, Condicao b) {
    return [=](EditorContext& ctx) { return a(ctx) && b(ctx); };
}

Condicao nao(Condicao a) {
    return [=](EditorContext& ctx) { return !a(ctx); };
}

Verificacao quando(Condicao c, Verificacao v) {
    return [=](EditorContext& ctx) {
        if (c(ctx))
            v(ctx);
    };
}

// Here quando is the condition passed in, not the function above.
Verificacao recusaQuando(Condicao quando, Recusa r) {
    return [=](EditorContext& ctx) {
        if (quando(ctx))
            recusa(ctx, r);
    };
}

// The first missing column refuses the save, and the same message serves every column in the list.
// A column holding zero counts as filled.
Verificacao obrigatorioQuando(Condicao quando, QStringList colunas, Recusa r) {
    return [=](EditorContext& ctx) {
        if (!quando(ctx))
            return;
        for (const QString& c : colunas)
            if (vazio(ctx.campo(c)))
                recusa(ctx, r);
    };
}

// Both limits are allowed and Null passes. With 0 and 23, the values 0 and 23 are accepted and 24
// is refused; a column that must be filled also needs obrigatorioQuando.
Verificacao faixa(const QString& coluna, double minimo, double maximo, Recusa r) {
    return [=](EditorContext& ctx) {
        const auto f = ctx.campo(coluna);
        if (!f.IsNull() && (f.AsFloat() < minimo || f.AsFloat() > maximo))
            recusa(ctx, r);
    };
}

// Null passes without a query. Only the presence of a row matters, so a found row whose selected
// field is Null also satisfies the check.
Verificacao existeEm(const QString& sql, const QString& coluna, Recusa r) {
    return [=](EditorContext& ctx) {
        const auto f = ctx.campo(coluna);
        if (!f.IsNull() && !primeiro(ctx, sql, f.Value()))
            recusa(ctx, r);
    };
}

// Unlike existeEm, this does not skip Null: the query runs with a Null value, and the SQL decides
// whether that finds a row.
Verificacao naoExisteEm(const QString& sql, const QString& coluna, Recusa r) {
    return [=](EditorContext& ctx) {
        if (primeiro(ctx, sql, ctx.campo(coluna).Value()))
            recusa(ctx, r);
    };
}

// Null and zero both mean that no entity was chosen, and they pass. Otherwise the code is turned
// into its ID_ENTIDADE first, because EntidadeAtiva takes the entity's id and not the code in the
// row. A missing row or an id that is not a number is handed on as 0.
Verificacao entidadeAtiva(const QString& coluna, const QString& tabela, const QString& chave, Recusa r) {
    const QString sql = consultaPorChave(tabela, QStringLiteral("ID_ENTIDADE"), chave);
    return [=](EditorContext& ctx) {
        const auto f = ctx.campo(coluna);
        if (f.IsNull() || f.AsFloat() == 0)
            return;
        bool numero = false;
        const double id = primeiro(ctx, sql, f.Value()).value_or(QVariant()).toString().toDouble(&numero);
        if (EntidadeAtiva(numero ? id : 0) == 0)
            recusa(ctx, r);
    };
}

// Only a new row or a changed category is checked, so a row whose category became inactive later
// can still be saved for other changes. Of focoAoRecusar only the tab, control and grid row are
// used; its message is not shown, which is why this throws by itself instead of calling recusa.
Verificacao categoriaPedidoAtiva(const QString& coluna, Recusa focoAoRecusar) {
    return [=](EditorContext& ctx) {
        const auto f = ctx.campo(coluna);
        const bool mudou = ctx.inserindo() || f.Value() != f.OldValue();
        if (!mudou || CategoriaPedidoAtiva(f.AsFloat()))
            return;
        if (!focoAoRecusar.aba.isEmpty())
            ctx.selecionaAba(focoAoRecusar.aba);
        if (!focoAoRecusar.controle.isEmpty())
            ctx.foca(focoAoRecusar.controle, focoAoRecusar.linhaGrade);
        throw platform::Abort();
    };
}

// Only Null passes unchecked; a zero is passed to LayoutEtiquetaAtivo, unlike in entidadeAtiva.
Verificacao layoutAtivo(const QString& coluna, Recusa r) {
    return [=](EditorContext& ctx) {
        const auto f = ctx.campo(coluna);
        if (!f.IsNull() && LayoutEtiquetaAtivo(f.AsFloat()) == 0)
            recusa(ctx, r);
    };
}

// A missing category and an inactive one get the same refusal, and so does one whose ATIVA is
// Null, since Null <> 0 is not true in SQL.
Verificacao categoriaEntradaAtiva(const QString& coluna, Recusa r) {
    const QString sql = QStringLiteral(
        "SELECT 1 FROM TARVO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :VALOR AND ATIVA <> 0");
    return existeEm(sql, coluna, r);
}

Verificacao empenhoAtivo(const QString& coluna, Recusa r) {
    const QString sql = QStringLiteral(
        "SELECT 1 FROM TARVO_GER.EMPENHO WHERE CODIGO_EMPENHO = :VALOR AND ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = 1");
    return existeEm(sql, coluna, r);
}

// Checks the expense code and fills its id column in the same step. A Null code clears the id, so
// no id of an earlier code stays behind. The id is written only after both refusals have been
// passed: the code must exist, and its TIPO_DESPESA must be C.
Verificacao despesaCredito(const QString& coluna, const QString& colunaId, Recusa naoEncontrada, Recusa naoCredito) {
    return [=](EditorContext& ctx) {
        const auto f = ctx.campo(coluna);
        if (f.IsNull()) {
            ctx.campo(colunaId).Clear();
            return;
        }
        Query q(&ctx.sessao(), QStringLiteral("SELECT SEQUENCIAL_TIPO_DESPESA, DESCRICAO, TIPO_DESPESA "
                                              "FROM TARVO_FRO.TIPO_DESPESA WHERE CODIGO_DESPESA = :VALOR"));
        q.setParam(QStringLiteral("VALOR"), f.Value());
        q.Open();
        if (q.IsEmpty())
            recusa(ctx, naoEncontrada);
        if (q.FieldByName(QStringLiteral("TIPO_DESPESA")).AsString() != QLatin1String("C"))
            recusa(ctx, naoCredito);
        ctx.campo(colunaId).setValue(q.FieldByName(QStringLiteral("SEQUENCIAL_TIPO_DESPESA")).Value());
    };
}

// Fills an id and never refuses: a Null code, or one that finds no row, leaves the id Null. Rules
// that read colunaId must come later in the order, or they would see the id of the previous code.
Verificacao idPorConsulta(const QString& coluna, const QString& tabela, const QString& chave, const QString& campo,
                          const QString& colunaId, const QString& condicao) {
    const QString sql = consultaPorChave(tabela, campo, chave, condicao);
    return [=](EditorContext& ctx) {
        const auto f = ctx.campo(coluna);
        ctx.campo(colunaId).setValue(f.IsNull() ? QVariant() : primeiro(ctx, sql, f.Value()).value_or(QVariant()));
    };
}

// The condition says when the columns are kept; they are cleared when it is false.
Verificacao limpaQuandoDesligado(Condicao ligado, QStringList colunas) {
    return [=](EditorContext& ctx) {
        if (ligado(ctx))
            return;
        for (const QString& c : colunas)
            ctx.campo(c).Clear();
    };
}

Verificacao comPlanoUnificado(Verificacao v) {
    return [=](EditorContext& ctx) {
        if (ctx.planoContasUnificado() == 1)
            v(ctx);
    };
}

QList<RegraGravacao> regrasGravacao() {
    static const QList<RegraGravacao> regras = [] {
    struct Item {
        double passo;
        int secao;
        // Position at collection time; std::sort does not keep equal items in order, so this
        // breaks the tie between rules of the same step and section.
        int ordem;
        // Points into the tabs' own lists and is read after the loops end, so those lists must
        // outlive the sort.
        const RegraGravacao* regra;
    };
    QList<Item> itens;
    for (const AbaEditor& aba : abasEditor())
        for (const RegraGravacao& r : aba.gravacao)
            itens.append({r.passo, aba.secao, int(itens.size()), &r});
    std::sort(itens.begin(), itens.end(), [](const Item& a, const Item& b) {
        return std::tie(a.passo, a.secao, a.ordem) < std::tie(b.passo, b.secao, b.ordem);
    });
    QList<RegraGravacao> ordenadas;
    for (const Item& i : itens)
        ordenadas.append(*i.regra);
    return ordenadas;
    }();
    return regras;
}

// Runs every rule until one throws. Ids filled and fields cleared by earlier rules are not undone
// here when a later rule refuses, so a rule that writes to the row must give the same result when
// the save is tried again.
void MainTableBeforePost(EditorContext& ctx) {
    for (const RegraGravacao& r : regrasGravacao())
        r.executa(ctx);
}
