/*
 * Builds the white tool bar and the empty client area of a dialog, gives the bar's buttons one
 * look, and lets the form see key presses before its widgets do. The constructor stacks the bar
 * over the client area; adicionaBotao() and adicionaDivisor() then add to the bar through
 * adicionaNaToolBar(), which relies on the stretch the constructor put last. Key preview is off
 * until ligaPreviaDeTeclas() runs; from then on eventFilter() asks alvoDaTecla() which events
 * count and passes those to teclaPrevia().
 */
#include "C_Global_Form5.h"

#include "C_Form5.h"

#include "ui/handler_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A child widget paints its palette's Window colour only with autoFillBackground on; without it
// the white would not show.
QFrame* painelBranco(QWidget* parent, const QString& nome) {
    auto* painel = new QFrame(parent);
    painel->setObjectName(nome);
    painel->setAutoFillBackground(true);
    QPalette branco = painel->palette();
    branco.setColor(QPalette::Window, Qt::white);
    painel->setPalette(branco);
    return painel;
}

}  // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Panel_ToolBar = painelBranco(this, QStringLiteral("Panel_ToolBar"));
    // The sum of the three rows stacked without spacing: strip 5, bar 30, bevel 2, so 37. Changing
    // one of them means changing this too.
    Panel_ToolBar->setFixedHeight(37);
    auto* colunaBarra = new QVBoxLayout(Panel_ToolBar);
    colunaBarra->setContentsMargins(0, 0, 0, 0);
    colunaBarra->setSpacing(0);

    Panel_TopToolBar = painelBranco(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    colunaBarra->addWidget(Panel_TopToolBar);

    ToolBar1 = painelBranco(Panel_ToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    itensToolBar_ = new QHBoxLayout(ToolBar1);
    itensToolBar_->setContentsMargins(0, 0, 0, 0);
    itensToolBar_->setSpacing(0);
    // Has to exist before the first adicionaNaToolBar(), which inserts just ahead of the last
    // layout item.
    itensToolBar_->addStretch(1);
    colunaBarra->addWidget(ToolBar1);

    Panel_Separator_1 = painelBranco(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, kAlturaBotao);
    adicionaNaToolBar(Panel_Separator_1);

    // A bottom-line bevel: the dark and the light line of a sunken rule.
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);
    colunaBarra->addWidget(Bevel_Panel);

    areaCliente_ = new QWidget(this);
    areaCliente_->setObjectName(QStringLiteral("areaCliente"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(Panel_ToolBar);
    raiz->addWidget(areaCliente_, 1);
}

void TF_Global_Form5::estiloBotao(QToolButton* botao) {
    botao->setAutoRaise(true);
    botao->setFixedSize(kLarguraBotao, kAlturaBotao);
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setFocusPolicy(Qt::NoFocus);  // a speed button: clicking it leaves the focus where it is
    QFont negrito = botao->font();
    negrito.setBold(true);
    botao->setFont(negrito);
    QPalette azul = botao->palette();
    azul.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    botao->setPalette(azul);
}

QToolButton* TF_Global_Form5::adicionaBotao(const QString& nome, const QString& caption, const QString& hint) {
    auto* botao = new QToolButton(ToolBar1);
    botao->setObjectName(nome);
    botao->setText(caption);
    botao->setToolTip(hint);
    estiloBotao(botao);
    adicionaNaToolBar(botao);
    return botao;
}

QFrame* TF_Global_Form5::adicionaDivisor(const QString& nome) {
    auto* divisor = new QFrame(ToolBar1);
    divisor->setObjectName(nome);
    divisor->setFrameShape(QFrame::VLine);
    divisor->setFrameShadow(QFrame::Sunken);
    divisor->setFixedSize(8, kAlturaBotao);
    adicionaNaToolBar(divisor);
    return divisor;
}

// With the separator, one button and the stretch the layout counts 3, so a new item goes in at
// index 2.
void TF_Global_Form5::adicionaNaToolBar(QWidget* item) {
    itensToolBar_->removeWidget(item);   // an item already on the bar moves to its end
    item->setParent(ToolBar1);
    // The stretch stays last, so the items keep to the left.
    itensToolBar_->insertWidget(itensToolBar_->count() - 1, item, 0, Qt::AlignVCenter);
}

// The filter sits on the application because a key press is delivered to the focused child, not to
// the dialog. eventFilter() therefore sees the events of other windows too and has to let them
// through.
void TF_Global_Form5::ligaPreviaDeTeclas() { qApp->installEventFilter(this); }

bool TF_Global_Form5::teclaPrevia(QWidget*, QKeyEvent*) { return false; }

bool TF_Global_Form5::eventFilter(QObject* watched, QEvent* event) {
    QWidget* alvo = alvoDaTecla(*this, watched, event);
    if (!alvo)
        return QDialog::eventFilter(watched, event);
    bool consumida = false;
    // The cast holds because alvoDaTecla() returns a widget for KeyPress events only. An exception
    // out of teclaPrevia() leaves consumida false.
    platform::ui::runGuarded(this, [&] { consumida = teclaPrevia(alvo, static_cast<QKeyEvent*>(event)); });
    return consumida;
}
