#pragma once
// The modal record editor: a list screen hands it MainTable; the editor reads the user's rights,
// puts the row into insert or edit, shows itself and saves through the query's cached updates in
// one transaction. Under NO_UPDATE it is read-only while on screen: buttons, menu items, grids and
// data controls, and nothing reaches the database.

#include "C_Global_FormXE.h"

#include "ui/dialogs.h"

#include <QPointer>

class QAbstractItemView;
class QTableView;

// The grid title's sort: the query's text loses everything from its last ORDER BY marker on (a
// marker on the first line counts as none, and then the WHERE marker is appended), then gets the
// ORDER BY marker and the clause on `campo` quoted; the query is opened.
void ordenaPorTitulo(platform::db::Query& query, const QString& campo);

class TCF_DetailGridXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_DetailGridXE(QWidget* parent = nullptr);

    QMenu* Detail_PopupMenu = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Grava1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Sair1 = nullptr;
    QMenu* Child_PopupMenu = nullptr;
    QAction* Adiciona1 = nullptr;
    QAction* Modifica1 = nullptr;
    QAction* Exclui1 = nullptr;
    QToolButton* B_Novo = nullptr;
    QToolButton* B_Grava = nullptr;
    QFrame* Template_Separator2 = nullptr;
    QToolButton* B_Sair = nullptr;

    platform::db::Query* MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Each edits MTable's row modally; afterwards the row is never left in edit or insert.
    void NovoRegistro(platform::db::Query& MTable);
    void AlteraRegistro(platform::db::Query& MTable);
    // Deletes the current row when the answer (asked, or Retorno) is Yes (6); refused under NO_DELETE.
    void ExcluiRegistro(platform::db::Query& MTable, bool Pergunta, int Retorno = 0);
    void ConsultaRegistro(platform::db::Query& MTable);

    void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    // The focused data edit hands its text to its field without its exit handler, then the
    // handler runs once; the focus stays on the edit.
    void ExecutaOnExit();
    void CliqueTitulo(QTableView& grade, int coluna);

    // Read-only mode is on (the snapshot is taken).
    bool somenteLeitura() const { return snapshotTomado_; }
    // A control that writes at once (a list beside the row): disabled with the tool-bar buttons
    // in read-only mode.
    void gravaNaHora(QWidget* controle) { gravamNaHora_.append(controle); }

protected:
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void FormShow();
    virtual void FormActivate();
    // False keeps the form open.
    virtual bool FormClose();
    // The answer to the closing question of the last FormClose (Ok when none was asked).
    platform::ui::Button respostaFechamento = platform::ui::Button::Ok;
    AcaoEnter acaoEnterXE(const QWidget* focado) const override;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void leDireitos();
    void desfazSnapshot();
    void aplicaDireitoInsercao();
    void mostraModal();
    void cancelaSeEditando();

    struct ObjetoSalvo {
        QPointer<QObject> objeto;
        bool enabled = true;
        bool readOnly = false;
        int triggers = 0;  // a grid's edit triggers
    };
    QList<ObjetoSalvo> salvos_;
    QList<QPointer<QWidget>> gravamNaHora_;
    bool saveObjectsNow_ = false;
    bool snapshotTomado_ = false;
    bool formShowLigado_ = true;
};
