#pragma once
// The single-screen base: the Exit button, Esc to leave, and Enter that walks the form.
//
// Handlers are virtual and bound here, so every screen has them; a screen that overrides one calls
// the inherited one first:
//
//     void TF_MinhaTela::FormShow() {
//         TF_Single_Form5::FormShow();
//         Q_Dados.Open();
//     }
//
// What a screen does on creation goes in its constructor (it runs after the inherited FormCreate);
// what it frees on destruction, in its destructor.

#include "C_Global_Form5.h"

class QAbstractItemView;
class QAction;
class QKeyEvent;
class QMenu;

// What the Enter key does for the focused widget of a "5" screen.
enum class AcaoEnter {
    ProximoControle,  // swallowed; the focus moves on as Tab would move it
    ProximaColuna,    // a grid (or the editor of one of its cells): next column, wrapping; the grid sees the key too
    DoControle,       // the widget's own Enter: a memo's new line, a push button's click
};

AcaoEnter acaoEnter(const QWidget* focado);

// The grid a widget is, or whose cell editor it is; nullptr for anything else.
QAbstractItemView* gradeDe(const QWidget* focado);

// Moves the grid's current cell one visible column to the right, from the last to the first.
void avancaColuna(QAbstractItemView& grade);

// Does what `acao` says for an Enter meant for `Sender` on `form`; true when the key was consumed.
// Any other key is not consumed.
bool aplicaEnter(TF_Global_Form5& form, QWidget* Sender, QKeyEvent* Key, AcaoEnter acao);

// Key preview: the widget a key press is meant for when it is the first delivery of a key of
// `form`'s window; nullptr for anything else.
QWidget* alvoDaTecla(const QWidget& form, QObject* watched, QEvent* event);

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;  // "&Sair": closes the screen
    QMenu* PopupMenu3 = nullptr;    // the form's popup menu
    QAction* Sair1 = nullptr;       // "&Sair", Esc: clicks B_Sair

protected:
    virtual void B_SairClick();
    // Lets the pending window events run (user input excepted).
    void FormCreate();
    // Sees every key press of the form's widgets before the widget does; true when the key was
    // consumed there. `Sender` is the widget the key was meant for.
    virtual bool FormKeyPress(QWidget* Sender, QKeyEvent* Key);
    virtual void Sair1Click();
    virtual void FormShow();

    bool teclaPrevia(QWidget* Sender, QKeyEvent* Key) override { return FormKeyPress(Sender, Key); }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
