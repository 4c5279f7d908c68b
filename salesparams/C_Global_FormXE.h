#pragma once
// The "XE" screens: the root with the tool bar, the Enter rule and the update-flag helpers
// (TCF_Global_FormXE); the single screen with its exit button and popup menu (TCF_Single_FormXE);
// the consultation screen with its print button (TCF_Consult_FormXE). The tool bar and the Enter
// rule are those of the "5" screens; only captions, hints, shortcuts and menus differ.

#include "C_Form5.h"

#include "db/query.h"

#include <QKeySequence>

class QAction;
class QMenu;

class TCF_Global_FormXE : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TCF_Global_FormXE(QWidget* parent = nullptr);

    // Every field's flags: the named key(s) in-update, in-where and in-key; the others lose
    // in-where. Names that match no field are ignored.
    static void SetFlagKey(platform::db::Query& DataSet, const QStringList& Keys);
    // Each named field gets exactly `Flags` and is no longer required; an unknown name raises
    // (the names before it keep their new flags).
    static void SetFlagField(platform::db::Query& DataSet, const QStringList& Field,
                             platform::db::ProviderFlags Flags);

    // A menu item named `nome` appended to `menu` (a separator when `caption` is empty).
    QAction* itemMenu(QMenu* menu, const QString& nome, const QString& caption, const QKeySequence& atalho = {});

protected:
    // The Enter rule; true when the key was consumed.
    virtual bool FormKeyPress(QWidget* Sender, QKeyEvent* Key);
    // What Enter does for the focused widget here: a memo does not keep it.
    virtual AcaoEnter acaoEnterXE(const QWidget* focado) const;

    bool teclaPrevia(QWidget* Sender, QKeyEvent* Key) override { return FormKeyPress(Sender, Key); }
};

class TCF_Single_FormXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_Single_FormXE(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;
    QMenu* Main_PopupMenu = nullptr;
    QAction* Localizar = nullptr;
    QAction* LimparFiltro = nullptr;
    QAction* N2 = nullptr;
    QAction* Sair1 = nullptr;

    // No form of this system owns a filter component: nothing is bound and the result is False.
    bool LocalizaFiltro();

protected:
    virtual void B_SairClick();
    virtual void Sair1Click();
    void FormCreate();
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class TCF_Consult_FormXE : public TCF_Single_FormXE {
    Q_OBJECT
public:
    explicit TCF_Consult_FormXE(QWidget* parent = nullptr);

    QFrame* ToolButton1 = nullptr;
    QToolButton* b_imprime = nullptr;
};

// The user's rights as the host gives them for the screen in use: 1 forbids.
struct DireitosXE {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
DireitosXE leDireitosXE(platform::db::Session& session);
