// Tab "Recepção de Produtos": label layouts, pallets, default warehouse and the fields asked at
// reception ("Geral"), physical returns with the automatic block of returned labels, and their
// checks on save.
#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"
#include "transacao_propria.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTabWidget>

using platform::db::Query;
using platform::ui::Button;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

// Search text for the layout buttons. It lists active layouts alone, while the exit check in
// verificaLayout reads the table by id, so a layout typed by hand can still be found and refused
// as inactive.
constexpr auto kLayouts = R"(SELECT ID_LAYOUT_EXP AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_VEN.LAYOUT_EXP
 WHERE ATIVO = 1)";

// The outer join keeps pallets that have no sales order, and the CASE leaves their order column
// null instead of showing a lone separator. Order 123 reads "00000123 - " plus its description. A
// TIPO other than 'M', null included, shows as "Normal". The sort uses the stored letter and not
// the text shown, so the rows come as C, E, I.
constexpr auto kPallets = R"(SELECT P.ID_PALLET AS "N° Pallet",
       CASE WHEN P.TIPO = 'M' THEN 'Misto' ELSE 'Normal' END AS "Tipo Pallet",
       CASE P.SITUACAO WHEN 'I' THEN 'IMCOMPLETO' WHEN 'E' THEN 'ENCERRADO' WHEN 'C' THEN 'COMPLETO' END AS "Situação",
       CASE WHEN O.ID_ORDEM_VENDA IS NOT NULL THEN LPAD(O.ID_ORDEM_VENDA, 8, '0') || ' - ' || O.DESCRICAO END AS "Ordem Venda",
       (SELECT COUNT(*) FROM TARVO_PCP.LOTE_ENTRADA L WHERE L.ID_PALLET = P.ID_PALLET) AS "Qtd Caixas Palletizadas"
  FROM TARVO_PCP.PALLET P
  LEFT OUTER JOIN TARVO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = P.ID_ORDEM_VENDA
 ORDER BY P.SITUACAO)";

// With a null EMPRESA the second half of the condition is true for every row, so the search then
// lists the warehouses of all companies.
constexpr auto kAlmoxarifadosEmpresa = R"(SELECT CODIGO_ALMOXARIFADO AS "Código", NOME AS "Almoxarifado"
  FROM TARVO_MAT.V_ALMOXARIFADO
 WHERE CODIGO_EMPRESA = :EMPRESA OR :EMPRESA IS NULL)";

// Without a company filter, unlike the search above: the warehouse for returns may be picked from
// another company, and its lookup is built with an empty condition to match.
constexpr auto kAlmoxarifados =
    R"(SELECT CODIGO_ALMOXARIFADO AS "Código", NOME AS "Almoxarifado" FROM TARVO_MAT.V_ALMOXARIFADO)";

// The search offers active sectors alone; kSetor, which reads a typed code, leaves that filter
// out.
constexpr auto kSetores = R"(SELECT CODIGO_SETOR AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_PCP.SETOR_INDUSTRIA
 WHERE ATIVO = 1
 ORDER BY CODIGO_SETOR)";

// Both filters mirror refusals in verificaCodigoBloqueio. If one changes here without the other,
// the search offers codes that the exit then turns down, or hides codes that it would accept.
constexpr auto kMotivos = R"(SELECT CODIGO_MOTIVO_BLOQUEIO AS "Código", DESCRICAO AS "Descrição"
  FROM TARVO_PCP.MOTIVO_BLOQUEIO
 WHERE ATIVO = 1
   AND TIPO = 'B'
 ORDER BY CODIGO_MOTIVO_BLOQUEIO)";

// ATIVO is returned and not filtered on, so the caller can tell a code that does not exist (no
// row) from one that is inactive (a row with 0) and show the fitting message. NVL makes a null
// ATIVO count as inactive.
constexpr auto kSetor = R"(SELECT CODIGO_SETOR, DESCRICAO, ID_SETOR_INDUSTRIA, NVL(ATIVO, 0) AS ATIVO
  FROM TARVO_PCP.SETOR_INDUSTRIA
 WHERE CODIGO_SETOR = :VALOR)";

// As kSetor, plus TIPO, which verificaCodigoBloqueio and verificaBloqueioDevolucao compare with
// 'B' to refuse reasons that do not block.
constexpr auto kMotivo = R"(SELECT ID_MOTIVO_BLOQUEIO, DESCRICAO, TIPO, NVL(ATIVO, 0) AS ATIVO
  FROM TARVO_PCP.MOTIVO_BLOQUEIO
 WHERE CODIGO_MOTIVO_BLOQUEIO = :VALOR)";

// Values for operadorPadrao of the lookups: sector and reason start with kContendo, the other
// searches of this tab with kIniciado.
constexpr int kIniciado = 1, kContendo = 3;

// Used for the editor's row and for the observation dataset alike: a field may be written only in
// one of these two states.
bool editando(Query& q) {
    return q.State() == platform::db::DataSetState::Edit || q.State() == platform::db::DataSetState::Insert;
}

// Ends the exit of an edit by throwing, so callers must clear the description and key before
// calling it; nothing placed after the call runs.
[[noreturn]] void recusaSaida(TF_ParametrosVendaDetalhe& ed, const QString& edit, const QString& mensagem,
                              MessageKind tipo) {
    // The message comes before the focus change, so the focus lands on the refused edit once the
    // dialog is closed. The Abort then ends the exit without a second message.
    dialogs().message(tipo, mensagem, {Button::Ok});
    ed.foca(edit);
    throw platform::Abort();
}

// The layout check of an edit: missing or inactive layouts are refused with the typed text.
void verificaLayout(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    // Works on the text in the edit and not on the row's column. An empty text is valid: it only
    // clears the description, so a layout can be removed.
    const QString texto = ed.texto(d.edit).trimmed();
    if (texto.isEmpty()) {
        ed.escreve(d.colunaDescricao, {});
        return;
    }
    // The description is looked up first because a missing id and an inactive layout get different
    // messages. It is written only at the end, after both checks, so a refused layout never leaves
    // a description on screen.
    const auto descricao = primeiraLinha(ed.sessao(),
                                         consultaPorChave(QStringLiteral("TARVO_VEN.LAYOUT_EXP"), QStringLiteral("DESCRICAO"),
                                                          QStringLiteral("ID_LAYOUT_EXP")),
                                         texto, ed.empresa());
    if (!descricao) {
        ed.escreve(d.colunaDescricao, {});
        recusaSaida(ed, d.edit, mensagens::layoutInexistente(texto), MessageKind::Error);
    }
    // The text has already matched a stored id here, so converting it to a number for the status
    // check is meaningful.
    if (LayoutEtiquetaAtivo(texto.toDouble()) == 0) {
        ed.escreve(d.colunaDescricao, {});
        recusaSaida(ed, d.edit, mensagens::layoutInativo(texto), MessageKind::Error);
    }
    ed.escreve(d.colunaDescricao, *descricao);
}

// The only exit of this tab that warns without throwing: an unknown pallet shows the message, but
// the value stays in the row and the user can move on.
void dbPalletRecepcaoPrdExit(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) {
    const auto codigo = ed.linha().FieldByName(d.coluna);
    if (codigo.IsNull() || codigo.AsString().isEmpty())
        return;
    // The id serves as both key and result, since the pallet has no description to show. The query
    // only answers whether the pallet exists.
    const auto pallet = primeiraLinha(ed.sessao(),
                                      consultaPorChave(QStringLiteral("TARVO_PCP.PALLET"), QStringLiteral("ID_PALLET"),
                                                       QStringLiteral("ID_PALLET")),
                                      codigo.Value(), ed.empresa());
    if (!pallet || pallet->toString().isEmpty())
        dialogs().captionedMessage(MessageKind::Warning, mensagens::TituloAdvertencia,
                                   mensagens::palletNaoEncontrado(codigo.AsString()));
}

// Sector and reason: read by the code, refused when missing, inactive or (reasons) not a block.
struct CodigoBloqueio {
    // One of kSetor or kMotivo. It must take the parameter VALOR and return DESCRICAO, ATIVO and
    // the column named in colunaChave, and also TIPO when exigeBloqueio is set.
    const char* sql;
    // descricao and chave name what is written in the editor, colunaChave the query column the key
    // is read from. Both builders below use the same name for the last two.
    QString descricao, chave, colunaChave;
    QString naoCadastrado;
    // Builds the message from the description of the inactive record, so it is called only after a
    // row was found.
    QString (*inativo)(const QString&);
    // True for reasons alone. The sector query has no TIPO column, so setting this for kSetor
    // would ask for a field that it does not return.
    bool exigeBloqueio;
};

// Turns the typed code into the description and the internal id. Both are written together or
// cleared together, so the id never belongs to a code other than the one last accepted. The typed
// code itself stays in its column after a refusal, and the empty id is what
// verificaBloqueioDevolucao notices on save.
void verificaCodigoBloqueio(TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d, const CodigoBloqueio& c) {
    // Everything below may write to the row, which is possible only while it is being edited or
    // inserted; leaving the edit of a row in browse does nothing.
    if (!editando(ed.linha()))
        return;
    // Has to run before each refusal, because recusaSaida throws.
    const auto limpa = [&] {
        ed.escreve(c.descricao, {});
        ed.escreve(c.chave, {});
    };
    const QString codigo = ed.linha().FieldByName(d.coluna).AsString().trimmed();
    // An emptied code is accepted here; whether it is required depends on the automatic block and
    // is decided on save.
    if (codigo.isEmpty()) {
        limpa();
        return;
    }
    Query q(&ed.sessao(), QString::fromUtf8(c.sql));
    q.setParam(QStringLiteral("VALOR"), codigo);
    q.Open();
    if (q.IsEmpty()) {
        limpa();
        recusaSaida(ed, d.edit, c.naoCadastrado, MessageKind::Warning);
    }
    const QString descricao = q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    if (q.FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0) {
        limpa();
        recusaSaida(ed, d.edit, c.inativo(descricao), MessageKind::Warning);
    }
    // exigeBloqueio is tested first, so TIPO is read only from the query that has it. A reason
    // that exists and is active but has a TIPO other than "B" loses its description and id, and
    // the user is put back in the edit.
    if (c.exigeBloqueio && q.FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String("B")) {
        limpa();
        recusaSaida(ed, d.edit, mensagens::motivoNaoBloqueio(descricao), MessageKind::Warning);
    }
    ed.escreve(c.descricao, descricao);
    ed.escreve(c.chave, q.FieldByName(c.colunaChave).Value());
}

// Built anew on each call, and passed to codigoBloqueio as a function rather than as a value.
CodigoBloqueio setor() {
    return {kSetor, QStringLiteral("DESCRICAO_SETOR"), QStringLiteral("ID_SETOR_INDUSTRIA"), QStringLiteral("ID_SETOR_INDUSTRIA"),
            mensagens::SetorInvalido, mensagens::setorInativo, false};
}
CodigoBloqueio motivo() {
    return {kMotivo, QStringLiteral("DESCRICAO_MOTIVO"), QStringLiteral("ID_MOTIVO_BLOQUEIO"), QStringLiteral("ID_MOTIVO_BLOQUEIO"),
            mensagens::MotivoInvalido, mensagens::motivoInativo, true};
}

// Common part of all lookups of this tab. It sets no exit check: the callers add either a tratador
// or the table, key and message of a declared one.
DescritorLookup lookup(const QString& coluna, const QString& edit, const QString& botao, const QString& descricao,
                       const char* pesquisa, int operador) {
    DescritorLookup l;
    l.coluna = coluna;
    l.edit = edit;
    l.botao = botao;
    // The label's name is derived from the description column: "DESCRICAO_SETOR" gives
    // "lblDESCRICAO_SETOR". The pallet passes an empty description and so gets no label, instead
    // of one named just "lbl".
    if (!descricao.isEmpty())
        l.rotulo = QStringLiteral("lbl") + descricao;
    l.colunaDescricao = descricao;
    l.pesquisa = QString::fromUtf8(pesquisa);
    l.operadorPadrao = operador;
    l.soHabilitado = true;
    return l;
}

DescritorLookup layout(const QString& coluna, const QString& edit, const QString& botao, const QString& descricao) {
    DescritorLookup l = lookup(coluna, edit, botao, descricao, kLayouts, kIniciado);
    l.tratador = verificaLayout;
    return l;
}

// Unlike the layouts, a warehouse has no handler of its own: its check is declared through table,
// name, key, condition and message. The search text and the condition should accept the same
// warehouses, or the user could pick one that the exit refuses.
DescritorLookup almoxarifado(const QString& coluna, const QString& edit, const QString& botao, const QString& descricao,
                             const char* pesquisa, const QString& condicao) {
    DescritorLookup l = lookup(coluna, edit, botao, descricao, pesquisa, kIniciado);
    l.saida = LimpaVazio | Estrita;
    l.tabela = QStringLiteral("TARVO_MAT.V_ALMOXARIFADO");
    l.campo = QStringLiteral("NOME");
    l.chave = QStringLiteral("CODIGO_ALMOXARIFADO");
    l.condicao = condicao;
    l.mensagem = mensagens::AlmoxarifadoNaoCadastrado;
    l.tipoMensagem = MessageKind::Error;
    return l;
}

// Takes the builder and not its result. The builder is called once here for the description column
// and again at each exit for the check.
DescritorLookup codigoBloqueio(const QString& coluna, const QString& edit, const QString& botao, const char* pesquisa,
                               CodigoBloqueio (*c)()) {
    DescritorLookup l = lookup(coluna, edit, botao, c().descricao, pesquisa, kContendo);
    // The lambda captures a plain function pointer, so the stored handler holds no reference to
    // anything local to this function.
    l.tratador = [c](TF_ParametrosVendaDetalhe& ed, const DescritorLookup& d) { verificaCodigoBloqueio(ed, d, c()); };
    return l;
}

// ---- Save checks.

// A stored layout that is inactive; silent while its edit has the focus (its exit has told).
Verificacao layoutRecepcao(const QString& coluna, const QString& edit, const QString& rotulo) {
    // Captures by value because the returned check runs long after the three arguments are gone; a
    // capture by reference would dangle.
    return [=](EditorContext& ctx) {
        const auto f = ctx.campo(coluna);
        // An empty layout passes, as the field is optional. The null test comes first, so the
        // status is never asked for a missing id.
        if (f.IsNull() || LayoutEtiquetaAtivo(f.AsFloat()) != 0)
            return;
        // Staying silent does not let the save through: the Abort stops it just as the refusal
        // below does, only without a second message.
        if (ctx.controleFocado() == edit)
            throw platform::Abort();
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::layoutRecepcaoInativo(rotulo, ctx.texto(edit)),
                     .controle = edit});
    };
}

// Applies only while the default warehouse is switched on. A warehouse that is absent and one that
// belongs to another company are two separate refusals.
void verificaAlmoxarifadoPadrao(EditorContext& ctx) {
    if (ctx.campo(QStringLiteral("UTILIZA_ALMOX_PADRAO_RECEPCAO")).AsInteger() != 1)
        return;
    const auto almox = ctx.campo(QStringLiteral("ALMOXARIFADO_PADRAO_RECEPCAO"));
    // Zero counts as not filled, the same as null.
    if (almox.IsNull() || almox.AsFloat() == 0)
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::AlmoxarifadoRecepcaoObrigatorio});
    // The company comes from the row being saved, and the key and the company must both match. A
    // warehouse 10 that exists only in company 2 therefore gives no name for a row of company 1
    // and is refused.
    const auto nome = primeiraLinha(ctx.sessao(),
                                    consultaPorChave(QStringLiteral("tarvo_mat.v_almoxarifado"), QStringLiteral("nome"),
                                                     QStringLiteral("codigo_almoxarifado"), QStringLiteral("CODIGO_EMPRESA = :EMPRESA")),
                                    almox.Value(), ctx.campo(QStringLiteral("CODIGO_EMPRESA")).Value());
    if (!nome)
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagens::AlmoxarifadoRecepcaoOutraEmpresa});
}

// The automatic block of returned labels needs a valid sector, reason and observation.
void verificaBloqueioDevolucao(EditorContext& ctx) {
    // With the block switched off nothing is required, and leftover codes are not checked.
    if (ctx.campo(QStringLiteral("ATIVA_BLOQUEIO_DEVOLUCAO")).AsInteger() != 1)
        return;
    const QString aba = QStringLiteral("tabRecProdutoDevEntradaFisica");
    const QString editSetor = QStringLiteral("Edit_CodigoSetor"), editMotivo = QStringLiteral("Edt_CodigoMotivoBloqueio");
    const auto erro = [&](const QString& mensagem, const QString& controle) {
        recusa(ctx, {.mensagem = mensagem, .aba = aba, .controle = controle});
    };
    const auto aviso = [&](const QString& mensagem, const QString& controle) {
        recusa(ctx, {.tipo = MessageKind::Warning, .mensagem = mensagem, .aba = aba, .controle = controle});
    };
    // The ids are tested, not the codes: verificaCodigoBloqueio clears the id when it refuses a
    // code, so a code left in its edit after a refusal still counts as missing here.
    if (ctx.campo(QStringLiteral("ID_SETOR_INDUSTRIA")).AsString().trimmed().isEmpty())
        erro(mensagens::SetorBloqueioObrigatorio, editSetor);
    if (ctx.campo(QStringLiteral("ID_MOTIVO_BLOQUEIO")).AsString().trimmed().isEmpty())
        erro(mensagens::MotivoBloqueioObrigatorio, editMotivo);
    // The text lives in the list's dataset and not in the editor's row. Without that dataset, or
    // with it closed, there is nothing to test and the check is passed over.
    Query* observacao = ctx.dataset(QStringLiteral("Q_ObservacaoBloqueioDevolucao"));
    if (observacao && observacao->Active() &&
        observacao->FieldByName(QStringLiteral("OBSERVACAO")).AsString().trimmed().isEmpty())
        erro(mensagens::ObservacaoBloqueioObrigatoria, QStringLiteral("Memo_ObservacaoBloqueioEtiquetas"));
    // A filled id does not prove that the code is still valid, so sector and reason are read again
    // by code and must pass the same conditions as at the exit of their edits. The emptiness
    // checks above come first, so a missing value is reported as missing and not as invalid.
    Query s(&ctx.sessao(), QString::fromUtf8(kSetor));
    s.setParam(QStringLiteral("VALOR"), ctx.campo(QStringLiteral("CODIGO_SETOR")).Value());
    s.Open();
    // The lines after this read fields of the row found, so they rely on the refusal not
    // returning.
    if (s.IsEmpty())
        aviso(mensagens::SetorInvalido, editSetor);
    if (s.FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0)
        aviso(mensagens::setorInativo(s.FieldByName(QStringLiteral("DESCRICAO")).AsString()), editSetor);
    Query m(&ctx.sessao(), QString::fromUtf8(kMotivo));
    m.setParam(QStringLiteral("VALOR"), ctx.campo(QStringLiteral("CODIGO_MOTIVO_BLOQUEIO")).Value());
    m.Open();
    if (m.IsEmpty())
        aviso(mensagens::MotivoInvalido, editMotivo);
    const QString descricao = m.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    if (m.FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0)
        aviso(mensagens::motivoInativo(descricao), editMotivo);
    if (m.FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String("B"))
        aviso(mensagens::motivoNaoBloqueio(descricao), editMotivo);
}

// ---- The block observation: the list's second view of the row, written at once. For a row not
// yet stored it holds the text in an unposted row until the row itself is inserted.

const QString kObservacao = QStringLiteral("Q_ObservacaoBloqueioDevolucao");
// Longest text kept in the memo, in QString units; the textChanged handler set up in monta cuts
// anything beyond it.
constexpr int kTamanhoObservacao = 400;

// Can have nothing to return, since monta registers the dataset only when the editor's parent is
// the list window. This is why the callers test for null.
Query* observacao(TF_ParametrosVendaDetalhe& ed) { return ed.dataset(kObservacao); }

void reabreObservacao(TF_ParametrosVendaDetalhe& ed) {
    Query* q = observacao(ed);
    if (!q)
        return;
    // Closing and opening reads the view again for the editor's current row, dropping whatever it
    // held from the one before.
    q->Close();
    q->Open();
    // For a new row the view finds nothing, so an unposted row is appended to give the memo
    // something to write to. It carries the company from the start. A stored row with an empty
    // view gets no such row.
    if (q->IsEmpty() && ed.linha().State() == platform::db::DataSetState::Insert) {
        q->Append();
        q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(ed.empresa());
    }
}

// The observation held for a new row goes to the row just inserted, as an update.
void gravaObservacaoPendente(TF_ParametrosVendaDetalhe& ed) {
    // Only the Insert state marks a held text; for a stored row this does nothing. The editor's
    // row must already be in the database when this runs, because the reopened view has to find
    // it.
    Query* q = observacao(ed);
    if (!q || q->State() != platform::db::DataSetState::Insert)
        return;
    // Read before Cancel, which discards the unposted row together with its text.
    const QVariant texto = q->FieldByName(QStringLiteral("OBSERVACAO")).Value();
    q->Cancel();
    q->Close();
    q->Open();
    // Still empty means the row was not stored, so there is nowhere to put the text and it is
    // dropped.
    if (q->IsEmpty())
        return;
    // Leaves the dataset in Edit on purpose: posting is left to the caller, through
    // postaObservacao when saving or directly in aoFechar.
    q->Edit();
    q->FieldByName(QStringLiteral("OBSERVACAO")).setValue(texto);
}

// A pending edit of the view is posted in a transaction of its own; on an error it goes back into edit.
void postaObservacao(TF_ParametrosVendaDetalhe& ed) {
    Query* q = observacao(ed);
    if (!q || q->State() != platform::db::DataSetState::Edit)
        return;
    // The session of the dataset itself is used, as the transaction has to be on the connection
    // that does the posting.
    platform::db::Session& s = *q->session();
    // A transaction already open belongs to someone else, so no second one is started; the text
    // stays pending in Edit.
    if (s.inTransaction())
        return;
    try {
        emTransacaoPropria(s, [&] { q->Post(); });
    } catch (...) {
        // Only a dataset that fell back to Browse needs Edit again. The error is then rethrown, so
        // the caller still learns that the text was not written.
        if (q->State() == platform::db::DataSetState::Browse)
            q->Edit();
        throw;
    }
}

// Copies the background of the sector edit, so the rule "HabilitaBloqueioDevolucao" must be
// applied before this call. In the other order the memo would take the colour of the previous
// state. Both callers keep to that order.
void habilitaObservacao(TF_ParametrosVendaDetalhe& ed, bool ligado) {
    auto* memo = ed.controle<platform::ui::DataMemo>(QStringLiteral("Memo_ObservacaoBloqueioEtiquetas"));
    memo->setDataReadOnly(!ligado);
    QPalette p = memo->palette();
    p.setColor(QPalette::Base, ed.controle(QStringLiteral("Edit_CodigoSetor"))->palette().color(QPalette::Base));
    memo->setPalette(p);
}

// Handles the user's click, using the new state passed in and not the row's column.
void CkB_AtivaBloqueioAutomaticoEtiquetasClick(TF_ParametrosVendaDetalhe& ed, bool marcado) {
    ed.aplica(QStringLiteral("HabilitaBloqueioDevolucao"), marcado);
    habilitaObservacao(ed, marcado);
    Query* q = observacao(ed);
    if (!q || !q->Active())
        return;
    // The dataset goes into edit even when the block is switched off, and the text already there
    // is kept.
    if (!editando(*q))
        q->Edit();
    const auto texto = q->FieldByName(QStringLiteral("OBSERVACAO"));
    // Only a blank text gets the default: marking the box with "  " in the memo fills it, while a
    // text typed earlier survives switching the block off and on.
    if (marcado && texto.AsString().trimmed().isEmpty())
        texto.setValue(mensagens::ObservacaoBloqueioPadrao);
}

// "Permissões": the grid of the users allowed to receive products past a third of their shelf
// life, over the list the editor declares; both buttons write at once.
void montaPermissoes(TF_ParametrosVendaDetalhe& ed) {
    // Points into the descriptors that abasEditor() yields, and the click handlers below keep the
    // pointer. Those descriptors must therefore outlive the editor.
    const DescritorListaUsuarios* lista = nullptr;
    for (const AbaEditor& aba : abasEditor())
        for (const DescritorListaUsuarios& l : aba.listas)
            if (l.dataset == QLatin1String("Q_PermissoesControleVida"))
                lista = &l;
    // If no tab declares the list, the page simply stays without the grid and its buttons.
    if (!lista)
        return;
    QWidget* pagina = ed.controle(QStringLiteral("tabRecProdutoPermissoes"));
    auto* corpo = new QWidget(pagina);
    auto* grade = new QTableView(corpo);
    grade->setObjectName(QStringLiteral("cxGridPermissoesControleVida"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Query& q = ed.detalhe(lista->dataset);
    auto* modelo = new platform::ui::QueryGridModel(grade);
    modelo->setQuery(&q);
    grade->setModel(modelo);
    platform::ui::followQueryCursor(*grade, *modelo);
    // The columns are known only once the query is open, so hiding and captions are done here and
    // repeated at each open. The reload comes first because shownFields is read from the refreshed
    // model. All columns but USUARIO are hidden, though they remain in the query.
    q.AfterOpen = [modelo](Query&) {
        modelo->reload();
        for (const QString& campo : modelo->shownFields())
            modelo->setHidden(campo, campo != QLatin1String("USUARIO"));
        modelo->setCaption(QStringLiteral("USUARIO"),
                           QStringLiteral("Usuário com permissão para recepcionar produtos com mais de 1/3 vida decorrido"));
    };
    auto* inclui = new QToolButton(corpo);
    inclui->setObjectName(QStringLiteral("btnUsuarioPermissaoPedido"));
    inclui->setText(QStringLiteral("+"));
    auto* exclui = new QToolButton(corpo);
    exclui->setObjectName(QStringLiteral("btnExcluiUsuarioRecep"));
    exclui->setText(QStringLiteral("-"));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(inclui);
    botoes->addWidget(exclui);
    botoes->addStretch(1);
    auto* h = new QHBoxLayout(corpo);
    h->addWidget(grade, 1);
    h->addLayout(botoes);
    // The cast needs the page to have a QVBoxLayout, and the grid goes below the fields already
    // placed there.
    qobject_cast<QVBoxLayout*>(pagina->layout())->addWidget(corpo);
    // The lambdas copy the pointer to the list descriptor and refer to the editor, which is also
    // the context object: Qt drops the connection when the editor is destroyed.
    QObject::connect(inclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, lista] { ed.incluiUsuario(*lista); }));
    QObject::connect(exclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, lista] { ed.excluiUsuario(*lista); }));
}

// Takes the first label found under the parent of the control, so it works for fields whose parent
// holds no other label before their own.
QLabel* rotuloDe(TF_ParametrosVendaDetalhe& ed, const QString& controle) {
    return ed.controle(controle)->parentWidget()->findChild<QLabel*>();
}

}  // namespace

// Only describes the tab; the lambdas stored here run later, when the editor calls them. The parts
// refer to each other by text: a column or control name used in a lookup, rule or check has to
// match the one in the field list, and a misspelling is not caught at compile time.
AbaEditor abaRecepcaoProdutos() {
    const QString aba = QStringLiteral("TabSheet15");
    const QString geral = QStringLiteral("tabRecProdutoGeral");
    const QString devolucao = QStringLiteral("tabRecProdutoDevEntradaFisica");
    const QString permissoes = QStringLiteral("tabRecProdutoPermissoes");
    const QString campos = QStringLiteral("GroupBoxCamposSolicitados");

    AbaEditor a;
    a.pagina = aba;
    a.secao = 6;
    a.containers = {
        {.nome = QStringLiteral("PageControl7"), .pai = aba, .tipo = DescritorContainer::Paginas},
        {geral, QStringLiteral("Geral"), QStringLiteral("PageControl7"), DescritorContainer::Pagina},
        {devolucao, QStringLiteral("Devolução Entrada Física"), QStringLiteral("PageControl7"), DescritorContainer::Pagina},
        {permissoes, QStringLiteral("Permissões"), QStringLiteral("PageControl7"), DescritorContainer::Pagina},
        {campos, QStringLiteral("Campos Solicitados"), geral, DescritorContainer::Grupo},
    };
    const auto num = TipoCampo::Numero;
    DescritorCampo tara = marcador(geral, QStringLiteral("Utiliza Tara na Recepção"), QStringLiteral("DBCheckBoxTaraRecepcao"),
                                   QStringLiteral("TARA_RECEPCAO"));
    // This mark is stored as letters and not as numbers, so TARA_RECEPCAO cannot be tested with
    // "== 1" as the other marks are in this code.
    tara.valores = {QStringLiteral("P"), QStringLiteral("B")};
    // Captions and values pair up by position: reusing the shipped pallet is stored as 0 and
    // building a new one as 1.
    DescritorCampo montarPallet = opcoes(devolucao, {}, QStringLiteral("rdgFormaDevolucao"), QStringLiteral("MONTAR_PALLET_DEVOLUCAO"),
                                         {QStringLiteral("Reutiliza Pallet Expedido"), QStringLiteral("Montar Novo Pallet")}, {0, 1}, 2);
    a.campos = {
        campo(geral, QStringLiteral("Layout Testeira"), QStringLiteral("dbLayoutTesteira"), QStringLiteral("ID_LAYOUT_TESTEIRA_RECEPCAO"), num),
        campo(geral, QStringLiteral("Layout Tendal"), QStringLiteral("dbLayoutTendal"), QStringLiteral("ID_LAYOUT_TENDAL_RECEPCAO"), num),
        campo(geral, QStringLiteral("Layout Etiqueta Lote"), QStringLiteral("edtEtiquetaLote"), QStringLiteral("ID_LAYOUT_ETIQUETA_LOTE_RECEP"), num),
        tara,
        marcador(geral, QStringLiteral("Obrigatório informar Ordem de Compra nas Entradas"), QStringLiteral("DBCheckBoxObrigatorioOrdemCompra"),
                 QStringLiteral("OBRIGATORIO_ORDEM_COMPRA")),
        marcador(geral, QStringLiteral("Obrigatório existir Documento Fiscal Cadastrado"), QStringLiteral("DBCheckBoxObrigatorioDocumento"),
                 QStringLiteral("OBRIGATORIO_DOCUMENTO")),
        marcador(geral, QStringLiteral("Utiliza Scanner Serial"), QStringLiteral("DBCheckBoxScannerRecepcao"), QStringLiteral("SCANNER_RECEPCAO")),
        marcador(geral, QStringLiteral("Solicita Placa do Caminhão"), QStringLiteral("DBCheckBoxSolicitaPlacaRecepcao"),
                 QStringLiteral("SOLICITA_PLACA_RECEPCAO")),
        marcador(geral, QStringLiteral("Arredonda Peso das Gancheiras"), QStringLiteral("DBCheckBoxArredondaPesoGancheira"),
                 QStringLiteral("ARREDONDA_PESO_GANCHEIRA")),
        marcador(geral, QStringLiteral("Palletizar automaticamente produtos de Linhas que obrigam Palletização"),
                 QStringLiteral("DbCbPalletizaAutomatico"), QStringLiteral("PALLETIZA_AUTOMATICO_RECEPCAO")),
        campo(geral, QStringLiteral("Pallet"), QStringLiteral("dbPalletRecepcaoPrd"), QStringLiteral("ID_PALLET_RECEPCAO_PRODUTO"), num),
        marcador(geral, QStringLiteral("Utiliza Leitura de Etiqueta de Fornecedor"), QStringLiteral("DBCheckBoxLeituraEtqFornecedor"),
                 QStringLiteral("UTILIZA_LEITURA_ETQ_FORNECEDOR")),
        marcador(geral, QStringLiteral("Utilizar Confirmação de Peso na Transferência de Produtos Tendal"),
                 QStringLiteral("DBCheckBoxConfirmarPesoTransferencia"), QStringLiteral("CONFIRMAR_PESO_TRANSFERENCIA")),
        marcador(geral, QStringLiteral("Solicita Pecuarista na Recepção de Compra de Produtos"),
                 QStringLiteral("DBCheckBoxSolicitaPecuarista"), QStringLiteral("SOLICITA_PECUARISTA_RECEPCAO")),
        marcador(geral, QStringLiteral("Obrigatório Informar Transportadora"), QStringLiteral("DBCheckBoxObrigaTransportadora"),
                 QStringLiteral("OBRIG_INF_TRANSP_RECEPCAO")),
        marcador(geral, QStringLiteral("Validar Documento de acordo com a Consistência Entrada Produto"),
                 QStringLiteral("DBCheckBoxValidaDocumento"), QStringLiteral("VALIDA_DOC_REC_TRANSF_PRODUTO")),
        marcador(geral, QStringLiteral("Utiliza Almoxarifado Padrão"), QStringLiteral("ckbUtilizaAlmoxarifadoPadrao"),
                 QStringLiteral("UTILIZA_ALMOX_PADRAO_RECEPCAO")),
        campo(geral, QStringLiteral("Almoxarifado"), QStringLiteral("edtAlmoxarifadoPadrao"), QStringLiteral("ALMOXARIFADO_PADRAO_RECEPCAO"), num),
        marcador(geral, QStringLiteral("Utiliza Transferência de Produtos Rastreados"), QStringLiteral("DBCheckBoxTransfRastreado"),
                 QStringLiteral("UTILIZA_TRANSF_PROD_RASTREADO")),
        marcador(geral, QStringLiteral("Utlilizar Data Atual no Boletim Ocorrência e não Permiitr Alterar"),
                 QStringLiteral("DbCbDataBoletimOcorrencia"), QStringLiteral("DATA_BOLETIM_OCORRENCIA_ATUAL")),
        marcador(geral, QStringLiteral("Permitir criar e liberar Ordem de Recebimento sem chave de acesso informada"),
                 QStringLiteral("DBCheckBoxLiberarOrSemChave"), QStringLiteral("PERMIT_LIBERAR_OR_SEM_CHAVE_NF")),
        marcador(geral, QStringLiteral("Permitir receber produto com \"Peso Padrão\" por peso livre"),
                 QStringLiteral("DbCbPesoPadrao"), QStringLiteral("PERMITE_REC_PROD_PESO_PADRAO")),
    };
    // Each line yields two fields: a mark for asking the value at reception and a choice for
    // making it mandatory. A new requested field needs only a line here, given that both columns
    // exist.
    const struct {
        const char* caption;
        const char* utiliza;
        const char* obriga;
    } solicitados[] = {
        {"Data Abate", "UTILIZA_DATA_ABATE_RECEPCAO", "OBRIGA_DATA_ABATE_RECEPCAO"},
        {"Data Produção", "UTILIZA_DATA_PRODUCAO_RECEPCAO", "OBRIGA_DATA_PRODUCAO_RECEPCAO"},
        {"Data Validade", "UTILIZA_DATA_VALIDADE_RECEPCAO", "OBRIGA_DATA_VALIDADE_RECEPCAO"},
        {"Número Lote", "UTILIZA_NUMERO_LOTE_RECEPCAO", "OBRIGA_NUMERO_LOTE_RECEPCAO"},
        {"SIF", "SOLICITA_SIF_COMPRA_PRODUTOS", "OBRIGA_SIF_COMPRA_PRODUTOS"},
        {"Qtde Peças", "UTILIZA_QTDE_PECAS_RECEPCAO", "OBRIGA_QTDE_PECAS_RECEPCAO"},
    };
    for (const auto& s : solicitados) {
        // The control names come from the columns: the line "SIF" gives
        // chkSOLICITA_SIF_COMPRA_PRODUTOS and rdgOBRIGA_SIF_COMPRA_PRODUTOS. Column names are
        // plain ASCII, while the captions have accents and must be read as UTF-8.
        const QString utiliza = QString::fromLatin1(s.utiliza), obriga = QString::fromLatin1(s.obriga);
        a.campos += marcador(campos, QString::fromUtf8(s.caption), QStringLiteral("chk") + utiliza, utiliza);
        // "Sim" is stored as 1 and "Não" as 0, the value that the save step at the end of this
        // function forces when the field is not in use.
        a.campos += opcoes(campos, QStringLiteral("Obrigatório"), QStringLiteral("rdg") + obriga, obriga,
                           {QStringLiteral("Sim"), QStringLiteral("Não")}, {1, 0}, 2);
    }
    a.campos += {
        campo(devolucao, QStringLiteral("Almoxarifado"), QStringLiteral("DBEdit49"), QStringLiteral("ALMOXARIFADO_DEVOLUCAO"), num),
        marcador(devolucao, QStringLiteral("Utiliza Forma Devolução Pallet"), QStringLiteral("chbFormaDevolucao"),
                 QStringLiteral("FORMA_DEVOLUCAO_PALLET")),
        montarPallet,
        marcador(devolucao, QStringLiteral("Ativa Bloqueio Automático de Etiquetas Recepcionadas por Devolução"),
                 QStringLiteral("CkB_AtivaBloqueioAutomaticoEtiquetas"), QStringLiteral("ATIVA_BLOQUEIO_DEVOLUCAO")),
        campo(devolucao, QStringLiteral("Setor Responsável"), QStringLiteral("Edit_CodigoSetor"), QStringLiteral("CODIGO_SETOR")),
        campo(devolucao, QStringLiteral("Motivo Bloqueio"), QStringLiteral("Edt_CodigoMotivoBloqueio"),
              QStringLiteral("CODIGO_MOTIVO_BLOQUEIO")),
        marcador(permissoes, QStringLiteral("Utiliza Controle de Vida do Produto"), QStringLiteral("DBCheckBoxControleVida"),
                 QStringLiteral("UTILIZA_CONTROLE_VIDA_RECEP")),
    };

    // The description is left empty because a pallet has none, and the handler replaces the strict
    // exit with a mere warning.
    DescritorLookup pallet = lookup(QStringLiteral("ID_PALLET_RECEPCAO_PRODUTO"), QStringLiteral("dbPalletRecepcaoPrd"),
                                    QStringLiteral("btnPsqPallet"), {}, kPallets, kIniciado);
    pallet.tratador = dbPalletRecepcaoPrdExit;
    // The two warehouses differ on purpose: the default one for reception is searched and checked
    // within the company, the one for returns over all companies.
    a.lookups = {
        layout(QStringLiteral("ID_LAYOUT_TESTEIRA_RECEPCAO"), QStringLiteral("dbLayoutTesteira"), QStringLiteral("bPsqdbLayoutTesteira"),
               QStringLiteral("DESCRICAO_LAYOUT_TST_RECEPCAO")),
        layout(QStringLiteral("ID_LAYOUT_TENDAL_RECEPCAO"), QStringLiteral("dbLayoutTendal"), QStringLiteral("bPsqLayoutTendal"),
               QStringLiteral("DESCRICAO_LAYOUT_TND_RECEPCAO")),
        layout(QStringLiteral("ID_LAYOUT_ETIQUETA_LOTE_RECEP"), QStringLiteral("edtEtiquetaLote"), QStringLiteral("btnEtiquetaLote"),
               QStringLiteral("DESC_LAYOUT_ETQ_LOTE_RECEP")),
        pallet,
        almoxarifado(QStringLiteral("ALMOXARIFADO_PADRAO_RECEPCAO"), QStringLiteral("edtAlmoxarifadoPadrao"),
                     QStringLiteral("btnAlmoxarifadoPadrao"), QStringLiteral("DESCRICAO_ALMOX_DEFAULT"), kAlmoxarifadosEmpresa,
                     QStringLiteral("CODIGO_EMPRESA = :EMPRESA")),
        almoxarifado(QStringLiteral("ALMOXARIFADO_DEVOLUCAO"), QStringLiteral("DBEdit49"), QStringLiteral("SpeedButton37"),
                     QStringLiteral("NOME_ALMOXARIFADO_DEVOLUCAO"), kAlmoxarifados, {}),
        codigoBloqueio(QStringLiteral("CODIGO_SETOR"), QStringLiteral("Edit_CodigoSetor"), QStringLiteral("SpB_SetorResponsavel"),
                       kSetores, setor),
        codigoBloqueio(QStringLiteral("CODIGO_MOTIVO_BLOQUEIO"), QStringLiteral("Edt_CodigoMotivoBloqueio"),
                       QStringLiteral("SpB_MotivoBloqueio"), kMotivos, motivo),
    };

    // Makes a rule test from a column name. The name is copied into a QString held by the lambda,
    // so the test does not depend on the pointer passed in.
    const auto colunaUm = [](const char* coluna) {
        return [c = QString::fromLatin1(coluna)](TF_ParametrosVendaDetalhe& ed) {
            return ed.linha().FieldByName(c).AsInteger() == 1;
        };
    };
    // The first two rules read the row's column, the last two the check box itself.
    // "HabilitaBloqueioDevolucao" has no motor because its box has a click handler of its own,
    // which applies the rule and then also updates the memo and its text.
    a.regras = {
        {.nome = QStringLiteral("HabilitaPalletRecepcao"),
         .motor = QStringLiteral("DbCbPalletizaAutomatico"),
         .teste = colunaUm("PALLETIZA_AUTOMATICO_RECEPCAO"),
         .alvos = {QStringLiteral("lblPallet"), QStringLiteral("dbPalletRecepcaoPrd"), QStringLiteral("btnPsqPallet")}},
        {.nome = QStringLiteral("HabilitaAlmoxarifadoPadraoRecepcao"),
         .motor = QStringLiteral("ckbUtilizaAlmoxarifadoPadrao"),
         .teste = colunaUm("UTILIZA_ALMOX_PADRAO_RECEPCAO"),
         .alvos = {QStringLiteral("lblAlmoxarifadoPadrao"), QStringLiteral("edtAlmoxarifadoPadrao"),
                   QStringLiteral("btnAlmoxarifadoPadrao")},
         .limpa = {QStringLiteral("ALMOXARIFADO_PADRAO_RECEPCAO"), QStringLiteral("DESCRICAO_ALMOX_DEFAULT")}},
        {.nome = QStringLiteral("chbFormaDevolucao"),
         .motor = QStringLiteral("chbFormaDevolucao"),
         .teste = [](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(QStringLiteral("chbFormaDevolucao")); },
         .alvos = {QStringLiteral("rdgFormaDevolucao")}},
        {.nome = QStringLiteral("HabilitaBloqueioDevolucao"),
         .teste = [](TF_ParametrosVendaDetalhe& ed) { return ed.marcado(QStringLiteral("CkB_AtivaBloqueioAutomaticoEtiquetas")); },
         .alvos = {QStringLiteral("Edit_CodigoSetor"), QStringLiteral("Edt_CodigoMotivoBloqueio"),
                   QStringLiteral("SpB_SetorResponsavel"), QStringLiteral("SpB_MotivoBloqueio")},
         .cores = true},
    };

    a.monta = [](TF_ParametrosVendaDetalhe& ed) {
        // The rules name these two labels as targets, but the fields are created without such
        // names. They are given here, so the controls must exist by now and the rules must be
        // applied later.
        rotuloDe(ed, QStringLiteral("dbPalletRecepcaoPrd"))->setObjectName(QStringLiteral("lblPallet"));
        rotuloDe(ed, QStringLiteral("edtAlmoxarifadoPadrao"))->setObjectName(QStringLiteral("lblAlmoxarifadoPadrao"));
        // Connected to clicked and not to toggled, since a box set by code does not emit clicked.
        // Clicks while the editor is loading are ignored too, so showing a row never writes the
        // default observation.
        QObject::connect(ed.controle<QAbstractButton>(QStringLiteral("CkB_AtivaBloqueioAutomaticoEtiquetas")),
                         &QAbstractButton::clicked, &ed, platform::ui::guarded(&ed, [&ed](bool marcado) {
                             if (!ed.carregando())
                                 CkB_AtivaBloqueioAutomaticoEtiquetasClick(ed, marcado);
                         }));
        // The observation memo on the list's second view of the row.
        QWidget* paginaDevolucao = ed.controle(QStringLiteral("tabRecProdutoDevEntradaFisica"));
        // The memo is built by hand and not listed among the fields, because it is bound to
        // another dataset than the editor's row.
        auto* linha = new QWidget(paginaDevolucao);
        auto* v = new QVBoxLayout(linha);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new QLabel(QStringLiteral("Observação"), linha));
        auto* memo = new platform::ui::DataMemo(linha);
        // habilitaObservacao and the save check find the memo by this name.
        memo->setObjectName(QStringLiteral("Memo_ObservacaoBloqueioEtiquetas"));
        v->addWidget(memo);
        qobject_cast<QVBoxLayout*>(paginaDevolucao->layout())->addWidget(linha);
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
            // Setting the text emits textChanged again, and the strict comparison ends the
            // repetition. A paste that makes 405 characters is cut to 400; the second pass finds
            // 400 > 400 false and stops.
            if (memo->toPlainText().size() > kTamanhoObservacao)
                memo->setPlainText(memo->toPlainText().left(kTamanhoObservacao));
        });
        montaPermissoes(ed);
        if (auto* lista = qobject_cast<TF_ParametrosVenda*>(ed.parent())) {
            // The dataset is a member of the list window; the editor only borrows its address.
            // With any other parent it is not registered, the memo stays unbound and the
            // observation functions return early.
            ed.outrosDatasets.insert(kObservacao, &lista->Q_ObservacaoBloqueioDevolucao);
            memo->setDataSource(&lista->Q_ObservacaoBloqueioDevolucao, QStringLiteral("OBSERVACAO"));
        }
    };

    a.formShow = {
        {1, reabreObservacao},
        {13, [](TF_ParametrosVendaDetalhe& ed) {
             ed.aplica(QStringLiteral("HabilitaPalletRecepcao"));
             ed.aplica(QStringLiteral("HabilitaAlmoxarifadoPadraoRecepcao"));
         }},
        {17, [](TF_ParametrosVendaDetalhe& ed) { ed.aplica(QStringLiteral("chbFormaDevolucao")); }},
        {28, [](TF_ParametrosVendaDetalhe& ed) {
             // On show the state comes from the row and is passed to the rule explicitly. The rule
             // goes before the memo, as the memo copies the colour of the sector edit.
             const bool ligado = ed.linha().FieldByName(QStringLiteral("ATIVA_BLOQUEIO_DEVOLUCAO")).AsInteger() == 1;
             ed.aplica(QStringLiteral("HabilitaBloqueioDevolucao"), ligado);
             habilitaObservacao(ed, ligado);
         }},
    };
    a.grava = {
        // A stored row's observation is written, and stays in edit.
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             // A new row's text is in Insert and is passed over here; it has to wait for
             // gravaObservacaoPendente. Returning to Edit keeps the memo writable and lets
             // postaObservacao recognise the dataset as pending.
             Query* q = observacao(ed);
             if (q && q->State() == platform::db::DataSetState::Edit) {
                 q->Post();
                 q->Edit();
             }
         }},
        {10, [](TF_ParametrosVendaDetalhe& ed) {
             // The order matters: the first call turns a held text into an edit of the stored row,
             // and the second posts only datasets in Edit. Swapped, the text of a new row would be
             // left unposted.
             gravaObservacaoPendente(ed);
             postaObservacao(ed);
         }},
    };
    // Leaves the shared dataset closed and with no edit pending, since it belongs to the list and
    // outlives the editor.
    a.aoFechar = [](TF_ParametrosVendaDetalhe& ed, bool respondeuNao) {
        Query* q = observacao(ed);
        if (!q)
            return;
        // The answer "no" discards a pending edit as well as the unposted row of a new record;
        // nothing is written.
        if (respondeuNao) {
            if (editando(*q))
                q->Cancel();
        } else {
            // Otherwise a text still held for a new row is first moved to the stored one, then
            // whatever is in Edit is posted directly, without the separate transaction of
            // postaObservacao.
            gravaObservacaoPendente(ed);
            if (q->State() == platform::db::DataSetState::Edit)
                q->Post();
        }
        q->Close();
    };

    // Checks and adjustments run on save; they work on the EditorContext and not on the window
    // class.
    a.gravacao = {
        {9, [](EditorContext& ctx) {
             // A lot number or expiry date that is not asked for cannot be mandatory. With UTILIZA
             // at 0 and OBRIGA still at 1 from an earlier choice, OBRIGA is saved as 0; with
             // UTILIZA at 1 the choice is left as it is.
             if (ctx.campo(QStringLiteral("UTILIZA_NUMERO_LOTE_RECEPCAO")).AsInteger() == 0)
                 ctx.campo(QStringLiteral("OBRIGA_NUMERO_LOTE_RECEPCAO")).setValue(0);
             if (ctx.campo(QStringLiteral("UTILIZA_DATA_VALIDADE_RECEPCAO")).AsInteger() == 0)
                 ctx.campo(QStringLiteral("OBRIGA_DATA_VALIDADE_RECEPCAO")).setValue(0);
         }},
        {22, layoutRecepcao(QStringLiteral("ID_LAYOUT_TESTEIRA_RECEPCAO"), QStringLiteral("dbLayoutTesteira"),
                            QStringLiteral("Layout Testeira"))},
        {22, layoutRecepcao(QStringLiteral("ID_LAYOUT_TENDAL_RECEPCAO"), QStringLiteral("dbLayoutTendal"),
                            QStringLiteral("Layout Tendal"))},
        {27, verificaAlmoxarifadoPadrao},
        {46, verificaBloqueioDevolucao},
    };
    return a;
}
