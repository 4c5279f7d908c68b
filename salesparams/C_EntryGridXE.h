#pragma once
// The list screens' base: list operations over MainTable, the buttons kept in step with it.

#include "C_Global_FormXE.h"

class QPushButton;

// The companies the user may see: code, state, "(" + the code with at least two digits + ") " +
// name as RAZAO_SOCIAL, the name again, the trade name; by name.
QString sqlEmpresasPermitidasXE();

class TCF_EntryGridXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_EntryGridXE(QWidget* parent = nullptr);

    QToolButton* btnNovo = nullptr;
    QToolButton* btnAltera = nullptr;
    QToolButton* btnExclui = nullptr;
    QFrame* Template_Separator2 = nullptr;
    QToolButton* btnLocaliza = nullptr;
    QToolButton* btnPesquisa = nullptr;
    QToolButton* btnFiltro = nullptr;
    QToolButton* btnImprime = nullptr;
    QFrame* Template_Separator3 = nullptr;
    QToolButton* btnSair = nullptr;
    QPushButton* cxButton1 = nullptr;

    // On the library's connection; after open, post and delete the buttons follow it.
    platform::db::Query MainTable;
    // The companies the user may see; defined, never opened.
    platform::db::Query qryEmpresa;

    QMenu* Main_PopupMenu = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Altera1 = nullptr;
    QAction* Exclui1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Localizar = nullptr;
    QAction* LimparFiltro = nullptr;
    QAction* N1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Sair1 = nullptr;

    bool notInsert = false;
    bool notUpdate = false;
    bool notDelete = false;

    void AtualizaBotoes();

protected:
    void FormCreate();
    bool LocalizaFiltro() { return false; }
    // Reads the user's rights (notInsert, notUpdate, notDelete) and sets the buttons.
    virtual void FormShow();
    virtual void MainTableAfterOpen(platform::db::Query& DataSet);
    virtual void MainTableAfterPost(platform::db::Query& DataSet);
    virtual void MainTableAfterDelete(platform::db::Query& DataSet);
    virtual void btnSairClick();

    void showEvent(QShowEvent* event) override;
};
