// Tab "Integração": the route planner and trip-monitoring platform the route-planning library
// reads, Safe Trace with its client list, JCOM, the defaults of clients pre-registered from
// outside orders, and Multi CTe; their checks and derived values on save.
#include "C_PesquisaGlobalXE.h"
#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"
#include "objeto_custo_conta.h"
#include "transacao_propria.h"

#include "core/error.h"
#include "db/session.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>
#include <optional>

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// ---- Statements.

constexpr auto kLayoutsRoteirizacao = R"(SELECT 1 AS CODIGO, 'Roteirizador' AS DESCRICAO FROM DUAL
UNION ALL SELECT 2, 'Roteirizador Visilog' FROM DUAL
UNION ALL SELECT 3, 'Pathfind' FROM DUAL
UNION ALL SELECT 4, 'Ravex 2.0' FROM DUAL
UNION ALL SELECT 5, 'Roadnet' FROM DUAL)";

// The codes are the values kept in LAYOUT_INTEGRACAO. cbxLayoutIntegracaoCloseUp matches them
// letter by letter to choose the inner page, so a new layout here also needs its pair in that
// list.
constexpr auto kLayoutsMonitoramento = R"(SELECT 'R' AS CODIGO, 'RAVEX 1.0' AS DESCRICAO FROM DUAL
UNION ALL SELECT 'P', 'PATHFIND' FROM DUAL
UNION ALL SELECT 'T', 'TRAFEGUS' FROM DUAL
UNION ALL SELECT 'X', 'Ravex 2.0' FROM DUAL)";

// The three-letter codes are stored as they stand in TIPO_MONITORAMENTO through the combo on the
// Ravex 1.0 page; the descriptions are only for display.
constexpr auto kTiposMonitoramento = R"(SELECT 'DIS' AS CODIGO, 'Distribuição' AS DESCRICAO FROM DUAL
UNION ALL SELECT 'DRI', 'Distribuição com gerenciamento de risco' FROM DUAL
UNION ALL SELECT 'TRF', 'Transfência' FROM DUAL
UNION ALL SELECT 'TRI', 'Transferência com gerenciamento de risco' FROM DUAL
UNION ALL SELECT 'GRI', 'Apenas gerenciamento de risco' FROM DUAL)";

// Opened once at form show as Q_PermissaoUsuario. condicaoRegioes later reads VISUALIZAR_REGIOES
// from it to decide whether the user's regions limit the list.
constexpr auto kPermissaoUsuario = R"(SELECT * FROM TARVO_RH.FUNCIONARIO WHERE USERNAME = :USUARIO)";

// Offers only expenses of type C, the same rule that saiDespesaPedagio checks on a typed code and
// passoDespesaPedagio checks again on save.
constexpr auto kDespesasCredito = R"(SELECT CODIGO_DESPESA AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FRO.TIPO_DESPESA
 WHERE TIPO_DESPESA = 'C'
 ORDER BY CODIGO_DESPESA)";

// The type is returned, not filtered on, so that the callers can tell an expense that does not
// exist from one that is not a credit. saiDespesaPedagio reads the columns by position, so their
// order matters: 0 key, 1 description, 2 type.
constexpr auto kTipoDespesa = R"(SELECT SEQUENCIAL_TIPO_DESPESA, DESCRICAO, TIPO_DESPESA
  FROM TARVO_FRO.TIPO_DESPESA
 WHERE CODIGO_DESPESA = :VALOR)";

constexpr auto kApis = R"(SELECT ID_INTEGRACAO_API AS "Código", NOME AS "Nome"
  FROM TARVO_MAT.INTEGRACAO_API
 ORDER BY NOME)";

constexpr auto kApisMultiCte = R"(SELECT ID_INTEGRACAO_API AS "Código", NOME AS "Descrição"
  FROM TARVO_MAT.INTEGRACAO_API)";

// The notification process 7 is also written into the exit statement of the Safe Trace auto text
// lookup; both must name the same process, or a text picked from the list would be refused when
// the edit is left.
constexpr auto kAutoTextos = R"(SELECT ID_AUTO_TEXTO AS "Código", NOME AS "Descrição", ASSUNTO AS "Assunto"
  FROM TARVO.AUTO_TEXTO
 WHERE ID_PROCESSO_NOTIFICACAO = 7
 ORDER BY ID_AUTO_TEXTO)";

// The columns keep their database names, without aliases, because excluiClienteSafeTrace reads
// CODIGO_CLIENTE from the current row and monta sets the grid captions by these names.
constexpr auto kClientesSafeTrace = R"(SELECT CODIGO_CLIENTE, CGC, RAZAO_SOCIAL
  FROM TARVO_FIN.CLIENTE
 WHERE ATIVO_SAFE_TRACE = 1
 ORDER BY RAZAO_SOCIAL)";

// The clients that can still be added. The value the search returns from this list is taken by
// incluiClienteSafeTrace as the client code. A client whose flag is NULL satisfies neither this
// condition nor the one of the active list.
constexpr auto kClientesForaSafeTrace = R"(SELECT CODIGO_CLIENTE AS "Código", CGC AS "CNPJ", RAZAO_SOCIAL AS "Razão Social"
  FROM TARVO_FIN.CLIENTE
 WHERE ATIVO_SAFE_TRACE = 0
 ORDER BY RAZAO_SOCIAL)";

// Serves both directions: ATIVO is 1 when a client is included and 0 when it is taken out.
constexpr auto kAtualizaClienteSafeTrace =
    R"(UPDATE TARVO_FIN.CLIENTE SET ATIVO_SAFE_TRACE = :ATIVO WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE)";

// Every client leaves the integration when no other company integrates.
constexpr auto kDesativaClientesSafeTrace = R"(UPDATE TARVO_FIN.CLIENTE
   SET ATIVO_SAFE_TRACE = 0
 WHERE ATIVO_SAFE_TRACE = 1
   AND NOT EXISTS (SELECT 1 FROM TARVO_VEN.PARAMETROS P
                    WHERE P.CODIGO_EMPRESA <> :CODIGO_EMPRESA
                      AND P.INTEGRA_SAFE_TRACE = 1))";

// Used on save only when the grid's list is not open; otherwise the open list itself tells whether
// there are clients.
constexpr auto kContaClientesSafeTrace = R"(SELECT COUNT(*) FROM TARVO_FIN.CLIENTE WHERE ATIVO_SAFE_TRACE = 1)";

constexpr auto kAgentes = R"(SELECT CODIGO_REPRESENTANTE AS "Código", NOME_FANTASIA AS "Fantasia", CGC_CPF AS "CPF/CNPJ"
  FROM TARVO_FIN.REPRESENTANTE)";

// The regions of the agent (:AGENTE); %1 the user restriction or nothing.
constexpr auto kRegioes = R"(R.SEQUENCIAL_REGIAO_VENDA IN (SELECT RR.SEQUENCIAL_REGIAO_VENDA
                                       FROM TARVO_FIN.REGIAO_REPRESENTANTE RR
                                      WHERE RR.CODIGO_REPRESENTANTE = :AGENTE)%1)";
// Goes into the %1 of kRegioes, so it must begin with its own AND. It is also what brings the
// :USUARIO parameter into the statement; without it the regions depend on the agent alone.
constexpr auto kRegioesDoUsuario = R"(
   AND R.SEQUENCIAL_REGIAO_VENDA IN (SELECT RU.SEQUENCIAL_REGIAO_VENDA
                                       FROM TARVO_FIN.REGIAO_USUARIO RU
                                      WHERE RU.USUARIO = :USUARIO))";

// Lists only the types granted to the user. DISTINCT keeps a type from appearing twice when the
// join finds more than one grant for it.
constexpr auto kTiposCadastro = R"(SELECT DISTINCT T.CODIGO AS "Código", T.DESCRICAO AS "Descrição"
  FROM TARVO_FIN.TIPO_CADASTRO T
 INNER JOIN TARVO_FIN.TIPO_CADASTRO_USUARIO U ON U.ID_TIPO_CADASTRO = T.ID_TIPO_CADASTRO
 WHERE U.USUARIO = :USUARIO
 ORDER BY T.CODIGO)";

// Gives back the code itself, which passoTipoCadastro compares with the typed one. No row means
// that the user has no grant for the type.
constexpr auto kPermissaoTipoCadastro = R"(SELECT T.CODIGO
  FROM TARVO_FIN.TIPO_CADASTRO_USUARIO U
 INNER JOIN TARVO_FIN.TIPO_CADASTRO T ON T.ID_TIPO_CADASTRO = U.ID_TIPO_CADASTRO
 WHERE T.CODIGO = :CODIGO
   AND U.USUARIO = :USUARIO)";

constexpr auto kTiposCliente = R"(SELECT CODIGO_TIPO_CLIENTE AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_FIN.TIPO_CLIENTE
 ORDER BY CODIGO_TIPO_CLIENTE)";

// saiTipoCliente reads this by position: 0 description, 1 details, 2 the sequential key. The user
// types CODIGO_TIPO_CLIENTE, while the channel rule works with SEQUENCIAL_TIPO_CLIENTE.
constexpr auto kTipoCliente = R"(SELECT DESCRICAO, DETALHES, SEQUENCIAL_TIPO_CLIENTE
  FROM TARVO_FIN.TIPO_CLIENTE
 WHERE CODIGO_TIPO_CLIENTE = :VALOR)";

constexpr auto kTiposAtendimento = R"(SELECT ID_TIPO_ATENDIMENTO AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_VEN.TIPO_ATENDIMENTO
 ORDER BY ID_TIPO_ATENDIMENTO)";

// An attendance type can have several items, but linhaDe takes only the first row, so the item
// with the lowest ID_TIPO_ATENDIMENTO_ITEM supplies the defaults. saiTipoAtendimento reads the
// four columns by position.
constexpr auto kItemTipoAtendimento = R"(SELECT ID_CLIENTE_METRAGEM, ID_CLIENTE_FUNCIONARIOS, ID_CLIENTE_NIVEIS, BANDEJADO
  FROM TARVO_VEN.TIPO_ATENDIMENTO_ITEM
 WHERE ID_TIPO_ATENDIMENTO = :VALOR
 ORDER BY ID_TIPO_ATENDIMENTO_ITEM)";

// The client type's channel for the attendance type (a channel row without attendance type counts
// for every type), else the client type's own channel.
constexpr auto kCanalVendas = R"(SELECT X.ID_CANAL_VENDAS, V.DESCRICAO
  FROM (SELECT C.ID_CANAL_VENDAS, CASE WHEN C.ID_TIPO_ATENDIMENTO IS NULL THEN 2 ELSE 1 END AS ORDEM
          FROM TARVO_FIN.TIPO_CLIENTE_CANAL C
         WHERE C.SEQUENCIAL_TIPO_CLIENTE = :TIPO_CLIENTE
           AND (C.ID_TIPO_ATENDIMENTO = :TIPO_ATENDIMENTO OR C.ID_TIPO_ATENDIMENTO IS NULL)
        UNION ALL
        SELECT T.ID_CANAL_VENDAS, 3 AS ORDEM
          FROM TARVO_FIN.TIPO_CLIENTE T
         WHERE T.SEQUENCIAL_TIPO_CLIENTE = :TIPO_CLIENTE
           AND T.ID_CANAL_VENDAS IS NOT NULL) X
 INNER JOIN TARVO_VEN.CANAL_VENDAS V ON V.ID_CANAL_VENDAS = X.ID_CANAL_VENDAS
 ORDER BY X.ORDEM)";

// The id/description list of a table; `itensDoAtendimento` keeps the ids listed for the
// attendance type (:TIPO_ATENDIMENTO) in its items.
QString listaDescricoes(const QString& tabela, const QString& chave, bool itensDoAtendimento) {
    // The table and key names are pasted into the text because they cannot be bound as parameters;
    // they come from literals in abaIntegracao and never from user input.
    QString sql = QStringLiteral("SELECT X.%1 AS \"Código\", X.DESCRICAO AS \"Descrição\"\n  FROM %2 X").arg(chave, tabela);
    // The key column must have the same name in the table and in TIPO_ATENDIMENTO_ITEM, since %1
    // stands on both sides of the IN. With the filter on, the statement needs :TIPO_ATENDIMENTO,
    // which exigeAtendimento binds before the search opens.
    if (itensDoAtendimento)
        sql += QStringLiteral("\n WHERE X.%1 IN (SELECT I.%1 FROM TARVO_VEN.TIPO_ATENDIMENTO_ITEM I"
                              " WHERE I.ID_TIPO_ATENDIMENTO = :TIPO_ATENDIMENTO)")
                   .arg(chave);
    return sql + QStringLiteral("\n ORDER BY X.%1").arg(chave);
}

// Entry categories: active, and free or granted to the database user.
constexpr auto kCategoriasCte = R"(SELECT C.DESCRICAO AS "Descrição", C.SEQUENCIAL_CATEGORIA_ENTRADA AS "Código"
  FROM TARVO_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE C.ATIVA = 1
   AND (NVL(C.UTILIZA_PERMISSAO_USUARIO, 0) = 0
        OR EXISTS (SELECT 1 FROM TARVO_MAT.CATEGORIA_ENTRADA_USUARIO U
                    WHERE U.SEQUENCIAL_CATEGORIA_ENTRADA = C.SEQUENCIAL_CATEGORIA_ENTRADA
                      AND U.USUARIO = :USUARIO))
 ORDER BY C.DESCRICAO)";

// Looks the category up by its key alone, without the active and grant conditions of the search
// list, so a stored category that was deactivated later still shows its description.
constexpr auto kCategoriaCte =
    R"(SELECT DESCRICAO FROM TARVO_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :VALOR)";

// ---- Names.

const QString kAba = QStringLiteral("tabRoteirizacao");
// These names identify the inner pages both when the containers are declared and when the code
// looks a page up with controle or sends the user to it after a refused save. Using the constants
// keeps the two sides equal.
const QString kRoteirizacao = QStringLiteral("TabSheet1");
const QString kMonitoramento = QStringLiteral("TabSheet4");
const QString kSafeTrace = QStringLiteral("TabSheet32");
const QString kJcom = QStringLiteral("tbsJCOM");
const QString kPreCadastro = QStringLiteral("TabSheetIntegracaoPreCadastro");
const QString kMultiCte = QStringLiteral("tabMultiCTe");
// The inner tab set of the monitoring page, one page for each monitoring layout.
// cbxLayoutIntegracaoCloseUp leaves only the page of the chosen layout visible.
const QString kSubAbasMonitoramento = QStringLiteral("pgcMonitoramento");

// The text columns that Safe Trace needs together: passoSafeTrace demands all of them when the
// integration is on and clears all of them when it is off. The auto text id is handled beside them
// because it is a number and is tested as one.
const QStringList kColunasSafeTrace{QStringLiteral("HOST_SAFE_TRACE"), QStringLiteral("URL_SAFE_TRACE"),
                                    QStringLiteral("USUARIO_SAFE_TRACE"), QStringLiteral("SENHA_SAFE_TRACE"),
                                    QStringLiteral("DESTINATARIO_SAFE_TRACE")};

// The codes the client-type and attendance-type exits last looked up (0: none).
int vCodigoTipoCliente = 0;
// Both variables live outside the form and keep their values after it closes, so form show sets
// them back to 0. While the code is unchanged the exits return early, which keeps values the user
// has since edited by hand from being overwritten by the defaults.
int vIdTipoAtendimento = 0;

// ---- Small helpers.

bool editando(const Query& q) { return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert; }

// Reads the value from the form's current row, not from the text in the edit; agenteDigitado is
// the counterpart that reads what is typed.
QVariant valor(TF_ParametrosVendaDetalhe& ed, const QString& coluna) {
    return ed.linha().FieldByName(coluna).Value();
}

// A code as a whole number; Null, empty and text that is no number count as 0.
qlonglong numero(const QVariant& v) {
    // Conversion is all or nothing: " 12 " gives 12, while "12a", "12.5" and a number too large
    // for 64 bits give 0. Negative numbers pass through, which is why the checks on save test for
    // <= 0 and not for == 0.
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Text made only of blanks counts as empty, but "0" does not; callers for which 0 also means none
// test it separately.
bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Binds the parameters the statement names among `binds`, opens it; the first row or none.
std::optional<QVariantList> linhaDe(const QString& sql, const QVariantMap& binds) {
    // Runs on the shared connection, with a query that lives only for this call.
    Query q(&Global_Library->DBXConnection(), sql);
    // Callers may pass more binds than the statement uses; saiDescricao sends the same three to
    // every lookup. The test is a plain text search for the colon and the name, so no bind name
    // may be the beginning of another parameter name in the same statement.
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        if (sql.contains(QLatin1Char(':') + it.key()))
            q.setParam(it.key(), it.value());
    q.Open();
    // No row is reported apart from a row of nulls, so callers can tell an unknown code from a
    // known one with an empty description.
    if (q.IsEmpty())
        return std::nullopt;
    // The values are copied in column order, because the query is gone when the function returns.
    // Callers therefore read them by position, and reordering a SELECT changes their meaning.
    QVariantList linha;
    for (int i = 0; i < q.FieldCount(); ++i)
        linha << q.Fields(i).Value();
    return linha;
}

// Shows the message and then leaves by throwing. Because it never returns, callers put no return
// after it, and whatever must be cleared has to be cleared before the call.
[[noreturn]] void abandona(MessageKind tipo, const QString& mensagem) {
    dialogs().message(tipo, mensagem, {Button::Ok});
    throw platform::Abort();
}

// Fills the part that the lookups here have in common. The exit handler, the search preparation
// and the result column keep their defaults until the caller sets them on the returned descriptor.
DescritorLookup pesquisaDe(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                           const QString& descricao, const QString& pesquisa, int operador) {
    return {.coluna = coluna, .edit = edit, .botao = botao, .rotulo = rotulo, .colunaDescricao = descricao,
            .pesquisa = pesquisa, .operadorPadrao = operador};
}

// An API lookup: a set id shows the API's name (empty when none), never a message.
DescritorLookup lookupApi(const QString& coluna, const QString& edit, const QString& botao, const QString& rotulo,
                          const QString& descricao) {
    DescritorLookup l = pesquisaDe(coluna, edit, botao, rotulo, descricao, QString::fromUtf8(kApis), 1);
    // Here the table, field and key describe how the name is found, so these lookups carry no
    // tratador of their own, unlike the others on this tab.
    l.saida = IgnoraNulo;
    l.tabela = QStringLiteral("TARVO_MAT.INTEGRACAO_API");
    l.campo = QStringLiteral("NOME");
    l.chave = QStringLiteral("ID_INTEGRACAO_API");
    return l;
}

// The exit of a description lookup: 0 (or empty) empties the description (and clears the code
// when `zeroLimpaCodigo`); otherwise the description by `sql`, or the message; `aborta` stops the
// exit there.
struct SaidaDescricao {
    // Must give the description in its first column and take the code as :VALOR. It may also name
    // :TIPO_ATENDIMENTO and :EMPRESA_ATUAL, which saiDescricao offers to every statement.
    QString sql;
    // Shown when the code is filled in but the statement finds no row.
    QString mensagem;
    MessageKind tipo = MessageKind::Warning;
    // When true, an unknown code raises Abort after the message; when false, the message is shown
    // and the exit ends normally with the code left in place.
    bool aborta = true;
    // Turns a typed 0 into Null in the code column, so that an emptied choice is not stored as the
    // number 0.
    bool zeroLimpaCodigo = false;
    bool limpaCodigoSemDescricao = false;
    // Makes the exit do nothing unless the row is being edited or inserted. Lookups with this set
    // call emEdicao before their search, so that a picked code still gets its description.
    bool soEditando = false;
    // Refuses a filled-in code while no attendance type is chosen. An empty or zero code is
    // accepted first, so the field can always be cleared.
    bool exigeAtendimento = false;
};

// The common exit behind comSaida. It goes from the cheapest test to the query: edit state, empty
// code, missing attendance type, and only then the lookup.
void saiDescricao(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d, const SaidaDescricao& s) {
    if (s.soEditando && !editando(ed.linha()))
        return;
    const QVariant codigo = valor(ed, d.coluna);
    // The zero is compared as text, so this works for numeric codes and for text codes such as an
    // account, which numero would turn into 0.
    if (vazio(codigo) || codigo.toString().trimmed() == QLatin1String("0")) {
        ed.escreve(d.colunaDescricao, {});
        if (s.zeroLimpaCodigo)
            ed.escreve(d.coluna, {});
        return;
    }
    // Comes after the empty test on purpose: saiTipoAtendimento runs these exits with the
    // attendance type already cleared, and by then their codes are Null and return above without
    // this message.
    if (s.exigeAtendimento && numero(valor(ed, QStringLiteral("ID_TIPO_ATENDIMENTO"))) == 0)
        abandona(MessageKind::Warning, mensagens::InformeTipoAtendimento);
    // All three values are always offered; linhaDe binds only those that the statement names.
    const auto linha = linhaDe(s.sql, {{QStringLiteral("VALOR"), codigo},
                                             {QStringLiteral("TIPO_ATENDIMENTO"), valor(ed, QStringLiteral("ID_TIPO_ATENDIMENTO"))},
                                             {QStringLiteral("EMPRESA_ATUAL"), EmpresaAtual()}});
    if (linha) {
        ed.escreve(d.colunaDescricao, linha->value(0));
        return;
    }
    // The old description is removed before the message, because abandona throws. The user must
    // not be left with an unknown code beside the description of the previous one.
    ed.escreve(d.colunaDescricao, {});
    if (s.limpaCodigoSemDescricao)
        ed.escreve(d.coluna, {});
    // abandona does not return, so the message below is reached only by lookups that let the user
    // go on.
    if (s.aborta)
        abandona(s.tipo, s.mensagem);
    dialogs().message(s.tipo, s.mensagem, {Button::Ok});
}

// Turns a set of options into the lookup's exit handler. The options are captured by value because
// the handler runs long after the temporary passed in is gone.
DescritorLookup comSaida(DescritorLookup l, const SaidaDescricao& s) {
    l.tratador = [s](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) { saiDescricao(ed, d, s); };
    return l;
}

// Runs the exit of the lookup whose code column is `coluna`.
void saiDe(TF_ParametrosVendaDetalhe& ed, const QString& edit) {
    // The match is on the edit name. A column would not be enough, since ID_API_RAVEX belongs to
    // two lookups with different edits. The search covers the lookups of every tab, runs the first
    // match and does nothing when there is none.
    for (const AbaEditor& aba : abasEditor())
        for (const DescritorLookup& l : aba.lookups)
            if (l.edit == edit) {
                ed.saiLookup(l);
                return;
            }
}

// ---- Route planner and monitoring.

void escolhePastaExportacao(TF_ParametrosVendaDetalhe& ed) {
    // The button, the edit and the column travel together: the folder is chosen for one path edit
    // and belongs to the column that edit is bound to.
    ed.escolhePasta(QStringLiteral("btnCaminhoArquivoExportacao"), QStringLiteral("edtCaminhoArquivoExportacao"),
                    QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP"));
}

// The toll expense: a credit expense type only.
void saiDespesaPedagio(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    // The exit keeps two derived columns, the description and the internal key, in step with the
    // typed code; passoDespesaPedagio repeats the check on save.
    const QVariant codigo = valor(ed, QStringLiteral("CODIGO_DESPESA_PEDAGIO"));
    // Clears only what is derived from the code. The typed code stays, so the user can see and
    // correct it.
    const auto limpa = [&] {
        ed.escreve(QStringLiteral("DESCRICAO_DESPESA_PEDAGIO"), {});
        ed.escreve(QStringLiteral("ID_TIPO_DESPESA_PEDAGIO"), {});
    };
    if (vazio(codigo)) {
        limpa();
        return;
    }
    const auto tipo = linhaDe(QString::fromUtf8(kTipoDespesa), {{QStringLiteral("VALOR"), codigo}});
    // Two refusals share this branch: no row at all, and a row whose type is other than C. The
    // test for a missing row comes first, because tipo may be read only when it holds a row.
    if (!tipo || tipo->value(2).toString() != QLatin1String("C")) {
        limpa();
        // The clearing above has to come first, as this call throws. The message is chosen by
        // whether a row was found.
        abandona(MessageKind::Warning, tipo ? mensagens::DespesaNaoCredito : mensagens::DespesaNaoCadastrada);
    }
    // Positions follow kTipoDespesa: 1 is the description and 0 the internal key.
    ed.escreve(QStringLiteral("DESCRICAO_DESPESA_PEDAGIO"), tipo->value(1));
    ed.escreve(QStringLiteral("ID_TIPO_DESPESA_PEDAGIO"), tipo->value(0));
}

// Lets digits through however they come (typed or pasted); drops everything else.
class SoDigitos : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place instead of rejecting it. Pasting "12a3" with the cursor at 4
    // gives "123" with the cursor at 3, because only the kept characters before the old cursor
    // count towards the new one.
    State validate(QString& texto, int& posicao) const override {
        QString limpo;
        int novaPosicao = 0;
        // isDigit also accepts the digits of other scripts; the limit of 128 keeps only 0 to 9.
        for (int i = 0; i < texto.size(); ++i)
            if (texto[i].isDigit() && texto[i].unicode() < 128) {
                limpo += texto[i];
                if (i < posicao)
                    ++novaPosicao;
            }
        texto = limpo;
        posicao = novaPosicao;
        // The text is already reduced to digits, so it is always acceptable, even when empty.
        // Returning Invalid would make the line edit throw away a whole paste because of one wrong
        // character.
        return Acceptable;
    }
};

// ---- Safe Trace.

void reabreClientesSafeTrace(TF_ParametrosVendaDetalhe& ed) {
    // Closing first makes Open run the statement again. The AfterOpen handler set in monta then
    // reloads the grid, so callers need not touch the model.
    Query& q = ed.detalhe(QStringLiteral("Q_ClientesSafeTrace"));
    q.Close();
    q.Open();
}

// Takes the state from the caller: the value of the row at form show and the check box after a
// click. The rule it applies therefore has no test of its own.
void habilitaIntegracaoSafeTrace(TF_ParametrosVendaDetalhe& ed, bool ligado) {
    ed.aplica(QStringLiteral("HabilitaIntegracaoSafeTrace"), ligado);
    // Must follow the rule, which also covers these two buttons. They write to the client table at
    // once, so a form opened only for reading has to end with them disabled.
    if (ed.somenteLeitura())
        for (const QString& b : {QStringLiteral("btnIncluirClienteSafeTrace"), QStringLiteral("btnExcluirClienteSafeTrace")})
            ed.controle(b)->setEnabled(false);
    // Switching off only closes the list on the screen. The clients keep their flag until the
    // parameters are saved and passoSafeTrace decides whether to clear it.
    if (ligado)
        reabreClientesSafeTrace(ed);
    else
        ed.detalhe(QStringLiteral("Q_ClientesSafeTrace")).Close();
}

// The client's flag, written at once in a short transaction of its own.
void AtualizaClienteSafeTrace(int ativo, const QVariant& cliente) {
    // The flag does not wait for the form to be saved: a client included here stays included even
    // if the user then gives up the changes to the parameters.
    platform::db::Session& s = Global_Library->DBXConnection();
    platform::db::Params p;
    p.set(QStringLiteral("ATIVO"), ativo);
    p.set(QStringLiteral("CODIGO_CLIENTE"), cliente);
    emTransacaoPropria(s, [&] { s.execute(QString::fromUtf8(kAtualizaClienteSafeTrace), p); });
}

void incluiClienteSafeTrace(TF_ParametrosVendaDetalhe& ed) {
    // The button state already combines the integration switch and the read-only form, so it
    // serves as the single test for whether the list may change.
    if (!ed.controle(QStringLiteral("btnIncluirClienteSafeTrace"))->isEnabled())
        return;
    const QVariant cliente = F_PesquisaGlobalXE->Open(QString::fromUtf8(kClientesForaSafeTrace), 1, 3, 2, pgWordSearch, {});
    // Null means that nothing was chosen, and nothing is written.
    if (cliente.isNull())
        return;
    // The flag is written before the list is reopened, otherwise the new client would be missing
    // from the grid.
    AtualizaClienteSafeTrace(1, cliente);
    reabreClientesSafeTrace(ed);
}

void excluiClienteSafeTrace(TF_ParametrosVendaDetalhe& ed) {
    if (!ed.controle(QStringLiteral("btnExcluirClienteSafeTrace"))->isEnabled())
        return;
    Query& q = ed.detalhe(QStringLiteral("Q_ClientesSafeTrace"));
    // The list is closed while the integration is off, and an empty list has no current row to
    // take a client from.
    if (!q.Active() || q.IsEmpty())
        return;
    // The change is immediate, so this question is the only chance to stop it; any answer other
    // than Yes leaves the client in.
    if (dialogs().message(MessageKind::Confirmation, mensagens::ExcluirClienteSafeTrace, {Button::Yes, Button::No}) !=
        Button::Yes)
        return;
    // Takes the client of the grid's current row. The value has to be read before the list is
    // reopened, since that changes the current row.
    AtualizaClienteSafeTrace(0, q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
    reabreClientesSafeTrace(ed);
}

// ---- Pre-registration defaults.

// The channel of the row's client type for its attendance type.
void regraCanalVendas(TF_ParametrosVendaDetalhe& ed) {
    // Takes the first row by ORDEM: 1 is a channel for this attendance type, 2 a channel for any
    // type, 3 the client type's own channel. If a client type has a general channel and one for
    // the chosen attendance type, the latter wins; the general one is used for the other
    // attendance types.
    const auto canal = linhaDe(QString::fromUtf8(kCanalVendas),
                                     {{QStringLiteral("TIPO_CLIENTE"), valor(ed, QStringLiteral("SEQUENCIAL_TIPO_CLIENTE"))},
                                      {QStringLiteral("TIPO_ATENDIMENTO"), valor(ed, QStringLiteral("ID_TIPO_ATENDIMENTO"))}});
    // Without a channel both columns become Null, so the channel of an earlier combination never
    // remains beside the new types.
    ed.escreve(QStringLiteral("ID_CANAL_VENDAS"), canal ? canal->value(0) : QVariant());
    ed.escreve(QStringLiteral("DESCRICAO_CANAL_VENDAS"), canal ? canal->value(1) : QVariant());
}

void saiTipoCliente(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    // Reads the code from the row. Null and text that is no number become 0 and follow the same
    // path as an emptied field.
    const int codigo = int(numero(valor(ed, QStringLiteral("CODIGO_TIPO_CLIENTE"))));
    if (codigo == 0) {
        // The channel goes too, since it was derived from the client type. Writing the code column
        // turns a typed 0 into Null.
        for (const QString& c : {QStringLiteral("DESCRICAO_TIPO_CLIENTE"), QStringLiteral("SEQUENCIAL_TIPO_CLIENTE"),
                                 QStringLiteral("CODIGO_TIPO_CLIENTE"), QStringLiteral("ID_CANAL_VENDAS"),
                                 QStringLiteral("DESCRICAO_CANAL_VENDAS")})
            ed.escreve(c, {});
        // Forgetting the last code lets the same code be looked up again if the user types it
        // after clearing the field.
        vCodigoTipoCliente = 0;
        return;
    }
    // The code was already looked up and accepted, so leaving the edit unchanged costs no query.
    if (codigo == vCodigoTipoCliente)
        return;
    const auto tipo = linhaDe(QString::fromUtf8(kTipoCliente), {{QStringLiteral("VALOR"), codigo}});
    if (!tipo) {
        // Forgotten, so that leaving the edit again does not let the unknown code through.
        vCodigoTipoCliente = 0;
        abandona(MessageKind::Warning, mensagens::TipoClienteNaoCadastrado);
    }
    // Remembered only after the row was found; an unknown code never counts as looked up.
    vCodigoTipoCliente = codigo;
    ed.escreve(QStringLiteral("DESCRICAO_TIPO_CLIENTE"), tipo->value(0));
    ed.escreve(QStringLiteral("DETALHE_TIPO_CLIENTE"), tipo->value(1));
    // Has to be written before the channel rule runs, because regraCanalVendas reads
    // SEQUENCIAL_TIPO_CLIENTE back from the row.
    ed.escreve(QStringLiteral("SEQUENCIAL_TIPO_CLIENTE"), tipo->value(2));
    // The channel depends on both types. While the attendance type is missing it is left alone,
    // and saiTipoAtendimento works it out when that type is filled in.
    if (numero(valor(ed, QStringLiteral("ID_TIPO_ATENDIMENTO"))) != 0)
        regraCanalVendas(ed);
}

void saiItensDoAtendimento(TF_ParametrosVendaDetalhe& ed) {
    // Refreshes the descriptions of the three codes that come from the attendance type's item. The
    // size is not among them, because the item does not supply it. The codes must already be in
    // the row, as each exit reads its code from there.
    for (const QString& e : {QStringLiteral("edtMetragem"), QStringLiteral("edtFuncionarios"), QStringLiteral("edtNivel")})
        saiDe(ed, e);
}

// Fills area, staff, level and the Bandejado choice from the first item of the attendance type,
// then the descriptions and the sales channel. The client type must be known first.
void saiTipoAtendimento(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    const int id = int(numero(valor(ed, QStringLiteral("ID_TIPO_ATENDIMENTO"))));
    // Without an attendance type the values taken from its item and the channel have no basis, so
    // they are emptied with it. The client type stays.
    if (id == 0) {
        ed.escreve(QStringLiteral("DESCRICAO_TIPO_ATENDIMENTO"), {});
        for (const QString& c : {QStringLiteral("ID_CLIENTE_METRAGEM"), QStringLiteral("ID_CLIENTE_FUNCIONARIOS"),
                                 QStringLiteral("ID_CLIENTE_NIVEIS"), QStringLiteral("ID_TIPO_ATENDIMENTO"),
                                 QStringLiteral("ID_CANAL_VENDAS"), QStringLiteral("DESCRICAO_CANAL_VENDAS")})
            ed.escreve(c, {});
        vIdTipoAtendimento = 0;
        // The codes are Null by now, so these exits only empty the descriptions and ask nothing of
        // the user.
        saiItensDoAtendimento(ed);
        return;
    }
    // Tested before the shortcut below, so an attendance type left in place after the client type
    // was removed is still refused.
    if (numero(valor(ed, QStringLiteral("CODIGO_TIPO_CLIENTE"))) == 0)
        abandona(MessageKind::Warning, mensagens::InformeTipoCliente);
    // Skipping the lookup for an unchanged id matters for more than speed: the user may have
    // replaced the area, staff or level, and running on would put the item's values back.
    if (id == vIdTipoAtendimento)
        return;
    const auto descricao = linhaDe(
        QStringLiteral("SELECT DESCRICAO FROM TARVO_VEN.TIPO_ATENDIMENTO WHERE ID_TIPO_ATENDIMENTO = :VALOR"),
        {{QStringLiteral("VALOR"), id}});
    // An unknown id empties its description and ends quietly; the id is not remembered, so the
    // next exit looks it up again.
    if (!descricao) {
        vIdTipoAtendimento = 0;
        ed.escreve(QStringLiteral("DESCRICAO_TIPO_ATENDIMENTO"), {});
        return;
    }
    ed.escreve(QStringLiteral("DESCRICAO_TIPO_ATENDIMENTO"), descricao->value(0));
    const auto item = linhaDe(QString::fromUtf8(kItemTipoAtendimento), {{QStringLiteral("VALOR"), id}});
    // An attendance type that exists but has no item cannot supply the defaults, so it is refused
    // with its own message. By now its description has already been written.
    if (!item) {
        vIdTipoAtendimento = 0;
        abandona(MessageKind::Warning, mensagens::ItensTipoAtendimentoNaoCadastrado);
    }
    // From here on both the type and its item are known, and only such an id is remembered.
    vIdTipoAtendimento = id;
    // Positions follow kItemTipoAtendimento: 0 area, 1 staff, 2 levels, 3 the Bandejado choice.
    // Values already in these columns are replaced.
    ed.escreve(QStringLiteral("ID_CLIENTE_METRAGEM"), item->value(0));
    ed.escreve(QStringLiteral("ID_CLIENTE_FUNCIONARIOS"), item->value(1));
    ed.escreve(QStringLiteral("ID_CLIENTE_NIVEIS"), item->value(2));
    ed.escreve(QStringLiteral("BANDEJADO"), item->value(3));
    saiItensDoAtendimento(ed);
    // Uses the client type and the new attendance type, both read from the row.
    regraCanalVendas(ed);
}

// The regions of the agent typed in "Agente" and, unless the user sees every region, of the
// user's own regions.
QString condicaoRegioes(TF_ParametrosVendaDetalhe& ed) {
    // The permission query may not exist yet or may not be open. Then, or when the user has no row
    // in it, todas stays false and the list is limited to the user's own regions.
    Query* permissao = ed.dataset(QStringLiteral("Q_PermissaoUsuario"));
    const bool todas = permissao && permissao->Active() && !permissao->IsEmpty() &&
                       permissao->FieldByName(QStringLiteral("VISUALIZAR_REGIOES")).AsInteger() == 1;
    // The result names :AGENTE always and :USUARIO only when the restriction is included. Both the
    // search and the exit of the region are built on it, so they accept the same regions.
    return QString::fromUtf8(kRegioes).arg(todas ? QString() : QString::fromUtf8(kRegioesDoUsuario));
}

QString sqlRegioes(TF_ParametrosVendaDetalhe& ed) {
    // Built each time the search opens, since the right to see every region decides its text.
    return QStringLiteral("SELECT R.SEQUENCIAL_REGIAO_VENDA AS \"Região\", R.NOME AS \"Nome\"\n"
                          "  FROM TARVO_FIN.REGIAO_VENDA R\n WHERE ") +
           condicaoRegioes(ed);
}

// Taken from the text in the edit, so an agent just typed already limits the regions. An empty
// edit or text that is no number gives agent 0.
qlonglong agenteDigitado(TF_ParametrosVendaDetalhe& ed) { return numero(ed.texto(QStringLiteral("DBEditagente"))); }

void saiRegiao(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    const QVariant regiao = valor(ed, d.coluna);
    // Empty and 0 both mean that no region is chosen; only the description is emptied, and no
    // message appears.
    if (numero(regiao) == 0) {
        ed.escreve(d.colunaDescricao, {});
        return;
    }
    // The code alone is not enough: a typed region must also belong to the agent and, where the
    // restriction applies, to the user, exactly as if it had been picked from the list.
    const QString sql =
        QStringLiteral("SELECT R.NOME FROM TARVO_FIN.REGIAO_VENDA R WHERE R.SEQUENCIAL_REGIAO_VENDA = :VALOR AND ") +
        condicaoRegioes(ed);
    // USUARIO is offered even when the user sees every region; linhaDe leaves it out if the
    // statement does not name it.
    const auto nome = linhaDe(sql, {{QStringLiteral("VALOR"), regiao},
                                          {QStringLiteral("AGENTE"), agenteDigitado(ed)},
                                          {QStringLiteral("USUARIO"), UsuarioBanco()}});
    ed.escreve(d.colunaDescricao, nome ? nome->value(0) : QVariant());
    // The user is told but not held back: there is no Abort, and the code stays in the row without
    // a description.
    if (!nome)
        dialogs().message(MessageKind::Error, mensagens::RegiaoNaoLocalizada, {Button::Ok});
}

void saiTipoCadastro(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    // Leaving the edit while merely browsing changes nothing.
    if (!editando(ed.linha()))
        return;
    const QVariant codigo = valor(ed, d.coluna);
    if (vazio(codigo)) {
        ed.escreve(d.colunaDescricao, {});
        return;
    }
    // Only the description is fetched here. An unknown code just loses its description;
    // passoTipoCadastro refuses it on save and also checks the user's grant there.
    const auto descricao =
        linhaDe(QStringLiteral("SELECT DESCRICAO FROM TARVO_FIN.TIPO_CADASTRO WHERE CODIGO = :VALOR"),
                      {{QStringLiteral("VALOR"), codigo.toString().trimmed()}});
    ed.escreve(d.colunaDescricao, descricao ? descricao->value(0) : QVariant());
}

// Runs before the search of area, staff and level opens. Without an attendance type it stops with
// a message; otherwise it binds the type for the lists that are filtered by it. These lookups
// declare their own statement, so none is handed back.
QString exigeAtendimento(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    if (numero(valor(ed, QStringLiteral("ID_TIPO_ATENDIMENTO"))) == 0)
        abandona(MessageKind::Warning, mensagens::InformeTipoAtendimento);
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("TIPO_ATENDIMENTO"), valor(ed, QStringLiteral("ID_TIPO_ATENDIMENTO")));
    return {};
}

// ---- Multi CTe.

QString emEdicao(TF_ParametrosVendaDetalhe& ed) {
    // The exits of several Multi CTe lookups ignore a row that is not being edited. Entering edit
    // mode before the search makes sure that a picked code gets its description.
    if (!editando(ed.linha()))
        ed.linha().Edit();
    return {};
}

void saiObjetoCusto(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    if (!editando(ed.linha()))
        return;
    const QVariant objeto = valor(ed, d.coluna);
    if (vazio(objeto)) {
        ed.escreve(d.colunaDescricao, {});
        return;
    }
    // Whether a cost object is allowed depends on the account in the same row, so the account
    // column is passed along with the object.
    const auto descricao = objeto_custo::descricao(ed, QStringLiteral("MULTICTE_CONTA_CONTABIL"), objeto);
    // An object that the account does not permit is removed together with its description; both
    // are cleared before abandona throws.
    if (!descricao) {
        ed.escreve(d.colunaDescricao, {});
        ed.escreve(d.coluna, {});
        abandona(MessageKind::Warning, mensagens::ObjetoCustoNaoPermitido);
    }
    ed.escreve(d.colunaDescricao, *descricao);
}

QString preparaObjetoCusto(TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
    // Only the change to edit mode is wanted here; the statement to search with comes from
    // objeto_custo::pesquisa below.
    emEdicao(ed);
    // The objects on offer depend on the account, so the search does not open until one is filled
    // in.
    if (vazio(valor(ed, QStringLiteral("MULTICTE_CONTA_CONTABIL"))))
        abandona(MessageKind::Warning, mensagens::InformeContaContabil);
    return objeto_custo::pesquisa(ed, QStringLiteral("MULTICTE_CONTA_CONTABIL"));
}

void habilitaIntegracaoMultiCte(TF_ParametrosVendaDetalhe& ed) {
    // Changes caused by loading a row or by a hidden form are ignored. Form show has its own step
    // that applies the rule directly.
    if (ed.carregando() || !ed.isVisible())
        return;
    try {
        ed.aplica(QStringLiteral("HabilitaIntegracaoMultiCTe"), ed.marcado(QStringLiteral("ckbAtivarIntegracaoMultiCTe")));
    } catch (const platform::Abort&) {
        // Abort is a deliberate stop and goes on to the caller unchanged; it has to be caught
        // ahead of the general handler, which would swallow it.
        throw;
    } catch (...) {
        // If the rule fails for any other reason the controls are enabled, so that the user can
        // still reach the fields.
        ed.aplica(QStringLiteral("HabilitaIntegracaoMultiCTe"), true);
    }
}

// Refuses the save and names the Multi CTe page as the place to go, with the control at fault when
// the caller knows it.
void vaiParaMultiCte(EditorContext& ctx, const QString& mensagem, const QString& controle = {}) {
    recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagem, .aba = kMultiCte, .controle = controle});
}

// ---- Save steps.

// Safe Trace: complete when on; off clears its columns and, when no other company integrates,
// takes every client out.
void passoSafeTrace(EditorContext& ctx) {
    // Any value other than 0 counts as on, and a Null read as an integer of 0 as off; the two
    // halves of the step are demand and clean up.
    if (ctx.campo(QStringLiteral("INTEGRA_SAFE_TRACE")).AsInteger() != 0) {
        // One flag gathers every missing piece, since a single message covers them all: the auto
        // text, the five text columns and at least one client.
        bool incompleto = numero(ctx.campo(QStringLiteral("ID_AUTO_TEXTO_SAFE_TRACE")).Value()) <= 0;
        for (const QString& c : kColunasSafeTrace)
            incompleto = incompleto || vazio(ctx.campo(c).Value());
        // The clients are looked at only when the fields are complete, which saves the count when
        // the answer is already known.
        if (!incompleto) {
            Query* lista = ctx.dataset(QStringLiteral("Q_ClientesSafeTrace"));
            // The open grid list was reread after each change, so it can be trusted to tell
            // whether it is empty. When it is not open, the database is asked instead.
            if (lista && lista->Active()) {
                incompleto = lista->IsEmpty();
            } else {
                Query q(&ctx.sessao(), QString::fromUtf8(kContaClientesSafeTrace));
                q.Open();
                incompleto = q.Fields(0).AsInteger() == 0;
            }
        }
        if (incompleto)
            recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::SafeTraceIncompleto});
        return;
    }
    // Switched off, the integration leaves no host, user or password behind in the row.
    for (const QString& c : kColunasSafeTrace)
        ctx.campo(c).Clear();
    ctx.campo(QStringLiteral("ID_AUTO_TEXTO_SAFE_TRACE")).Clear();
    platform::db::Params p;
    // The company being saved is left out of the search for others that integrate, because its own
    // stored row may still say 1. If another company does integrate, the statement changes no
    // client, as the flag on the client is shared by all companies.
    p.set(QStringLiteral("CODIGO_EMPRESA"), ctx.campo(QStringLiteral("CODIGO_EMPRESA")).Value());
    ctx.sessao().execute(QString::fromUtf8(kDesativaClientesSafeTrace), p);
}

// The toll expense of the PathFind layout: a credit expense type; another layout clears it.
void passoDespesaPedagio(EditorContext& ctx) {
    const QStringList colunas{QStringLiteral("DESCRICAO_DESPESA_PEDAGIO"), QStringLiteral("ID_TIPO_DESPESA_PEDAGIO")};
    // Layout 3 is Pathfind in kLayoutsRoteirizacao, the only one that shows the toll panel. For
    // the others the code goes as well as the derived columns, so no hidden value is stored.
    if (ctx.campo(QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).AsInteger() != 3) {
        for (const QString& c : colunas + QStringList{QStringLiteral("CODIGO_DESPESA_PEDAGIO")})
            ctx.campo(c).Clear();
        return;
    }
    const QVariant codigo = ctx.campo(QStringLiteral("CODIGO_DESPESA_PEDAGIO")).Value();
    // The toll expense is optional; a missing code ends the step without a message.
    if (codigo.isNull())
        return;
    Query q(&ctx.sessao(), QString::fromUtf8(kTipoDespesa));
    q.setParam(QStringLiteral("VALOR"), codigo);
    q.Open();
    // Repeats the exit's test, since the expense may have changed after the edit was left or the
    // exit may not have run.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("TIPO_DESPESA")).AsString() != QLatin1String("C")) {
        // The message is settled while the query is at hand: no row means not registered, a row
        // here means a type other than C.
        const QString mensagem = q.IsEmpty() ? mensagens::DespesaNaoCadastrada : mensagens::DespesaNaoCredito;
        // The code itself is kept, so the user finds the refused value still in the edit.
        for (const QString& c : colunas)
            ctx.campo(c).Clear();
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagem});
    }
    // Both derived columns are written again from the row just read, so what is stored always
    // matches the code.
    ctx.campo(QStringLiteral("DESCRICAO_DESPESA_PEDAGIO")).setValue(q.FieldByName(QStringLiteral("DESCRICAO")).Value());
    ctx.campo(QStringLiteral("ID_TIPO_DESPESA_PEDAGIO")).setValue(q.FieldByName(QStringLiteral("SEQUENCIAL_TIPO_DESPESA")).Value());
}

// The registration type of pre-registered clients from its code; a type the user has no right to
// is refused with a warning and the stored one kept.
void passoTipoCadastro(EditorContext& ctx) {
    const QString codigo = ctx.campo(QStringLiteral("CODIGO_TIPO_CADASTRO")).AsString().trimmed();
    // The stored key of the type. It is changed only at the end of the step, after the code was
    // found and the grant checked.
    auto tipo = ctx.campo(QStringLiteral("ID_TIPO_CADASTRO"));
    // Without a code the default type is removed; that needs no grant.
    if (codigo.isEmpty()) {
        tipo.Clear();
        return;
    }
    Query q(&ctx.sessao(), QStringLiteral("SELECT ID_TIPO_CADASTRO FROM TARVO_FIN.TIPO_CADASTRO WHERE CODIGO = :VALOR"));
    q.setParam(QStringLiteral("VALOR"), codigo);
    q.Open();
    // The row is read right after this, so the step relies on recusa not returning.
    if (q.IsEmpty())
        recusa(ctx, {.tipo = MessageKind::Information, .mensagem = mensagens::TipoCadastroNaoEncontrado,
                     .aba = kPreCadastro, .controle = QStringLiteral("DBEdittipocadastro")});
    const QVariant id = q.Fields(0).Value();
    // An unchanged type needs no grant, so a user without rights to it can still save the other
    // parameters. Null is tested first, since reading it as a number could look like a real value.
    if (!tipo.IsNull() && tipo.AsFloat() == id.toDouble())
        return;
    Query direito(&ctx.sessao(), QString::fromUtf8(kPermissaoTipoCadastro));
    direito.setParam(QStringLiteral("CODIGO"), codigo);
    direito.setParam(QStringLiteral("USUARIO"), UsuarioBanco());
    direito.Open();
    // Besides the presence of a row, the code that came back must equal the typed one exactly.
    if (direito.IsEmpty() || direito.Fields(0).AsString() != codigo) {
        // A warning and not a refusal: the save goes on with the former type id.
        dialogs().message(MessageKind::Warning, mensagens::SemPermissaoTipoCadastro, {Button::Ok});
        return;
    }
    tipo.setValue(id);
}

void passoMultiCte(EditorContext& ctx) {
    // Only the value 1 counts as on. Otherwise the branch code, the API and its description are
    // emptied so that nothing of the integration is stored.
    if (ctx.campo(QStringLiteral("ATIVAR_INTEGRACAO_MULTI_CTE")).AsInteger() != 1) {
        for (const QString& c : {QStringLiteral("CODIGO_FILIAL_INTEG_MULTI_CTE"), QStringLiteral("ID_INTEGRACAO_API_MULTI_CTE"),
                                 QStringLiteral("DESC_INTEGRACAO_API_MULTI_CTE")})
            ctx.campo(c).Clear();
        return;
    }
    // Zero, negative and missing branch codes are refused alike, because numero turns missing or
    // unreadable text into 0.
    if (numero(ctx.campo(QStringLiteral("CODIGO_FILIAL_INTEG_MULTI_CTE")).Value()) <= 0)
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::FilialMultiCte});
    const QVariant api = ctx.campo(QStringLiteral("ID_INTEGRACAO_API_MULTI_CTE")).Value();
    if (numero(api) <= 0)
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::ApiMultiCte});
    // The exit of this field shows an error for an unknown API but lets the user go on, so an id
    // that does not exist can still arrive here and must be stopped.
    Query q(&ctx.sessao(), QStringLiteral("SELECT 1 FROM TARVO_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :VALOR"));
    q.setParam(QStringLiteral("VALOR"), api);
    q.Open();
    if (q.IsEmpty())
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::ApiMultiCteNaoLocalizada});
}

// "Grava": the two categories, then the account and its cost object.
void gravaCategoriasMultiCte(TF_ParametrosVendaDetalhe& ed) {
    // Reads the check box on the form, not the column; with the integration off the categories are
    // not required.
    if (!ed.marcado(QStringLiteral("ckbAtivarIntegracaoMultiCTe")))
        return;
    // Decides where the user is sent. With both categories missing, or only the first, it is the
    // CTe category; if only the second is missing, the complementary one. The message is the same
    // in each case.
    const bool semCategoria = numero(valor(ed, QStringLiteral("MULTICTE_CATEGORIA"))) <= 0;
    if (semCategoria || numero(valor(ed, QStringLiteral("MULTICTE_COMP_CATEGORIA"))) <= 0)
        vaiParaMultiCte(ed, mensagens::CategoriasMultiCte,
                        semCategoria ? QStringLiteral("dbeCategoriaCTe") : QStringLiteral("dbeCategoriaCTeComplementar"));
}

void gravaContaMultiCte(TF_ParametrosVendaDetalhe& ed) {
    if (!ed.marcado(QStringLiteral("ckbAtivarIntegracaoMultiCTe")))
        return;
    // The names form two groups of column and edit, the account and its cost object, each with its
    // own message. The shared check reports through the callback, which adds the Multi CTe page to
    // the refusal.
    objeto_custo::exigeContaEObjeto(
        ed,
        {QStringLiteral("MULTICTE_CONTA_CONTABIL"), QStringLiteral("dbeContaContabilMultiCteDistribuicaoFinanceira"),
         QStringLiteral("MULTICTE_OBJETO_CUSTO"), QStringLiteral("dbeObjetoCustoMultiCteDistribuicaoFinanceira"),
         mensagens::ContaMultiCte, mensagens::ObjetoCustoMultiCte},
        [&ed](const QString& mensagem) { vaiParaMultiCte(ed, mensagem); });
}

// ---- Building what declarations do not.

QWidget* linhaRotulada(QWidget* pai, const QString& caption, QWidget* controle) {
    auto* linha = new QWidget(pai);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(caption, linha));
    h->addWidget(controle);
    // The stretch takes up the remaining width, so the control stays beside its caption instead of
    // spreading over the row.
    h->addStretch(1);
    controle->setParent(linha);
    return linha;
}

platform::ui::DataLookupCombo* combo(TF_ParametrosVendaDetalhe& ed, const QString& nome, const QString& lista,
                                     const char* sql, const QString& coluna) {
    // Only the text of the list is set here. The lists are opened by the form show steps, so that
    // each showing reads them again.
    Query& q = ed.detalhe(lista);
    q.SQL().setText(QString::fromUtf8(sql));
    auto* c = new platform::ui::DataLookupCombo;
    c->setObjectName(nome);
    // Every list handed to this function must therefore name its columns CODIGO and DESCRICAO, as
    // the three statements at the top do.
    c->setListSource(&q, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    c->setDataSource(&ed.linha(), coluna);
    // All three combos run the same layout rule when their list closes, since the visible panels
    // depend on the route planner and the monitoring layout together.
    c->OnCloseUp = [&ed] { cbxLayoutIntegracaoCloseUp(ed); };
    return c;
}

// Gives null when the container has no vertical layout. The callers use the result directly, so
// the panels passed here must have been built with one.
QVBoxLayout* layoutDe(QWidget* w) { return qobject_cast<QVBoxLayout*>(w->layout()); }

// A read-only path edit (grey) with its folder button.
QToolButton* botaoPasta(TF_ParametrosVendaDetalhe& ed, const QString& edit, const QString& nome) {
    auto* e = ed.controle<platform::ui::DataEdit>(edit);
    // The path can be changed only through the folder button; typing in the edit is blocked.
    e->setDataReadOnly(true);
    // Works on a copy of the edit's palette and gives the edit the normal button colour as
    // background, so it looks read-only in any colour scheme.
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    e->setPalette(p);
    auto* b = new QToolButton(e->parentWidget());
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    // Position 2 puts the button behind the caption and the edit. It needs the edit to sit in a
    // row with a horizontal layout.
    qobject_cast<QHBoxLayout*>(e->parentWidget()->layout())->insertWidget(2, b);
    return b;
}

void monta(TF_ParametrosVendaDetalhe& ed) {
    // Layout pickers.
    auto* rota = ed.controle(QStringLiteral("pnlRotaPedido"));
    layoutDe(rota)->insertWidget(0, linhaRotulada(rota, QStringLiteral("Layout Integração"),
                                                  combo(ed, QStringLiteral("cbxLayoutIntegracao"), QStringLiteral("Q_LayoutIntegracao"),
                                                        kLayoutsRoteirizacao, QStringLiteral("LAYOUT_EXPORTACAO_DADOS"))));
    // Here the picker goes to the end of the panel, while on the route planner panel it is
    // inserted at the top.
    auto* monitoramento = ed.controle(QStringLiteral("pnlLayoutIntegracao"));
    layoutDe(monitoramento)->addWidget(linhaRotulada(
        monitoramento, QStringLiteral("Layout Integração"),
        combo(ed, QStringLiteral("cmbLayoutIntegracao"), QStringLiteral("Q_LayoutIntegracaoMonitoramento"), kLayoutsMonitoramento,
              QStringLiteral("LAYOUT_INTEGRACAO"))));
    auto* ravex = ed.controle(QStringLiteral("tbsRavex"));
    // The position is taken from the web service group, so the picker lands directly above it
    // whatever fields come before.
    layoutDe(ravex)->insertWidget(layoutDe(ravex)->indexOf(ed.controle(QStringLiteral("gbxWebServiceRavex"))),
                                  linhaRotulada(ravex, QStringLiteral("Tipo Monitoramento"),
                                                combo(ed, QStringLiteral("cmbDistribuicao"), QStringLiteral("Q_TipoMonitoramento"),
                                                      kTiposMonitoramento, QStringLiteral("TIPO_MONITORAMENTO"))));

    // Folder buttons; any key in the XML path edit clicks its button.
    QToolButton* exportacao = botaoPasta(ed, QStringLiteral("edtCaminhoArquivoExportacao"), QStringLiteral("btnCaminhoArquivoExportacao"));
    // Signal handlers are wrapped in guarded because the actions can throw, and an exception must
    // not escape into Qt's event loop.
    QObject::connect(exportacao, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { escolhePastaExportacao(ed); }));
    QToolButton* importacao = botaoPasta(ed, QStringLiteral("edtCaminhoArquivoImportacao"), QStringLiteral("btnCaminhoArquivoImportacao"));
    // Same pattern as the export path, with the column of the import path.
    QObject::connect(importacao, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] {
                         ed.escolhePasta(QStringLiteral("btnCaminhoArquivoImportacao"),
                                         QStringLiteral("edtCaminhoArquivoImportacao"),
                                         QStringLiteral("CAMINHO_IMP_PED_ROTEIRIZADOR"));
                     }));
    // The caption before the import path's edit.
    ed.controle(QStringLiteral("edtCaminhoArquivoImportacao"))
        ->parentWidget()
        ->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)
        .value(0)
        ->setObjectName(QStringLiteral("lblCaminhoArquivoImportacao"));
    QToolButton* xml = botaoPasta(ed, QStringLiteral("edtCaminhoExportacaoXML"), QStringLiteral("SpeedButton5"));
    QObject::connect(xml, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] {
                         ed.escolhePasta(QStringLiteral("SpeedButton5"), QStringLiteral("edtCaminhoExportacaoXML"),
                                         QStringLiteral("CAMINHO_EXPORTACAO_XML"));
                     }));
    // Keys that carry no text, such as the arrows, are passed on by returning false. A key with
    // text opens the folder choice and is reported as handled, so it does not reach the read-only
    // edit.
    ed.controle<platform::ui::DataEdit>(QStringLiteral("edtCaminhoExportacaoXML"))->OnKeyDown = [xml](QKeyEvent* k) {
        if (k->text().isEmpty())
            return false;
        xml->click();
        return true;
    };

    // The passwords are declared among the ordinary text fields, so the masking is added here,
    // once the edits exist.
    for (const QString& senha : {QStringLiteral("edtSenhaWebService"), QStringLiteral("edtSenhaWebServiceRavex"),
                                 QStringLiteral("edtSenhaSafeTrace")})
        ed.controle<QLineEdit>(senha)->setEchoMode(QLineEdit::Password);
    // Declared as a numeric field, but the restriction to the digits 0 to 9 is added here. The
    // validator has the edit as its parent and is destroyed with it.
    auto* pgr = ed.controle<QLineEdit>(QStringLiteral("dbCodigoPGR_Padrao"));
    pgr->setValidator(new SoDigitos(pgr));

    // The monitoring page shown runs the layout rule.
    auto* paginas = ed.controle<QTabWidget>(QStringLiteral("PageControl8"));
    // Compares the page itself and not its index, so the order of the pages can change. It covers
    // moves between inner pages; aoMudarAba covers the arrival from another main tab.
    QObject::connect(paginas, &QTabWidget::currentChanged, &ed, platform::ui::guarded(&ed, [&ed, paginas] {
                         if (paginas->currentWidget() == ed.controle(kMonitoramento))
                             cbxLayoutIntegracaoCloseUp(ed);
                     }));

    // Safe Trace: the switch and the client list.
    QObject::connect(ed.controle<QAbstractButton>(QStringLiteral("chkIntegraSafeTrace")), &QAbstractButton::clicked, &ed,
                     platform::ui::guarded(&ed, [&ed] {
                         if (!ed.carregando())
                             habilitaIntegracaoSafeTrace(ed, ed.marcado(QStringLiteral("chkIntegraSafeTrace")));
                     }));
    // The statement is set before the grid is built on the query, but the list is not opened here;
    // habilitaIntegracaoSafeTrace does that when the integration is on.
    Query& clientes = ed.detalhe(QStringLiteral("Q_ClientesSafeTrace"));
    clientes.SQL().setText(QString::fromUtf8(kClientesSafeTrace));
    const auto [modelo, inclui, exclui] =
        ed.montaGrade(ed.controle(QStringLiteral("gbxClientesSafeTrace")), clientes, QStringLiteral("grdClientesSafeTrace"),
                      QStringLiteral("btnIncluirClienteSafeTrace"), QStringLiteral("btnExcluirClienteSafeTrace"));
    // Runs after every Open, which is how a client included or excluded shows up in the grid. The
    // captions are set again after each reload. The handler holds the model's pointer, so the
    // model must live as long as the query can be opened.
    clientes.AfterOpen = [modelo](Query&) {
        modelo->reload();
        modelo->setCaption(QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Código"));
        modelo->setCaption(QStringLiteral("CGC"), QStringLiteral("CNPJ"));
        modelo->setCaption(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"));
    };
    inclui->setToolTip(QStringLiteral("Incluir Clientes Integração Safe Trace"));
    exclui->setToolTip(QStringLiteral("Excluir Cliente Integração Safe Trace"));
    // Both actions test the state of their button again before they write.
    QObject::connect(inclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { incluiClienteSafeTrace(ed); }));
    QObject::connect(exclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { excluiClienteSafeTrace(ed); }));

    // Multi CTe: click and exit of its switch.
    auto* multiCte = ed.controle<platform::ui::DataCheckBox>(QStringLiteral("ckbAtivarIntegracaoMultiCTe"));
    QObject::connect(multiCte, &QAbstractButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { habilitaIntegracaoMultiCte(ed); }));
    // Leaving the check box applies the rule once more, so a state that was changed without a
    // click is taken into account too.
    multiCte->dataLink().OnExit = [&ed](QWidget*) { habilitaIntegracaoMultiCte(ed); };
}

}  // namespace

// Decides which panels and monitoring pages are visible from two independent choices: the
// monitoring layout letter and the route planner number. It only shows and hides; no column is
// written, so it can be run as often as needed.
void cbxLayoutIntegracaoCloseUp(TF_ParametrosVendaDetalhe& ed) {
    // The monitoring layout comes from the row, so the rule works at form show before the
    // monitoring lists are opened.
    const QString lm = ed.linha().FieldByName(QStringLiteral("LAYOUT_INTEGRACAO")).AsString().trimmed();
    auto* combo = ed.controle<platform::ui::DataLookupCombo>(QStringLiteral("cbxLayoutIntegracao"));
    // The route planner layout comes from the combo, so its list must be open and positioned. With
    // nothing selected the number is 0, which matches none of the layouts.
    const int lr = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
    auto* sub = ed.controle<QTabWidget>(kSubAbasMonitoramento);
    // Pairs each code of kLayoutsMonitoramento with its page.
    const QList<std::pair<QString, QString>> paginas{{QStringLiteral("R"), QStringLiteral("tbsRavex")},
                                                     {QStringLiteral("P"), QStringLiteral("tbsPathFind")},
                                                     {QStringLiteral("T"), QStringLiteral("tbsTrafegus")},
                                                     {QStringLiteral("X"), QStringLiteral("tbsRavex2")}};
    // An empty or unknown letter hides nothing: the pages stay as they were, instead of leaving
    // the tab set without a single page.
    bool conhecido = false;
    for (const auto& [chave, pagina] : paginas)
        conhecido = conhecido || chave == lm;
    if (conhecido)
        for (const auto& [chave, pagina] : paginas)
            sub->setTabVisible(sub->indexOf(ed.controle(pagina)), chave == lm);
    // Only with Ravex 1.0 are the caption, edit and button of the import path set, visible just
    // for layout 1. For other monitoring layouts they keep their last state. The caption can be
    // found here because monta gave it this name.
    if (lm == QLatin1String("R"))
        for (const QString& c : {QStringLiteral("lblCaminhoArquivoImportacao"), QStringLiteral("edtCaminhoArquivoImportacao"),
                                 QStringLiteral("btnCaminhoArquivoImportacao")})
            ed.controle(c)->setVisible(lr == 1);
    // Each panel belongs to one number of kLayoutsRoteirizacao. Layout 3, for example, shows the
    // toll expense and the coordinates option, keeps the export panel and hides the API, web
    // service and cross docking panels.
    ed.controle(QStringLiteral("pnlApiRavex"))->setVisible(lr == 4);
    ed.controle(QStringLiteral("pnlWebservice"))->setVisible(lr == 2);
    ed.controle(QStringLiteral("pnlDespesaPedagio"))->setVisible(lr == 3);
    ed.controle(QStringLiteral("pnlAtualizaCoordenadasCliente"))->setVisible(lr == 3);
    ed.controle(QStringLiteral("pnlRoteirizacaoCrossdocking"))->setVisible(lr == 5);
    // Ravex 2.0 works through an API, so both path panels go, being children of this one.
    ed.controle(QStringLiteral("pnlExportacao"))->setVisible(lr != 4);
    // Has an effect on the screen only while the parent panel is visible, so with layout 4 the
    // import path remains hidden.
    ed.controle(QStringLiteral("pnlCaminhoImportacao"))->setVisible(true);
}

// Declares the whole tab as data: containers, fields, lookups, rules and the steps for showing and
// saving. What a declaration cannot express is done in monta. The strings tie the parts together,
// so an object name has to be the same in every list that uses it.
AbaEditor abaIntegracao() {
    using C = DescritorContainer;
    const QString rota = QStringLiteral("pnlRotaPedido"), exportacao = QStringLiteral("pnlCaminhoExportacao"),
                  importacao = QStringLiteral("pnlCaminhoImportacao"), webservice = QStringLiteral("pnlWebservice"),
                  pedagio = QStringLiteral("pnlDespesaPedagio"), apiRavex = QStringLiteral("pnlApiRavex"),
                  coordenadas = QStringLiteral("pnlAtualizaCoordenadasCliente"),
                  crossdocking = QStringLiteral("pnlRoteirizacaoCrossdocking"), layout = QStringLiteral("pnlLayoutIntegracao"),
                  ravex = QStringLiteral("tbsRavex"), wsRavex = QStringLiteral("gbxWebServiceRavex"),
                  pathfind = QStringLiteral("tbsPathFind"), trafegus = QStringLiteral("tbsTrafegus"),
                  ravex2 = QStringLiteral("tbsRavex2"), wsSafeTrace = QStringLiteral("gbxWebServiceSafeTrace"),
                  notificacao = QStringLiteral("gbxNotificacaoSafeTrace"), dadosPreCadastro = QStringLiteral("gbxDadosPreCadastro"),
                  comerciais = QStringLiteral("gbxInformacoesComerciais"), distribuicao = QStringLiteral("gbxDistribuicaoFinanceira");

    AbaEditor a;
    a.pagina = kAba;
    a.secao = 10;
    // Each entry gives name, caption, parent and kind. A parent is listed ahead of its children,
    // and the panels of a page appear in the order written here.
    a.containers = {
        {QStringLiteral("PageControl8"), {}, kAba, C::Paginas},
        {kRoteirizacao, QStringLiteral("Sistema de Roteirização"), QStringLiteral("PageControl8"), C::Pagina},
        {kMonitoramento, QStringLiteral("Sistema Monitoramento"), QStringLiteral("PageControl8"), C::Pagina},
        {kSafeTrace, QStringLiteral("Safe Trace - Garantia Procedência"), QStringLiteral("PageControl8"), C::Pagina},
        {kJcom, QStringLiteral("JCOM"), QStringLiteral("PageControl8"), C::Pagina},
        {kPreCadastro, QStringLiteral("Integração Pré Cadastro Cliente"), QStringLiteral("PageControl8"), C::Pagina},
        {kMultiCte, QStringLiteral("Multi CTe"), QStringLiteral("PageControl8"), C::Pagina},
        // Panels of the route planner, from the top.
        {rota, {}, kRoteirizacao},
        {QStringLiteral("pnlExportacao"), {}, kRoteirizacao},
        {exportacao, {}, QStringLiteral("pnlExportacao")},
        {importacao, {}, QStringLiteral("pnlExportacao")},
        {webservice, {}, kRoteirizacao},
        {pedagio, {}, kRoteirizacao},
        {apiRavex, {}, kRoteirizacao},
        {coordenadas, {}, kRoteirizacao},
        {crossdocking, {}, kRoteirizacao},
        // Monitoring.
        {layout, {}, kMonitoramento},
        {kSubAbasMonitoramento, {}, kMonitoramento, C::Paginas},
        {ravex, QStringLiteral("Ravex 1.0"), kSubAbasMonitoramento, C::Pagina},
        {pathfind, QStringLiteral("PathFind"), kSubAbasMonitoramento, C::Pagina},
        {trafegus, QStringLiteral("Trafegus"), kSubAbasMonitoramento, C::Pagina},
        {ravex2, QStringLiteral("Ravex 2.0"), kSubAbasMonitoramento, C::Pagina},
        {wsRavex, QStringLiteral("Web Service"), ravex, C::Grupo, true},
        // Safe Trace.
        {wsSafeTrace, QStringLiteral("Web Service"), kSafeTrace, C::Grupo, true},
        {notificacao, QStringLiteral("Notificação em caso de falha de envio/estrutura"), kSafeTrace, C::Grupo, true},
        {QStringLiteral("gbxClientesSafeTrace"), QStringLiteral("Clientes Ativos na Integração"), kSafeTrace, C::Grupo, true},
        // Pre-registration and Multi CTe.
        {dadosPreCadastro, QStringLiteral("Valores Padrão para os dados Pré-Cadastro"), kPreCadastro},
        {comerciais, QStringLiteral("Valores Padrão para Informações Comerciais"), kPreCadastro},
        {distribuicao, QStringLiteral("Distribuição Financeira "), kMultiCte, C::Grupo, true},
    };

    // Two shorthands for the list below, so that a numeric field and a read-only label differ from
    // a text field by name and not by an extra argument at the end of a long line.
    const auto numeroEm = [](const QString& local, const QString& caption, const QString& nome, const QString& coluna) {
        return campo(local, caption, nome, coluna, TipoCampo::Numero);
    };
    const auto rotulo = [](const QString& local, const QString& caption, const QString& nome, const QString& coluna) {
        return campo(local, caption, nome, coluna, TipoCampo::Rotulo);
    };
    // In the option groups the captions and the stored values are paired by position: "Faturados"
    // stores F and "Aprovados" stores A. ID_API_RAVEX is bound to two edits, one on the route
    // planner and one on the Ravex 2.0 monitoring page, so both show the same value.
    a.campos = {
        opcoes(rota, QStringLiteral("Roteirizar Pedidos"), QStringLiteral("rdgRoteirizarPedidos"), QStringLiteral("ROTEIRIZAR_PEDIDOS"),
               {QStringLiteral("Faturados"), QStringLiteral("Aprovados")}, {QStringLiteral("F"), QStringLiteral("A")}, 2),
        opcoes(rota, QStringLiteral("Filtro Pedido"), QStringLiteral("rdgRoteirizarPedidosFiltro"),
               QStringLiteral("ROTEIRIZAR_PEDIDOS_FILTRO"),
               {QStringLiteral("Data de Faturamento"), QStringLiteral("Data de Emissão"), QStringLiteral("Data de Entrega")},
               {QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("T")}, 3),
        campo(exportacao, QStringLiteral("Caminho Arquivo Exportação"), QStringLiteral("edtCaminhoArquivoExportacao"),
              QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")),
        campo(importacao, QStringLiteral("Caminho Arquivo Importação"), QStringLiteral("edtCaminhoArquivoImportacao"),
              QStringLiteral("CAMINHO_IMP_PED_ROTEIRIZADOR")),
        campo(webservice, QStringLiteral("Usuário WebService"), QStringLiteral("edtUsuarioWebService"), QStringLiteral("USUARIO_WS_VISILOG")),
        campo(webservice, QStringLiteral("Senha WebService"), QStringLiteral("edtSenhaWebService"), QStringLiteral("SENHA_WS_VISILOG")),
        numeroEm(pedagio, QStringLiteral("Despesa Pedágio"), QStringLiteral("edtDespesaPedagio"), QStringLiteral("CODIGO_DESPESA_PEDAGIO")),
        numeroEm(apiRavex, QStringLiteral("ID API"), QStringLiteral("dbIdApiRav2"), QStringLiteral("ID_API_RAVEX")),
        numeroEm(apiRavex, QStringLiteral("ID Empresa Ravex"), QStringLiteral("edtIdEmpresaRavex"), QStringLiteral("ID_EMPRESA_RAVEX")),
        numeroEm(apiRavex, QStringLiteral("ID Embarcador Ravex"), QStringLiteral("edtIdEmbarcadorRavex"), QStringLiteral("ID_EMBARCADOR_RAVEX")),
        marcador(coordenadas, QStringLiteral("Atualizar Latitude e Longitude no cadastro de Clientes ao Importar Rotas"),
                 QStringLiteral("chkAtualizarCoordenadasCliente"), QStringLiteral("ATUALIZAR_COORDENADAS_CLIENTE")),
        marcador(crossdocking, QStringLiteral("Utiliza Cross Docking"), QStringLiteral("chkRoteirizacaoCrossdocking"),
                 QStringLiteral("ROTEIRIZACAO_CROSSDOCKING")),
        marcador(layout, QStringLiteral("Utiliza Sistema de Monitoramento de Viagens"), QStringLiteral("chkUtilizaMonitoramentoViagem"),
                 QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")),
        campo(ravex, QStringLiteral("Caminho Arquivo Exportação"), QStringLiteral("edtCaminhoExportacaoXML"), QStringLiteral("CAMINHO_EXPORTACAO_XML")),
        numeroEm(ravex, QStringLiteral("Temperatura Mínima"), QStringLiteral("edtTemperaturaMinima"), QStringLiteral("TEMPERATURA_MINIMA")),
        numeroEm(ravex, QStringLiteral("Temperatura Máxima"), QStringLiteral("edtTemperaturaMaxima"), QStringLiteral("TEMPERATURA_MAXIMA")),
        numeroEm(ravex, QStringLiteral("Código Cancelamento"), QStringLiteral("edtCodigoCancelamento"), QStringLiteral("CODIGO_CANCELAMENTO")),
        campo(wsRavex, QStringLiteral("Usuário"), QStringLiteral("edtUsuarioWebServiceRavex"), QStringLiteral("WEB_SERVICE_USUARIO")),
        campo(wsRavex, QStringLiteral("Senha"), QStringLiteral("edtSenhaWebServiceRavex"), QStringLiteral("WEB_SERVICE_SENHA")),
        campo(wsRavex, QStringLiteral("Host"), QStringLiteral("edtHostWebServiceRavex"), QStringLiteral("WEB_SERVICE_HOST")),
        campo(wsRavex, QStringLiteral("URL"), QStringLiteral("edtUrlWebServiceRavex"), QStringLiteral("WEB_SERVICE_URL")),
        numeroEm(pathfind, QStringLiteral("API Integração"), QStringLiteral("dbAPI_IntegracaoPathFind"), QStringLiteral("ID_API_CARGA_PATHFIND")),
        numeroEm(trafegus, QStringLiteral("API Integração"), QStringLiteral("dbAPI_IntegracaoTrafegus"), QStringLiteral("ID_API_CARGA_TRAFEGUS")),
        numeroEm(trafegus, QStringLiteral("Código PGR Padrão"), QStringLiteral("dbCodigoPGR_Padrao"), QStringLiteral("CODIGO_PGR_PADRAO")),
        numeroEm(ravex2, QStringLiteral("API Integração"), QStringLiteral("dbApiIntegracaoRavex2"), QStringLiteral("ID_API_RAVEX")),
        // Safe Trace.
        marcador(kSafeTrace, QStringLiteral("Realiza Integração Safe Trace"), QStringLiteral("chkIntegraSafeTrace"),
                 QStringLiteral("INTEGRA_SAFE_TRACE")),
        campo(wsSafeTrace, QStringLiteral("Usuário"), QStringLiteral("edtUsuarioSafeTrace"), QStringLiteral("USUARIO_SAFE_TRACE")),
        campo(wsSafeTrace, QStringLiteral("Senha"), QStringLiteral("edtSenhaSafeTrace"), QStringLiteral("SENHA_SAFE_TRACE")),
        campo(wsSafeTrace, QStringLiteral("Host"), QStringLiteral("edtHostSafeTrace"), QStringLiteral("HOST_SAFE_TRACE")),
        campo(wsSafeTrace, QStringLiteral("URL"), QStringLiteral("edtUrlSafeTrace"), QStringLiteral("URL_SAFE_TRACE")),
        campo(notificacao, QStringLiteral("Destinatário"), QStringLiteral("edtDestinatarioSafeTrace"), QStringLiteral("DESTINATARIO_SAFE_TRACE")),
        numeroEm(notificacao, QStringLiteral("Auto Texto"), QStringLiteral("edtAutoTextoSafeTrace"), QStringLiteral("ID_AUTO_TEXTO_SAFE_TRACE")),
        // JCOM.
        marcador(kJcom, QStringLiteral("Atualiza Status no Faturamento, Cancelamento e Aprovação dos Pedidos"),
                 QStringLiteral("chkAtualizaStatusPedidoJcom"), QStringLiteral("ATUALIZA_STATUS_PEDIDO_JCOM")),
        marcador(kJcom, QStringLiteral("Agrupa Pedido de Mesmo Cliente e Data de Entrega"), QStringLiteral("chkAgrupaPedidos"),
                 QStringLiteral("AGRUPA_PEDIDOS")),
        opcoes(kJcom, QStringLiteral("Integração Cliente"), QStringLiteral("rdgIntegracaoClienteJcom"), QStringLiteral("INTEGRACAO_CLIENTE_JCOM"),
               {QStringLiteral("Integrar direto na Entidade"), QStringLiteral("Gerar Pré-Cadastro de Cliente")},
               {QStringLiteral("E"), QStringLiteral("P")}),
        // Pre-registration.
        numeroEm(dadosPreCadastro, QStringLiteral("Agente"), QStringLiteral("DBEditagente"), QStringLiteral("CODIGO_REPRESENTANTE")),
        numeroEm(dadosPreCadastro, QStringLiteral("Região de Venda"), QStringLiteral("dbregiaovendaprecad"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA")),
        campo(dadosPreCadastro, QStringLiteral("Tipo Cadastro"), QStringLiteral("DBEdittipocadastro"), QStringLiteral("CODIGO_TIPO_CADASTRO")),
        numeroEm(comerciais, QStringLiteral("Tipo Cliente"), QStringLiteral("edtTipoCliente"), QStringLiteral("CODIGO_TIPO_CLIENTE")),
        rotulo(comerciais, QStringLiteral("Detalhe"), QStringLiteral("lblDetalheTipoCliente"), QStringLiteral("DETALHE_TIPO_CLIENTE")),
        numeroEm(comerciais, QStringLiteral("Tipo Atendimento"), QStringLiteral("edtTipoAtendimento"), QStringLiteral("ID_TIPO_ATENDIMENTO")),
        numeroEm(comerciais, QStringLiteral("Tamanho"), QStringLiteral("edtTamanho"), QStringLiteral("ID_CLIENTE_TAMANHO")),
        numeroEm(comerciais, QStringLiteral("Metragem"), QStringLiteral("edtMetragem"), QStringLiteral("ID_CLIENTE_METRAGEM")),
        numeroEm(comerciais, QStringLiteral("Funcionários"), QStringLiteral("edtFuncionarios"), QStringLiteral("ID_CLIENTE_FUNCIONARIOS")),
        numeroEm(comerciais, QStringLiteral("Nível"), QStringLiteral("edtNivel"), QStringLiteral("ID_CLIENTE_NIVEIS")),
        opcoes(comerciais, QStringLiteral("Bandejado"), QStringLiteral("rdgBandejado"), QStringLiteral("BANDEJADO"),
               {QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("N/A")}, {0, 1, 2}, 3),
        numeroEm(comerciais, QStringLiteral("Publico Vendas"), QStringLiteral("edtPublico"), QStringLiteral("ID_PUBLICO_VENDAS")),
        rotulo(comerciais, QStringLiteral("Canal Vendas"), QStringLiteral("lblCanalVendas"), QStringLiteral("DESCRICAO_CANAL_VENDAS")),
        // Multi CTe.
        marcador(kMultiCte, QStringLiteral("Ativar Integração Multi CTe"), QStringLiteral("ckbAtivarIntegracaoMultiCTe"),
                 QStringLiteral("ATIVAR_INTEGRACAO_MULTI_CTE")),
        numeroEm(kMultiCte, QStringLiteral("API"), QStringLiteral("edtAPIIntegracaoMultiCTe"), QStringLiteral("ID_INTEGRACAO_API_MULTI_CTE")),
        numeroEm(kMultiCte, QStringLiteral("Código Filial"), QStringLiteral("edtCodigoFilialIntegracaoMultiCTe"),
                 QStringLiteral("CODIGO_FILIAL_INTEG_MULTI_CTE")),
        numeroEm(kMultiCte, QStringLiteral("Categoria CTe"), QStringLiteral("dbeCategoriaCTe"), QStringLiteral("MULTICTE_CATEGORIA")),
        numeroEm(kMultiCte, QStringLiteral("Categoria CTe Complementar"), QStringLiteral("dbeCategoriaCTeComplementar"),
                 QStringLiteral("MULTICTE_COMP_CATEGORIA")),
        campo(distribuicao, QStringLiteral("Conta Contábil"), QStringLiteral("dbeContaContabilMultiCteDistribuicaoFinanceira"),
              QStringLiteral("MULTICTE_CONTA_CONTABIL")),
        numeroEm(distribuicao, QStringLiteral("Objeto Custo"), QStringLiteral("dbeObjetoCustoMultiCteDistribuicaoFinanceira"),
                 QStringLiteral("MULTICTE_OBJETO_CUSTO")),
    };

    // ---- Lookups.
    DescritorLookup pedagio_ = pesquisaDe(QStringLiteral("CODIGO_DESPESA_PEDAGIO"), QStringLiteral("edtDespesaPedagio"),
                                      QStringLiteral("btnDespesaPedagio"), QStringLiteral("lblDespesaPedagio"),
                                      QStringLiteral("DESCRICAO_DESPESA_PEDAGIO"), QString::fromUtf8(kDespesasCredito), 2);
    // Has its own exit because it must also check the expense type and fill the internal key,
    // which saiDescricao does not do.
    pedagio_.tratador = saiDespesaPedagio;

    // Keeps the default options, so an unknown text gives a warning and stops the exit. The
    // description statement repeats the process filter of kAutoTextos.
    DescritorLookup autoTexto = comSaida(
        pesquisaDe(QStringLiteral("ID_AUTO_TEXTO_SAFE_TRACE"), QStringLiteral("edtAutoTextoSafeTrace"), QStringLiteral("btnAutoTextoSafeTrace"),
               QStringLiteral("lblAutoTextoSafeTrace"), QStringLiteral("DESC_AUTO_TEXTO_SAFE_TRACE"), QString::fromUtf8(kAutoTextos), 2),
        {.sql = QStringLiteral("SELECT NOME FROM TARVO.AUTO_TEXTO WHERE ID_AUTO_TEXTO = :VALOR AND ID_PROCESSO_NOTIFICACAO = 7"),
         .mensagem = mensagens::AtencaoAutoTextoNaoLocalizado});
    autoTexto.soHabilitado = true;

    // An unknown agent is reported as an error but does not hold the user in the edit, since
    // aborta is false.
    DescritorLookup agente = comSaida(
        pesquisaDe(QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("DBEditagente"), QStringLiteral("btnagente"),
               QStringLiteral("lblAgentePreCadastro"), QStringLiteral("NOME_FANTASIA_AGENTE"), QString::fromUtf8(kAgentes), 3),
        {.sql = QStringLiteral("SELECT NOME_FANTASIA FROM TARVO_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :VALOR"),
         .mensagem = mensagens::AgenteNaoLocalizado, .tipo = MessageKind::Error, .aborta = false});
    agente.soHabilitado = true;

    // The search statement is left empty here because it is not fixed: it depends on the user's
    // right to see every region.
    DescritorLookup regiao = pesquisaDe(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QStringLiteral("dbregiaovendaprecad"),
                                    QStringLiteral("btnregiaovenda"), QStringLiteral("lblRegiaoVendaPreCadastro"),
                                    QStringLiteral("DESCRICAO_REGIAO_VENDA"), QString(), 3);
    regiao.soHabilitado = true;
    // Binds the agent and the user for the statement that it then returns. The agent is read at
    // the moment of the search, so a change in the agent edit takes effect at once.
    regiao.preparaPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
        F_PesquisaGlobalXE->Query.setParam(QStringLiteral("AGENTE"), agenteDigitado(ed));
        F_PesquisaGlobalXE->Query.setParam(QStringLiteral("USUARIO"), UsuarioBanco());
        return sqlRegioes(ed);
    };
    // The common exit cannot be used, as this description also depends on the agent and the user.
    regiao.tratador = saiRegiao;

    DescritorLookup tipoCadastro = pesquisaDe(QStringLiteral("CODIGO_TIPO_CADASTRO"), QStringLiteral("DBEdittipocadastro"),
                                          QStringLiteral("btntipocadstro"), QStringLiteral("lblTipoCadastro"),
                                          QStringLiteral("DESCRICAO_TIPO_CADASTRO"), QString::fromUtf8(kTiposCadastro), 3);
    // The declared statement stays; only the user has to be bound, so that the list shows the
    // types granted to that user.
    tipoCadastro.preparaPesquisa = [](TF_ParametrosVendaDetalhe&, const DescritorLookup&) {
        F_PesquisaGlobalXE->Query.setParam(QStringLiteral("USUARIO"), UsuarioBanco());
        return QString();
    };
    tipoCadastro.tratador = saiTipoCadastro;

    DescritorLookup tipoCliente = pesquisaDe(QStringLiteral("CODIGO_TIPO_CLIENTE"), QStringLiteral("edtTipoCliente"),
                                         QStringLiteral("btnTipoCliente"), QStringLiteral("lblTipoCliente"),
                                         QStringLiteral("DESCRICAO_TIPO_CLIENTE"), QString::fromUtf8(kTiposCliente), 3);
    // Besides the description this exit fills the details, the internal key and the sales channel.
    tipoCliente.tratador = saiTipoCliente;
    DescritorLookup tipoAtendimento = pesquisaDe(QStringLiteral("ID_TIPO_ATENDIMENTO"), QStringLiteral("edtTipoAtendimento"),
                                             QStringLiteral("btnTipoAtendimento"), QStringLiteral("lblTipoAtendimento"),
                                             QStringLiteral("DESCRICAO_TIPO_ATENDIMENTO"), QString::fromUtf8(kTiposAtendimento), 3);
    // This exit also replaces the codes of area, staff and level, so those three lookups depend on
    // it.
    tipoAtendimento.tratador = saiTipoAtendimento;

    // The exit counterpart of listaDescricoes. It must use the same attendance filter as the list
    // of the same field, otherwise a typed code and a picked one would be judged by different
    // rules.
    const auto descricaoPorId = [](const QString& tabela, const QString& chave, bool doAtendimento) {
        QString sql = QStringLiteral("SELECT X.DESCRICAO FROM %1 X WHERE X.%2 = :VALOR").arg(tabela, chave);
        if (doAtendimento)
            sql += QStringLiteral(" AND X.%1 IN (SELECT I.%1 FROM TARVO_VEN.TIPO_ATENDIMENTO_ITEM I"
                                  " WHERE I.ID_TIPO_ATENDIMENTO = :TIPO_ATENDIMENTO)")
                       .arg(chave);
        return sql;
    };
    // The size does not depend on the attendance type, so neither the list nor the exit is
    // filtered and no type is demanded first.
    DescritorLookup tamanho = comSaida(
        pesquisaDe(QStringLiteral("ID_CLIENTE_TAMANHO"), QStringLiteral("edtTamanho"), QStringLiteral("btnTamanho"),
               QStringLiteral("lblTamanho"), QStringLiteral("DESCRICAO_CLIENTE_TAMANHO"),
               listaDescricoes(QStringLiteral("TARVO_FIN.CLIENTE_TAMANHO"), QStringLiteral("ID_CLIENTE_TAMANHO"), false), 3),
        {.sql = descricaoPorId(QStringLiteral("TARVO_FIN.CLIENTE_TAMANHO"), QStringLiteral("ID_CLIENTE_TAMANHO"), false),
         .mensagem = mensagens::TamanhoNaoCadastrado, .zeroLimpaCodigo = true});
    // Both statements pass true: an area is accepted only if some item of the chosen attendance
    // type names it. A typed 0 is stored as Null.
    DescritorLookup metragem = comSaida(
        pesquisaDe(QStringLiteral("ID_CLIENTE_METRAGEM"), QStringLiteral("edtMetragem"), QStringLiteral("btnMetragem"),
               QStringLiteral("lblMetragem"), QStringLiteral("DESCRICAO_CLIENTE_METRAGEM"),
               listaDescricoes(QStringLiteral("TARVO_FIN.CLIENTE_METRAGEM"), QStringLiteral("ID_CLIENTE_METRAGEM"), true), 3),
        {.sql = descricaoPorId(QStringLiteral("TARVO_FIN.CLIENTE_METRAGEM"), QStringLiteral("ID_CLIENTE_METRAGEM"), true),
         .mensagem = mensagens::MetragemNaoCadastrada, .zeroLimpaCodigo = true, .exigeAtendimento = true});
    // The same demand for an attendance type as in the exit, made before the search opens.
    metragem.preparaPesquisa = exigeAtendimento;
    // Follows the area lookup exactly, with its own table, key and message.
    DescritorLookup funcionarios = comSaida(
        pesquisaDe(QStringLiteral("ID_CLIENTE_FUNCIONARIOS"), QStringLiteral("edtFuncionarios"), QStringLiteral("btnFuncionarios"),
               QStringLiteral("lblFuncionarios"), QStringLiteral("DESCRICAO_CLIENTE_FUNCIONARIO"),
               listaDescricoes(QStringLiteral("TARVO_FIN.CLIENTE_FUNCIONARIOS"), QStringLiteral("ID_CLIENTE_FUNCIONARIOS"), true), 3),
        {.sql = descricaoPorId(QStringLiteral("TARVO_FIN.CLIENTE_FUNCIONARIOS"), QStringLiteral("ID_CLIENTE_FUNCIONARIOS"), true),
         .mensagem = mensagens::FuncionarioNaoCadastrado, .zeroLimpaCodigo = true, .exigeAtendimento = true});
    funcionarios.preparaPesquisa = exigeAtendimento;
    // The list and the exit take levels from the whole table, yet an attendance type is still
    // required before a level can be chosen.
    DescritorLookup nivel = comSaida(
        pesquisaDe(QStringLiteral("ID_CLIENTE_NIVEIS"), QStringLiteral("edtNivel"), QStringLiteral("btnNivel"), QStringLiteral("lblNivel"),
               QStringLiteral("DESCRICAO_NIVEIS"),
               listaDescricoes(QStringLiteral("TARVO_FIN.CLIENTE_NIVEIS"), QStringLiteral("ID_CLIENTE_NIVEIS"), false), 3),
        {.sql = descricaoPorId(QStringLiteral("TARVO_FIN.CLIENTE_NIVEIS"), QStringLiteral("ID_CLIENTE_NIVEIS"), false),
         .mensagem = mensagens::NiveisNaoCadastrado, .zeroLimpaCodigo = true, .exigeAtendimento = true});
    nivel.preparaPesquisa = exigeAtendimento;
    // Independent of the attendance type. Without zeroLimpaCodigo a typed 0 empties the
    // description but remains in the code column.
    DescritorLookup publico = comSaida(
        pesquisaDe(QStringLiteral("ID_PUBLICO_VENDAS"), QStringLiteral("edtPublico"), QStringLiteral("btnPublico"),
               QStringLiteral("lblPublico"), QStringLiteral("DESCRICAO_PUBLICO_VENDAS"),
               listaDescricoes(QStringLiteral("TARVO_VEN.PUBLICO_VENDAS"), QStringLiteral("ID_PUBLICO_VENDAS"), false), 3),
        {.sql = descricaoPorId(QStringLiteral("TARVO_VEN.PUBLICO_VENDAS"), QStringLiteral("ID_PUBLICO_VENDAS"), false),
         .mensagem = mensagens::PublicoNaoCadastrado});

    // Multi CTe.
    DescritorLookup apiMultiCte = comSaida(
        pesquisaDe(QStringLiteral("ID_INTEGRACAO_API_MULTI_CTE"), QStringLiteral("edtAPIIntegracaoMultiCTe"),
               QStringLiteral("btnAPIIntegracaoMultiCTe"), QStringLiteral("lblAPIIntegracaoMultiCTe"),
               QStringLiteral("DESC_INTEGRACAO_API_MULTI_CTE"), QString::fromUtf8(kApisMultiCte), 3),
        {.sql = QStringLiteral("SELECT NOME FROM TARVO_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :VALOR"),
         .mensagem = mensagens::ApiIntegracaoNaoLocalizada, .tipo = MessageKind::Error, .aborta = false, .soEditando = true});
    apiMultiCte.soHabilitado = true;
    // The exit of this lookup works only on a row in edit mode, so the search enters that mode
    // first.
    apiMultiCte.preparaPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) { return emEdicao(ed); };
    // Builds the lookups of the two CTe categories, which differ only in their names and in the
    // message for an unknown code.
    const auto categoria = [](const QString& coluna, const QString& edit, const QString& botao, const QString& rotuloDescricao,
                              const QString& descricao, const QString& mensagem) {
        DescritorLookup l = comSaida(pesquisaDe(coluna, edit, botao, rotuloDescricao, descricao, QString::fromUtf8(kCategoriasCte), 1),
                                     {.sql = QString::fromUtf8(kCategoriaCte), .mensagem = mensagem, .soEditando = true});
        // kCategoriasCte lists the description first and the code second, so the result is taken
        // from column 2 while the search starts on column 1.
        l.colunaResultado = 2;
        l.colunaPadrao = 1;
        // The user must be bound because the list hides categories that are reserved for others;
        // then the row is put into edit mode for the exit.
        l.preparaPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
            F_PesquisaGlobalXE->Query.setParam(QStringLiteral("USUARIO"), UsuarioBanco());
            return emEdicao(ed);
        };
        return l;
    };
    // The account code is text. The exit adds the condition from objeto_custo, so that a typed
    // account is held to more than mere existence.
    DescritorLookup conta = comSaida(
        pesquisaDe(QStringLiteral("MULTICTE_CONTA_CONTABIL"), QStringLiteral("dbeContaContabilMultiCteDistribuicaoFinanceira"),
               QStringLiteral("sbContaContabilMultiCteDistribuicaoFinanceira"), QStringLiteral("lblContaContabilMultiCte"),
               QStringLiteral("DESCR_CONTA_CONTABIL_MC"), objeto_custo::pesquisaContas(), 1),
        {.sql = QStringLiteral("SELECT DESCRICAO FROM TARVO_FIS.CONTA_CONTABIL WHERE CONTA = :VALOR AND ") +
                    objeto_custo::condicaoConta(),
         .mensagem = mensagens::ContaNaoEncontrada, .soEditando = true});
    // The result again comes from the second column of the search, with the first as the column to
    // search in.
    conta.colunaResultado = 2;
    conta.colunaPadrao = 1;
    // Binds the current company for the search. For the exit saiDescricao offers the same value,
    // and linhaDe binds it if the statement names it.
    conta.preparaPesquisa = [](TF_ParametrosVendaDetalhe& ed, const DescritorLookup&) {
        F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA_ATUAL"), EmpresaAtual());
        return emEdicao(ed);
    };
    // No search statement is given, because the objects depend on the account of the row;
    // preparaObjetoCusto supplies it each time.
    DescritorLookup objetoCusto = pesquisaDe(QStringLiteral("MULTICTE_OBJETO_CUSTO"), QStringLiteral("dbeObjetoCustoMultiCteDistribuicaoFinanceira"),
                                         QStringLiteral("sbObjetoCustoMultiCteDistribuicaoFinanceira"), QStringLiteral("lblObjetoCustoMultiCte"),
                                         QStringLiteral("DESCR_OBJETO_CUSTO_MC"), QString(), 1);
    objetoCusto.colunaResultado = 2;
    objetoCusto.colunaPadrao = 1;
    objetoCusto.preparaPesquisa = preparaObjetoCusto;
    // Handles the chosen object after the search; the exit below then checks a typed one against
    // the account.
    objetoCusto.aposPesquisa = objeto_custo::escolhe;
    objetoCusto.tratador = saiObjetoCusto;

    // The lookups of area, staff and level have to stay in this list under their present edit
    // names: saiItensDoAtendimento finds them by name, and saiDe passes over a missing one without
    // any message.
    a.lookups = {
        pedagio_,
        lookupApi(QStringLiteral("ID_API_RAVEX"), QStringLiteral("dbIdApiRav2"), QStringLiteral("btnIdApiRav2"),
                  QStringLiteral("lblApiRavex"), QStringLiteral("DSC_API_RAVEX")),
        lookupApi(QStringLiteral("ID_API_CARGA_PATHFIND"), QStringLiteral("dbAPI_IntegracaoPathFind"),
                  QStringLiteral("btAPI_IntegracaoPathFind"), QStringLiteral("lblApiPathFind"), QStringLiteral("DSC_API_CARGA_PATHFIND")),
        lookupApi(QStringLiteral("ID_API_CARGA_TRAFEGUS"), QStringLiteral("dbAPI_IntegracaoTrafegus"),
                  QStringLiteral("btAPI_IntegracaoTrafegus"), QStringLiteral("lblApiTrafegus"), QStringLiteral("DSC_API_CARGA_TRAFEGUS")),
        lookupApi(QStringLiteral("ID_API_RAVEX"), QStringLiteral("dbApiIntegracaoRavex2"), QStringLiteral("btAPI_IntegracaoRavex2"),
                  QStringLiteral("lblApiRavex2"), QStringLiteral("DSC_API_RAVEX")),
        autoTexto,
        agente,
        regiao,
        tipoCadastro,
        tipoCliente,
        tipoAtendimento,
        tamanho,
        metragem,
        funcionarios,
        nivel,
        publico,
        apiMultiCte,
        categoria(QStringLiteral("MULTICTE_CATEGORIA"), QStringLiteral("dbeCategoriaCTe"), QStringLiteral("btnCategoriaCTe"),
                  QStringLiteral("lblCategoriaCTe"), QStringLiteral("DESCR_CATEGORIA_CTE"), mensagens::CategoriaCteNaoEncontrada),
        categoria(QStringLiteral("MULTICTE_COMP_CATEGORIA"), QStringLiteral("dbeCategoriaCTeComplementar"),
                  QStringLiteral("btnCategoriaCTeComplementar"), QStringLiteral("lblCategoriaCTeComplementar"),
                  QStringLiteral("DESCR_CATEGORIA_CTE_COMPL"), mensagens::CategoriaCteComplementarNaoEncontrada),
        conta,
        objetoCusto,
    };

    // The Safe Trace rule has no test, since its caller always hands over the state. The Multi CTe
    // rule can read the check box itself and names the columns that belong to the integration, the
    // descriptions included, so that no description is left without its code. A control added to
    // either integration must be added to its targets.
    a.regras = {
        {.nome = QStringLiteral("HabilitaIntegracaoSafeTrace"),
         .alvos = {QStringLiteral("edtHostSafeTrace"), QStringLiteral("edtUrlSafeTrace"), QStringLiteral("edtUsuarioSafeTrace"),
                   QStringLiteral("edtSenhaSafeTrace"), QStringLiteral("edtDestinatarioSafeTrace"),
                   QStringLiteral("edtAutoTextoSafeTrace"), QStringLiteral("btnAutoTextoSafeTrace"),
                   QStringLiteral("btnIncluirClienteSafeTrace"), QStringLiteral("btnExcluirClienteSafeTrace")},
         .somenteLeitura = true},
        {.nome = QStringLiteral("HabilitaIntegracaoMultiCTe"),
         .teste = [](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(QStringLiteral("ckbAtivarIntegracaoMultiCTe")); },
         .alvos = {QStringLiteral("edtAPIIntegracaoMultiCTe"), QStringLiteral("btnAPIIntegracaoMultiCTe"),
                   QStringLiteral("edtCodigoFilialIntegracaoMultiCTe"), QStringLiteral("dbeCategoriaCTe"),
                   QStringLiteral("btnCategoriaCTe"), QStringLiteral("dbeCategoriaCTeComplementar"),
                   QStringLiteral("btnCategoriaCTeComplementar"), QStringLiteral("dbeContaContabilMultiCteDistribuicaoFinanceira"),
                   QStringLiteral("dbeObjetoCustoMultiCteDistribuicaoFinanceira"),
                   QStringLiteral("sbContaContabilMultiCteDistribuicaoFinanceira"),
                   QStringLiteral("sbObjetoCustoMultiCteDistribuicaoFinanceira")},
         .limpa = {QStringLiteral("CODIGO_FILIAL_INTEG_MULTI_CTE"), QStringLiteral("ID_INTEGRACAO_API_MULTI_CTE"),
                   QStringLiteral("DESC_INTEGRACAO_API_MULTI_CTE"), QStringLiteral("DESCR_CATEGORIA_CTE_COMPL"),
                   QStringLiteral("DESCR_CATEGORIA_CTE"), QStringLiteral("MULTICTE_CATEGORIA"),
                   QStringLiteral("MULTICTE_COMP_CATEGORIA"), QStringLiteral("MULTICTE_CONTA_CONTABIL"),
                   QStringLiteral("MULTICTE_OBJETO_CUSTO"), QStringLiteral("DESCR_CONTA_CONTABIL_MC"),
                   QStringLiteral("DESCR_OBJETO_CUSTO_MC")}},
    };

    // The numbers give each step its place. Here the default layout at 5 comes before the layout
    // list at 8 and the visibility rule at 19, which needs both.
    a.formShow = {
        {2, [](TF_ParametrosVendaDetalhe& ed) {
             // Closed before its text is replaced, so that each showing reads the rights of the
             // user again. condicaoRegioes relies on this query being open.
             Query& q = ed.detalhe(QStringLiteral("Q_PermissaoUsuario"));
             q.Close();
             q.SQL().setText(QString::fromUtf8(kPermissaoUsuario));
             q.setParam(QStringLiteral("USUARIO"), UsuarioBanco());
             q.Open();
         }},
        {5, [](TF_ParametrosVendaDetalhe& ed) {
             // Only a new record gets the default, layout 1; an existing one keeps its stored
             // layout, even when that is empty.
             if (ed.linha().State() == DataSetState::Insert)
                 ed.escreve(QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 1);
         }},
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             Query& q = ed.detalhe(QStringLiteral("Q_LayoutIntegracao"));
             q.Close();
             q.Open();
         }},
        {19, cbxLayoutIntegracaoCloseUp},
        {21, [](TF_ParametrosVendaDetalhe& ed) {
             // These two lists can be opened after the visibility rule, because the rule reads the
             // monitoring layout from the row and not from its combo.
             for (const QString& lista : {QStringLiteral("Q_TipoMonitoramento"), QStringLiteral("Q_LayoutIntegracaoMonitoramento")}) {
                 Query& q = ed.detalhe(lista);
                 q.Close();
                 q.Open();
             }
         }},
        {22, [](TF_ParametrosVendaDetalhe& ed) {
             // Compares with 1, and a Null gives 0, so a company that never set the switch starts
             // with the fields disabled and the client list closed.
             habilitaIntegracaoSafeTrace(ed, valor(ed, QStringLiteral("INTEGRA_SAFE_TRACE")).toInt() == 1);
         }},
        {30, [](TF_ParametrosVendaDetalhe& ed) {
             // Applies the rule directly, as habilitaIntegracaoMultiCte does nothing while the
             // form is not yet visible.
             ed.aplica(QStringLiteral("HabilitaIntegracaoMultiCTe"), ed.marcado(QStringLiteral("ckbAtivarIntegracaoMultiCTe")));
         }},
        // Each showing looks the client and attendance types up afresh.
        {33, [](TF_ParametrosVendaDetalhe&) {
             vCodigoTipoCliente = 0;
             vIdTipoAtendimento = 0;
         }},
    };
    // The categories are checked before the account, so with both missing the user is first sent
    // to a category. Each step ends at once while the integration is off.
    a.gravaEmTodoCaminho = {
        {1, gravaCategoriasMultiCte},
        {3, gravaContaMultiCte},
    };
    // These steps check the row and also change it, by clearing what is switched off and filling
    // in derived keys. The seven customer defaults at 38 are required only when
    // OBRIG_INF_ADIC_PRE_CADASTRO is 1; otherwise they may stay empty.
    a.gravacao = {
        {32, passoSafeTrace},
        {35, passoDespesaPedagio},
        {38, obrigatorioQuando(igual(QStringLiteral("OBRIG_INF_ADIC_PRE_CADASTRO"), 1),
                               {QStringLiteral("CODIGO_TIPO_CLIENTE"), QStringLiteral("ID_CLIENTE_TAMANHO"),
                                QStringLiteral("ID_CLIENTE_METRAGEM"), QStringLiteral("ID_CLIENTE_NIVEIS"),
                                QStringLiteral("ID_CLIENTE_FUNCIONARIOS"), QStringLiteral("ID_PUBLICO_VENDAS"),
                                QStringLiteral("ID_TIPO_ATENDIMENTO")},
                               {.mensagem = mensagens::PreCadastroIncompleto})},
        {40, passoTipoCadastro},
        {48, passoMultiCte},
    };
    // Runs once the declared controls exist, since it looks them up by name to add pickers,
    // buttons and handlers.
    a.monta = monta;
    // The monitoring page shown with its tab.
    a.aoMudarAba = [](TF_ParametrosVendaDetalhe& ed) {
        // Coming back to this tab does not change the inner page, so its currentChanged signal
        // stays silent. Both levels are tested here, and the layout rule runs only if the
        // monitoring page is what the user will see.
        if (ed.PageControl1->currentWidget() == ed.controle(kAba) &&
            ed.controle<QTabWidget>(QStringLiteral("PageControl8"))->currentWidget() == ed.controle(kMonitoramento))
            cbxLayoutIntegracaoCloseUp(ed);
    };
    return a;
}
