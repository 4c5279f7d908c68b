/*
 * Builds the base of a list screen: a tool bar, a popup menu and two queries that take the
 * library's session when the form is constructed. When the program shows the form, the user's
 * rights are read into three flags and the buttons are set. Opening the table, posting or deleting
 * leads through virtual hooks to the same button update, which combines the rights with whether
 * the table has a record and then copies the result to the menu items. MainTable gets no SQL text
 * here, so it must be given one before it is opened.
 */
#include "C_EntryGridXE.h"

#include "U_Global_Library.h"

#include "ui/handler_guard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace {

// "(" + the code with at least two digits + ") " + the name.
constexpr auto kEmpresas = R"(select codigo_empresa, uf,
       '(' || CASE WHEN codigo_empresa BETWEEN 0 AND 9 THEN '0' || TO_CHAR(codigo_empresa) ELSE TO_CHAR(codigo_empresa) END || ') ' || razao_social razao_social,
       razao_social desc_empresa_faturamento, nome_fantasia
  from tarvo_fis.empresa
 where TARVO.permissao_empresa(codigo_empresa) = 1
 order by razao_social)";

}  // namespace

// Code 7 puts "(07) " before the name and code 12 puts "(12) "; only companies for which the
// permission function returns 1 are selected.
QString sqlEmpresasPermitidasXE() { return QString::fromUtf8(kEmpresas); }

namespace {

// Gives null instead of raising when the library object is missing or not connected, which is why
// FormShow tests the session before it reads the rights.
platform::db::Session* conexaoDaBiblioteca() {
    return Global_Library && Global_Library->Connected() ? &Global_Library->DBXConnection() : nullptr;
}

}  // namespace

TCF_EntryGridXE::TCF_EntryGridXE(QWidget* parent)
    : TCF_Global_FormXE(parent), MainTable(conexaoDaBiblioteca()), qryEmpresa(conexaoDaBiblioteca()) {
    resize(852, 466 + 37);
    btnNovo = adicionaBotao(QStringLiteral("btnNovo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"));
    btnAltera = adicionaBotao(QStringLiteral("btnAltera"), QStringLiteral("&Altera"), QStringLiteral("Altera o registro corrente"));
    btnExclui = adicionaBotao(QStringLiteral("btnExclui"), QStringLiteral("&Exclui"), QStringLiteral("Exclui o registro corrente"));
    Template_Separator2 = adicionaDivisor(QStringLiteral("Template_Separator2"));
    btnLocaliza = adicionaBotao(QStringLiteral("btnLocaliza"), QStringLiteral("&Localiza"), QStringLiteral("Localiza um registro"));
    btnPesquisa = adicionaBotao(QStringLiteral("btnPesquisa"), QStringLiteral("&Pesquisa"), QStringLiteral("Localiza um registro"));
    btnPesquisa->setVisible(false);
    btnFiltro = adicionaBotao(QStringLiteral("btnFiltro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"));
    btnImprime = adicionaBotao(QStringLiteral("btnImprime"), QStringLiteral("&Imprime"),
                               QStringLiteral("Imprime relatório de conferência"));
    Template_Separator3 = adicionaDivisor(QStringLiteral("Template_Separator3"));
    btnSair = adicionaBotao(QStringLiteral("btnSair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    connect(btnSair, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { btnSairClick(); }));

    // Right-aligned beside the tool bar; glyph only, never takes the focus, hidden.
    cxButton1 = new QPushButton(Panel_ToolBar);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setFixedSize(38, 29);
    cxButton1->setFlat(true);
    cxButton1->setFocusPolicy(Qt::NoFocus);
    cxButton1->setVisible(false);

    usaTiposXE(MainTable);
    usaTiposXE(qryEmpresa);
    // The lambdas call virtual methods, so a descendant's override runs without these hooks being
    // assigned again.
    MainTable.AfterOpen = [this](platform::db::Query& q) { MainTableAfterOpen(q); };
    MainTable.AfterPost = [this](platform::db::Query& q) { MainTableAfterPost(q); };
    MainTable.AfterDelete = [this](platform::db::Query& q) { MainTableAfterDelete(q); };
    qryEmpresa.SQL().setText(sqlEmpresasPermitidasXE());

    // Attached to no control; its items have no handlers.
    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    Novo1 = itemMenu(Main_PopupMenu, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Altera1 = itemMenu(Main_PopupMenu, QStringLiteral("Altera1"), QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = itemMenu(Main_PopupMenu, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The empty caption makes itemMenu add a separator; N1 and N2 are made the same way.
    N3 = itemMenu(Main_PopupMenu, QStringLiteral("N3"), {});
    Localizar = itemMenu(Main_PopupMenu, QStringLiteral("Localizar"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_F9));
    LimparFiltro = itemMenu(Main_PopupMenu, QStringLiteral("LimparFiltro"), QStringLiteral("Limpar Filtro"),
                            QKeySequence(Qt::Key_F10));
    N1 = itemMenu(Main_PopupMenu, QStringLiteral("N1"), {});
    Imprime1 = itemMenu(Main_PopupMenu, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = itemMenu(Main_PopupMenu, QStringLiteral("N2"), {});
    Sair1 = itemMenu(Main_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    // Has to come after the menu is built, because it dereferences Localizar and LimparFiltro.
    FormCreate();
}

void TCF_EntryGridXE::FormCreate() {
    // LocalizaFiltro() is not virtual and returns false, so both filter items end up hidden.
    Localizar->setVisible(LocalizaFiltro());
    LimparFiltro->setVisible(Localizar->isVisible());
}

// With three rows in an open table and notDelete set, Altera and Imprime are enabled and Exclui is
// not; with a closed or empty table all three are disabled, provided their buttons are not hidden.
void TCF_EntryGridXE::AtualizaBotoes() {
    // Inserting needs no current record, so only the right counts and the button stays usable on
    // an empty list.
    btnNovo->setEnabled(!notInsert);
    const bool temRegistro = MainTable.Active() && !MainTable.IsEmpty();
    // A hidden button keeps its state.
    if (btnAltera->isVisibleTo(this))
        btnAltera->setEnabled(temRegistro);
    // isVisibleTo(this) tells whether the button would show if the form did; isVisible() is false
    // until the form is on screen, so an earlier update would be skipped.
    if (btnImprime->isVisibleTo(this))
        btnImprime->setEnabled(temRegistro);
    if (btnExclui->isVisibleTo(this))
        btnExclui->setEnabled(temRegistro && !notDelete);
    // The items copy what the buttons ended up with, so this must follow the tests above.
    Novo1->setEnabled(btnNovo->isEnabled());
    Altera1->setEnabled(btnAltera->isEnabled());
    Exclui1->setEnabled(btnExclui->isEnabled());
    Imprime1->setEnabled(btnImprime->isEnabled());
}

void TCF_EntryGridXE::FormShow() {
    // Without a session the flags keep their earlier values, false at first, and the buttons are
    // still set.
    if (MainTable.session()) {
        const DireitosXE direitos = leDireitosXE(*MainTable.session());
        notInsert = direitos.NO_Insert;
        notUpdate = direitos.NO_Update;
        notDelete = direitos.NO_Delete;
    }
    AtualizaBotoes();
}

// An override of one of these three hooks has to call AtualizaBotoes() or the base method, or the
// buttons fall out of step with the table.
void TCF_EntryGridXE::MainTableAfterOpen(platform::db::Query&) { AtualizaBotoes(); }
void TCF_EntryGridXE::MainTableAfterPost(platform::db::Query&) { AtualizaBotoes(); }
void TCF_EntryGridXE::MainTableAfterDelete(platform::db::Query&) { AtualizaBotoes(); }

void TCF_EntryGridXE::btnSairClick() { close(); }

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored; skipping them avoids querying the rights again.
void TCF_EntryGridXE::showEvent(QShowEvent* event) {
    TCF_Global_FormXE::showEvent(event);
    if (!event->spontaneous())
        platform::ui::runGuarded(this, [this] { FormShow(); });
}
