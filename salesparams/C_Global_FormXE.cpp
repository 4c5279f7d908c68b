/*
 * Gives the XE screens their common frame: window style, start of the tool bar, Enter rule, menu
 * items, field flags and the reading of the user's rights. A previewed key goes to FormKeyPress,
 * which asks the virtual acaoEnterXE what Enter means for the widget and hands the answer to
 * aplicaEnter. The single screen adds an exit button and a popup menu whose exit item clicks that
 * button, so both ways out reach B_SairClick. The consultation screen adds a divider and a print
 * button to that.
 */
#include "C_Global_FormXE.h"

#include "db/session.h"
#include "ui/handler_guard.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

using platform::db::ProviderFlag;

TCF_Global_FormXE::TCF_Global_FormXE(QWidget* parent) : TF_Global_Form5(parent) {
    // These flags replace the whole earlier set; with no minimise or maximise hint among them,
    // only the system menu and the close button are requested.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(615, 335 + 37);
    auto* separador = new QFrame(ToolBar1);
    separador->setObjectName(QStringLiteral("Template_Separator1"));
    separador->setFixedSize(4, kAlturaBotao);
    adicionaNaToolBar(separador);
    adicionaNaToolBar(Panel_Separator_1);
    ligaPreviaDeTeclas();
}

// A query that has no fields yet gives a count of 0 and nothing changes, so call this once the
// fields exist.
void TCF_Global_FormXE::SetFlagKey(platform::db::Query& DataSet, const QStringList& Keys) {
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        const platform::db::Field campo = DataSet.Fields(i);
        for (const QString& chave : Keys) {
            if (campo.FieldName() == chave)
                campo.setProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);
            else
                campo.setProviderFlags(campo.providerFlags() & ~platform::db::ProviderFlags(ProviderFlag::InWhere));
        }
    }
}

void TCF_Global_FormXE::SetFlagField(platform::db::Query& DataSet, const QStringList& Field,
                                     platform::db::ProviderFlags Flags) {
    for (const QString& nome : Field) {
        const platform::db::Field campo = DataSet.FieldByName(nome);
        // The flags are replaced, not added to: passing only InUpdate also takes the field out of
        // the where part and the key.
        campo.setProviderFlags(Flags);
        campo.setRequired(false);
    }
}

QAction* TCF_Global_FormXE::itemMenu(QMenu* menu, const QString& nome, const QString& caption,
                                     const QKeySequence& atalho) {
    auto* item = caption.isEmpty() ? menu->addSeparator() : menu->addAction(caption);
    item->setObjectName(nome);
    // The menu owns the item, so the pointer returned is valid only as long as the menu lives.
    item->setParent(menu);
    if (!atalho.isEmpty())
        item->setShortcut(atalho);
    return item;
}

// Only DoControle for a plain or rich text edit is changed, to ProximoControle; other answers of
// acaoEnter pass through as they are.
AcaoEnter TCF_Global_FormXE::acaoEnterXE(const QWidget* focado) const {
    const AcaoEnter acao = acaoEnter(focado);
    if (acao == AcaoEnter::DoControle &&
        (qobject_cast<const QPlainTextEdit*>(focado) || qobject_cast<const QTextEdit*>(focado)))
        return AcaoEnter::ProximoControle;
    return acao;
}

bool TCF_Global_FormXE::FormKeyPress(QWidget* Sender, QKeyEvent* Key) {
    return aplicaEnter(*this, Sender, Key, acaoEnterXE(Sender));
}

// ---- TCF_Single_FormXE

TCF_Single_FormXE::TCF_Single_FormXE(QWidget* parent) : TCF_Global_FormXE(parent) {
    setWindowTitle(QStringLiteral("<coloque um título aqui>"));
    B_Sair = adicionaBotao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    connect(B_Sair, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { B_SairClick(); }));

    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    Localizar = itemMenu(Main_PopupMenu, QStringLiteral("Localizar"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_F9));
    LimparFiltro = itemMenu(Main_PopupMenu, QStringLiteral("LimparFiltro"), QStringLiteral("Limpar Filtro"),
                            QKeySequence(Qt::Key_F10));
    N2 = itemMenu(Main_PopupMenu, QStringLiteral("N2"), {});
    Sair1 = itemMenu(Main_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    // Adding the items to the form as well makes their shortcuts work while the form or one of its
    // children has the focus, without the menu being open. N2 is a separator and is left out.
    for (QAction* item : {Localizar, LimparFiltro, Sair1}) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(item);
    }
    connect(Sair1, &QAction::triggered, this, platform::ui::guarded(this, [this] { Sair1Click(); }));
    FormCreate();
}

bool TCF_Single_FormXE::LocalizaFiltro() { return false; }

void TCF_Single_FormXE::FormCreate() {
    // LocalizaFiltro() returns false, so F9 and F10 have no effect either: Qt does not trigger an
    // invisible action.
    Localizar->setVisible(LocalizaFiltro());
    LimparFiltro->setVisible(Localizar->isVisible());
}

void TCF_Single_FormXE::B_SairClick() { close(); }

// click() does nothing on a disabled button, so disabling B_Sair also blocks this item and its
// Ctrl+F4.
void TCF_Single_FormXE::Sair1Click() { B_Sair->click(); }

void TCF_Single_FormXE::contextMenuEvent(QContextMenuEvent* event) {
    // popup() returns at once, unlike exec(); the chosen item reports later through its triggered
    // signal.
    Main_PopupMenu->popup(event->globalPos());
    event->accept();
}

// ---- TCF_Consult_FormXE

TCF_Consult_FormXE::TCF_Consult_FormXE(QWidget* parent) : TCF_Single_FormXE(parent) {
    ToolButton1 = adicionaDivisor(QStringLiteral("ToolButton1"));
    b_imprime = adicionaBotao(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"));
}

// The columns are read by position, so the calls of proibido() must keep the order of the select
// list. NVL turns a null right into 0, which does not forbid.
DireitosXE leDireitosXE(platform::db::Session& session) {
    const auto linhas = session.run(QStringLiteral(
        "SELECT NVL(TARVO.PKG_TARVO.get_NO_INSERT,0) NO_INSERT, NVL(TARVO.PKG_TARVO.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(TARVO.PKG_TARVO.get_NO_DELETE,0) NO_DELETE from DUAL"));
    DireitosXE d;
    // No row leaves the three flags false, so nothing is forbidden.
    if (linhas.rows.isEmpty())
        return d;
    // Only exactly 1 forbids; 0, 2 or a null value gives false.
    const auto proibido = [&linhas](int c) {
        const QVariant v = linhas.rows[0][c];
        return v.isValid() && !v.isNull() && v.toDouble() == 1;
    };
    d.NO_Insert = proibido(0);
    d.NO_Update = proibido(1);
    d.NO_Delete = proibido(2);
    return d;
}
