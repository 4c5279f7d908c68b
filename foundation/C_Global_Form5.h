#pragma once
// Root of the "5" screens: the white tool bar across the top and the area below it.
//
// A screen inherits from TF_Single_Form5 or TF_Consult_Form5, gives itself a name and a caption,
// adds its buttons to ToolBar1 and lays its own widgets out in areaCliente():
//
//     TF_MinhaTela::TF_MinhaTela(QWidget* parent) : TF_Consult_Form5(parent) {
//         setObjectName(QStringLiteral("F_MinhaTela"));
//         setWindowTitle(QStringLiteral("Minha Tela"));
//         B_Gerar = adicionaBotao(QStringLiteral("B_Gerar"), QStringLiteral("&Gerar"), QStringLiteral("Gera o arquivo"));
//         connect(B_Gerar, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_GerarClick(); }));
//         auto* corpo = new QVBoxLayout(areaCliente());
//         corpo->addWidget(grade);
//     }

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QToolButton;

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    // Tool bar buttons: 65 x 26, flat, navy bold text, glyph (when a screen gives one) above the caption.
    static constexpr int kLarguraBotao = 65;
    static constexpr int kAlturaBotao = 26;

    QFrame* Panel_ToolBar = nullptr;     // white, 37 pixels, across the top
    QFrame* Panel_TopToolBar = nullptr;  // white strip of 5 pixels above the bar
    QWidget* ToolBar1 = nullptr;         // the bar itself, 30 pixels; its items run left to right
    QFrame* Panel_Separator_1 = nullptr; // first item of the bar, 1 pixel wide
    QFrame* Bevel_Panel = nullptr;       // the line under the bar

    // The part of the form below the tool bar, without a layout: the screen sets its own.
    QWidget* areaCliente() const { return areaCliente_; }

    // Appends a flat button in the tool bar's look, named `nome` (its objectName).
    QToolButton* adicionaBotao(const QString& nome, const QString& caption, const QString& hint);
    // Appends a divider between groups of buttons.
    QFrame* adicionaDivisor(const QString& nome);
    // Appends any widget to the tool bar (after the buttons already there); one already on the bar
    // moves to its end.
    void adicionaNaToolBar(QWidget* item);

    // Moves the focus to the next control, as Tab would.
    void proximoControle() { focusNextPrevChild(true); }

    // Gives `botao` the tool bar buttons' look (size, flat, navy bold, glyph above caption).
    static void estiloBotao(QToolButton* botao);

protected:
    // Key preview: from now on every key pressed in the form goes to teclaPrevia() before the
    // focused widget sees it (run in the handler guard).
    void ligaPreviaDeTeclas();
    // True when the key was consumed.
    virtual bool teclaPrevia(QWidget* Sender, QKeyEvent* Key);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* itensToolBar_ = nullptr;
    QWidget* areaCliente_ = nullptr;
};
