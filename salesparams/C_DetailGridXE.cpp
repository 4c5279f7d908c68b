/*
 * Base dialog for adding, changing, viewing and deleting one record of a query that belongs to the
 * caller. Each entry routine first sets MainTable, on which the others work; the insert and change
 * routines then read the user's rights, undo the locks of an earlier opening, put the dataset into
 * its state and show the form. Saving runs the focused field's exit work, then posts, applies and
 * commits. Without the right to update, activation locks the controls and keeps a snapshot that
 * the next insert or change restores. Closing asks about unsaved changes.
 */
#include "C_DetailGridXE.h"

#include "U_RotinasBancoXE.h"

#include "db/identifiers.h"
#include "db/session.h"
#include "ui/data_controls.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"
#include "ui/screen_fit.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

using platform::db::DataSetState;
using platform::ui::dialogs;

namespace {

// These markers are matched as text within the SQL lines, so a query has to contain them in
// exactly this spelling.
const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// The value of `Retorno` with which a caller of ExcluiRegistro confirms a deletion without a
// question.
constexpr int kMrYes = 6;

bool editando(const platform::db::Query* q) {
    return q && (q->State() == DataSetState::Edit || q->State() == DataSetState::Insert);
}

// Sorting or filtering proxies may lie over the grid's model, so they are peeled off one by one.
// Gives null when the innermost model is of another kind.
platform::ui::QueryGridModel* modeloDe(QAbstractItemModel* m) {
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(m))
        m = proxy->sourceModel();
    return qobject_cast<platform::ui::QueryGridModel*>(m);
}

}  // namespace

void ordenaPorTitulo(platform::db::Query& query, const QString& campo) {
    QStringList linhas = query.SQL().lines();
    qsizetype ultima = -1;
    for (qsizetype i = linhas.size() - 1; i >= 0 && ultima < 0; --i)
        if (linhas[i].contains(kMarcaOrderBy))
            ultima = i;
    if (ultima > 0)
        linhas.resize(ultima);
    else
        linhas << kMarcaWhere;
    linhas << kMarcaOrderBy << QStringLiteral("ORDER BY ") + platform::db::quoteIdentifier(campo);
    query.SQL().setLines(linhas);
    query.Open();
}

TCF_DetailGridXE::TCF_DetailGridXE(QWidget* parent) : TCF_Global_FormXE(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(624, 379 + 37);

    Detail_PopupMenu = new QMenu(this);
    Detail_PopupMenu->setObjectName(QStringLiteral("Detail_PopupMenu"));
    Novo1 = itemMenu(Detail_PopupMenu, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Grava1 = itemMenu(Detail_PopupMenu, QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = itemMenu(Detail_PopupMenu, QStringLiteral("N1"), {});
    Sair1 = itemMenu(Detail_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    Child_PopupMenu = new QMenu(this);
    Child_PopupMenu->setObjectName(QStringLiteral("Child_PopupMenu"));
    Adiciona1 = itemMenu(Child_PopupMenu, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                         QKeySequence(Qt::CTRL | Qt::Key_Insert));
    Modifica1 = itemMenu(Child_PopupMenu, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                         QKeySequence(Qt::CTRL | Qt::Key_Return));
    Exclui1 = itemMenu(Child_PopupMenu, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                       QKeySequence(Qt::CTRL | Qt::Key_Delete));

    B_Novo = adicionaBotao(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Gravar e inserir um registro"));
    B_Grava = adicionaBotao(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Gravar e fechar a tela"));
    Template_Separator2 = adicionaDivisor(QStringLiteral("Template_Separator2"));
    B_Sair = adicionaBotao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    connect(B_Novo, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_NovoClick(); }));
    connect(B_Grava, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_GravaClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_SairClick(); }));
}

// Uses the session of MainTable, so MainTable has to be set before. The rights are read again at
// each call because the same form can serve several openings.
void TCF_DetailGridXE::leDireitos() {
    const DireitosXE d = leDireitosXE(*MainTable->session());
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// Undoes what FormActivate locked. The kind of object decides which saved value is used: the
// enabled state for actions and plain widgets, the edit triggers for item views, the read-only
// flag for data controls.
void TCF_DetailGridXE::desfazSnapshot() {
    for (const ObjetoSalvo& s : salvos_) {
        // An object destroyed since the snapshot gives null here and is skipped.
        QObject* o = s.objeto.data();
        if (!o)
            continue;
        if (auto* acao = qobject_cast<QAction*>(o))
            acao->setEnabled(s.enabled);
        else if (auto* grade = qobject_cast<QAbstractItemView*>(o))
            grade->setEditTriggers(QAbstractItemView::EditTriggers(s.triggers));
        else if (auto* controle = platform::ui::dataControlOf(o))
            controle->setDataReadOnly(s.readOnly);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setEnabled(s.enabled);
    }
    // Emptied so that a later opening does not apply the same old states again.
    salvos_.clear();
    formShowLigado_ = true;
    snapshotTomado_ = false;
}

// Has to run after desfazSnapshot, which may bring back the enabled state of an earlier opening,
// and before the form is shown, so that a snapshot records the right state.
void TCF_DetailGridXE::aplicaDireitoInsercao() {
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

void TCF_DetailGridXE::mostraModal() {
    // Runs after the dialog ends, also through an exception, so the caller's query is not left in
    // edit or insert state. After a successful save nothing is open any more and it does nothing.
    const auto depois = qScopeGuard([this] { cancelaSeEditando(); });
    dialogs().showModal(*this);
}

void TCF_DetailGridXE::cancelaSeEditando() {
    if (editando(MainTable))
        MainTable->Cancel();
}

void TCF_DetailGridXE::NovoRegistro(platform::db::Query& MTable) {
    MainTable = &MTable;
    leDireitos();
    desfazSnapshot();
    // An insert is not locked by a missing right to update; only AlteraRegistro asks for the lock.
    saveObjectsNow_ = false;
    aplicaDireitoInsercao();
    Novo();
    mostraModal();
}

void TCF_DetailGridXE::AlteraRegistro(platform::db::Query& MTable) {
    MainTable = &MTable;
    leDireitos();
    desfazSnapshot();
    aplicaDireitoInsercao();
    // Makes FormActivate lock the form once it is shown. The record still goes into edit state,
    // which mostraModal cancels afterwards.
    saveObjectsNow_ = NO_Update;
    Altera();
    mostraModal();
}

void TCF_DetailGridXE::ExcluiRegistro(platform::db::Query& MTable, bool Pergunta, int Retorno) {
    MainTable = &MTable;
    leDireitos();
    if (NO_Delete) {
        dialogs().error(QStringLiteral(
            "OPERAÇÃO NÃO PERMITIDA! Usuário sem permissão para excluir o registro. Por favor verifique."));
        return;
    }
    // A question overrides the `Retorno` passed in; without one the caller's value decides, and
    // anything but kMrYes ends here with no change.
    if (Pergunta)
        Retorno = dialogs().confirm(QStringLiteral("Deseja excluir registro?")) ? kMrYes : 0;
    if (Retorno != kMrYes)
        return;
    platform::db::Session& sessao = *MTable.session();
    // A transaction already open is joined, and the commit or rollback below then ends it together
    // with whatever the caller did in it.
    if (!sessao.inTransaction())
        sessao.begin();
    try {
        MTable.Delete();
        MTable.ApplyUpdates();
        if (sessao.inTransaction())
            sessao.commit();
    } catch (...) {
        if (sessao.inTransaction())
            sessao.rollback();
        // Drops the cached deletion so that the row is back in the dataset, matching the database
        // after the rollback.
        Cancela();
        throw;
    }
    // Comes only after the database commit; until then the cached changes are still needed for
    // Cancela to undo them.
    MTable.CommitUpdates();
}

// Shows the record without putting the dataset into edit state and without reading the rights.
// Saving and inserting are disabled for this showing only.
void TCF_DetailGridXE::ConsultaRegistro(platform::db::Query& MTable) {
    MainTable = &MTable;
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    for (QToolButton* b : {B_Grava, B_Novo})
        b->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    // The state read from each menu action is given back to its button too, and the guard does so
    // even if showing the dialog throws.
    const auto restaura = qScopeGuard([&] {
        B_Grava->setEnabled(grava);
        Grava1->setEnabled(grava);
        B_Novo->setEnabled(novo);
        Novo1->setEnabled(novo);
    });
    dialogs().showModal(*this);
}

void TCF_DetailGridXE::Novo() { MainTable->Insert(); }

void TCF_DetailGridXE::Altera() { MainTable->Edit(); }

// Discards the cached changes, whereas cancelaSeEditando only cancels an edit in progress.
void TCF_DetailGridXE::Cancela() { MainTable->CancelUpdates(); }

// Posts the record into the cache, applies the cache to the database and commits. As in
// ExcluiRegistro, an open transaction is joined and ended, and the cache is cleared only after the
// commit.
void TCF_DetailGridXE::Grava() {
    platform::db::Session& sessao = *MainTable->session();
    if (!sessao.inTransaction())
        sessao.begin();
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
        if (sessao.inTransaction())
            sessao.commit();
    } catch (...) {
        if (sessao.inTransaction())
            sessao.rollback();
        // Puts the record back into edit state so that the user can correct it. The error is
        // passed on, which keeps B_NovoClick from inserting and B_GravaClick from closing.
        Altera();
        throw;
    }
    MainTable->CommitUpdates();
}

// A click on a tool button normally leaves the focus in the field, so its exit work would not run
// before a save. This runs it by hand and keeps the focus where it was.
void TCF_DetailGridXE::ExecutaOnExit() {
    QWidget* foco = focusWidget();
    if (!foco)
        return;
    auto* edit = qobject_cast<platform::ui::DataEdit*>(foco);
    platform::ui::DataControl* controle = edit;
    if (!controle)
        controle = qobject_cast<platform::ui::DataDateEdit*>(foco);
    if (!controle) {
        // Other widgets have no data link; losing the focus is what triggers their exit work. It
        // returns only if the widget can still take it.
        foco->clearFocus();
        if (foco->isEnabled() && foco->isVisible())
            foco->setFocus(Qt::OtherFocusReason);
        return;
    }
    platform::ui::DataLink& link = controle->dataLink();
    // The handler is taken out of the link while it runs: if it opens a message or moves the
    // focus, the field's own focus loss must not call it a second time. The guard below puts it
    // back, also after an exception.
    auto handler = std::move(link.OnExit);
    link.OnExit = nullptr;
    const auto devolve = qScopeGuard([&] {
        link.OnExit = std::move(handler);
        if (foco->isEnabled() && foco->isVisible())
            foco->setFocus(Qt::OtherFocusReason);
    });
    // Writes the typed text into the record first, so the handler works with the new value.
    link.updateRecord();
    if (handler)
        handler(foco);
}

void TCF_DetailGridXE::CliqueTitulo(QTableView& grade, int coluna) {
    platform::ui::QueryGridModel* modelo = modeloDe(grade.model());
    if (!modelo || !modelo->query())
        return;
    platform::db::Query& query = *modelo->query();
    // The name comes from the open dataset's own fields, never from a caption.
    const int campo = modelo->fieldIndex(coluna);
    if (!query.Active() || campo < 0 || campo >= query.FieldCount())
        return;
    // Kept as a text of its own because ordenaPorTitulo reopens the query, which may rebuild its
    // fields.
    const QString nome = query.Fields(campo).FieldName();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ordenaPorTitulo(query, nome);
    // The model still shows the rows from before the reopening until it is reloaded.
    modelo->reload();
}

void TCF_DetailGridXE::B_NovoClick() {
    ExecutaOnExit();
    Grava();
    Novo();
    // Brings the focus to the first field for the new record; the form is already visible, so no
    // show event does it.
    if (formShowLigado_)
        FormShow();
}

void TCF_DetailGridXE::B_GravaClick() {
    ExecutaOnExit();
    // Saving comes before closing, so FormClose normally finds no changes left to ask about.
    Grava();
    close();
}

void TCF_DetailGridXE::B_SairClick() { close(); }

void TCF_DetailGridXE::FormShow() {
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

// Locks the form for a user who may not update, once for each request by AlteraRegistro. Each
// state is saved before it is changed; the other way round, desfazSnapshot would restore the lock
// itself.
void TCF_DetailGridXE::FormActivate() {
    if (!saveObjectsNow_)
        return;
    raise();
    formShowLigado_ = false;
    snapshotTomado_ = true;
    const auto salva = [this](QObject* o, bool enabled, bool readOnly, int triggers = 0) {
        salvos_.append({o, enabled, readOnly, triggers});
    };
    for (QToolButton* b : findChildren<QToolButton*>()) {
        // The exit button, like its menu action below, stays usable so that the locked form can be
        // left.
        if (b == B_Sair)
            continue;
        salva(b, b->isEnabled(), false);
        b->setEnabled(false);
    }
    for (QWidget* w : std::as_const(gravamNaHora_))
        if (w) {
            salva(w, w->isEnabled(), false);
            w->setEnabled(false);
        }
    for (QMenu* menu : findChildren<QMenu*>())
        for (QAction* a : menu->actions()) {
            if (a == Sair1 || a->isSeparator())
                continue;
            salva(a, a->isEnabled(), false);
            a->setEnabled(false);
        }
    for (QAbstractItemView* grade : findChildren<QAbstractItemView*>()) {
        // The drop-down list of a combo box is an item view too; it is skipped, as are views that
        // sit in another window.
        if (qobject_cast<QComboBox*>(grade->parentWidget()) || grade->window() != this)
            continue;
        salva(grade, true, false, int(grade->editTriggers()));
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* controle = platform::ui::dataControlOf(w)) {
            salva(w, w->isEnabled(), controle->isDataReadOnly());
            controle->setDataReadOnly(true);
        }
    saveObjectsNow_ = false;
}

// Decides whether the window may close and leaves the answer in `respostaFechamento`; Ok stands
// for a close without a question. If Grava throws, the exception reaches closeEvent and the window
// stays open.
bool TCF_DetailGridXE::FormClose() {
    respostaFechamento = platform::ui::Button::Ok;
    if (!MainTable || NO_Update)
        return true;
    // Text still in the focused field has to reach the record before the check for changes, or it
    // would be lost without a question.
    if (editando(MainTable))
        ExecutaOnExit();
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || DataSetAlterado(MainTable)))
        return true;
    const auto resposta = dialogs().message(platform::ui::MessageKind::Confirmation,
                                            QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                            {platform::ui::Button::Yes, platform::ui::Button::No,
                                             platform::ui::Button::Cancel});
    respostaFechamento = resposta;
    if (resposta == platform::ui::Button::Cancel)
        return false;
    if (resposta == platform::ui::Button::Yes)
        Grava();
    else
        Cancela();
    return true;
}

AcaoEnter TCF_DetailGridXE::acaoEnterXE(const QWidget* focado) const { return acaoEnter(focado); }

void TCF_DetailGridXE::showEvent(QShowEvent* event) {
    TCF_Global_FormXE::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored; the opening steps must not run again then.
    if (event->spontaneous())
        return;
    platform::ui::fitToScreen(*this);
    // The show handler runs before the activation, whose read-only snapshot detaches it for later
    // shows ("Novo"); a failing show handler leaves the snapshot to be taken.
    if (formShowLigado_)
        platform::ui::runGuarded(this, [this] { FormShow(); });
    platform::ui::runGuarded(this, [this] { FormActivate(); });
}

void TCF_DetailGridXE::closeEvent(QCloseEvent* event) {
    // Starts as false so that an error caught by runGuarded keeps the window open with its unsaved
    // data.
    bool fecha = false;
    platform::ui::runGuarded(this, [&] { fecha = FormClose(); });
    if (!fecha) {
        event->ignore();
        return;
    }
    TCF_Global_FormXE::closeEvent(event);
}

void TCF_DetailGridXE::contextMenuEvent(QContextMenuEvent* event) {
    Detail_PopupMenu->popup(event->globalPos());
    // Accepting the event keeps it from going on to the parent widget.
    event->accept();
}
