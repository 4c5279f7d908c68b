/*
 * Shows a laid-out report in a maximised modal window with paging, zoom and printing. Execute
 * gives the document to ppViewer1 and opens the dialog; showing it runs FormShow, which sets the
 * starting zoom and puts the focus in NumEdit1. That field is the keyboard centre: eventFilter
 * catches its keys and NumEdit1KeyDown turns them into scrolling and page changes. The viewer
 * reports back through its signals, which refresh the page number and the status text. Menu items
 * either click the matching button or move the focus.
 */
#include "U_Preview.h"

#include "NumEdit.h"

#include "report/page_renderer.h"
#include "report/report.h"
#include "report/report_printing.h"
#include "report/report_viewer.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using platform::report::ReportViewer;

// The zoom choices, in list order.
struct Escolha {
    const char* texto;
    ReportViewer::Zoom zoom;
    int percentual;
};

// The position in this table is also the index in the combo box, so AdrockComboBox1Change can look
// a choice up directly: index 4 is "25%" and gives Percent with 25. Entries can be added or moved
// here alone, but FormShow starts with whatever stands first.
constexpr Escolha kZooms[] = {
    {"Largura da Página", ReportViewer::Zoom::PageWidth, 100},
    {"Página Inteira", ReportViewer::Zoom::WholePage, 100},
    {"Tamanho Normal", ReportViewer::Zoom::Percent, 100},
    {"10%", ReportViewer::Zoom::Percent, 10},
    {"25%", ReportViewer::Zoom::Percent, 25},
    {"50%", ReportViewer::Zoom::Percent, 50},
    {"75%", ReportViewer::Zoom::Percent, 75},
    {"100%", ReportViewer::Zoom::Percent, 100},
    {"150%", ReportViewer::Zoom::Percent, 150},
};

QToolButton* botao(QWidget* parent, const QString& nome, const QString& caption, const QString& hint,
                   const QSize& tamanho) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(tamanho);
    // Clicking a button must not take the focus from NumEdit1. Otherwise the arrow and page keys
    // would stop reaching the viewer, and the focus loss would run NumEdit1Exit and jump to the
    // typed page before the button acted.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The action goes into the menu and onto the form. The second is what keeps its shortcut working
// while the popup menu is closed, within the form and its children.
QAction* item(QWidget* form, QMenu* menu, const QString& nome, const QString& caption, const QKeySequence& atalho) {
    auto* a = new QAction(caption, form);
    a->setObjectName(nome);
    a->setShortcut(atalho);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    menu->addAction(a);
    form->addAction(a);
    return a;
}

// Keys of the numeric keypad carry KeypadModifier even when nothing else is held down, so that bit
// is masked out: keypad Home counts as plain, Shift+Home does not.
bool semModificador(const QKeyEvent* key) { return !(key->modifiers() & ~Qt::KeypadModifier); }

}  // namespace

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    // The dialog is given the flags of an ordinary window so that it gets minimise and maximise
    // buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    const QSize grande(87, 50);
    B_Sair = botao(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), grande);
    B_Imprime = botao(this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                      QStringLiteral("Imprimir o relatório"), grande);
    auto* divisor = new QFrame(this);
    divisor->setFrameShape(QFrame::VLine);
    divisor->setFrameShadow(QFrame::Sunken);

    auto* paginacao = new QGroupBox(QStringLiteral("Paginação"), this);
    paginacao->setObjectName(QStringLiteral("Paginacao"));
    const QSize pequeno(26, 26);
    SpeedButton3 = botao(paginacao, QStringLiteral("SpeedButton3"), QStringLiteral("|<"),
                         QStringLiteral("Primeira página"), pequeno);
    SpeedButton4 = botao(paginacao, QStringLiteral("SpeedButton4"), QStringLiteral("<"),
                         QStringLiteral("Página anterior"), pequeno);
    NumEdit1 = new TNumEdit(paginacao);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFixedWidth(60);
    SpeedButton5 = botao(paginacao, QStringLiteral("SpeedButton5"), QStringLiteral(">"),
                         QStringLiteral("Próxima página"), pequeno);
    SpeedButton6 = botao(paginacao, QStringLiteral("SpeedButton6"), QStringLiteral(">|"),
                         QStringLiteral("Última página"), pequeno);
    auto* linhaPaginas = new QHBoxLayout(paginacao);
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                       static_cast<QWidget*>(SpeedButton6)})
        linhaPaginas->addWidget(w);

    auto* zoom = new QGroupBox(QStringLiteral("Zoom"), this);
    zoom->setObjectName(QStringLiteral("Zoom"));
    AdrockComboBox1 = new QComboBox(zoom);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // The texts contain accented letters, as in "Página", hence the UTF-8 conversion. Adding them
    // in table order keeps index and entry in step.
    for (const Escolha& e : kZooms)
        AdrockComboBox1->addItem(QString::fromUtf8(e.texto));
    (new QHBoxLayout(zoom))->addWidget(AdrockComboBox1);

    auto* barra = new QHBoxLayout;
    barra->addWidget(B_Sair);
    barra->addWidget(B_Imprime);
    barra->addWidget(divisor);
    barra->addWidget(paginacao);
    barra->addWidget(zoom);
    barra->addStretch(1);

    ppViewer1 = new ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    L_Status = new QLabel(QStringLiteral("..."), this);
    L_Status->setObjectName(QStringLiteral("L_Status"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addLayout(barra);
    // The stretch factor gives the viewer the spare height; the button bar and the status line
    // keep theirs.
    raiz->addWidget(ppViewer1, 1);
    raiz->addWidget(L_Status);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = item(this, PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Irparapgina1 = item(this, PopupMenu1, QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item(this, PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Sair1 = item(this, PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    using platform::ui::guarded;
    connect(B_Sair, &QToolButton::clicked, this, guarded(this, [this] { B_SairClick(); }));
    connect(B_Imprime, &QToolButton::clicked, this, guarded(this, [this] { B_ImprimeClick(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded(this, [this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded(this, [this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, guarded(this, [this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, guarded(this, [this] { SpeedButton6Click(); }));
    // activated fires when the user picks an entry, not on setCurrentIndex, which is why FormShow
    // has to call the handler itself.
    connect(AdrockComboBox1, &QComboBox::activated, this, guarded(this, [this] { AdrockComboBox1Change(); }));
    connect(Imprime1, &QAction::triggered, this, guarded(this, [this] { Imprime1Click(); }));
    connect(Irparapgina1, &QAction::triggered, this, guarded(this, [this] { Irparapgina1Click(); }));
    connect(Zoom1, &QAction::triggered, this, guarded(this, [this] { Zoom1Click(); }));
    connect(Sair1, &QAction::triggered, this, guarded(this, [this] { Sair1Click(); }));
    connect(ppViewer1, &ReportViewer::pageChanged, this, guarded(this, [this] { ppViewer1PageChange(); }));
    connect(ppViewer1, &ReportViewer::statusChanged, this, guarded(this, [this] { ppViewer1StatusChange(); }));
    // From here on NumEdit1's focus and key events pass through eventFilter before the field sees
    // them.
    NumEdit1->installEventFilter(this);
}

// The widgets and actions are children of the dialog, so Qt deletes them with it.
TF_Preview::~TF_Preview() = default;

// Lays the report out first, then takes the same path as a finished document.
void TF_Preview::Execute(platform::report::Report& Report) { Execute(Report.layout()); }

void TF_Preview::Execute(const platform::report::Document& documento) {
    // The document goes in before the dialog is shown, so the zoom set by FormShow already applies
    // to it.
    ppViewer1->setDocument(documento);
    setWindowState(windowState() | Qt::WindowMaximized);
    platform::ui::dialogs().showModal(*this);
}

// Writes the document the viewer holds, the same one B_ImprimeClick prints; the current page and
// zoom are not passed on.
void TF_Preview::exportPdf(const QString& path) { platform::report::writePdf(ppViewer1->document(), path); }

void TF_Preview::FormShow() {
    Executed = false;
    // Each opening starts again at the first choice, the page width, whatever zoom was used
    // before.
    AdrockComboBox1->setCurrentIndex(0);
    AdrockComboBox1Change();
}

void TF_Preview::AdrockComboBox1Change() {
    const int i = AdrockComboBox1->currentIndex();
    // currentIndex is -1 when nothing is selected; the zoom then stays as it is.
    if (i >= 0 && i < int(std::size(kZooms)))
        ppViewer1->setZoom(kZooms[i].zoom, kZooms[i].percentual);
    // Hands the focus back after a choice, so that the arrow and page keys scroll the report again
    // and do not step through the zoom list.
    NumEdit1->setFocus();
}

void TF_Preview::SpeedButton3Click() { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->lastPage(); }

void TF_Preview::B_ImprimeClick() { platform::report::printWithDialog(ppViewer1->document(), windowTitle()); }
void TF_Preview::B_SairClick() { close(); }
// Going through the button keeps a single path for mouse and menu, and a disabled button would
// disable the menu item's effect too. Sair1Click works the same way.
void TF_Preview::Imprime1Click() { B_Imprime->click(); }
void TF_Preview::Sair1Click() { B_Sair->click(); }
void TF_Preview::Irparapgina1Click() { NumEdit1->setFocus(); }
// Taking the focus from NumEdit1 also runs NumEdit1Exit, so a page number typed there is applied
// first.
void TF_Preview::Zoom1Click() { AdrockComboBox1->setFocus(); }

// Keeps the field in step when the viewer changes page by itself or through the buttons. This
// causes no loop, since NumEdit1Exit runs on Enter and on focus loss, not on a change of value.
void TF_Preview::ppViewer1PageChange() { NumEdit1->setValue(ppViewer1->currentPage()); }
void TF_Preview::ppViewer1StatusChange() { L_Status->setText(ppViewer1->statusText()); }

void TF_Preview::NumEdit1Enter() {
    // The layout holds every page already; the flag keeps the first-time step once.
    if (Executed)
        return;
    Executed = true;
}

void TF_Preview::NumEdit1Exit() { ppViewer1->gotoPage(int(NumEdit1->Value())); }

// True means the key is used up and the field never sees it. False lets it through, which is how
// digits and editing keys still reach the number.
bool TF_Preview::NumEdit1KeyDown(QKeyEvent* Key) {
    const bool ctrl = Key->modifiers() & Qt::ControlModifier;
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        // At the top edge the key turns back a page and lands at its bottom, so reading upwards is
        // continuous: from the top of page 3 to the end of page 2. On page 1, or away from the
        // edge, it scrolls ten steps up.
        if (ppViewer1->atTop() && ppViewer1->currentPage() > 1) {
            ppViewer1->priorPage();
            ppViewer1->scrollToBottom();
        } else {
            ppViewer1->scrollSteps(0, -10);
        }
        return true;
    case Qt::Key_PageDown:
        // The mirror of PageUp: from the bottom of page 2 of 5 it goes to the top of page 3, while
        // on page 5 it only scrolls. The order matters, as scrollToTop must act on the new page.
        if (ppViewer1->atBottom() && ppViewer1->currentPage() < ppViewer1->pageCount()) {
            ppViewer1->nextPage();
            ppViewer1->scrollToTop();
        } else {
            ppViewer1->scrollSteps(0, 10);
        }
        return true;
    case Qt::Key_End:
        // Ctrl+End goes to the last page and plain End to the bottom of the current one. Other
        // combinations, such as Shift+End, return false and keep their meaning in the field. Home
        // follows the same scheme.
        if (ctrl)
            ppViewer1->lastPage();
        else if (semModificador(Key))
            ppViewer1->scrollToBottom();
        else
            return false;
        return true;
    case Qt::Key_Home:
        if (ctrl)
            ppViewer1->firstPage();
        else if (semModificador(Key))
            ppViewer1->scrollToTop();
        else
            return false;
        return true;
    // The arrows move the report and not the caret, with or without modifiers. Negative steps go
    // left or up.
    case Qt::Key_Left: ppViewer1->scrollSteps(-1, 0); return true;
    case Qt::Key_Right: ppViewer1->scrollSteps(1, 0); return true;
    case Qt::Key_Up: ppViewer1->scrollSteps(0, -1); return true;
    case Qt::Key_Down: ppViewer1->scrollSteps(0, 1); return true;
    default:
        return false;
    }
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1) {
        // Only the KeyPress case can set this. Focus events leave it false and go on to the field,
        // which needs them for its own caret and selection.
        bool tratada = false;
        switch (event->type()) {
        case QEvent::FocusIn:
            platform::ui::runGuarded(this, [this] { NumEdit1Enter(); });
            break;
        case QEvent::FocusOut:
            platform::ui::runGuarded(this, [this] { NumEdit1Exit(); });
            break;
        case QEvent::KeyPress:
            platform::ui::runGuarded(this, [&] { tratada = NumEdit1KeyDown(static_cast<QKeyEvent*>(event)); });
            break;
        case QEvent::ShortcutOverride: {
            // The edit would keep Ctrl+Z (undo) and the like for itself: the menu's keys win.
            const QKeySequence tecla(static_cast<QKeyEvent*>(event)->keyCombination());
            for (const QAction* a : {Imprime1, Irparapgina1, Zoom1, Sair1})
                if (a->shortcut() == tecla) {
                    // Returning true keeps the field from claiming the key, and the ignored state
                    // tells Qt to go on and look for a shortcut. Both are needed.
                    event->ignore();
                    return true;
                }
            break;
        }
        default:
            break;
        }
        if (tratada)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Running FormShow for those would throw away the zoom the user had chosen.
    if (!event->spontaneous())
        platform::ui::runGuarded(this, [this] { FormShow(); });
}

void TF_Preview::contextMenuEvent(QContextMenuEvent* event) {
    // popup returns at once without waiting for a choice; the chosen action arrives later through
    // its triggered signal.
    PopupMenu1->popup(event->globalPos());
    event->accept();
}
