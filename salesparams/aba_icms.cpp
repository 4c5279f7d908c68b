// Tab "ICMS": the payable titles of the ICMS guide and of the anticipated ICMS-ST, the receivable
// title of the anticipated ICMS, the cost objects the accounts allow, and their checks on save.
#include "U_ParametrosVendaDetalhe.h"
#include "U_ParametrosVendaDetalheFornecedorUF.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "ui/handler_guard.h"
#include "db/session.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QAbstractButton>

using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// Accounts of the row's company and of its branches (:EMPRESA).
constexpr auto kDaEmpresa = R"((CODIGO_EMPRESA = :EMPRESA
        OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM TARVO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)))";

// An account's cost centre, its number of linked cost objects and the single one when there is one.
constexpr auto kObjetosDaConta = R"(SELECT %1 C.CODIGO_CONTA_CONTABIL, C.CONTA, C.POSSUI_CENTRO_CUSTO,
       COUNT(O.CODIGO_OBJETO_CUSTO) AS POSSUI_OBJETO_CUSTO,
       MIN(O.CODIGO_OBJETO_CUSTO) AS CODIGO_OBJETO_CUSTO,
       MIN(G.DESCRICAO) AS DESCRICAO
  FROM %2
  LEFT JOIN TARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O ON O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL
  LEFT JOIN TARVO_GER.OBJETO_CUSTO G ON G.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
 WHERE %3
 GROUP BY C.CODIGO_CONTA_CONTABIL, C.CONTA, C.POSSUI_CENTRO_CUSTO)";

// Returns a row when the account and the cost object are linked and none otherwise, so
// objetoPermitido reads the answer from IsEmpty alone.
constexpr auto kObjetoPermitido = R"(SELECT 1 FROM TARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO
 WHERE CODIGO_CONTA_CONTABIL = :CONTA AND CODIGO_OBJETO_CUSTO = :OBJETO)";

// Column order matters here: the supplier lookup in abaIcms declares 1 as its result column and 2
// as its default one, so the code has to stay first and the name second.
constexpr auto kFornecedores = R"(SELECT /*PRG#4512*/ F.CODIGO_FORNECEDOR AS "Código", E.RAZAO_SOCIAL AS "Razão Social"
  FROM TARVO_MAT.FORNECEDOR F
 INNER JOIN TARVO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
 WHERE F.SITUACAO = 'A')";

// The commitment lookup takes its result from column 1, the code. Moving the columns means
// changing the numbers passed to lookupComColunas as well.
constexpr auto kEmpenhos = R"(SELECT CODIGO_EMPENHO AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_GER.EMPENHO
 WHERE ATIVO = 1
   AND TIPO_EMPENHO_FINANCEIRO = 1)";

// Shared by the guide's title and the ST title, so a filter added here narrows both searches.
constexpr auto kEspecies = R"(SELECT CODIGO_ESPECIE AS "Espécie Titulo", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.ESPECIE_TITULO)";

// Limits the search to the companies listed in EMPRESAS_PERMITIDAS. The code comes first because
// the lookup declares 1 as its result column.
constexpr auto kEmpresas = R"(SELECT /*PRG #4434*/ CODIGO_EMPRESA AS "Código Empresa", RAZAO_SOCIAL AS "Razão Social"
  FROM TARVO_FIS.EMPRESA
 WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TARVO.EMPRESAS_PERMITIDAS))";

// %1 receives kDaEmpresa, whose outer parentheses keep its OR from swallowing the other
// conditions. POSSUI_FILHOS = 0 leaves just accounts with no children. The description comes first
// here, so the lookup declares 2 as its result column.
constexpr auto kContas = R"(SELECT /*PRG# 5998*/ DESCRICAO AS "Descrição", CONTA AS "Conta"
  FROM TARVO_FIS.CONTA_CONTABIL
 WHERE ATIVA = 1
   AND VISIVEL_FINANCEIRO = 1
   AND %1
   AND TARVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) = 0)";

// The two accounts whose cost objects the tab follows: the guide's commitment and the ST account.
struct ObjetosDaConta {
    // dataset names the query the editor holds, parametro the bind variable in that query, the two
    // columns are the row fields to fill or clear, and regra must equal the nome of a rule in
    // abaIcms.
    QString dataset, parametro, colunaObjeto, colunaDescricao, regra;
};

// Returns one static object, and its address serves as its identity: other functions compare &o
// with &guia(). Pass it by reference, since a copy would be taken for the ST account.
const ObjetosDaConta& guia() {
    static const ObjetosDaConta o{QStringLiteral("Q_ContaContabil"), QStringLiteral("codigo_empenho"),
                                  QStringLiteral("OBJETO_CUSTO_ICMS"), QStringLiteral("DESCRICAO_OBJETO_ICMS"),
                                  QStringLiteral("ObjetoCustoIcms")};
    return o;
}

// Also recognised by address: verificaObjetos compares &o with &st() to decide whether to bind the
// company and store the account id.
const ObjetosDaConta& st() {
    static const ObjetosDaConta o{QStringLiteral("Q_ContaContabilAnt"), QStringLiteral("conta"),
                                  QStringLiteral("OBJETO_CUSTO_ICMSST_ANT"), QStringLiteral("NOME_OBJETO_CST_ANT"),
                                  QStringLiteral("ObjetoCustoIcmsSt")};
    return o;
}

// Fills the three slots of kObjetosDaConta: program tag, FROM source and filter. The guide reaches
// its account through the commitment, hence the join on EMPENHO.
QString consultaObjetos(const ObjetosDaConta& o) {
    if (&o == &guia())
        return QString::fromUtf8(kObjetosDaConta)
            .arg(QStringLiteral("/*PRG# 4512*/"),
                 QStringLiteral("TARVO_GER.EMPENHO E\n INNER JOIN TARVO_FIS.CONTA_CONTABIL C "
                                "ON C.CODIGO_CONTA_CONTABIL = E.ID_CONTA_CONTABIL"),
                 QStringLiteral("E.CODIGO_EMPENHO = :codigo_empenho"));
    // The ST account is looked up by its number, so the company filter is added to keep out
    // accounts of other companies. That filter brings in :EMPRESA, which the caller must bind.
    return QString::fromUtf8(kObjetosDaConta)
        .arg(QStringLiteral("/*PRG# 5998*/"), QStringLiteral("TARVO_FIS.CONTA_CONTABIL C"),
             QStringLiteral("C.CONTA = :conta AND ") + QString::fromUtf8(kDaEmpresa));
}

// Gives null when the context is not the screen. Callers use that to tell an open editor from a
// save without one.
TF_ParametrosVendaDetalhe* editorDe(EditorContext& ctx) { return dynamic_cast<TF_ParametrosVendaDetalhe*>(&ctx); }

// The account query: the editor's own dataset, one handed to a save without a screen, or `proprio`.
Query& datasetObjetos(EditorContext& ctx, const ObjetosDaConta& o, Query& proprio) {
    // With a screen the result is the editor's dataset and proprio goes unused. Without one,
    // proprio is the fallback when the context has no dataset of that name, so the caller must
    // keep it alive as long as it uses the returned reference.
    TF_ParametrosVendaDetalhe* ed = editorDe(ctx);
    Query* q = ed ? &ed->detalhe(o.dataset) : ctx.dataset(o.dataset);
    return q ? *q : proprio;
}

// verifica_conta_contabil and verifica_conta_contabil_st_antecipado: the single cost object of the
// account fills the row and locks the edit; an account with a cost centre opens it; one without
// clears and locks it.
Query& verificaObjetos(EditorContext& ctx, const ObjetosDaConta& o, const QVariant& valor, Query& proprio) {
    // The dataset may still be open from an earlier account, so it is closed before its SQL is
    // replaced, and the parameters are bound after the new text is in place.
    Query& q = datasetObjetos(ctx, o, proprio);
    q.Close();
    q.SQL().setText(consultaObjetos(o));
    q.setParam(o.parametro, valor);
    // The guide's query has no :EMPRESA; it is bound for the ST account alone.
    if (&o == &st())
        q.setParam(QStringLiteral("EMPRESA"), ctx.campo(QStringLiteral("CODIGO_EMPRESA")).Value());
    q.Open();
    Query& linha = ctx.linha();
    // The field writes below need a row in edit state. A row already being edited or inserted is
    // left as it is.
    if (linha.State() == platform::db::DataSetState::Browse)
        linha.Edit();
    // A commitment or account that finds no row counts as having no cost centre and no objects, so
    // it ends in the last branch, which clears and locks.
    const int centro = q.IsEmpty() ? 0 : int(q.FieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).AsInteger());
    const int objetos = q.IsEmpty() ? 0 : int(q.FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsInteger());
    bool aberto = false;
    // With centro 1 and objetos 1, the object is filled in and the edit stays locked. With centro
    // 1 and objetos 3, or 0, the edit opens and the row keeps the object it had, which is why the
    // save checks test it again. With centro 0 the object is cleared, even if objetos is 1.
    if (centro == 1 && objetos == 1) {
        ctx.campo(o.colunaObjeto).setValue(q.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value());
        ctx.campo(o.colunaDescricao).setValue(q.FieldByName(QStringLiteral("DESCRICAO")).Value());
    } else if (centro != 0) {
        aberto = true;
    } else {
        ctx.campo(o.colunaObjeto).Clear();
        ctx.campo(o.colunaDescricao).Clear();
    }
    // Keeps the internal account id in step with the typed number. A number that finds no account
    // stores 0, and a blank CONTA leaves the stored id alone.
    if (&o == &st() && !ctx.campo(QStringLiteral("CONTA")).AsString().trimmed().isEmpty())
        ctx.campo(QStringLiteral("CONTA_CONTABIL_ICMSST_ANT"))
            .setValue(q.IsEmpty() ? QVariant(0) : q.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value());
    // Edits can be opened or locked only where a screen exists. In a save without one, the changes
    // to the row are the whole effect.
    if (TF_ParametrosVendaDetalhe* ed = editorDe(ctx))
        ed->aplica(o.regra, aberto);
    // The query is handed back still open, so callers can read the object count and the account id
    // without running it again.
    return q;
}

// Takes the account id from the current row of conta and the object from the row being edited.
// conta must therefore be open on an account. A null object equals nothing in SQL, so it comes
// back as not allowed.
bool objetoPermitido(EditorContext& ctx, const Query& conta, const QString& colunaObjeto) {
    Query q(&ctx.sessao(), QString::fromUtf8(kObjetoPermitido));
    q.setParam(QStringLiteral("CONTA"), conta.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value());
    q.setParam(QStringLiteral("OBJETO"), ctx.campo(colunaObjeto).Value());
    q.Open();
    return !q.IsEmpty();
}

// An account number that counts as typed: neither empty nor 0.
bool contaInformada(EditorContext& ctx) {
    // The comparison is on text after trimming: " 0 " counts as not typed, whereas "00" counts as
    // typed.
    const QString conta = ctx.campo(QStringLiteral("CONTA")).AsString().trimmed();
    return !conta.isEmpty() && conta != QLatin1String("0");
}

// The cost objects offered by a search: with the unified chart and several objects linked to the
// account, only those; otherwise every active one.
QString pesquisaObjetos(TF_ParametrosVendaDetalhe& ed, const ObjetosDaConta& o, const QVariant& valor,
                        const QString& cabecalho) {
    // Must outlive q, which may refer to it.
    Query proprio;
    if (ed.plano_contas_unificado == 1) {
        // Running the check again before the search also refreshes the row and the edit, so an
        // account with a single object gets it filled in even when the user merely opens the
        // search.
        Query& q = verificaObjetos(ed, o, valor, proprio);
        // One linked object, or none, falls through to the general list. The id goes into the SQL
        // as text, and the 'f', 0 format writes it in full: the default format would turn 1234567
        // into 1.23457e+06 and match no account.
        if (!q.IsEmpty() && q.FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsInteger() > 1)
            return QStringLiteral("SELECT %1 FROM TARVO_GER.OBJETO_CUSTO G\n"
                                  " INNER JOIN TARVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = "
                                  "G.CODIGO_OBJETO_CUSTO\n"
                                  " WHERE G.ATIVO = 1 AND O.CODIGO_CONTA_CONTABIL = %2\n"
                                  " ORDER BY G.CODIGO_OBJETO_CUSTO")
                .arg(cabecalho, QString::number(q.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).AsFloat(), 'f', 0));
    }
    return QStringLiteral("SELECT %1 FROM TARVO_GER.OBJETO_CUSTO G WHERE G.ATIVO = 1 ORDER BY G.CODIGO_OBJETO_CUSTO")
        .arg(cabecalho);
}

// Exit of the guide's supplier.
void saiFornecedor(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    // A null code leaves at once, with no lookup and no message.
    const auto codigo = ed.campo(d.coluna);
    if (codigo.IsNull())
        return;
    // The column is left as %1 so that the same search serves twice, first for the name and then
    // for ID_ENTIDADE. d.condicao restricts it to SITUACAO 'A', so a supplier in another situation
    // is reported as nonexistent.
    const QString busca = consultaPorChave(d.tabela, QStringLiteral("%1"), d.chave, d.condicao);
    const auto razao = primeiraLinha(ed.sessao(), busca.arg(d.campo), codigo.Value(), ed.empresa());
    // Both columns are emptied before the message appears. Since the wrong code is already gone
    // from the row, the handler returns normally instead of aborting.
    if (!razao) {
        ed.escreve(d.colunaDescricao, {});
        ed.escreve(d.coluna, {});
        dialogs().message(MessageKind::Error, mensagens::FornecedorInexistente, {Button::Ok});
        return;
    }
    ed.escreve(d.colunaDescricao, *razao);
    // A missing or non-numeric ID_ENTIDADE leaves numero false, and 0 is then passed to
    // EntidadeAtiva.
    bool numero = false;
    const double id = primeiraLinha(ed.sessao(), busca.arg(QStringLiteral("ID_ENTIDADE")), codigo.Value(), ed.empresa())
                          .value_or(QVariant())
                          .toString()
                          .toDouble(&numero);
    // This is a second condition, on the entity behind the supplier: the supplier record can be
    // active while its entity is not. Here the code stays in the row and Abort interrupts the
    // exit.
    if (EntidadeAtiva(numero ? id : 0) == 0) {
        dialogs().message(MessageKind::Error, mensagens::FornecedorGuiaInativo, {Button::Ok});
        throw platform::Abort();
    }
}

// Exit of the ICMS-ST account.
void saiConta(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    // Emptiness is judged by the text in the edit, not by the row's column. A blank account takes
    // its cost object and both descriptions with it, and skips the checks below.
    if (ed.controle<platform::ui::DataEdit>(d.edit)->text().trimmed().isEmpty()) {
        for (const QString& c : {QStringLiteral("OBJETO_CUSTO_ICMSST_ANT"), QStringLiteral("NOME_OBJETO_CST_ANT"),
                                 QStringLiteral("NOME_CONTA_ICMS_ANT")})
            ed.escreve(c, {});
        return;
    }
    const QVariant conta = ed.campo(d.coluna).Value();
    // The cost object is settled before the account is tested, so a refused account has already
    // changed the object columns. The editor supplies its own dataset, and proprio merely
    // satisfies the signature.
    if (ed.plano_contas_unificado == 1) {
        Query proprio;
        verificaObjetos(ed, st(), conta, proprio);
    }
    // An account that is not found writes an empty value, which removes the name left by the
    // previous one.
    ed.escreve(d.colunaDescricao,
               primeiraLinha(ed.sessao(), consultaPorChave(d.tabela, d.campo, d.chave, d.condicao), conta, ed.empresa())
                   .value_or(QVariant()));
    // Reuses the lookup's key and condition but selects the two flags instead of the name. The
    // condition is kDaEmpresa, which is why EMPRESA is bound beside VALOR.
    Query q(&ed.sessao(), consultaPorChave(d.tabela, QStringLiteral("/*PRG# 5998*/ ATIVA, VISIVEL_FINANCEIRO"), d.chave,
                                           d.condicao));
    q.setParam(QStringLiteral("VALOR"), conta);
    q.setParam(QStringLiteral("EMPRESA"), ed.empresa());
    q.Open();
    // Local to this function and distinct from the recusa that recusaSt calls. It puts the focus
    // back on the account edit and then throws, so nothing after a call to it runs.
    const auto recusa = [&](const QString& mensagem) {
        dialogs().message(MessageKind::Warning, mensagem, {Button::Ok});
        ed.controle(d.edit)->setFocus(Qt::OtherFocusReason);
        throw platform::Abort();
    };
    // An account outside the company and its branches is reported like a deactivated one. Because
    // the refusal throws, the next test can count on having a row to read.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("ATIVA")).AsInteger() == 0)
        recusa(mensagens::ContaDesativada);
    if (q.FieldByName(QStringLiteral("VISIVEL_FINANCEIRO")).AsInteger() == 0)
        recusa(mensagens::ContaNaoFinanceiro);
}

// Adds to lookup the column positions of the search, counted from 1 in the SELECT list. For
// example, kContas lists the description and then the account, so its lookup passes resultado 2 to
// bring back the account.
DescritorLookup lookupComColunas(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                       const QString& descricao, const QString& pesquisa, int saida, const QString& tabela,
                       const QString& campo, const QString& chave, int resultado, int padrao, int operador) {
    DescritorLookup l = lookup(coluna, edit, botao, rotulo, descricao, pesquisa, saida, tabela, campo, chave);
    l.colunaResultado = resultado;
    l.colunaPadrao = padrao;
    l.operadorPadrao = operador;
    return l;
}

// "Gerar TÍtulo Receber Separado" follows the inclusion box; "Dias para o Vencimento" follows it.
void aplicaTituloReceber(TF_ParametrosVendaDetalhe& ed, bool clique) {
    // The box is enabled when the inclusion box is both enabled and ticked, so a disabled
    // inclusion box also disables this one.
    auto* inclui = ed.controle(QStringLiteral("DBcheckIncluiICMSAntecipado"));
    const bool incluiMarcado = ed.marcado(QStringLiteral("DBcheckIncluiICMSAntecipado"));
    ed.controle(QStringLiteral("DBCheckBox68"))->setEnabled(inclui->isEnabled() && incluiMarcado);
    // The row is changed on a click alone. When the form is shown, clique is false and the stored
    // value is left untouched.
    if (clique && !incluiMarcado && ed.isVisible())
        ed.escreve(QStringLiteral("GERAR_TITULO_RECEBER_SEPARADO"), 0);
}

void aplicaDiasVencimento(TF_ParametrosVendaDetalhe& ed, bool clique) {
    // Unticking by click empties the stored number of days, since the edit that shows it is about
    // to be hidden. On showing the form, only the visibility is set.
    const bool separado = ed.marcado(QStringLiteral("DBCheckBox68"));
    if (clique && !separado && ed.isVisible())
        ed.escreve(QStringLiteral("DIA_VENCIMENTO_TITULO"), {});
    // The edit and its caption share one row.
    ed.controle(QStringLiteral("DBEdit98"))->parentWidget()->setVisible(separado);
}

// Wraps a plain message for recusa. The guide's cost-object check uses it too, not just the ST
// ones.
void recusaSt(EditorContext& ctx, const QString& mensagem) { recusa(ctx, {.mensagem = mensagem}); }

}  // namespace

// Builds the tab as data: containers, fields, lookups and rules, followed by the hooks that run
// when the tab is built, shown and saved. The hooks receive the editor or context as an argument
// and capture no locals of this function, so they stay valid after it returns.
AbaEditor abaIcms() {
    const QString aba = QStringLiteral("TabSheet8");
    const QString guiaIcms = QStringLiteral("GroupBox18");
    const QString icmsSt = QStringLiteral("GroupBox20");
    const QString pagar = QStringLiteral("GroupBox21");
    const QString receber = QStringLiteral("GroupBox22");

    AbaEditor a;
    a.pagina = aba;
    a.secao = 7;
    // The payable and receivable groups sit inside the ICMS-ST group, so hiding GroupBox20 when
    // the form is shown hides both.
    a.containers = {
        {guiaIcms, QStringLiteral("Parâmetros para Pagamento da Guia de ICMS"), aba},
        {icmsSt, QStringLiteral("Parâmetros para ICMS-ST Antecipado"), aba},
        {pagar, QStringLiteral("Dados do Título a Pagar"), icmsSt},
        {receber, QStringLiteral("Dados do Título a Receber"), icmsSt},
    };
    // The third argument is the control name and the fourth the row column. Lookups, rules and
    // handlers find the controls by these same names, so renaming one here means renaming it
    // there. The account and the title species are not declared numeric, and the save checks read
    // them as text.
    a.campos = {
        campo(guiaIcms, QStringLiteral("Fornecedor"), QStringLiteral("DBEdit12"), QStringLiteral("FORNECEDOR_ICMS"), TipoCampo::Numero),
        campo(guiaIcms, QStringLiteral("Empenho"), QStringLiteral("DBEdit14"), QStringLiteral("EMPENHO_ICMS"), TipoCampo::Numero),
        campo(guiaIcms, QStringLiteral("Objeto de Custo"), QStringLiteral("DBEdit15"), QStringLiteral("OBJETO_CUSTO_ICMS"), TipoCampo::Numero),
        campo(guiaIcms, QStringLiteral("Espécie Titulo"), QStringLiteral("DBEdit17"), QStringLiteral("CODIGO_ESPECIE")),
        marcador(icmsSt, QStringLiteral("Exibir Base Cálculo e Valor ICMS Antecipado nos Dados Adicionais do Danfe"),
                 QStringLiteral("DBCheckBox67"), QStringLiteral("EXIBIR_ICMS_ANTECIPADO_DANFE")),
        campo(pagar, QStringLiteral("Empresa Local"), QStringLiteral("DBEdit88"), QStringLiteral("EMPRESA_LOCAL_ICMSST_ANT"), TipoCampo::Numero),
        campo(pagar, QStringLiteral("Conta Contábil"), QStringLiteral("DBEdit85"), QStringLiteral("CONTA")),
        campo(pagar, QStringLiteral("Objeto de Custo"), QStringLiteral("DBEdit86"), QStringLiteral("OBJETO_CUSTO_ICMSST_ANT"), TipoCampo::Numero),
        campo(pagar, QStringLiteral("Espécie Título"), QStringLiteral("DBEdit87"), QStringLiteral("CODIGO_ESPECIE_ANT")),
        marcador(receber, QStringLiteral("Incluir Valor ICMS Antecipado para Título a Receber"),
                 QStringLiteral("DBcheckIncluiICMSAntecipado"), QStringLiteral("INCLUI_ICMS_ANTECIPADO_RECEBER")),
        marcador(receber, QStringLiteral("Gerar TÍtulo Receber Separado (Não Vinculado à Primeira Parcela)"),
                 QStringLiteral("DBCheckBox68"), QStringLiteral("GERAR_TITULO_RECEBER_SEPARADO")),
        campo(receber, QStringLiteral("Dias para o Vencimento"), QStringLiteral("DBEdit98"), QStringLiteral("DIA_VENCIMENTO_TITULO"), TipoCampo::Numero),
    };

    DescritorLookup fornecedor = lookupComColunas(QStringLiteral("FORNECEDOR_ICMS"), QStringLiteral("DBEdit12"), QStringLiteral("SpeedButton3"),
                                        QStringLiteral("DBText13"), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR_ICMS"),
                                        QString::fromUtf8(kFornecedores), Simples, QStringLiteral("TARVO_MAT.FORNECEDOR"),
                                        QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_FORNECEDOR"), 1, 2, 1);
    // Repeats the filter of kFornecedores, so that a typed code and the search accept suppliers in
    // the same situation.
    fornecedor.condicao = QStringLiteral("SITUACAO = 'A' ");
    fornecedor.tratador = saiFornecedor;
    DescritorLookup empenho = lookupComColunas(QStringLiteral("EMPENHO_ICMS"), QStringLiteral("DBEdit14"), QStringLiteral("SpeedButton4"),
                                     QStringLiteral("DBText14"), QStringLiteral("DESCRICAO_EMPENHO_ICMS"),
                                     QString::fromUtf8(kEmpenhos), IgnoraNulo, QStringLiteral("TARVO_GER.EMPENHO"),
                                     QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_EMPENHO"), 1, 2, 2);
    // The declared exit runs first, then the cost object is worked out from the commitment. A null
    // commitment finds no account, so the object is cleared and its edit locked.
    empenho.tratador = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
        ed.saiComoDeclarado(d);
        if (ed.plano_contas_unificado == 1) {
            Query proprio;
            verificaObjetos(ed, guia(), ed.campo(QStringLiteral("EMPENHO_ICMS")).Value(), proprio);
        }
    };
    // The search text is left empty because preparaPesquisa supplies it.
    DescritorLookup objetoGuia = lookupComColunas(QStringLiteral("OBJETO_CUSTO_ICMS"), QStringLiteral("DBEdit15"), QStringLiteral("SpeedButton6"),
                                        QStringLiteral("DBText15"), QStringLiteral("DESCRICAO_OBJETO_ICMS"), {}, IgnoraNulo,
                                        QStringLiteral("TARVO_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CODIGO_OBJETO_CUSTO"), 1, 2, 2);
    objetoGuia.soHabilitado = true;
    // Built at the moment of the search, as the objects on offer depend on the commitment then in
    // the row. The code heads the column list, in line with result column 1.
    objetoGuia.preparaPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
        return pesquisaObjetos(ed, guia(), ed.campo(QStringLiteral("EMPENHO_ICMS")).Value(),
                               QStringLiteral("/*PRG#4512*/ G.CODIGO_OBJETO_CUSTO AS \"Código\", G.DESCRICAO AS \"Objeto de Custo\""));
    };
    DescritorLookup empresaLocal = lookupComColunas(QStringLiteral("EMPRESA_LOCAL_ICMSST_ANT"), QStringLiteral("DBEdit88"),
                                          QStringLiteral("b_empresaLocal"), QStringLiteral("DBText88"),
                                          QStringLiteral("EMPRESA_ICMS_ANT"), QString::fromUtf8(kEmpresas), Simples,
                                          QStringLiteral("TARVO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                          QStringLiteral("CODIGO_EMPRESA"), 1, 1, 2);
    // kDaEmpresa goes into the search here and into condicao below, so searching and typing cover
    // the same accounts.
    DescritorLookup conta = lookupComColunas(QStringLiteral("CONTA"), QStringLiteral("DBEdit85"), QStringLiteral("b_empenho_ant"),
                                   QStringLiteral("DBText85"), QStringLiteral("NOME_CONTA_ICMS_ANT"),
                                   QString::fromUtf8(kContas).arg(QString::fromUtf8(kDaEmpresa)), Simples,
                                   QStringLiteral("TARVO_FIS.CONTA_CONTABIL"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("CONTA"), 2, 2, 1);
    conta.condicao = QString::fromUtf8(kDaEmpresa);
    conta.tratador = saiConta;
    // Unlike the guide's cost object, this one returns column 2: the search text built below puts
    // the description before the code.
    DescritorLookup objetoSt = lookupComColunas(QStringLiteral("OBJETO_CUSTO_ICMSST_ANT"), QStringLiteral("DBEdit86"),
                                      QStringLiteral("b_objeto_custo"), QStringLiteral("DBText86"),
                                      QStringLiteral("NOME_OBJETO_CST_ANT"), {}, IgnoraNulo,
                                      QStringLiteral("TARVO_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("CODIGO_OBJETO_CUSTO"), 2, 2, 1);
    objetoSt.soHabilitado = true;
    // Follows the account number in the row, where the guide's search follows its commitment.
    objetoSt.preparaPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
        return pesquisaObjetos(ed, st(), ed.campo(QStringLiteral("CONTA")).Value(),
                               QStringLiteral("/*PRG# 5998*/ G.DESCRICAO AS \"Descrição\", G.CODIGO_OBJETO_CUSTO AS \"Código\""));
    };
    a.lookups = {
        fornecedor,
        empenho,
        objetoGuia,
        lookupComColunas(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("DBEdit17"), QStringLiteral("SpeedButton7"), QStringLiteral("DBText17"),
               QStringLiteral("DESCRICAO_ESPECIE_ICMS"), QString::fromUtf8(kEspecies), IgnoraNulo,
               QStringLiteral("TARVO_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_ESPECIE"), 1, 1, 2),
        empresaLocal,
        conta,
        objetoSt,
        lookupComColunas(QStringLiteral("CODIGO_ESPECIE_ANT"), QStringLiteral("DBEdit87"), QStringLiteral("b_especie_ant"),
               QStringLiteral("DBText87"), QStringLiteral("DESCRICAO_ESPECIE_ANT"), QString::fromUtf8(kEspecies), IgnoraNulo,
               QStringLiteral("TARVO_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_ESPECIE"), 1, 1, 2),
    };

    // The cost-object edits open and close with their accounts (window or menu colour).
    const auto sempre = [](TF_ParametrosVendaDetalhe&) { return true; };
    // The names must match the regra values in guia() and st(). The test answers true in both
    // cases, so locking comes from verificaObjetos, which passes its own open or closed state to
    // aplica.
    a.regras = {
        {.nome = QStringLiteral("ObjetoCustoIcms"), .teste = sempre,
         .alvos = {QStringLiteral("DBEdit15"), QStringLiteral("SpeedButton6")}, .cores = true},
        {.nome = QStringLiteral("ObjetoCustoIcmsSt"), .teste = sempre,
         .alvos = {QStringLiteral("DBEdit86"), QStringLiteral("b_objeto_custo")}, .cores = true},
    };

    a.monta = [](TF_ParametrosVendaDetalhe& ed) {
        // One dialog is created with the editor as its parent and reused by later clicks.
        auto* fornecedoresUf = new TF_ParametrosVendaDetalheFornecedorUF(&ed);
        QWidget* grupo = ed.controle(QStringLiteral("GroupBox18"));
        auto* configurar = new QPushButton(QStringLiteral("&Configurar por UF..."), grupo);
        configurar->setObjectName(QStringLiteral("b_configurarUF"));
        configurar->setToolTip(QStringLiteral("Abre tela de Configuração de fornecedor por UF"));
        grupo->layout()->addWidget(configurar);
        QObject::connect(configurar, &QPushButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, fornecedoresUf] {
                             // Set again on each click, because the dialog outlives a single
                             // showing and the company or the read-only state may have changed in
                             // between.
                             fornecedoresUf->empresa = ed.empresa();
                             fornecedoresUf->somenteLeitura = ed.somenteLeitura();
                             platform::ui::dialogs().showModal(*fornecedoresUf);
                         }));
        QObject::connect(ed.controle<QAbstractButton>(QStringLiteral("DBcheckIncluiICMSAntecipado")), &QAbstractButton::clicked,
                         &ed, platform::ui::guarded(&ed, [&ed] {
                             // While the editor is loading, a click is ignored, so filling the
                             // controls cannot clear columns of the row.
                             if (!ed.carregando())
                                 aplicaTituloReceber(ed, true);
                         }));
        QObject::connect(ed.controle<QAbstractButton>(QStringLiteral("DBCheckBox68")), &QAbstractButton::clicked, &ed,
                         platform::ui::guarded(&ed, [&ed] {
                             // Same guard as above, here protecting the stored number of days.
                             if (!ed.carregando())
                                 aplicaDiasVencimento(ed, true);
                         }));
    };

    a.formShow = {
        {11, [](TF_ParametrosVendaDetalhe& ed) {
             // A row being inserted is skipped. For an existing one, both accounts are worked out
             // again, which restores the locked or open state of the two cost-object edits and
             // leaves the account queries open.
             if (ed.plano_contas_unificado == 1 && !ed.inserindo()) {
                 Query proprio;
                 verificaObjetos(ed, guia(), ed.campo(QStringLiteral("EMPENHO_ICMS")).Value(), proprio);
                 verificaObjetos(ed, st(), ed.campo(QStringLiteral("CONTA")).Value(), proprio);
             }
             // The caption beside the commitment edit.
             if (auto* rotulo = ed.controle(QStringLiteral("DBEdit14"))->parentWidget()->findChild<QLabel*>())
                 rotulo->setText(ed.plano_contas_unificado != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
         }},
        {12, [](TF_ParametrosVendaDetalhe& ed) {
             // A setting other than 1 hides the whole ICMS-ST group. Its save checks still run,
             // and they pass when its fields are empty.
             ed.controle(QStringLiteral("GroupBox20"))
                 ->setVisible(ValorConfiguracao(QStringLiteral("utiliza_icms_st_antecipado")).toInt() == 1);
         }},
        {17, [](TF_ParametrosVendaDetalhe& ed) {
             // Passing false adjusts visibility and enabling without writing to the row, so merely
             // showing the form does not erase stored values.
             aplicaDiasVencimento(ed, false);
             aplicaTituloReceber(ed, false);
         }},
    };

    // These steps turn what the user typed into the ids stored in the row: the two species codes
    // and the account number. The account adds the company filter, so a number belonging to
    // another company is not picked up.
    a.gravacao = {
        {11.4, idPorConsulta(QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("TARVO_FIN.ESPECIE_TITULO"), QStringLiteral("CODIGO_ESPECIE"),
                             QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), QStringLiteral("ESPECIE_TITULO_ICMS"))},
        {11.4, idPorConsulta(QStringLiteral("CODIGO_ESPECIE_ANT"), QStringLiteral("TARVO_FIN.ESPECIE_TITULO"), QStringLiteral("CODIGO_ESPECIE"),
                             QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), QStringLiteral("ESPECIE_TITULO_ICMSST_ANT"))},
        {11.4, idPorConsulta(QStringLiteral("CONTA"), QStringLiteral("TARVO_FIS.CONTA_CONTABIL"), QStringLiteral("CONTA"),
                             QStringLiteral("CODIGO_CONTA_CONTABIL"), QStringLiteral("CONTA_CONTABIL_ICMSST_ANT"),
                             QString::fromUtf8(kDaEmpresa))},
        {13,
         [](EditorContext& ctx) {
             const auto localSt = ctx.campo(QStringLiteral("EMPRESA_LOCAL_ICMSST_ANT"));
             const bool especie = !ctx.campo(QStringLiteral("CODIGO_ESPECIE_ANT")).AsString().isEmpty();
             const bool algum = localSt.AsFloat() > 0 || contaInformada(ctx) || especie;
             const bool todos = !localSt.IsNull() && !ctx.campo(QStringLiteral("CONTA")).IsNull() && especie;
             if (algum && !todos)
                 recusaSt(ctx, mensagens::IcmsStIncompleto);
             // Without the unified chart there are no account links to consult, so a typed account
             // simply requires a cost object.
             const bool semObjeto = ctx.campo(QStringLiteral("OBJETO_CUSTO_ICMSST_ANT")).IsNull();
             if (ctx.planoContasUnificado() == 0 && contaInformada(ctx) && semObjeto)
                 recusaSt(ctx, mensagens::IcmsStIncompleto);
             // The remaining checks read the account query that verificaObjetos opened. If it is
             // absent or closed, the chart is not unified or the account is null, there is nothing
             // to compare and the step ends.
             Query* q = ctx.dataset(st().dataset);
             if (!q || !q->Active() || ctx.planoContasUnificado() != 1 || ctx.campo(QStringLiteral("CONTA")).IsNull())
                 return;
             // An account with a cost centre requires an object.
             if (q->FieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).AsInteger() == 1 && semObjeto)
                 recusaSt(ctx, mensagens::IcmsStSemObjetoCusto);
             // Links restrict the choice once there is at least one: with three linked objects, a
             // fourth is refused. With none linked, whatever object the row holds is accepted.
             if (q->FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsInteger() >= 1 &&
                 !objetoPermitido(ctx, *q, st().colunaObjeto))
                 recusaSt(ctx, mensagens::IcmsStObjetoNaoPermitido);
         }},
        {16, comPlanoUnificado([](EditorContext& ctx) {
             // Given a session, unlike the local queries in the screen handlers, because a save
             // without a screen may really have to run on this one.
             Query proprio(&ctx.sessao());
             // Working the guide's account out again first means that a single linked object is
             // already in the row when it is tested.
             Query& q = verificaObjetos(ctx, guia(), ctx.campo(QStringLiteral("EMPENHO_ICMS")).Value(), proprio);
             // The empty test comes first, as objetoPermitido needs an account row to read. An
             // account with no linked objects skips the comparison.
             if (!q.IsEmpty() && q.FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsInteger() >= 1 &&
                 !objetoPermitido(ctx, q, guia().colunaObjeto))
                 recusaSt(ctx, mensagens::ObjetoNaoPermitido);
         })},
        {16, comPlanoUnificado(empenhoAtivo(QStringLiteral("EMPENHO_ICMS"), {.mensagem = mensagens::ContaIcmsInvalida}))},
        {29, entidadeAtiva(QStringLiteral("FORNECEDOR_ICMS"), QStringLiteral("TARVO_MAT.FORNECEDOR"),
                           QStringLiteral("CODIGO_FORNECEDOR"), {.mensagem = mensagens::FornecedorGuiaInativo})},
    };
    return a;
}
