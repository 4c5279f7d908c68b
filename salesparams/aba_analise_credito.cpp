// Sub-tab "Análise Crédito" of "Crédito e Cobrança": who may request and approve credit limits,
// the approval levels (value ranges common to every company) with their authorised users, how
// manual unblocking is approved, and the copy of these rules to the company's branches. The three
// lists are written as soon as a row is posted or deleted, outside the parameter row's save.
#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "abas_editor.h"
#include "biblioteca_xe.h"
#include "listas_detalhe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"
#include "text/number_format.h"
#include "ui/band_header.h"
#include "ui/handler_guard.h"
#include "ui/item_roles.h"
#include "ui/query_grid_model.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <tuple>

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::Button;
using platform::ui::ColumnEditor;
using platform::ui::dialogs;
using platform::ui::MessageKind;

namespace {

const QString kPagina = QStringLiteral("tbsAnaliseCredito");
// These names are the keys under which the editor hands out the three lists; analise(), alcadas()
// and usuarios() look them up on each call.
const QString kAnalise = QStringLiteral("Q_AnaliseCredito");
const QString kAlcadas = QStringLiteral("Qr_Alcada_Limite_Credito");
const QString kUsuarios = QStringLiteral("Qr_Alcada_Limite_Credito_Usuario");
// The rule is registered in abaAnaliseCredito() and applied in EvAtivaAnaliseCreditoChange() under
// this one name.
const QString kRegra = QStringLiteral("chkAtivarControleAnaliseClick");

constexpr auto kPermissoes = R"(SELECT *
  FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY ID_PERMISSAO_CREDITO)";

// Offers database users with an employee record who have no permission row in this company.
// DISTINCT merges a user who has several employee records. :EMPRESA is set on the search form's
// query before it opens.
constexpr auto kUsuariosSemPermissao = R"(SELECT DISTINCT U.USERNAME AS "Usuário"
  FROM ALL_USERS U
 INNER JOIN TARVO_RH.FUNCIONARIO F ON F.USERNAME = U.USERNAME
 WHERE NOT EXISTS (SELECT 1 FROM TARVO_VEN.PERMISSAO_ANALISE_CREDITO P
                    WHERE P.USUARIO = U.USERNAME
                      AND P.CODIGO_EMPRESA = :EMPRESA)
 ORDER BY U.USERNAME)";

constexpr auto kFaixas = R"(SELECT ID_ALCADA_LIMITE_CREDITO, VALOR_INICIAL, VALOR_FINAL
  FROM TARVO_VEN.ALCADA_LIMITE_CREDITO
 ORDER BY VALOR_INICIAL)";

// The parameter is bound each time the list opens. Without a level it is null, and a comparison
// with null matches no row, so the list opens empty.
constexpr auto kUsuariosDaFaixa = R"(SELECT ID_ALCADA_LIMITE_CREDITO_USUAR, ID_ALCADA_LIMITE_CREDITO, USUARIO, OPERACAO
  FROM TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO
 WHERE ID_ALCADA_LIMITE_CREDITO = :ID_ALCADA_LIMITE_CREDITO
 ORDER BY USUARIO)";

// Bounds inclusive: another level holding either new bound, or lying inside the new range.
constexpr auto kFaixaSobreposta = R"(SELECT 1
  FROM TARVO_VEN.ALCADA_LIMITE_CREDITO
 WHERE ID_ALCADA_LIMITE_CREDITO <> :ID_ALCADA_LIMITE_CREDITO
   AND ((:VALOR_INICIAL BETWEEN VALOR_INICIAL AND VALOR_FINAL)
     OR (:VALOR_FINAL BETWEEN VALOR_INICIAL AND VALOR_FINAL)
     OR (VALOR_INICIAL BETWEEN :VALOR_INICIAL AND :VALOR_FINAL)
     OR (VALOR_FINAL BETWEEN :VALOR_INICIAL AND :VALOR_FINAL)))";

// The user must exist in the database and have an employee record with a name; upper and lower
// case do not matter.
constexpr auto kUsuarioCadastrado = R"(SELECT 1
  FROM ALL_USERS U
 INNER JOIN TARVO_RH.FUNCIONARIO F ON F.USERNAME = U.USERNAME
 WHERE F.NOME IS NOT NULL
   AND UPPER(U.USERNAME) = UPPER(:USUARIO))";

// The last condition leaves out the row being checked, so posting an existing row again does not
// clash with itself.
constexpr auto kUsuarioNaFaixa = R"(SELECT 1
  FROM TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO
 WHERE UPPER(USUARIO) = UPPER(:USUARIO)
   AND ID_ALCADA_LIMITE_CREDITO = :ID_ALCADA_LIMITE_CREDITO
   AND ID_ALCADA_LIMITE_CREDITO_USUAR <> :ID_ALCADA_LIMITE_CREDITO_USUAR)";

// Offers only users that ValidaUsuarioAlcada would accept as registered: an employee name is
// required here too. Those already in the level are left out.
constexpr auto kUsuariosForaDaFaixa = R"(SELECT DISTINCT U.USERNAME AS "Usuário", F.NOME AS "Nome"
  FROM ALL_USERS U
 INNER JOIN TARVO_RH.FUNCIONARIO F ON F.USERNAME = U.USERNAME
 WHERE F.NOME IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO A
                    WHERE A.USUARIO = U.USERNAME
                      AND A.ID_ALCADA_LIMITE_CREDITO = :ID_ALCADA_LIMITE_CREDITO)
 ORDER BY U.USERNAME)";

// The COMMIT is part of the block, so the copied rules are permanent when the call returns. The
// four parameter names must match those bound in CopiaRegrasAnaliseCredito.
constexpr auto kCopiaRegras =
    "BEGIN TARVO_VEN.PKG_ALCADA_LIMITE_CREDITO.COPIAR_REGRAS_ANALISE_CREDITO(:P_CODIGO_EMPRESA,:P_ALCADA_APROVAR_AVFINANCEIRA,"
    ":P_APROVAR_DESBLOQUEIO_INATIVOS,:P_APROVAR_DESBLOQ_INADIMPLENTE); COMMIT; END;";

// Each pair is the stored letter and its label; a new user row starts with "A".
const QList<QPair<QVariant, QString>> kTiposOperacao{{QStringLiteral("A"), QStringLiteral("Aprovação")},
                                                     {QStringLiteral("V"), QStringLiteral("Visto")}};

// "S" right after a user check showed its message, so that the grid's check of the same typed
// value does not show it again.
QString vMensagemUsuarioAlcadaExibida = QStringLiteral("N");

bool editando(const Query& q) { return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert; }
// A closed list counts as empty, so callers can test one condition before touching the current
// row.
bool vazio(const Query& q) { return !q.Active() || q.IsEmpty(); }

Query& analise(TF_ParametrosVendaDetalhe& ed) { return ed.detalhe(kAnalise); }
Query& alcadas(TF_ParametrosVendaDetalhe& ed) { return ed.detalhe(kAlcadas); }
Query& usuarios(TF_ParametrosVendaDetalhe& ed) { return ed.detalhe(kUsuarios); }

// A value as the level messages show it: "5000,01".
QString valor(const platform::db::Field& f) { return platform::text::formatFloatPlain(f.AsFloat()); }

// Throws after the message, so a BeforePost handler that calls it leaves the row unposted, and no
// caller continues past it.
[[noreturn]] void recusa(const QString& mensagem) {
    dialogs().warning(mensagem);
    throw platform::Abort();
}

// A level or user posted while the parameter row is edited saves the row first, with the
// editor's own checks, and puts it back into edit.
void gravaLinhaEmEdicao(TF_ParametrosVendaDetalhe& ed) {
    // Nothing is saved while the parameter row is only being viewed, nor while it is a new row.
    if (ed.linha().State() != DataSetState::Edit)
        return;
    ed.Grava();
    ed.Altera();
}

// The two ways of approving exclude each other. With value 1 the levels panel appears and the
// "Aprovar" column of the permissions grid is hidden; with another value it is the reverse.
void MostraAlcadasAprovacao(TF_ParametrosVendaDetalhe& ed, int valorAlcada) {
    const bool visivel = valorAlcada == 1;
    ed.controle(QStringLiteral("Pn_AlcadaParaAprovacao"))->setVisible(visivel);
    auto* grade = ed.controle<QTableView>(QStringLiteral("grdAnaliseCredito"));
    auto* modelo = qobject_cast<platform::ui::QueryGridModel*>(grade->model());
    modelo->setHidden(QStringLiteral("APROVAR_CREDITO"), visivel);
    Query& faixas = alcadas(ed);
    // Closing first makes each call read the levels again, and it also closes the users list
    // through the levels' AfterClose. When levels are not used both lists stay closed.
    faixas.Close();
    if (visivel)
        faixas.Open();
}

// A ticked control still counts as inactive while the editor is read-only, so the rule cannot
// enable the targets there.
bool controleAtivo(TF_ParametrosVendaDetalhe& ed, bool marcado) { return marcado && !ed.somenteLeitura(); }

void EvAtivaAnaliseCreditoChange(TF_ParametrosVendaDetalhe& ed) {
    // The tab signal comes for each sub-tab, and the levels need to be read only when this page is
    // the one in front.
    if (ed.controle<QTabWidget>(QStringLiteral("pgCreditoCobranca"))->currentWidget() != ed.controle(kPagina))
        return;
    // The values come from the parameter row rather than from the controls.
    const auto coluna = [&ed](const char* nome) { return ed.linha().FieldByName(QString::fromLatin1(nome)).AsInteger(); };
    MostraAlcadasAprovacao(ed, int(coluna("ALCADA_APROVAR_AVFINANCEIRA")));
    ed.aplica(kRegra, controleAtivo(ed, coluna("ATIVAR_CONTROLE_ANALI_CREDITO") == 1));
}

// ---- Users who may request and approve credit.

void btnAdicionaAnaliseCreditoClick(TF_ParametrosVendaDetalhe& ed) {
    // The parameter has to be set before Open(), which runs the search that uses it.
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("EMPRESA"), ed.empresa());
    const QVariant usuario = F_PesquisaGlobalXE->Open(QString::fromUtf8(kUsuariosSemPermissao), 1, 1, 1, pgWordSearch, {});
    if (usuario.isNull())
        return;
    Query& q = analise(ed);
    // The search leaves out users stored in the table, but the open list may hold a row that the
    // search did not exclude. The loop compares with each loaded row and stops with a message
    // before anything is appended.
    for (int r = 0; q.Active() && r < q.RecordCount(); ++r)
        if (q.value(r, q.FieldIndex(QStringLiteral("USUARIO"))).toString() == usuario.toString()) {
            dialogs().message(MessageKind::Information, mensagens::UsuarioJaSelecionado, {Button::Ok});
            return;
        }
    // Append() runs the AfterInsert handler, which fills the key, the company and both flags.
    // Post() then runs AfterPost, which writes the row immediately.
    q.Append();
    q.FieldByName(QStringLiteral("USUARIO")).setValue(usuario);
    q.Post();
}

void EvExcluirAnaliseCredityoClick(TF_ParametrosVendaDetalhe& ed) {
    Query& q = analise(ed);
    if (vazio(q))
        return;
    // ExcluiRegistro works here on a list that is not the editor's main table. The guard puts
    // MainTable back on every way out, an exception included.
    Query* principal = ed.MainTable;
    const auto restaura = qScopeGuard([&ed, principal] { ed.MainTable = principal; });
    ed.ExcluiRegistro(q, true);
}

// ---- Levels and their users.

void Qr_Alcada_Limite_CreditoBeforePost(TF_ParametrosVendaDetalhe& ed, Query& q) {
    // The checks run from cheap to costly: missing values, then their order, then the query for
    // overlaps. Each refusal throws, so the later steps can rely on two values in the right order.
    const auto inicial = q.FieldByName(QStringLiteral("VALOR_INICIAL"));
    const auto final_ = q.FieldByName(QStringLiteral("VALOR_FINAL"));
    if (inicial.IsNull())
        recusa(mensagens::ValorInicialObrigatorio);
    if (final_.IsNull())
        recusa(mensagens::ValorFinalObrigatorio);
    // Equal bounds pass, giving a level for a single value: 1000 to 1000 is accepted, 5000 to 1000
    // is refused.
    if (inicial.AsFloat() > final_.AsFloat())
        recusa(mensagens::ValorFinalMenor.arg(valor(final_), valor(inicial)));
    // ValidaFaixaAlcada
    const QVariant sobreposta = ed.sessao().scalar(
        QString::fromUtf8(kFaixaSobreposta),
        {{QStringLiteral("ID_ALCADA_LIMITE_CREDITO"), q.FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO")).Value()},
         {QStringLiteral("VALOR_INICIAL"), inicial.Value()},
         {QStringLiteral("VALOR_FINAL"), final_.Value()}});
    // A valid result means that a row was found. With a stored level of 0 to 1000, a new one of
    // 1000 to 2000 is refused because both contain 1000, while 1000.01 to 2000 passes. The level's
    // own key is left out, so changing its bounds does not clash with its stored range.
    if (sobreposta.isValid())
        recusa(mensagens::FaixaJaCadastrada);
    // This comes last so that a refused level does not cause the parameter row to be saved.
    gravaLinhaEmEdicao(ed);
}

// Checks that the user is registered and then that the current level does not hold the name
// already. Both lists must stand on the rows concerned, since the keys are read from their current
// rows. An empty name passes here; it is refused when the row is posted.
void ValidaUsuarioAlcada(TF_ParametrosVendaDetalhe& ed, const QString& usuario) {
    if (usuario.isEmpty())
        return;
    const auto falha = [](const QString& mensagem) {
        dialogs().warning(mensagem);
        // Set after the message and before the throw, so the next validation of the same text
        // finds "S" and stays silent.
        vMensagemUsuarioAlcadaExibida = QStringLiteral("S");
        throw platform::Abort();
    };
    if (!ed.sessao().scalar(QString::fromUtf8(kUsuarioCadastrado), {{QStringLiteral("USUARIO"), usuario}}).isValid())
        falha(mensagens::UsuarioNaoCadastrado);
    Query& faixas = alcadas(ed);
    const QVariant outro = ed.sessao().scalar(
        QString::fromUtf8(kUsuarioNaFaixa),
        {{QStringLiteral("USUARIO"), usuario},
         {QStringLiteral("ID_ALCADA_LIMITE_CREDITO"), faixas.FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO")).Value()},
         {QStringLiteral("ID_ALCADA_LIMITE_CREDITO_USUAR"),
          usuarios(ed).FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO_USUAR")).Value()}});
    if (outro.isValid())
        falha(mensagens::UsuarioJaNaFaixa.arg(usuario, valor(faixas.FieldByName(QStringLiteral("VALOR_INICIAL"))),
                                              valor(faixas.FieldByName(QStringLiteral("VALOR_FINAL")))));
}

// Covers every post of a user row, whether it comes from typing, from the search or from saving
// the editor. The parameter row is saved last, once nothing more can be refused by these checks.
void Qr_Alcada_Limite_Credito_UsuarioBeforePost(TF_ParametrosVendaDetalhe& ed, Query& q) {
    const QString usuario = q.FieldByName(QStringLiteral("USUARIO")).AsString();
    if (usuario.isEmpty())
        recusa(mensagens::UsuarioObrigatorio);
    if (q.FieldByName(QStringLiteral("OPERACAO")).AsString().isEmpty())
        recusa(mensagens::OperacaoObrigatoria);
    ValidaUsuarioAlcada(ed, usuario);
    gravaLinhaEmEdicao(ed);
}

// A user typed in the grid: checked once per value (the flag), then written and the row posted.
void View_UsuarioAutorizadosUSUARIOPropertiesValidate(TF_ParametrosVendaDetalhe& ed, const QString& digitado) {
    Query& q = usuarios(ed);
    // The field can be written only in an editing state, so a row merely being viewed is put into
    // edit first.
    if (q.State() == DataSetState::Browse)
        q.Edit();
    // Names are stored in upper case: "user1" becomes "USER1".
    const QString usuario = digitado.toUpper();
    // With "N" the name is checked, written and posted; a failed check throws before the field is
    // written. With "S" the message for this text has already been shown, so the name is only
    // written and the row stays open. The later post checks it again in BeforePost.
    const bool valida = vMensagemUsuarioAlcadaExibida == QLatin1String("N");
    if (valida && !usuario.isEmpty())
        ValidaUsuarioAlcada(ed, usuario);
    q.FieldByName(QStringLiteral("USUARIO")).setValue(usuario);
    if (valida)
        q.Post();
}

void IncluiUsuarioAlcada(TF_ParametrosVendaDetalhe& ed) {
    Query& q = usuarios(ed);
    // A row already being edited or inserted receives the chosen user itself. Otherwise a new one
    // is appended, and BeforeInsert first posts a level that is still new; that is why the level's
    // key is read only afterwards.
    if (q.State() == DataSetState::Browse)
        q.Append();
    F_PesquisaGlobalXE->Query.setParam(QStringLiteral("ID_ALCADA_LIMITE_CREDITO"),
                                       alcadas(ed).FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO")).Value());
    const QVariant usuario = F_PesquisaGlobalXE->Open(QString::fromUtf8(kUsuariosForaDaFaixa), 1, 1, 1, pgWordSearch, {});
    if (usuario.isNull()) {
        // Cancelling the search drops the row appended above, so no user row without a name is
        // left behind.
        q.Cancel();
        return;
    }
    q.FieldByName(QStringLiteral("USUARIO")).setValue(usuario);
    q.Post();
}

// Asks, deletes the current row, writes the deletion and reads the list again.
void excluiLinha(Query& q) {
    if (vazio(q))
        return;
    // Any answer other than Yes leaves the row alone.
    if (dialogs().message(MessageKind::Confirmation, mensagens::DesejaExcluir, {Button::Yes, Button::No}) != Button::Yes)
        return;
    q.Delete();
    // The deletion is written before the list is reopened, because reopening reads the rows from
    // the database. For the levels, reopening also reloads the users of the level that becomes
    // current.
    aplicaAgora(q);
    q.Close();
    q.Open();
}

void MenuItem4Click(TF_ParametrosVendaDetalhe& ed) {
    // The levels are closed while approval by level is not in use, and a closed list cannot take a
    // row.
    if (alcadas(ed).Active())
        alcadas(ed).Insert();
}

void MenuItem5Click(TF_ParametrosVendaDetalhe& ed) {
    if (!vazio(alcadas(ed)))
        alcadas(ed).Edit();
}

// A level can be deleted only when its users list is empty. That list follows the current level
// through AfterScroll, so the test concerns the level about to be deleted. The refusal comes
// before any question to the user.
void MenuItem6Click(TF_ParametrosVendaDetalhe& ed) {
    if (!vazio(usuarios(ed)))
        recusa(mensagens::FaixaComUsuarios);
    excluiLinha(alcadas(ed));
}

void MenuItem7Click(TF_ParametrosVendaDetalhe& ed) {
    // A user row needs the key of a level, so the search does not open when there is none.
    if (vazio(alcadas(ed)))
        recusa(mensagens::SemFaixaAlcada);
    IncluiUsuarioAlcada(ed);
}

void MenuItem9Click(TF_ParametrosVendaDetalhe& ed) { excluiLinha(usuarios(ed)); }

// The search button of the "Usuário" cell: the menu's search, without its check for a level (a
// users grid with a cell always has one).
void View_UsuarioAutorizadosUSUARIOPropertiesButtonClick(TF_ParametrosVendaDetalhe& ed) { IncluiUsuarioAlcada(ed); }

// ---- A levels grid that grows: moving down past its last row starts a new level; a new level
// still without values is dropped when left, as a list drops a row nobody wrote.

bool faixaNovaVazia(Query& q) {
    // Only the two values are tested. The key does not count, because AfterInsert fills it as soon
    // as the level is created.
    return q.State() == DataSetState::Insert && q.FieldByName(QStringLiteral("VALOR_INICIAL")).IsNull() &&
           q.FieldByName(QStringLiteral("VALOR_FINAL")).IsNull();
}

// Returns whether a level was dropped, which the key handler uses to decide if it must select a
// row and consume the key.
bool descartaFaixaVazia(Query& q) {
    if (!faixaNovaVazia(q))
        return false;
    q.Cancel();
    return true;
}

// Watches the levels grid from outside, without deriving from the view. The grid is its parent and
// so deletes it.
class GradeFaixas : public QObject {
public:
    GradeFaixas(TF_ParametrosVendaDetalhe& ed, QTableView* grade) : QObject(grade), ed_(ed), grade_(grade) {
        // Keys arrive at the grid and mouse presses at its viewport, so both objects need the
        // filter.
        grade->installEventFilter(this);
        grade->viewport()->installEventFilter(this);
    }

protected:
    // Only a handled key is consumed. A click is passed on even after a blank level was dropped,
    // so the grid still selects the clicked row.
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        // Only keys and clicks: other events also come while the editor is being destroyed.
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::MouseButtonPress)
            return false;
        if (ed_.somenteLeitura() || !grade_->isEnabled())
            return false;
        Query& q = alcadas(ed_);
        if (!q.Active())
            return false;
        bool tratou = false;
        if (alvo == grade_ && evento->type() == QEvent::KeyPress)
            platform::ui::runGuarded(grade_, [&] { tratou = tecla(q, *static_cast<QKeyEvent*>(evento)); });
        else if (alvo == grade_->viewport() && evento->type() == QEvent::MouseButtonPress) {
            // A click on another row leaves the new level: one without values goes away first.
            const int linha = platform::ui::QueryGridModel::queryRowOf(
                grade_->indexAt(static_cast<QMouseEvent*>(evento)->position().toPoint()));
            // A click inside the new level's own row keeps it, so the user can move between its
            // two value cells.
            if (linha != q.row())
                platform::ui::runGuarded(grade_, [&] { descartaFaixaVazia(q); });
        }
        return tratou;
    }

private:
    bool tecla(Query& q, const QKeyEvent& k) {
        // Arrow keys of the numeric keypad carry KeypadModifier and are accepted. Combinations
        // with Shift, Ctrl or Alt are left to the grid.
        if (k.modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (k.key()) {
        case Qt::Key_Down:
            // With three levels, Down on rows 0 and 1 is normal movement, and on row 2 it appends
            // a fourth. With an empty list the comparison is against -1, so Down starts the first
            // level.
            if (q.row() < q.RecordCount() - 1)
                return false;
            // On a new level that is still blank a further Down adds nothing, but the key is
            // consumed all the same.
            if (!faixaNovaVazia(q)) {
                q.Append();
                // The dataset already stands on the new row; the grid's selection has to be moved
                // to it.
                platform::ui::setCurrentQueryRow(*grade_, q.row());
            }
            return true;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Escape:
            // When there is no blank level to drop, the key keeps its usual meaning in the grid.
            // Otherwise the grid is moved to the row on which the dataset stands after the
            // cancellation, and the key is used up.
            if (!descartaFaixaVazia(q))
                return false;
            platform::ui::setCurrentQueryRow(*grade_, q.row());
            return true;
        default:
            return false;
        }
    }

    TF_ParametrosVendaDetalhe& ed_;
    QTableView* grade_;
};

// ---- Copiar Regras.

void CopiaRegrasAnaliseCredito(TF_ParametrosVendaDetalhe& ed) {
    platform::db::Session& s = ed.sessao();
    // The three rule values are taken from the parameter row as it stands, which is why the
    // button's handler saves that row first.
    const auto coluna = [&ed](const char* nome) { return ed.linha().FieldByName(QString::fromLatin1(nome)).Value(); };
    try {
        // The block commits: it never runs inside a transaction it would end.
        if (s.inTransaction())
            throw platform::Error(QStringLiteral("Já existe uma transação em andamento."));
        s.execute(QString::fromUtf8(kCopiaRegras),
                  {{QStringLiteral("P_CODIGO_EMPRESA"), ed.empresa()},
                   {QStringLiteral("P_ALCADA_APROVAR_AVFINANCEIRA"), coluna("ALCADA_APROVAR_AVFINANCEIRA")},
                   {QStringLiteral("P_APROVAR_DESBLOQUEIO_INATIVOS"), coluna("APROVAR_DESBLOQUEIO_INATIVOS")},
                   {QStringLiteral("P_APROVAR_DESBLOQ_INADIMPLENTE"), coluna("APROVAR_DESBLOQ_INADIMPLENTE")}});
    } catch (const platform::Error& e) {
        // An open transaction raises its error inside the try block, so it is reported in the same
        // way as a failure of the package. The return skips the success message.
        dialogs().error(mensagens::ErroCopia + e.message());
        return;
    }
    dialogs().information(mensagens::CopiaRealizada);
}

void SpB_CopiarRegrasAnaliseCreditoClick(TF_ParametrosVendaDetalhe& ed) {
    // The copy is refused only if all three lists are closed or empty; one row in one of them is
    // enough to go on.
    if (vazio(analise(ed)) && vazio(alcadas(ed)) && vazio(usuarios(ed))) {
        dialogs().warning(mensagens::NadaACopiar);
        return;
    }
    // The parameter row is saved and put back into edit, so the copy works with stored values and
    // the user can continue editing.
    if (editando(ed.linha())) {
        ed.Grava();
        ed.Altera();
    }
    // A level without values would be refused by BeforePost and would stop the copy, so it is
    // dropped before the posts.
    descartaFaixaVazia(alcadas(ed));
    // Levels come before users, so that a level is written before the rows that carry its key.
    for (Query* q : {&analise(ed), &alcadas(ed), &usuarios(ed)})
        if (editando(*q)) {
            q->Post();
            // Puts the list back into an editing state after its pending row was posted and
            // written.
            q->Edit();
        }
    // The question comes after the saving, so answering No stops only the copy; what was posted
    // above stays written.
    if (dialogs().message(MessageKind::Confirmation, mensagens::CopiarRegras, {Button::Yes, Button::No}) != Button::Yes)
        return;
    CopiaRegrasAnaliseCredito(ed);
}

// ---- Building.

// The grids' own editing: a check posts its row at once; the typed user goes through its check;
// choosing an operation posts the row. With `pesquisa`, the "Usuário" cells carry a search button
// at their right edge.
class DelegadoAnaliseCredito : public platform::ui::QueryGridDelegate {
public:
    DelegadoAnaliseCredito(TF_ParametrosVendaDetalhe& ed, Query& q, QObject* pai, std::function<void()> pesquisa = {})
        : platform::ui::QueryGridDelegate(pai), ed_(ed), q_(q), pesquisa_(std::move(pesquisa)) {}

    // The button is a square as high as the cell but at most half its width. A cell 100 wide and
    // 20 high, starting at 0, gives a button from 80 to 99: right() is 99, and 99 - 20 + 1 is 80.
    // Painting and click detection both use this rectangle, so they cannot drift apart.
    static QRect botaoPesquisa(const QRect& celula) {
        const int largura = qMin(celula.height(), celula.width() / 2);
        return QRect(celula.right() - largura + 1, celula.top(), largura, celula.height());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cell is painted first so that the button lies on top of its text.
        QueryGridDelegate::paint(painter, option, index);
        if (!temBotao(index))
            return;
        QStyleOptionButton botao;
        botao.rect = botaoPesquisa(option.rect);
        botao.text = QStringLiteral("...");
        botao.state = (option.state & QStyle::State_Enabled) | QStyle::State_Raised;
        // An option may come without a widget; the application's style then draws the button.
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &botao, painter, w);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QueryGridDelegate::createEditor(parent, option, index);
        // A refused name leaves the flag at "S". Each keystroke sets it back to "N", so a
        // corrected name is checked again. textEdited is used because it reports typing only, not
        // the text placed in the editor by code.
        if (auto* linha = qobject_cast<QLineEdit*>(editor); linha && campo(index) == QLatin1String("USUARIO"))
            QObject::connect(linha, &QLineEdit::textEdited, linha,
                             [] { vMensagemUsuarioAlcadaExibida = QStringLiteral("N"); });
        return editor;
    }
    // Typed users go through the validation handler in place of the default write to the model.
    // Other columns are written by the base class, and a chosen operation is posted right after.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (ed_.somenteLeitura())
            return;
        const QString nome = campo(index);
        if (nome == QLatin1String("USUARIO")) {
            auto* linha = qobject_cast<QLineEdit*>(editor);
            const QString texto = linha ? linha->text() : QString();
            platform::ui::runGuarded(editor, [&] {
                // The handler writes to the query's current row, which may differ from the row of
                // the edited cell, so the query is moved first.
                const int registro = platform::ui::QueryGridModel::queryRowOf(index);
                if (registro != q_.row())
                    q_.MoveTo(registro);
                View_UsuarioAutorizadosUSUARIOPropertiesValidate(ed_, texto);
            });
            return;
        }
        QueryGridDelegate::setModelData(editor, model, index);
        if (nome == QLatin1String("OPERACAO"))
            platform::ui::runGuarded(editor, [this] {
                // The post needs a row in an editing state; if the write left none, there is
                // nothing to post.
                if (editando(q_))
                    q_.Post();
            });
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // A check cell toggles whatever the edit triggers say: read-only mode keeps it.
        if (ed_.somenteLeitura())
            return false;
        // A double click on the button is consumed along with the release, so it does not reach
        // the base class. The search starts on the release only, not on the double-click event as
        // well.
        if (temBotao(index) && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && botaoPesquisa(option.rect).contains(mouse->position().toPoint())) {
                if (event->type() == QEvent::MouseButtonRelease)
                    platform::ui::runGuarded(qobject_cast<QWidget*>(parent()), [&] {
                        const int linha = platform::ui::QueryGridModel::queryRowOf(index);
                        // The search fills the current row's user when that row is being edited,
                        // so the query must first stand on the clicked row.
                        if (linha >= 0 && linha != q_.row())
                            q_.MoveTo(linha);
                        pesquisa_();
                    });
                return true;
            }
        }
        // The base class toggles the check and thereby puts the row into edit. Only that state is
        // posted here: a row still being inserted stays open when one of its cells is ticked.
        const bool tratou = QueryGridDelegate::editorEvent(event, model, option, index);
        if (tratou && q_.State() == DataSetState::Edit && model->data(index, Qt::CheckStateRole).isValid())
            platform::ui::runGuarded(qobject_cast<QWidget*>(parent()), [this] { q_.Post(); });
        return tratou;
    }

private:
    // An empty search function means no button, as in the permissions grid, whose "USUARIO" column
    // is display only.
    bool temBotao(const QModelIndex& index) const { return pesquisa_ && campo(index) == QLatin1String("USUARIO"); }
    // The field is found through the header's field name and not through a column number, so a
    // change in the order of the columns does not affect it.
    static QString campo(const QModelIndex& index) {
        return index.model()->headerData(index.column(), Qt::Horizontal, platform::ui::FieldNameRole).toString().toUpper();
    }
    TF_ParametrosVendaDetalhe& ed_;
    Query& q_;
    std::function<void()> pesquisa_;
};

QToolButton* botao(QWidget* pai, QBoxLayout* layout, const QString& nome, const QString& caption) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(caption);
    layout->addWidget(b);
    return b;
}

// The pop-up menu of a grid: each item acts on the dataset when its grid is enabled.
void menu(TF_ParametrosVendaDetalhe& ed, QTableView* grade, const QString& nome,
          const QList<std::tuple<const char*, QString, QKeySequence, std::function<void(TF_ParametrosVendaDetalhe&)>>>& itens) {
    // Every action belongs to the menu and also to the grid, because a shortcut works only on an
    // action attached to a widget that stays in place.
    auto* m = new QMenu(grade);
    m->setObjectName(nome);
    for (const auto& [objeto, caption, tecla, acao] : itens) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(objeto));
        a->setShortcut(tecla);
        // The shortcut acts only while the grid or one of its children has the focus. This lets
        // both grids use Insert for different actions.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // An item without a function is hidden and is not connected, as with "MenuItem8".
        a->setVisible(bool(acao));
        grade->addAction(a);
        if (acao)
            QObject::connect(a, &QAction::triggered, &ed, platform::ui::guarded(&ed, [&ed, grade, acao] {
                                 // The test is made when the action runs, because the rule can
                                 // enable or disable the grid at any time after the menu is built.
                                 if (grade->isEnabled())
                                     acao(ed);
                             }));
    }
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the reported position is relative to the viewport, so it is the
    // viewport that converts it to screen coordinates.
    QObject::connect(grade, &QWidget::customContextMenuRequested, m,
                     [m, grade](const QPoint& p) { m->popup(grade->viewport()->mapToGlobal(p)); });
}

// Prepares the permissions list and its grid. listaGravavel supplies the query and the key; the
// handlers then give a new row its key and company and write each posted row immediately.
void montaPermissoes(TF_ParametrosVendaDetalhe& ed) {
    Query& q = analise(ed);
    listaGravavel(q, kPermissoes, QStringLiteral("TARVO_VEN.PERMISSAO_ANALISE_CREDITO"), QStringLiteral("ID_PERMISSAO_CREDITO"), {});
    q.AfterInsert = [&ed](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_PERMISSAO_CREDITO"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_PERMISSAO_ANALISE_CREDITO")));
        ds.FieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(ed.empresa());
        // A newly added user may neither request nor approve until one of the checks is ticked.
        ds.FieldByName(QStringLiteral("SOLICITAR_CREDITO")).setValue(0);
        ds.FieldByName(QStringLiteral("APROVAR_CREDITO")).setValue(0);
    };
    q.AfterPost = [](Query& ds) { aplicaAgora(ds); };

    QWidget* grupo = ed.controle(QStringLiteral("gbLimitesCredito"));
    auto* h = new QHBoxLayout(grupo);
    gradeDetalhe(grupo, QStringLiteral("grdAnaliseCredito"), q,
                 {{QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                  {QStringLiteral("SOLICITAR_CREDITO"), QStringLiteral("Solicitar"), ColumnEditor::Check},
                  {QStringLiteral("APROVAR_CREDITO"), QStringLiteral("Aprovar"), ColumnEditor::Check}});
    auto* grade = ed.controle<QTableView>(QStringLiteral("grdAnaliseCredito"));
    // The delegate gets no search function: users are added to this grid with the "Adiciona"
    // button.
    grade->setItemDelegate(new DelegadoAnaliseCredito(ed, q, grade));
    // "Solicitar" and "Aprovar", the shown columns after "Usuário".
    platform::ui::setColumnBands(*grade, {{QStringLiteral("Limite Crédito"), 1, 2}});
    h->addWidget(grade, 1);
    auto* botoes = new QVBoxLayout;
    h->addLayout(botoes);
    auto* adiciona = botao(grupo, botoes, QStringLiteral("btnAdicionaAnaliseCredito"), QStringLiteral("Adiciona"));
    auto* exclui = botao(grupo, botoes, QStringLiteral("btnExcluiAnaliseCredito"), QStringLiteral("Exclui"));
    botoes->addStretch(1);
    QObject::connect(adiciona, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { btnAdicionaAnaliseCreditoClick(ed); }));
    QObject::connect(exclui, &QToolButton::clicked, &ed, platform::ui::guarded(&ed, [&ed] { EvExcluirAnaliseCredityoClick(ed); }));
}

// Connects levels and users as master and detail. Opening a level list or moving in it reopens the
// users, whose BeforeOpen binds the key of the current level. The handlers have to be in place
// before the levels are first opened.
void montaAlcadas(TF_ParametrosVendaDetalhe& ed) {
    Query& faixas = alcadas(ed);
    Query& autorizados = usuarios(ed);
    listaGravavel(faixas, kFaixas, QStringLiteral("TARVO_VEN.ALCADA_LIMITE_CREDITO"),
                  QStringLiteral("ID_ALCADA_LIMITE_CREDITO"), {});
    listaGravavel(autorizados, kUsuariosDaFaixa, QStringLiteral("TARVO_VEN.ALCADA_LIMITE_CREDITO_USUARIO"),
                  QStringLiteral("ID_ALCADA_LIMITE_CREDITO_USUAR"), {});

    // Closing and opening again is what makes BeforeOpen bind the new level's key.
    const auto reabreUsuarios = [&autorizados] {
        autorizados.Close();
        autorizados.Open();
    };
    // The assignment below replaces the AfterOpen handler that listaGravavel installed. It is
    // therefore saved and called first, so listaGravavel must have run before this line.
    const Query::Event flags = faixas.AfterOpen;
    faixas.AfterOpen = [flags, reabreUsuarios](Query& ds) {
        flags(ds);
        reabreUsuarios();
    };
    faixas.AfterClose = [&autorizados](Query&) { autorizados.Close(); };
    faixas.AfterScroll = [reabreUsuarios](Query& ds) {
        // A scroll on a closed list must not open the users, which would then show beside no
        // level.
        if (ds.Active())
            reabreUsuarios();
    };
    // The key is taken from the sequence at once, while both values stay null; that is the state
    // faixaNovaVazia recognises.
    faixas.AfterInsert = [](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_ALCADA_LIMITE_CREDITO")));
    };
    faixas.BeforePost = [&ed](Query& ds) { Qr_Alcada_Limite_CreditoBeforePost(ed, ds); };
    faixas.AfterPost = [](Query& ds) { aplicaAgora(ds); };

    autorizados.BeforeOpen = [&faixas](Query& ds) {
        ds.setParam(QStringLiteral("ID_ALCADA_LIMITE_CREDITO"),
                    vazio(faixas) ? QVariant() : faixas.FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO")).Value());
    };
    autorizados.BeforeInsert = [&faixas](Query&) {
        // A user row refers to its level by key, so a level not yet posted is posted and written
        // first. If its checks refuse it, the exception also stops the new user row.
        if (faixas.State() == DataSetState::Insert)
            faixas.Post();
    };
    autorizados.AfterInsert = [&faixas](Query& ds) {
        ds.FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO_USUAR"))
            .setValue(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_ALCADA_LIMITE_CREDITO_USUAR")));
        // The operation starts as approval, so the check for a missing operation passes unless the
        // user clears it.
        ds.FieldByName(QStringLiteral("OPERACAO")).setValue(QStringLiteral("A"));
        ds.FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO"))
            .setValue(faixas.FieldByName(QStringLiteral("ID_ALCADA_LIMITE_CREDITO")).Value());
        // A new row starts with the check active, whatever happened to the name typed before it.
        vMensagemUsuarioAlcadaExibida = QStringLiteral("N");
    };
    autorizados.BeforePost = [&ed](Query& ds) { Qr_Alcada_Limite_Credito_UsuarioBeforePost(ed, ds); };
    autorizados.AfterPost = [](Query& ds) {
        aplicaAgora(ds);
        // Once a row is accepted, the next typed name is checked again.
        vMensagemUsuarioAlcadaExibida = QStringLiteral("N");
    };

    QWidget* painel = ed.controle(QStringLiteral("Pn_AlcadaParaAprovacao"));
    auto* h = new QHBoxLayout(painel);
    auto* modeloFaixas = gradeDetalhe(painel, QStringLiteral("Grid_Alcadas"), faixas,
                                      {{QStringLiteral("ID_ALCADA_LIMITE_CREDITO"), QStringLiteral("ID")},
                                       {QStringLiteral("VALOR_INICIAL"), QStringLiteral("Valor Inicial"), ColumnEditor::Number},
                                       {QStringLiteral("VALOR_FINAL"), QStringLiteral("Valor Final"), ColumnEditor::Number}});
    for (const QString& c : {QStringLiteral("VALOR_INICIAL"), QStringLiteral("VALOR_FINAL")})
        modeloFaixas->setDisplayFormat(c, QStringLiteral("##,###,##0.00"));
    auto* modeloUsuarios = gradeDetalhe(painel, QStringLiteral("Grid_UsuarioAutorizados"), autorizados,
                                        {{QStringLiteral("USUARIO"), QStringLiteral("Usuário"), ColumnEditor::Text},
                                         {QStringLiteral("OPERACAO"), QStringLiteral("Operação"), ColumnEditor::List}});
    // The grid shows the labels while the column keeps the letters "A" and "V".
    modeloUsuarios->setListItems(QStringLiteral("OPERACAO"), kTiposOperacao);
    auto* gradeFaixas = ed.controle<QTableView>(QStringLiteral("Grid_Alcadas"));
    auto* gradeUsuarios = ed.controle<QTableView>(QStringLiteral("Grid_UsuarioAutorizados"));
    // The function given here is what makes the delegate draw the search button in the "Usuário"
    // cells.
    gradeUsuarios->setItemDelegate(new DelegadoAnaliseCredito(
        ed, autorizados, gradeUsuarios, [&ed] { View_UsuarioAutorizadosUSUARIOPropertiesButtonClick(ed); }));
    // Not kept in a variable because the grid, its parent, owns it.
    new GradeFaixas(ed, gradeFaixas);
    // Bands over the shown columns: the level's three, the user's two.
    platform::ui::setColumnBands(*gradeFaixas, {{QStringLiteral("Alçada"), 0, 2}});
    platform::ui::setColumnBands(*gradeUsuarios, {{QStringLiteral("Usuários Autorizados"), 0, 1}});
    h->addWidget(gradeFaixas, 1);
    h->addWidget(gradeUsuarios, 1);

    menu(ed, gradeFaixas, QStringLiteral("PopupMenuAlcadas"),
         {{"MenuItem4", QStringLiteral("Ad&iciona"), QKeySequence(Qt::Key_Insert), MenuItem4Click},
          {"MenuItem5", QStringLiteral("Modi&fica"), QKeySequence(Qt::Key_Return), MenuItem5Click},
          {"MenuItem6", QStringLiteral("Excl&ui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), MenuItem6Click}});
    menu(ed, gradeUsuarios, QStringLiteral("PopupMenuUsuariosAlcada"),
         {{"MenuItem7", QStringLiteral("Ad&iciona"), QKeySequence(Qt::Key_Insert), MenuItem7Click},
          {"MenuItem8", QStringLiteral("Modi&fica"), QKeySequence(Qt::Key_Return), {}},
          {"MenuItem9", QStringLiteral("Excl&ui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), MenuItem9Click}});
}

// Builds the parts that the field descriptions cannot express: the lists, their grids and the copy
// button. It looks up the containers and the radio group by name, so these must exist before it
// runs.
void monta(TF_ParametrosVendaDetalhe& ed) {
    montaPermissoes(ed);
    montaAlcadas(ed);

    QWidget* pagina = ed.controle(kPagina);
    auto* copiar = new QToolButton(pagina);
    copiar->setObjectName(QStringLiteral("SpB_CopiarRegrasAnaliseCredito"));
    copiar->setText(QStringLiteral("Copiar Regras"));
    copiar->setToolTip(QStringLiteral("Copia as configurações de Análise de Crédito para todas as Empresas do Grupo Matriz/Filial"));
    pagina->layout()->addWidget(copiar);
    QObject::connect(copiar, &QToolButton::clicked, &ed,
                     platform::ui::guarded(&ed, [&ed] { SpB_CopiarRegrasAnaliseCreditoClick(ed); }));

    for (QRadioButton* item : ed.controle(QStringLiteral("RG_AlcadaParaAprovacao"))->findChildren<QRadioButton*>()) {
        // The choice is recognised by its caption, so "Utiliza" must stay the same here and in the
        // options given by abaAnaliseCredito().
        const bool utiliza = item->text() == QLatin1String("Utiliza");
        // Shows or hides the levels as soon as the user chooses, before the parameter row is
        // saved. While the editor is loading, the click is ignored.
        QObject::connect(item, &QRadioButton::clicked, &ed, platform::ui::guarded(&ed, [&ed, utiliza] {
                             if (!ed.carregando())
                                 MostraAlcadasAprovacao(ed, utiliza ? 1 : 0);
                         }));
    }
    // Coming to this page refreshes the panel, the lists and the enabled state from the parameter
    // row.
    QObject::connect(ed.controle<QTabWidget>(QStringLiteral("pgCreditoCobranca")), &QTabWidget::currentChanged, &ed,
                     platform::ui::guarded(&ed, [&ed] { EvAtivaAnaliseCreditoChange(ed); }));
}

}  // namespace

// Describes the tab to the editor: containers and fields as data, and functions for building,
// showing, saving and closing. The names given here are the ones that monta() and the handlers
// look up, so both sides must change together.
AbaEditor abaAnaliseCredito() {
    AbaEditor a;
    a.pagina = QStringLiteral("TabSheet9");
    a.secao = 8;
    a.containers = {
        {QStringLiteral("gbLimitesCredito"), QStringLiteral("Limites de Crédito"), kPagina, DescritorContainer::Grupo, true},
        {QStringLiteral("Pn_AlcadaParaAprovacao"), {}, kPagina, DescritorContainer::Grupo, true},
    };
    const QStringList aprovacao{QStringLiteral("Não Aprovar"), QStringLiteral("Somente Vistar"),
                                QStringLiteral("Necessita Aprovação")};
    // Captions and stored values are paired by position: "Utiliza" stores 1 and "Não Utiliza" 0.
    // The two unblocking groups share their captions and store 0, 1 and 2 in that order.
    a.campos = {
        marcador(kPagina, QStringLiteral("Ativar Controle de Análise de Crédito"), QStringLiteral("chkAtivarControleAnalise"),
                 QStringLiteral("ATIVAR_CONTROLE_ANALI_CREDITO")),
        opcoes(kPagina, QStringLiteral("Alçadas para Aprovação"), QStringLiteral("RG_AlcadaParaAprovacao"),
               QStringLiteral("ALCADA_APROVAR_AVFINANCEIRA"), {QStringLiteral("Utiliza"), QStringLiteral("Não Utiliza")}, {1, 0}, 2),
        opcoes(kPagina, QStringLiteral("Desbloqueio Manual Inadimplentes"), QStringLiteral("RG_DesbloqueioInadimplentes"),
               QStringLiteral("APROVAR_DESBLOQ_INADIMPLENTE"), aprovacao, {0, 1, 2}, 3),
        opcoes(kPagina, QStringLiteral("Desbloqueio Manual Inativos"), QStringLiteral("RG_DesbloqueioInativos"),
               QStringLiteral("APROVAR_DESBLOQUEIO_INATIVOS"), aprovacao, {0, 1, 2}, 3),
    };
    a.regras = {
        RegraHabilitacao{.nome = kRegra,
                         .motor = QStringLiteral("chkAtivarControleAnalise"),
                         .teste = [](TF_ParametrosVendaDetalhe& ed) {
                             // The rule reads the check box itself, so the targets follow a click
                             // at once, whereas the change of page reads the stored column.
                             return controleAtivo(ed, ed.marcado(QStringLiteral("chkAtivarControleAnalise")));
                         },
                         .alvos = {QStringLiteral("btnAdicionaAnaliseCredito"), QStringLiteral("btnExcluiAnaliseCredito"),
                                   QStringLiteral("grdAnaliseCredito"), QStringLiteral("RG_AlcadaParaAprovacao"),
                                   QStringLiteral("RG_DesbloqueioInadimplentes"), QStringLiteral("RG_DesbloqueioInativos"),
                                   QStringLiteral("Grid_Alcadas"), QStringLiteral("Grid_UsuarioAutorizados"),
                                   QStringLiteral("SpB_CopiarRegrasAnaliseCredito")}},
    };
    a.monta = monta;
    a.formShow = {
        {8, [](TF_ParametrosVendaDetalhe& ed) { ed.reabreComEmpresa(analise(ed)); }},
    };
    a.grava = {
        // The lists pending in the grids are written before the row, and stay written.
        {8, [](TF_ParametrosVendaDetalhe& ed) {
             // A blank new level must go before the loop, or its post would be refused and the
             // save would stop.
             descartaFaixaVazia(alcadas(ed));
             // Levels are posted before users, since a user row carries the key of its level.
             for (Query* q : {&analise(ed), &alcadas(ed), &usuarios(ed)})
                 if (editando(*q))
                     q->Post();
         }},
    };
    a.aoFechar = [](TF_ParametrosVendaDetalhe& ed, bool) {
        Query& q = analise(ed);
        // A pending permission row is posted, and so written, before the list closes.
        if (editando(q))
            q.Post();
        q.Close();
    };
    return a;
}
