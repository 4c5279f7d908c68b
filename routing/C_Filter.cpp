/*
 * Builds a fixed dialog frame with two buttons and an empty body layout for derived dialogs to
 * fill. Clicks and key presses go through virtual methods, so a derived dialog changes the
 * behaviour by overriding B_OKClick, B_CancelaClick or FormKeyPress without connecting anything
 * again.
 */
#include "C_Filter.h"

#include "C_Form5.h"

#include "ui/handler_guard.h"

#include <QToolButton>
#include <QVBoxLayout>

TFilter::TFilter(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));
    // Replaces the whole set of flags, so the title bar has a close button but none to minimise or
    // maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    B_OK = adicionaBotao(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString());
    B_Cancela = adicionaBotao(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString());
    connect(B_OK, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_CancelaClick(); }));
    corpo_ = new QVBoxLayout(areaCliente());
    ligaPreviaDeTeclas();
}

TFilter::~TFilter() = default;

// A derived dialog that must report success overrides this and calls accept itself.
void TFilter::B_OKClick() { reject(); }

void TFilter::B_CancelaClick() { reject(); }

bool TFilter::FormKeyPress(QWidget* Sender, QKeyEvent* Key) {
    return aplicaEnter(*this, Sender, Key, acaoEnter(Sender));
}

// Hands the form's key preview to FormKeyPress, whose result tells whether the key was consumed.
bool TFilter::teclaPrevia(QWidget* Sender, QKeyEvent* Key) { return FormKeyPress(Sender, Key); }
