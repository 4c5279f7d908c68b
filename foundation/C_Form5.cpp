#include "C_Form5.h"

#include "ui/handler_guard.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace {

bool ehEnter(const QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Ctrl+Enter and Alt+Enter are other characters, not the Enter the rule is about.
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool ehEsc(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier);
}

}  // namespace

QAbstractItemView* gradeDe(const QWidget* focado) {
    for (const QWidget* w = focado; w; w = w->parentWidget()) {
        if (auto* grade = qobject_cast<QTableView*>(const_cast<QWidget*>(w))) {
            // The grid itself, or an editor open in one of its cells (a child of its viewport).
            if (w == focado || grade->viewport()->isAncestorOf(focado))
                return grade;
            return nullptr;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

AcaoEnter acaoEnter(const QWidget* focado) {
    if (gradeDe(focado))
        return AcaoEnter::ProximaColuna;
    if (qobject_cast<const QPlainTextEdit*>(focado) || qobject_cast<const QTextEdit*>(focado))
        return AcaoEnter::DoControle;
    if (qobject_cast<const QPushButton*>(focado))
        return AcaoEnter::DoControle;
    return AcaoEnter::ProximoControle;
}

void avancaColuna(QAbstractItemView& grade) {
    QAbstractItemModel* modelo = grade.model();
    if (!modelo)
        return;
    const QModelIndex raiz = grade.rootIndex();
    if (modelo->rowCount(raiz) == 0 || modelo->columnCount(raiz) == 0)
        return;
    const QModelIndex atual = grade.currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;

    // Columns in the order the user sees them, hidden ones left out.
    QList<int> colunas;
    const auto* tabela = qobject_cast<QTableView*>(&grade);
    const QHeaderView* cabecalho = tabela ? tabela->horizontalHeader() : nullptr;
    for (int visual = 0; visual < modelo->columnCount(raiz); ++visual) {
        const int logica = cabecalho ? cabecalho->logicalIndex(visual) : visual;
        if (!cabecalho || !cabecalho->isSectionHidden(logica))
            colunas << logica;
    }
    if (colunas.isEmpty())
        return;
    const qsizetype posicao = atual.isValid() ? colunas.indexOf(atual.column()) : -1;
    const int proxima = colunas[(posicao + 1) % colunas.size()];
    grade.setCurrentIndex(modelo->index(linha, proxima, raiz));
}

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    B_Sair = adicionaBotao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    connect(B_Sair, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = new QAction(QStringLiteral("&Sair"), this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    PopupMenu3->addAction(Sair1);
    addAction(Sair1);  // the shortcut works wherever the focus is on the form
    connect(Sair1, &QAction::triggered, this, platform::ui::guarded(this, [this] { Sair1Click(); }));

    ligaPreviaDeTeclas();

    FormCreate();
}

void TF_Single_Form5::B_SairClick() { close(); }

void TF_Single_Form5::FormCreate() {
    // Pending paints and posted events only: no user input reaches a half-built screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool aplicaEnter(TF_Global_Form5& form, QWidget* Sender, QKeyEvent* Key, AcaoEnter acao) {
    if (!ehEnter(Key))
        return false;
    switch (acao) {
    case AcaoEnter::ProximoControle:
        form.proximoControle();
        return true;
    case AcaoEnter::ProximaColuna: {
        QAbstractItemView* grade = gradeDe(Sender);
        avancaColuna(*grade);
        // The grid sees the key too; an editor that was open in a cell is closed by now.
        return Sender != grade;
    }
    case AcaoEnter::DoControle:
        return false;
    }
    return false;
}

QWidget* alvoDaTecla(const QWidget& form, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return nullptr;
    auto* alvo = static_cast<QWidget*>(watched);
    if (alvo->window() != &form)
        return nullptr;
    // Only the first delivery: a key that a widget passes on to its parents was seen already.
    const QWidget* foco = QApplication::focusWidget();
    if (alvo != foco && !(foco == nullptr && alvo == &form))
        return nullptr;
    return alvo;
}

bool TF_Single_Form5::FormKeyPress(QWidget* Sender, QKeyEvent* Key) {
    return aplicaEnter(*this, Sender, Key, acaoEnter(Sender));
}

void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    if (!event->spontaneous())
        platform::ui::runGuarded(this, [this] { FormShow(); });
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event) {
    // Esc that reached the form without the shortcut (the window was not active) still leaves
    // through B_Sair, never past it.
    if (ehEsc(event)) {
        Sair1->trigger();
        event->accept();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu3->popup(event->globalPos());
    event->accept();
}
