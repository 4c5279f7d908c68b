// Tab "Frete": operation natures and the closing of sales freight (upper pages), and the freight
// documents CTRC and CT-e (lower group), with their checks on save.
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "mensagens_editor.h"

#include "core/error.h"

#include <QLabel>
#include <optional>
#include <QTabWidget>

using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// The search list shared by the lookups of EMPENHO_FRETE, EMPENHO_RECEBER_DE_FRETE and
// EMPENHO_RECEBER_FE_FRETE. Its two filters are not repeated in those descriptors, which carry
// table, field and key but no `condicao`; the save list has its own `empenhoAtivo` check for the
// three columns.
constexpr auto kEmpenhos = R"(SELECT CODIGO_EMPENHO AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_GER.EMPENHO
 WHERE ATIVO = 1
   AND TIPO_EMPENHO_FINANCEIRO = 1)";

// Both local-company lookups use this list through `empresaLocal`. It has no active filter, so a
// company is offered whatever its state.
constexpr auto kEmpresas = R"(SELECT CODIGO_EMPRESA AS "Código", RAZAO_SOCIAL AS "Razão Social"
  FROM TARVO_FIS.EMPRESA)";

// Serves the sales and the transfer category alike. Both columns are checked again on save by
// `categoriaEntradaAtiva`, so a category that was active when it was picked can still be refused
// later.
constexpr auto kCategoriasEntrada = R"(SELECT SEQUENCIAL_CATEGORIA_ENTRADA AS "Código", DESCRICAO AS "Categoria"
  FROM TARVO_MAT.CATEGORIA_NOTA_ENTRADA
 WHERE ATIVA = 1)";

// The name comes from the entity view, not from the supplier table. The inner join drops a
// supplier whose ID_ENTIDADE has no row in the view, so such a supplier does not show in the list.
constexpr auto kFornecedores = R"(SELECT F.CODIGO_FORNECEDOR AS "Código", E.RAZAO_SOCIAL AS "Fornecedor"
  FROM TARVO_MAT.FORNECEDOR F
 INNER JOIN TARVO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE)";

constexpr auto kIndices = R"(SELECT CODIGO_INDICE AS "Código", DESCRICAO AS "Descrição" FROM TARVO_FIN.INDICE)";

constexpr auto kObjetosCusto = R"(SELECT CODIGO_OBJETO_CUSTO AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_GER.OBJETO_CUSTO
 WHERE ATIVO = 1)";

constexpr auto kEspeciesCobranca =
    R"(SELECT ID_ESPECIE_COBRANCA AS "Código", DESCRICAO AS "Descrição" FROM TARVO_FIN.ESPECIE_COBRANCA)";

// Built like `kFornecedores`: the code belongs to the representative, the name to the entity, and
// a representative without an entity row is left out by the inner join.
constexpr auto kAgentes = R"(SELECT R.CODIGO_REPRESENTANTE AS "Código", E.RAZAO_SOCIAL AS "Descrição"
  FROM TARVO_FIN.REPRESENTANTE R
 INNER JOIN TARVO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE)";

// The code stored in the record is the sequential key, not CODIGO_ESPECIE. The latter is shown as
// a third column so that the user can recognise the row.
constexpr auto kEspeciesTitulo = R"(SELECT SEQUENCIAL_ESPECIE_TITULO AS "Código", DESCRICAO AS "Descrição",
       CODIGO_ESPECIE AS "Espécie"
  FROM TARVO_FIN.ESPECIE_TITULO)";

// The filter on ATIVA is stated a second time as `condicao` of the lookup for
// CATEGORIA_FRETE_SAIDA. Change both together, or the list and the check of a typed code would
// follow different rules.
constexpr auto kCategoriasSaida = R"(SELECT SEQUENCIAL_CATEGORIA_PEDIDO AS "Código", DESCRICAO AS "Categoria"
  FROM TARVO_VEN.CATEGORIA_PEDIDO
 WHERE ATIVA = 1)";

// Carries the same carrier condition as `kEmitente`, GERAR_CONHECIMENTO_TRANSPORTE = 1. If the two
// drift apart, the list offers codes that the exit handler and the save check then refuse.
constexpr auto kEmitentes = R"(SELECT E.CODIGO_ENTIDADE AS "Código", E.NOME AS "Razão Social", E.CPF_CNPJ AS "CNPJ",
       E.FANTASIA AS "Nome Fantasia"
  FROM TARVO_VEN.V_ENTIDADE E
 INNER JOIN TARVO_VEN.TRANSPORTADORA TR ON TR.ID_ENTIDADE = E.ID_ENTIDADE
 WHERE TR.GERAR_CONHECIMENTO_TRANSPORTE = 1
 ORDER BY E.NOME)";

// The descending order puts the highest codes on top. Of the three conditions here,
// `edtInstCobrancaExit` repeats the one on CAMPO_MODIFICACAO when it looks up a typed code.
constexpr auto kInstrucoes = R"(SELECT CODIGO_INSTRUCAO_COBRANCA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.INSTRUCAO_COBRANCA
 WHERE TIPO_COMPLEMENTO = 'D'
   AND CAMPO_MODIFICACAO = 'D'
   AND ATUALIZA_TITULO = 1
 ORDER BY CODIGO_INSTRUCAO_COBRANCA DESC)";

// One list for the four operation natures, inside and outside the state, for CTRC and for the
// incoming invoice. It is sorted by name, while the column stored is the code.
constexpr auto kNaturezas = R"(SELECT CODIGO_NATUREZA_OPERACAO AS "Código", NOME AS "Natureza Operação"
  FROM TARVO_MAT.NATUREZA_OPERACAO
 ORDER BY NOME)";

constexpr auto kCategoriasViagem =
    R"(SELECT CODIGO AS "Código", DESCRICAO AS "Categoria" FROM TARVO_FRO.CATEGORIA_VIAGEM)";

// Offers expense types of every kind, for the monitoring expense, which has no credit condition.
// The unloading and delivery-fee expenses use `kTiposDespesaCredito` instead.
constexpr auto kTiposDespesa =
    R"(SELECT CODIGO_DESPESA AS "Código", DESCRICAO AS "Descrição" FROM TARVO_FRO.TIPO_DESPESA)";

// The filter on 'C' mirrors the test in `verificaDespesaCredito`, so what the user picks from this
// list passes the test that a typed code has to pass.
constexpr auto kTiposDespesaCredito = R"(SELECT CODIGO_DESPESA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FRO.TIPO_DESPESA
 WHERE TIPO_DESPESA = 'C'
 ORDER BY CODIGO_DESPESA)";

// Process 5 is also the number compared in `edtAutoTextoEmailExit` and `verificaAutoTexto`. The
// three places must agree, otherwise the list would offer texts that the checks refuse.
constexpr auto kAutoTextos = R"(SELECT ID_AUTO_TEXTO AS "Código", NOME AS "Descrição", ASSUNTO AS "Assunto"
  FROM TARVO.AUTO_TEXTO
 WHERE ID_PROCESSO_NOTIFICACAO = 5
 ORDER BY ID_AUTO_TEXTO)";

// The issuer: a carrier that generates freight documents, by its entity's code.
constexpr auto kEmitente = R"(SELECT E.NOME, E.ID_ENTIDADE
  FROM TARVO_VEN.ENTIDADE E, TARVO_VEN.TRANSPORTADORA TR
 WHERE E.CODIGO_ENTIDADE = :VALOR
   AND E.ID_ENTIDADE = TR.ID_ENTIDADE AND TR.GERAR_CONHECIMENTO_TRANSPORTE = 1)";

// TIPO_DESPESA is selected rather than filtered on. With a condition on 'C' in the WHERE clause,
// an unknown code and a known code of another type would both give an empty dataset, and the
// caller could no longer choose between its two messages.
constexpr auto kTipoDespesa = R"(SELECT SEQUENCIAL_TIPO_DESPESA, DESCRICAO, TIPO_DESPESA
  FROM TARVO_FRO.TIPO_DESPESA
 WHERE CODIGO_DESPESA = :VALOR)";

// As in `kTipoDespesa`, the deciding column is returned and not filtered, so that an unregistered
// text and a text of another process lead to different messages.
constexpr auto kAutoTexto = R"(SELECT NOME, ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO
  FROM TARVO.AUTO_TEXTO
 WHERE ID_AUTO_TEXTO = :VALOR)";

constexpr auto kAbaNome = "TabSheet6";
// Needed in two places: `abaFrete` declares the page under this name, and `verificaAutoTexto`
// names it as the page of its refusal. A shared constant keeps the two equal.
constexpr auto kFechamentoNome = "tabFechamentoFreteVenda";

// One row of `sql` by :VALOR; an empty dataset when there is none.
std::unique_ptr<Query> consulta(platform::db::Session& s, const char* sql, const QVariant& valor) {
    // The caller owns the dataset and reads its fields while the pointer lives. The query keeps
    // working on the session passed by address, so the session has to outlive the result.
    auto q = std::make_unique<Query>(&s, QString::fromUtf8(sql));
    // The parameter has to be set before `Open`, which runs the statement. The SQL passed in must
    // therefore contain :VALOR under exactly this name.
    q->setParam(QStringLiteral("VALOR"), valor);
    q->Open();
    return q;
}

// Shows the refusal of an exit, focuses the edit and aborts the exit.
[[noreturn]] void recusaSaida(TF_ParametrosVendaDetalhe& ed, const QString& edit, const QString& mensagem,
                              MessageKind tipo = MessageKind::Warning) {
    // The order matters: the message comes first, then the focus goes back to the edit, and the
    // throw comes last because nothing after it runs. Callers have to clear their description and
    // key columns before calling. They also rely on this function not returning, since right after
    // a refusal for an empty dataset they read its fields without an else branch.
    dialogs().message(tipo, mensagem, {Button::Ok});
    ed.foca(edit);
    throw platform::Abort();
}

// Fills the part that the lookups of this tab have in common. A lookup whose exit is handled by a
// `tratador` with its own query passes empty `tabela`, `campo` and `chave`; the others need all
// three. `saida` is IgnoraNulo unless the caller gives another mode, as the trip category and the
// monitoring expense do with Simples.
DescritorLookup lookup(const QString& coluna, const QString& edit, const QString& botao, const QString& descricao,
                       const char* pesquisa, int operador, const QString& tabela, const QString& campo,
                       const QString& chave, int saida = IgnoraNulo) {
    DescritorLookup l;
    l.coluna = coluna;
    l.edit = edit;
    l.botao = botao;
    // One name serves twice, as the description column and, prefixed, as the label that goes with
    // it: DESC_NATUREZA_DE gives the label lblDESC_NATUREZA_DE. Renaming the column therefore
    // renames the label too.
    l.rotulo = QStringLiteral("lbl") + descricao;
    l.colunaDescricao = descricao;
    // The search texts contain accented aliases such as "Código", so they must be decoded as UTF-8
    // for the headings to come out right.
    l.pesquisa = QString::fromUtf8(pesquisa);
    l.operadorPadrao = operador;
    l.saida = saida;
    l.tabela = tabela;
    l.campo = campo;
    l.chave = chave;
    return l;
}

// Values for the `operador` argument of `lookup`, which ends up in `operadorPadrao`. They are
// plain ints, so the compiler does not notice a number outside 1 to 3 or an argument of another
// meaning in that position.
constexpr int kIniciado = 1, kFinalizado = 2, kContendo = 3;

// Takes the descriptor by value and returns the changed copy, so it can wrap a `lookup` call
// directly. It switches on the entity check and sets the message as an error, whereas the refusals
// through `recusaSaida` in this tab are warnings.
DescritorLookup comEntidade(DescritorLookup l, const QString& mensagem) {
    l.verificaEntidade = true;
    l.mensagem = mensagem;
    l.tipoMensagem = MessageKind::Error;
    return l;
}

// The three supplier edits differ in column, controls, description and message; list, table and
// key are fixed here. The messages passed in are the ones the save checks use for the same
// columns, so the user reads the same text on leaving the edit and on saving.
DescritorLookup fornecedor(const QString& coluna, const QString& edit, const QString& botao, const QString& descricao,
                           const QString& mensagem) {
    return comEntidade(lookup(coluna, edit, botao, descricao, kFornecedores, kFinalizado,
                              QStringLiteral("TARVO_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                              QStringLiteral("CODIGO_FORNECEDOR")),
                       mensagem);
}

// A local company: an empty code reads "A Empresa Local será a mesma do título".
DescritorLookup empresaLocal(const QString& coluna, const QString& edit, const QString& botao, const QString& descricao) {
    // Builds an ordinary company lookup first and then puts a handler in front of it. The table,
    // field and key set here are still needed, because the handler falls back on them once a code
    // is present.
    DescritorLookup l = lookup(coluna, edit, botao, descricao, kEmpresas, kFinalizado, QStringLiteral("TARVO_FIS.EMPRESA"),
                               QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"));
    l.tratador = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
        // An empty company is a valid entry with a meaning of its own, so the sentence takes the
        // place of the company name in the description column and no lookup is made.
        if (ed.linha().FieldByName(d.coluna).IsNull()) {
            ed.escreve(d.colunaDescricao, mensagens::EmpresaLocalDoTitulo);
            return;
        }
        // The descriptor received is const, so a copy is changed. The copy has no handler, which
        // leaves `saiLookup` with the plain table lookup; with the handler still in place the call
        // could lead straight back here without end.
        DescritorLookup simples = d;
        simples.tratador = {};
        ed.saiLookup(simples);
    };
    return l;
}

// The credit-expense check of an edit: description and key from a credit expense type.
struct DespesaCredito {
    // `descricao` and `chave` hold column names, `naoEncontrada` holds a message text. `descarga`
    // and `taxaEntrega` fill them by position and all three are QString, so a swapped pair would
    // compile and write to the wrong column.
    QString descricao, chave, naoEncontrada;
};

// Turns the typed CODIGO_DESPESA into the internal SEQUENCIAL_TIPO_DESPESA and the description.
// The code column itself is never changed here. For example, a code found with type 'C' fills both
// columns; one found with type 'D' empties both and is refused as not being a credit; an unknown
// code empties both and is refused with the text from `c`.
void verificaDespesaCredito(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d, const DespesaCredito& c) {
    // Description and key are cleared as a pair, so the record never keeps the key of one expense
    // beside the code of another. In the refusing branches this has to happen before
    // `recusaSaida`, which throws.
    const auto limpa = [&] {
        ed.escreve(c.descricao, {});
        ed.escreve(c.chave, {});
    };
    const auto codigo = ed.linha().FieldByName(d.coluna);
    // An empty code is accepted on leaving the edit. Whether one is required is decided on save,
    // where the delivery fee demands it while TAXA_ENTREGA_SETOR is 1.
    if (codigo.IsNull() || codigo.AsString().isEmpty()) {
        limpa();
        return;
    }
    const auto q = consulta(ed.sessao(), kTipoDespesa, codigo.Value());
    if (q->IsEmpty()) {
        limpa();
        recusaSaida(ed, d.edit, c.naoEncontrada);
    }
    // Reached only with a row present, as the branch above leaves by exception. The comparison is
    // exact, so a lower-case 'c' does not count as a credit.
    if (q->FieldByName(QStringLiteral("TIPO_DESPESA")).AsString() != QLatin1String("C")) {
        limpa();
        recusaSaida(ed, d.edit, mensagens::TipoDespesaNaoCredito);
    }
    ed.escreve(c.descricao, q->FieldByName(QStringLiteral("DESCRICAO")).Value());
    ed.escreve(c.chave, q->FieldByName(QStringLiteral("SEQUENCIAL_TIPO_DESPESA")).Value());
}

// Table, field and key stay empty because `verificaDespesaCredito` runs its own query. The
// description column is taken from `c`, so the label and the handler refer to the same column.
DescritorLookup despesaCreditoLookup(const QString& coluna, const QString& edit, const QString& botao,
                                     const DespesaCredito& c) {
    DescritorLookup l = lookup(coluna, edit, botao, c.descricao, kTiposDespesaCredito, kFinalizado, {}, {}, {});
    // `c` is captured by value. The callers pass a temporary that is gone by the time the user
    // leaves the edit, so a captured reference would dangle.
    l.tratador = [c](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) { verificaDespesaCredito(ed, d, c); };
    return l;
}

// Used by the exit lookup and again by the save check at step 25, so both write the same columns.
// Note that the key column ends in DESCAR, not DESCARGA.
DespesaCredito descarga() {
    return {QStringLiteral("DESCRICAO_DESPESA_DESCARGA"), QStringLiteral("SEQUENCIAL_TIPO_DESPESA_DESCAR"),
            mensagens::TipoDespesaInvalido};
}
// The key column DESPESA_TAXA_ENTREGA and the typed column CODIGO_DESPESA_TAXA_ENTREGA differ only
// by the prefix. The first receives the sequential number, the second holds what the user enters.
DespesaCredito taxaEntrega() {
    return {QStringLiteral("DESCRICAO_DESPESA_TAXA_ENTREGA"), QStringLiteral("DESPESA_TAXA_ENTREGA"),
            mensagens::TipoDespesaTaxaEntregaInvalido};
}

// Shows the issuer's name and refuses an unknown or inactive one. It does not store the entity id;
// `verificaEmitente` writes EMITENTE_ID_ENTIDADE on save, from the same query.
void edtEmitenteExit(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    const auto codigo = ed.linha().FieldByName(d.coluna);
    if (codigo.IsNull() || codigo.AsString().isEmpty()) {
        ed.escreve(d.colunaDescricao, {});
        return;
    }
    const auto q = consulta(ed.sessao(), kEmitente, codigo.Value());
    if (q->IsEmpty()) {
        ed.escreve(d.colunaDescricao, {});
        recusaSaida(ed, d.edit, mensagens::EmitenteNaoLocalizado);
    }
    ed.escreve(d.colunaDescricao, q->FieldByName(QStringLiteral("NOME")).Value());
    // An `EntidadeAtiva` result of 0 means inactive. The name has already been written at this
    // point, so the user sees which issuer the message is about. This branch throws Abort itself
    // instead of going through `recusaSaida`, as its message is an error and not a warning.
    if (EntidadeAtiva(q->FieldByName(QStringLiteral("ID_ENTIDADE")).AsFloat()) == 0) {
        dialogs().message(MessageKind::Error, mensagens::EmitenteInativo, {Button::Ok});
        throw platform::Abort();
    }
}

void edtInstCobrancaExit(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    if (ed.texto(d.edit).isEmpty())
        return;
    // The condition on CAMPO_MODIFICACAO is part of the query, so an instruction that exists but
    // modifies another field gives no row. It is then refused with the same message as an unknown
    // code.
    const auto descricao = primeiraLinha(ed.sessao(),
                                         consultaPorChave(QStringLiteral("TARVO_FIN.INSTRUCAO_COBRANCA"), QStringLiteral("DESCRICAO"),
                                                          QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"),
                                                          QStringLiteral("CAMPO_MODIFICACAO = 'D'")),
                                         ed.linha().FieldByName(d.coluna).Value(), ed.empresa());
    if (!descricao) {
        ed.escreve(d.colunaDescricao, {});
        recusaSaida(ed, d.edit, mensagens::InstrucaoCobrancaInvalida);
    }
    ed.escreve(d.colunaDescricao, *descricao);
}

void edtAutoTextoEmailExit(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    const auto codigo = ed.linha().FieldByName(d.coluna);
    // Null, blank and zero all count as no text chosen. The numeric test comes last, so that it is
    // evaluated only for a value that is neither null nor blank.
    if (codigo.IsNull() || codigo.AsString().trimmed().isEmpty() || codigo.AsFloat() == 0) {
        ed.escreve(d.colunaDescricao, {});
        return;
    }
    const auto q = consulta(ed.sessao(), kAutoTexto, codigo.Value());
    if (q->IsEmpty()) {
        ed.escreve(d.colunaDescricao, {});
        recusaSaida(ed, d.edit, mensagens::AutoTextoNaoCadastrado);
    }
    // The text exists but belongs to another process, for instance 4. That gets its own message,
    // and the description is cleared so that the name of a refused text does not stay on screen.
    if (q->FieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).AsInteger() != 5) {
        ed.escreve(d.colunaDescricao, {});
        recusaSaida(ed, d.edit, mensagens::AutoTextoNaoLogistica);
    }
    ed.escreve(d.colunaDescricao, q->FieldByName(QStringLiteral("NOME")).Value());
}

// ---- Save checks.

// Clears `colunas` when `v` refuses.
Verificacao limpaAoRecusar(QStringList colunas, Verificacao v) {
    // Wraps a check without changing its outcome. Column list and check are captured by value,
    // because the returned function is called on save, long after the arguments are gone. Only
    // Abort triggers the clearing; another exception, such as a database error, passes through and
    // leaves the columns as they are.
    return [=](EditorContext& ctx) {
        try {
            v(ctx);
        } catch (const platform::Abort&) {
            for (const QString& c : colunas)
                ctx.campo(c).Clear();
            // Rethrows the same exception, so the refusal still reaches the caller. Without it the
            // check would count as passed, with the columns silently emptied.
            throw;
        }
    };
}

// The issuer's entity: a carrier generating freight documents with the typed code; none when the
// code is null or no such carrier exists.
std::optional<double> entidadeEmitente(EditorContext& ctx) {
    Query q(&ctx.sessao(), QString::fromUtf8(kEmitente));
    // A null code needs no branch here: in SQL a comparison with null is never true, so the query
    // returns no row and the result is nullopt.
    q.setParam(QStringLiteral("VALOR"), ctx.campo(QStringLiteral("CODIGO_EMITENTE")).Value());
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    // The id travels as a double, the type in which `EntidadeAtiva` also receives it at the exit
    // handler. Whole numbers up to 2^53 keep their exact value this way.
    return q.FieldByName(QStringLiteral("ID_ENTIDADE")).AsFloat();
}

// The issuer must be a carrier generating freight documents; its entity id is written. While
// the issuer's edit has the focus its exit handler has just told the user: refused silently.
void verificaEmitente(EditorContext& ctx) {
    // The issuer is optional, so a null code passes. Nothing is written to EMITENTE_ID_ENTIDADE in
    // that case.
    if (ctx.campo(QStringLiteral("CODIGO_EMITENTE")).IsNull())
        return;
    const auto entidade = entidadeEmitente(ctx);
    if (!entidade) {
        // Only the message is left out here; the Abort still stops the save. With the focus on
        // another control the user has not just seen the exit handler's warning, so the refusal
        // below shows it and names the edit.
        if (ctx.controleFocado() == QLatin1String("edtEmitente"))
            throw platform::Abort();
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::EmitenteNaoLocalizado,
                     .controle = QStringLiteral("edtEmitente")});
    }
    // Both paths without an entity leave by exception, which is what makes the dereference valid:
    // `recusa` must not return. The typed code and the stored id are thereby taken from the same
    // carrier.
    ctx.campo(QStringLiteral("EMITENTE_ID_ENTIDADE")).setValue(*entidade);
}

// Kept apart from `verificaEmitente` because it is listed under step 29, with the activity checks
// of the suppliers and the agent, while the existence check is listed under step 21.
void verificaEmitenteAtivo(EditorContext& ctx) {
    if (ctx.campo(QStringLiteral("CODIGO_EMITENTE")).IsNull())
        return;
    // The order in the condition matters: `EntidadeAtiva` is asked only when an entity was found.
    // A code without a carrier passes here in silence, since refusing it is the task of
    // `verificaEmitente`.
    if (const auto entidade = entidadeEmitente(ctx); entidade && EntidadeAtiva(*entidade) == 0)
        recusa(ctx, {.mensagem = mensagens::EmitenteInativo});
}

// The save counterpart of `edtAutoTextoEmailExit`, with the same query and the same two messages.
// It neither writes nor clears the description column; it just lets the save go on or refuses it.
void verificaAutoTexto(EditorContext& ctx) {
    const auto codigo = ctx.campo(QStringLiteral("ID_AUTO_TEXTO_LOGISTICA"));
    if (codigo.AsString().trimmed().isEmpty())
        return;
    Query q(&ctx.sessao(), QString::fromUtf8(kAutoTexto));
    q.setParam(QStringLiteral("VALOR"), codigo.Value());
    q.Open();
    // Built once for both refusals, which differ in their message alone. It names the page as well
    // as the control, because the edit sits on an inner page of the tab that need not be the one
    // showing.
    Recusa r{.tipo = MessageKind::Warning, .aba = QString::fromLatin1(kFechamentoNome), .controle = QStringLiteral("edtAutoTextoEmail")};
    if (q.IsEmpty()) {
        r.mensagem = mensagens::AutoTextoNaoCadastrado;
        // Has to leave by exception: the test that follows reads a field of the dataset, which is
        // empty in this branch.
        recusa(ctx, r);
    }
    if (q.FieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).AsInteger() != 5) {
        r.mensagem = mensagens::AutoTextoNaoLogistica;
        recusa(ctx, r);
    }
}

// Shorthand for the expense checks on save, which need two refusals each on the same edit: one for
// an unknown type and one for a type that is not a credit.
Recusa aviso(const QString& mensagem, const QString& controle) {
    return {.tipo = MessageKind::Warning, .mensagem = mensagem, .controle = controle};
}

// The label before a declared control.
QLabel* rotuloDe(TF_ParametrosVendaDetalhe& ed, const QString& controle) {
    // `findChild` without a name returns the first QLabel below the control's parent. This gives
    // the right caption only while the control shares its parent with its own label and no other
    // label comes earlier. It returns null when there is none, and the callers in `monta` use the
    // result without a test.
    return ed.controle(controle)->parentWidget()->findChild<QLabel*>();
}

}  // namespace

// Describes the tab as data and creates no control itself. The parts are tied together by strings:
// a container name is repeated as the parent of fields, a control name links a field to its
// lookup, to the rules and to the save refusals, and a column name links a field to its lookup and
// checks. A misspelt name compiles, so a rename has to be followed through all the lists.
AbaEditor abaFrete() {
    const QString kAba = QString::fromLatin1(kAbaNome), kFechamento = QString::fromLatin1(kFechamentoNome);
    // These names are used both where a container is declared and as the parent of the fields and
    // groups inside it. Holding them in locals means that a wrong one is a compile error and not a
    // field without a home.
    const QString natCtrc = QStringLiteral("tabNaturezaOperacaoCTRC");
    const QString natNota = QStringLiteral("tabNaturezaOperacaoNotaEntrada");
    const QString taxa = QStringLiteral("GroupBoxTaxaEntregaSetor");
    const QString ctrc = QStringLiteral("GroupBox24");
    const QString painel = QStringLiteral("PanelCTRC");
    const QString entradas = QStringLiteral("tabEntradasCTRC");
    const QString saidas = QStringLiteral("tabSaidasCTRC");
    const QString pagar = QStringLiteral("GroupBoxTitulosPagar");
    const QString notasEntrada = QStringLiteral("GroupBoxNotasEntrada");
    const QString receber = QStringLiteral("GroupBoxTituloReceber");
    const QString notasSaida = QStringLiteral("GroupBoxNotasSaida");
    const QString observacao = QStringLiteral("tabObservacaoCTRC");
    const QString cte = QStringLiteral("tabCTe");
    const QString grupoCte = QStringLiteral("GroupBox25");
    const QString serieCte = QStringLiteral("GroupBoxSerieCTe");

    AbaEditor a;
    a.pagina = kAba;
    a.secao = 4;
    // The nesting is given by parent names, and a parent stands before its children throughout.
    // For example, GroupBoxTitulosPagar lies in tabEntradasCTRC, which is a page of PageControl2,
    // which lies in GroupBox24 on the tab itself. Keep this order when adding a container, as the
    // groups appended further down do.
    a.containers = {
        {.nome = QStringLiteral("PageControl10"), .pai = kAba, .tipo = DescritorContainer::Paginas},
        {natCtrc, QStringLiteral("Natureza Operação - CTRC"), QStringLiteral("PageControl10"), DescritorContainer::Pagina},
        {natNota, QStringLiteral("Natureza Operação - Nota de Entrada"), QStringLiteral("PageControl10"), DescritorContainer::Pagina},
        {kFechamento, QStringLiteral("Fechamento Frete de Venda"), QStringLiteral("PageControl10"), DescritorContainer::Pagina},
        {ctrc, QStringLiteral("Frete CTRC"), kAba, DescritorContainer::Grupo},
        {.nome = painel, .pai = ctrc, .tipo = DescritorContainer::Grupo},
        {.nome = QStringLiteral("PageControl2"), .pai = ctrc, .tipo = DescritorContainer::Paginas},
        {entradas, QStringLiteral("Entradas - CTRC"), QStringLiteral("PageControl2"), DescritorContainer::Pagina},
        {saidas, QStringLiteral("Saídas - CTRC"), QStringLiteral("PageControl2"), DescritorContainer::Pagina},
        {observacao, QStringLiteral("Observação"), QStringLiteral("PageControl2"), DescritorContainer::Pagina},
        {cte, QStringLiteral("CT-e"), QStringLiteral("PageControl2"), DescritorContainer::Pagina},
        {pagar, QStringLiteral("Títulos a Pagar"), entradas, DescritorContainer::Grupo},
        {notasEntrada, QStringLiteral("Notas de Entrada"), entradas, DescritorContainer::Grupo},
        {receber, QStringLiteral("Título a Receber"), saidas, DescritorContainer::Grupo},
        {notasSaida, QStringLiteral("Notas de Saída"), saidas, DescritorContainer::Grupo},
    };
    // Passed for the columns that hold numbers. The fields that leave it out, such as
    // CODIGO_CATEGORIA_VIAGEM, CODIGO_DESPESA and the two credit-expense codes, take the default
    // type of `campo`.
    const auto num = TipoCampo::Numero;
    // Built ahead of the list because `maiusculas` has to be set on it and `campo` is not given
    // that option here. It enters the second group of fields, right after the issuer.
    DescritorCampo instrucao = campo(cte, QStringLiteral("Inst. de Cobrança"), QStringLiteral("edtInstCobranca"),
                                     QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), num);
    instrucao.maiusculas = true;
    // A row gives container, caption, control name and column. Captions may repeat, as "Dentro do
    // Estado" does on both nature pages, since the control name is what identifies a field. The
    // captions of DBEdit31, DBEdit60 and DBEdit61 are provisional: the display step 11 replaces
    // them.
    a.campos = {
        campo(natCtrc, QStringLiteral("Dentro do Estado"), QStringLiteral("DBEdit21"), QStringLiteral("CFOP_FRETE_DE"), num),
        campo(natCtrc, QStringLiteral("Fora do Estado"), QStringLiteral("DBEdit22"), QStringLiteral("CFOP_FRETE_FE"), num),
        campo(natNota, QStringLiteral("Dentro do Estado"), QStringLiteral("DBEdit24"), QStringLiteral("CFOP_NOTA_FRETE_DE"), num),
        campo(natNota, QStringLiteral("Fora do Estado"), QStringLiteral("DBEdit25"), QStringLiteral("CFOP_NOTA_FRETE_FE"), num),
        campo(kFechamento, QStringLiteral("Categoria Viagem"), QStringLiteral("DBEdit36"), QStringLiteral("CODIGO_CATEGORIA_VIAGEM")),
        marcador(kFechamento, QStringLiteral("Fechamento com RPA"), QStringLiteral("DBCheckBoxFreteRPA"), QStringLiteral("FRETE_RPA")),
        marcador(kFechamento, QStringLiteral("Utiliza peso bruto da nota no cálculo do frete"),
                 QStringLiteral("DBCheckBoxPesoBrutoNotaFrete"), QStringLiteral("PESO_BRUTO_NOTA_FRETE")),
        campo(kFechamento, QStringLiteral("Despesa  Monitoramento"), QStringLiteral("DBEdit75"), QStringLiteral("CODIGO_DESPESA")),
        marcador(kFechamento, QStringLiteral("Validar Recebimento de Canhoto no Fechamento do Frete"),
                 QStringLiteral("DBCheckBoxValidaCanhotoFrete"), QStringLiteral("VALIDA_CANHOTO_FRETE")),
        campo(kFechamento, QStringLiteral("Despesa Descarga"), QStringLiteral("edtDespesaDescarga"),
              QStringLiteral("CODIGO_DESPESA_DESCARGA")),
        campo(kFechamento, QStringLiteral("Auto Texto E-mail"), QStringLiteral("edtAutoTextoEmail"),
              QStringLiteral("ID_AUTO_TEXTO_LOGISTICA"), num),
        marcador(painel, QStringLiteral("Controle de CTRC por Empresa"), QStringLiteral("DBCheckBoxControlaCTRCEmpresa"),
                 QStringLiteral("CONTROLA_CTRC_EMPRESA")),
        campo(pagar, QStringLiteral("Empenho/ Conta Contábil"), QStringLiteral("DBEdit31"), QStringLiteral("EMPENHO_FRETE"), num),
        campo(pagar, QStringLiteral("Código Empresa Local"), QStringLiteral("DBEdit35"), QStringLiteral("CODIGO_EMPRESA_LOCAL"), num),
        campo(notasEntrada, QStringLiteral("Espécie"), QStringLiteral("DBEditEspecieNotaFrete"), QStringLiteral("ESPECIE_NOTA_FRETE")),
        campo(notasEntrada, QStringLiteral("Série"), QStringLiteral("DBEditSerieNotaFrete"), QStringLiteral("SERIE_NOTA_FRETE")),
        campo(notasEntrada, QStringLiteral("Categoria Venda"), QStringLiteral("DBEdit29"), QStringLiteral("CATEGORIA_FRETE_VENDA"), num),
        campo(notasEntrada, QStringLiteral("Categoria Transferência"), QStringLiteral("DBEdit30"),
              QStringLiteral("CATEGORIA_FRETE_TRANSFERENCIA"), num),
        campo(notasEntrada, QStringLiteral("Observação"), QStringLiteral("DBEditObservacaoNotaFrete"),
              QStringLiteral("OBSERVACAO_NOTA_FRETE")),
        campo(notasEntrada, QStringLiteral("Fornecedor do Frete"), QStringLiteral("DBEdit32"), QStringLiteral("FORNECEDOR_FRETE"), num),
        campo(notasEntrada, QStringLiteral("Fornecedor Nota/Titulo"), QStringLiteral("DBEdit33"),
              QStringLiteral("FORNECEDOR_TITULO_FRETE"), num),
        campo(notasEntrada, QStringLiteral("Fornecedor para Importação"), QStringLiteral("DBEdit53"),
              QStringLiteral("FORNECEDOR_IMPORT_FRETE"), num),
        campo(receber, QStringLiteral("Código Empresa Local"), QStringLiteral("DBEdit71"),
              QStringLiteral("CODIGO_EMPRESA_LOCAL_RECEBER"), num),
        campo(receber, QStringLiteral("Moeda"), QStringLiteral("DBEdit59"), QStringLiteral("CODIGO_INDICE_TITULO_FRETE"), num),
        campo(receber, QStringLiteral("Empenho Dentro do Estado"), QStringLiteral("DBEdit60"),
              QStringLiteral("EMPENHO_RECEBER_DE_FRETE"), num),
        campo(receber, QStringLiteral("Empenho Fora do Estado"), QStringLiteral("DBEdit61"),
              QStringLiteral("EMPENHO_RECEBER_FE_FRETE"), num),
        campo(receber, QStringLiteral("Objeto de Custo"), QStringLiteral("DBEdit62"), QStringLiteral("OBJETO_CUSTO_RECEBER_FRETE"), num),
        campo(receber, QStringLiteral("Espécie Cobrança"), QStringLiteral("DBEdit63"), QStringLiteral("ESPECIE_COBRANCA_FRETE"), num),
        campo(receber, QStringLiteral("Agente"), QStringLiteral("DBEdit64"), QStringLiteral("CODIGO_AGENTE_RECEBER_FRETE"), num),
        campo(receber, QStringLiteral("Espécie Título"), QStringLiteral("DBEdit89"), QStringLiteral("SEQUENCIAL_ESPECIE_TIT_FRETE"), num),
        marcador(receber, QStringLiteral("Gerar Título Receber de Terceiros"), QStringLiteral("DBCheckBoxReceberTerceiro"),
                 QStringLiteral("GERAR_RECEBER_FRETE_TERCEIRO")),
        campo(notasSaida, QStringLiteral("Categoria Saída"), QStringLiteral("DBEdit58"), QStringLiteral("CATEGORIA_FRETE_SAIDA"), num),
        marcador(notasSaida, QStringLiteral("ICMS pago pelo tomador do serviço"), QStringLiteral("DBCheckBoxIcmsPagoTomador"),
                 QStringLiteral("ICMS_PAGO_TOMADOR")),
        marcador(notasSaida, QStringLiteral("Credita ICMS"), QStringLiteral("DBCheckBoxCreditaIcmsFrete"),
                 QStringLiteral("CREDITA_ICMS_FRETE")),
        campo(observacao, {}, QStringLiteral("DBEditObservacaoCTRC"), QStringLiteral("OBSERVACAO_CTRC")),
        marcador(cte, QStringLiteral("Conhecimento de Transporte Eletrônico"), QStringLiteral("DBCheckBox57"),
                 QStringLiteral("UTILIZA_CTE")),
    };
    // The CT-e group follows its check box; the delivery-fee group sits in the closing page.
    a.containers.append({grupoCte, {}, cte, DescritorContainer::Grupo});
    // Lies inside the CT-e group, so the series goes with that group, and the rule CTe needs to
    // name only the outer one.
    a.containers.append({serieCte, QStringLiteral("Série Frete CT-e"), grupoCte, DescritorContainer::Grupo});
    a.containers.append({taxa, {}, kFechamento, DescritorContainer::Grupo});
    // The parent decides what depends on the check box: fields in `grupoCte` and `serieCte` belong
    // to the target of the rule CTe, whereas the driver and vehicle checks, the issuer and the
    // collection instruction sit directly on the page and are not affected by it. In the
    // environment options, captions and values pair by position: "1 - Produção" stores 1 and "2 -
    // Homologação" stores 2.
    a.campos += {
        campo(grupoCte, QStringLiteral("Versão Processo"), QStringLiteral("DBEditVersaoProcessoCTe"), QStringLiteral("VERSAO_PROCESSO_CTE")),
        campo(grupoCte, QStringLiteral("Versão XML"), QStringLiteral("DBEditVersaoLayoutCTe"), QStringLiteral("VERSAO_LAYOUT_CTE")),
        campo(grupoCte, QStringLiteral("Modelo"), QStringLiteral("DBEditModeloCTe"), QStringLiteral("MODELO_CTE")),
        opcoes(grupoCte, QStringLiteral("Identificação Ambiente"), QStringLiteral("DBRadioGroupAmbienteCTe"),
               QStringLiteral("IDENTIFICACAO_AMBIENTE_CTE"), {QStringLiteral("1 - Produção"), QStringLiteral("2 - Homologação")},
               {1, 2}, 2),
        marcador(grupoCte, QStringLiteral("Imprime DACTE de Conferência"), QStringLiteral("DBCheckBoxDacteConferencia"),
                 QStringLiteral("IMPRIME_DACTE_CONFERENCIA")),
        campo(serieCte, QStringLiteral("Série"), QStringLiteral("DBEdit84"), QStringLiteral("SERIE_CTE")),
        marcador(cte, QStringLiteral("Valida Campos Obrigatórios do Motorista"), QStringLiteral("DBCheckBoxObrigatorioMotoristaCTe"),
                 QStringLiteral("obrigatorio_motorista_cte")),
        marcador(cte, QStringLiteral("Valida Campos Obrigatórios do Veículo"), QStringLiteral("DBCheckBoxObrigatorioVeiculoCTe"),
                 QStringLiteral("obrigatorio_veiculo_cte")),
        campo(cte, QStringLiteral("Emitente"), QStringLiteral("edtEmitente"), QStringLiteral("CODIGO_EMITENTE"), num),
        instrucao,
        marcador(taxa, QStringLiteral("Calcular Taxa Entrega por Setor"), QStringLiteral("ckbCalcularTaxaEntregaSetor"),
                 QStringLiteral("TAXA_ENTREGA_SETOR")),
        campo(taxa, QStringLiteral("Despesa Taxa Entrega"), QStringLiteral("edtDespesaTaxaEntrega"),
              QStringLiteral("CODIGO_DESPESA_TAXA_ENTREGA")),
    };

    // Table, field and key names shared by several lookups below. `descricao` is the field
    // DESCRICAO of the looked-up table, not the description column of the record, which each
    // lookup names for itself.
    const QString empenho = QStringLiteral("TARVO_GER.EMPENHO"), descricao = QStringLiteral("DESCRICAO");
    const QString codigoEmpenho = QStringLiteral("CODIGO_EMPENHO");
    const QString categoriaEntrada = QStringLiteral("TARVO_MAT.CATEGORIA_NOTA_ENTRADA");
    const QString seqCategoriaEntrada = QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA");
    const QString natureza = QStringLiteral("TARVO_MAT.NATUREZA_OPERACAO"), nome = QStringLiteral("NOME");
    const QString codigoNatureza = QStringLiteral("CODIGO_NATUREZA_OPERACAO");

    DescritorLookup categoriaSaida =
        lookup(QStringLiteral("CATEGORIA_FRETE_SAIDA"), QStringLiteral("DBEdit58"), QStringLiteral("SpeedButton28"),
               QStringLiteral("DESC_CATEGORIA_FRETE_SAIDA"), kCategoriasSaida, kFinalizado,
               QStringLiteral("TARVO_VEN.CATEGORIA_PEDIDO"), descricao, QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"));
    // Repeats the filter of `kCategoriasSaida`, so that an inactive category is treated the same
    // whether it is typed or searched for.
    categoriaSaida.condicao = QStringLiteral("ativa = 1");
    DescritorLookup monitoramento =
        lookup(QStringLiteral("CODIGO_DESPESA"), QStringLiteral("DBEdit75"), QStringLiteral("B_TIPO_DESPESA"),
               QStringLiteral("DESCRICAO_DESPESA"), kTiposDespesa, kFinalizado, QStringLiteral("TARVO_FRO.TIPO_DESPESA"),
               descricao, QStringLiteral("CODIGO_DESPESA"), Simples);
    // Brings the sequential key along with the description, under the same name on both sides. The
    // two credit expenses need no such entry, since their handler writes the key itself.
    monitoramento.extras = {{QStringLiteral("SEQUENCIAL_TIPO_DESPESA"), QStringLiteral("SEQUENCIAL_TIPO_DESPESA")}};
    // Table, field and key are empty because `edtEmitenteExit` does the lookup: the generic one by
    // key could not express the join with the carrier table.
    DescritorLookup emitente = lookup(QStringLiteral("CODIGO_EMITENTE"), QStringLiteral("edtEmitente"), QStringLiteral("btnEmitente"),
                                      QStringLiteral("RAZAO_EMITENTE"), kEmitentes, kContendo, {}, {}, {});
    emitente.soHabilitado = true;
    emitente.tratador = edtEmitenteExit;
    DescritorLookup instCobranca =
        lookup(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), QStringLiteral("edtInstCobranca"), QStringLiteral("btnInstCobranca"),
               QStringLiteral("DESC_INSTRUCAO_COBRANCA"), kInstrucoes, kContendo, {}, {}, {});
    // The handler names the table, the key and the extra condition itself, so the descriptor above
    // leaves them empty.
    instCobranca.tratador = edtInstCobrancaExit;
    DescritorLookup autoTexto =
        lookup(QStringLiteral("ID_AUTO_TEXTO_LOGISTICA"), QStringLiteral("edtAutoTextoEmail"), QStringLiteral("SpB_AutoTextoEmail"),
               QStringLiteral("DESC_AUTO_TEXTO_EMAIL"), kAutoTextos, kIniciado, {}, {}, {});
    autoTexto.soHabilitado = true;
    // The handler is needed for its second test: a text that exists can still be refused because
    // it belongs to a process other than 5.
    autoTexto.tratador = edtAutoTextoEmailExit;

    // Each entry repeats the column and edit of a row in `campos` and adds the button and the
    // description column. The descriptors prepared above appear by name, because they needed
    // settings beyond the arguments of `lookup`. A new coded field needs an entry here as well as
    // its row in `campos`.
    a.lookups = {
        lookup(QStringLiteral("CFOP_FRETE_DE"), QStringLiteral("DBEdit21"), QStringLiteral("SpeedButton12"),
               QStringLiteral("DESC_NATUREZA_DE"), kNaturezas, kIniciado, natureza, nome, codigoNatureza),
        lookup(QStringLiteral("CFOP_FRETE_FE"), QStringLiteral("DBEdit22"), QStringLiteral("SpeedButton10"),
               QStringLiteral("DESC_NATUREZA_FE"), kNaturezas, kIniciado, natureza, nome, codigoNatureza),
        lookup(QStringLiteral("CFOP_NOTA_FRETE_DE"), QStringLiteral("DBEdit24"), QStringLiteral("SpeedButton13"),
               QStringLiteral("DESC_NATUREZA_DE_N"), kNaturezas, kIniciado, natureza, nome, codigoNatureza),
        lookup(QStringLiteral("CFOP_NOTA_FRETE_FE"), QStringLiteral("DBEdit25"), QStringLiteral("SpeedButton14"),
               QStringLiteral("DESC_NATUREZA_FE_N"), kNaturezas, kIniciado, natureza, nome, codigoNatureza),
        lookup(QStringLiteral("CODIGO_CATEGORIA_VIAGEM"), QStringLiteral("DBEdit36"), QStringLiteral("SpeedButton21"),
               QStringLiteral("DESC_CATEGORIA_VIAGEM"), kCategoriasViagem, kFinalizado, QStringLiteral("TARVO_FRO.CATEGORIA_VIAGEM"),
               descricao, QStringLiteral("CODIGO"), Simples),
        monitoramento,
        despesaCreditoLookup(QStringLiteral("CODIGO_DESPESA_DESCARGA"), QStringLiteral("edtDespesaDescarga"),
                             QStringLiteral("btnDespesaDescarga"), descarga()),
        despesaCreditoLookup(QStringLiteral("CODIGO_DESPESA_TAXA_ENTREGA"), QStringLiteral("edtDespesaTaxaEntrega"),
                             QStringLiteral("btnDespesaTaxaEntrega"), taxaEntrega()),
        autoTexto,
        lookup(QStringLiteral("EMPENHO_FRETE"), QStringLiteral("DBEdit31"), QStringLiteral("SpeedButton17"),
               QStringLiteral("DESC_EMPENHO_FRETE"), kEmpenhos, kFinalizado, empenho, descricao, codigoEmpenho),
        empresaLocal(QStringLiteral("CODIGO_EMPRESA_LOCAL"), QStringLiteral("DBEdit35"), QStringLiteral("SpeedButton20"),
                     QStringLiteral("EMPRESA_LOCAL")),
        lookup(QStringLiteral("CATEGORIA_FRETE_VENDA"), QStringLiteral("DBEdit29"), QStringLiteral("SpeedButton15"),
               QStringLiteral("DESC_CATEGORIA_FRETE_VENDA"), kCategoriasEntrada, kFinalizado, categoriaEntrada, descricao,
               seqCategoriaEntrada),
        lookup(QStringLiteral("CATEGORIA_FRETE_TRANSFERENCIA"), QStringLiteral("DBEdit30"), QStringLiteral("SpeedButton16"),
               QStringLiteral("DESC_CATEGORIA_FRETE_TRANSF"), kCategoriasEntrada, kFinalizado, categoriaEntrada, descricao,
               seqCategoriaEntrada),
        fornecedor(QStringLiteral("FORNECEDOR_FRETE"), QStringLiteral("DBEdit32"), QStringLiteral("SpeedButton18"),
                   QStringLiteral("DESC_FORNECEDOR_FRETE"), mensagens::FornecedorFreteInativo),
        fornecedor(QStringLiteral("FORNECEDOR_TITULO_FRETE"), QStringLiteral("DBEdit33"), QStringLiteral("SpeedButton19"),
                   QStringLiteral("DESC_FORNECEDOR_TITULO_FRETE"), mensagens::FornecedorTituloFreteInativo),
        fornecedor(QStringLiteral("FORNECEDOR_IMPORT_FRETE"), QStringLiteral("DBEdit53"), QStringLiteral("SpeedButton26"),
                   QStringLiteral("DESC_FORNECEDOR_IMPORT_FRETE"), mensagens::FornecedorImportFreteInativo),
        empresaLocal(QStringLiteral("CODIGO_EMPRESA_LOCAL_RECEBER"), QStringLiteral("DBEdit71"), QStringLiteral("SpeedButton36"),
                     QStringLiteral("EMPRESA_LOCAL_RECEBER")),
        lookup(QStringLiteral("CODIGO_INDICE_TITULO_FRETE"), QStringLiteral("DBEdit59"), QStringLiteral("SpeedButton29"),
               QStringLiteral("DESC_INDICE_TITULO_FRETE"), kIndices, kIniciado, QStringLiteral("TARVO_FIN.INDICE"), descricao,
               QStringLiteral("CODIGO_INDICE")),
        lookup(QStringLiteral("EMPENHO_RECEBER_DE_FRETE"), QStringLiteral("DBEdit60"), QStringLiteral("SpeedButton30"),
               QStringLiteral("DESC_EMPENHO_REC_DE_FRETE"), kEmpenhos, kIniciado, empenho, descricao, codigoEmpenho),
        lookup(QStringLiteral("EMPENHO_RECEBER_FE_FRETE"), QStringLiteral("DBEdit61"), QStringLiteral("SpeedButton31"),
               QStringLiteral("DESC_EMPENHO_REC_FE_FRETE"), kEmpenhos, kIniciado, empenho, descricao, codigoEmpenho),
        lookup(QStringLiteral("OBJETO_CUSTO_RECEBER_FRETE"), QStringLiteral("DBEdit62"), QStringLiteral("SpeedButton32"),
               QStringLiteral("DESC_OBJETO_CUSTO_REC_FRETE"), kObjetosCusto, kIniciado, QStringLiteral("TARVO_GER.OBJETO_CUSTO"),
               descricao, QStringLiteral("CODIGO_OBJETO_CUSTO")),
        lookup(QStringLiteral("ESPECIE_COBRANCA_FRETE"), QStringLiteral("DBEdit63"), QStringLiteral("SpeedButton33"),
               QStringLiteral("DESC_ESPECIE_COBRANCA_FRETE"), kEspeciesCobranca, kIniciado,
               QStringLiteral("TARVO_FIN.ESPECIE_COBRANCA"), descricao, QStringLiteral("ID_ESPECIE_COBRANCA")),
        comEntidade(lookup(QStringLiteral("CODIGO_AGENTE_RECEBER_FRETE"), QStringLiteral("DBEdit64"), QStringLiteral("SpeedButton34"),
                           QStringLiteral("NOME_AGENTE_RECEBER_FRETE"), kAgentes, kIniciado,
                           QStringLiteral("TARVO_FIN.REPRESENTANTE"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("CODIGO_REPRESENTANTE")),
                    mensagens::AgenteFreteInativo),
        lookup(QStringLiteral("SEQUENCIAL_ESPECIE_TIT_FRETE"), QStringLiteral("DBEdit89"), QStringLiteral("SpeedButton38"),
               QStringLiteral("DESC_ESPECIE_COB_TIT_FRETE"), kEspeciesTitulo, kIniciado, QStringLiteral("TARVO_FIN.ESPECIE_TITULO"),
               descricao, QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")),
        categoriaSaida,
        emitente,
        instCobranca,
    };

    // A rule ties the check box in `motor` to the controls in `alvos`, and `teste` reads the
    // current state of the box. The names are used again by `aplica` in the display steps, so they
    // must match there. The delivery-fee rule also lists description, key and code of its expense
    // in `limpa`; all three belong together, because leaving one out would keep, say, the key of
    // an expense whose code is gone. The rule CTe lists no columns to clear.
    a.regras = {
        {.nome = QStringLiteral("CTe"),
         .motor = QStringLiteral("DBCheckBox57"),
         .teste = [](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(QStringLiteral("DBCheckBox57")); },
         .alvos = {grupoCte}},
        {.nome = QStringLiteral("HabilitaTaxaEntregaSetor"),
         .motor = QStringLiteral("ckbCalcularTaxaEntregaSetor"),
         .teste = [](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(QStringLiteral("ckbCalcularTaxaEntregaSetor")); },
         .alvos = {QStringLiteral("edtDespesaTaxaEntrega"), QStringLiteral("btnDespesaTaxaEntrega")},
         .limpa = {QStringLiteral("DESCRICAO_DESPESA_TAXA_ENTREGA"), QStringLiteral("DESPESA_TAXA_ENTREGA"),
                   QStringLiteral("CODIGO_DESPESA_TAXA_ENTREGA")},
         .somenteLeitura = true},
    };

    // Gives three captions a name of their own, by which the display step 11 finds them. This has
    // to happen after the controls exist and before that step runs.
    a.monta = [](TF_ParametrosVendaDetalhe& ed) {
        // The captions that follow the chart of accounts.
        rotuloDe(ed, QStringLiteral("DBEdit31"))->setObjectName(QStringLiteral("Label35"));
        rotuloDe(ed, QStringLiteral("DBEdit60"))->setObjectName(QStringLiteral("Label65"));
        rotuloDe(ed, QStringLiteral("DBEdit61"))->setObjectName(QStringLiteral("Label66"));
    };

    // Pairs of a step number and an action for when the form is shown. Step 4 brings the CT-e
    // group in line with its check box, and step 6 returns the lower pages to the first one,
    // "Entradas - CTRC".
    a.formShow = {
        {4, [](TF_ParametrosVendaDetalhe& ed) { ed.aplica(QStringLiteral("CTe")); }},
        {6, [](TF_ParametrosVendaDetalhe& ed) { ed.controle<QTabWidget>(QStringLiteral("PageControl2"))->setCurrentIndex(0); }},
        {11, [](TF_ParametrosVendaDetalhe& ed) {
             // Any value other than 0 selects the chart-of-accounts wording. With 1, Label65 reads
             // "Conta Contábil Dentro do Estado"; with 0 it reads "Empenho Dentro do Estado". The
             // columns behind the edits are the same in both cases.
             const bool conta = ed.plano_contas_unificado != 0;
             ed.controle<QLabel>(QStringLiteral("Label35"))->setText(conta ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
             ed.controle<QLabel>(QStringLiteral("Label65"))
                 ->setText(conta ? QStringLiteral("Conta Contábil Dentro do Estado") : QStringLiteral("Empenho Dentro do Estado"));
             ed.controle<QLabel>(QStringLiteral("Label66"))
                 ->setText(conta ? QStringLiteral("Conta Contábil Fora do Estado") : QStringLiteral("Empenho Fora do Estado"));
         }},
        {22, [](TF_ParametrosVendaDetalhe& ed) {
             // Passes the state explicitly, taken from the record's column, whereas step 4 calls
             // `aplica` with the rule name alone. Only the value 1 counts as switched on, as in
             // the save checks of step 26.
             ed.aplica(QStringLiteral("HabilitaTaxaEntregaSetor"),
                       ed.linha().FieldByName(QStringLiteral("TAXA_ENTREGA_SETOR")).AsInteger() == 1);
         }},
    };

    // The switch that the three save checks of step 26 depend on, compared with 1 in each of them.
    const QString taxaSetor = QStringLiteral("TAXA_ENTREGA_SETOR");
    // The same column pairs that the exit handlers use, so a refusal on save clears exactly what
    // leaving the edit would have cleared.
    const DespesaCredito kDescarga = descarga(), kTaxaEntrega = taxaEntrega();
    // Pairs of a step number and a check. Several checks share a number, and the three of step 26
    // build on each other: with TAXA_ENTREGA_SETOR at 1, a missing expense code is refused first,
    // then the code must be a credit expense, and a refusal there clears description and key; with
    // the switch off, the first two do not apply and the third clears the key. The checks of step
    // 16 are wrapped in `comPlanoUnificado`, because the accounts and categories they cover depend
    // on the chart of accounts in use.
    a.gravacao = {
        {10, categoriaPedidoAtiva(QStringLiteral("CATEGORIA_FRETE_SAIDA"), {.controle = QStringLiteral("DBEdit58")})},
        {14, idPorConsulta(QStringLiteral("CODIGO_CATEGORIA_VIAGEM"), QStringLiteral("TARVO_FRO.CATEGORIA_VIAGEM"),
                           QStringLiteral("CODIGO"), QStringLiteral("ID_CATEGORIA_VIAGEM"), QStringLiteral("ID_CATEGORIA_VIAGEM"))},
        {16, comPlanoUnificado(categoriaEntradaAtiva(QStringLiteral("CATEGORIA_FRETE_VENDA"),
                                                     {.mensagem = mensagens::CategoriaEntradaVendaInativa}))},
        {16, comPlanoUnificado(categoriaEntradaAtiva(QStringLiteral("CATEGORIA_FRETE_TRANSFERENCIA"),
                                                     {.mensagem = mensagens::CategoriaEntradaTransferenciaInativa}))},
        {16, comPlanoUnificado(empenhoAtivo(QStringLiteral("EMPENHO_FRETE"), {.mensagem = mensagens::ContaContabilFreteInvalida}))},
        {16, comPlanoUnificado(empenhoAtivo(QStringLiteral("EMPENHO_RECEBER_DE_FRETE"),
                                            {.mensagem = mensagens::ContaContabilReceberFreteInvalida}))},
        {16, comPlanoUnificado(empenhoAtivo(QStringLiteral("EMPENHO_RECEBER_FE_FRETE"),
                                            {.mensagem = mensagens::ContaContabilReceberFreteInvalida}))},
        {21, verificaEmitente},
        {25, limpaAoRecusar({kDescarga.descricao, kDescarga.chave},
                            despesaCredito(QStringLiteral("CODIGO_DESPESA_DESCARGA"), kDescarga.chave,
                                           aviso(mensagens::TipoDespesaInvalido, QStringLiteral("edtDespesaDescarga")),
                                           aviso(mensagens::TipoDespesaNaoCredito, QStringLiteral("edtDespesaDescarga"))))},
        {26, obrigatorioQuando(igual(taxaSetor, 1), {QStringLiteral("CODIGO_DESPESA_TAXA_ENTREGA")},
                               {.mensagem = mensagens::DespesaTaxaEntregaObrigatoria,
                                .controle = QStringLiteral("edtDespesaTaxaEntrega")})},
        {26, quando(igual(taxaSetor, 1),
                    limpaAoRecusar({kTaxaEntrega.descricao, kTaxaEntrega.chave},
                                   despesaCredito(QStringLiteral("CODIGO_DESPESA_TAXA_ENTREGA"), kTaxaEntrega.chave,
                                                  aviso(mensagens::TipoDespesaTaxaEntregaInvalido,
                                                        QStringLiteral("edtDespesaTaxaEntrega")),
                                                  aviso(mensagens::TipoDespesaNaoCredito, QStringLiteral("edtDespesaTaxaEntrega")))))},
        {26, limpaQuandoDesligado(igual(taxaSetor, 1), {kTaxaEntrega.chave})},
        {29, entidadeAtiva(QStringLiteral("FORNECEDOR_TITULO_FRETE"), QStringLiteral("TARVO_MAT.FORNECEDOR"),
                           QStringLiteral("CODIGO_FORNECEDOR"), {.mensagem = mensagens::FornecedorTituloFreteInativo})},
        {29, entidadeAtiva(QStringLiteral("FORNECEDOR_IMPORT_FRETE"), QStringLiteral("TARVO_MAT.FORNECEDOR"),
                           QStringLiteral("CODIGO_FORNECEDOR"), {.mensagem = mensagens::FornecedorImportFreteInativo})},
        {29, entidadeAtiva(QStringLiteral("CODIGO_AGENTE_RECEBER_FRETE"), QStringLiteral("TARVO_FIN.REPRESENTANTE"),
                           QStringLiteral("CODIGO_REPRESENTANTE"), {.mensagem = mensagens::AgenteFreteInativo})},
        {29, verificaEmitenteAtivo},
        {29, entidadeAtiva(QStringLiteral("FORNECEDOR_FRETE"), QStringLiteral("TARVO_MAT.FORNECEDOR"),
                           QStringLiteral("CODIGO_FORNECEDOR"), {.mensagem = mensagens::FornecedorFreteInativo})},
        {45, verificaAutoTexto},
    };
    // The lambdas written in this function capture nothing and get the editor as an argument, and
    // the names are copied into the descriptors. The result therefore does not refer to the locals
    // above once the function has returned.
    return a;
}
