/*
 * Modal search dialogs that run a query into a grid, let the user narrow or sort it, and return a
 * field of the accepted row. PesquisaDialogo builds the widgets, wires them to handlers and keeps
 * Query, its grid model and the grid in step; PesquisaPorColuna adds a condition on a chosen
 * column for TF_PesquisaGlobal5 and TF_PesquisaGlobal2, while TF_PesquisaGlobal only changes a
 * query parameter. Open shows the dialog, reads the result from Query's current record and closes
 * the query on the way out. Whatever opens or closes Query must reload the model afterwards.
 */
#include "C_PesquisaGlobal.h"

#include "U_Datamodule_Library.h"

#include "core/error.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/query_grid_model.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ui::guarded;

namespace {

QToolButton* botao(QWidget* pai, const QString& nome, const QString& texto, const QString& dica = {}) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A minimum, not a fixed size: a longer caption may widen the button.
    b->setMinimumSize(70, 26);
    return b;
}

// The action belongs to `pai` but is not yet on any widget; its shortcuts work only after the
// caller adds it to one.
QAction* item(QObject* pai, const QString& nome, const QString& texto, const QList<QKeySequence>& atalhos) {
    auto* a = new QAction(texto, pai);
    a->setObjectName(nome);
    a->setShortcuts(atalhos);
    return a;
}

bool eEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keeps the order of query.columns() and leaves nothing out, ROWID included, so a position in the
// list is a column position.
QStringList nomesDosCampos(const platform::db::Query& query) {
    QStringList nomes;
    for (const auto& c : query.columns())
        nomes.append(c.name);
    return nomes;
}

}  // namespace

// ---- PesquisaDialogo

PesquisaDialogo::CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }

// Qt stacks override cursors, so each object pops the one it pushed, also when an exception
// unwinds the handler that holds it.
PesquisaDialogo::CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

// The session is held as a function, so DataBase() is not called while the dialog is being built
// and defineSessao() can still replace it.
PesquisaDialogo::PesquisaDialogo(QWidget* parent, const QString& nome, const Nomes& nomes)
    : QDialog(parent), sessao_([]() -> platform::db::Session& { return DataBase(); }) {
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 420);

    DataSource1 = new platform::ui::QueryGridModel(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setQuery(&Query);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    B_OK = botao(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = botao(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Busca = botao(ToolBar1, nomes.busca, nomes.buscaTexto);
    B_Tabela = botao(ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();
    auto* barra = new QHBoxLayout(ToolBar1);
    barra->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {B_OK, B_Cancela, B_Busca, B_Tabela})
        barra->addWidget(b);
    barra->addStretch();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layoutPainel_ = new QGridLayout(Panel1);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->installEventFilter(this);

    Grade = new QTableView(this);
    Grade->setObjectName(nomes.grade);
    Grade->setModel(DataSource1);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->hide();
    Grade->horizontalHeader()->setSectionsClickable(true);
    Grade->installEventFilter(this);
    // Open reads its result from Query's current record, not from the grid's selection, so the two
    // have to move together.
    platform::ui::followQueryCursor(*Grade, *DataSource1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel1);
    layout->addWidget(Grade, 1);

    // Menus: F3 and Esc act anywhere in the dialog, Enter on the grid accepts, Enter in the search
    // panel searches.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = item(PopupMenu1, QStringLiteral("Pesquisar1"), nomes.pesquisar1, {QKeySequence(Qt::Key_F3)});
    OK1 = item(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"),
               {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = item(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), {QKeySequence(Qt::Key_Escape)});
    PopupMenu1->addActions({Pesquisar1, OK1, Cancela1});
    // Fires only while the grid itself has the focus. With the default window-wide context its
    // Enter would clash with ItemPainel's, and Qt triggers neither of two ambiguous shortcuts.
    OK1->setShortcutContext(Qt::WidgetShortcut);
    addAction(Pesquisar1);
    addAction(Cancela1);
    Grade->addAction(OK1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    ItemPainel = item(PopupMenu2, nomes.itemPainel, QStringLiteral("&Localizar"),
                      {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The focus is on a child of Panel1, such as Word_Search, never needed on the panel itself, so
    // the children have to count.
    ItemPainel->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    PopupMenu2->addAction(ItemPainel);
    Panel1->addAction(ItemPainel);

    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Grade)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { PopupMenu1->popup(w->mapToGlobal(p)); });
    }
    // Panel1 answers its own request, so a right click there opens the search menu and not the
    // dialog's.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(Panel1->mapToGlobal(p)); });

    // Each handler goes through guarded() because Qt does not support an exception leaving a slot
    // into its event loop.
    connect(B_OK, &QToolButton::clicked, this, guarded(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded(this, [this] { B_CancelaClick(); }));
    connect(B_Busca, &QToolButton::clicked, this, guarded(this, [this] { Busca(); }));
    connect(Grade, &QTableView::doubleClicked, this, guarded(this, [this] { GradeDblClick(); }));
    connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guarded(this, [this](int coluna) { TituloClick(coluna); }));
    connect(Pesquisar1, &QAction::triggered, this, guarded(this, [this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, guarded(this, [this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, guarded(this, [this] { Cancela1Click(); }));
    connect(ItemPainel, &QAction::triggered, this, guarded(this, [this] { Localizar1Click(); }));
}

PesquisaDialogo::~PesquisaDialogo() {
    // The grid and its model go after Query: leave them nothing to read.
    DataSource1->setQuery(nullptr);
    Query.Close();
}

void PesquisaDialogo::B_OKClick() { accept(); }

void PesquisaDialogo::B_CancelaClick() { reject(); }

// Double click, Enter and the menu all go through the button instead of calling accept(), so there
// is one way to accept and a disabled B_OK blocks them all.
void PesquisaDialogo::DBGrid1DblClick() { B_OK->click(); }

void PesquisaDialogo::DBGrid3D1DblClick() { B_OK->click(); }

// click() does nothing on a disabled button, so F3 starts no search while B_Busca is disabled.
void PesquisaDialogo::Pesquisar1Click() { B_Busca->click(); }

void PesquisaDialogo::OK1Click() { B_OK->click(); }

void PesquisaDialogo::Cancela1Click() { B_Cancela->click(); }

void PesquisaDialogo::Localizar1Click() {
    B_Busca->click();
    // The search may have accepted the dialog already, as TF_PesquisaGlobal5 does on a single hit,
    // and the grid is then hidden. Otherwise the focus moves to the grid, where the next Enter
    // accepts the current row.
    if (Grade->isVisible())
        Grade->setFocus();
}

void PesquisaDialogo::Word_SearchKeyDown(int key) {
    if (eEnter(key))
        B_Busca->click();
}

void PesquisaDialogo::B_SairClick() { close(); }

void PesquisaDialogo::B_SairClick2() { close(); }

void PesquisaDialogo::ajustaColunas() { platform::ui::fitColumns(*Grade, platform::ui::ColumnFit::ToContents); }

// The order matters: the model reads the opened query, and the widths are fitted to the contents
// it then has. When Open() raises, neither later step runs, which is why callers hold a scope
// guard on sincronizaGrade().
void PesquisaDialogo::abreConsulta() {
    Query.Open();
    DataSource1->reload();
    ajustaColunas();
}

// Acts only when an open failed: the query is closed while the model still holds the rows of the
// previous one, and the reload drops them. After a successful open Query is active and nothing
// happens.
void PesquisaDialogo::sincronizaGrade() {
    if (!Query.Active() && DataSource1->rowCount() > 0)
        DataSource1->reload();
}

// Run by the scope guards of abre() and TF_PesquisaGlobal::Open() on every way out: accepted,
// cancelled or failed.
void PesquisaDialogo::fechaConsulta() {
    Query.Close();
    DataSource1->reload();
}

// Shows the dialog modally and raises here whatever FormShow raised meanwhile. emExibicao_ tells
// executaFormShow() that a caller is waiting for the failure; the guard resets it even if
// showModal() throws.
int PesquisaDialogo::exibeModal() {
    falhaAoExibir_ = nullptr;
    emExibicao_ = true;
    const auto fim = qScopeGuard([this] { emExibicao_ = false; });
    const int resultado = platform::ui::dialogs().showModal(*this);
    if (falhaAoExibir_) {
        // Cleared before the rethrow, so the member does not keep the exception alive after the
        // caller has handled it.
        const std::exception_ptr falha = falhaAoExibir_;
        falhaAoExibir_ = nullptr;
        std::rethrow_exception(falha);
    }
    return resultado;
}

// With the dialog as context object, Qt drops the queued call if the dialog is destroyed first. If
// it was merely closed first, executaFormShow() finds it invisible and does nothing.
void PesquisaDialogo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // After the show, as a form's OnShow: FormShow may close the dialog again.
    QMetaObject::invokeMethod(this, [this] { executaFormShow(); }, Qt::QueuedConnection);
}

void PesquisaDialogo::executaFormShow() {
    if (!isVisible())
        return;
    // Shown without exibeModal(): no caller is waiting for an exception, so the guard deals with
    // it.
    if (!emExibicao_) {
        platform::ui::runGuarded(this, [this] { FormShow(); });
        return;
    }
    // Inside a modal show the failure belongs to the caller of Open, as it would leave ShowModal.
    try {
        FormShow();
    } catch (...) {
        // An exception cannot travel through Qt's event loop, so it is stored; reject() ends the
        // modal loop and exibeModal() rethrows it.
        falhaAoExibir_ = std::current_exception();
        reject();
    }
}

// Enter is consumed on both widgets, whatever the handler did, so neither the widget nor the
// dialog acts on the same key again. Other keys pass through untouched.
bool PesquisaDialogo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Word_Search && eEnter(key)) {
            platform::ui::runGuarded(this, [this, key] { Word_SearchKeyDown(key); });
            return true;
        }
        if (watched == Grade && eEnter(key)) {
            platform::ui::runGuarded(this, [this] { OK1Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- PesquisaPorColuna

PesquisaPorColuna::PesquisaPorColuna(QWidget* parent, const QString& nome, const Nomes& nomes,
                                     const QStringList& operadores)
    : PesquisaDialogo(parent, nome, nomes), operadores_(operadores) {
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Same order as operadores_, because aplicaCondicao() uses the combo's index to pick from that
    // list.
    ComboBox2->addItems(operadores_);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // Radio buttons with the same parent exclude one another, so from here on one of the three is
    // checked.
    RadioMaiuscula->setChecked(true);

    QGridLayout* l = layoutPainel();
    l->addWidget(RadioMaiuscula, 0, 0);
    l->addWidget(RadioMinuscula, 0, 1);
    l->addWidget(RadioIdentico, 0, 2);
    l->addWidget(ComboBox1, 1, 0);
    l->addWidget(ComboBox2, 1, 1);
    l->addWidget(Word_Search, 1, 2);
    l->setColumnStretch(2, 1);
}

// Returns only the predicate's text; the value goes into Query's parameter as a side effect, so
// the text belongs in this Query's SQL.
QString PesquisaPorColuna::Predicado(const QString& operador, const QString& valor) {
    const pesquisa::Predicado p = pesquisa::predicado(operador, valor);
    Query.setParam(pesquisa::kParametroPesquisa, p.valor);
    return p.texto;
}

// Disabling the button also stops F3 and Enter, since both search through B_Busca->click().
void PesquisaPorColuna::Word_SearchChange() { B_Busca->setEnabled(!Word_Search->text().isEmpty()); }

pesquisa::ModoCaixa PesquisaPorColuna::modoCaixa() const {
    if (RadioMinuscula->isChecked())
        return pesquisa::ModoCaixa::Minusculas;
    if (RadioIdentico->isChecked())
        return pesquisa::ModoCaixa::Identico;
    return pesquisa::ModoCaixa::Maiusculas;
}

// Replaces the condition line in Query's SQL and binds the typed text as a parameter, so the text
// itself is not written into the SQL. The caller has to reopen the query.
void PesquisaPorColuna::aplicaCondicao() {
    const QString coluna = pesquisa::citaColuna(campos_, ComboBox1->currentText());
    const int operador = ComboBox2->currentIndex();
    // No operator selected gives -1. The check comes before Query is touched, so the error leaves
    // its SQL and parameter as they were.
    if (operador < 0 || operador >= operadores_.size())
        throw platform::Error(QStringLiteral("Escolha o operador da pesquisa."));
    const pesquisa::Condicao condicao =
        pesquisa::condicaoPesquisa(coluna, modoCaixa(), operadores_[operador], Word_Search->text());
    pesquisa::substituiCondicao(Query.SQL(), condicao.linha);
    Query.setParam(pesquisa::kParametroPesquisa, condicao.valor);
}

void PesquisaPorColuna::ordenaPorColuna(int coluna) {
    const QString campo = DataSource1->fieldName(coluna);
    // A column without a field behind it has nothing to sort by.
    if (campo.isEmpty())
        return;
    // Locals are destroyed in reverse order, so the grid is brought in step before the hourglass
    // goes away.
    CursorEspera espera;
    const auto sincroniza = qScopeGuard([this] { sincronizaGrade(); });
    pesquisa::substituiOrdem(Query.SQL(), pesquisa::citaColuna(campos_, campo));
    abreConsulta();
}

// Opens the wrapped SQL, shows the dialog and returns field ResultField of the accepted record, or
// an invalid QVariant on cancel. Field and operator numbers count from 1: ResultField 1 reads
// Fields(0).
QVariant PesquisaPorColuna::abre(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const QString& OrderField) {
    // Runs after the return value has been built, so the field is read while the query is still
    // open.
    const auto fecha = qScopeGuard([this] { fechaConsulta(); });
    Query.Close();
    Query.setSession(&sessao());
    Query.SQL().setLines(pesquisa::consultaEnvolvida(SQL, OrderField));
    // Opened before the dialog shows: a failing SQL raises straight to the caller, and the column
    // names for the combo are known in time.
    abreConsulta();
    campos_ = nomesDosCampos(Query);

    paraPesquisa_ = Style == pgWordSearch;
    B_Busca->setVisible(paraPesquisa_);
    Panel1->setVisible(paraPesquisa_);
    // click() works on a hidden button too, so hiding B_Busca is not enough to stop F3.
    Pesquisar1->setEnabled(paraPesquisa_);
    if (paraPesquisa_) {
        ComboBox1->clear();
        ComboBox1->addItems(campos_);
        // Selected while ROWID is still listed, because DefaultField counts it. With ROWID, COD,
        // NOME and DefaultField 3, index 2 picks NOME; once ROWID is removed NOME moves to index 1
        // and stays current.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // Runs backwards so that removing an entry does not shift the ones still to be checked.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
                ComboBox1->removeItem(i);
        // DefaultOperator 0 gives index -1, which selects nothing; searching then raises until the
        // user picks an operator.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    if (exibeModal() != QDialog::Accepted)
        return {};
    return Query.Fields(ResultField - 1).Value();
}

// ---- TF_PesquisaGlobal5

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_PesquisaGlobal5(parent, QStringLiteral("F_PesquisaGlobal5"), {}) {}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent, const QString& nome, SessaoDaPesquisa sessao)
    : PesquisaPorColuna(parent, nome,
                        {QStringLiteral("DBGrid1"), QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                         QStringLiteral("&Localizar"), QStringLiteral("Localizar1")},
                        pesquisa::operadores5()) {
    // Without a function given, the session stays the DataBase() one set by PesquisaDialogo.
    if (sessao)
        defineSessao(std::move(sessao));
    B_Busca->setToolTip(QStringLiteral("Localiza um registro"));
    // Word_Search starts empty and textChanged is emitted only on a change, so the first state has
    // to be set by hand.
    B_Busca->setEnabled(false);
    connect(Word_Search, &QLineEdit::textChanged, this, guarded(this, [this] { Word_SearchChange(); }));
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField) {
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    // ROWID is never shown: the grid's model hides it.
    DataSource1->reload();
}

void TF_PesquisaGlobal5::FormShow() {
    if (paraPesquisa_) {
        Word_Search->setFocus();
        // Text left from an earlier search is replaced by the first key typed.
        Word_Search->selectAll();
    } else {
        Grade->setFocus();
    }
}

// Narrows the query by the chosen column and opens it again. Exactly one record found is accepted
// at once, closing the dialog; none or several leave it open.
void TF_PesquisaGlobal5::B_LocalizaClick() {
    CursorEspera espera;
    const auto sincroniza = qScopeGuard([this] { sincronizaGrade(); });
    aplicaCondicao();
    abreConsulta();
    if (Query.RecordCount() == 1)
        B_OK->click();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int coluna) { ordenaPorColuna(coluna); }

// ---- TF_PesquisaGlobal2

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : PesquisaPorColuna(parent, QStringLiteral("F_PesquisaGlobal2"),
                        {QStringLiteral("DBGrid1"), QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                         QStringLiteral("&Pesquisar"), QStringLiteral("Localizar1")},
                        pesquisa::operadores2()) {}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style) {
    return abre(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

// When Panel1 is hidden Word_Search is not visible either, and the focus stays where it was.
void TF_PesquisaGlobal2::FormShow() {
    if (Word_Search->isVisible() && Word_Search->isEnabled())
        Word_Search->setFocus();
}

// Unlike TF_PesquisaGlobal5, a single hit is not accepted for the user, and the button is not tied
// to the text, so an empty one also searches.
void TF_PesquisaGlobal2::B_PesquisaClick() {
    CursorEspera espera;
    const auto sincroniza = qScopeGuard([this] { sincronizaGrade(); });
    aplicaCondicao();
    abreConsulta();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int coluna) { ordenaPorColuna(coluna); }

void TF_PesquisaGlobal2::DBGrid1KeyDown(int key) {
    if (eEnter(key))
        B_OK->click();
}

// ---- TF_PesquisaGlobal

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : PesquisaDialogo(parent, QStringLiteral("F_PesquisaGlobal"),
                      {QStringLiteral("DBGrid1"), QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"),
                       QStringLiteral("&Pesquisar"), QStringLiteral("Pesquisar2")}) {
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    // Matching the content anywhere is the default, the same mode modoTrecho() falls back to.
    RadioButton1->setChecked(true);

    QGridLayout* l = layoutPainel();
    l->addWidget(Label1, 0, 0);
    l->addWidget(RadioButton1, 0, 1);
    l->addWidget(RadioButton2, 0, 2);
    l->addWidget(RadioButton3, 0, 3);
    l->addWidget(Word_Search, 1, 0, 1, 4);
}

pesquisa::ModoTrecho TF_PesquisaGlobal::modoTrecho() const {
    if (RadioButton2->isChecked())
        return pesquisa::ModoTrecho::Iniciado;
    if (RadioButton3->isChecked())
        return pesquisa::ModoTrecho::Finalizado;
    return pesquisa::ModoTrecho::Conteudo;
}

// The caller sets the SQL of Query, ResultField and WordSearch beforehand; only the session is set
// here. The query is opened by FormShow() during the modal show, so a failing SQL reaches the
// caller through exibeModal(). On cancel Results keeps the values of the last accepted search.
QVariant TF_PesquisaGlobal::Open() {
    const auto fecha = qScopeGuard([this] { fechaConsulta(); });
    Query.setSession(&sessao());
    if (exibeModal() != QDialog::Accepted)
        return {};
    QVariantList valores;
    for (int i = 0; i < Query.FieldCount(); ++i)
        valores.append(Query.Fields(i).Value());
    const QVariant resultado = Query.Fields(ResultField - 1).Value();
    // Assigned only after the result field was read, so an error there leaves the earlier Results
    // in place.
    Results = valores;
    return resultado;
}

// Counts from 1 like ResultField: with 3 results, 1 to 3 are valid and 3 reads Results[2]; 0 and 4
// raise.
QVariant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > Results.size())
        throw platform::Error(QStringLiteral("Índice de resultado fora dos limites: %1").arg(index));
    return Results[index - 1];
}

void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        // Has to come before abreConsulta() so that the first open already runs with the
        // parameter, built here from the text just cleared.
        Query.setParam(QStringLiteral("WordSearch"), pesquisa::padraoWordSearch(Word_Search->text(), modoTrecho()));
    }
    Query.Close();
    // If the open fails, the query closed above stays closed and the guard clears the old rows
    // from the grid.
    const auto sincroniza = qScopeGuard([this] { sincronizaGrade(); });
    abreConsulta();
}

// The SQL text stays as it is; only the parameter changes, and the query is closed and opened
// again to run with it.
void TF_PesquisaGlobal::B_PesquisaClick() {
    const auto sincroniza = qScopeGuard([this] { sincronizaGrade(); });
    Query.setParam(QStringLiteral("WordSearch"), pesquisa::padraoWordSearch(Word_Search->text(), modoTrecho()));
    Query.Close();
    abreConsulta();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int coluna) { OrdenaGridPorTitulo(Grade, coluna); }

// ---- OrdenaGridPorTitulo

void OrdenaGridPorTitulo(QTableView* Grid, int Column) {
    // A null grid, another kind of model or a model without a query is ignored without an error;
    // qobject_cast gives null for the first two cases' model.
    auto* modelo = Grid ? qobject_cast<platform::ui::QueryGridModel*>(Grid->model()) : nullptr;
    if (!modelo || !modelo->query())
        return;
    platform::db::Query& query = *modelo->query();
    const QString campo = modelo->fieldName(Column);
    if (campo.isEmpty())
        return;
    // Done before the cursor and the SQL change, so an exception here leaves both untouched.
    const QString coluna = pesquisa::citaColuna(nomesDosCampos(query), campo);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Kept so that a sort the database refuses can be undone.
    const QString antigo = query.SQL().text();
    query.SQL().setText(pesquisa::ordenaTextoPorTitulo(antigo, coluna));
    try {
        query.Open();
        modelo->reload();
    } catch (const std::exception&) {
        platform::ui::dialogs().message(platform::ui::MessageKind::Error, QStringLiteral("Erro no filtro!"),
                                        {platform::ui::Button::Ok});
        // Back to the order that worked, so the grid has rows again. This second open is not
        // caught: if it fails too, the exception goes to the caller, and the scope guard still
        // restores the cursor.
        query.SQL().setText(antigo);
        query.Open();
        modelo->reload();
    }
}
